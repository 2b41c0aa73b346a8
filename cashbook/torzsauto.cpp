/*
 * Files texts typed on vouchers as master data entries, each with a type or, as M, for both types.
 * The single-text function hands a one-element batch to the batch function, which does all the
 * work. That one first reduces the batch in memory to distinct entries, then looks up which of
 * them are stored, and last writes the new entries and the changed types in bulk.
 */
#include "torzsauto.h"

#include "db/jogok.h"
#include "db/magyar.h"
#include "db/munkamenet.h"
#include "db/rekord.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace zsk {

void TorzsAutomatikusFelvitel(Munkamenet &m, const QString &tabla, const QString &szoveg, const QString &tipus)
{
    TorzsAutomatikusFelvitelek(m, tabla, {{szoveg, tipus}});
}

void TorzsAutomatikusFelvitelek(Munkamenet &m, const QString &tabla, const std::vector<std::pair<QString, QString>> &szovegek)
{
    struct Bejegyzes {
        QString szoveg;
        QStringList tipusok; // in the order they came
        qint64 id = 0;       // the stored entry, if any
        QString tarolt;      // its type
    };
    std::vector<Bejegyzes> bejegyzesek;
    // Maps the comparison key of a text to its index in bejegyzesek. An index stays good while the
    // vector grows; a pointer into it would not.
    QHash<QByteArray, size_t> kulcsok;
    // A text that came already needs no key of its own: most of a batch's do.
    QHash<QString, size_t> voltak;
    for (const auto &[szoveg, tipus] : szovegek) {
        auto v = voltak.constFind(szoveg);
        if (v == voltak.cend()) {
            // Blank texts never become entries, so a batch of nothing but blanks ends before the
            // database is touched.
            if (szoveg.trimmed().isEmpty()) continue;
            const QByteArray kulcs = MagyarKulcs(szoveg);
            auto it = kulcsok.find(kulcs);
            if (it == kulcsok.end()) {
                it = kulcsok.insert(kulcs, bejegyzesek.size());
                bejegyzesek.push_back({szoveg, {}});
            }
            v = voltak.insert(szoveg, *it);
        }
        QStringList &t = bejegyzesek[*v].tipusok;
        // Texts with the same key collect their types here: one text sent with X, Y, X gives a
        // single entry with X, Y.
        if (!t.contains(tipus)) t << tipus;
    }
    if (bejegyzesek.empty()) return;
    try {
        Kapcsolat &k = m.ceges();
        const QString t = Azonosito(tabla);
        Darabolas(int(bejegyzesek.size()), [&](int tol, int meret) {
            QVariantList e;
            for (int i = tol; i < tol + meret; ++i) e << bejegyzesek[size_t(i)].szoveg;
            QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, TIPUS, MEGNEVEZES FROM %1 WHERE MEGNEVEZES IN (%2)").arg(t, Helyek(meret)), e);
            while (q.next()) {
                const auto it = kulcsok.constFind(MagyarKulcs(q.value(2).toString()));
                // Rows are matched by key again, since the database decides by its own comparison
                // what IN finds. The first row found for an entry wins; later ones are ignored
                // because its id is already set.
                if (it == kulcsok.cend() || bejegyzesek[*it].id) continue;
                bejegyzesek[*it].id = q.value(0).toLongLong();
                bejegyzesek[*it].tarolt = q.value(1).toString();
            }
        });
        // The rights are asked once, and only when needed.
        std::optional<bool> ujJog, modositasJog;
        auto jog = [&](std::optional<bool> &j, const char *mire) {
            if (!j) j = JogCsendes(m, Jog::Torzs(tabla, QString::fromLatin1(mire)));
            return *j;
        };
        std::vector<QVariantList> ujak;
        QVariantList mindketto;
        for (const Bejegyzes &b : bejegyzesek) {
            // Without the right to add, an unknown text is dropped, while entries already stored
            // are still handled.
            if (!b.id && !jog(ujJog, "UJ")) continue;
            // A new entry takes the type of the first; any other type makes it one for both.
            const QString tipus = b.id ? b.tarolt : b.tipusok.first();
            // The right is tested last, so it is asked only when the types really differ. New
            // entry with X, Y: stored as M when the right is there, else as X. A stored M needs no
            // change.
            const bool vegyes = tipus != u"M" && std::any_of(b.tipusok.begin(), b.tipusok.end(), [&](const QString &x) { return x != tipus; })
                && jog(modositasJog, "MODOSIT");
            // BUILDNO 1 is what an insert with 0 followed by the type change below would give.
            if (!b.id) ujak.push_back({vegyes ? QStringLiteral("M") : tipus, b.szoveg, vegyes ? 1 : 0});
            else if (vegyes) mindketto << b.id;
        }
        TobbSorosBeszuras(k, QStringLiteral("INSERT INTO %1 (TIPUS, MEGNEVEZES, BUILDNO)").arg(t), ujak);
        Darabolas(int(mindketto.size()), [&](int tol, int meret) {
            k.vegrehajtas(QStringLiteral("UPDATE %1 SET TIPUS = 'M', BUILDNO = BUILDNO + 1 WHERE ID IN (%2)").arg(t, Helyek(meret)),
                          mindketto.mid(tol, meret));
        });
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
    }
}

} // namespace zsk
