#pragma once
// The import of names (partners, titles, standard texts) from a column of a
// spreadsheet: the wizard's rules, the read with its log, and the import of
// the names not yet stored, in one transaction.

#include "tablazat.h"
#include "torzsszerk.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace zsk {

class TorzsImport {
public:
    struct Beallitasok {
        QString ut;
        int elsoSor = 2;
        int utolsoSor = 2;
        QString oszlop; // letter; empty: none chosen
        int felajanlas = 0;
    };
    struct Sor {
        QString megnevezes;
        QString tipus;
    };
    using Haladas = std::function<void(const QString &)>;

    TorzsImport(Munkamenet &m, TorzsTabla tabla);
    ~TorzsImport();

    QString cim() const;          // "Partnerek beemelése Excel-ből"
    QString oszlopCimke() const;  // "Partner neve:"
    QString elonezetCim() const;  // "Partner neve"
    int szelesseg() const;        // width of MEGNEVEZES
    static QStringList oszlopBetuk(); // "", "A" .. "IV"

    // The remembered values of the table ("Törzsimport <tábla>") and the last folder.
    Beallitasok betoltes() const;
    void mentes(const Beallitasok &b) const;
    QString utolsoMappa() const;
    void mappaMentes(const QString &fajl) const;

    // Page 1: the file is read here, once, through `olvasas` (which a cancel
    // button may stop) and kept for the read of the rows. The message to show;
    // empty when it may go on, or when the read was cancelled.
    QString fajlEllenorzes(const QString &ut, TablazatOlvasas *olvasas = nullptr);
    // Page 2: the message to show, empty when it may go on.
    QString oszlopEllenorzes(const QString &oszlop) const;

    // Reads the rows into the preview, from the workbook of page 1 when it is
    // the same file; problems go to the log. False when the file cannot be read (message shown).
    bool beolvasas(const Beallitasok &b, const Haladas &haladas = {});
    const QStringList &naplo() const { return m_naplo; }
    const std::vector<Sor> &elonezet() const { return m_elonezet; }

    // Imports the preview rows not yet stored; the count, or -1 after the error message.
    int beemeles(const Haladas &haladas = {});

private:
    Munkamenet &m_m;
    TorzsTabla m_tabla;
    QStringList m_naplo;
    std::vector<Sor> m_elonezet;
    TablazatForras m_forras;
};

} // namespace zsk
