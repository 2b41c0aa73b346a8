#pragma once
// Hungarian text comparison as the databases use it: letter case ignored
// ("Á" equals "á"), accents significant ("a" differs from "á"), Hungarian
// alphabetical order (the digraphs cs, dz, dzs, gy, ly, ny, sz, ty, zs are
// letters of their own; "cukor" sorts before "csak").

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zsk {

// <0, 0 or >0 like strcmp.
int MagyarOsszehasonlitas(QStringView a, QStringView b);

// The version of the comparison: its own rules and the Unicode tables of Qt
// that case folding takes. The embedded engine keeps it in each database and
// rebuilds the indexes over texts when it changes. Raise kMagyarSzabalyVerzio
// with every change of the order.
inline constexpr int kMagyarSzabalyVerzio = 1;
int MagyarRendezesVerzio();

// The sort key of a text: keys compare byte by byte as the texts compare above,
// and two texts are equal exactly when their keys are. For sets and sorts of
// many names, where comparing pair by pair would rebuild the weights each time.
QByteArray MagyarKulcs(QStringView s);

// LIKE with % and _ wildcards; `vedo` (if not null) makes the next character literal.
// Case-insensitive, accent-sensitive, character by character.
bool MagyarLike(QStringView minta, QStringView szoveg, QChar vedo = QChar());

} // namespace zsk
