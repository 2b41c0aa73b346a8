#pragma once
// The printout of a list: page header with the company lines, title, date and
// count caption; the filter description on the first page; column headings;
// detail rows with optional shading of every second row and guide lines;
// struck-through rows; the totals band; "page/pages oldal" at the foot,
// optionally with a text on its left.

#include "listaleiras.h"
#include "riport.h"

#include <QDate>
#include <QStringList>

namespace zsk {

class Kapcsolat;

// The check boxes of the small print options screen of a list, kept in the
// section "Nyomtatás" under stem + "_dátum", "_rácsozás", "_satírozás".
struct ListaNyomtatasOpciok {
    bool datum = true;       // "Lista dátumának megjelenítése"
    bool racsozas = false;   // "Sor segéd rácsozás"
    bool satirozas = true;   // "Sor segéd satírozás"

    static ListaNyomtatasOpciok betoltes(const QString &torzs);
    void mentes(const QString &torzs) const;
    friend bool operator==(const ListaNyomtatasOpciok &, const ListaNyomtatasOpciok &) = default;
};

class ListaRiport : public Riport {
public:
    explicit ListaRiport(ListaLeiras lista, Tajolas t = Tajolas::Allo);

    Tajolas tajolas() const override { return m_tajolas; }
    std::vector<RiportOldal> oldalak() const override;

    ListaLeiras lista;
    ListaNyomtatasOpciok opciok;
    QString sor1, sor2;              // "Lista 1.sor", "Lista 2.sor"
    QString darabFelirat;            // the count caption the list builds
    QString labSzoveg;               // left in the foot of every page when not empty
    QDate datum;                     // printing date; today when null
    QStringList szuresLeiras;        // finished description; printed when `szurt`
    bool szurt = false;
    QColor satirozasSzin;            // "Lista nyomtatás brush" of the scheme when invalid
    qreal betuMeret = 9.0;           // detail rows, points

private:
    Tajolas m_tajolas;
};

// Reads "Lista 1.sor" and "Lista 2.sor" of the company settings into the report.
void ListaFejlecBetoltes(Kapcsolat &ceges, ListaRiport &r);

} // namespace zsk
