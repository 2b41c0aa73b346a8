/*
 * Checks and texts about the screen and the Windows date format; they only return results, and
 * showing them is left to the caller.
 */
#include "kepernyo.h"

#include <cmath>

namespace zsk {

QStringList KepernyoFigyelmeztetesek(QSize meret, double dpi, bool felbontasEllenorzes, bool dpiEllenorzes)
{
    QStringList r;
    if ((meret.width() < 1024 || meret.height() < 600) && felbontasEllenorzes)
        r << QStringLiteral("FIGYELEM!\rÖn olyan alacsony képernyőfelbontást használ, mellyel a program nem használható!\r"
                            "A program futtatásához legalább 1024x600 képernyőfelbontás szükséges!");
    if (dpi > 96 && dpiEllenorzes) {
        const double f = dpi / 96.0;
        // At 120 DPI f is 1.25, so the limit is 1280x750. A screen of exactly that size still gets
        // the warning, unlike the 1024x600 test above, which accepts its limit.
        if (meret.width() <= std::lround(f * 1024) || meret.height() <= std::lround(f * 600))
            r << QStringLiteral("FIGYELEM!\r\rÖn a Windows-t jelenleg nem az alapbeállítás szerinti betűmérettel használja, ezért egyes ablakok nem fognak kiférni a képernyőre, illetve egyéb megjelenítési hibákat tapasztalhat!\r\r"
                                "A megjelenítési hibák elhárításához állítsa vissza a Windows-t a normál (100%-os vagy 96 DPI-s) betűméretre, majd indítsa újra számítógépét!");
    }
    return r;
}

bool DatumFormatumEltero(const QString &formatum)
{
    // "yyyy.MM.dd." and "yy-M-d" pass, while "dd/MM/yyyy" and an empty format count as different.
    return formatum.left(2).toUpper() != u"YY";
}

QString DatumFormatumKerdes(const QString &formatum)
{
    return QStringLiteral("A Windows jelenlegi dátumformátuma (") + formatum
        + QStringLiteral(") eltér a magyar dátumformátumtól (yyyy.MM.dd.)!\r"
                         "Módosítsa a Windows területi beállítását, amennyiben szeretné, hogy a dátumok megjelenítése év-hó-nap szerint történjen!\r\r"
                         "Szeretné, hogy ez az üzenet a program következő indulásakor is megjelenjen?");
}

int FoablakMinSzelesseg(double dpi)
{
    // The width is 900 pixels at 96 DPI and grows with the density: 120 DPI gives 1125.
    return int(std::lround(900.0 * dpi / 96.0));
}

} // namespace zsk
