/*
 * Converts window sizes and list column layouts between their stored text and usable values, and
 * applies a stored layout to a column order. Nothing here keeps state or reports errors: a number
 * that does not parse is left unset and the rest of the entry still counts.
 */
#include "elrendezes.h"

namespace zsk {

AblakMeret AblakMeretErtelmezes(const QString &ertek)
{
    AblakMeret m;
    if (ertek.isEmpty()) return m;
    m.ures = false;
    if (ertek == u"MAX") {
        m.maximalis = true;
        return m;
    }
    // Without an x the whole text is the width, so "800" sets only that. Text such as "abc" sets
    // neither size, yet ures is already false by then.
    const qsizetype x = ertek.indexOf(u'x');
    bool ok = false;
    const int w = (x < 0 ? ertek : ertek.left(x)).toInt(&ok);
    if (!ok) return m;
    m.szelesseg = w;
    if (x < 0) return m;
    const int h = ertek.mid(x + 1).toInt(&ok);
    if (ok) m.magassag = h;
    return m;
}

QString AblakMeretSzoveg(bool maximalis, int szelesseg, int magassag)
{
    if (maximalis) return QStringLiteral("MAX");
    return QString::number(szelesseg) + u'x' + QString::number(magassag);
}

std::vector<OszlopElrendezes> GridParameterErtelmezes(const QString &ertek)
{
    std::vector<OszlopElrendezes> r;
    QString maradek = ertek;
    int pozicio = 0;
    while (!maradek.isEmpty()) {
        const qsizetype p = maradek.indexOf(u'|');
        const QString bejegyzes = p < 0 ? maradek : maradek.left(p);
        // The closing bar leaves an empty remainder, which ends the loop, so "A&10|" gives one
        // entry and not two.
        maradek = p < 0 ? QString() : maradek.mid(p + 1);
        OszlopElrendezes o;
        const qsizetype e = bejegyzes.indexOf(u'&');
        o.mezo = e < 0 ? bejegyzes : bejegyzes.left(e);
        o.pozicio = pozicio++;
        if (e >= 0) {
            bool ok = false;
            const int w = bejegyzes.mid(e + 1).toInt(&ok);
            if (ok) o.szelesseg = w;
        }
        r.push_back(o);
    }
    return r;
}

QString GridParameterSzoveg(const std::vector<std::pair<QString, int>> &lathatoOszlopok)
{
    QString s;
    for (const auto &[mezo, w] : lathatoOszlopok) s += mezo + u'&' + QString::number(w) + u'|';
    return s;
}

QStringList GridParameterAlkalmazas(const QStringList &mezok, const QString &ertek,
                                    std::vector<std::pair<QString, int>> *szelessegek)
{
    QStringList sorrend = mezok;
    for (const OszlopElrendezes &o : GridParameterErtelmezes(ertek)) {
        const qsizetype i = sorrend.indexOf(o.mezo);
        if (i < 0) continue;
        // Moving a field to a position, as a dataset's field index is set.
        const qsizetype cel = std::min<qsizetype>(o.pozicio, sorrend.size() - 1);
        // Moves are made in layout order, each on the result of the one before. With A, B, C and
        // "C&5|B&7|", C goes to 0 giving C, A, B, then B goes to 1 giving C, B, A.
        sorrend.move(i, cel);
        if (o.szelesseg && szelessegek) szelessegek->emplace_back(o.mezo, *o.szelesseg);
    }
    return sorrend;
}

} // namespace zsk
