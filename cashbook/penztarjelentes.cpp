/*
 * Builds the cash desk report from the voucher table or an open register, checks the counted notes
 * against the closing balance, lays out the printed pages and logs the printing. Both readers fill
 * the same PenztarJelentesAdat, with the running balance already worked out per row.
 * PenztarJelentes takes that data with the desk's row, derives the closing balance and the
 * denomination list, and holds the counts typed in or filled at random. Its check in rendben
 * compares the count with the closing balance and saves the print settings on success.
 * PenztarjelentesRiport reads the finished object and turns it into pages, and the logging
 * functions at the end use the same title and identifier as the printed sheet.
 */
#include "penztarjelentes.h"

#include "egyenleg.h"
#include "regiszter.h"
#include "sorszam.h"

#include "db/beallitasok.h"
#include "db/egesz.h"
#include "db/kapcsolat.h"
#include "db/naplo.h"
#include "db/szoveg.h"
#include "db/uzenet.h"
#include "settings/szinsema.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <random>

namespace zsk {

// Reads the vouchers of the period straight from the database and works out the balance after each
// one. With an opening balance of 1000, a receipt of 500, a spoiled 300 and an expense of 200 give
// balances of 1500, 1500 and 1300.
PenztarJelentesAdat JelentesAdatOlvasas(Kapcsolat &k, const Penztar &p, const QDate &tol, const QDate &ig, bool idoszaki)
{
    PenztarJelentesAdat a;
    a.tol = tol;
    a.ig = ig;
    a.idoszaki = idoszaki;
    // The opening balance stops at the day before `tol`; the vouchers of `tol` itself are added
    // row by row below and would otherwise count twice.
    a.nyito = Kerekites(EgyenlegDatumig(k, p.id, Eddig::datumig(tol.addDays(-1))), p.tizedesek);
    // The running balance follows this order, so it has to be fully determined: ID settles equal
    // dates and numbers. TIPUS goes before SORSZAM only when receipts and expenses are numbered
    // apart, which keeps each number series together within a day.
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT TIPUS, SORSZAM, DATUM, UGYFELNEV, SZOVEG1, SZOVEG2, SZOVEG3, BEVETEL, KIADAS, RONTOTT "
                                              "FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM >= ? AND DATUM <= ? ORDER BY DATUM, %1 SORSZAM, ID")
                                   .arg(p.kulonSorszam ? QStringLiteral("TIPUS,") : QString()),
                               {p.id, tol, ig});
    Penz b = a.nyito;
    while (q.next()) {
        JelentesSor s;
        const QString tipus = q.value(0).toString();
        // A row without a type counts as a receipt.
        s.tipus = tipus.isEmpty() ? QChar(u'B') : tipus.at(0);
        s.sorszam = q.value(1).toInt();
        s.datum = DatumErtek(q.value(2));
        s.calcSorszam = SorszamFormatum(QString(s.tipus), s.sorszam, p.elotag, p.kulonSorszam, s.datum);
        s.ugyfelnev = q.value(3).toString();
        for (int i = 0; i < 3; ++i) s.szoveg[size_t(i)] = q.value(4 + i).toString();
        s.bevetel = Penz::egysegekbol(q.value(7).toLongLong());
        s.kiadas = Penz::egysegekbol(q.value(8).toLongLong());
        s.rontott = q.value(9).toString() == u"T";
        // A spoiled voucher keeps its amounts for display but leaves the balance alone, so its row
        // repeats the balance before it. Rounding at every step keeps each printed balance in the
        // desk's decimals.
        if (!s.rontott) b = Kerekites(b + s.bevetel - s.kiadas, p.tizedesek);
        s.egyenleg = b;
        a.sorok.push_back(std::move(s));
    }
    return a;
}

// Takes over the rows of a register as they stand, with the opening and running balances it has
// already worked out. Nothing is filtered here: `tol` and `ig` only label the report, so the
// caller has to pass the period the register was filled for.
PenztarJelentesAdat JelentesAdatRegiszterbol(const Regiszter &r, const QDate &tol, const QDate &ig, bool idoszaki)
{
    PenztarJelentesAdat a;
    a.tol = tol;
    a.ig = ig;
    a.idoszaki = idoszaki;
    a.nyito = r.nyito();
    a.sorok.reserve(r.sorok().size());
    for (const RegiszterSor &rs : r.sorok()) {
        JelentesSor s;
        s.datum = rs.datum;
        s.tipus = rs.tipus;
        s.sorszam = rs.sorszam;
        s.calcSorszam = r.sorszamSzoveg(rs);
        s.ugyfelnev = rs.ugyfelnev;
        s.szoveg = rs.szoveg;
        s.bevetel = rs.bevetel;
        s.kiadas = rs.kiadas;
        s.egyenleg = rs.egyenleg;
        s.rontott = rs.rontott;
        a.sorok.push_back(std::move(s));
    }
    return a;
}

// The flag wins over the dates: a period report that happens to cover a single day keeps its
// period title and wording.
bool NapiJelentes(const PenztarJelentesAdat &a) { return a.tol == a.ig && !a.idoszaki; }

QString JelentesCim(bool napi)
{
    return napi ? QStringLiteral("Napi pénztárjelentés") : QStringLiteral("Időszaki pénztárjelentés");
}

// Named after the last day, with the number of days covered, both ends included. 1 to 31 March
// 2024 gives "2024-3-31-N31", a single day ends in "N1"; month and day are not padded with zeros.
QString JelentesAzonosito(const QDate &tol, const QDate &ig)
{
    return QStringLiteral("%1-%2-%3-N%4").arg(ig.year()).arg(ig.month()).arg(ig.day()).arg(tol.daysTo(ig) + 1);
}

QString JelentesIdoszakSzoveg(bool napi, const QDate &tol, const QDate &ig)
{
    if (napi) return QStringLiteral("( ") + ig.toString(RovidDatumFormatum()) + QStringLiteral(" )");
    return QStringLiteral("( ") + tol.toString(RovidDatumFormatum()) + QStringLiteral(" - ") + ig.toString(RovidDatumFormatum())
        + QStringLiteral(" )");
}

// Turns the desk's comma-separated list into distinct notes and coins, largest first. Entries that
// do not parse, are not positive or exceed the limit are dropped silently: "500,1 000,500,0" gives
// 1000 and 500. The automatic fill relies on the descending order.
std::vector<Penz> CimletekOlvasas(const QString &cimletek, int tizedesek)
{
    // The bound itself is excluded, so one thousand million still passes.
    static const Penz felso = Penz::egeszbol(1000000001);
    std::vector<Penz> r;
    for (QString darab : cimletek.split(u',')) {
        // Blanks count for nothing, as the desk editor removes them.
        darab.remove(QRegularExpression(QStringLiteral("\\s")));
        if (darab.isEmpty()) continue;
        const std::optional<Penz> ertek = Penz::szovegbol(darab);
        if (!ertek || !(*ertek > Penz()) || !(*ertek < felso)) continue;
        // Rounded before the search for duplicates, so that two entries that become equal collapse
        // into one: with no decimals, 20.4 and 20 both end up as 20.
        const Penz c = Kerekites(*ertek, tizedesek);
        // A piece that rounds to nothing would be no note at all.
        if (!(c > Penz())) continue;
        if (std::find(r.begin(), r.end(), c) != r.end()) continue;
        r.push_back(c);
    }
    std::sort(r.begin(), r.end(), std::greater<>());
    return r;
}

// The value of `darab` pieces, multiplied in the integer units of Penz; nullopt when the product
// does not fit into 64 bits.
std::optional<Penz> CimletSzorzat(Penz cimlet, int darab)
{
    std::int64_t s;
    if (SzorzatTulcsordul(cimlet.egysegek(), darab, s)) return std::nullopt;
    return Penz::egysegekbol(s);
}

namespace {

// These texts are the keys under which the settings are stored. Changing a letter would cut users
// off from the values they have saved.
const QString kCimletezesNelkul = QStringLiteral("Pénztárjelentés címletezés nélkül");
const QString kRacsozas = QStringLiteral("Pénztárjelentés_rácsozás");
const QString kSatirozas = QStringLiteral("Pénztárjelentés_satírozás");
const QString kAutomatikus = QStringLiteral("Pénztárjelentés automatikus címletezés");

// Only a stored "1" means on. The default is passed in the same text form that mentes() writes, so
// both go through one comparison.
bool kapcsolo(const QString &kulcs, bool alap)
{
    return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), kulcs, FlagSzoveg(alap)) == u"1";
}

} // namespace

// Shading is the only switch that is on until the user has chosen otherwise.
JelentesBeallitasok JelentesBeallitasok::betoltes()
{
    JelentesBeallitasok b;
    b.cimletezesNelkul = kapcsolo(kCimletezesNelkul, false);
    b.racsozas = kapcsolo(kRacsozas, false);
    b.satirozas = kapcsolo(kSatirozas, true);
    b.automatikus = kapcsolo(kAutomatikus, false);
    return b;
}

void JelentesBeallitasok::mentes() const
{
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), kCimletezesNelkul, FlagSzoveg(cimletezesNelkul));
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), kRacsozas, FlagSzoveg(racsozas));
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), kSatirozas, FlagSzoveg(satirozas));
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), kAutomatikus, FlagSzoveg(automatikus));
}

// Gives numbers from 0 to 99, seeded from the clock. The generator sits behind a shared pointer,
// so copies of the returned function draw from one sequence instead of each repeating it.
VeletlenForras OraVeletlen()
{
    auto gen = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    return [gen] { return int((*gen)() % 100); };
}

// The closing balance is the balance of the last row, or the opening balance when the period has
// no rows. It is rounded to the desk's decimals, as the total of the count is, because egyezik()
// compares the two exactly. The counts start at zero.
PenztarJelentes::PenztarJelentes(const Penztar &p, PenztarJelentesAdat adat) : m_p(p), m_adat(std::move(adat))
{
    m_zaro = m_adat.sorok.empty() ? m_adat.nyito : Kerekites(m_adat.sorok.back().egyenleg, m_p.tizedesek);
    for (const Penz &c : CimletekOlvasas(m_p.cimletek, m_p.tizedesek)) m_cimletek.push_back({c, 0});
}

QString PenztarJelentes::ablakCim() const { return JelentesCim(napi()) + QStringLiteral(" nyomtatása"); }

QString PenztarJelentes::zaroSor() const
{
    return QStringLiteral("Záró egyenleg (") + m_adat.ig.toString(RovidDatumFormatum()) + QStringLiteral("): ")
        + OsszegSzoveg(m_zaro, m_p.tizedesek, m_p.penznem);
}

// Counts and sums receipts and expenses without the spoiled rows. Any type other than 'B' goes to
// the expenses, and only the amount on the side of the type is added.
JelentesOsszesites PenztarJelentes::osszesites() const
{
    JelentesOsszesites o;
    for (const JelentesSor &s : m_adat.sorok) {
        if (s.rontott) continue;
        if (s.tipus == u'B') {
            ++o.bevetelDb;
            o.bevetel += s.bevetel;
        } else {
            ++o.kiadasDb;
            o.kiadas += s.kiadas;
        }
    }
    return o;
}

// Reads a count typed in by the user: one to seven digits after trimming, which always fits an
// int. Anything else, including a sign, a decimal point or an inner blank, counts as 0: "12" gives
// 12, "-3" and "1 000" give 0.
int PenztarJelentes::darabErtelmezes(const QString &szoveg)
{
    const QString s = szoveg.trimmed();
    if (s.isEmpty() || s.size() >= 8) return 0;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return 0;
    return s.toInt();
}

// `sor` is the position in the denomination list, largest first. A position outside the list is
// ignored and a negative count becomes 0.
void PenztarJelentes::darabBeallitas(int sor, int darab)
{
    if (sor < 0 || sor >= int(m_cimletek.size())) return;
    m_cimletek[size_t(sor)].darab = std::max(0, darab);
}

// The value of the whole count; nullopt when a single product or the sum of them leaves the money
// range. An empty denomination list totals zero.
std::optional<Penz> PenztarJelentes::osszesen() const
{
    try {
        Penz s;
        for (const Cimlet &c : m_cimletek) {
            const auto t = CimletSzorzat(c.cimlet, c.darab);
            if (!t) return std::nullopt;
            s += *t;
        }
        return Kerekites(s, m_p.tizedesek);
    } catch (const TulcsordulasHiba &) {
        return std::nullopt;
    }
}

// A total beyond the money range matches nothing. A desk without denominations matches only when
// its closing balance is zero.
bool PenztarJelentes::egyezik() const
{
    const auto s = osszesen();
    return s && *s == m_zaro;
}

QString PenztarJelentes::osszesenSzoveg() const
{
    const auto s = osszesen();
    return s ? OsszegSzoveg(*s, m_p.tizedesek, m_p.penznem) : TulNagyOsszegSzoveg();
}

// Spreads the closing balance over the denominations, replacing any earlier counts. With a source
// that always gives 0 it simply takes the largest that fits: 1700 from 1000, 500 and 200 becomes
// one of each. A remainder smaller than the smallest denomination is left over, so 1750 also stops
// at 1700 and egyezik() then reports a difference. A zero or negative balance leaves all the
// counts at zero.
void PenztarJelentes::automatikusKitoltes(const VeletlenForras &veletlen)
{
    for (Cimlet &c : m_cimletek) c.darab = 0;
    const size_t n = m_cimletek.size();
    if (n == 0) return;
    // The list is sorted in descending order, so its last entry is the smallest. As long as the
    // remainder reaches it, at least one denomination fits and the search round the list cannot
    // run empty.
    const Penz legkisebb = m_cimletek.back().cimlet;
    const Penz ot = Penz::egeszbol(5);
    Penz r = m_zaro;
    size_t i = 0;
    // Denominations passed by at random in a row: after a whole round of them
    // the next one that fits is taken, so no source can keep the fill going for ever.
    size_t kihagyott = 0;
    while (r >= legkisebb) {
        Cimlet &c = m_cimletek[i];
        // Too large for the remainder: move on, wrapping round to the largest. This does not count
        // as passing one by, since there was no choice.
        if (c.cimlet > r) {
            i = (i + 1) % n;
            continue;
        }
        // Above 5, a denomination that fits is passed by about half the time, which mixes smaller
        // notes into the result. From 5 downwards nothing is left to chance, and the next one that
        // fits is taken.
        if (r > ot && kihagyott < n && veletlen() > 49) {
            ++kihagyott;
            i = (i + 1) % n;
            continue;
        }
        kihagyott = 0;
        r = Kerekites(r - c.cimlet, m_p.tizedesek);
        ++c.darab;
        // After taking a piece, go back to the largest about half the time; otherwise stay here,
        // so the same denomination may be taken again.
        if (r > ot && veletlen() < 50) i = 0;
    }
}

QString PenztarJelentes::elteresUzenet()
{
    return QStringLiteral("A címletezés alapján számolt összeg nem egyezik a pénztár záróegyenlegével!");
}

// The gate before printing. A report without a cash count needs no match; otherwise the count has
// to equal the closing balance, or the user is warned and false comes back. The settings are saved
// only when the check passes.
bool PenztarJelentes::rendben()
{
    if (cimletezesNelkul() || egyezik()) {
        beallitasok.mentes();
        return true;
    }
    Figyelmeztetes(elteresUzenet());
    return false;
}

QString JelentesDokumentumNev(const PenztarJelentes &j)
{
    const PenztarJelentesAdat &a = j.adat();
    return JelentesCim(j.napi()) + QStringLiteral(" - ") + j.penztar().megnevezes + u' ' + JelentesIdoszakSzoveg(j.napi(), a.tol, a.ig);
}

PenztarjelentesRiport::PenztarjelentesRiport(const PenztarJelentes &j) : m_j(j)
{
    beallitas.dokumentumNev = JelentesDokumentumNev(j);
}

namespace {

constexpr qreal kBelso = 0.8; // text inset within a cell, mm

} // namespace

// Lays out the report in millimetres from the top left corner, moving `y` down as it draws. Each
// block's height is worked out before it is drawn, and a block that would reach into the footer
// starts a new page. Footers come last, once the number of pages is known.
std::vector<RiportOldal> PenztarjelentesRiport::oldalak() const
{
    const QSizeF papir = PapirMeret(Tajolas::Allo);
    const Margok &m = beallitas.margok;
    const qreal bal = m.bal, jobb = papir.width() - m.jobb;
    const qreal felso = m.felso, also = papir.height() - m.also;
    // Keeps the body at least 60 mm wide, even when the margins leave less.
    const qreal szel = std::max(60.0, jobb - bal);

    const QFont cegBetu = betu(10, true);
    const QFont cimBetu = betu(14, true);
    const QFont sorBetu = betu(9);
    const QFont fejBetu = betu(9, true);
    QFont szovegBetu = betu(8);
    szovegBetu.setItalic(true);
    const QFont kisBetu = betu(8);
    const qreal hCeg = SorMagassag(cegBetu), hSor = SorMagassag(sorBetu), hKis = SorMagassag(kisBetu);
    const QColor satir = satirozasSzin.isValid() ? satirozasSzin : AktualisSzinsema().szin(Szin::ListaNyomtatasBrush);

    const Penztar &p = m_j.penztar();
    const PenztarJelentesAdat &a = m_j.adat();
    const bool napi = m_j.napi();
    const JelentesBeallitasok &b = m_j.beallitasok;
    auto szam = [&](Penz x) { return SzamSzoveg(x, p.tizedesek); };
    auto db = [](int n) { return SzamSzoveg(Penz::egeszbol(n), 0) + QStringLiteral(" db"); };

    // Columns: date, number, name and text, receipt, expense, balance.
    const qreal wDatum = 21, wSorszam = 27, wOsszeg = 25;
    // The name column takes what the fixed 123 mm of the other five leave: on a body 180 mm wide
    // it gets 57 mm.
    const qreal wNev = szel - wDatum - wSorszam - 3 * wOsszeg;
    const std::array<qreal, 6> xs = {bal, bal + wDatum, bal + wDatum + wSorszam, jobb - 3 * wOsszeg, jobb - 2 * wOsszeg, jobb - wOsszeg};
    const std::array<qreal, 6> ws = {wDatum, wSorszam, wNev, wOsszeg, wOsszeg, wOsszeg};
    const std::array<QString, 6> fejlecek = {QStringLiteral("Dátum"), QStringLiteral("Sorszám"), QStringLiteral("Név / Szöveg"),
                                             QStringLiteral("Bevétel"), QStringLiteral("Kiadás"), QStringLiteral("Egyenleg")};
    const qreal labMag = hKis + 2.0;
    // The rows and the closing blocks must end above this line; below it lies the footer.
    const qreal torzsAlja = also - labMag;

    // The figures of the period beside the cash count take this much below the rows.
    const JelentesOsszesites os = m_j.osszesites();
    const bool cimletek = !m_j.cimletezesNelkul();
    const qreal hFig = hSor * 1.25;
    const int cimletSorok = cimletek ? int(m_j.cimletek().size()) + 3 : 0;
    // The left side has six figures and half a line of space, rounded up to seven lines. The cash
    // count needs three lines besides its denominations, for title, headings and total, so with
    // twelve of them its fifteen lines decide the height. The 1.5 and 3.0 mm match the gaps added
    // above and below the block, and have to change together with them.
    const qreal osszegzesMag = 1.5 + std::max(7 * hFig, cimletSorok * hFig) + 3.0;

    std::vector<RiportOldal> oldalak;
    qreal y = 0;
    int sorSzamlalo = 0;
    // A full-width line was drawn at y with nothing under it yet: the next
    // separator would only double it.
    bool vonalAlatt = false;

    auto cella = [&](RiportOldal &o, int oszlop, qreal top, qreal mag, const QString &t, const QFont &f, int igazitas) {
        const QRectF r(xs[size_t(oszlop)] + kBelso, top, ws[size_t(oszlop)] - 2 * kBelso, mag);
        o.szoveg(r, Rovidites(f, t, r.width()), f, igazitas);
    };
    auto oszlopFejlec = [&](RiportOldal &o) {
        const qreal h = hSor * 1.3;
        for (int i = 0; i < 6; ++i)
            cella(o, i, y, h, fejlecek[size_t(i)], fejBetu, (i >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom);
        y += h + 0.4;
        // With guide lines the first row's own line stands under the headings.
        if (!b.racsozas) o.vonal({bal, y}, {jobb, y}, 0.3);
        vonalAlatt = !b.racsozas;
        y += 0.4;
    };
    // A caption and its value, the pair kept to the right edge.
    auto jobbSzelen = [&](RiportOldal &o, qreal top, qreal mag, const QString &felirat, const QString &ertek) {
        const qreal wErtek = SzovegSzelesseg(sorBetu, ertek) + 0.5, wFelirat = SzovegSzelesseg(sorBetu, felirat) + 0.5;
        o.szoveg({jobb - wErtek - 2.0 - wFelirat, top, wFelirat, mag}, felirat, sorBetu, Qt::AlignRight | Qt::AlignVCenter);
        o.szoveg({jobb - wErtek, top, wErtek, mag}, ertek, sorBetu, Qt::AlignRight | Qt::AlignVCenter);
    };
    // Starts a page and draws its head; the column headings are left out on pages that carry only
    // the closing blocks. It resets `y` and the row counter, so shading and the first guide line
    // begin afresh on each page. Adding a page can move the earlier ones in memory, so the caller
    // has to replace any pointer to a page with the returned one.
    auto ujOldal = [&](bool oszlopokkal) -> RiportOldal & {
        oldalak.emplace_back();
        RiportOldal &o = oldalak.back();
        y = felso;
        sorSzamlalo = 0;
        o.szoveg({bal, y, szel * 0.65, hCeg}, sor1, cegBetu);
        jobbSzelen(o, y, hCeg, QStringLiteral("jelentés azonosító"), JelentesAzonosito(a.tol, a.ig));
        y += hCeg;
        o.szoveg({bal, y, szel * 0.65, hSor}, sor2, sorBetu);
        y += hSor;
        const qreal hCim = SorMagassag(cimBetu) * 1.15;
        o.szoveg({bal, y, szel, hCim}, JelentesCim(napi), cimBetu, Qt::AlignHCenter | Qt::AlignVCenter);
        y += hCim;
        o.szoveg({bal, y, szel, hSor}, JelentesIdoszakSzoveg(napi, a.tol, a.ig), sorBetu, Qt::AlignHCenter | Qt::AlignVCenter);
        y += hSor + 1.0;
        o.szoveg({bal, y, szel * 0.7, hSor}, p.megnevezes, fejBetu);
        jobbSzelen(o, y, hSor, QStringLiteral("pénznem"), p.penznem);
        y += hSor + 0.6;
        o.vonal({bal, y}, {jobb, y}, 0.4);
        vonalAlatt = true;
        y += 1.0;
        if (oszlopokkal) oszlopFejlec(o);
        return o;
    };

    RiportOldal *o = &ujOldal(true);
    for (const JelentesSor &s : a.sorok) {
        QFont f = sorBetu, fSz = szovegBetu;
        f.setStrikeOut(s.rontott);
        fSz.setStrikeOut(s.rontott);
        QStringList szovegek;
        for (const QString &t : s.szoveg)
            if (!t.trimmed().isEmpty()) szovegek << t.trimmed();
        // A spoiled voucher shows this mark in place of its texts, and the whole row is struck
        // through. Its amounts stay readable, although they are in neither the balance nor the
        // totals.
        const QString szoveg = s.rontott ? QStringLiteral("RONTOTT TÉTEL") : szovegek.join(QStringLiteral("; "));
        // The name and the text wrap within their column, and the row grows with them.
        const qreal wNevBelso = wNev - 2 * kBelso;
        const QStringList nevSorok = Tordeles(f, s.ugyfelnev, wNevBelso), szovegSorok = Tordeles(fSz, szoveg, wNevBelso);
        // Name lines and text lines have different heights. A name of two lines with one line of
        // text takes two `hSor`, one `hKis` and 1 mm of space.
        const qreal nevMag = hSor * qreal(nevSorok.size()), mag = nevMag + hKis * qreal(szovegSorok.size()) + 1.0;
        if (y + mag > torzsAlja) o = &ujOldal(true);
        ++sorSzamlalo;
        // Each row draws the guide line beneath it, so only the first row of a page needs one
        // above.
        if (b.racsozas && sorSzamlalo == 1) o->vonal({bal, y}, {jobb, y}, 0.1, QColor(0x80, 0x80, 0x80));
        if (b.satirozas && sorSzamlalo % 2 == 0) o->kitoltes({bal, y, szel, mag}, satir);
        const int jobbra = Qt::AlignRight | Qt::AlignVCenter, balra = Qt::AlignLeft | Qt::AlignVCenter;
        cella(*o, 0, y, hSor, s.datum.toString(RovidDatumFormatum()), f, balra);
        cella(*o, 1, y, hSor, s.calcSorszam, f, balra);
        for (qsizetype i = 0; i < nevSorok.size(); ++i) cella(*o, 2, y + hSor * qreal(i), hSor, nevSorok[i], f, balra);
        for (qsizetype i = 0; i < szovegSorok.size(); ++i) cella(*o, 2, y + nevMag + hKis * qreal(i), hKis, szovegSorok[i], fSz, balra);
        cella(*o, 3, y, hSor, szam(s.bevetel), f, jobbra);
        cella(*o, 4, y, hSor, szam(s.kiadas), f, jobbra);
        cella(*o, 5, y, hSor, szam(s.egyenleg), f, jobbra);
        y += mag;
        vonalAlatt = b.racsozas;
        if (!b.racsozas) continue;
        // Under the last row, when the summary follows on this page, its separator is the guide line.
        if (&s == &a.sorok.back() && y + 1.0 + osszegzesMag <= torzsAlja) o->vonal({bal, y}, {jobb, y}, 0.3);
        else o->vonal({bal, y}, {jobb, y}, 0.1, QColor(0x80, 0x80, 0x80));
    }

    // The figures of the period beside the cash count, then the signatures.
    if (y + 1.0 + osszegzesMag > torzsAlja) o = &ujOldal(false);
    // Skipped when a line already stands here: the one under the page head, under the headings, or
    // the guide line of the last row. A report with guide lines but no rows still needs it, as its
    // headings have no line of their own.
    if (!vonalAlatt) {
        y += 1.0;
        o->vonal({bal, y}, {jobb, y}, 0.3);
    }
    y += 1.5;
    const qreal felsoY = y;
    const qreal lCim = 52, lDb = 22, lOsszeg = 30;
    // One line of the summary: caption, count if there is one, and amount. It moves `y` down
    // itself, so the order of the calls is the order on paper.
    auto figura = [&](const QString &cim, const QString &darab, Penz osszeg, bool vastag) {
        const QFont &f = vastag ? fejBetu : sorBetu;
        o->szoveg({bal, y, lCim, hFig}, cim, f);
        if (!darab.isEmpty()) o->szoveg({bal + lCim, y, lDb, hFig}, darab, f, Qt::AlignRight | Qt::AlignVCenter);
        o->szoveg({bal + lCim + lDb, y, lOsszeg, hFig}, szam(osszeg), f, Qt::AlignRight | Qt::AlignVCenter);
        y += hFig;
    };
    figura(QStringLiteral("Bevételi pénztárbizonylat:"), db(os.bevetelDb), os.bevetel, false);
    figura(QStringLiteral("Kiadási pénztárbizonylat:"), db(os.kiadasDb), os.kiadas, false);
    figura(QStringLiteral("Összesen:"), db(os.bevetelDb + os.kiadasDb), os.bevetel - os.kiadas, true);
    y += hFig * 0.5;
    figura(QStringLiteral("Nyitó egyenleg:"), QString(), a.nyito, false);
    figura(napi ? QStringLiteral("Napi forgalom:") : QStringLiteral("Időszaki forgalom:"), QString(), os.bevetel - os.kiadas, false);
    figura(QStringLiteral("Záró egyenleg:"), QString(), m_j.zaro(), true);
    // The two blocks stand side by side, so `y` goes back to the top for the cash count, and the
    // lower of the two ends decides where the signatures begin.
    qreal alja = y;
    if (cimletek) {
        const qreal cx = bal + szel * 0.56, cw = jobb - cx;
        const qreal wC = cw * 0.36, wD = cw * 0.28, wO = cw - wC - wD;
        y = felsoY;
        o->szoveg({cx, y, cw, hFig}, QStringLiteral("Záró egyenleg címletenként"), fejBetu);
        y += hFig;
        o->szoveg({cx, y, wC, hFig}, QStringLiteral("Címlet"), fejBetu, Qt::AlignRight | Qt::AlignVCenter);
        o->szoveg({cx + wC, y, wD, hFig}, QStringLiteral("Darab"), fejBetu, Qt::AlignRight | Qt::AlignVCenter);
        o->szoveg({cx + wC + wD, y, wO, hFig}, QStringLiteral("Összeg"), fejBetu, Qt::AlignRight | Qt::AlignVCenter);
        y += hFig;
        o->vonal({cx, y}, {jobb, y}, 0.2);
        // Denominations with a count of zero are printed too. A product beyond the money range
        // shows a notice instead of a figure, as the total below does.
        for (const Cimlet &c : m_j.cimletek()) {
            const auto t = CimletSzorzat(c.cimlet, c.darab);
            o->szoveg({cx, y, wC, hFig}, szam(c.cimlet), sorBetu, Qt::AlignRight | Qt::AlignVCenter);
            o->szoveg({cx + wC, y, wD, hFig}, db(c.darab), sorBetu, Qt::AlignRight | Qt::AlignVCenter);
            o->szoveg({cx + wC + wD, y, wO, hFig}, t ? szam(*t) : TulNagyOsszegSzoveg(), sorBetu, Qt::AlignRight | Qt::AlignVCenter);
            y += hFig;
        }
        o->vonal({cx, y}, {jobb, y}, 0.2);
        o->szoveg({cx + wC + wD, y, wO, hFig}, m_j.osszesenSzoveg(), fejBetu, Qt::AlignRight | Qt::AlignVCenter);
        y += hFig;
        alja = std::max(alja, y);
    }
    y = alja + 3.0;

    // The height of everything still to come, so that signatures and notes box are not split
    // between pages. The 24 mm are the box of 22 mm with 1 mm above and below it; the line for the
    // log's head is added only when there is one.
    const qreal alairasMag = 12.0 + hSor + 3.0 + hSor + 24.0 + (naploFej.isEmpty() ? 0.0 : hKis + 1.0);
    if (y + alairasMag > torzsAlja) o = &ujOldal(false);
    y += 12.0;
    const qreal vonalSz = szel * 0.3;
    for (const auto &[x, cim] : {std::pair{bal + szel * 0.08, QStringLiteral("Pénztáros")}, std::pair{bal + szel * 0.62, QStringLiteral("Ellenőr")}}) {
        o->vonal({x, y}, {x + vonalSz, y}, 0.2);
        o->szoveg({x, y + 0.5, vonalSz, hSor}, cim, sorBetu, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    y += hSor + 3.0;
    o->szoveg({bal, y, szel, hSor}, QStringLiteral("Egyéb feljegyzések (pl. eltérés esetén többlet vagy hiány feltüntetése, stb.):"), sorBetu);
    y += hSor + 1.0;
    // The box is 22 mm high but gives way to the footer when the page is too short for that.
    const qreal dobozAlja = std::min(y + 22.0, torzsAlja - 1.0);
    o->vonal({bal, y}, {jobb, y}, 0.2);
    o->vonal({bal, dobozAlja}, {jobb, dobozAlja}, 0.2);
    o->vonal({bal, y}, {bal, dobozAlja}, 0.2);
    o->vonal({jobb, y}, {jobb, dobozAlja}, 0.2);
    // The change log's head: a later rewriting of the log does not match it.
    if (!naploFej.isEmpty()) o->szoveg({bal, dobozAlja + 1.0, szel, hKis}, naploFej, KodBetu(kisBetu));

    // The footer carries the number of pages, which is known only now, so it is added to all the
    // pages in a second pass.
    const int lapok = int(oldalak.size());
    for (int i = 0; i < lapok; ++i) {
        RiportOldal &lap = oldalak[size_t(i)];
        lap.vonal({bal, also - labMag + 0.5}, {jobb, also - labMag + 0.5}, 0.2);
        lap.szoveg({bal, also - labMag + 1.0, szel * 0.7, labMag - 1.0}, QStringLiteral("ORBIVANTEX Zsebkassza Standard ") + verzio, kisBetu);
        lap.szoveg({bal, also - labMag + 1.0, szel, labMag - 1.0}, OldalSzamSzoveg(i + 1, lapok), kisBetu, Qt::AlignRight | Qt::AlignVCenter);
    }
    return oldalak;
}

// Gives the head of the change log as a line of text: the row number with its digits grouped, then
// the hash in full.
QString JelentesNaploFejSzoveg(const NaploFej &f)
{
    return QStringLiteral("Változásnapló: %1. sor, %2").arg(SzamSzoveg(Penz::egeszbol(f.sorszam), 0), f.hash);
}

// Records the printing in the change log. The head `f` comes from the caller and is stored first,
// then the event is written with the same description. The head is not read again here, so both
// records name exactly the one handed in.
void JelentesNyomtatasNaplozas(Kapcsolat &k, const PenztarJelentes &j, const NaploFej &f, const QString &hogyan)
{
    const QString azonosito = JelentesAzonosito(j.adat().tol, j.adat().ig);
    const QString leiras = JelentesCim(j.napi()) + u' ' + azonosito + QStringLiteral(", ") + j.penztar().megnevezes + QStringLiteral(" (") + hogyan + u')';
    NaploFejRogzites(k, leiras, f);
    // Keeps the same facts in a form a program can read: the head, the report's identifier, the
    // desk and the way of output given in `hogyan`.
    const QJsonObject o{{QStringLiteral("fej"), NaploFejSzoveg(f)}, {QStringLiteral("azonosito"), azonosito},
                        {QStringLiteral("penztarid"), j.penztar().id}, {QStringLiteral("kimenet"), hogyan}};
    NaploIras(k, {NaploEsemeny::Penztarjelentes(), leiras, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)),
                  QStringLiteral("PENZTARAK"), j.penztar().id, j.penztar().id});
}

} // namespace zsk
