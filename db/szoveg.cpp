/*
 * Small text conversions that share no state and depend only on their arguments. The two pattern
 * builders walk the text from left to right and look one character ahead for a doubled asterisk;
 * the cutting functions rest on indexOf or lastIndexOf giving -1 when nothing is found.
 */
#include "szoveg.h"

namespace zsk {

QString SQLSzoveg(const QString &szoveg, bool minta)
{
    QString s = szoveg;
    s.replace(u'\'', QStringLiteral("''"));
    if (!minta) return s;
    QString r;
    r.reserve(s.size() + 8);
    // For example "5%**a*" becomes "5[%]*a%".
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'%') r += QStringLiteral("[%]");
        else if (c == u'_') r += QStringLiteral("[_]");
        else if (c == u'*' && i + 1 < s.size() && s[i + 1] == u'*') { r += u'*'; ++i; }
        else if (c == u'*') r += u'%';
        else if (c == u'?') r += u'_';
        else r += c;
    }
    return r;
}

QString LikeMinta(const QString &szoveg)
{
    QString r;
    r.reserve(szoveg.size() + 8);
    for (qsizetype i = 0; i < szoveg.size(); ++i) {
        const QChar c = szoveg[i];
        // The escape character is itself escaped, or it would take away the meaning of the
        // character after it. Pairs are taken from the left, so "***" becomes "*%".
        if (c == u'%' || c == u'_' || c == QChar(LikeVedo)) { r += QChar(LikeVedo); r += c; }
        else if (c == u'*' && i + 1 < szoveg.size() && szoveg[i + 1] == u'*') { r += u'*'; ++i; }
        else if (c == u'*') r += u'%';
        else if (c == u'?') r += u'_';
        else r += c;
    }
    return r;
}

QString SQLDatum(const QDate &d)
{
    return QStringLiteral("'%1/%2/%3'").arg(d.month()).arg(d.day()).arg(d.year());
}

QString SQLTizedes(const QString &szam, QChar helyiJel, QChar szerverJel)
{
    if (helyiJel == szerverJel) return szam;
    QString s = szam;
    s.replace(helyiJel, szerverJel);
    return s;
}

int VerzioBuild(const QString &verzio)
{
    const qsizetype p = verzio.lastIndexOf(u'.');
    bool ok = false;
    // Without a dot p is -1 and mid(0) takes the whole text: "1.4.27" gives 27, "27" gives 27 and
    // "1.4b" gives 0.
    const int n = verzio.mid(p + 1).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString FajlnevTisztitas(const QString &szoveg)
{
    QString r;
    r.reserve(szoveg.size());
    for (QChar c : szoveg) {
        switch (c.unicode()) {
        case u'"': case u'\\': case u'/': case u'|': case u'<': case u':': case u'*': case u'?':
            r += u'_';
            break;
        case u'\t':
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString SzovegUtan(const QString &szoveg, QChar c)
{
    const qsizetype p = szoveg.indexOf(c);
    return p < 0 ? szoveg : szoveg.mid(p + 1);
}

QString SzovegElott(const QString &szoveg, QChar c)
{
    const qsizetype p = szoveg.indexOf(c);
    return p < 0 ? QString() : szoveg.left(p);
}

QString MappaResz(const QString &ut)
{
    // The later of the two separators wins, so mixed paths work: "C:\a/b.txt" gives "C:\a/".
    const qsizetype p = std::max(ut.lastIndexOf(u'\\'), ut.lastIndexOf(u'/'));
    return p < 0 ? QString() : ut.left(p + 1);
}

QString DatumSzamjegyek(const QDate &datum)
{
    // An invalid date formats as an empty text, so the result is empty too.
    const QString s = datum.toString(RovidDatumFormatum());
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

} // namespace zsk
