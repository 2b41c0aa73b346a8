// The data import of N settled invoices from a workbook into a desk that
// already holds 100 000 vouchers: the file check, the read of every row with
// its checks, and the store in one transaction with the master lists extended
// afterwards. Beside it the same N vouchers saved one by one through the cash
// book's core in one transaction (BM_AdatImportLimit), and the limit: the same
// vouchers with their numbers inserted by one multi-row statement through the
// engine's own interface, through the same triggers and indexes
// (BM_AdatImportTomegesLimit). The server engine's (…Pg) beside them when a
// PostgreSQL server is named as for the tests.
#include "peldaadat.h"

#include "cashbook/bizonylat.h"
#include "cashbook/penztar.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/sema.h"
#include "masterdata/adatimport.h"
#include "masterdata/tablazat.h"

#include "benchmain.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <xlsxwriter.h>


using namespace zsk;

namespace {

constexpr int kMeglevo = 100000;
const QDate kElsoNap(2025, 1, 1);

// The invoices, one a row: all of 2025, in workbook order, newer than the desk's vouchers.
struct Szamla {
    QDate datum;
    QString partner;
    QString szam;
    Penz brutto;
};

Szamla szamla(int i)
{
    return {kElsoNap.addDays(i % 365), QStringLiteral("Vevő %1 Kft.").arg(i % 500, 3, 10, QLatin1Char('0')),
            QStringLiteral("SZ-2025/%1").arg(i + 1, 6, 10, QLatin1Char('0')), Penz::egeszbol(1000 + (i * 37) % 50000)};
}

// A workbook of `n` invoices: date, partner, number and gross amount in columns A to D from row 2.
QString munkafuzet(int n)
{
    static QTemporaryDir dir;
    static std::map<int, QString> kesz;
    if (const auto it = kesz.find(n); it != kesz.end()) return it->second;
    const QString ut = dir.filePath(QStringLiteral("szamlak%1.xlsx").arg(n));
    const QByteArray u = ut.toUtf8();
    lxw_workbook *wb = workbook_new(u.constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *datum = workbook_add_format(wb);
    format_set_num_format(datum, "yyyy.mm.dd.");
    const char *fejlec[] = {"Teljesítés", "Partner", "Számlaszám", "Bruttó"};
    for (int o = 0; o < 4; ++o) worksheet_write_string(ws, 0, lxw_col_t(o), fejlec[o], nullptr);
    for (int i = 0; i < n; ++i) {
        const Szamla s = szamla(i);
        const lxw_row_t r = lxw_row_t(i + 1);
        lxw_datetime d = {s.datum.year(), s.datum.month(), s.datum.day(), 0, 0, 0};
        worksheet_write_datetime(ws, r, 0, &d, datum);
        worksheet_write_string(ws, r, 1, s.partner.toUtf8().constData(), nullptr);
        worksheet_write_string(ws, r, 2, s.szam.toUtf8().constData(), nullptr);
        worksheet_write_number(ws, r, 3, double(s.brutto.egeszResz()), nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR) return QString();
    kesz[n] = ut;
    return ut;
}

// The administrator on the sample desk, with the system database beside it;
// the embedded engine's sample or the server engine's.
struct ImportMinta {
    MotorMinta minta;
    std::unique_ptr<Munkamenet> m;
    int penztar = 0;
    std::map<QString, qint64> utolsoIdk; // the vouchers and the master lists the import extends
    bool rendben = false;

    explicit ImportMinta(bool szerver) : minta(kMeglevo, szerver)
    {
        TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT));
        if (!minta.rendben()) return;
        AdatModul &modul = minta.modul();
        if (!AdatbazisMegnyitas(modul, modul.rendszer(), RendszerAdatbazisNev()) || !RendszerTablakEllenorzese(modul.rendszer())) return;
        penztar = minta.penztar();
        m = std::make_unique<Munkamenet>(modul);
        m->be.felhasznaloId = 1;
        m->be.login = QStringLiteral("Rendszergazda");
        m->be.teljesNev = QStringLiteral("Rendszergazda");
        m->be.cegId = 1;
        m->be.penztarId = penztar;
        for (const char *tabla : {"PENZMOZGASOK", "UGYFEL", "JOGCIM", "SZOVEGTORZS"})
            utolsoIdk[QString::fromLatin1(tabla)] = ceges().egyErtek(QStringLiteral("SELECT coalesce(max(ID), 0) FROM %1").arg(QString::fromLatin1(tabla))).toLongLong();
        rendben = true;
    }
    ~ImportMinta()
    {
        if (rendben) visszaallitas();
    }
    const char *hiany() const { return minta.hiany(); }
    Kapcsolat &ceges() { return minta.ceges(); }
    // Back to the desk as it was, so that every run imports the same rows anew.
    void visszaallitas()
    {
        Kapcsolat &k = ceges();
        Tranzakcio t(k);
        for (const auto &[tabla, id] : utolsoIdk) k.vegrehajtas(QStringLiteral("DELETE FROM %1 WHERE ID > ?").arg(tabla), {id});
        t.jovahagyas();
    }
};

// The invoices in the order the import stores them.
std::vector<Szamla> szamlak(int n)
{
    std::vector<Szamla> r;
    for (int i = 0; i < n; ++i) r.push_back(szamla(i));
    std::stable_sort(r.begin(), r.end(), [](const Szamla &a, const Szamla &b) { return a.datum < b.datum; });
    return r;
}

// One statement that inserts the invoices as the import's vouchers, numbered
// in date order (their year holds no other voucher). The embedded engine takes
// all their values bound (where it admits that many); the server engine admits
// far fewer, so there they are written into the statement.
class TomegesBeszuras {
public:
    TomegesBeszuras(Kapcsolat &k, int n, int penztar) : m_k(k)
    {
        QByteArray sql = "INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, SZOVEG1, OSSZEG1, "
                         "BIZONYLATSZAM2, JOGCIM2, SZOVEG2, OSSZEG2, BIZONYLATSZAM3, JOGCIM3, SZOVEG3, OSSZEG3, BEVETEL, KIADAS, "
                         "MELLEKLET, RONTOTT, FELHASZNALONEV, BUILDNO, PENZTARID, ARFOLYAM) VALUES ";
        const QByteArray jogcim = QStringLiteral("Kimenő számla kiegy.").toUtf8(), szoveg = QStringLiteral("kimenő számla kiegyenlítése").toUtf8();
        sqlite3 *h = k.nativSqlite();
        const bool kotve = h && sqlite3_limit(h, SQLITE_LIMIT_VARIABLE_NUMBER, -1) >= n * kOszlopok;
        int sorszam = 0;
        for (const Szamla &s : szamlak(n)) {
            Sor r{++sorszam, s.datum.toString(Qt::ISODate).toUtf8(), s.partner.toUtf8(), s.szam.toUtf8(), s.brutto.egysegek(),
                  KeszpenzKerekites(s.brutto).egysegek()};
            if (sorszam > 1) sql += ", ";
            if (kotve) {
                sql += "(?" + QByteArray(", ?").repeated(kOszlopok - 1) + ')';
            } else {
                auto t = [](const QByteArray &x) { return '\'' + x + '\''; };
                sql += "('B', " + QByteArray::number(r.sorszam) + ", " + t(r.datum) + ", " + t(r.partner) + ", " + t(r.szam) + ", " + t(jogcim) + ", "
                    + t(szoveg) + ", " + QByteArray::number(r.osszeg) + ", NULL, NULL, NULL, 0, NULL, NULL, NULL, 0, " + QByteArray::number(r.bevetel)
                    + ", 0, 1, NULL, NULL, 0, " + QByteArray::number(penztar) + ", 1.0)";
            }
            m_sorok.push_back(std::move(r));
        }
        m_jogcim = jogcim;
        m_szoveg = szoveg;
        m_penztar = penztar;
        if (kotve && sqlite3_prepare_v3(h, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK) m_st = nullptr;
        m_sql = sql;
    }
    ~TomegesBeszuras() { sqlite3_finalize(m_st); }
    // The insert in one transaction; false when a statement failed.
    bool operator()()
    {
        if (!NyersParancs(m_k, m_k.motor() == Motor::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN")) return false;
        const bool ok = m_st ? lepes() : NyersParancs(m_k, m_sql);
        return NyersParancs(m_k, ok ? "COMMIT" : "ROLLBACK") && ok;
    }

private:
    static constexpr int kOszlopok = 24;
    struct Sor {
        int sorszam;
        QByteArray datum, partner, szam;
        qint64 osszeg, bevetel;
    };
    bool lepes()
    {
        int i = 0;
        auto szoveg = [&](const QByteArray &x) { sqlite3_bind_text(m_st, ++i, x.constData(), int(x.size()), SQLITE_STATIC); };
        auto egesz = [&](qint64 x) { sqlite3_bind_int64(m_st, ++i, x); };
        auto ures = [&](int db) {
            for (int j = 0; j < db; ++j) sqlite3_bind_null(m_st, ++i);
        };
        static const QByteArray b("B");
        for (const Sor &r : m_sorok) {
            szoveg(b);
            egesz(r.sorszam);
            szoveg(r.datum);
            szoveg(r.partner);
            szoveg(r.szam);
            szoveg(m_jogcim);
            szoveg(m_szoveg);
            egesz(r.osszeg);
            ures(3);
            egesz(0);
            ures(3);
            egesz(0);
            egesz(r.bevetel);
            egesz(0);
            egesz(1);
            ures(2);
            egesz(0);
            egesz(m_penztar);
            sqlite3_bind_double(m_st, ++i, 1.0);
        }
        const bool ok = sqlite3_step(m_st) == SQLITE_DONE;
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        return ok;
    }

    Kapcsolat &m_k;
    std::vector<Sor> m_sorok;
    QByteArray m_jogcim, m_szoveg, m_sql;
    int m_penztar = 0;
    sqlite3_stmt *m_st = nullptr;
};

AdatImport::Beallitasok beallitas(const QString &ut, int n)
{
    AdatImport::Beallitasok b;
    b.ut = ut;
    b.elsoSor = 2;
    b.utolsoSor = n + 1;
    b.oszlop(AdatOszlop::Datum) = QStringLiteral("A");
    b.oszlop(AdatOszlop::Partner) = QStringLiteral("B");
    b.oszlop(AdatOszlop::Bizonylatszam) = QStringLiteral("C");
    b.oszlop(AdatOszlop::Brutto) = QStringLiteral("D");
    return b;
}

void adatImport(benchmark::State &state, bool szerver)
{
    const int n = int(state.range(0));
    const QString ut = munkafuzet(n);
    ImportMinta minta(szerver);
    if (ut.isEmpty() || !minta.rendben) return state.SkipWithError(minta.hiany());
    double olvasasMs = 0, tarolasMs = 0;
    int tarolt = 0;
    for (auto _ : state) {
        QElapsedTimer ido;
        ido.start();
        AdatImport imp(*minta.m, AdatImportMod::Kimeno);
        if (!imp.megnyitas() || !imp.fajlEllenorzes(ut).isEmpty() || !imp.beolvasas(beallitas(ut, n))) return state.SkipWithError("read failed");
        olvasasMs += double(ido.restart());
        tarolt = imp.beemeles();
        tarolasMs += double(ido.elapsed());
        if (tarolt != n) return state.SkipWithError("store failed");
        state.PauseTiming();
        minta.visszaallitas();
        state.ResumeTiming();
    }
    // Where the time goes: the read with its checks, and the store.
    state.counters["olvasasMs"] = benchmark::Counter(olvasasMs, benchmark::Counter::kAvgIterations);
    state.counters["tarolasMs"] = benchmark::Counter(tarolasMs, benchmark::Counter::kAvgIterations);
    state.counters["bizonylatok"] = tarolt;
}

void tomeges(benchmark::State &state, bool szerver)
{
    ImportMinta minta(szerver);
    if (!minta.rendben) return state.SkipWithError(minta.hiany());
    TomegesBeszuras beszuras(minta.ceges(), int(state.range(0)), minta.penztar);
    for (auto _ : state) {
        if (!beszuras()) return state.SkipWithError("insert failed");
        state.PauseTiming();
        minta.visszaallitas();
        state.ResumeTiming();
    }
}

} // namespace

static void BM_AdatImport(benchmark::State &state) { adatImport(state, false); }
BENCHMARK(BM_AdatImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same vouchers stored through the cash book's core, one by one in one transaction.
static void BM_AdatImportLimit(benchmark::State &state)
{
    ImportMinta minta(false);
    if (!minta.rendben) return state.SkipWithError(minta.hiany());
    const std::vector<Szamla> sorban = szamlak(int(state.range(0)));
    Kapcsolat &k = minta.ceges();
    for (auto _ : state) {
        Tranzakcio t(k);
        for (const Szamla &s : sorban) {
            Bizonylat b;
            b.tipus = QStringLiteral("B");
            b.datum = s.datum;
            b.ugyfelnev = s.partner;
            b.tetelek[0] = {s.szam, QStringLiteral("Kimenő számla kiegy."), QStringLiteral("kimenő számla kiegyenlítése"), s.brutto};
            b.osszesen = s.brutto;
            b.penztarId = minta.penztar;
            b.arfolyam = 1;
            if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) return state.SkipWithError("store failed");
        }
        t.jovahagyas();
        state.PauseTiming();
        minta.visszaallitas();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdatImportLimit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AdatImportTomegesLimit(benchmark::State &state) { tomeges(state, false); }
BENCHMARK(BM_AdatImportTomegesLimit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AdatImportPg(benchmark::State &state) { adatImport(state, true); }
BENCHMARK(BM_AdatImportPg)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AdatImportTomegesLimitPg(benchmark::State &state) { tomeges(state, true); }
BENCHMARK(BM_AdatImportTomegesLimitPg)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

ZSK_BENCH_MAIN(false)
