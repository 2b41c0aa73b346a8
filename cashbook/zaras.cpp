/*
 * Closes a cash desk up to a date, or reopens it when the date is null. ZarasFolyamat runs the
 * screen's side: it checks the report period, asks for confirmation, calls PenztarZaras and shows
 * the outcome. PenztarZaras does the database work in one transaction and feeds the vouchers to a
 * ZarasBejaras, which keeps the running balance and stops at the first refusal. The outcome
 * travels back as a ZarasEredmeny, which also words its own warning.
 */
#include "zaras.h"

#include "bizonylat.h"
#include "egyenleg.h"
#include "sorszam.h"

#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/szoveg.h"
#include "db/uzenet.h"

#include <QSqlQuery>

namespace zsk {

void ZarasDatumElhagyas(ZarasUrlap &u)
{
    // A null closing date is copied too, which empties the end of the period.
    u.ig = u.zaras;
    if (u.zaras.isValid()) {
        u.tol = QDate(u.zaras.year(), u.zaras.month(), 1);
    } else {
        u.tol = QDate();
        u.jelentes = false;
    }
}

ZarasHiba JelentesIdoszakEllenorzes(const ZarasUrlap &u)
{
    if (!u.tol.isValid())
        return {ZarasMezo::Tol, QStringLiteral("A pénztárjelentés nyomtatásához kérem, adja meg a dátum intervallum nyitó dátumát!")};
    if (!u.ig.isValid())
        return {ZarasMezo::Ig, QStringLiteral("A pénztárjelentés nyomtatásához kérem, adja meg a dátum intervallum záró dátumát!")};
    if (u.ig < u.tol)
        return {ZarasMezo::Tol, QStringLiteral("A dátum intervallum kezdő dátuma nem lehet nagyobb, mint az intervallum záró dátuma!")};
    // When reopening there is no closing date, so the period has no upper bound here.
    if (u.zaras.isValid() && u.ig > u.zaras)
        return {ZarasMezo::Ig, QStringLiteral("A pénztárjelentés intervallumának záró dátuma nem lehet későbbi, mint a zárás dátuma!")};
    return {};
}

bool ZarasBejaras::lepes(const QDate &datum, Penz bevetel, Penz kiadas, bool rontott)
{
    if (m_allapot != Folyik) return false;
    if (!m_p.isValid()) m_p = datum;
    // The day that just ended closed above the limit.
    if (m_limit > Penz() && m_q > m_limit && datum > m_p) {
        // Only the balance at the end of a day counts. With a limit of 100, a day that rises to
        // 120 and ends at 80 passes; one that ends at 120 is refused when the next day's first
        // voucher arrives.
        m_allapot = Limit;
        return false;
    }
    // A spoiled voucher leaves the balance alone but still moves the day on, so it can trigger the
    // limit test for the day before.
    if (!rontott) m_q = Kerekites(m_q + bevetel - kiadas, m_tizedesek);
    // Below zero by at least one hundredth: a rounding rest does not count.
    if (m_q.egysegek() / 100 < 0) {
        // The division cuts towards zero: -99 units give 0 and pass, -100 units give -1 and are
        // refused.
        m_allapot = Minusz;
        m_minuszNap = datum;
        return false;
    }
    m_p = datum;
    return true;
}

ZarasBejaras::Allapot ZarasBejaras::vege()
{
    // The last day has no later voucher to trigger its limit test, so it is made up for here.
    // Skipping this call would let a final day above the limit through. Folyik as the result means
    // that nothing was refused.
    if (m_allapot == Folyik && m_limit > Penz() && m_q > m_limit) m_allapot = Limit;
    return m_allapot;
}

QString ZarasEredmeny::uzenet() const
{
    switch (allapot) {
    case Rendben: return {};
    case PenztarTorolve: return PenztarTorolveUzenet();
    case Minusz:
        return QStringLiteral("A zárás nem lehetséges, mert az egyenleg az alábbi napon mínuszba fordult:\r")
            + minuszNap.toString(RovidDatumFormatum());
    case Limit:
        return QStringLiteral("A zárás nem lehetséges, mert a zárni kívánt időszakban a pénztár napi záró egyenlege meghaladta "
                              "a pénztárhoz rendelt határértéket!");
    case Atsorszamozas:
        return QStringLiteral("A sorszámok újrarendezése nem sikerült, ezért kérjük ismételje meg a zárást később!");
    case Tarolas:
        // The same sentence serves both directions; feloldas only inserts the word for reopening.
        return QStringLiteral("A zárás") + (feloldas ? QStringLiteral(" feloldása") : QString())
            + QStringLiteral(" során hiba lépett fel, a művelet nem sikerült!");
    }
    return {};
}

// The order matters: lock, read the desk, walk, renumber, store the date. Each refusal returns
// before jovahagyas(), so the transaction is never confirmed. Reopening skips the walk and the
// renumbering and goes from the lock straight to the UPDATE.
ZarasEredmeny PenztarZaras(Kapcsolat &k, int penztarId, const QDate &datum)
{
    ZarasEredmeny e;
    e.feloldas = !datum.isValid();
    try {
        Tranzakcio t(k);
        // The lock every numbering change takes: a voucher stored meanwhile
        // waits for the end of the closing and then finds the period closed.
        if (!PenztarZarolas(k, penztarId)) {
            e.allapot = ZarasEredmeny::PenztarTorolve;
            return e;
        }
        if (datum.isValid()) {
            const auto p = PenztarOlvasas(k, penztarId);
            if (!p) {
                e.allapot = ZarasEredmeny::PenztarTorolve;
                return e;
            }
            const QDate lezart = p->lezartIdoszak;
            // The balance up to and including the old closed-until date, or just the opening
            // amount when the desk was never closed. It is rounded to the desk's decimals, as
            // lepes() does after each voucher.
            const Penz kezdo = Kerekites(lezart.isValid() ? EgyenlegDatumig(k, penztarId, Eddig::datumig(lezart))
                                                          : EgyenlegDatumig(k, penztarId, Eddig::csakNyito()),
                                         p->tizedesek);
            ZarasBejaras bejaras(kezdo, p->maxNapiZaro, p->tizedesek);
            QString sql = QStringLiteral("SELECT DATUM, BEVETEL, KIADAS, RONTOTT FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM <= ?");
            QVariantList ertekek{penztarId, datum};
            if (lezart.isValid()) {
                // Strictly later, because the opening balance already holds the vouchers of that
                // day. Closed until 31 January and now closing to 29 February, the walk covers 1
                // to 29 February.
                sql += QStringLiteral(" AND DATUM > ?");
                ertekek << lezart;
            }
            // lepes() relies on ascending days to notice a day's end. The order within a day
            // matters as well: an expense taken before the receipt that covers it can turn the
            // balance negative.
            sql += p->kulonSorszam ? QStringLiteral(" ORDER BY DATUM, TIPUS, SORSZAM, ID") : QStringLiteral(" ORDER BY DATUM, SORSZAM, ID");
            {
                QSqlQuery q = k.lekerdezes(sql, ertekek);
                // The body is empty because lepes() does the work in the condition; its false ends
                // the reading early. The enclosing block ends the query before the renumbering
                // starts.
                while (q.next()
                       && bejaras.lepes(DatumErtek(q.value(0)), Penz::egysegekbol(q.value(1).toLongLong()),
                                        Penz::egysegekbol(q.value(2).toLongLong()), q.value(3).toString() == u"T")) {
                }
            }
            switch (bejaras.vege()) {
            case ZarasBejaras::Minusz:
                e.allapot = ZarasEredmeny::Minusz;
                e.minuszNap = bejaras.minuszNap();
                return e;
            case ZarasBejaras::Limit:
                e.allapot = ZarasEredmeny::Limit;
                return e;
            case ZarasBejaras::Folyik:
                break;
            }
            // Still under the old closed-until date: the vouchers after it get their numbers.
            if (!Atsorszamozas(k, penztarId)) {
                e.allapot = ZarasEredmeny::Atsorszamozas;
                return e;
            }
        }
        // Reopening binds a null that still carries the date type, which clears LEZARTIDOSZAK.
        const QVariant uj = datum.isValid() ? QVariant(datum) : QVariant(QMetaType::fromType<QDate>());
        // Any count other than one updated row is taken to mean that the desk is gone.
        if (k.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET BUILDNO = BUILDNO + 1, LEZARTIDOSZAK = ? WHERE ID = ?"), {uj, penztarId}) != 1) {
            e.allapot = ZarasEredmeny::PenztarTorolve;
            return e;
        }
        t.jovahagyas();
    } catch (const AdatbazisHiba &h) {
        KapcsolatVesztesTovabb();
        e.allapot = ZarasEredmeny::Tarolas;
    } catch (const TulcsordulasHiba &) {
        // An amount overflow while adding up balances is reported like a storage error and stores
        // nothing.
        e.allapot = ZarasEredmeny::Tarolas;
    }
    return e;
}

QString ZarasKerdes() { return QStringLiteral("Biztos benne, hogy a megadott dátummal lezártnak tekinti a pénztárt?"); }

QString FeloldasKerdes()
{
    return QStringLiteral("Ön nem adott meg dátumot!\rBiztos benne, hogy nyitottra kívánja állítani a teljes időszakot?");
}

QString ZarasSikerUzenet(bool feloldas)
{
    return QStringLiteral("A zárás") + (feloldas ? QStringLiteral(" feloldása") : QString()) + QStringLiteral(" sikeresen befejeződött!");
}

ZarasFolyamat::ZarasFolyamat(Munkamenet &m) : m_m(m) {}

bool ZarasFolyamat::megnyitas()
{
    PenztarBeallitas b;
    // On failure m_penztar stays empty, and penztar() dereferences it unchecked, so it may be
    // called only after a successful opening.
    if (!b.betoltes(m_m.ceges(), m_m.be.penztarId, false)) return false;
    m_penztar = b.sor();
    return true;
}

ZarasUrlap ZarasFolyamat::kezdoUrlap(const QDate &ma) const
{
    ZarasUrlap u;
    u.zaras = ma;
    u.jelentes = true;
    // Fills the period from the closing date: opened on 15 March 2024, the report runs from 1 to
    // 15 March.
    ZarasDatumElhagyas(u);
    return u;
}

bool ZarasFolyamat::rendben(const ZarasUrlap &u, ZarasMezo *mezo)
{
    // Cleared first, so that a declined question or an outcome tied to no field does not leave an
    // old field behind.
    if (mezo) *mezo = ZarasMezo::Nincs;
    if (u.jelentes) {
        const ZarasHiba h = JelentesIdoszakEllenorzes(u);
        if (h.mezo != ZarasMezo::Nincs) {
            Figyelmeztetes(h.uzenet);
            if (mezo) *mezo = h.mezo;
            return false;
        }
    }
    const bool feloldas = !u.zaras.isValid();
    if (!Kerdes(feloldas ? FeloldasKerdes() : ZarasKerdes(), QStringLiteral("Kérdés"), false)) return false;
    ZarasEredmeny e;
    {
        // The block ends the hourglass before any message appears.
        Homokora h;
        e = PenztarZaras(m_m.ceges(), m_m.be.penztarId, u.zaras);
    }
    if (e.allapot != ZarasEredmeny::Rendben) {
        Figyelmeztetes(e.uzenet());
        // Only these two outcomes depend on the chosen date, so only they point at its field.
        if (mezo && (e.allapot == ZarasEredmeny::Minusz || e.allapot == ZarasEredmeny::Limit)) *mezo = ZarasMezo::Zaras;
        return false;
    }
    // Reread so that penztar() shows the new closed-until date; if the desk cannot be read, the
    // earlier copy stays.
    if (const auto p = PenztarOlvasas(m_m.ceges(), m_m.be.penztarId)) m_penztar = *p;
    Tajekoztatas(ZarasSikerUzenet(feloldas));
    // The callback may be unset, and calling an empty std::function would throw.
    if (u.jelentes && jelentes) jelentes(u.tol, u.ig);
    return true;
}

} // namespace zsk
