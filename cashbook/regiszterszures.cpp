/*
 * Translates the state of the filter screen into SQL conditions and, in step with them, into a
 * readable description. Each condition is appended to both lists, and `tobb` collects whether
 * anything other than the dates restricted the list. The date range is handled last and kept out
 * of `tobb`, because the caller needs to tell a list cut by dates alone from one with vouchers
 * missing in between. Resetting the filter and the choice texts of its two states are here too.
 */
#include "regiszterszures.h"

#include "penztar.h"

namespace zsk {

// Assigning a fresh object brings back the default of every field, including ones added later. The
// user list is carried over so that its entries survive and just their ticks are cleared;
// `egyNapos` is kept as well.
void RegiszterSzures::torles()
{
    const TSzuresCsopArray f = std::move(felhasznalok);
    const bool egyNap = egyNapos;
    *this = RegiszterSzures();
    felhasznalok = f;
    CsoportTorles(felhasznalok);
    egyNapos = egyNap;
}

// The order has to follow `RontottAllapot`, since the description picks its text by position.
const QStringList &RegiszterSzures::RontottValasztek()
{
    static const QStringList v = {QStringLiteral("csak a rontott bizonylatok megjelenítése"),
                                  QStringLiteral("csak az érvényes (nem rontott) bizonylatok megjelenítése"),
                                  QStringLiteral("minden bizonylat megjelenítése")};
    return v;
}

// Same rule as above, with `ArfolyamAllapot`.
const QStringList &RegiszterSzures::ArfolyamValasztek()
{
    static const QStringList v = {QStringLiteral("csak az árfolyammal rögzített bizonylatok megjelenítése"),
                                  QStringLiteral("csak az árfolyam nélkül rögzített bizonylatok megjelenítése"),
                                  QStringLiteral("minden bizonylat megjelenítése")};
    return v;
}

namespace {

// A zero in a count or amount field is the field's cleared value, not a bound.
QString korlat(int n) { return n > 0 ? QString::number(n) : QString(); }
// An empty text means no bound: a range from 0 to 5 000 sets the upper limit alone. A negative
// amount still counts as a bound.
QString korlat(Penz p, int tizedesek) { return p.egysegek() != 0 ? SzamSzoveg(p, tizedesek) : QString(); }

} // namespace

RegiszterFeltetel RegiszterFeltetelek(const Kapcsolat &k, const RegiszterSzures &sz, int tizedesek)
{
    RegiszterFeltetel e(k);
    Feltetelek &f = e.feltetelek;
    QStringList &l = e.leiras;
    bool tobb = false;
    // `|=` always runs its right side; a short-circuiting `||` would skip the remaining conditions
    // once one had applied.
    tobb |= SzamTartomanySzures(f, l, sz.sorszamTol, QStringLiteral("a sorszám"), QStringLiteral("zk.sorszam"), sz.sorszamIg);
    tobb |= SzovegSzures(f, l, sz.nev, QStringLiteral("a név"), QStringLiteral("zk.ugyfelnev"), sz.nevMod);
    tobb |= HaromOszlopSzovegSzures(f, l, sz.bizonylatszam, QStringLiteral("a bizonylatszám"), QStringLiteral("zk.bizonylatszam"), sz.bizonylatszamMod);
    tobb |= HaromOszlopSzovegSzures(f, l, sz.jogcim, QStringLiteral("a jogcím"), QStringLiteral("zk.jogcim"), sz.jogcimMod);
    tobb |= HaromOszlopSzovegSzures(f, l, sz.szoveg, QStringLiteral("a szöveg"), QStringLiteral("zk.szoveg"), sz.szovegMod);
    tobb |= SzamTartomanySzures(f, l, korlat(sz.mellekletTol), QStringLiteral("a mellékletek száma"), QStringLiteral("zk.melleklet"), korlat(sz.mellekletIg));
    if (sz.bevetel)
        tobb |= SzamTartomanySzures(f, l, korlat(sz.bevetelTol, tizedesek), QStringLiteral("a bevétel összege"), QStringLiteral("zk.bevetel"),
                                    korlat(sz.bevetelIg, tizedesek), SzamFajta::Penz);
    if (sz.kiadas)
        tobb |= SzamTartomanySzures(f, l, korlat(sz.kiadasTol, tizedesek), QStringLiteral("a kiadás összege"), QStringLiteral("zk.kiadas"),
                                    korlat(sz.kiadasIg, tizedesek), SzamFajta::Penz);
    // One switch alone also demands that the other side be zero. Expenses on with a lower bound of
    // 1 000 gives the range on `zk.kiadas` plus `zk.bevetel=0`; both on or both off adds no such
    // condition.
    if (sz.kiadas && !sz.bevetel) {
        f.hozzaad(QStringLiteral(" AND zk.bevetel=0 "));
        l << QStringLiteral("csak a kiadások,");
        tobb = true;
    } else if (sz.bevetel && !sz.kiadas) {
        f.hozzaad(QStringLiteral(" AND zk.kiadas=0 "));
        l << QStringLiteral("csak a bevételek,");
        tobb = true;
    }
    if (sz.rontott == RontottAllapot::CsakRontott) {
        f.hozzaad(QStringLiteral(" AND zk.rontott='T' "));
        l << RegiszterSzures::RontottValasztek()[0] + u',';
        tobb = true;
    } else if (sz.rontott == RontottAllapot::CsakErvenyes) {
        // In SQL a comparison with null is not true, so the null test keeps vouchers without a
        // mark in the list. The parentheses stop the `or` from breaking up the surrounding `AND`
        // chain.
        f.hozzaad(QStringLiteral(" AND (zk.rontott<>'T' or zk.rontott is null) "));
        l << RegiszterSzures::RontottValasztek()[1] + u',';
        tobb = true;
    }
    if (sz.arfolyam == ArfolyamAllapot::CsakArfolyammal) {
        f.hozzaad(QStringLiteral(" AND zk.arfolyam>0 "));
        l << RegiszterSzures::ArfolyamValasztek()[0] + u',';
        tobb = true;
    } else if (sz.arfolyam == ArfolyamAllapot::CsakArfolyamNelkul) {
        f.hozzaad(QStringLiteral(" AND zk.arfolyam=0 "));
        l << RegiszterSzures::ArfolyamValasztek()[1] + u',';
        tobb = true;
    }
    tobb |= CsoportSzures(f, l, sz.felhasznalok, QStringLiteral("a felhasználó neve"), QStringLiteral("zk.felhasznalonev"));
    const bool datum = DatumTartomanySzures(f, l, QStringLiteral("zk.datum"), QStringLiteral("a dátum"), sz.ig, sz.tol);
    // A date range alone gives `csakDatum` and `szurt` both true; adding a name turns `csakDatum`
    // false.
    e.csakDatum = !tobb;
    e.szurt = tobb || datum;
    // Finishes the description, so it has to come after the last text is appended.
    SzuresLeirasLezaras(l);
    return e;
}

} // namespace zsk
