#pragma once
// The environment checks made when the main window is first shown.

#include <QSize>
#include <QString>
#include <QStringList>

namespace zsk {

// The warnings due for a screen of `meret` pixels at `dpi` dots per inch, with
// the two per-user switches "Felbontás ellenőrzés" and "DPI ellenőrzés".
QStringList KepernyoFigyelmeztetesek(QSize meret, double dpi, bool felbontasEllenorzes, bool dpiEllenorzes);
// True when the short date format does not begin with the year.
bool DatumFormatumEltero(const QString &formatum);
QString DatumFormatumKerdes(const QString &formatum);
// The main window's minimum width at a density.
int FoablakMinSzelesseg(double dpi);

} // namespace zsk
