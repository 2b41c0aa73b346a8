/*
 * Turns the rows of a workbook's first sheet into cash vouchers of one desk, for outgoing or
 * incoming invoices. The steps build on each other: megnyitas loads the desk, fajlEllenorzes opens
 * the workbook, beolvasas checks the rows and leaves the good ones, sorted by date, in m_elonezet
 * and its remarks in m_naplo, and beemeles stores that preview in one transaction. Storing goes
 * year by year through evTarolas, which works out all numbers in memory, and falls back to
 * egyenkentTarolas where the existing numbers are not in order. The desk settings read at the
 * start are compared with the database again before anything is committed.
 */
#include "adatimport.h"
#include "torzsimport.h"
#include "torzsszerk.h"

#include "cashbook/arfolyam.h"
#include "cashbook/bizonylat.h"
#include "cashbook/bizonylatszerk.h"
#include "cashbook/sorszam.h"
#include "cashbook/torzsauto.h"
#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/ora.h"
#include "db/rekord.h"
#include "db/uzenet.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <map>

namespace zsk {

namespace {

// The settings name of each column, paired by position with Beallitasok::oszlopok: entry i stores
// the letter of oszlopok[i]. The order must follow AdatOszlop, and a changed name loses the choice
// users have saved under it.
const char *const kOszlopKulcs[AdatOszlopDarab] = {"OszlopDatum", "OszlopPartner", "OszlopBizonylatszam", "OszlopBrutto", "OszlopJogcim",
                                                   "OszlopSzoveg", "OszlopMelleklet", "OszlopPenznem", "OszlopArfolyam"};

// The widths of the voucher columns the texts go into.
constexpr int kNevHossz = 100;
constexpr int kBizonylatszamHossz = 22;
constexpr int kJogcimHossz = 20;
constexpr int kSzovegHossz = 100;

// The largest day number a date may have (31 December 9999).
constexpr double kMaxNapSzam = 2958465;

// One text in one place, because beemeles compares a returned reason with it to avoid showing the
// same message twice.
QString beemelesHiba() { return QStringLiteral("Az adatok beemelése során hiba lépett fel, a művelet megszakítva!"); }

} // namespace

// The result is part of the settings section name ("Adatimport-KIMENO"), so each direction keeps
// its own columns and rows.
QString AdatImportModNev(AdatImportMod m) { return m == AdatImportMod::Kimeno ? QStringLiteral("KIMENO") : QStringLiteral("BEJOVO"); }

AdatImport::AdatImport(Munkamenet &m, AdatImportMod mod) : m_m(m), m_mod(mod) {}

// m_penztar filled here is what every later step relies on: the currency, the decimals for
// rounding and the desk's id. It must succeed before the other steps are called. A desk in strict
// mode takes no import, and valtozasEllenorzes repeats that test in case the mode is switched on
// later.
bool AdatImport::megnyitas()
{
    PenztarBeallitas b;
    if (!b.betoltes(m_m.ceges(), m_m.be.penztarId, false)) return false;
    m_penztar = *b.sor();
    if (m_penztar.szigoru) {
        Figyelmeztetes(SzigoruModBeemelesUzenet());
        return false;
    }
    return true;
}

QString AdatImport::cim() const
{
    return m_mod == AdatImportMod::Kimeno ? QStringLiteral("Kimenő számlák (bevételek) beemelése") : QStringLiteral("Bejövő számlák (kiadások) beemelése");
}

QString AdatImport::jogcimTipp() const
{
    return m_mod == AdatImportMod::Kimeno ? QStringLiteral("(pl. \"kp. bevét\", \"Kimenő számla kiegy.\", stb.)")
                                          : QStringLiteral("(pl. \"kp. kivét\", \"Bejövő számla kiegy.\", stb.)");
}

QString AdatImport::alapJogcim() const
{
    return m_mod == AdatImportMod::Kimeno ? QStringLiteral("Kimenő számla kiegy.") : QStringLiteral("Bejövő számla kiegy.");
}

QString AdatImport::alapSzoveg() const
{
    return m_mod == AdatImportMod::Kimeno ? QStringLiteral("kimenő számla kiegyenlítése") : QStringLiteral("bejövő számla kiegyenlítése");
}

// The type flips with the sign: for outgoing invoices 500 gives "B" and -500 gives "K", for
// incoming ones 500 gives "K" and -500 gives "B". The caller stores the amount without its sign,
// so the type alone carries the direction.
QString AdatImport::tipus(bool negativ) const
{
    // A negative amount is money going the other way: a credit note refunded, say.
    return (m_mod == AdatImportMod::Kimeno) != negativ ? QStringLiteral("B") : QStringLiteral("K");
}

// The asterisk marks the four columns that hianyzoOszlop insists on; keep the two in step.
QString AdatImport::oszlopCimke(AdatOszlop o) const
{
    switch (o) {
    case AdatOszlop::Datum: return QStringLiteral("Dátum*:");
    case AdatOszlop::Partner: return QStringLiteral("Partner neve*:");
    case AdatOszlop::Bizonylatszam: return QStringLiteral("Bizonylatszám*:");
    case AdatOszlop::Brutto: return QStringLiteral("Bruttó összeg (") + m_penztar.penznem + QStringLiteral(")*:");
    case AdatOszlop::Jogcim: return QStringLiteral("Jogcím:");
    case AdatOszlop::Szoveg: return QStringLiteral("Szöveg (megjegyzés):");
    case AdatOszlop::Melleklet: return QStringLiteral("Mellékletek száma:");
    case AdatOszlop::Penznem: return QStringLiteral("Pénznem:");
    case AdatOszlop::Arfolyam: return QStringLiteral("Árfolyam:");
    }
    return {};
}

QString AdatImport::oszlopTipp(AdatOszlop o)
{
    switch (o) {
    case AdatOszlop::Datum: return QStringLiteral("(pl. számla kelte)");
    case AdatOszlop::Bizonylatszam: return QStringLiteral("(pl. számla sorszáma)");
    case AdatOszlop::Brutto: return QStringLiteral("(0-ás összegek nem kerülnek importálásra!)");
    case AdatOszlop::Szoveg: return QStringLiteral("(pl. \"számla kiegyenlítése\")");
    case AdatOszlop::Melleklet: return QStringLiteral("(Csatolt alapbizonylatok száma, pl: 1)");
    case AdatOszlop::Penznem: return QStringLiteral("(Pénztár pénznemével nem egyező tételek kihagyása)");
    default: return {};
    }
}

// Saved values are not taken on trust: a row number that does not parse or is below 1 becomes 2,
// and a column letter that is not among the offered ones becomes empty, which means not mapped.
// The path of the workbook is not restored here.
AdatImport::Beallitasok AdatImport::betoltes() const
{
    const QString sz = QStringLiteral("Adatimport-") + AdatImportModNev(m_mod);
    auto olvas = [&](const char *nev, const char *alap) { return RegOlvasas(Hatokor::Felhasznalo, sz, QString::fromUtf8(nev), QString::fromUtf8(alap)); };
    Beallitasok b;
    bool ok = false;
    const int e = olvas("Indulosor", "2").toInt(&ok);
    b.elsoSor = ok && e > 0 ? e : 2;
    const int u = olvas("Zarosor", "2").toInt(&ok);
    b.utolsoSor = ok && u > 0 ? u : 2;
    const QStringList betuk = TorzsImport::oszlopBetuk();
    for (int i = 0; i < AdatOszlopDarab; ++i) {
        const QString o = olvas(kOszlopKulcs[i], "");
        b.oszlopok[size_t(i)] = betuk.contains(o) ? o : QString();
    }
    b.automatikusKihagyas = olvas("Automatikus kihagyás", "1") == u"1";
    b.arfolyamBovites = olvas("Automatikus árfolyam felvitel", "1") == u"1";
    return b;
}

// Writes the same names that betoltes reads, with flags as "1" and "0"; betoltes takes anything
// but "1" as off.
void AdatImport::mentes(const Beallitasok &b) const
{
    const QString sz = QStringLiteral("Adatimport-") + AdatImportModNev(m_mod);
    auto ir = [&](const char *nev, const QString &ertek) { RegIras(Hatokor::Felhasznalo, sz, QString::fromUtf8(nev), ertek); };
    ir("Indulosor", QString::number(b.elsoSor));
    ir("Zarosor", QString::number(b.utolsoSor));
    for (int i = 0; i < AdatOszlopDarab; ++i) ir(kOszlopKulcs[i], b.oszlopok[size_t(i)]);
    ir("Automatikus kihagyás", b.automatikusKihagyas ? QStringLiteral("1") : QStringLiteral("0"));
    ir("Automatikus árfolyam felvitel", b.arfolyamBovites ? QStringLiteral("1") : QStringLiteral("0"));
}

// The section has no direction in its name, so both kinds of import open in the same folder.
QString AdatImport::utolsoMappa() const
{
    return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Adatimport"), QStringLiteral("XLSutvonal"), QString());
}

void AdatImport::mappaMentes(const QString &fajl) const
{
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Adatimport"), QStringLiteral("XLSutvonal"), QFileInfo(fajl).absolutePath());
}

// Returns the reason the workbook cannot be used, or an empty text. The opened workbook stays in
// m_forras, where beolvasas asks for its table by the same path.
QString AdatImport::fajlEllenorzes(const QString &ut, TablazatOlvasas *olvasas)
{
    const QString h = m_forras.megnyitas(ut, olvasas);
    if (!h.isEmpty()) return h;
    // Data on a later sheet would otherwise show only as a missing cell in every row.
    if (const Tablazat *t = m_forras.tablazat(ut, nullptr); t && t->ures())
        return QStringLiteral("A táblázat első munkalapja üres!\rA beemelni kívánt adatokat a táblázat első munkalapján kell elhelyezni!");
    return QString();
}

// Gives the first required column without a letter, in the order of the list. Call it before
// beolvasas, which reads these four cells without asking whether they are mapped.
std::optional<AdatOszlop> AdatImport::hianyzoOszlop(const Beallitasok &b) const
{
    for (AdatOszlop o : {AdatOszlop::Datum, AdatOszlop::Partner, AdatOszlop::Bizonylatszam, AdatOszlop::Brutto})
        if (b.oszlop(o).trimmed().isEmpty()) return o;
    return std::nullopt;
}

// Fills the preview and the log without writing to the database. A row can drop out for its
// currency, a zero amount, an existing voucher or a bad required cell; a fault in an optional cell
// such as the attachment count or the rate is logged and the row stays. False means only that the
// table could not be had: a run in which no row passes still returns true, with an empty preview.
bool AdatImport::beolvasas(const Beallitasok &b, const Haladas &haladas)
{
    m_naplo.clear();
    m_elonezet.clear();
    // Kept for torzsBovites, which later needs to know whether rates were to be added, whatever
    // the window holds by then.
    m_olvasott = b;
    QString hiba;
    const Tablazat *t = m_forras.tablazat(b.ut, &hiba);
    if (!t) {
        Figyelmeztetes(hiba);
        return false;
    }
    Homokora h;
    Kapcsolat &k = m_m.ceges();
    const bool forint = forintPenztar();
    const QDate ma = ora().ma();
    std::array<int, AdatOszlopDarab> index;
    for (int i = 0; i < AdatOszlopDarab; ++i) {
        // Only the column part of the address is wanted; the "1" merely completes a letter into a
        // cell name CellaCim can read. An index of -1 means not mapped.
        const auto cim = b.oszlopok[size_t(i)].isEmpty() ? std::nullopt : CellaCim(b.oszlopok[size_t(i)] + QStringLiteral("1"));
        index[size_t(i)] = cim ? cim->second : -1;
    }
    // The rate column counts only where it is shown.
    if (!arfolyamLathato()) index[size_t(AdatOszlop::Arfolyam)] = -1;
    auto lekepezve = [&](AdatOszlop o) { return index[size_t(o)] >= 0; };

    // Counts rows for the progress text; a last row before the first gives 0, and the loop below
    // then does not run.
    const int n = std::max(0, b.utolsoSor - b.elsoSor + 1);
    QElapsedTimer ora;
    ora.start();
    // Starts far enough back that the first row reports at once instead of waiting 100 ms.
    qint64 utolsoHaladas = -1000;
    const QString letezikSql = QStringLiteral("SELECT 1 FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM = ? AND UGYFELNEV = ? "
                                              "AND BIZONYLATSZAM1 = ? AND TIPUS = ? AND OSSZEG1 = ? LIMIT 1");
    // The type and amount of the desk's vouchers of each day read once: only a
    // row that matches one of them is looked up as a whole (its texts compare as
    // the database compares them).
    QHash<QDate, QSet<QPair<QString, qint64>>> napok;
    // The first row of a day costs one query and the day's set is kept, even when empty, so later
    // rows of that day are mostly settled in memory. Only the database is consulted: two equal
    // rows in the same workbook do not count as duplicates of each other.
    auto letezik = [&](const AdatImportSor &s) {
        auto nap = napok.constFind(s.datum);
        if (nap == napok.cend()) {
            QSet<QPair<QString, qint64>> tetelek;
            QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT TIPUS, OSSZEG1 FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM = ?"), {m_penztar.id, s.datum});
            while (q.next()) tetelek.insert({q.value(0).toString().toUpper(), q.value(1).toLongLong()});
            nap = napok.insert(s.datum, tetelek);
        }
        return nap->contains({s.tipus.toUpper(), qint64(s.osszeg.egysegek())})
            && k.egyErtek(letezikSql, {m_penztar.id, s.datum, s.ugyfelnev, s.bizonylatszam, s.tipus, qint64(s.osszeg.egysegek())}).isValid();
    };
    for (int r = b.elsoSor; r <= b.utolsoSor; ++r) {
        // At most one report per 100 ms, so that drawing does not slow the reading, but the last
        // row reports regardless and the count ends at the full number.
        if (haladas && (ora.elapsed() - utolsoHaladas >= 100 || r == b.utolsoSor)) {
            haladas(QStringLiteral("Sorok beolvasása folyamatban (%1/%2)").arg(r - b.elsoSor + 1).arg(n));
            utolsoHaladas = ora.elapsed();
        }
        // The cell's name as the user sees it in the workbook, such as "C12", for the log.
        auto nev = [&](AdatOszlop o) { return b.oszlop(o) + QString::number(r); };
        auto cella = [&](AdatOszlop o) { return t->cella(r, index[size_t(o)]); };
        // A text of the workbook as it goes into a column of `hossz` characters:
        // line breaks and tabs inside become blanks, blanks around go.
        // An error value (or a formula without its result), or a number whose
        // shown form is not known, is a cell that cannot be read as a text.
        auto olvashatatlan = [&](AdatOszlop o) {
            const Cella c = cella(o);
            return c.tipus == Cella::Hiba || !c.mutatott;
        };
        auto szoveg = [&](AdatOszlop o, int hossz, const char *hosszu) {
            const Cella c = cella(o);
            // An unreadable cell becomes an empty text, so a required field fails on it in the
            // same way as on an empty cell; olvashatatlan then only chooses the wording of the
            // message.
            QString s = MegnevezesTisztitas(c.tipus == Cella::Hiba || !c.mutatott ? QString() : c.szoveg);
            // Too long a text is cut and logged, but the row stays. Trimming again after the cut
            // removes a blank that the cut may have left at the end.
            if (s.size() > hossz) {
                m_naplo << QStringLiteral("Csonkított cella (%1): %2 betűnél hosszabb %3!").arg(nev(o)).arg(hossz).arg(QString::fromUtf8(hosszu));
                s = s.left(hossz).trimmed();
            }
            return s;
        };

        // An unreadable currency is logged and the row goes on; only a currency that was read and
        // differs drops it.
        if (lekepezve(AdatOszlop::Penznem) && olvashatatlan(AdatOszlop::Penznem)) {
            m_naplo << QStringLiteral("Hibás cella (%1): nem sikerült a pénznem megállapítása!").arg(nev(AdatOszlop::Penznem));
        } else if (lekepezve(AdatOszlop::Penznem)) {
            const QString p = cella(AdatOszlop::Penznem).szoveg.trimmed();
            // Letter case and outer blanks do not matter, and a forint desk also accepts any other
            // spelling that ForintPenznem recognises.
            const bool egyezik = p.toUpper() == m_penztar.penznem.trimmed().toUpper() || (ForintPenznem(p) && forint);
            if (!egyezik) {
                m_naplo << QStringLiteral("A táblázat %1. sora eltérő pénznem miatt kihagyva!").arg(r);
                continue;
            }
        }

        AdatImportSor s;
        s.sor = r;
        // A forint desk counts at 1; elsewhere 0 stands for no rate given, and torzsBovites adds
        // no rate for such a row.
        s.arfolyam = forint ? 1.0 : 0.0;
        bool tarolhato = true;

        // The date: a day number (a date cell, or a number as the workbook counts days).
        const Cella d = cella(AdatOszlop::Datum);
        // A plain number is counted from the workbook's own first day, so the offset is added; a
        // date cell is used as it is.
        const double napSzam = d.tipus == Cella::Szam ? d.szam + t->napEltolas() : d.szam;
        if ((d.tipus == Cella::Szam || d.tipus == Cella::Datum) && napSzam >= 0 && napSzam <= kMaxNapSzam) {
            // The fraction is the time of day and is dropped: 45358.75 becomes day 45358. The
            // range test above comes first, so the value fits an int.
            const QDate datum = NapSzambol(int(std::floor(napSzam)));
            // s.datum is set only in the last branch, so a date that is too late or too early
            // stays invalid and fails the row below. Today itself is accepted.
            if (datum > ma)
                m_naplo << QStringLiteral("Hibás cella (%1): jövőbeli dátum!").arg(nev(AdatOszlop::Datum));
            else if (datum < BizonylatLegkorabbiDatum())
                m_naplo << QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen dátum!").arg(nev(AdatOszlop::Datum));
            else
                s.datum = datum;
        } else {
            m_naplo << QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen dátum!").arg(nev(AdatOszlop::Datum));
        }
        if (!s.datum.isValid()) tarolhato = false;

        s.ugyfelnev = szoveg(AdatOszlop::Partner, kNevHossz, "név");
        if (s.ugyfelnev.isEmpty()) {
            m_naplo << QStringLiteral("Hibás cella (%1): %2 név!")
                           .arg(nev(AdatOszlop::Partner), olvashatatlan(AdatOszlop::Partner) ? QStringLiteral("hiányzó/érvénytelen") : QStringLiteral("hiányzó"));
            tarolhato = false;
        }
        s.bizonylatszam = szoveg(AdatOszlop::Bizonylatszam, kBizonylatszamHossz, "bizonylatszám");
        if (s.bizonylatszam.isEmpty()) {
            m_naplo << QStringLiteral("Hibás cella (%1): %2 bizonylatszám!")
                           .arg(nev(AdatOszlop::Bizonylatszam),
                                olvashatatlan(AdatOszlop::Bizonylatszam) ? QStringLiteral("hiányzó/érvénytelen") : QStringLiteral("hiányzó"));
            tarolhato = false;
        }

        // The amount: a number cell only. A text such as "1.234" could mean
        // either a thousand or one, and money is not guessed.
        Penz osszeg;
        const Cella o = cella(AdatOszlop::Brutto);
        // An empty cell counts as an amount of 0, so its row is left out further down as a zero
        // row and not as a faulty one.
        bool osszegRendben = o.tipus == Cella::Ures;
        // Infinite, undefined and huge values are turned away before llround, whose result is
        // unspecified for a value that does not fit its type.
        if (o.tipus == Cella::Szam && std::isfinite(o.szam) && std::fabs(o.szam) < 9.0e14) {
            try {
                // Rounded to the desk's decimals, so 1250.4 becomes 1250 at a desk without
                // decimals. An overflow skips the next line, and the amount stays marked as
                // unreadable.
                osszeg = Penz::egysegekbol(std::llround(o.szam * double(Penz::Skala))).kerekitve(m_penztar.tizedesek);
                osszegRendben = true;
            } catch (const TulcsordulasHiba &) {
            }
        }
        // An amount that cannot be read is no amount of 0: the row fails on it.
        if (!osszegRendben) {
            m_naplo << QStringLiteral("Hibás cella (%1): érvénytelen bruttó összeg!").arg(nev(AdatOszlop::Brutto));
            tarolhato = false;
        }
        // The sign moves into the type: -500 among outgoing invoices is kept as 500 with type "K".
        s.osszeg = osszeg.negativ() ? -osszeg : osszeg;
        s.tipus = tipus(osszeg.negativ());
        // These defaults hold only while their columns are not mapped. Once mapped, an empty title
        // fails the row, whereas an empty text is accepted and stays empty.
        s.jogcim = alapJogcim();
        s.szoveg = alapSzoveg();

        if (lekepezve(AdatOszlop::Jogcim)) {
            s.jogcim = szoveg(AdatOszlop::Jogcim, kJogcimHossz, "jogcím");
            if (s.jogcim.isEmpty()) {
                m_naplo << QStringLiteral("Hibás cella (%1): %2 jogcím!")
                               .arg(nev(AdatOszlop::Jogcim), olvashatatlan(AdatOszlop::Jogcim) ? QStringLiteral("hiányzó/érvénytelen") : QStringLiteral("hiányzó"));
                tarolhato = false;
            }
        }
        if (lekepezve(AdatOszlop::Szoveg)) s.szoveg = szoveg(AdatOszlop::Szoveg, kSzovegHossz, "szöveg");

        // The count may be a whole number or digits typed as text, from 0 to 999. Anything else,
        // an empty cell included, is logged and counts as 0 without failing the row.
        if (lekepezve(AdatOszlop::Melleklet)) {
            const Cella m = cella(AdatOszlop::Melleklet);
            bool ok = false;
            int db = 0;
            if (m.tipus == Cella::Szam && m.szam == std::floor(m.szam) && m.szam >= 0 && m.szam <= 999) {
                db = int(m.szam);
                ok = true;
            } else if (m.tipus == Cella::Szoveg) {
                const QString sz = m.szoveg.trimmed();
                db = sz.toInt(&ok);
                // toInt alone would let "-3" through, since it is a number and below 999; the
                // digit test refuses the sign.
                ok = ok && !sz.isEmpty() && std::all_of(sz.begin(), sz.end(), [](QChar c) { return c.isDigit(); }) && db <= 999;
            }
            if (!ok) {
                m_naplo << QStringLiteral("Hibás cella (%1): érvénytelen mellékletszám meghatározás").arg(nev(AdatOszlop::Melleklet));
                db = 0;
            }
            s.melleklet = db;
        }

        // The rate is rounded to four decimals before the range test. A faulty one is logged and
        // the row keeps the rate it started with; an empty cell does the same without a remark.
        if (lekepezve(AdatOszlop::Arfolyam)) {
            const Cella a = cella(AdatOszlop::Arfolyam);
            if (a.tipus == Cella::Szam && std::isfinite(a.szam)) {
                const double v = Kerekites(a.szam, 4);
                if (v < 0 || v > ArfolyamMaximum) m_naplo << QStringLiteral("Hibás cella (%1): érvénytelen árfolyam").arg(nev(AdatOszlop::Arfolyam));
                else s.arfolyam = v;
            } else if (a.tipus != Cella::Ures) {
                m_naplo << QStringLiteral("Hibás cella (%1): érvénytelen árfolyam!").arg(nev(AdatOszlop::Arfolyam));
            }
        }

        // A forint amount that cash rounding takes to 0 (1 or 2 Ft) makes no voucher either.
        if (osszegRendben && (s.osszeg.nulla() || (forint && KeszpenzKerekites(s.osszeg).nulla()))) {
            m_naplo << QStringLiteral("A táblázat %1. sora 0-ás összeg miatt kihagyva!").arg(r);
            continue;
        }
        // The lookup needs a valid date, name, number and amount, so faulty rows do not get this
        // far. It also comes after the zero test, which spares the query for rows that would be
        // left out anyway.
        if (tarolhato && b.automatikusKihagyas) {
            if (letezik(s)) {
                m_naplo << QStringLiteral("A táblázat %1. sora kihagyva: már van ilyen tétel rögzítve!").arg(r);
                continue;
            }
        }
        // Checked only now, so that every fault of the row has been logged before this closing
        // line.
        if (!tarolhato) {
            m_naplo << QStringLiteral("A táblázat %1. sora hiba miatt kihagyva!").arg(r);
            continue;
        }
        m_elonezet.push_back(std::move(s));
    }
    // Storing depends on this order: tarolas cuts the list into years, evTarolas walks each day
    // forward, and beemeles takes the first and last rows as the earliest and latest dates. The
    // stable sort keeps rows of one day in workbook order, and so their numbers too.
    std::stable_sort(m_elonezet.begin(), m_elonezet.end(), [](const AdatImportSor &x, const AdatImportSor &y) { return x.datum < y.datum; });
    if (haladas) haladas(QStringLiteral("Sorok beolvasása kész (%1 db)").arg(n));
    return true;
}

// Gives the reason the preview may no longer be stored, or an empty text. The earliest date is
// enough for the closed period, since the other rows are not before it: with a period closed up to
// 31 March, a row of 31 March is refused and a list starting on 1 April passes. Currency and
// decimals must be unchanged because the amounts were already matched and rounded by them.
QString AdatImport::valtozasEllenorzes(Kapcsolat &k, const QDate &legkorabbi) const
{
    const auto p = PenztarOlvasas(k, m_penztar.id);
    if (!p) return PenztarTorolveUzenet();
    if (p->szigoru) return SzigoruModBeemelesUzenet();
    if (p->lezartIdoszak.isValid() && p->lezartIdoszak >= legkorabbi)
        return QStringLiteral("Az adatok beemelése nem lehetséges, mert az importálni kívánt tétel(ek) dátuma lezárt időszakot érint!");
    if (p->penznem != m_penztar.penznem || p->tizedesek != m_penztar.tizedesek)
        return QStringLiteral("Az adatok beemelése nem lehetséges, mert a zsebkassza beállításai időközben megváltoztak!");
    return QString();
}

// Adds the imported partners, titles, texts and rates to the master data inside the caller's
// transaction. The savepoint confines a failure to these additions, so the vouchers stored before
// it can still be committed.
void AdatImport::torzsBovites(Kapcsolat &k)
{
    const QString pont = QStringLiteral("SAVEPOINT TORZSBOVITES");
    k.koteg(pont);
    try {
        // The setting lists the codes of the master lists that may grow by themselves; a code that
        // is absent leaves its list alone.
        const QString automata = BeallitasOlvasas(k, QStringLiteral("Automata törzsfelvitel"), QStringLiteral("NEV;JOGCIM;SZOVEG;"));
        const struct {
            const char *kod;
            const char *tabla;
            QString AdatImportSor::*mezo;
        } listak[] = {{"NEV", "UGYFEL", &AdatImportSor::ugyfelnev},
                      {"JOGCIM", "JOGCIM", &AdatImportSor::jogcim},
                      {"SZOVEG", "SZOVEGTORZS", &AdatImportSor::szoveg}};
        for (const auto &l : listak) {
            if (!automata.contains(QString::fromLatin1(l.kod))) continue;
            std::vector<std::pair<QString, QString>> szovegek;
            szovegek.reserve(m_elonezet.size());
            for (const AdatImportSor &s : m_elonezet) szovegek.emplace_back(s.*l.mezo, s.tipus);
            TorzsAutomatikusFelvitelek(m_m, QString::fromLatin1(l.tabla), szovegek);
        }
        // Adding rates is what the rate right guards everywhere else too.
        if (arfolyamLathato() && m_olvasott.arfolyamBovites && JogCsendes(m_m, Jog::ArfolyamUj())) {
            QSet<QDate> napok;
            std::vector<QVariantList> sorok;
            // One rate per day, from the first row that has one: with 0, 392.5 and 393 on the same
            // day, 392.5 is sent. A row without a rate does not mark the day as done. A rate
            // already in the table wins over the workbook's because of ON CONFLICT DO NOTHING.
            for (const AdatImportSor &s : m_elonezet) {
                if (s.arfolyam <= 0 || napok.contains(s.datum)) continue;
                napok.insert(s.datum);
                sorok.push_back({m_penztar.penznem, s.datum, s.arfolyam});
            }
            TobbSorosBeszuras(k, QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK)"), sorok, QStringLiteral(" ON CONFLICT DO NOTHING"));
        }
        // The server engine refuses this after a statement that failed in between.
        k.koteg(QStringLiteral("RELEASE SAVEPOINT TORZSBOVITES"));
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        // Rolling back to a savepoint leaves it in place, hence the release after it.
        k.koteg(QStringLiteral("ROLLBACK TO SAVEPOINT TORZSBOVITES"));
        k.koteg(QStringLiteral("RELEASE SAVEPOINT TORZSBOVITES"));
    }
}

// Builds a voucher with a single item. The item keeps the workbook's amount, while the total of a
// forint desk is rounded to what can be paid in cash. The number is not set here: evTarolas fills
// it in afterwards.
Bizonylat AdatImport::bizonylat(const AdatImportSor &s) const
{
    Bizonylat b;
    b.tipus = s.tipus;
    b.datum = s.datum;
    b.ugyfelnev = s.ugyfelnev;
    b.tetelek[0] = {s.bizonylatszam, s.jogcim, s.szoveg, s.osszeg};
    b.osszesen = forintPenztar() ? KeszpenzKerekites(s.osszeg) : s.osszeg;
    b.melleklet = s.melleklet;
    b.felhasznalonev = m_m.be.rendszergazda() ? QString() : m_m.be.login;
    b.penztarId = m_penztar.id;
    b.arfolyam = s.arfolyam;
    return b;
}

// Stores the preview within the caller's transaction and returns an empty text or the reason it
// stopped. With rows 0 to 9 in one year and 10 to 24 in the next, evTarolas gets 0 to 10, then 10
// to 25; should it decline the second year, egyenkentTarolas stores everything from row 10 on.
// `jelzes` receives the number of rows done.
QString AdatImport::tarolas(Kapcsolat &k, const std::function<void(int)> &jelzes)
{
    // Read again under the lock, since valtozasEllenorzes does not compare whether the two types
    // are numbered apart.
    const auto p = PenztarOlvasas(k, m_penztar.id);
    if (!p) return PenztarTorolveUzenet();
    // Year by year, in date order: the numbers of a year follow on from the
    // years stored before it.
    for (size_t i = 0; i < m_elonezet.size();) {
        size_t veg = i;
        while (veg < m_elonezet.size() && m_elonezet[veg].datum.year() == m_elonezet[i].datum.year()) ++veg;
        if (!evTarolas(k, p->kulonSorszam, i, veg, jelzes)) return egyenkentTarolas(k, i, jelzes);
        i = veg;
    }
    return QString();
}

// Stores the rows from `tol` up to but not including `ig`, all of one year and in date order. It
// places the new vouchers among the existing ones in memory, shifts the later existing numbers,
// then inserts. False is returned only before the first write, so the caller can store the same
// rows another way. The desk must stay locked throughout, or the numbers read here could go stale.
bool AdatImport::evTarolas(Kapcsolat &k, bool kulonSorszam, size_t tol, size_t ig, const std::function<void(int)> &jelzes)
{
    const int ev = m_elonezet[tol].datum.year();
    // One numbering sequence of the year: the year's own sequence, or one per
    // type where receipts and expenses are numbered apart.
    struct Meglevo {
        QDate datum;
        int sorszam = 0;
        int eltolas = 0; // how many new vouchers come before it
    };
    struct Sorozat {
        std::vector<Meglevo> meglevok; // in date order
        std::vector<size_t> ujak;      // rows of the preview, in date order
    };
    std::map<QString, Sorozat> sorozatok;
    // With common numbering every row falls under the empty key and there is a single sequence;
    // otherwise the type is the key.
    for (size_t i = tol; i < ig; ++i) sorozatok[kulonSorszam ? m_elonezet[i].tipus : QString()].ujak.push_back(i);
    {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT TIPUS, DATUM, SORSZAM FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM >= ? AND DATUM <= ? "
                                                  "ORDER BY DATUM, SORSZAM, ID"),
                                   {m_penztar.id, QDate(ev, 1, 1), QDate(ev, 12, 31)});
        while (q.next()) {
            // A type without new rows has no sequence here, so its vouchers are passed over and
            // keep their numbers.
            const auto it = sorozatok.find(kulonSorszam ? q.value(0).toString() : QString());
            if (it != sorozatok.end()) it->second.meglevok.push_back({DatumErtek(q.value(1)), q.value(2).toInt()});
        }
    }
    // Indexed by preview row less `tol`, because the rows of two sequences may alternate.
    std::vector<int> szamok(ig - tol);
    struct Eltolas {
        QString tipus;
        QDate tol, ig;
        int db = 0;
    };
    std::vector<Eltolas> eltolasok;
    for (auto &[tipus, s] : sorozatok) {
        // The first new voucher takes the number a saved one would; every later
        // one goes after the vouchers of its day, in date order.
        const AdatImportSor &elso = m_elonezet[s.ujak.front()];
        const int kezdo = KovetkezoSorszam(k, elso.tipus, m_penztar.id, elso.datum);
        std::vector<Meglevo> &m = s.meglevok;
        size_t utana = 0;
        // Vouchers up to the first new day must all be numbered below the starting number. If one
        // is not, the year is out of order and is left to the one-by-one way.
        for (; utana < m.size() && m[utana].datum <= elso.datum; ++utana)
            if (m[utana].sorszam >= kezdo) return false;
        // The later numbers must start at or above the starting number and rise strictly; gaps are
        // fine. From a start of 5, the numbers 5, 7, 8 pass and 5, 5 do not. Otherwise the shifted
        // numbers could meet the new ones.
        for (size_t i = utana; i < m.size(); ++i)
            if (m[i].sorszam < (i == utana ? kezdo : m[i - 1].sorszam + 1)) return false;
        size_t e = utana;
        int elozo = 0;
        // Suppose numbers 1, 2, 3 on days 1, 3, 5, new rows on days 2 and 3, and a starting number
        // of 2. The first new row takes 2. Before the second, the voucher of day 3 is passed and
        // shifts by 1 to 3, so the new row takes 4. The voucher of day 5 is left for the loop
        // after this one and shifts by 2 to 5.
        for (size_t j = 0; j < s.ujak.size(); ++j) {
            const QDate datum = m_elonezet[s.ujak[j]].datum;
            for (; e < m.size() && m[e].datum <= datum; ++e) {
                m[e].eltolas = int(j);
                elozo = m[e].sorszam + int(j);
            }
            elozo = j == 0 ? kezdo : elozo + 1;
            szamok[s.ujak[j] - tol] = elozo;
        }
        for (; e < m.size(); ++e) m[e].eltolas = int(s.ujak.size());
        // The later vouchers shift by as many as came before them: one change per run of days.
        for (size_t a = utana; a < m.size();) {
            size_t b = a;
            while (b < m.size() && m[b].eltolas == m[a].eltolas) ++b;
            // Vouchers of one day share the same shift, since the loop above passes a day as a
            // whole. The date range therefore hits exactly this run and the runs do not overlap.
            eltolasok.push_back({tipus, m[a].datum, m[b - 1].datum, m[a].eltolas});
            a = b;
        }
    }
    // The shift must run before the insert: it selects by date, so new vouchers already in the
    // table on those days would be moved too.
    for (const Eltolas &e : eltolasok) {
        QString sql = QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + ?, BUILDNO = BUILDNO + ? WHERE PENZTARID = ? AND DATUM >= ? AND DATUM <= ?");
        QVariantList v{e.db, e.db, m_penztar.id, e.tol, e.ig};
        // With separate numbering the other type has vouchers on the same days that must keep
        // their numbers.
        if (kulonSorszam) {
            sql += QStringLiteral(" AND TIPUS = ?");
            v << e.tipus;
        }
        k.vegrehajtas(sql, v);
    }
    std::vector<Bizonylat> ujak;
    ujak.reserve(ig - tol);
    for (size_t i = tol; i < ig; ++i) {
        ujak.push_back(bizonylat(m_elonezet[i]));
        ujak.back().sorszam = szamok[i - tol];
    }
    // The insert counts from 1 within this year; adding `tol` turns that into progress over the
    // whole import, so 5 done from row 10 on reports 15.
    UjBizonylatokBeszurasa(k, ujak, [&](int kesz) { jelzes(int(tol) + kesz); });
    return true;
}

// The slower way, for years whose numbers are out of order: each voucher goes through
// BizonylatMentes by itself. The first refusal stops the loop, and the returned reason makes
// beemeles take back the vouchers already stored in this run.
QString AdatImport::egyenkentTarolas(Kapcsolat &k, size_t tol, const std::function<void(int)> &jelzes)
{
    for (size_t i = tol; i < m_elonezet.size(); ++i) {
        Bizonylat b = bizonylat(m_elonezet[i]);
        QString elutasitas;
        switch (BizonylatMentes(k, b, std::nullopt, &elutasitas)) {
        case MentesEredmeny::Rendben: break;
        case MentesEredmeny::PenztarTorolve: return PenztarTorolveUzenet();
        // Without a reason of its own the refusal gets the general text, which beemeles recognises
        // and shows once.
        default: return elutasitas.isEmpty() ? beemelesHiba() : elutasitas;
        }
        jelzes(int(i) + 1);
    }
    return QString();
}

// Stores the preview and returns the number of vouchers, or -1 when nothing was stored. The lock,
// the checks, the vouchers and the master data share one transaction, so the import goes in whole
// or not at all. Run beolvasas first.
int AdatImport::beemeles(const Haladas &haladas)
{
    if (m_elonezet.empty()) {
        Figyelmeztetes(QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
        return -1;
    }
    Kapcsolat &k = m_m.ceges();
    const QDate legkorabbi = m_elonezet.front().datum;
    // An early answer only; what counts is the same check repeated under the lock.
    if (const QString h = valtozasEllenorzes(k, legkorabbi); !h.isEmpty()) {
        Figyelmeztetes(h);
        return -1;
    }
    const QString hibaUzenet = beemelesHiba();
    Homokora homokora;
    const int n = int(m_elonezet.size());
    QElapsedTimer ora;
    ora.start();
    qint64 utolsoHaladas = -1000;
    // Same pacing as while reading: one report per 100 ms, and always the last one.
    const auto jelzes = [&](int kesz) {
        if (haladas && (ora.elapsed() - utolsoHaladas >= 100 || kesz == n)) {
            haladas(QStringLiteral("Új tételek rögzítése folyamatban (%1/%2)").arg(kesz).arg(n));
            utolsoHaladas = ora.elapsed();
        }
    };
    try {
        Tranzakcio t(k);
        // The desk's numbering is ours until the commit: no other save, closing or
        // settings change of the desk comes in between the checks and the vouchers.
        QString h = PenztarZarolas(k, m_penztar.id) ? valtozasEllenorzes(k, legkorabbi) : PenztarTorolveUzenet();
        if (h.isEmpty()) h = tarolas(k, jelzes);
        // Checked once more after the vouchers are in, so a desk that no longer accepts them still
        // stops the import before the commit.
        if (h.isEmpty()) h = valtozasEllenorzes(k, legkorabbi);
        if (!h.isEmpty()) {
            // Undone before the messages appear, so the desk is not kept locked while the user
            // reads them.
            t.visszavonas();
            if (h != hibaUzenet) Figyelmeztetes(h);
            Figyelmeztetes(hibaUzenet);
            return -1;
        }
        // The master lists and the rate table go with the vouchers, so that a
        // connection lost on the way leaves nothing and the user is rightly told
        // that nothing was stored; their own failures undo only themselves.
        torzsBovites(k);
        t.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        // The guard `t` has already gone out of scope here, so the uncommitted vouchers are taken
        // back before the message.
        KapcsolatVesztesTovabb();
        Figyelmeztetes(hibaUzenet);
        return -1;
    } catch (const TulcsordulasHiba &) {
        Figyelmeztetes(hibaUzenet);
        return -1;
    }

    // Reached only after the commit, so a failed import does not change the remembered date. It is
    // the latest date imported, stored as a day number for this company and desk.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), UtolsoDatumKulcs(m_m.be.cegId, m_penztar.id),
            QString::number(NapSzam(m_elonezet.back().datum)));
    return n;
}

} // namespace zsk
