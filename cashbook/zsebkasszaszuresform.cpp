/*
 * Builds and runs the dialog that edits a RegiszterSzures owned by the caller, held by reference
 * in m_sz, so that object must outlive the window. betoltes copies conditions into the fields and
 * kiiras reads them back. rendben lets kiiras write into m_sz, while reject lets it write into the
 * draft m_vazlat, which the next showEvent loads in place of m_sz. Init has to fill the user list
 * before ticks can be restored, so showEvent runs it ahead of the first load if nobody has called
 * it yet.
 */
#include "zsebkasszaszuresform.h"

#include "penztar.h"

#include "db/beallitasok.h"
#include "db/hiba.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "reports/idoszak.h"
#include "reports/szuresgui.h"
#include "settings/mezok.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace zsk {

namespace {
// The index of the chosen item is what the filter stores as its mode, so the order of
// SzovegModok() is part of the stored meaning.
QComboBox *ModValaszto(QWidget *sz, const QString &nev)
{
    auto *c = new QComboBox(sz);
    c->setObjectName(nev);
    c->addItems(SzovegModok());
    return c;
}

// Text rather than a number, so leading zeros survive. With hossz 5 the pattern is ^[0-9]{0,5}$:
// "00042" and an empty field pass, "12a" cannot be typed. The validator is a child of the field
// and is deleted with it.
QLineEdit *SzamMezo(QWidget *sz, const QString &nev, int hossz)
{
    auto *e = new QLineEdit(sz);
    e->setObjectName(nev);
    e->setMaxLength(hossz);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,%1}$").arg(hossz)), e));
    return e;
}

// QSpinBox pulls a value outside the range to the nearer end, so a stored 1200 would show as 999.
QSpinBox *DarabMezo(QWidget *sz, const QString &nev)
{
    auto *s = new QSpinBox(sz);
    s->setObjectName(nev);
    s->setRange(0, 999);
    return s;
}

// The names of a master table for its lookup; nothing when the table cannot be read.
QStringList TorzsNevek(Kapcsolat &k, const QString &tabla)
{
    QStringList r;
    try {
        // SQL cannot bind a table name as a parameter, so it goes into the text through Azonosito;
        // the callers here pass fixed names.
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT MEGNEVEZES FROM %1 ORDER BY MEGNEVEZES").arg(Azonosito(tabla)));
        while (q.next()) r << q.value(0).toString();
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        // Rows read before the failure are dropped, so a lookup offers the complete list or
        // nothing.
        r.clear();
    }
    return r;
}

} // namespace

// The order matters: felepites creates the widgets the next calls write to, and the number of
// decimals is set before betoltes puts amounts in. The user list is still empty here, since Init
// fills it later.
TZsebkasszaSzuresForm::TZsebkasszaSzuresForm(Munkamenet &m, RegiszterSzures &szures, int tizedesek,
                                             const QString &penznem, QWidget *szulo)
    : AlapDialog(QStringLiteral("Pénztárforgalom szűrése"), SugoTema(Sugo::Szures), szulo), m_m(m), m_sz(szures)
{
    setObjectName(QStringLiteral("ZsebkasszaSzuresForm"));
    felepites();
    penztarBeallitas(tizedesek, penznem);
    betoltes(m_sz);
    enterNavigacioBeallitas(m_m.enterNavigacio);
}

// Takes two values out of penztar and keeps no reference to it, so a later change of desk has to
// be passed on through penztarBeallitas.
TZsebkasszaSzuresForm::TZsebkasszaSzuresForm(Munkamenet &m, RegiszterSzures &szures, const Penztar &penztar, QWidget *szulo)
    : TZsebkasszaSzuresForm(m, szures, penztar.tizedesek, penztar.penznem, szulo)
{
}

void TZsebkasszaSzuresForm::felepites()
{
    QWidget *t = torzs();
    auto *fo = new QHBoxLayout(t);
    fo->setContentsMargins(18, 14, 18, 14);
    fo->setSpacing(18);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    // Columns: label, from field (or mode), "-tól", to field, "-ig", calendar button.
    enum { Cimke = 0, Tol = 1, TolJel = 2, Ig = 3, IgJel = 4, Gomb = 5, Vege = 6 };
    // The helpers below capture this counter by reference and write into the current row; the row
    // ends where the code increments it, not inside a helper.
    int sor = 0;
    auto cimke = [&](const QString &s) { g->addWidget(new QLabel(s, t), sor, Cimke); };
    auto tartomany = [&](QWidget *tol, QWidget *ig) {
        g->addWidget(tol, sor, Tol);
        g->addWidget(new QLabel(QStringLiteral("-tól"), t), sor, TolJel);
        g->addWidget(ig, sor, Ig);
        g->addWidget(new QLabel(QStringLiteral("-ig"), t), sor, IgJel);
    };
    // The mode box stands in the "from" column and the field spans the rest: 6 - 2 + 1 = 5
    // columns, from TolJel to Vege.
    auto szovegSor = [&](QComboBox *mod, QWidget *mezo) {
        g->addWidget(mod, sor, Tol);
        g->addWidget(mezo, sor, TolJel, 1, Vege - TolJel + 1);
    };
    // Read once while the window is built and shared by the three lookup fields, so a changed
    // setting shows in the next window constructed.
    const QString keresesMod = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Törzs keresés módja"),
                                          QStringLiteral("AUTO+POPUP"));
    auto kereso = [&](const QString &nev, int hossz) {
        auto *k = new TorzsKereso(t);
        k->setObjectName(nev);
        k->setMaxHossz(hossz);
        k->setMod(keresesMod);
        k->setMinimumWidth(260);
        return k;
    };
    auto osszeg = [&](const QString &nev) {
        auto *e = new PenzEdit(t);
        e->setObjectName(nev);
        return e;
    };

    cimke(QStringLiteral("Dátum:"));
    m_tol = SzuresDatumMezo(t);
    m_tol->setObjectName(QStringLiteral("DatumTol"));
    m_ig = SzuresDatumMezo(t);
    m_ig->setObjectName(QStringLiteral("DatumIg"));
    tartomany(m_tol, m_ig);
    m_idoszakMenu = new GyorsIdoszakMenu(this);
    g->addWidget(m_idoszakMenu->gomb(1, m_tol, m_ig, t), sor, Gomb);
    ++sor;

    cimke(QStringLiteral("Sorszám (előtag nélkül):"));
    m_sorszamTol = SzamMezo(t, QStringLiteral("SorszamTol"), 5);
    m_sorszamIg = SzamMezo(t, QStringLiteral("SorszamIg"), 5);
    tartomany(m_sorszamTol, m_sorszamIg);
    ++sor;

    cimke(QStringLiteral("Partner neve:"));
    m_nevMod = ModValaszto(t, QStringLiteral("NevMod"));
    m_nev = kereso(QStringLiteral("Nev"), 100);
    szovegSor(m_nevMod, m_nev);
    ++sor;

    cimke(QStringLiteral("Bizonylatszám:"));
    m_bizszamMod = ModValaszto(t, QStringLiteral("BizonylatszamMod"));
    m_bizszam = new QLineEdit(t);
    m_bizszam->setObjectName(QStringLiteral("Bizonylatszam"));
    m_bizszam->setMaxLength(22);
    szovegSor(m_bizszamMod, m_bizszam);
    ++sor;

    cimke(QStringLiteral("Jogcím:"));
    m_jogcimMod = ModValaszto(t, QStringLiteral("JogcimMod"));
    m_jogcim = kereso(QStringLiteral("Jogcim"), 20);
    szovegSor(m_jogcimMod, m_jogcim);
    ++sor;

    cimke(QStringLiteral("Szöveg:"));
    m_szovegMod = ModValaszto(t, QStringLiteral("SzovegMod"));
    m_szoveg = kereso(QStringLiteral("Szoveg"), 100);
    szovegSor(m_szovegMod, m_szoveg);
    ++sor;

    cimke(QStringLiteral("Mellékletek száma:"));
    m_mellTol = DarabMezo(t, QStringLiteral("MellekletTol"));
    m_mellIg = DarabMezo(t, QStringLiteral("MellekletIg"));
    tartomany(m_mellTol, m_mellIg);
    ++sor;

    m_bevetel = new QCheckBox(QStringLiteral("Bevétel:"), t);
    m_bevetel->setObjectName(QStringLiteral("Bevetel"));
    g->addWidget(m_bevetel, sor, Cimke);
    m_bevTol = osszeg(QStringLiteral("BevetelTol"));
    m_bevIg = osszeg(QStringLiteral("BevetelIg"));
    tartomany(m_bevTol, m_bevIg);
    ++sor;

    m_kiadas = new QCheckBox(QStringLiteral("Kiadás:"), t);
    m_kiadas->setObjectName(QStringLiteral("Kiadas"));
    g->addWidget(m_kiadas, sor, Cimke);
    m_kiaTol = osszeg(QStringLiteral("KiadasTol"));
    m_kiaIg = osszeg(QStringLiteral("KiadasIg"));
    tartomany(m_kiaTol, m_kiaIg);
    ++sor;

    // The spacer occupies a grid row of its own, hence the increment inside the call.
    g->addItem(new QSpacerItem(0, 6), sor++, Cimke);
    cimke(QStringLiteral("Bizonylat állapota szerint:"));
    m_rontott = new QComboBox(t);
    m_rontott->setObjectName(QStringLiteral("RontottAllapot"));
    m_rontott->addItems(RegiszterSzures::RontottValasztek());
    g->addWidget(m_rontott, sor, Tol, 1, Vege - Tol + 1);
    ++sor;

    cimke(QStringLiteral("Árfolyam megadása szerint:"));
    m_arfolyam = new QComboBox(t);
    m_arfolyam->setObjectName(QStringLiteral("ArfolyamAllapot"));
    m_arfolyam->addItems(RegiszterSzures::ArfolyamValasztek());
    g->addWidget(m_arfolyam, sor, Tol, 1, Vege - Tol + 1);
    ++sor;

    g->setColumnStretch(Vege, 1);
    // The empty row after the last one takes the spare height, which keeps the rows above together
    // at the top.
    g->setRowStretch(sor, 1);
    fo->addLayout(g, 1);

    m_felhCsoport = new QGroupBox(QStringLiteral("Felhasználó"), t);
    m_felhCsoport->setObjectName(QStringLiteral("FelhasznaloCsoport"));
    auto *fl = new QVBoxLayout(m_felhCsoport);
    m_felhasznalok = new QListWidget(m_felhCsoport);
    m_felhasznalok->setObjectName(QStringLiteral("FelhasznaloLista"));
    fl->addWidget(m_felhasznalok, 1);
    auto *gombok = new QHBoxLayout;
    QPushButton *mind = SzuresSegedGomb(QStringLiteral("Mind kijelöl"), m_felhCsoport, QStringLiteral("MindKijelolGomb"));
    QPushButton *inverz = SzuresSegedGomb(QStringLiteral("Inverz"), m_felhCsoport, QStringLiteral("InverzGomb"));
    inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
    gombok->addWidget(mind);
    gombok->addWidget(inverz);
    fl->addLayout(gombok);
    m_felhCsoport->setFixedWidth(240);
    fo->addWidget(m_felhCsoport);
    connect(mind, &QPushButton::clicked, this, [this] { MindKijelol(m_felhasznalok); });
    connect(inverz, &QPushButton::clicked, this, [this] { InverzKijelol(m_felhasznalok); });

    // "Szűrés KI" sits at the left end of the button band.
    QPushButton *ki = SzuresSegedGomb(QStringLiteral("Szűrés KI"), this, QStringLiteral("SzuresKiGomb"));
    gombsor()->insertWidget(0, ki);
    gombsor()->insertWidget(1, new QLabel(QStringLiteral("[ Shift+F4 ]"), this));
    connect(ki, &QPushButton::clicked, this, [this] { SzuresTorlese(); });
    auto *shiftF4 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), this);
    connect(shiftF4, &QShortcut::activated, this, [this] { SzuresTorlese(); });

    // Connected before the constructor calls betoltes, so the switches already act on their
    // amounts during the first load.
    osszegKapcsolas(m_bevetel, m_bevTol, m_bevIg);
    osszegKapcsolas(m_kiadas, m_kiaTol, m_kiaIg);
    // Enter navigation passes the switches too.
    m_bevetel->installEventFilter(this);
    m_kiadas->installEventFilter(this);

    // egyNapos is read when the signal arrives, not when it is connected, so a caller may change
    // it while the window exists.
    connect(m_tol, &QLineEdit::editingFinished, this, [this] {
        if (m_sz.egyNapos) m_ig->setDatum(m_tol->datum());
    });
}

TZsebkasszaSzuresForm::~TZsebkasszaSzuresForm()
{
    // Closing moves the focus out of the date fields; their handlers must not
    // run on a half-destroyed window.
    m_tol->disconnect(this);
    m_ig->disconnect(this);
}

// Ties a switch to its two amounts. Switching off zeroes and disables them; switching on again
// enables them but does not bring the old amounts back. toggled is emitted on a real change alone,
// so setChecked with the present state does nothing here.
void TZsebkasszaSzuresForm::osszegKapcsolas(QCheckBox *kapcsolo, PenzEdit *tol, PenzEdit *ig)
{
    connect(kapcsolo, &QCheckBox::toggled, this, [tol, ig](bool be) {
        for (PenzEdit *e : {tol, ig}) {
            if (!be) e->setPenz(Penz());
            e->setEnabled(be);
        }
    });
}

// Runs from the constructor, at each opening and after a change of desk, so it has to cope with
// fields that already hold amounts. Each amount is read before the number of decimals changes,
// then put back rounded to the new one.
void TZsebkasszaSzuresForm::penztarBeallitas(int tizedesek, const QString &penznem)
{
    m_tizedesek = tizedesek;
    m_penznem = penznem;
    for (PenzEdit *e : {m_bevTol, m_bevIg, m_kiaTol, m_kiaIg}) {
        const Penz p = e->penz();
        e->setTizedesek(tizedesek);
        // Rounding accepts 0 to 4 places: a tizedesek of 6 rounds to 4 and -1 to 0.
        e->setPenz(p.kerekitve(std::clamp(tizedesek, 0, 4)));
    }
    // A forint desk records no exchange rates.
    m_arfolyam->setEnabled(!ForintPenznem(penznem));
}

// Rebuilds the rows in the order of m_sz.felhasznalok. Qt draws a check box only for an item that
// has a check state, so each row starts as Unchecked before the stored ticks are put on.
void TZsebkasszaSzuresForm::felhasznaloListaToltes()
{
    m_felhasznalok->clear();
    for (const TSzuresCsopRecord &r : m_sz.felhasznalok) {
        auto *elem = new QListWidgetItem(r.nev, m_felhasznalok);
        elem->setFlags(elem->flags() | Qt::ItemIsUserCheckable);
        elem->setCheckState(Qt::Unchecked);
    }
    CsoportAllapotVisszatoltes(m_sz.felhasznalok, m_felhasznalok);
}

void TZsebkasszaSzuresForm::Init()
{
    // A filter that already carries users keeps them with their ticks; the system database is
    // asked only when the list is empty.
    if (m_sz.felhasznalok.empty()) {
        for (const auto &[kulcs, nev] : FelhasznaloLista(m_m.rendszer(), m_m.be.rendszergazda()))
            m_sz.felhasznalok.push_back({kulcs, nev, false});
    }
    felhasznaloListaToltes();
    // With one user or none there is nothing to choose between, so the group stays hidden.
    m_felhCsoport->setVisible(m_sz.felhasznalok.size() > 1);
    // Tells showEvent that the list is ready, so an Init called by the owner beforehand is not
    // repeated.
    m_inditva = true;
    adjustSize();
}

// isHidden reports what Init decided even while the window itself is closed; isVisible would be
// false until the window is on screen.
bool TZsebkasszaSzuresForm::felhasznalokLathatok() const { return !m_felhCsoport->isHidden(); }

// Runs at every opening, unlike Init, so names added to the master tables in the meantime are
// offered the next time.
void TZsebkasszaSzuresForm::torzsListakToltes()
{
    Kapcsolat &k = m_m.ceges();
    m_nev->setElemek(TorzsNevek(k, QStringLiteral("UGYFEL")));
    m_jogcim->setElemek(TorzsNevek(k, QStringLiteral("JOGCIM")));
    m_szoveg->setElemek(TorzsNevek(k, QStringLiteral("SZOVEGTORZS")));
}

// Needs the widgets but changes neither m_sz nor the draft. The user ticks come last and find rows
// only after Init.
void TZsebkasszaSzuresForm::betoltes(const RegiszterSzures &f)
{
    m_tol->setDatum(f.tol);
    m_ig->setDatum(f.ig);
    m_sorszamTol->setText(f.sorszamTol);
    m_sorszamIg->setText(f.sorszamIg);
    m_nevMod->setCurrentIndex(f.nevMod);
    m_nev->setSzoveg(f.nev);
    m_bizszamMod->setCurrentIndex(f.bizonylatszamMod);
    m_bizszam->setText(f.bizonylatszam);
    m_jogcimMod->setCurrentIndex(f.jogcimMod);
    m_jogcim->setSzoveg(f.jogcim);
    m_szovegMod->setCurrentIndex(f.szovegMod);
    m_szoveg->setSzoveg(f.szoveg);
    m_mellTol->setValue(f.mellekletTol);
    m_mellIg->setValue(f.mellekletIg);
    // The switch first: switching off zeroes its amounts.
    m_bevetel->setChecked(f.bevetel);
    // Set explicitly because setChecked emits no signal when the state stays the same: a new
    // window with bevetel false would otherwise leave both amounts enabled.
    m_bevTol->setEnabled(f.bevetel);
    m_bevIg->setEnabled(f.bevetel);
    m_bevTol->setPenz(f.bevetelTol);
    m_bevIg->setPenz(f.bevetelIg);
    m_kiadas->setChecked(f.kiadas);
    m_kiaTol->setEnabled(f.kiadas);
    m_kiaIg->setEnabled(f.kiadas);
    m_kiaTol->setPenz(f.kiadasTol);
    m_kiaIg->setPenz(f.kiadasIg);
    // The combo box index is the numeric value of the enum, here and in kiiras, so the texts of
    // the choice lists must follow the order of the enumerators.
    m_rontott->setCurrentIndex(static_cast<int>(f.rontott));
    m_arfolyam->setCurrentIndex(static_cast<int>(f.arfolyam));
    CsoportAllapotVisszatoltes(f.felhasznalok, m_felhasznalok);
}

// Writes every condition of the fields except the user ticks, which both callers save separately
// with CsoportAllapotMentes. The target is a parameter so that rendben can fill m_sz and reject a
// copy.
void TZsebkasszaSzuresForm::kiiras(RegiszterSzures &c)
{
    c.tol = m_tol->datum();
    c.ig = m_ig->datum();
    c.sorszamTol = m_sorszamTol->text().trimmed();
    c.sorszamIg = m_sorszamIg->text().trimmed();
    c.nevMod = m_nevMod->currentIndex();
    c.nev = m_nev->szoveg();
    c.bizonylatszamMod = m_bizszamMod->currentIndex();
    c.bizonylatszam = m_bizszam->text();
    c.jogcimMod = m_jogcimMod->currentIndex();
    c.jogcim = m_jogcim->szoveg();
    c.szovegMod = m_szovegMod->currentIndex();
    c.szoveg = m_szoveg->szoveg();
    c.mellekletTol = m_mellTol->value();
    c.mellekletIg = m_mellIg->value();
    c.bevetel = m_bevetel->isChecked();
    // An amount counts only under a ticked switch; otherwise a zero amount is stored, matching
    // what the switch does to the fields.
    c.bevetelTol = m_bevetel->isChecked() ? m_bevTol->penz() : Penz();
    c.bevetelIg = m_bevetel->isChecked() ? m_bevIg->penz() : Penz();
    c.kiadas = m_kiadas->isChecked();
    c.kiadasTol = m_kiadas->isChecked() ? m_kiaTol->penz() : Penz();
    c.kiadasIg = m_kiadas->isChecked() ? m_kiaIg->penz() : Penz();
    c.rontott = static_cast<RontottAllapot>(m_rontott->currentIndex());
    c.arfolyam = static_cast<ArfolyamAllapot>(m_arfolyam->currentIndex());
}

void TZsebkasszaSzuresForm::SzuresTorlese()
{
    m_sz.torles();
    // A remaining draft would be loaded at the next opening in place of the cleared conditions.
    m_vazlat.reset();
    betoltes(m_sz);
}

// IdoszakHatarok takes tol as the reference day and overwrites it with the start of the period.
// When it returns false both dates become null, which means no date limit. The result goes to the
// conditions, the draft and the fields, so none of them keeps the old period.
void TZsebkasszaSzuresForm::InduloElsoalaphelyzet(const QDate &ma)
{
    QDate tol = ma, ig;
    if (!IdoszakHatarok(tol, ig, SzuresDatumIntervallum())) tol = ig = QDate(); // "Nincs dátum szűrés"
    m_sz.tol = tol;
    m_sz.ig = ig;
    if (m_vazlat) {
        m_vazlat->tol = tol;
        m_vazlat->ig = ig;
    }
    m_tol->setDatum(tol);
    m_ig->setDatum(ig);
}

int TZsebkasszaSzuresForm::mutat() { return exec(); }

void TZsebkasszaSzuresForm::showEvent(QShowEvent *e)
{
    // A spontaneous event comes from the window system, for example on restoring a minimized
    // window. Reloading then would wipe out what the user has typed.
    if (!e->spontaneous()) {
        if (!m_inditva) Init();
        penztarBeallitas(m_tizedesek, m_penznem);
        betoltes(m_vazlat ? *m_vazlat : m_sz);
        // Remembered for reject, which puts these dates into the draft instead of the typed ones.
        m_mutatottTol = m_sz.tol;
        m_mutatottIg = m_sz.ig;
        // The dates come from m_sz even when the other fields were loaded from a draft.
        m_tol->setDatum(m_sz.tol);
        m_ig->setDatum(m_sz.ig);
        torzsListakToltes();
        // In one-day mode an opening starts from cleared conditions and today's date. That date
        // goes into the fields alone and reaches m_sz through rendben.
        if (m_sz.egyNapos) {
            SzuresTorlese();
            const QDate ma = ora().ma();
            m_tol->setDatum(ma);
            m_ig->setDatum(ma);
        }
    }
    AlapDialog::showEvent(e);
    m_tol->setFocus();
}

void TZsebkasszaSzuresForm::rendben()
{
    // A refused date is never read as another day, nor as no date at all.
    if (!m_tol->ellenorzes() || !m_ig->ellenorzes()) return;
    // One day asked for: F10 straight from the from date leaves no moment to copy it.
    if (m_sz.egyNapos) m_ig->setDatum(m_tol->datum());
    // The ticks and the fields are stored before accept, so the caller finds m_sz complete when
    // exec returns. The draft is dropped because m_sz now holds the same values.
    CsoportAllapotMentes(m_sz.felhasznalok, m_felhasznalok);
    kiiras(m_sz);
    m_vazlat.reset();
    accept();
}

void TZsebkasszaSzuresForm::reject()
{
    // Only "&Rendben" changes the list. What was typed is kept for the next
    // opening, with the dates of this opening.
    if (isVisible()) {
        m_tol->setDatum(m_mutatottTol);
        m_ig->setDatum(m_mutatottIg);
        // Starting from a copy of m_sz carries over the members kiiras does not write, such as the
        // user list and egyNapos, and leaves m_sz untouched.
        RegiszterSzures v = m_sz;
        CsoportAllapotMentes(v.felhasznalok, m_felhasznalok);
        kiiras(v);
        m_vazlat = std::move(v);
    }
    AlapDialog::reject();
}

} // namespace zsk
