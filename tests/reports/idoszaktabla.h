/*
 * Builds one list row for each year and quick period code, sums the lengths in days, and can send
 * the finished list to the real print call. The first function only produces data; the second
 * wraps it in a report, adds the row count and the filter text, and hands it on. Both ends of the
 * year range count, and igEv below tolEv gives no rows and a total of 0.
 */
#pragma once
// A list for the print tests: every period code of some years with its caption,
// bounds and length in days, and its printout through the whole path.

#include "db/kapcsolat.h"
#include "db/szoveg.h"
#include "reports/idoszak.h"
#include "reports/listanyomtatas.h"
#include "reports/listariport.h"
#include "reports/szures.h"

namespace zsk::teszt {

inline ListaLeiras IdoszakTablaLeiras(int tolEv, int igEv)
{
    ListaLeiras l;
    l.cim = QStringLiteral("Gyakran használt időszakok");
    // Rows and the total are positional: their seven values must follow this column order.
    l.oszlopok = {
        {QStringLiteral("EV"), QStringLiteral("Év"), 5, Qt::AlignHCenter, QString()},
        {QStringLiteral("KOD"), QStringLiteral("Kód"), 6, Qt::AlignLeft, QString()},
        {QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 16, Qt::AlignLeft, QString()},
        {QStringLiteral("TOL"), QStringLiteral("Kezdete"), 11, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("IG"), QStringLiteral("Vége"), 11, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("UTOLSONAP"), QStringLiteral("Utolsó nap"), 12, Qt::AlignLeft, QString()},
        {QStringLiteral("NAPOK"), QStringLiteral("Napok száma"), 10, Qt::AlignRight, QStringLiteral("#,###0")},
    };
    qint64 napok = 0;
    for (int ev = tolEv; ev <= igEv; ++ev) {
        for (const GyorsIdoszak &g : GyorsIdoszakok()) {
            QDate tol(ev, 1, 1), ig;
            IdoszakHatarok(tol, ig, QString::fromLatin1(g.nev));
            // daysTo leaves out the starting day, hence the + 1: 1 to 31 January gives 30 + 1 =
            // 31.
            const qint64 hossz = tol.daysTo(ig) + 1;
            napok += hossz;
            // Qt numbers Monday 1 to Sunday 7, while NapNev gets 1 for Sunday: 7 % 7 + 1 = 1, and
            // Monday gives 2.
            l.sorok.push_back({ev, SzovegUtan(QString::fromLatin1(g.nev), u'_'), QString::fromUtf8(g.felirat), tol, ig,
                               NapNev(ig.dayOfWeek() % 7 + 1), hossz});
        }
    }
    l.osszesen = QVariantList{QVariant(), QVariant(), QStringLiteral("Összesen:"), QVariant(), QVariant(), QVariant(), napok};
    return l;
}

inline bool IdoszakTablaNyomtatas(int tolEv, int igEv)
{
    ListaRiport r(IdoszakTablaLeiras(tolEv, igEv));
    r.darabFelirat = QStringLiteral("Időszakok száma: ") + QString::number(r.lista.sorok.size());
    // The years chosen print as a filter, through the same builder a filter screen uses.
    const Kapcsolat nevtelen(KapcsolatSzerep::Ceges, QStringLiteral("zsk_idoszaktabla"));
    Feltetelek f(nevtelen);
    r.szurt = SzamTartomanySzures(f, r.szuresLeiras, QString::number(tolEv), QStringLiteral("az év"), QStringLiteral("EV"),
                                  QString::number(igEv));
    // Closes the description, so it has to follow the last condition added.
    SzuresLeirasLezaras(r.szuresLeiras);
    return ListaNyomtatas(r, QStringLiteral("Idoszakok"));
}

} // namespace zsk::teszt
