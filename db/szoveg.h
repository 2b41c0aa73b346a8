#pragma once
// Text rules shared by every subsystem: SQL literals and LIKE patterns, the
// version build number, file names and small text cuts.

#include <QDate>
#include <QString>

namespace zsk {

// The text with every single quote doubled. With `minta` the result is turned
// into a LIKE pattern in the bracket form: "%" -> "[%]", "_" -> "[_]", then "**"
// stands for a literal asterisk, every other "*" becomes "%" and "?" becomes "_".
// Kept for descriptions and for code that shows SQL; values reach the database
// only as bound parameters (see LikeMinta).
QString SQLSzoveg(const QString &szoveg, bool minta = false);

// The user's pattern ("*" and "?" wildcards, "**" a literal asterisk) as a LIKE
// pattern for a bound parameter with ESCAPE '\': the user's own %, _ and \ match
// themselves.
QString LikeMinta(const QString &szoveg);
inline constexpr char16_t LikeVedo = u'\\';

// '3/7/2024' for 7 March 2024 (quotes included, month first, no leading zeros).
QString SQLDatum(const QDate &datum);

// `szam` with the local decimal separator(s) replaced by the server's.
QString SQLTizedes(const QString &szam, QChar helyiJel = u',', QChar szerverJel = u'.');

// The part after the last "." as a whole number; 0 when it is not a number.
int VerzioBuild(const QString &verzio);

// Double quote, backslash, slash, vertical bar, <, colon, asterisk and question
// mark become "_", tabs are removed; ">" stays.
QString FajlnevTisztitas(const QString &szoveg);

// The part after the first `c`; the whole text when `c` does not occur.
QString SzovegUtan(const QString &szoveg, QChar c);
// The part before the first `c`; empty when `c` does not occur.
QString SzovegElott(const QString &szoveg, QChar c);
// The path up to and including its last separator (backslash or slash); empty without one.
QString MappaResz(const QString &ut);
// The date in the program's short format with every non-digit removed: 20240307.
QString DatumSzamjegyek(const QDate &datum);
// "1" / "0".
inline QString FlagSzoveg(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// The short date format the program uses.
inline QString RovidDatumFormatum() { return QStringLiteral("yyyy.MM.dd."); }
// The short date format the program shows dates in while it runs (blanks removed).
inline QString RovidDatumFormatumHelyi() { return RovidDatumFormatum().remove(u' '); }

} // namespace zsk
