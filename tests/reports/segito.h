#pragma once
// Looks at the files the print output writes with the poppler tools, and
// keeps pictures of windows for a person to look at.

#include "reports/riport.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace zsk::teszt {

// The standard output of a tool; empty when it cannot run.
inline QString Futtatas(const QString &program, const QStringList &argumentumok)
{
    QProcess p;
    p.start(program, argumentumok);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString PdfSzoveg(const QString &fajl, int oldal = 0)
{
    QStringList a{QStringLiteral("-layout")};
    if (oldal > 0) a << QStringLiteral("-f") << QString::number(oldal) << QStringLiteral("-l") << QString::number(oldal);
    return Futtatas(QStringLiteral("pdftotext"), a << fajl << QStringLiteral("-"));
}

// pdffonts rows: name and whether the font is embedded.
inline std::vector<std::pair<QString, bool>> PdfBetuk(const QString &fajl)
{
    std::vector<std::pair<QString, bool>> r;
    const QStringList sorok = Futtatas(QStringLiteral("pdffonts"), {fajl}).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < sorok.size(); ++i) {
        const QStringList m = sorok[i].split(u' ', Qt::SkipEmptyParts);
        // name type... encoding emb sub uni object ID: "emb" is the fifth from the end.
        if (m.size() >= 6) r.emplace_back(m.first(), m[m.size() - 5] == QLatin1String("yes"));
    }
    return r;
}

// One page of a PDF as poppler draws it.
inline QImage PdfKep(const QString &fajl, int oldal, int dpi, const QString &mappa)
{
    const QString elotag = mappa + QStringLiteral("/lap%1").arg(oldal);
    Futtatas(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                          QString::number(oldal), QStringLiteral("-l"), QString::number(oldal),
                                          QStringLiteral("-singlefile"), fajl, elotag});
    return QImage(elotag + QStringLiteral(".png"));
}

// Lets events run until `feltetel` holds (a button pressed by its Alt key
// clicks a moment later); false after two seconds.
inline bool Bekovetkezik(const std::function<bool()> &feltetel)
{
    for (int i = 0; i < 200 && !feltetel(); ++i) QTest::qWait(10);
    return feltetel();
}

// Keeps a picture of a window in $ZSK_KEPEK_MAPPA, when it is set.
inline void Kep(QWidget &w, const QString &nev)
{
    const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA");
    if (!mappa.isEmpty()) w.grab().save(mappa + u'/' + nev + QStringLiteral(".png"));
}

// Every text of a page shows whole within its box (nothing cut with "…"), no
// two texts that share a column share a line, and a shaded band holds the
// whole of the row that starts in it: a long text wrapped and its row grew.
inline void SzovegekHelyukon(const RiportOldal &o, const QString &nev = QString())
{
    struct Tinta {
        const RiportElem *e;
        qreal bal, jobb, kozep;
    };
    std::vector<Tinta> t;
    for (const RiportElem &e : o.elemek) {
        if (e.fajta != RiportElem::Szoveg || e.szoveg.isEmpty() || e.forgatas != 0 || e.tordeles) continue;
        const qreal w = SzovegSzelesseg(e.betu, e.szoveg);
        EXPECT_LE(w, e.hely.width() + 0.01) << nev.toStdString() << ": " << e.szoveg.toStdString();
        EXPECT_FALSE(e.szoveg.contains(QChar(0x2026))) << nev.toStdString() << ": " << e.szoveg.toStdString();
        qreal bal = e.hely.left();
        if (e.igazitas & Qt::AlignRight) bal = e.hely.right() - w;
        else if (e.igazitas & Qt::AlignHCenter) bal = e.hely.center().x() - w / 2;
        t.push_back({&e, bal, bal + w, e.hely.center().y()});
    }
    for (const RiportElem &sav : o.elemek)
        if (sav.fajta == RiportElem::Kitoltes)
            for (const Tinta &e : t)
                if (e.e->hely.top() > sav.hely.top() - 0.01 && e.e->hely.top() < sav.hely.bottom() - 0.01) {
                    EXPECT_LE(e.e->hely.bottom(), sav.hely.bottom() + 0.01) << nev.toStdString() << ": " << e.e->szoveg.toStdString();
                }
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j) {
            if (t[i].jobb <= t[j].bal || t[j].jobb <= t[i].bal) continue;
            const qreal kell = 0.8 * std::min(SorMagassag(t[i].e->betu), SorMagassag(t[j].e->betu));
            EXPECT_GE(std::abs(t[i].kozep - t[j].kozep), kell)
                << nev.toStdString() << ": " << t[i].e->szoveg.toStdString() << " / " << t[j].e->szoveg.toStdString();
        }
}

} // namespace zsk::teszt
