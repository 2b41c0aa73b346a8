/*
 * Builds printable reports from vouchers and hands them to the preview or straight to the printer.
 * One route reads a single voucher and its desk from the database by id; the other is a small form
 * that collects each row of a Regiszter. Both prepare the report first, add the vouchers through a
 * BizonylatGyujto and set the fonts just before output. The form leaves its loaded settings
 * untouched and merges the fields into a copy each time a report is built.
 */
#include "zsebkasszanyomtform.h"

#include "penztar.h"
#include "regiszter.h"

#include "db/munkamenet.h"
#include "db/uzenet.h"
#include "reports/elokep.h"
#include "reports/modalis.h"
#include "reports/nyomtatas.h"
#include "settings/gepeles.h"
#include "settings/sugotemak.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zsk {

// Spaces count as empty: "  " gives "1", while " 3 " gives "3".
QString PeldanyMezoElhagyas(const QString &s) { return s.trimmed().isEmpty() ? QStringLiteral("1") : s.trimmed(); }

// The report must already hold its vouchers; only the fonts are still set here. The preview's
// result is passed on: the form closes on it, the single print ignores it.
bool BizonylatokElokepe(Munkamenet &m, BizonylatRiport &r)
{
    BetutipusBeallitas(r, &m.ceges());
    return RiportElokep(r);
}

// False means that the voucher or its desk could not be read. A print that fails later shows its
// message and still returns true.
bool SzimplaBizonylatNyomtatas(Munkamenet &m, qint64 id, bool elokep)
{
    const std::optional<Bizonylat> b = BizonylatOlvasas(m.ceges(), id);
    if (!b) {
        Figyelmeztetes(QStringLiteral("A nyomtatás nem lehetséges, mert a pénztárbizonylat nem található!"));
        return false;
    }
    const std::optional<Penztar> p = PenztarOlvasas(m.ceges(), b->penztarId);
    if (!p) {
        Figyelmeztetes(PenztarTorolveUzenet());
        return false;
    }
    BizonylatRiport r;
    BizonylatRiportElokeszites(r, m.ceges(), m.be, *p);
    // The voucher must be collected before the name is made: front() needs a non-empty list, and
    // the number is taken from the collected entry.
    BizonylatGyujto(r, m.rendszer(), *p).hozzaad(*b);
    r.beallitas.dokumentumNev = BizonylatDokumentumNev(*b, r.bizonylatok.front().sorszam);
    // Without a paper printer only the preview can make the PDF.
    if (elokep || NyomtatokListaja().isEmpty()) {
        BizonylatokElokepe(m, r);
        return true;
    }
    // This path does not go through BizonylatokElokepe(), so it sets the fonts itself, before the
    // pages are made.
    BetutipusBeallitas(r, &m.ceges());
    NyomtatoBeallitasBetoltes(r);
    const std::vector<RiportOldal> oldalak = r.oldalak();
    NyomtatasiFeladat f;
    // Only a pointer is stored, so oldalak must live until the print call has returned.
    f.oldalak = &oldalak;
    f.tajolas = r.tajolas();
    f.papir = r.papir();
    f.beallitas = r.beallitas;
    QString hiba;
    bool ok = false;
    {
        // The inner block ends h before a warning can open and wait for the user.
        Homokora h;
        ok = modalisFelulet().nyomtatas(f, &hiba);
    }
    if (!ok && !hiba.isEmpty()) Figyelmeztetes(hiba);
    return true;
}

// Session and register are kept by reference and must outlive the dialog. The register's rows are
// read when the report is built, not here.
TZsebkasszanyomtForm::TZsebkasszanyomtForm(Munkamenet &m, const Regiszter &r, QWidget *szulo)
    : AlapDialog(QStringLiteral("Pénztárbizonylat nyomtatás"), SugoTema(Sugo::ZsebkasszaBizonylatnyomtatas), szulo),
      m_m(m), m_r(r), m_beallitas(BizonylatNyomtatasBeallitas::betoltes(m.ceges()))
{
    setObjectName(QStringLiteral("ZsebkasszanyomtForm"));
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(20, 14, 20, 14);
    fo->setSpacing(10);

    auto *lapSor = new QHBoxLayout;
    auto *lapCimke = new QLabel(QStringLiteral("Lap típusa:"), torzs());
    m_lap = new QComboBox(torzs());
    m_lap->setObjectName(QStringLiteral("LapTipus"));
    m_lap->addItems({QStringLiteral("A4"), QStringLiteral("A5")});
    // Index 0 stands for A4 and 1 for the rest; valasztas() reads it back the same way, so the
    // order of the items matters.
    m_lap->setCurrentIndex(m_beallitas.papir == Papir::A4 ? 0 : 1);
    lapCimke->setBuddy(m_lap);
    lapSor->addWidget(lapCimke);
    lapSor->addWidget(m_lap);
    lapSor->addStretch(1);
    fo->addLayout(lapSor);

    auto *csoport = new QGroupBox(QStringLiteral("Példányszámok:"), torzs());
    auto *racs = new QGridLayout(csoport);
    racs->setHorizontalSpacing(8);
    auto mezo = [&](int sor, const QString &felirat, const char *nev, int ertek) {
        auto *e = new QLineEdit(csoport);
        e->setObjectName(QString::fromLatin1(nev));
        e->setMaxLength(1);
        // One digit from 1 to 9: the 0 cannot be typed.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]?")), e));
        GepelesTippBeallitas(e, QStringLiteral("A példányszám 1 és 9 közötti szám lehet!"));
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 16);
        e->setAlignment(Qt::AlignCenter);
        e->setText(QString::number(ertek));
        // QLineEdit sends editingFinished only for text its validator accepts. The "?" in the
        // pattern lets an empty field through, so that the "1" can be filled in here.
        connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(PeldanyMezoElhagyas(e->text())); });
        auto *c = new QLabel(felirat, csoport);
        c->setBuddy(e);
        racs->addWidget(c, sor, 0);
        racs->addWidget(e, sor, 1);
        racs->addWidget(new QLabel(QStringLiteral("példány"), csoport), sor, 2);
        return e;
    };
    m_bevetel = mezo(0, QStringLiteral("Bevételi pénztárbizonylat:"), "BevetelPeldany", m_beallitas.bevetelPeldany);
    m_kiadas = mezo(1, QStringLiteral("Kiadási pénztárbizonylat:"), "KiadasPeldany", m_beallitas.kiadasPeldany);
    racs->setColumnStretch(3, 1);
    fo->addWidget(csoport);
    fo->addStretch(1);

    enterNavigacioBeallitas(m.enterNavigacio);
    setMinimumWidth(460);
    m_lap->setFocus();
}

// Fields are normalized again here, because one still being edited may be empty. What the screen
// does not offer keeps its loaded value.
BizonylatNyomtatasBeallitas TZsebkasszanyomtForm::valasztas() const
{
    BizonylatNyomtatasBeallitas b = m_beallitas;
    b.papir = m_lap->currentIndex() == 0 ? Papir::A4 : Papir::A5;
    b.bevetelPeldany = PeldanySzam(PeldanyMezoElhagyas(m_bevetel->text()), 1);
    b.kiadasPeldany = PeldanySzam(PeldanyMezoElhagyas(m_kiadas->text()), 1);
    return b;
}

// The preparation comes first and the screen's three values are written over its result, so they
// have the last word.
void TZsebkasszanyomtForm::riportKeszites(BizonylatRiport &r) const
{
    const Penztar &p = m_r.penztar();
    BizonylatRiportElokeszites(r, m_m.ceges(), m_m.be, p);
    // The screen's choices hold for this print only; the rest is read afresh.
    const BizonylatNyomtatasBeallitas v = valasztas();
    r.nyomtatas.papir = v.papir;
    r.nyomtatas.bevetelPeldany = v.bevetelPeldany;
    r.nyomtatas.kiadasPeldany = v.kiadasPeldany;
    r.beallitas.dokumentumNev = QStringLiteral("Pénztárbizonylat");
    r.bizonylatok.reserve(size_t(m_r.darab()));
    BizonylatGyujto gyujto(r, m_m.rendszer(), p);
    for (int i = 0; i < m_r.darab(); ++i) gyujto.hozzaad(BizonylatRegiszterSorbol(m_r.sor(i), m_r.penztarId()));
}

// The default "1" is written back so that the screen shows what is printed. If the preview reports
// no print, the dialog stays open with its choices.
void TZsebkasszanyomtForm::rendben()
{
    m_bevetel->setText(PeldanyMezoElhagyas(m_bevetel->text()));
    m_kiadas->setText(PeldanyMezoElhagyas(m_kiadas->text()));
    BizonylatRiport r;
    riportKeszites(r);
    if (BizonylatokElokepe(m_m, r)) accept();
}

} // namespace zsk
