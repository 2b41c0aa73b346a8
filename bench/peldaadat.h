#pragma once
// A company database of N generated vouchers for the benchmarks: generated once
// per size into a cache folder, then copied for each benchmark so every one
// starts from the same data.

#include "db/adatbazis.h"

#include <QTemporaryDir>
#include <memory>

namespace zsk {

struct GeneralasBeallitas;

class PeldaAdatbazis {
public:
    // Opens a fresh copy of the database with `n` vouchers on `penztarak` desks over 10 years.
    // The change log is in place but empty, as in a database the log came to
    // later; with `naplozva` every voucher's creation is in the log too.
    PeldaAdatbazis(int n, int penztarak, bool naplozva = false);
    AdatModul &modul() { return *m_modul; }
    Kapcsolat &ceges() { return m_modul->ceges(); }
    int elsoPenztar() const { return m_penztar; }
    bool rendben() const { return m_rendben; }
    // The data folder holding the copy.
    QString mappa() const { return m_dir ? m_dir->path() : QString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AdatModul> m_modul;
    int m_penztar = 0;
    bool m_rendben = false;
};

// The server engine of the benchmarks: the PostgreSQL server named as for the
// tests (ZSK_TESZT_PG_HOST, _PORT, _USER, _PASS); false when none is named.
bool PgBeallitva();
KapcsolatAdatok PgPeldaAdatok();
// The server engine's sample: zs_kasszak_benchpg<N> with N generated vouchers
// on one desk, made once and kept on the server between runs; its company
// connection is open. Null without a server or when it cannot be made.
std::unique_ptr<AdatModul> PgPeldaAdatbazis(int n, QString *adatbazis = nullptr);
// The sample's default desk.
int PeldaPenztar(Kapcsolat &k);

// The sample of N vouchers on one desk on either engine: the embedded engine's
// fresh copy, or the server engine's kept one.
class MotorMinta {
public:
    MotorMinta(int n, bool szerver);
    bool rendben() const { return m_modul && m_penztar > 0; }
    // Why there is none, for SkipWithError.
    const char *hiany() const
    {
        return m_szerver ? "no PostgreSQL server (ZSK_TESZT_PG_HOST) or no sample" : "sample database could not be made";
    }
    AdatModul &modul() { return *m_modul; }
    Kapcsolat &ceges() { return m_modul->ceges(); }
    int penztar() const { return m_penztar; }

private:
    bool m_szerver;
    std::unique_ptr<PeldaAdatbazis> m_pelda;
    std::unique_ptr<AdatModul> m_pg;
    AdatModul *m_modul = nullptr;
    int m_penztar = 0;
};

// One statement without rows through the engine's own interface (sqlite3_exec,
// PQexec); true when it succeeded.
bool NyersParancs(Kapcsolat &k, const QByteArray &sql);

} // namespace zsk

// In a benchmark: `pelda` with `n` vouchers on one desk, its connection `k` and
// desk `penztar`; skips the benchmark when the data could not be made.
#define PELDA(n)                                                  \
    PeldaAdatbazis pelda(int(n), 1);                              \
    if (!pelda.rendben()) {                                       \
        state.SkipWithError("sample database could not be made"); \
        return;                                                   \
    }                                                             \
    Kapcsolat &k = pelda.ceges();                                 \
    const int penztar = pelda.elsoPenztar();
