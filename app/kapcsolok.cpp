/*
 * Turns the command-line arguments into a Kapcsolok value.
 */
#include "kapcsolok.h"

namespace zsk {

Kapcsolok KapcsolokErtelmezese(const QStringList &argumentumok)
{
    Kapcsolok k;
    // A repeated switch overwrites the earlier value. "-Uabc" gives "abc", and "-U" alone gives an
    // empty text that still counts as given.
    for (const QString &a : argumentumok) {
        if (a.left(6).compare(QStringLiteral("-RESET"), Qt::CaseInsensitive) == 0) k.reset = true;
        else if (a.left(2).compare(QStringLiteral("-U"), Qt::CaseInsensitive) == 0) k.felhasznalo = a.mid(2);
        else if (a.left(2).compare(QStringLiteral("-P"), Qt::CaseInsensitive) == 0) k.jelszo = a.mid(2);
        else if (a.left(2).compare(QStringLiteral("-S"), Qt::CaseInsensitive) == 0) k.szerver = a.mid(2).trimmed().toUpper();
    }
    return k;
}

} // namespace zsk
