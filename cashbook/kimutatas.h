#pragma once
// The summaries of the cash desks without widgets: the turnover of a period
// per desk ("Pénztár forgalom összesítő") and the balances on a reference day
// ("Pénztár egyenlegek"), their filters, totals in a common currency, the
// client-side sorting and search of their lists, and what the printout and
// the workbook take from them.

#include "db/penz.h"
#include "reports/listaleiras.h"
#include "reports/szures.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace zsk {

class Kapcsolat;

// ---- shared by the summary lists ----

// Orders two cell values: money, numbers and dates by value, texts in
// Hungarian order; an empty cell comes first.
int ErtekOsszehasonlitas(const QVariant &a, const QVariant &b);
// Stable sort of list rows by the cell in `oszlop`.
void SorokRendezese(std::vector<QVariantList> &sorok, int oszlop, bool csokkeno);
// The first row whose cell in `oszlop`, as displayed in `formatum`, begins with
// `minta` (letter case ignored); -1 when none.
int SorKereses(const std::vector<QVariantList> &sorok, int oszlop, const QString &formatum, const QString &minta);

// The currency all rows share, compared without letter case, written as the
// first row writes it; empty when they differ or there are no rows.
QString KozosPenznem(const QStringList &penznemek);

// A workbook column letter of a 0-based column: A..Z, AA..AZ, BA...
QString ExcelOszlopBetu(int oszlop);

// Amount times rate in whole forints, halves away from zero.
Penz ForintErtek(Penz osszeg, double arfolyam);

// The check lists of the summary filters: cash desks and currencies. The
// desks' box is locked for a user with denied desks.
struct PenztarPenznemSzures {
    TSzuresCsopArray penztarak;
    TSzuresCsopArray penznemek;
    void torles();
};

// The group conditions on "p.id" (or the denied desks) and "p.penznem".
bool PenztarPenznemFeltetelek(Feltetelek &f, QStringList &leiras, const PenztarPenznemSzures &sz,
                              const QList<qint64> &tiltott);

// ---- turnover summary ----

struct ForgalomSzures : PenztarPenznemSzures {
    QDate tol, ig;                  // null: no bound
    int nevMod = Pontosan;
    QString nev;
    int bizonylatszamMod = Kezdodik;
    QString bizonylatszam;
    int jogcimMod = Pontosan;
    QString jogcim;
    int szovegMod = Pontosan;
    QString szoveg;

    // Everything cleared, the ticks removed (the lists themselves stay).
    void torles();
};

struct ForgalomSor {
    int id = 0;
    QString megnevezes;
    QString penznem;
    Penz bevetel, kiadas;
    Penz forgalom() const { return bevetel - kiadas; }
};

// The fields of the list in their order; the values of a row in the same order.
enum class FO { Id, Megnevezes, SumBevetel, SumKiadas, SumForgalom, Penznem, Darab };
QList<ListaOszlop> ForgalomOszlopok();

class ForgalomOsszesito {
public:
    // One row per desk with at least one voucher that is not spoiled and
    // passes the filter; `tiltott` are the desks denied to the user.
    void epites(Kapcsolat &k, const ForgalomSzures &sz, const QList<qint64> &tiltott);

    const std::vector<ForgalomSor> &sorok() const { return m_sorok; }
    std::vector<QVariantList> ertekek() const;
    const QStringList &leiras() const { return m_leiras; }
    bool szurt() const { return m_szurt; }

    // Totals only while every row has the same currency.
    QString kozosPenznem() const { return m_kozos; }
    Penz bevetelOsszesen() const { return m_bevetel; }
    Penz kiadasOsszesen() const { return m_kiadas; }
    // The totals row of the workbook and the printout (one value per field); none without a common currency.
    std::optional<QVariantList> osszesenSor() const;
    // "Pénztár forgalom összesítő (3 pénztár)"
    QString cim() const;

private:
    std::vector<ForgalomSor> m_sorok;
    QStringList m_leiras;
    bool m_szurt = false;
    QString m_kozos;
    Penz m_bevetel, m_kiadas;
};

// What the printout shows: desk, currency, receipts, expenses, turnover, the
// "Összesen:" band with a common currency. `sorrend` gives the rows in screen order.
ListaLeiras ForgalomNyomtatasLeiras(const ForgalomOsszesito &o, const std::vector<QVariantList> &sorrend);

// ---- balances overview ----

using EgyenlegSzures = PenztarPenznemSzures;

struct EgyenlegAttekintesSor {
    int id = 0;
    QString megnevezes;
    Penz egyenleg;
    QString penznem;
    std::optional<double> arfolyam;   // latest rate on or before the day
    QDate arfolyamDatum;
    Penz egyenlegBase;                // in forint
    QDate lezart;                     // closed until
    int tizedesek = 0;
    Penz nyito, nyitoBase;
};

enum class EO { Megnevezes, Egyenleg, Penznem, Arfolyam, ArfolyamDatum, EgyenlegBase, Lezart, Id, Tizedesek, Darab };
QList<ListaOszlop> EgyenlegOszlopok();

// The forint value of a desk's balance: forint desks their balance; without a
// rate (or rate 0) and no movement the opening forint balance; otherwise the
// balance times the rate (missing: 0) in whole forints.
Penz EgyenlegForintban(const EgyenlegAttekintesSor &s);

class EgyenlegAttekintes {
public:
    // Every desk that passes the filter, with its balance at the end of `fordulonap`.
    void epites(Kapcsolat &k, const QDate &fordulonap, const EgyenlegSzures &sz, const QList<qint64> &tiltott);

    const std::vector<EgyenlegAttekintesSor> &sorok() const { return m_sorok; }
    std::vector<QVariantList> ertekek() const;
    const QStringList &leiras() const { return m_leiras; }
    bool szurt() const { return m_szurt; }
    QDate fordulonap() const { return m_nap; }

    QString kozosPenznem() const { return m_kozos; }
    Penz egyenlegOsszesen() const { return m_egyenleg; }   // with a common currency only
    Penz forintOsszesen() const { return m_forint; }       // always
    // "Pénztár egyenlegek (2024.03.31.)"
    QString cim() const;

private:
    std::vector<EgyenlegAttekintesSor> m_sorok;
    QStringList m_leiras;
    bool m_szurt = false;
    QDate m_nap;
    QString m_kozos;
    Penz m_egyenleg, m_forint;
};

// The workbook's totals row, one value per field: a SUM formula over the data
// rows (ExcelKeplet, the total as its saved result) under EGYENLEGBASE always,
// under EGYENLEG with a common currency.
// `irasiSorrend`: the fields (EO) of the written columns in their order.
QVariantList EgyenlegExcelOsszesen(const EgyenlegAttekintes &e, const QList<int> &irasiSorrend, int adatSorok);
// The printout: name, balance, currency, rate, rate date, forint value, closed until.
ListaLeiras EgyenlegNyomtatasLeiras(const EgyenlegAttekintes &e, const std::vector<QVariantList> &sorrend);

} // namespace zsk
