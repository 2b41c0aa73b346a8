/*
 * Fills the wizard's mapping and preview pages and links them to one AdatImport, which holds the
 * desk, the stored settings, the log and the rows read. The constructor opens the desk first,
 * because labels, hints and the visibility of the rate fields depend on it, then builds the
 * controls, loads the stored settings into them and starts the wizard. Later the overrides pass
 * the work on: the controls are gathered into a settings struct, checked and saved, the rows are
 * read, the preview is refreshed and the vouchers are stored. The table model keeps no rows of its
 * own but looks into the import's preview list, so it must be reset after that list changes.
 */
#include "adatimportform.h"
#include "torzsimport.h"

#include "db/szoveg.h"
#include "db/uzenet.h"
#include "settings/listakereses.h"
#include "settings/sugotemak.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace zsk {

// The rows to import, as the preview shows them.
class AdatImportModell : public QAbstractTableModel {
public:
    // The order fixes the column positions: the titles in headerData() and the widths in the
    // form's constructor are arrays indexed by these values, so a new column needs an entry in
    // both as well as a case in data(). Darab is the column count and must stay last.
    enum Oszlop { Datum, Partner, Bizonylatszam, Osszeg, Arfolyam, Jogcim, Szoveg, Melleklet, Darab };
    explicit AdatImportModell(const AdatImport &imp, QObject *szulo) : QAbstractTableModel(szulo), m_imp(imp) {}
    // The empty reset is enough because the rows live in m_imp and have already been replaced by
    // then; it makes the view drop its old indexes and ask for the row count again.
    void ujratoltes()
    {
        beginResetModel();
        endResetModel();
    }
    // A valid parent means a cell, and cells of a flat table have no children, hence 0.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_imp.elonezet().size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : Darab; }
    QVariant headerData(int c, Qt::Orientation o, int szerep) const override
    {
        if (o != Qt::Horizontal || szerep != Qt::DisplayRole) return {};
        static const char *const cimek[Darab] = {"Dátum", "Partner neve", "Bizonylatszám", "Összeg", "Árfolyam", "Jogcím", "Szöveg (megjegyzés)", "Mell."};
        return QString::fromUtf8(cimek[c]);
    }
    QVariant data(const QModelIndex &i, int szerep) const override
    {
        // The row is checked against the present list, since an index made before the list shrank
        // may point past its end.
        if (!i.isValid() || i.row() >= rowCount()) return {};
        const AdatImportSor &s = m_imp.elonezet()[size_t(i.row())];
        if (szerep == Qt::TextAlignmentRole) {
            switch (i.column()) {
            case Datum:
            case Melleklet: return int(Qt::AlignCenter);
            case Osszeg:
            case Arfolyam: return int(Qt::AlignRight | Qt::AlignVCenter);
            default: return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        }
        if (szerep != Qt::DisplayRole) return {};
        // The desk gives the decimals and currency of the amount. The amount itself is stored
        // without sign, so its sign is rebuilt from the voucher type: if tipus(false) is "B", a
        // "K" row of 500 is shown as -500.
        const Penztar &p = m_imp.penztar();
        switch (i.column()) {
        case Datum: return s.datum.toString(RovidDatumFormatum());
        case Partner: return s.ugyfelnev;
        case Bizonylatszam: return s.bizonylatszam;
        // Signed as in the workbook: a minus marks a voucher of the other type.
        case Osszeg: return OsszegSzoveg(s.tipus == m_imp.tipus(false) ? s.osszeg : -s.osszeg, p.tizedesek, p.penznem);
        case Arfolyam: return ArfolyamSzoveg(s.arfolyam);
        case Jogcim: return s.jogcim;
        case Szoveg: return s.szoveg;
        case Melleklet: return s.melleklet;
        }
        return {};
    }

private:
    // Not owned: it refers to the m_imp of the form that creates the model.
    const AdatImport &m_imp;
};

// The base class gets an empty title because the real one comes from m_imp, a member that is
// constructed only after the base.
TAdatImportForm::TAdatImportForm(Munkamenet &m, AdatImportMod mod, QWidget *szulo)
    : TImportVarazslo(QString(), SugoTema(Sugo::Adatimport), szulo), m_imp(m, mod)
{
    setObjectName(QStringLiteral("AdatImportForm"));
    // Must precede everything that asks about the desk's currency. A false result doesn't stop the
    // constructor; it is kept for the caller, who asks megnyithato() before showing the form.
    m_megnyithato = m_imp.megnyitas();
    cimBeallitas(m_imp.cim());

    // 2. The column of each voucher field.
    QWidget *l2 = lapWidget(1);
    QVBoxLayout *v2 = masodikLap();
    v2->addWidget(new QLabel(QStringLiteral("Adja meg, hogy a táblázatban melyik oszlopok felelnek meg az alábbi mezőknek:"), l2));
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(10);
    // Adds a bold heading across the three grid columns (label, list, hint). It takes a grid row
    // of its own, so callers pass sor++.
    auto csoport = [&](const QString &s, int sor) {
        auto *l = new QLabel(QStringLiteral("<b>%1</b>").arg(s.toHtmlEscaped()), l2);
        g->addWidget(l, sor, 0, 1, 3);
    };
    // Indexed by AdatOszlop, so the order must follow that enum.
    static const char *const nevek[AdatOszlopDarab] = {"OszlopDatum", "OszlopPartner", "OszlopBizonylatszam", "OszlopBrutto", "OszlopJogcim",
                                                       "OszlopSzoveg", "OszlopMelleklet", "OszlopPenznem", "OszlopArfolyam"};
    const QStringList betuk = TorzsImport::oszlopBetuk();
    int sor = 0;
    csoport(QStringLiteral("Alapadatok:"), sor++);
    for (int i = 0; i < AdatOszlopDarab; ++i) {
        const auto o = AdatOszlop(i);
        // Jogcim is the first field that kotelezo() does not require, so the heading of the
        // optional group goes in just before it.
        if (o == AdatOszlop::Jogcim) csoport(QStringLiteral("Kiegészítő (opcionális) adatok:"), sor++);
        auto *c = new QComboBox(l2);
        c->setObjectName(QString::fromLatin1(nevek[i]));
        c->addItems(betuk);
        c->setMaxVisibleItems(16);
        auto *cimke = new QLabel(m_imp.oszlopCimke(o), l2);
        cimke->setBuddy(c);
        const QString tipp = o == AdatOszlop::Jogcim ? m_imp.jogcimTipp() : AdatImport::oszlopTipp(o);
        auto *t = new QLabel(tipp, l2);
        g->addWidget(cimke, sor, 0);
        g->addWidget(c, sor, 1);
        g->addWidget(t, sor, 2);
        // For a forint desk the rate row is hidden but still created, so m_oszlopok has no null
        // entry and the loops over it need no check.
        if (o == AdatOszlop::Arfolyam && !m_imp.arfolyamLathato()) {
            cimke->hide();
            c->hide();
            t->hide();
        }
        m_oszlopok[size_t(i)] = c;
        ++sor;
    }
    g->setColumnStretch(2, 1);
    v2->addLayout(g);
    v2->addWidget(new QLabel(QStringLiteral("(A kötelezően megadandó mező *-al jelölve!)"), l2));
    m_kihagyas = new QCheckBox(QStringLiteral("Automatikus kihagyás, ha az összes alapadat alapján található már megegyező tétel"), l2);
    m_kihagyas->setObjectName(QStringLiteral("KihagyasCheck"));
    v2->addWidget(m_kihagyas);
    m_arfolyamBovites = new QCheckBox(QStringLiteral("Árfolyamtörzs automatikus bővítése (új árfolyam esetén)"), l2);
    m_arfolyamBovites->setObjectName(QStringLiteral("ArfolyamBovitesCheck"));
    m_arfolyamBovites->setVisible(m_imp.arfolyamLathato());
    v2->addWidget(m_arfolyamBovites);
    v2->addStretch();

    // 4. The preview.
    m_modell = new AdatImportModell(m_imp, this);
    m_elonezet = new QTableView(lapWidget(3));
    m_elonezet->setObjectName(QStringLiteral("ElonezetLista"));
    m_elonezet->setModel(m_modell);
    ListaNezetBeallitas(m_elonezet);
    m_elonezet->setWordWrap(false);
    m_elonezet->verticalHeader()->hide();
    m_elonezet->verticalHeader()->setDefaultSectionSize(m_elonezet->fontMetrics().height() + 6);
    // The widths below are in characters, turned into pixels by the width of a "0" plus 12 for
    // padding: with 7-pixel digits the date column gets 12 * 7 + 12 = 96 pixels.
    const int betu = m_elonezet->fontMetrics().horizontalAdvance(u'0');
    static const int szelessegek[AdatImportModell::Darab] = {12, 35, 22, 14, 10, 30, 50, 5};
    for (int c = 0; c < AdatImportModell::Darab; ++c) m_elonezet->setColumnWidth(c, betu * szelessegek[c] + 12);
    // Hidden in the view alone; the model still has the column, so the column numbers are the same
    // for every desk.
    m_elonezet->setColumnHidden(AdatImportModell::Arfolyam, !m_imp.arfolyamLathato());
    negyedikLap()->addWidget(m_elonezet, 1);

    const AdatImport::Beallitasok b = m_imp.betoltes();
    sorokBeallitasa(b.elsoSor, b.utolsoSor);
    // findText() gives -1 for a stored letter that is not in the list; the max() turns that into
    // the first entry.
    for (int i = 0; i < AdatOszlopDarab; ++i) m_oszlopok[size_t(i)]->setCurrentIndex(std::max(0, m_oszlopok[size_t(i)]->findText(b.oszlopok[size_t(i)])));
    m_kihagyas->setChecked(b.automatikusKihagyas);
    m_arfolyamBovites->setChecked(b.arfolyamBovites);
    // 555 pixels at 96 dpi, scaled to the screen: at 144 dpi the minimum is 832, which then also
    // overrides the 760 of the next line.
    setMinimumWidth(555 * logicalDpiX() / 96);
    resize(std::max(minimumWidth(), 760), 620);
    enterNavigacioBeallitas(m.enterNavigacio);
    inditas();
}

TAdatImportForm::~TAdatImportForm() = default;

// Takes a fresh snapshot of the controls at each call; saving and reading both use it, so they
// work from what the pages show at that moment.
AdatImport::Beallitasok TAdatImportForm::beallitasok() const
{
    AdatImport::Beallitasok b;
    b.ut = fajl();
    b.elsoSor = elsoSor();
    b.utolsoSor = utolsoSor();
    for (int i = 0; i < AdatOszlopDarab; ++i) b.oszlopok[size_t(i)] = m_oszlopok[size_t(i)]->currentText();
    b.automatikusKihagyas = m_kihagyas->isChecked();
    b.arfolyamBovites = m_arfolyamBovites->isChecked();
    return b;
}

QString TAdatImportForm::fajlOlvasas(const QString &ut, TablazatOlvasas &o) { return m_imp.fajlEllenorzes(ut, &o); }

QWidget *TAdatImportForm::masodikLapFokusz() { return m_oszlopok[0]; }

bool TAdatImportForm::beallitasokMentese()
{
    const AdatImport::Beallitasok b = beallitasok();
    // Without a column for a required field nothing is saved, and the focus goes to the list that
    // has to be filled.
    if (const auto o = m_imp.hianyzoOszlop(b)) {
        Figyelmeztetes(AdatImport::hianyzoOszlopUzenet());
        m_oszlopok[size_t(*o)]->setFocus();
        return false;
    }
    m_imp.mentes(b);
    return true;
}

bool TAdatImportForm::beolvasas(const Haladas &haladas) { return m_imp.beolvasas(beallitasok(), haladas); }

// Resets the model before counting, so the view and the returned number both reflect the latest
// read.
int TAdatImportForm::elonezetFrissites()
{
    m_modell->ujratoltes();
    return m_modell->rowCount();
}

QString TAdatImportForm::beemelesKerdes() const
{
    return QStringLiteral("Biztos benne, hogy a táblázatban szereplő adatokat szeretné új tételként beemelni?\r"
                          "(Figyelem: A művelet nem visszavonható!)");
}

// Only a negative count means failure; an import that stored 0 vouchers still counts as done.
bool TAdatImportForm::beemeles(const Haladas &haladas) { return m_imp.beemeles(haladas) >= 0; }

void TAdatImportForm::lapValtas(int lap)
{
    // The preview needs the room; back from it the window returns to its size.
    if (lap == 3 && isVisible() && !isMaximized()) {
        // Set only when the form maximized itself. If the user had already done so, the flag stays
        // false and leaving the page keeps the window maximized.
        m_maximalt = true;
        showMaximized();
    } else if (lap != 3 && m_maximalt) {
        m_maximalt = false;
        showNormal();
    }
}

} // namespace zsk
