/*
 * Builds and serves the widgets of the filter screens: date fields with a quick-period menu, check
 * lists filled from the database, and the sort menu of a list. A check list and its
 * TSzuresCsopArray are tied by position alone, so row i must belong to entry i for as long as both
 * are in use. Rows travel from a query into the array and from there into the list; ticks go back
 * to the array only through CsoportAllapotMentes. The sort menu keeps its state in its items,
 * which RendezesValasztas reads back as field and direction.
 */
#include "szuresgui.h"

#include "db/hiba.h"
#include "db/kapcsolat.h"
#include "db/szoveg.h"
#include "idoszak.h"

#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace zsk {

DatumEdit *SzuresDatumMezo(QWidget *szulo)
{
    auto *d = new DatumEdit(szulo);
    d->setUresMezo(DatumEdit::UresMezo::Marad);
    d->setHatarok(QDate(1980, 1, 1), QDate(2099, 12, 31));
    return d;
}

void AlapIdoszakBeallitas(DatumEdit *tolMezo, DatumEdit *igMezo, QDate &tol, QDate &ig)
{
    AlapIdoszak(tol, ig);
    tolMezo->setDatum(tol);
    igMezo->setDatum(ig);
}

void IdoszakBeallitas(DatumEdit *tol, DatumEdit *ig, const QString &kod)
{
    QDate t = tol->datum();
    QDate i = ig->datum();
    IdoszakHatarok(t, i, kod);
    tol->setDatum(t);
    ig->setDatum(i);
}

GyorsIdoszakMenu::GyorsIdoszakMenu(QWidget *szulo) : QMenu(szulo)
{
    setObjectName(QStringLiteral("DatumPopup"));
    for (const GyorsIdoszak &g : GyorsIdoszakok()) {
        QAction *a = addAction(QString::fromUtf8(g.felirat));
        // The object name carries the period's code, which the handler below passes to valasztas.
        a->setObjectName(QString::fromLatin1(g.nev));
        connect(a, &QAction::triggered, this, [this, a] { valasztas(a->objectName()); });
    }
}

QToolButton *GyorsIdoszakMenu::gomb(int tag, DatumEdit *tol, DatumEdit *ig, QWidget *szulo)
{
    // The tag is the key of the pair, so it must be unique within the menu: a second insert with
    // the same tag replaces the first pair. The menu only points to the fields and does not own
    // them.
    m_parok.insert(tag, {tol, ig});
    auto *b = new QToolButton(szulo);
    b->setObjectName(QStringLiteral("DatumGomb%1").arg(tag));
    b->setToolTip(QString::fromUtf8(GyorsIdoszakTipp));
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Without focus the button leaves the cursor in the date field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, tag] {
        // The tag has to be set before the menu opens, because popup() returns at once and
        // valasztas reads the tag later, when an item is picked.
        setProperty("tag", tag);
        popup(QCursor::pos());
    });
    return b;
}

void GyorsIdoszakMenu::valasztas(const QString &nev)
{
    // A tag never set reads as 0; if no pair is registered under the tag, the choice does nothing.
    const auto it = m_parok.constFind(tag());
    if (it == m_parok.cend()) return;
    IdoszakBeallitas(it->first, it->second, nev);
}

void CsoportListaToltes(Kapcsolat &k, const QString &tabla, const QString &feltetel, bool uresSor, QListWidget *lista,
                        TSzuresCsopArray &tomb, const QString &nevOszlop, const QString &kulcsOszlop,
                        const QString &rendezes, const QVariantList &ertekek)
{
    lista->clear();
    tomb.clear();
    // The key comes first and the name second, the order in which value(0) and value(1) are read
    // below.
    QString sql = QStringLiteral("select ") + OszlopNev(kulcsOszlop) + u',' + OszlopNev(nevOszlop)
                + QStringLiteral(" from ") + Azonosito(tabla) + u' ';
    if (!feltetel.trimmed().isEmpty()) sql += QStringLiteral("\nwhere ") + feltetel;
    sql += QStringLiteral("\norder by ") + (rendezes.trimmed().isEmpty() ? nevOszlop : rendezes);
    try {
        QSqlQuery q = k.lekerdezes(sql, ertekek);
        while (q.next()) tomb.push_back({q.value(0).toString(), q.value(1).toString(), false});
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        // Rows read before the failure are dropped, so the array is as empty as the list.
        tomb.clear();
        return;
    }
    // Added after the query, so it stays last whatever the sort order.
    if (uresSor) tomb.push_back({QStringLiteral("0"), QStringLiteral("(Üres)"), false});
    CsoportListaFeltoltes(lista, tomb);
}

void CsoportListaFeltoltes(QListWidget *lista, const TSzuresCsopArray &tomb)
{
    lista->clear();
    for (const TSzuresCsopRecord &r : tomb) {
        // Giving the list as parent both appends the item and hands it over to the list.
        auto *elem = new QListWidgetItem(r.nev, lista);
        elem->setFlags(elem->flags() | Qt::ItemIsUserCheckable);
        // An item shows no check box until it has a check state. The entries' kijelolt is not
        // looked at here; CsoportAllapotVisszatoltes brings stored ticks back.
        elem->setCheckState(Qt::Unchecked);
    }
}

QPushButton *SzuresSegedGomb(const QString &felirat, QWidget *szulo, const QString &nev)
{
    auto *b = new QPushButton(felirat, szulo);
    b->setObjectName(nev);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would press
    // them.
    b->setAutoDefault(false);
    return b;
}

QGroupBox *CsoportDoboz(const QString &cim, const QString &nev, QListWidget **lista, QWidget *szulo)
{
    auto *d = new QGroupBox(cim, szulo);
    d->setObjectName(nev);
    auto *l = new QVBoxLayout(d);
    *lista = new QListWidget(d);
    (*lista)->setObjectName(nev + QStringLiteral("Lista"));
    l->addWidget(*lista, 1);
    auto *gombok = new QHBoxLayout;
    QPushButton *mind = SzuresSegedGomb(QStringLiteral("Mind kijelöl"), d, nev + QStringLiteral("MindGomb"));
    QPushButton *inverz = SzuresSegedGomb(QStringLiteral("Inverz"), d, nev + QStringLiteral("InverzGomb"));
    inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
    gombok->addWidget(mind);
    gombok->addWidget(inverz);
    l->addLayout(gombok);
    // The handlers need the list pointer by value: `lista` is the address of the caller's
    // variable, which may be gone by the time of a click.
    QListWidget *lw = *lista;
    QObject::connect(mind, &QPushButton::clicked, d, [lw] { MindKijelol(lw); });
    QObject::connect(inverz, &QPushButton::clicked, d, [lw] { InverzKijelol(lw); });
    d->setMinimumWidth(210);
    return d;
}

void PenztarListaToltes(Kapcsolat &k, QListWidget *lista, TSzuresCsopArray &tomb)
{
    // The empty condition leaves out the where clause, and the empty order text sorts by
    // MEGNEVEZES.
    CsoportListaToltes(k, QStringLiteral("PENZTARAK"), QString(), false, lista, tomb, QStringLiteral("MEGNEVEZES"),
                       QStringLiteral("ID"), QString());
}

void PenznemListaToltes(Kapcsolat &k, QListWidget *lista, TSzuresCsopArray &tomb)
{
    // The distinct currencies straight from the query; no temporary table needed.
    lista->clear();
    tomb.clear();
    try {
        // The single column serves as both key and caption of an entry.
        QSqlQuery q = k.lekerdezes(QStringLiteral("select distinct PENZNEM from PENZTARAK order by PENZNEM"));
        while (q.next()) tomb.push_back({q.value(0).toString(), q.value(0).toString(), false});
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        tomb.clear();
        return;
    }
    CsoportListaFeltoltes(lista, tomb);
}

void CsoportAllapotMentes(TSzuresCsopArray &tomb, const QListWidget *lista)
{
    // Stops at the shorter of the two: with 3 rows and 2 entries the third row is ignored.
    for (int i = 0; i < lista->count() && size_t(i) < tomb.size(); ++i)
        tomb[size_t(i)].kijelolt = lista->item(i)->checkState() == Qt::Checked;
}

void CsoportAllapotVisszatoltes(const TSzuresCsopArray &tomb, QListWidget *lista)
{
    for (int i = 0; i < lista->count() && size_t(i) < tomb.size(); ++i)
        lista->item(i)->setCheckState(tomb[size_t(i)].kijelolt ? Qt::Checked : Qt::Unchecked);
}

void MindKijelol(QListWidget *lista)
{
    for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Checked);
}

void InverzKijelol(QListWidget *lista)
{
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem *e = lista->item(i);
        // Anything not fully ticked becomes ticked.
        e->setCheckState(e->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void RendezesMenu(QMenu *menu, const QList<ListaOszlop> &oszlopok, const QString &rendezoMezo,
                  const std::function<void(QAction *)> &kezelo, const QString &irany)
{
    // Clearing also deletes the items the menu owns, and their connections go with them, so the
    // menu can be refilled repeatedly.
    menu->clear();
    int db = 0;
    for (const ListaOszlop &o : oszlopok) {
        if (!o.lathato || o.szamitott) continue;
        for (const bool csokkeno : {false, true}) {
            // Counted before adding: 127 columns give 254 items, a 128th gets only its ascending
            // one, and then filling ends.
            if (db++ >= 255) return;
            QAction *a = menu->addAction(o.cim + (csokkeno ? QStringLiteral(" (csökkenő)") : QStringLiteral(" (növekvő)")));
            a->setStatusTip(o.mezo);
            a->setToolTip(o.mezo);
            a->setCheckable(true);
            a->setChecked(o.mezo.compare(rendezoMezo, Qt::CaseInsensitive) == 0
                          && irany.compare(csokkeno ? QStringLiteral("DESC") : QStringLiteral("ASC"), Qt::CaseInsensitive) == 0);
            // The handler is copied into the connection, as the caller's function object need not
            // outlive this call.
            QObject::connect(a, &QAction::triggered, menu, [kezelo, a] { if (kezelo) kezelo(a); });
        }
    }
}

Rendezes RendezesValasztas(const QAction *elem)
{
    Rendezes r;
    r.mezo = elem->statusTip();
    // The direction is read from the caption, so this text must match the suffix that RendezesMenu
    // adds.
    r.irany = elem->text().contains(QStringLiteral("(csökkenő)")) ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return r;
}

Rendezes RendezesOszlopKattintas(const Rendezes &aktualis, const ListaOszlop &oszlop)
{
    if (oszlop.szamitott) return aktualis;
    if (oszlop.mezo.compare(aktualis.mezo, Qt::CaseInsensitive) != 0) return {oszlop.mezo, QStringLiteral("ASC")};
    // Clicking NEV while the sort is NEV, ASC gives NEV, DESC; the next click gives ASC again.
    return {aktualis.mezo, aktualis.irany == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC")};
}

QString RendezesFelirat(const QString &cim, const QString &irany)
{
    // Every direction other than DESC, an empty one included, reads as ascending.
    return cim + QStringLiteral(" szerint ")
         + (irany.compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("csökkenő") : QStringLiteral("növekvő"));
}

} // namespace zsk
