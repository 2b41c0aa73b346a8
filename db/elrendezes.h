#pragma once
// The two layout memories kept in the local store: window sizes (section
// AblakMeret) and list column layouts (section GridParameter).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zsk {

// "MAX", or width + "x" + height. A value that does not parse sets nothing;
// "800x" sets the width only (the height part fails after the width is set).
struct AblakMeret {
    bool ures = true;       // nothing stored: the window stays as designed
    bool maximalis = false;
    std::optional<int> szelesseg;
    std::optional<int> magassag;
};
AblakMeret AblakMeretErtelmezes(const QString &ertek);
QString AblakMeretSzoveg(bool maximalis, int szelesseg, int magassag);

// One entry of a stored list layout: the field goes to `pozicio`, with its width
// in characters when that parsed.
struct OszlopElrendezes {
    QString mezo;
    int pozicio = 0;
    std::optional<int> szelesseg;
};
// "A&10|GONE&5|B&7|": every entry uses up a position, whether its field exists or not.
std::vector<OszlopElrendezes> GridParameterErtelmezes(const QString &ertek);
// The visible columns in display order as "FIELD&width|...".
QString GridParameterSzoveg(const std::vector<std::pair<QString, int>> &lathatoOszlopok);

// Applies a stored layout to a column order: returns the new order of `mezok`
// (fields named in the layout move to their positions, the rest keep their
// relative order) and fills `szelessegek` for the fields whose width parsed.
QStringList GridParameterAlkalmazas(const QStringList &mezok, const QString &ertek,
                                    std::vector<std::pair<QString, int>> *szelessegek = nullptr);

} // namespace zsk
