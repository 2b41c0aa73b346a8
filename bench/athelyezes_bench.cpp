// Moving an installation whose company holds N vouchers from the embedded
// engine to a PostgreSQL server (ZSK_TESZT_PG_* as for the tests), next to
// the limit: one COPY of the same vouchers into an empty table of the same
// layout. The move also makes the tables and indexes, reads every row back
// and compares the checksums.
#include "peldaadat.h"

#include "db/athelyezes.h"
#include "db/sema.h"
#include "db/szkriptek.h"

#include "benchmain.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>

using namespace zsk;

namespace {

// The sample's CEGEK row, the source connection of the limit benchmark and the cleanup on the
// server all use this one name, so they have to agree.
const QString kCeg = QStringLiteral("zs_kasszak_Bench");

void pgTorles(Kapcsolat &szerver, const QStringList &nevek)
{
    // IF EXISTS lets the first round run on a server without these databases, and FORCE ends
    // sessions still connected to one, which would otherwise make the drop fail.
    for (const QString &n : nevek) szerver.koteg(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(Azonosito(n)));
}

// The sample company with its system database in the embedded engine.
struct Minta {
    PeldaAdatbazis pelda;
    KapcsolatAdatok adatok;
    bool jo = false;
    // Each failed step returns early and leaves jo false, so callers must check it before using
    // adatok.
    explicit Minta(int n) : pelda(n, 1)
    {
        if (!pelda.rendben()) return;
        // Both connections are closed by the end of the constructor; the benchmarks reach the
        // sample afterwards through adatok alone.
        pelda.ceges().bontas();
        AdatModul &m = pelda.modul();
        adatok = m.adatok;
        // The system tables must exist before the company can be entered in CEGEK.
        if (!AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev()) || !RendszerTablakEllenorzese(m.rendszer())) return;
        m.rendszer().vegrehajtas(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)"), {QStringLiteral("Mérés Kft."), kCeg});
        m.rendszer().bontas();
        jo = true;
    }
};

} // namespace

static void BM_Athelyezes(benchmark::State &state)
{
    if (!PgBeallitva()) return state.SkipWithError("no PostgreSQL server (ZSK_TESZT_PG_HOST)");
    Minta minta(int(state.range(0)));
    if (!minta.jo) return state.SkipWithError("sample database could not be made");
    const KapcsolatAdatok cel = PgPeldaAdatok();
    Kapcsolat szerver(KapcsolatSzerep::Szerver, QStringLiteral("bench_szerver"));
    // Connected to the postgres database because PostgreSQL refuses to drop the database a session
    // is connected to.
    if (!szerver.kapcsolodas(cel, QStringLiteral("postgres"))) return state.SkipWithError("server not reachable");
    for (auto _ : state) {
        // Dropping the previous round's databases is kept out of the measured time, and each round
        // starts without them.
        state.PauseTiming();
        pgTorles(szerver, {RendszerAdatbazisNev(), kCeg});
        state.ResumeTiming();
        const AthelyezesEredmeny e = TelepitesAthelyezes(minta.adatok, cel, false);
        if (!e.sikerult) {
            state.SkipWithError(e.hiba.toStdString().c_str());
            break;
        }
    }
    // Reached after a failed round too, so what a broken move left under these names is dropped as
    // well.
    pgTorles(szerver, {RendszerAdatbazisNev(), kCeg});
}
BENCHMARK(BM_Athelyezes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_AthelyezesLimit(benchmark::State &state)
{
    if (!PgBeallitva()) return state.SkipWithError("no PostgreSQL server (ZSK_TESZT_PG_HOST)");
    Minta minta(int(state.range(0)));
    if (!minta.jo) return state.SkipWithError("sample database could not be made");
    // The vouchers as COPY text, made before the measurement.
    QByteArray szoveg;
    QString oszlopok;
    {
        Kapcsolat f(KapcsolatSzerep::Ceges, QStringLiteral("bench_forras"));
        if (!f.kapcsolodas(minta.adatok, kCeg)) return state.SkipWithError("sample not readable");
        // The names are joined in the order mezok gives them, which must be the order of SELECT *
        // below, since COPY assigns the values by position in this list.
        oszlopok = f.mezok(QStringLiteral("PENZMOZGASOK")).join(u',');
        QSqlQuery q = f.lekerdezes(QStringLiteral("SELECT * FROM PENZMOZGASOK"));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) {
                if (i) szoveg += '\t';
                // A null becomes \N, which keeps it apart from an empty text. Doubles get 17
                // significant digits, enough to read back the same value: 0.1 is written as
                // 0.10000000000000001.
                const QVariant v = q.value(i);
                if (v.isNull()) szoveg += "\\N";
                else if (v.metaType().id() == QMetaType::Double) szoveg += QByteArray::number(v.toDouble(), 'g', 17);
                else {
                    QByteArray t = v.toString().toUtf8();
                    // The backslash has to be doubled first. Done last, it would turn the \t made
                    // from a tab into \\t, which COPY reads as a backslash and the letter t.
                    t.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r");
                    szoveg += t;
                }
            }
            szoveg += '\n';
        }
    }
    const KapcsolatAdatok a = PgPeldaAdatok();
    const QString nev = QStringLiteral("zs_kasszak_benchlimit");
    Kapcsolat szerver(KapcsolatSzerep::Szerver, QStringLiteral("bench_szerver"));
    if (!szerver.kapcsolodas(a, QStringLiteral("postgres"))) return state.SkipWithError("server not reachable");
    pgTorles(szerver, {nev});
    if (!AdatbazisLetrehozas(szerver, nev)) return state.SkipWithError("database not made");
    {
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("bench_cel"));
        if (!k.kapcsolodas(a, nev) || !ScriptFuttatas(k, Szkript(Motor::Postgres, QStringLiteral("CreateTablePenzmozgasok")), true))
            return state.SkipWithError("table not made");
        PGconn *c = k.nativPg();
        const QByteArray sql = QStringLiteral("COPY PENZMOZGASOK (%1) FROM STDIN").arg(oszlopok).toUtf8();
        for (auto _ : state) {
            state.PauseTiming();
            // Emptied outside the timing, so every round loads into an empty table.
            k.koteg(QStringLiteral("TRUNCATE PENZMOZGASOK"));
            state.ResumeTiming();
            PGresult *r = PQexec(c, sql.constData());
            // Data may be sent only once the server has answered that it is waiting for COPY
            // input.
            const bool ok = PQresultStatus(r) == PGRES_COPY_IN;
            PQclear(r);
            // The whole text goes over in one call whose length is an int. The null passed to
            // PQputCopyEnd ends the copy normally; a message there would make it fail.
            if (!ok || PQputCopyData(c, szoveg.constData(), int(szoveg.size())) != 1 || PQputCopyEnd(c, nullptr) != 1) {
                state.SkipWithError(PQerrorMessage(c));
                break;
            }
            // The outcome of the COPY arrives only here, so rows the server rejects show up in
            // this result and not in the sending calls.
            r = PQgetResult(c);
            if (PQresultStatus(r) != PGRES_COMMAND_OK) state.SkipWithError(PQresultErrorMessage(r));
            // The error text belongs to the result, so it is cleared only after use. Results are
            // then read until null, because the connection takes no new command, such as the next
            // TRUNCATE, before that.
            PQclear(r);
            while ((r = PQgetResult(c))) PQclear(r);
        }
    }
    pgTorles(szerver, {nev});
}
BENCHMARK(BM_AthelyezesLimit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

ZSK_BENCH_MAIN(false)
