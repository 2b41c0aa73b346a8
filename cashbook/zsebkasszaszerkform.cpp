#include "zsebkasszaszerkform.h"
#include "zsebkasszanyomtform.h"

#include "db/jogok.h"
#include "db/ora.h"
#include "db/szoveg.h"
#include "settings/datummezo.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "settings/szinsema.h"
#include "settings/sugotemak.h"

#include <algorithm>
#include <vector>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

namespace {
// One editor is shared by all windows of this class. It is empty until
// arfolyamSzerkesztoBeallitas() sets it, so callers test it before use.
TZsebkasszaszerkForm::ArfolyamSzerkeszto &arfolyamSzerkeszto()
{
    static TZsebkasszaszerkForm::ArfolyamSzerkeszto sz;
    return sz;
}

QStringList nevek(const std::vector<TorzsElem> &l)
{
    QStringList r;
    for (const TorzsElem &e : l) r << e.megnevezes;
    return r;
}
} // namespace

// Set this before a window is built: felepites() disables the rate button when no editor is there,
// and nothing enables it later.
void TZsebkasszaszerkForm::arfolyamSzerkesztoBeallitas(ArfolyamSzerkeszto sz) { arfolyamSzerkeszto() = std::move(sz); }

// If the editor cannot open, the constructor returns before felepites(): the field pointers stay
// null and m_megnyithato stays false.
TZsebkasszaszerkForm::TZsebkasszaszerkForm(Munkamenet &m, BizonylatSzerkeszto::Mod mod, QWidget *szulo)
    : AlapDialog(QString(), SugoTema(Sugo::ZsebkasszaRogzites), szulo), m_m(m), m_szerk(m, std::move(mod))
{
    setObjectName(QStringLiteral("ZsebkasszaszerkForm"));
    rendbenGomb()->setText(QStringLiteral("&Mentés"));
    // The editor prints through this hook. The returned bool is dropped, since a missing voucher
    // or desk has already given its own warning.
    m_szerk.nyomtatas = [this](qint64 id, bool elokep) { SzimplaBizonylatNyomtatas(m_m, id, elokep); };
    if (!m_szerk.megnyitas()) {
        // exec() is not running yet, so a direct reject() here would be lost. The zero timer fires
        // once the event loop of exec() has started.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    felepites();
    // Set before betoltes(), which takes it back to false when the form cannot be prepared.
    m_megnyithato = true;
    betoltes();
}

// The child widgets are deleted by the QWidget base, when m_szerk is already gone, yet the leave
// handlers would still use it. Date, amount and rate fields are found as well, being QLineEdits.
TZsebkasszaszerkForm::~TZsebkasszaszerkForm()
{
    // Closing takes the focus from the field being edited; its leave handling
    // must not run on a half-destroyed window.
    for (QLineEdit *e : torzs()->findChildren<QLineEdit *>()) e->disconnect(this);
}

// Called once, after the editor has opened, because labels, decimals and visibility come from it.
// The voucher's values are filled in later by betoltes().
void TZsebkasszaszerkForm::felepites()
{
    const Penztar &p = m_szerk.penztar();
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(18, 12, 18, 12);
    fo->setSpacing(8);

    auto *felso = new QHBoxLayout;
    m_penztarNev = new QLabel(QStringLiteral("PÉNZTÁR NEVE: ") + p.megnevezes, torzs());
    m_penztarNev->setObjectName(QStringLiteral("PenztarNevLabel"));
    QFont vastag = m_penztarNev->font();
    vastag.setBold(true);
    m_penztarNev->setFont(vastag);
    m_sorszam = new QLabel(torzs());
    m_sorszam->setObjectName(QStringLiteral("SorszamLabel"));
    m_sorszam->setFont(vastag);
    felso->addWidget(m_penztarNev);
    felso->addStretch();
    felso->addWidget(m_sorszam);
    fo->addLayout(felso);

    auto *urlap = new QGridLayout;
    urlap->setHorizontalSpacing(10);
    m_datumCimke = new QLabel(m_szerk.datumCimke(), torzs());
    m_datumCimke->setFont(vastag);
    m_datum = new DatumEdit(torzs());
    m_datum->setObjectName(QStringLiteral("DatumEdit"));
    // Up to today as it is at each check: continuous entry goes on past midnight.
    m_datum->setMaiFelsoHatar(BizonylatLegkorabbiDatum());
    m_datum->setUresMezo(DatumEdit::UresMezo::Ma);
    m_datum->setEnabled(m_szerk.datumSzerkesztheto());
    m_egyenleg = new QLabel(torzs());
    m_egyenleg->setObjectName(QStringLiteral("EgyenlegLabel"));
    urlap->addWidget(m_datumCimke, 0, 0);
    urlap->addWidget(m_datum, 0, 1);
    urlap->addWidget(m_egyenleg, 0, 2, 1, 2);
    m_ugyfelCimke = new QLabel(m_szerk.ugyfelCimke(), torzs());
    m_ugyfel = new TorzsKereso(torzs());
    m_ugyfel->setObjectName(QStringLiteral("UgyfelEdit"));
    m_ugyfel->setMaxHossz(100);
    m_ugyfel->setMod(m_szerk.keresesMod());
    urlap->addWidget(m_ugyfelCimke, 1, 0);
    urlap->addWidget(m_ugyfel, 1, 1, 1, 3);
    urlap->setColumnStretch(3, 1);
    fo->addLayout(urlap);

    auto kereso = [&](QWidget *sz, const QString &nev, int hossz) {
        auto *k = new TorzsKereso(sz);
        k->setObjectName(nev);
        k->setMaxHossz(hossz);
        k->setMod(m_szerk.keresesMod());
        return k;
    };
    // Amounts take the decimals of the desk. The sums follow when the field is left, not at each
    // key.
    auto osszegMezo = [&](QWidget *sz, const QString &nev) {
        auto *e = new PenzEdit(sz);
        e->setObjectName(nev);
        e->setTizedesek(p.tizedesek);
        connect(e, &QLineEdit::editingFinished, this, [this] { osszegFrissites(); });
        return e;
    };

    // The order of the pages matters: nezetBeallitas() picks page 0 for one line and page 1 for
    // three.
    m_nezetek = new QStackedWidget(torzs());
    // One line: a vertical form.
    auto *egy = new QWidget(m_nezetek);
    auto *egyL = new QFormLayout(egy);
    egyL->setContentsMargins(0, 0, 0, 0);
    m_jogcimE = kereso(egy, QStringLiteral("Jogcim1Egy"), 20);
    m_bizszamE = new QLineEdit(egy);
    m_bizszamE->setObjectName(QStringLiteral("Bizonylatszam1Egy"));
    m_bizszamE->setMaxLength(22);
    m_szovegE = kereso(egy, QStringLiteral("Szoveg1Egy"), 100);
    m_osszegE = osszegMezo(egy, QStringLiteral("Osszeg1Egy"));
    m_kerekitesE = new QLabel(egy);
    m_kerekitesE->setObjectName(QStringLiteral("KerekitesJegyzet"));
    auto *osszegSor = new QHBoxLayout;
    osszegSor->addWidget(m_osszegE);
    osszegSor->addWidget(m_kerekitesE);
    osszegSor->addStretch();
    egyL->addRow(QStringLiteral("Jogcím:"), m_jogcimE);
    egyL->addRow(QStringLiteral("Bizonylatszám:"), m_bizszamE);
    egyL->addRow(QStringLiteral("Szöveg:"), m_szovegE);
    egyL->addRow(QStringLiteral("Összeg:"), osszegSor);
    m_nezetek->addWidget(egy);
    // Three lines: a table.
    auto *harom = new QWidget(m_nezetek);
    auto *h = new QGridLayout(harom);
    h->setContentsMargins(0, 0, 0, 0);
    const char *fejlecek[] = {"Jogcím:", "Bizonylatszám:", "Szöveg:", "Összeg:"};
    for (int c = 0; c < 4; ++c) h->addWidget(new QLabel(QString::fromUtf8(fejlecek[c]), harom), 0, c);
    // Grid row 0 holds the headings, so line s sits in row s + 1; the rounding and the total
    // follow in rows 4 and 5. Object names count from 1: s = 0 gives "Jogcim1".
    for (int s = 0; s < 3; ++s) {
        m_jogcim[s] = kereso(harom, QStringLiteral("Jogcim%1").arg(s + 1), 20);
        m_bizszam[s] = new QLineEdit(harom);
        m_bizszam[s]->setObjectName(QStringLiteral("Bizonylatszam%1").arg(s + 1));
        m_bizszam[s]->setMaxLength(22);
        m_szoveg[s] = kereso(harom, QStringLiteral("Szoveg%1").arg(s + 1), 100);
        m_osszeg[s] = osszegMezo(harom, QStringLiteral("Osszeg%1").arg(s + 1));
        h->addWidget(m_jogcim[s], s + 1, 0);
        h->addWidget(m_bizszam[s], s + 1, 1);
        h->addWidget(m_szoveg[s], s + 1, 2);
        h->addWidget(m_osszeg[s], s + 1, 3);
    }
    h->setColumnStretch(2, 1);
    m_kerekitesCimke = new QLabel(QStringLiteral("Kerekítés:"), harom);
    m_kerekites = new QLabel(harom);
    m_kerekites->setAlignment(Qt::AlignRight);
    m_kerekites->setObjectName(QStringLiteral("KerekitesLabel"));
    auto *osszesenCimke = new QLabel(QStringLiteral("ÖSSZESEN:"), harom);
    osszesenCimke->setFont(vastag);
    m_osszesen = new QLabel(harom);
    m_osszesen->setObjectName(QStringLiteral("OsszesenLabel"));
    m_osszesen->setAlignment(Qt::AlignRight);
    m_osszesen->setFont(vastag);
    h->addWidget(m_kerekitesCimke, 4, 2, Qt::AlignRight);
    h->addWidget(m_kerekites, 4, 3);
    h->addWidget(osszesenCimke, 5, 2, Qt::AlignRight);
    h->addWidget(m_osszesen, 5, 3);
    // The rounding row is shown for a forint desk only. The hidden labels still exist, so
    // osszegFrissites() can write to them without a test.
    const bool forint = m_szerk.arfolyamMezo().forintPenztar();
    m_kerekitesCimke->setVisible(forint);
    m_kerekites->setVisible(forint);
    m_nezetek->addWidget(harom);
    fo->addWidget(m_nezetek);

    auto *also = new QGridLayout;
    m_arfolyamCimke = new QLabel(m_szerk.arfolyamMezo().cimke(), torzs());
    m_arfolyam = new ArfolyamEdit(torzs());
    m_arfolyam->setObjectName(QStringLiteral("ArfolyamEdit"));
    m_arfolyamGomb = new QPushButton(QStringLiteral("Árfolyam rögzítése"), torzs());
    m_arfolyamGomb->setObjectName(QStringLiteral("ArfolyamGomb"));
    if (!arfolyamSzerkeszto()) {
        m_arfolyamGomb->setEnabled(false);
        m_arfolyamGomb->setToolTip(QStringLiteral("Az árfolyam rögzítése a törzsadatok ablakával együtt lesz elérhető."));
    }
    m_forint = new QLabel(torzs());
    m_forint->setObjectName(QStringLiteral("ForintLabel"));
    const bool arfolyamLathato = m_szerk.arfolyamMezo().lathato();
    // The rate widgets are created even when they stay hidden, because urlapbol() and
    // osszegFrissites() read the rate field for any desk.
    for (QWidget *w : std::initializer_list<QWidget *>{m_arfolyamCimke, m_arfolyam, m_arfolyamGomb, m_forint}) w->setVisible(arfolyamLathato);
    auto *mellCimke = new QLabel(QStringLiteral("Mellékletek száma:"), torzs());
    m_melleklet = new QSpinBox(torzs());
    m_melleklet->setObjectName(QStringLiteral("MellekletEdit"));
    m_melleklet->setRange(0, 999);
    auto *mellJegyzet = new QLabel(QStringLiteral("(a pénztárbizonylathoz csatolt alapbizonylatok darabszáma)"), torzs());
    // Without the rate line the attachments move up into its place.
    const int mellSor = arfolyamLathato ? 1 : 0;
    if (arfolyamLathato) {
        also->addWidget(m_arfolyamCimke, 0, 0);
        also->addWidget(m_arfolyam, 0, 1);
        also->addWidget(m_arfolyamGomb, 0, 2);
        also->addWidget(m_forint, 0, 3);
    }
    also->addWidget(mellCimke, mellSor, 0);
    also->addWidget(m_melleklet, mellSor, 1);
    also->addWidget(mellJegyzet, mellSor, 2, 1, 2);
    also->setColumnStretch(3, 1);
    fo->addLayout(also);
    fo->addStretch();
    // The labels of the three blocks share one width, so the fields' left edges line up.
    std::vector<QWidget *> cimkek{m_datumCimke, m_ugyfelCimke, m_arfolyamCimke, mellCimke};
    for (QWidget *mezo : std::initializer_list<QWidget *>{m_jogcimE, m_bizszamE, m_szovegE})
        if (QWidget *c = egyL->labelForField(mezo)) cimkek.push_back(c);
    // The amount row was added as a layout, not a widget, so its label has to be looked up through
    // that layout, apart from the loop above.
    if (QWidget *c = egyL->labelForField(osszegSor)) cimkek.push_back(c);
    int cimkeSzelesseg = 0;
    // The widest label sets the width for all: hints of 80, 120 and 95 give 120 each. The rate
    // label counts even when it is hidden.
    for (QWidget *c : cimkek) cimkeSzelesseg = std::max(cimkeSzelesseg, c->sizeHint().width());
    for (QWidget *c : cimkek) c->setMinimumWidth(cimkeSzelesseg);

    m_nezetGomb = new QPushButton(torzs());
    m_nezetGomb->setObjectName(QStringLiteral("NezetGomb"));
    gombsor()->insertWidget(0, m_nezetGomb);
    m_nezetGomb->setVisible(m_szerk.nezetValthato());
    auto *altN = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_N), this);
    // The shortcut belongs to the window, not to the button, so it would also work where the view
    // cannot be switched; the visibility test prevents that.
    connect(altN, &QShortcut::activated, this, [this] {
        if (m_nezetGomb->isVisible()) nezetValtas();
    });
    connect(m_nezetGomb, &QPushButton::clicked, this, [this] { nezetValtas(); });
    // A refused key in a field the sums are made of changes what they can show.
    GepelesValtozasFigyeles(this, [this](QWidget *mezo) {
        // Only a field of this window starts a recalculation; a change reported for another window
        // is passed over.
        if (mezo->window() == this) osszegFrissites();
    });

    // Dates and rates remember their value on entering, act on leaving.
    m_datum->installEventFilter(this);
    m_arfolyam->installEventFilter(this);
    connect(m_datum, &QLineEdit::editingFinished, this, [this] { datumElhagyva(); });
    connect(m_arfolyam, &QLineEdit::editingFinished, this, [this] { arfolyamElhagyva(); });
    connect(m_arfolyamGomb, &QPushButton::clicked, this, [this] { arfolyamRogzites(); });

    setTabOrder(m_datum, m_ugyfel);
    setMinimumWidth(760);
    enterNavigacioBeallitas(m_m.enterNavigacio);
}

// Runs at opening and again after each save in continuous entry, so it has to overwrite the
// fields, labels and remembered values left from the previous voucher.
void TZsebkasszaszerkForm::betoltes()
{
    BizonylatUrlap u;
    if (!m_szerk.elokeszites(u)) {
        m_megnyithato = false;
        // After a save this runs inside rendben(); the timer lets that call finish before the
        // window closes. With m_megnyithato false, closing asks no question.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    cimBeallitas(m_szerk.cim());
    m_datumCimke->setText(m_szerk.datumCimke());
    m_ugyfelCimke->setText(m_szerk.ugyfelCimke());
    m_ugyfel->setElemek(nevek(m_szerk.ugyfelek()));
    for (TorzsKereso *k : {m_jogcimE, m_jogcim[0], m_jogcim[1], m_jogcim[2]}) k->setElemek(nevek(m_szerk.jogcimek()));
    for (TorzsKereso *k : {m_szovegE, m_szoveg[0], m_szoveg[1], m_szoveg[2]}) k->setElemek(nevek(m_szerk.szovegek()));
    urlapba(u);
    nezetBeallitas(m_szerk.haromSorKell(u));
    m_arfolyam->setErtek(u.arfolyam);
    // The loaded date and rate count as the entry values; otherwise leaving an untouched field
    // would look like a change and could replace the rate.
    m_belepesiDatum = u.datum;
    m_belepesiArfolyam = u.arfolyam;
    m_sorszam->setText(m_szerk.sorszamFelirat(u.datum));
    osszegFrissites();
    // A locked date cannot take the focus, so entry then starts at the partner.
    if (m_datum->isEnabled()) m_datum->setFocus();
    else m_ugyfel->setFocus();
}

void TZsebkasszaszerkForm::urlapba(const BizonylatUrlap &u)
{
    m_datum->setDatum(u.datum);
    m_ugyfel->setSzoveg(u.ugyfel);
    for (int s = 0; s < 3; ++s) {
        m_jogcim[s]->setSzoveg(u.sorok[size_t(s)].jogcim);
        m_bizszam[s]->setText(u.sorok[size_t(s)].bizonylatszam);
        m_szoveg[s]->setSzoveg(u.sorok[size_t(s)].szoveg);
        m_osszeg[s]->setPenz(u.sorok[size_t(s)].osszeg);
    }
    m_jogcimE->setSzoveg(u.sorok[0].jogcim);
    m_bizszamE->setText(u.sorok[0].bizonylatszam);
    m_szovegE->setSzoveg(u.sorok[0].szoveg);
    m_osszegE->setPenz(u.sorok[0].osszeg);
    m_melleklet->setValue(u.melleklet);
}

BizonylatUrlap TZsebkasszaszerkForm::urlapbol() const
{
    BizonylatUrlap u;
    u.datum = m_datum->datum();
    u.ugyfel = m_ugyfel->szoveg();
    for (int s = 0; s < 3; ++s) {
        // The braces follow the member order of the line: document number, title, text, amount. On
        // the screen the title comes first.
        u.sorok[size_t(s)] = {m_bizszam[s]->text(), m_jogcim[s]->szoveg(), m_szoveg[s]->szoveg(), m_osszeg[s]->penz()};
    }
    if (!m_harom) {
        u.sorok[0] = {m_bizszamE->text(), m_jogcimE->szoveg(), m_szovegE->szoveg(), m_osszegE->penz()};
        u.sorok[1] = u.sorok[2] = BizonylatTetel();
    }
    u.arfolyam = m_arfolyam->ertek();
    u.melleklet = m_melleklet->value();
    return u;
}

// The copy runs only when the view really changes, so m_harom must keep its old value until after
// it. A call with the current view leaves the fields alone. The button names the view it leads to,
// not the one shown.
void TZsebkasszaszerkForm::nezetBeallitas(bool harom)
{
    // Line 1 travels between the two views.
    if (harom && !m_harom) {
        m_jogcim[0]->setSzoveg(m_jogcimE->szoveg());
        m_bizszam[0]->setText(m_bizszamE->text());
        m_szoveg[0]->setSzoveg(m_szovegE->szoveg());
        m_osszeg[0]->setPenz(m_osszegE->penz());
    } else if (!harom && m_harom) {
        m_jogcimE->setSzoveg(m_jogcim[0]->szoveg());
        m_bizszamE->setText(m_bizszam[0]->text());
        m_szovegE->setSzoveg(m_szoveg[0]->szoveg());
        m_osszegE->setPenz(m_osszeg[0]->penz());
    }
    m_harom = harom;
    m_nezetek->setCurrentIndex(harom ? 1 : 0);
    m_nezetGomb->setText(harom ? QStringLiteral("1 soros nézet") : QStringLiteral("3 soros nézet"));
}

void TZsebkasszaszerkForm::nezetValtas()
{
    // Line 1 travels between the views: never with a field that lost a typed key.
    if (!gepelesRendben()) return;
    if (m_harom) {
        BizonylatUrlap u = urlapbol();
        // The editor may refuse to drop to one line; the view and the fields then stay as they
        // are.
        if (!m_szerk.egySorosraValtas(u)) return;
        for (int s = 1; s < 3; ++s) {
            m_jogcim[s]->setSzoveg(QString());
            m_bizszam[s]->clear();
            m_szoveg[s]->setSzoveg(QString());
            m_osszeg[s]->setPenz(Penz());
        }
        nezetBeallitas(false);
    } else {
        nezetBeallitas(true);
    }
    osszegFrissites();
    // The first empty field of the partner and line 1, then title 2.
    const BizonylatUrlap u = urlapbol();
    // The order of the tests is the order of entry: with partner and title filled but no document
    // number, the cursor goes to the document number. An amount of zero counts as empty. If
    // nothing is missing, the focus stays where it is.
    if (u.ugyfel.trimmed().isEmpty()) return m_ugyfel->setFocus();
    if (u.sorok[0].jogcim.trimmed().isEmpty()) return fokusz(BizMezo::Jogcim1);
    if (u.sorok[0].bizonylatszam.trimmed().isEmpty()) return fokusz(BizMezo::Bizonylatszam1);
    if (u.sorok[0].szoveg.trimmed().isEmpty()) return fokusz(BizMezo::Szoveg1);
    if (u.sorok[0].osszeg.nulla()) return fokusz(BizMezo::Osszeg1);
    if (m_harom && u.sorok[1].jogcim.trimmed().isEmpty()) fokusz(BizMezo::Jogcim2);
}

// The sum, rounding, forint value and balance labels are written here alone. Everything is
// computed from the current fields, so a repeated call does no harm, but it must come after the
// fields are set.
void TZsebkasszaszerkForm::osszegFrissites()
{
    // While the date, an amount or the rate refuses a key, its field holds a
    // cut text, not what would be saved: no sum or balance is shown for it.
    const QWidget *mezok[] = {m_datum, m_osszegE, m_osszeg[0], m_osszeg[1], m_osszeg[2], m_arfolyam};
    // One refused key is enough to clear all five labels. The amounts of both views are tested,
    // not only the visible ones.
    if (std::any_of(std::begin(mezok), std::end(mezok), [](const QWidget *m) { return !GepelesElutasitas(m).isEmpty(); })) {
        for (QLabel *l : {m_osszesen, m_kerekites, m_kerekitesE, m_forint, m_egyenleg}) l->clear();
        return;
    }
    const BizonylatUrlap u = urlapbol();
    const Osszesites o = m_szerk.osszesites(u);
    const Penztar &p = m_szerk.penztar();
    m_osszesen->setText(OsszegSzoveg(o.osszesen, p.tizedesek, p.penznem));
    // The rounding is written with 0 decimals, since its row shows only for a forint desk; the
    // total uses the decimals of the desk.
    m_kerekites->setText(OsszegSzoveg(o.kerekites, 0, p.penznem));
    m_kerekitesE->setText(o.kerekitesJegyzet);
    m_forint->setText(m_szerk.arfolyamMezo().forintEgyenertek(u.arfolyam, o.osszesen));
    m_egyenleg->setText(m_szerk.egyenlegJegyzet(u));
}

// editingFinished can come twice for one edit, on Enter and on losing the focus; the comparison
// with the remembered date makes the second call do nothing. An invalid date is not remembered, so
// the next valid one is compared with the last valid one.
void TZsebkasszaszerkForm::datumElhagyva()
{
    const QDate d = m_datum->datum();
    if (!d.isValid() || d == m_belepesiDatum) return;
    // Must be worked out before the next line overwrites the remembered date.
    const bool elozoUres = !m_belepesiDatum.isValid();
    m_belepesiDatum = d;
    // A voucher being modified keeps the number shown; for a new one the number label follows the
    // date.
    if (!m_szerk.modositas()) m_sorszam->setText(m_szerk.sorszamFelirat(d));
    // A rate comes back only when the date calls for another one; without it the typed rate stays.
    // The second argument can be true only in a modification that had no valid date before.
    if (const auto a = m_szerk.datumValtozott(d, elozoUres && m_szerk.modositas())) m_arfolyam->setErtek(*a);
    osszegFrissites();
}

// The editor opens by itself only if the change calls for it and an editor is set. The rate is
// read again afterwards, because the editor may have replaced it.
void TZsebkasszaszerkForm::arfolyamElhagyva()
{
    const double most = m_arfolyam->ertek();
    if (m_szerk.arfolyamMezo().dialogusKell(m_belepesiArfolyam, most) && arfolyamSzerkeszto()) arfolyamRogzites();
    m_belepesiArfolyam = m_arfolyam->ertek();
    osszegFrissites();
}

// The button calls this directly as well, so the editor and the user's right are checked here and
// not left to the caller.
void TZsebkasszaszerkForm::arfolyamRogzites()
{
    if (!arfolyamSzerkeszto() || !JogEllenorzes(m_m, Jog::ArfolyamUj())) return;
    // No value from the editor leaves the typed rate in place. In both cases the rate is then
    // remembered, so leaving the field does not ask again about the same number.
    if (const auto r = arfolyamSzerkeszto()(m_datum->datum(), m_szerk.penztar().penznem, m_arfolyam->ertek())) m_arfolyam->setErtek(*r);
    m_belepesiArfolyam = m_arfolyam->ertek();
    osszegFrissites();
}

QWidget *TZsebkasszaszerkForm::mezo(BizMezo m) const
{
    switch (m) {
    case BizMezo::Datum: return m_datum;
    case BizMezo::Ugyfel: return m_ugyfel;
    case BizMezo::Arfolyam: return m_arfolyam;
    case BizMezo::Melleklet: return m_melleklet;
    case BizMezo::Nincs: return nullptr;
    default: break;
    }
    // This relies on the enum listing title, document number, text and amount for each line in
    // turn, starting at Jogcim1. An offset of 6 gives sor 1 and oszlop 2, the text of the second
    // line. A new enum value in between would shift the result.
    const int i = static_cast<int>(m) - static_cast<int>(BizMezo::Jogcim1);
    const int sor = i / 4, oszlop = i % 4;
    if (sor == 0 && !m_harom) {
        const QWidget *w[] = {m_jogcimE, m_bizszamE, m_szovegE, m_osszegE};
        return const_cast<QWidget *>(w[oszlop]);
    }
    const QWidget *w[] = {m_jogcim[sor], m_bizszam[sor], m_szoveg[sor], m_osszeg[sor]};
    return const_cast<QWidget *>(w[oszlop]);
}

void TZsebkasszaszerkForm::fokusz(BizMezo m)
{
    if (QWidget *w = mezo(m)) w->setFocus();
}

// Each step may stop the save: the date check, the editor's check and the save itself. The window
// then stays open with its content, and the last two put the cursor on the field the editor names.
void TZsebkasszaszerkForm::rendben()
{
    // Taking the focus away ends the edit in progress, so the leave handlers of date, rate and
    // amount run before the form is read. A shortcut key alone would not move the focus.
    rendbenGomb()->setFocus();
    // A typed date the field refuses is never saved as another day.
    if (m_datum->isEnabled() && !m_datum->ellenorzes()) return;
    BizonylatUrlap u = urlapbol();
    osszegFrissites();
    const BizMezo hibas = m_szerk.ellenorzes(u);
    if (hibas != BizMezo::Nincs) {
        fokusz(hibas);
        return;
    }
    if (!m_szerk.mentes(u)) {
        fokusz(m_szerk.hibasMezo());
        return;
    }
    // The editor finishes its own work first, then the window's optional hook runs. The hook is
    // tested because calling an empty std::function throws.
    m_szerk.mentesUtan(u);
    if (mentesUtan) mentesUtan();
    // In continuous entry the same window is loaded for the next voucher and exec() goes on;
    // otherwise it ends as accepted.
    if (m_szerk.folyamatos()) {
        betoltes();
        return;
    }
    accept();
}

// Closing the window also comes here through QDialog, so the editor can hold it open. A window
// that failed to open skips the question and can always close.
void TZsebkasszaszerkForm::reject()
{
    if (m_megnyithato && !m_szerk.bezarhato()) return;
    QDialog::reject();
}

void TZsebkasszaszerkForm::keyPressEvent(QKeyEvent *e)
{
    AlapDialog::keyPressEvent(e);
}

// Notes the value at the moment the field gets the focus. An invalid date is not taken over, so
// the last valid one stays the basis of comparison. The event is only watched and then passed on.
bool TZsebkasszaszerkForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == m_datum && m_datum->datum().isValid()) m_belepesiDatum = m_datum->datum();
        else if (o == m_arfolyam) m_belepesiArfolyam = m_arfolyam->ertek();
    }
    return AlapDialog::eventFilter(o, e);
}

} // namespace zsk
