/*
 * Builds the printable form of the register's list and keeps the choices of its print screen. The
 * choices are loaded and saved under keys with the stem from BizonylatListaTorzs, so both
 * directions must use the same names. BizonylatListaLeiras turns the rows of a Regiszter into
 * columns, main rows, optional lines below them and a totals row. BizonylatListaElokeszites puts
 * that list into a ListaRiport and adds the captions around it.
 */
#include "bizonylatlista.h"

#include "regiszter.h"

#include "db/beallitasok.h"
#include "db/szoveg.h"

namespace zsk {

namespace {

// The values index both the column table and the cells of every row, so their order must match
// l.oszlopok below. OszlopDb is the length of each row.
enum Oszlop { Datum, Sorszam, Partner, Jogcim, Bizonylatszam, Szoveg, Mell, Bevetel, Kiadas, Egyenleg, Ker, OszlopDb };

// A zero amount becomes an invalid QVariant, so the cell stays blank instead of showing 0.
QVariant penzVagyUres(Penz p) { return p.nulla() ? QVariant() : QVariant::fromValue(p); }

} // namespace

BizonylatListaBeallitas BizonylatListaBeallitas::betoltes()
{
    BizonylatListaBeallitas b;
    // Only the exact value "R" selects the detailed list; anything else gives the simple one.
    b.reszletes = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), BizonylatListaTorzs() + QStringLiteral("_tipus"),
                             QStringLiteral("E"))
        == u"R";
    b.opciok = ListaNyomtatasOpciok::betoltes(BizonylatListaTorzs());
    return b;
}

void BizonylatListaBeallitas::mentes() const
{
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), BizonylatListaTorzs() + QStringLiteral("_tipus"),
            reszletes ? QStringLiteral("R") : QStringLiteral("E"));
    opciok.mentes(BizonylatListaTorzs());
}

ListaLeiras BizonylatListaLeiras(const Regiszter &r, bool reszletes)
{
    const Penztar &p = r.penztar();
    const bool forint = ForintPenznem(p.penznem);
    const QString penz = PenzFormatum(p.tizedesek);
    ListaLeiras l;
    l.cim = QStringLiteral("Bizonylatok listája");
    l.oszlopok = {
        {QStringLiteral("DATUM"), QStringLiteral("Dátum"), 11, Qt::AlignLeft, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("CALCSORSZAM"), QStringLiteral("Sorszám"), 14, Qt::AlignLeft, QString()},
        {QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), 24, Qt::AlignLeft, QString()},
        {QStringLiteral("JOGCIM1"), QStringLiteral("Jogcím"), 19, Qt::AlignLeft, QString()},
        {QStringLiteral("BIZONYLATSZAM1"), QStringLiteral("Bizonylatszám"), 14, Qt::AlignLeft, QString()},
        {QStringLiteral("SZOVEG1"), QStringLiteral("Szöveg"), 22, Qt::AlignLeft, QString()},
        {QStringLiteral("MELLEKLET"), QStringLiteral("Mell."), 6, Qt::AlignRight, QString()},
        {QStringLiteral("BEVETEL"), QStringLiteral("Bevétel"), 15, Qt::AlignRight, penz},
        {QStringLiteral("KIADAS"), QStringLiteral("Kiadás"), 15, Qt::AlignRight, penz},
        {QStringLiteral("EGYENLEG"), QStringLiteral("Egyenleg"), 16, Qt::AlignRight, penz},
        {QStringLiteral("KEREKITES"), QStringLiteral("Ker."), 6, Qt::AlignRight, penz},
    };
    // The rounding column is hidden, not removed, so the indexes and row lengths stay the same in
    // both kinds of list.
    l.oszlopok[Ker].lathato = reszletes && forint;

    const int db = r.darab();
    l.sorok.reserve(size_t(db));
    l.athuzott.reserve(size_t(db));
    // The lines below a row are found by the index of the main row, so there is one entry per row
    // even when it stays empty. The simple list leaves this vector unsized and must not index it.
    if (reszletes) l.alsoSorok.resize(size_t(db));
    for (int i = 0; i < db; ++i) {
        const RegiszterSor &s = r.sor(i);
        const bool bev = s.tipus == u'B';
        const int osszegOszlop = bev ? Bevetel : Kiadas;
        QVariantList sor(OszlopDb);
        sor[Datum] = s.datum;
        sor[Sorszam] = r.sorszamSzoveg(s);
        sor[Partner] = s.ugyfelnev;
        sor[Jogcim] = s.jogcim[0];
        sor[Bizonylatszam] = s.bizonylatszam[0];
        sor[Szoveg] = s.szoveg[0];
        sor[Mell] = s.melleklet;
        sor[Bevetel] = penzVagyUres(s.bevetel);
        sor[Kiadas] = penzVagyUres(s.kiadas);
        sor[Egyenleg] = QVariant::fromValue(s.egyenleg);
        if (reszletes) {
            std::vector<QVariantList> &also = l.alsoSorok[size_t(i)];
            // Lines 2 and 3 each count on their own: line 3 may carry an amount with line 2 empty.
            const bool tobbTetel = !s.osszeg[1].nulla() || !s.osszeg[2].nulla();
            const bool tetelOsszegek = tobbTetel || (forint && !s.kerekites.nulla());
            if (forint) sor[Ker] = penzVagyUres(s.kerekites);
            if (tetelOsszegek) {
                // Line 1 carries its own amount; the total, balance and rounding go to a line of their own.
                QVariantList osszesen(OszlopDb);
                // The total, balance and rounding are copied before the next step blanks them in
                // the main row; in the other order they would be lost.
                osszesen[osszegOszlop] = sor[osszegOszlop];
                osszesen[Egyenleg] = sor[Egyenleg];
                osszesen[Ker] = sor[Ker];
                sor[Bevetel] = sor[Kiadas] = sor[Egyenleg] = sor[Ker] = QVariant();
                sor[osszegOszlop] = QVariant::fromValue(s.osszeg[0]);
                for (size_t t = 1; t < 3; ++t) {
                    // Only items with an amount get a line. They go before the total line, which
                    // stays last.
                    if (s.osszeg[t].nulla()) continue;
                    QVariantList tetel(OszlopDb);
                    tetel[Jogcim] = s.jogcim[t];
                    tetel[Bizonylatszam] = s.bizonylatszam[t];
                    tetel[Szoveg] = s.szoveg[t];
                    tetel[osszegOszlop] = QVariant::fromValue(s.osszeg[t]);
                    also.push_back(tetel);
                }
                also.push_back(osszesen);
            }
            if (!forint && s.arfolyam > 0) {
                // The rate goes into the partner cell of the last line below the voucher, which is
                // the total line if there is one. A voucher with a single amount has no such line
                // yet, so an empty one is added for it.
                if (also.empty()) also.emplace_back(OszlopDb);
                also.back()[Partner] = QStringLiteral("Árfolyam: ") + ArfolyamSzoveg(s.arfolyam);
            }
        }
        l.sorok.push_back(std::move(sor));
        l.athuzott.push_back(s.rontott);
    }

    QVariantList osszesen(OszlopDb);
    osszesen[Szoveg] = QStringLiteral("Összesen:");
    osszesen[Bevetel] = QVariant::fromValue(r.bevetelOsszesen());
    osszesen[Kiadas] = QVariant::fromValue(r.kiadasOsszesen());
    // The closing balance is the difference of the two sums, not the running balance of the last
    // row.
    osszesen[Egyenleg] = QVariant::fromValue(r.bevetelOsszesen() - r.kiadasOsszesen());
    if (reszletes && forint) osszesen[Ker] = QVariant::fromValue(r.kerekitesOsszesen());
    l.osszesen = osszesen;
    return l;
}

void BizonylatListaElokeszites(ListaRiport &riport, const Regiszter &r, const BizonylatListaBeallitas &b, Kapcsolat &ceges)
{
    riport.lista = BizonylatListaLeiras(r, b.reszletes);
    riport.opciok = b.opciok;
    // The company database serves only the header lines; the rows and totals come from the
    // register as it stands in memory.
    ListaFejlecBetoltes(ceges, riport);
    const QString penztar = r.penztar().megnevezes.trimmed();
    riport.darabFelirat = penztar + QStringLiteral("     Kimutatás pénzneme: ") + r.penztar().penznem + QStringLiteral("     ( ")
        + QString::number(r.darab()) + QStringLiteral(" tétel )");
    riport.szurt = r.szurt();
    riport.szuresLeiras = r.leiras();
    riport.beallitas.dokumentumNev = QStringLiteral("Bizonylatok listája (") + penztar + u')';
}

} // namespace zsk
