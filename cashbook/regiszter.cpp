/*
 * Builds a desk's voucher list with its running balance, and deletes or spoils single vouchers. A
 * build reads the desk, turns the filter into conditions, loads the rows, runs the balance over
 * them and checks the voucher numbers; a gap leads to renumbering and a fresh load before the
 * totals and the sort order are made. The rows themselves stay in date order, and sorting only
 * rearranges a separate list of indexes, so balances and limit marks are not disturbed. Deleting
 * and spoiling work on the database alone and look at the closed period again after the user has
 * answered; the caller has to rebuild the list afterwards.
 */
#include "regiszter.h"

#include "bizonylat.h"
#include "egyenleg.h"
#include "sorszam.h"

#include "db/forintosszeg.h"
#include "db/kapcsolat.h"

#include <QCollator>
#include <QLocale>
#include <QSqlQuery>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace zsk {

namespace {

// RegiszterOszlopLeiras indexes this table with the column's enum value, so the entries have to
// stand in the order of RO; one out of place would give another column's caption and field.
const std::array<RegiszterOszlop, RegiszterOszlopDarab> &oszlopTabla()
{
    auto o = [](RO a, const char *mezo, const char *felirat, int sz, bool szam = false) {
        return RegiszterOszlop{a, QString::fromLatin1(mezo), QString::fromUtf8(felirat), sz, szam};
    };
    // Every column is a stored column of the built list, so each sorts and searches.
    static const std::array<RegiszterOszlop, RegiszterOszlopDarab> t = {
        o(RO::Datum, "DATUM", "Dátum", 12),
        o(RO::CalcSorszam, "CALCSORSZAM", "Sorszám", 11),
        o(RO::Ugyfelnev, "UGYFELNEV", "Név", 27),
        o(RO::Jogcim1, "JOGCIM1", "Jogcím", 18),
        o(RO::Bizonylatszam1, "BIZONYLATSZAM1", "Bizonylatszám", 15),
        o(RO::Szoveg1, "SZOVEG1", "Szöveg", 31),
        o(RO::Bevetel, "BEVETEL", "Bevétel", 14),
        o(RO::Kiadas, "KIADAS", "Kiadás", 14),
        o(RO::Egyenleg, "EGYENLEG", "Egyenleg", 14),
        o(RO::Arfolyam, "ARFOLYAM", "Árfolyam", 10),
        o(RO::Kerekites, "KEREKITES", "Kerekítés", 9),
        o(RO::Melleklet, "MELLEKLET", "Mell.", 1),
        o(RO::Osszeg1, "OSSZEG1", "Összeg (1)", 14),
        o(RO::Osszeg1Base, "OSSZEG1BASE", "Ft összeg (1)", 14),
        o(RO::Jogcim2, "JOGCIM2", "Jogcím (2)", 18),
        o(RO::Bizonylatszam2, "BIZONYLATSZAM2", "Bizonylatszám (2)", 18),
        o(RO::Szoveg2, "SZOVEG2", "Szöveg (2)", 35),
        o(RO::Osszeg2, "OSSZEG2", "Összeg (2)", 14),
        o(RO::Osszeg2Base, "OSSZEG2BASE", "Ft összeg (2)", 14),
        o(RO::Jogcim3, "JOGCIM3", "Jogcím (3)", 18),
        o(RO::Bizonylatszam3, "BIZONYLATSZAM3", "Bizonylatszám (3)", 18),
        o(RO::Szoveg3, "SZOVEG3", "Szöveg (3)", 35),
        o(RO::Osszeg3, "OSSZEG3", "Összeg (3)", 14),
        o(RO::Osszeg3Base, "OSSZEG3BASE", "Ft összeg (3)", 14),
        o(RO::OsszegFullBase, "OSSZEGFULLBASE", "Ft összeg", 14),
    };
    return t;
}

// The forint value of an amount; invalid (never 0) when it does not fit the money range.
QVariant alapOsszeg(const std::array<Penz, 3> &osszegek, int tol, int ig, double arfolyam, int tizedesek)
{
    try {
        // Rounded once, from the exact product, as the summaries and charts do.
        ForintOsszeg osszeg;
        for (int i = tol; i <= ig; ++i) osszeg.hozzaad(osszegek[size_t(i)], arfolyam);
        return QVariant::fromValue(osszeg.kerekitve(tizedesek));
    } catch (const TulcsordulasHiba &) {
        return QVariant();
    }
}

// betoltes reads these columns by position: 0 to 4 the voucher's head, 5 to 16 three groups of
// four, 17 to 23 the rest. A column put in anywhere but at the end shifts the numbers there.
const QString kOszlopok = QStringLiteral(
    "zk.ID, zk.TIPUS, zk.SORSZAM, zk.DATUM, zk.UGYFELNEV, "
    "zk.BIZONYLATSZAM1, zk.JOGCIM1, zk.SZOVEG1, zk.OSSZEG1, zk.BIZONYLATSZAM2, zk.JOGCIM2, zk.SZOVEG2, zk.OSSZEG2, "
    "zk.BIZONYLATSZAM3, zk.JOGCIM3, zk.SZOVEG3, zk.OSSZEG3, "
    "zk.BEVETEL, zk.KIADAS, zk.MELLEKLET, zk.RONTOTT, zk.FELHASZNALONEV, zk.BUILDNO, zk.ARFOLYAM");

} // namespace

// There is no range check: `o` has to be a real column, not RO::Darab.
const RegiszterOszlop &RegiszterOszlopLeiras(RO o) { return oszlopTabla()[size_t(o)]; }

// A forint desk has no use for a rate, so `forint` wins when both flags are set, and the two
// endings never occur together. A three-line forint desk gives "FULL-KEREK".
QString RegiszterValtozat(bool haromSoros, bool forint, bool arfolyamRogzites)
{
    QString v = haromSoros ? QStringLiteral("FULL") : QStringLiteral("SIMPLE");
    if (forint) v += QStringLiteral("-KEREK");
    else if (arfolyamRogzites) v += QStringLiteral("-ARFOLYAM");
    return v;
}

// Reads the variant name back by its parts and lists the columns in the order they are shown.
std::vector<RegiszterOszlop> RegiszterOszlopok(const QString &valtozat)
{
    const bool full = valtozat.startsWith(QLatin1String("FULL"));
    const bool kerek = valtozat.contains(QLatin1String("KEREK"));
    const bool arf = valtozat.contains(QLatin1String("ARFOLYAM"));
    std::vector<RO> r = {RO::Datum, RO::CalcSorszam, RO::Ugyfelnev, RO::Jogcim1, RO::Bizonylatszam1, RO::Szoveg1,
                         RO::Bevetel, RO::Kiadas, RO::Egyenleg};
    if (arf) r.push_back(RO::Arfolyam);
    if (full) {
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                r.push_back(RO(int(RO::Jogcim2) + (i - 1) * 5));
                r.push_back(RO(int(RO::Bizonylatszam2) + (i - 1) * 5));
                r.push_back(RO(int(RO::Szoveg2) + (i - 1) * 5));
            }
            const RO osszeg = i == 0 ? RO::Osszeg1 : RO(int(RO::Osszeg2) + (i - 1) * 5);
            r.push_back(osszeg);
            // Relies on the forint amount standing right after its amount in RO.
            if (arf) r.push_back(RO(int(osszeg) + 1));
        }
    } else if (arf) {
        r.push_back(RO::OsszegFullBase);
    }
    if (kerek) r.push_back(RO::Kerekites);
    r.push_back(RO::Melleklet);
    std::vector<RegiszterOszlop> e;
    for (RO o : r) {
        RegiszterOszlop l = RegiszterOszlopLeiras(o);
        // The caption is changed on a copy, so the shared table stays as it is. Only these three
        // need the number; the caption of the first amount has it already.
        if (full && (o == RO::Jogcim1 || o == RO::Bizonylatszam1 || o == RO::Szoveg1)) l.felirat += QStringLiteral(" (1)");
        e.push_back(l);
    }
    return e;
}

QString RegiszterSorszam(const RegiszterSor &s, const Penztar &p)
{
    return SorszamFormatum(QString(s.tipus), s.sorszam, p.elotag, p.kulonSorszam, s.datum);
}

// The type of the returned value matters as well as the value: rendezes picks its comparison by
// it, so a column returned as text would sort as text.
QVariant RegiszterErtek(const RegiszterSor &s, RO o, const Penztar &p)
{
    auto penz = [](Penz p) { return QVariant::fromValue(p); };
    switch (o) {
    case RO::Datum: return s.datum;
    case RO::CalcSorszam: return RegiszterSorszam(s, p);
    case RO::Ugyfelnev: return s.ugyfelnev;
    case RO::Jogcim1: return s.jogcim[0];
    case RO::Bizonylatszam1: return s.bizonylatszam[0];
    case RO::Szoveg1: return s.szoveg[0];
    case RO::Bevetel: return penz(s.bevetel);
    case RO::Kiadas: return penz(s.kiadas);
    case RO::Egyenleg: return penz(s.egyenleg);
    case RO::Arfolyam: return s.arfolyam;
    case RO::Kerekites: return penz(s.kerekites);
    case RO::Melleklet: return s.melleklet;
    case RO::Osszeg1: return penz(s.osszeg[0]);
    case RO::Osszeg1Base: return alapOsszeg(s.osszeg, 0, 0, s.arfolyam, p.tizedesek);
    case RO::Jogcim2: return s.jogcim[1];
    case RO::Bizonylatszam2: return s.bizonylatszam[1];
    case RO::Szoveg2: return s.szoveg[1];
    case RO::Osszeg2: return penz(s.osszeg[1]);
    case RO::Osszeg2Base: return alapOsszeg(s.osszeg, 1, 1, s.arfolyam, p.tizedesek);
    case RO::Jogcim3: return s.jogcim[2];
    case RO::Bizonylatszam3: return s.bizonylatszam[2];
    case RO::Szoveg3: return s.szoveg[2];
    case RO::Osszeg3: return penz(s.osszeg[2]);
    case RO::Osszeg3Base: return alapOsszeg(s.osszeg, 2, 2, s.arfolyam, p.tizedesek);
    // All three amounts together, rounded to whole forints, while the single lines above use the
    // desk's decimals.
    case RO::OsszegFullBase: return alapOsszeg(s.osszeg, 0, 2, s.arfolyam, 0);
    case RO::Darab: break;
    }
    return {};
}

void VarakozasEsemenyekkel(int ms)
{
    // The window keeps painting and other users' changes may land meanwhile.
    QEventLoop hurok;
    QTimer::singleShot(ms, &hurok, &QEventLoop::quit);
    hurok.exec(QEventLoop::ExcludeUserInputEvents);
}

QString NaponBeluliSorrendUzenet()
{
    return QStringLiteral("A napon belüli sorrend csak folyamatos sorszámozású pénztárnál állítható, mert ennél a pénztárnál "
                          "a bevételek és a kiadások külön sorszámot kapnak!");
}

QString AtsorszamozasFigyelmeztetes()
{
    return QStringLiteral("FIGYELEM!\n\nSzükségessé vált a sorszámok újrarendezése, azonban a program többszöri próbálkozás "
                          "után sem tudta a sorszámokat újrarendezni!\n\nKérjük, vegye figyelembe, hogy a listában látható "
                          "sorszámok még változhatnak!");
}

// Replaces the rows with those matching the filter. The balances are not final yet:
// egyenlegszamitas has to follow.
void Regiszter::betoltes(const RegiszterFeltetel &f)
{
    const Penztar &p = m_penztar;
    QString sql = QStringLiteral("SELECT ") + kOszlopok + QStringLiteral(" FROM PENZMOZGASOK zk WHERE zk.PENZTARID = ?\n") + f.feltetelek.sql();
    // The running balance and the number check both rely on this order. With separate numbering
    // the type comes before the number, because a B and a K voucher of the same day may bear the
    // same number; the ID settles what is still equal.
    sql += p.kulonSorszam ? QStringLiteral("\nORDER BY zk.DATUM, zk.TIPUS, zk.SORSZAM, zk.ID") : QStringLiteral("\nORDER BY zk.DATUM, zk.SORSZAM, zk.ID");
    // The desk's ID belongs to the first placeholder, so it has to come before the filter's
    // values.
    QVariantList ertekek{m_penztarId};
    ertekek += f.feltetelek.ertekek();
    QSqlQuery q = m_k.lekerdezes(sql, ertekek);
    // The list is mostly rebuilt at about the same size, so the old count serves as the
    // reservation.
    const size_t elozo = m_sorok.size();
    m_sorok.clear();
    m_sorok.reserve(elozo);
    while (q.next()) {
        RegiszterSor s;
        s.id = q.value(0).toLongLong();
        const QString tipus = q.value(1).toString();
        // A voucher without a type counts as income; taking the first character of an empty text
        // would be out of range.
        s.tipus = tipus.isEmpty() ? QChar(u'B') : tipus.at(0);
        s.sorszam = q.value(2).toInt();
        s.datum = DatumErtek(q.value(3));
        s.ugyfelnev = q.value(4).toString();
        Penz tetelek;
        // Each group has four columns from position 5, so the third amount is at 8 + 2 * 4 = 16.
        for (int i = 0; i < 3; ++i) {
            s.bizonylatszam[size_t(i)] = q.value(5 + i * 4).toString();
            s.jogcim[size_t(i)] = q.value(6 + i * 4).toString();
            s.szoveg[size_t(i)] = q.value(7 + i * 4).toString();
            s.osszeg[size_t(i)] = Penz::egysegekbol(q.value(8 + i * 4).toLongLong());
            tetelek += s.osszeg[size_t(i)];
        }
        s.bevetel = Penz::egysegekbol(q.value(17).toLongLong());
        s.kiadas = Penz::egysegekbol(q.value(18).toLongLong());
        s.melleklet = q.value(19).toInt();
        s.rontott = q.value(20).toString() == u"T";
        s.felhasznalonev = q.value(21).toString();
        s.buildno = q.value(22).toInt();
        s.arfolyam = q.value(23).toDouble();
        // The rounding is the cash moved, without its sign, less the sum of the lines: 1 235 paid
        // out for lines of 1 233 gives 2. It is negative when less cash moved than the lines add
        // up to.
        Penz kulonbseg = s.bevetel - s.kiadas;
        if (kulonbseg.negativ()) kulonbseg = -kulonbseg;
        s.kerekites = kulonbseg - tetelek;
        // A provisional value, overwritten by the running balance.
        s.egyenleg = s.bevetel - s.kiadas;
        m_sorok.push_back(std::move(s));
    }
}

// Runs the balance over the rows, marks the days that close above the limit, and returns false
// when the voucher numbers do not pass the check. Expects the rows in the order betoltes gives
// them.
bool Regiszter::egyenlegszamitas(const RegiszterSzures &sz)
{
    const Penztar &p = m_penztar;
    // With other filters than dates both stay 0: vouchers are missing from such a list, so the sum
    // covers just the rows shown and a limit on it would mean nothing.
    Penz limit;
    Penz b;
    if (m_csakDatum) {
        limit = p.maxNapiZaro;
        // The balance up to the day before the from date; without a from date the list starts at
        // the beginning, so only the desk's opening amount counts.
        b = Kerekites(sz.tol.isValid() ? EgyenlegDatumig(m_k, m_penztarId, Eddig::datumig(sz.tol.addDays(-1)))
                                       : EgyenlegDatumig(m_k, m_penztarId, Eddig::csakNyito()),
                      p.tizedesek);
    }
    m_nyito = b;
    const bool korlat = limit > Penz();
    RegiszterSor *elozo = nullptr;
    for (RegiszterSor &s : m_sorok) {
        // A later date shows that the previous row was the last of its day, and `b` still holds
        // the balance after it. With a limit of 100 000, a day that rises to 130 000 and closes at
        // 90 000 is not marked, one that closes at 120 000 is.
        if (korlat && elozo && b > limit && s.datum > elozo->datum) elozo->limitJel = true;
        // A spoiled voucher moves no money, but it keeps its row and shows the balance unchanged.
        if (!s.rontott) b = Kerekites(b + s.bevetel - s.kiadas, p.tizedesek);
        s.egyenleg = b;
        elozo = &s;
    }
    // The last day has no later row to trigger the test in the loop.
    if (korlat && elozo && b > limit) elozo->limitJel = true;
    m_zaro = b;

    // A list filtered by anything else has gaps by nature, so its numbers prove nothing.
    if (!m_csakDatum) return true;
    // The closed period is never renumbered, so a gap there is no reason for a
    // repair: the check starts after it, the counters going on from its last
    // numbers of the same year.
    size_t elso = 0;
    if (p.lezartIdoszak.isValid())
        while (elso < m_sorok.size() && m_sorok[elso].datum <= p.lezartIdoszak) ++elso;
    std::vector<SorszamSor> szamok;
    szamok.reserve(m_sorok.size() - elso);
    for (size_t i = elso; i < m_sorok.size(); ++i) szamok.push_back({m_sorok[i].datum, m_sorok[i].tipus, m_sorok[i].sorszam});
    // No closed rows in the list: the check starts from the desk's own first numbers. With common
    // numbering both types get the same one.
    if (elso == 0)
        return FolytonossagEllenorzes(szamok, p.kulonSorszam, sz.tol.isValid(), p.indSorszamBev,
                                      p.kulonSorszam ? p.indSorszamKia : p.indSorszamBev);
    // All the listed rows are closed, so there is nothing to repair.
    if (szamok.empty()) return true;
    int bev = 1, kia = 1;
    for (size_t i = 0; i < elso; ++i) {
        const RegiszterSor &s = m_sorok[i];
        if (s.datum.year() != szamok.front().datum.year()) continue;
        // With separate numbering, closed vouchers B 12 and K 9 give the next numbers 13 and 10.
        // With common numbering each row raises both counters, so they stay equal.
        if (!p.kulonSorszam || s.tipus == u'B') bev = std::max(bev, s.sorszam + 1);
        if (!p.kulonSorszam || s.tipus == u'K') kia = std::max(kia, s.sorszam + 1);
    }
    return FolytonossagEllenorzes(szamok, p.kulonSorszam, false, bev, p.kulonSorszam ? kia : bev);
}

void Regiszter::osszesites()
{
    m_bevetel = m_kiadas = m_kerekites = Penz();
    for (const RegiszterSor &s : m_sorok) {
        if (s.rontott) continue;
        m_bevetel += s.bevetel;
        m_kiadas += s.kiadas;
        // Rounding up an income leaves more cash in the desk, rounding up an expense leaves less,
        // hence the opposite signs: 2 on an income and 1 on an expense make 1.
        if (s.tipus == u'B') m_kerekites += s.kerekites;
        else m_kerekites -= s.kerekites;
    }
}

// Returns false only when the desk cannot be read. Numbers that stay out of order do not stop the
// build: the list is still completed, and the caller learns of it through `figyelmeztetes`, which
// may be null.
bool Regiszter::epites(const RegiszterSzures &sz, const std::function<void(int)> &varakozas, bool *figyelmeztetes)
{
    if (figyelmeztetes) *figyelmeztetes = false;
    const auto p = PenztarOlvasas(m_k, m_penztarId);
    if (!p) return false;
    m_penztar = *p;
    const RegiszterFeltetel f = RegiszterFeltetelek(m_k, sz, m_penztar.tizedesek);
    m_csakDatum = f.csakDatum;
    m_szurt = f.szurt;
    m_leiras = f.leiras;

    betoltes(f);
    bool rendben = egyenlegszamitas(sz);
    // Up to three repairs. The first starts at once, the second and third after 1.5 seconds each,
    // to let another user's work finish; `varakozas` can replace the wait.
    for (int kiserlet = 0; !rendben && kiserlet < 3; ++kiserlet) {
        if (kiserlet > 0) {
            if (varakozas) varakozas(1500);
            else VarakozasEsemenyekkel(1500);
        }
        // The renumbering did not go through, so there is nothing new to load; the next round
        // tries again.
        if (!Atsorszamozas(m_k, m_penztarId)) continue;
        // The desk may have changed along with the numbers; if it cannot be read now, the earlier
        // copy stays in use.
        if (const auto uj = PenztarOlvasas(m_k, m_penztarId)) m_penztar = *uj;
        betoltes(f);
        rendben = egyenlegszamitas(sz);
    }
    if (!rendben && figyelmeztetes) *figyelmeztetes = true;
    osszesites();
    // Needed after each load: the old indexes belong to the previous rows and may point past the
    // end of the new ones.
    rendezes(m_rendezo, m_csokkeno);
    return true;
}

// The place in the displayed order, not in the date order; -1 when the voucher is not in the list.
int Regiszter::pozicio(qint64 id) const
{
    for (size_t i = 0; i < m_sorrend.size(); ++i)
        if (m_sorok[size_t(m_sorrend[i])].id == id) return int(i);
    return -1;
}

void Regiszter::rendezes(RO oszlop, bool csokkeno)
{
    // Leaves the current order and its caption untouched.
    if (RegiszterOszlopLeiras(oszlop).szamitott) return;
    m_rendezo = oszlop;
    m_csokkeno = csokkeno;
    m_sorrend.resize(m_sorok.size());
    for (size_t i = 0; i < m_sorrend.size(); ++i) m_sorrend[i] = int(i);
    // The rows are in date order; DATUM is that order, reversed when descending.
    if (oszlop == RO::Datum) {
        // The whole list is turned around, so the vouchers of one day are reversed too, unlike
        // equal rows under the other columns.
        if (csokkeno) std::reverse(m_sorrend.begin(), m_sorrend.end());
        return;
    }
    QCollator coll{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    auto kisebb = [&](int a, int b) -> bool {
        const QVariant x = RegiszterErtek(m_sorok[size_t(a)], oszlop, m_penztar);
        const QVariant y = RegiszterErtek(m_sorok[size_t(b)], oszlop, m_penztar);
        if (x.typeId() == QMetaType::QString) return coll.compare(x.toString(), y.toString()) < 0;
        if (x.canConvert<Penz>() && x.typeId() == QMetaType::fromType<Penz>().id()) return x.value<Penz>() < y.value<Penz>();
        if (x.typeId() == QMetaType::Int) return x.toInt() < y.toInt();
        if (x.typeId() == QMetaType::Double) return x.toDouble() < y.toDouble();
        return x.toDate() < y.toDate();
    };
    // Descending swaps the arguments instead of negating the result: a negated "less" would be
    // true for equal rows both ways, which the sort does not allow. Being stable, it keeps equal
    // rows in date order in both directions.
    if (csokkeno) std::stable_sort(m_sorrend.begin(), m_sorrend.end(), [&](int a, int b) { return kisebb(b, a); });
    else std::stable_sort(m_sorrend.begin(), m_sorrend.end(), kisebb);
}

QString Regiszter::rendezesFelirat() const
{
    return QStringLiteral("Sorrend:") + RegiszterOszlopLeiras(m_rendezo).felirat + QStringLiteral(" szerint ")
        + (m_csokkeno ? QStringLiteral("csökkenő") : QStringLiteral("növekvő"));
}

QString Regiszter::lezarasFelirat() const
{
    if (!lezarva().isValid()) return {};
    return QStringLiteral("Pénztár lezárva ") + lezarva().toString(QStringLiteral("yyyy.MM.dd.")) + QStringLiteral("-ig!");
}

// Gives the first reason against printing, or an empty text when there is none. The filter comes
// first, because balances and limit marks mean something only for a list filtered by dates alone.
QString Regiszter::jelentesAkadaly(const RegiszterSzures &sz) const
{
    if (!sz.tol.isValid() || !sz.ig.isValid()) return QStringLiteral("A funkció használatához szűrje be a listát tól-ig dátumra!");
    if (!m_csakDatum)
        return QStringLiteral("A funkció használatához törölje a szűrő ablakban a dátumon kívül megadott egyéb szűrőfeltételeket!");
    // Without rows the closing balance equals the opening one and is tested in their place; with
    // rows, a negative balance after any one voucher is enough.
    const bool minusz = m_sorok.empty() ? m_zaro.negativ()
                                        : std::any_of(m_sorok.begin(), m_sorok.end(), [](const RegiszterSor &s) { return s.egyenleg.negativ(); });
    if (minusz) return QStringLiteral("A pénztárjelentés nem nyomtatható, mert a zsebkassza egyenlege mínuszba fordult!");
    // The same for the limit, where 0 means that the desk has none; with rows, the marks set at
    // the day ends decide.
    const bool limit = m_sorok.empty() ? (m_penztar.maxNapiZaro > Penz() && m_penztar.maxNapiZaro < m_zaro)
                                       : std::any_of(m_sorok.begin(), m_sorok.end(), [](const RegiszterSor &s) { return s.limitJel; });
    if (limit)
        return QStringLiteral("A pénztárjelentés nem nyomtatható, mert a nyomtatni kívánt időszakban a pénztár napi záró "
                              "egyenlege meghaladta a pénztárhoz rendelt határértéket!");
    return {};
}

namespace {

QString torolveUzenet() { return QStringLiteral("A tételt időközben egy másik felhasználó törölte!"); }

// The closing day itself is closed: with a closing on 31 March, a voucher of that day is refused
// and one of 1 April is not. An invalid date means that nothing is closed.
bool lezartDatum(const QDate &datum, const QDate &lezarva) { return lezarva.isValid() && datum <= lezarva; }

} // namespace

// Checks what is known, asks the user, then checks again from the database, since others may have
// worked on the desk while the question was open.
RegiszterMuvelet RegiszterTorles(Kapcsolat &k, const Penztar &p, const RegiszterSor &s, const QDate &lezarva, const Kerdezo &kerdes)
{
    using M = RegiszterMuvelet;
    const QString lezartUzenet = QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért nem törölhető!");
    const auto most = PenztarOlvasas(k, p.id);
    // The strict mode is taken from the database when the desk can be read, so a change made since
    // the list was built counts.
    if ((most ? most->szigoru : p.szigoru)) return {M::Elutasitva, SzigoruModFunkcioUzenet()};
    if (lezartDatum(s.datum, lezarva)) return {M::Elutasitva, lezartUzenet};
    if (!kerdes(QStringLiteral("Törlés (") + RegiszterSorszam(s, p) + u')', QStringLiteral("Biztos benne, hogy törölni szeretné ezt a tételt?")))
        return {M::Megszakitva, {}};
    // The stored date replaces the one in the list, which may be out of date by now; no valid date
    // means that the voucher is gone.
    const QDate datum = DatumErtek(k.egyErtek(QStringLiteral("SELECT zk.DATUM FROM PENZMOZGASOK zk WHERE zk.ID = ?"), {s.id}));
    if (!datum.isValid()) return {M::Elutasitva, torolveUzenet()};
    const auto friss = PenztarOlvasas(k, p.id);
    if (friss && lezartDatum(datum, friss->lezartIdoszak)) return {M::Elutasitva, lezartUzenet};
    if (!BizonylatTorles(k, s.id)) {
        // Refused under the lock: a closing got there first.
        const auto most = PenztarOlvasas(k, p.id);
        if (most && lezartDatum(datum, most->lezartIdoszak)) return {M::Elutasitva, lezartUzenet};
        return {M::Hiba, QStringLiteral("A tétel törlése során hiba történt!")};
    }
    return {};
}

// Marks the voucher as spoiled instead of removing it, so its number stays in the sequence and
// leaves no gap.
RegiszterMuvelet RegiszterRontas(Kapcsolat &k, const Penztar &p, const RegiszterSor &s, const QDate &lezarva, const Kerdezo &kerdes)
{
    using M = RegiszterMuvelet;
    const QString lezartUzenet = QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért nem rontható!");
    if (lezartDatum(s.datum, lezarva)) return {M::Elutasitva, lezartUzenet};
    if (s.rontott) return {M::Elutasitva, QStringLiteral("A kijelölt tétel már le van rontva!")};
    if (!kerdes(QStringLiteral("Rontás (") + RegiszterSorszam(s, p) + u')',
                QStringLiteral("A tétel lerontása visszavonhatatlan művelet!\nBiztos benne, hogy rontani szeretné ezt a tételt?")))
        return {M::Megszakitva, {}};
    // Only an income can do this: without it the later balances fall, while a spoiled expense
    // raises them. It is tested as if its amount were 0 on the same date.
    if (s.tipus == u'B' && MinuszbaFordul(k, p.id, s.id, Penz(), s.datum))
        return {M::Elutasitva, QStringLiteral("A tétel nem rontható le, mert lerontás esetén a későbbiekben az egyenleg mínuszba fordulna!")};
    // The closed period as it is under the desk's lock, which a closing holds
    // while it checks the period: the spoiling lands before it or is refused.
    QDate lezart = lezarva;
    try {
        Tranzakcio t(k);
        PenztarZarolas(k, p.id);
        // Read after the lock is taken; read earlier, the date could be overtaken by a closing
        // before the update.
        const auto friss = PenztarOlvasas(k, p.id);
        if (friss) lezart = friss->lezartIdoszak;
        QString sql = QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T', BUILDNO = BUILDNO + 1 WHERE ID = ?");
        QVariantList e{s.id};
        if (lezart.isValid()) {
            // The statement itself leaves out a voucher in the closed period, going by the date
            // stored in the database.
            sql += QStringLiteral(" AND DATUM > ?");
            e << lezart;
        }
        k.vegrehajtas(sql, e);
        t.jovahagyas();
    } catch (const AdatbazisHiba &h) {
        KapcsolatVesztesTovabb();
        return {M::Hiba, QStringLiteral("A tétel rontása során hiba történt!")};
    }
    // The update passes over a closed voucher without an error, so the same rule is applied once
    // more here to tell the user of the refusal.
    if (lezartDatum(s.datum, lezart)) return {M::Elutasitva, lezartUzenet};
    return {};
}

} // namespace zsk
