/*
 * Turns the argument list into one Kapcsolok value and builds the text that refuses -P. The parser
 * does not read the environment itself: a separate call takes the password out and the caller
 * hands it in.
 */
#include "kapcsolok.h"

#include <QDir>

namespace zsk {

Kapcsolok KapcsolokErtelmezese(const QStringList &argumentumok, const std::optional<QString> &kornyezetiJelszo)
{
    Kapcsolok k;
    k.jelszo = kornyezetiJelszo;
    for (const QString &a : argumentumok) {
        // Values must be attached: "-s gep1" as one argument gives "GEP1", a bare "-S" an empty
        // but set server. A repeated switch overwrites the earlier value.
        if (a.left(6).compare(QStringLiteral("-RESET"), Qt::CaseInsensitive) == 0) k.reset = true;
        else if (a.left(2).compare(QStringLiteral("-U"), Qt::CaseInsensitive) == 0) k.felhasznalo = a.mid(2);
        else if (a.left(2).compare(QStringLiteral("-P"), Qt::CaseInsensitive) == 0) k.parancssoriJelszo = true;
        else if (a.left(2).compare(QStringLiteral("-S"), Qt::CaseInsensitive) == 0) k.szerver = a.mid(2).trimmed().toUpper();
    }
    return k;
}

std::optional<QString> KornyezetiJelszoAtvetele()
{
    if (!qEnvironmentVariableIsSet(kJelszoValtozo)) return std::nullopt;
    const QString j = qEnvironmentVariable(kJelszoValtozo);
    // Copied before this, as a second call finds nothing.
    qunsetenv(kJelszoValtozo);
    return j;
}

QString ParancssoriJelszoUzenet(const QString &titokFajl)
{
    // One arg() call fills both, so a "%1" inside the path stays as it is.
    return QStringLiteral("A jelszót nem lehet a parancssorban (-P) megadni, mert ott a számítógép minden felhasználója láthatja!\n\n"
                          "Adja meg a %1 környezeti változóban (például: %1=jelszó zsebkassza -S...), vagy tartósan SQLPASS értékként "
                          "a %2 fájl [General] szakaszában (a fájlt csak a tulajdonosa olvashatja)!")
        .arg(QString::fromLatin1(kJelszoValtozo), QDir::toNativeSeparators(titokFajl));
}

} // namespace zsk
