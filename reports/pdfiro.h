#pragma once
// A PDF without font programs: the texts name their fonts (with the widths
// the reader needs) and the reader supplies the faces. Qt's PDF engine always
// embeds, so this small writer serves "PDF AutoEmbedFonts" = "0".

#include "riport.h"

namespace zsk {

bool PdfIrasBeagyazasNelkul(const std::vector<RiportOldal> &oldalak, Tajolas t, const QString &fajl,
                            const QString &dokumentumNev, Papir papir = Papir::A4);

// The single byte a character takes in the texts of such a file (Windows
// Latin 1 with the Hungarian double-acute letters in place of õ, û, Õ, Û);
// '?' when it has none.
char PdfKarakter(QChar c);

} // namespace zsk
