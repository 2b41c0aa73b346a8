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
