#pragma once
// The display settings of the chart screen kept per user (section "Grafikon"),
// the texts of the marks and the place of the picture on the printed page.

#include "cashbook/grafikon.h"

#include <QColor>
#include <QRectF>
#include <array>

namespace zsk {

enum class GrafikonStilus { Oszlop, Vonal, Terulet, Kor };

// "OSZLOP", "VONAL", "TERULET", "KOR"; anything unknown reads as bars.
QString GrafikonStilusKulcs(GrafikonStilus s);
GrafikonStilus GrafikonStilusKulcsbol(const QString &kulcs);

struct GrafikonBeallitas {
    GrafikonLista lista = GrafikonLista::Forgalom;
    GrafikonBontas bontas = GrafikonBontas::Havi;
    bool haromD = true;
    bool ertekJel = true;                      // marks show values, otherwise percentages
    GrafikonStilus stilus = GrafikonStilus::Oszlop;
    bool pontonkentSzin = true;                // every bar or slice in its own colour
    VillamTipus villam = VillamTipus::Jogcim;
    int osszehasonlitas = 0;                   // earlier years, 0..3
    // Slot 0 is the year three before the chosen one, slot 3 the chosen year.
    std::array<QColor, 4> szinek;
    std::array<bool, 4> jelek{true, true, true, true};

    GrafikonBeallitas();
    // The stored values of mode `mod` ("NORMAL"); missing or unknown ones keep their defaults.
    static GrafikonBeallitas betoltes(const QString &mod);
    void mentes(const QString &mod) const;
};

// The slot of series `i` of `darab` (oldest first): the last one is the chosen year.
inline int GrafikonSlot(int i, int darab) { return 4 - darab + i; }

// The text of a mark: the value in "#,###0" (the unit behind it for the pie),
// or its share of `osszes` with one decimal and "%".
QString GrafikonJelSzoveg(Penz ertek, Penz osszes, bool ertekJel, const QString &egyseg, bool kor);

// What the shares of series `s` are taken of: for the pie the slices drawn
// (positive values only) so they add to 100 %; otherwise the sum of absolute
// values so no share exceeds 100 % or takes the sign of the others.
Penz GrafikonJelAlap(const GrafikonSorozat &s, bool kor);

// The picture on the page, millimetres from the paper's corner: within the
// margins less 1 mm, keeping the picture's proportions; at the top left
// corner, or in the middle of that area when `kozepre`.
QRectF GrafikonKepHelye(const QSizeF &papir, double bal, double jobb, double felso, double also, const QSizeF &kep, bool kozepre);

} // namespace zsk
