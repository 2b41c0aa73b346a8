#pragma once
// The import of settled invoices from a workbook as vouchers of the current
// desk: outgoing invoices ("KIMENO") become receipts, incoming ones ("BEJOVO")
// expenses. The column mapping and its stored settings, the read of every row
// with its checks and log, and the store of all vouchers in one transaction
// through the cash book's own numbering.

#include "tablazat.h"

#include "cashbook/bizonylat.h"
#include "cashbook/penztar.h"
#include "db/munkamenet.h"
#include "db/penz.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zsk {

enum class AdatImportMod { Kimeno, Bejovo };
// "KIMENO" / "BEJOVO".
QString AdatImportModNev(AdatImportMod m);

// The voucher fields a column may be mapped to, in the order of the page.
enum class AdatOszlop { Datum, Partner, Bizonylatszam, Brutto, Jogcim, Szoveg, Melleklet, Penznem, Arfolyam };
inline constexpr int AdatOszlopDarab = 9;

// One row that will become a voucher.
struct AdatImportSor {
    int sor = 0;      // row of the workbook
    QDate datum;
    QString ugyfelnev;
    QString bizonylatszam;
    QString jogcim;
    QString szoveg;
    Penz osszeg;      // absolute, rounded to the desk's decimals (OSSZEG1)
    QString tipus;    // "B" or "K"
    int melleklet = 1;
    double arfolyam = 0;
};

class AdatImport {
public:
    struct Beallitasok {
        QString ut;
        int elsoSor = 2;
        int utolsoSor = 2;
        std::array<QString, AdatOszlopDarab> oszlopok; // letters; empty: not mapped
        bool automatikusKihagyas = true;
        bool arfolyamBovites = true;
        QString &oszlop(AdatOszlop o) { return oszlopok[size_t(o)]; }
        const QString &oszlop(AdatOszlop o) const { return oszlopok[size_t(o)]; }
    };
    using Haladas = std::function<void(const QString &)>;

    AdatImport(Munkamenet &m, AdatImportMod mod);

    // Loads the current desk and remembers its currency and decimals. False
    // (warned) when the desk is gone or in strict mode.
    bool megnyitas();

    AdatImportMod mod() const { return m_mod; }
    const Penztar &penztar() const { return m_penztar; }
    bool forintPenztar() const { return ForintPenznem(m_penztar.penznem); }
    QString cim() const;
    QString jogcimTipp() const;
    QString alapJogcim() const;
    QString alapSzoveg() const;
    // "B" or "K" for an amount of that sign.
    QString tipus(bool negativ) const;
    // The label and the hint beside a column list; a star marks the required ones.
    QString oszlopCimke(AdatOszlop o) const;
    static QString oszlopTipp(AdatOszlop o);
    static bool kotelezo(AdatOszlop o) { return int(o) <= int(AdatOszlop::Brutto); }
    // The rate column and the rate-table option exist only for foreign-currency desks.
    bool arfolyamLathato() const { return !forintPenztar(); }

    // The remembered values of the mode ("Adatimport-KIMENO") and the last folder.
    Beallitasok betoltes() const;
    void mentes(const Beallitasok &b) const;
    QString utolsoMappa() const;
    void mappaMentes(const QString &fajl) const;

    // Page 1: reads the workbook once (through `olvasas`, which may be cancelled).
    // The message to show; empty when it may go on or the read was cancelled.
    QString fajlEllenorzes(const QString &ut, TablazatOlvasas *olvasas = nullptr);
    // Page 2: the first required field without a column, in the order of the page.
    std::optional<AdatOszlop> hianyzoOszlop(const Beallitasok &b) const;
    static QString hianyzoOszlopUzenet() { return QStringLiteral("Kérem, adja meg az oszlop betűjelét!"); }

    // Reads the rows into the preview; cell problems go to the log. False when
    // the file cannot be read (message shown).
    bool beolvasas(const Beallitasok &b, const Haladas &haladas = {});
    const QStringList &naplo() const { return m_naplo; }
    // In date order, rows of one day in workbook order.
    const std::vector<AdatImportSor> &elonezet() const { return m_elonezet; }

    // Stores the preview as new vouchers in one transaction; the count, or -1
    // after the messages (nothing stored then).
    int beemeles(const Haladas &haladas = {});

private:
    QString valtozasEllenorzes(Kapcsolat &k, const QDate &legkorabbi) const;
    // The voucher a preview row becomes, its number still to be given.
    Bizonylat bizonylat(const AdatImportSor &s) const;
    // Stores the preview under the desk's lock; the message when it was refused.
    QString tarolas(Kapcsolat &k, const std::function<void(int kesz)> &jelzes);
    // The rows [tol, ig), all of one year, in one pass: the year's numbers read
    // once, the later vouchers shifted once for all, the new ones inserted with
    // their numbers. False, with nothing written, when the year's numbers do not
    // run in date order as the numbering keeps them: then the one-pass numbers
    // could differ from what voucher-by-voucher saving gives.
    bool evTarolas(Kapcsolat &k, bool kulonSorszam, size_t tol, size_t ig, const std::function<void(int kesz)> &jelzes);
    // The rows from `tol` on, one voucher at a time.
    QString egyenkentTarolas(Kapcsolat &k, size_t tol, const std::function<void(int kesz)> &jelzes);
    // The partners, titles and texts of the vouchers into their master lists,
    // and their rates into the rate table: best effort, inside the import's
    // transaction.
    void torzsBovites(Kapcsolat &k);

    Munkamenet &m_m;
    AdatImportMod m_mod;
    Penztar m_penztar;
    Beallitasok m_olvasott;
    QStringList m_naplo;
    std::vector<AdatImportSor> m_elonezet;
    TablazatForras m_forras;
};

} // namespace zsk
