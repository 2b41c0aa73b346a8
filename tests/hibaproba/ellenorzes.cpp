/*
 * Looks for damage in a database and returns it as texts, an empty list meaning that none was
 * found. The numbering and the yearly totals are worked out afresh from the voucher rows, then
 * held against the desks' start numbers and the stored totals. The file's structure and the change
 * log are left to the engine's and the log's own checks. The functions share no state and need no
 * order among them; none catches what a query throws, so a failed read reaches the caller instead
 * of passing for a clean result.
 */
#include "ellenorzes.h"

#include "db/kapcsolat.h"
#include "db/naplo.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace zsk::hibaproba {

QStringList FajlEpsege(Kapcsolat &k)
{
    if (k.motor() != Motor::Sqlite) return {};
    QStringList r;
    // SQLite answers with the single row "ok" for a sound file, otherwise with a row for each
    // problem, so whatever differs from "ok" is a fault.
    QSqlQuery q = k.lekerdezes(QStringLiteral("PRAGMA integrity_check"));
    while (q.next())
        if (q.value(0).toString() != u"ok") r << k.adatbazis() + QStringLiteral(": ") + q.value(0).toString();
    return r;
}

// Collects the vouchers by sequence, finds each desk's first year, then sorts and walks each
// sequence. A sequence yields one text at most, its first fault.
QStringList SorszamHezagok(Kapcsolat &ceges)
{
    struct Beallitas {
        bool kulon = false;
        int bev = 1, kia = 1;
    };
    std::map<int, Beallitas> penztarak;
    {
        QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT ID, BKKULONSORSZAM, INDSORSZAMBEV, INDSORSZAMKIA FROM PENZTARAK"));
        while (q.next()) penztarak[q.value(0).toInt()] = {q.value(1).toInt() == 1, q.value(2).toInt(), q.value(3).toInt()};
    }
    struct Sor {
        QDate datum;
        QString tipus;
        int sorszam;
        qint64 id;
    };
    // One sequence: desk, year and (numbered apart) type.
    std::map<std::tuple<int, int, QString>, std::vector<Sor>> sorozatok;
    // Spoiled vouchers are read as well: they keep their numbers, so leaving them out would show
    // gaps.
    QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT ID, PENZTARID, DATUM, TIPUS, SORSZAM FROM PENZMOZGASOK"));
    while (q.next()) {
        const int p = q.value(1).toInt();
        const QDate d = DatumErtek(q.value(2));
        const QString tipus = q.value(3).toString();
        // A shared sequence carries an empty type in its key. A desk without a row in PENZTARAK
        // gets the defaults here: one sequence, starting at 1.
        sorozatok[{p, d.year(), penztarak[p].kulon ? tipus : QString()}].push_back({d, tipus, q.value(4).toInt(), q.value(0).toLongLong()});
    }
    // The year of each desk's first voucher takes the start numbers.
    std::map<int, int> elsoEv;
    // The first year is the desk's, not the type's: with receipts from 2022 and expenses only from
    // 2023, the expenses must start at 1.
    for (const auto &[kulcs, sorok] : sorozatok) {
        const auto &[p, ev, tipus] = kulcs;
        if (!elsoEv.contains(p) || ev < elsoEv[p]) elsoEv[p] = ev;
    }
    QStringList r;
    for (auto &[kulcs, sorok] : sorozatok) {
        const auto &[p, ev, tipus] = kulcs;
        // Date goes before number, so numbers running against the dates surface as a wrong start
        // or step. The id settles the order of a number repeated on one day.
        std::sort(sorok.begin(), sorok.end(), [](const Sor &a, const Sor &b) {
            return std::tie(a.datum, a.sorszam, a.id) < std::tie(b.datum, b.sorszam, b.id);
        });
        const Beallitas &b = penztarak[p];
        // With start numbers 10 (BEV) and 5 (KIA), the first year expects 5 for expenses numbered
        // apart and 10 for receipts or a shared sequence.
        const int kezdo = ev != elsoEv[p] ? 1 : b.kulon && tipus != u"B" ? b.kia : b.bev;
        const QString nev = QStringLiteral("desk %1, %2%3").arg(p).arg(ev).arg(tipus.isEmpty() ? QString() : u' ' + tipus);
        if (sorok.front().sorszam != kezdo) {
            r << nev + QStringLiteral(": starts at %1 (voucher %2), not at %3").arg(sorok.front().sorszam).arg(sorok.front().id).arg(kezdo);
            continue;
        }
        for (size_t i = 1; i < sorok.size(); ++i) {
            // Both a gap (2, 4) and a repeat (2, 2) fail this.
            if (sorok[i].sorszam != sorok[i - 1].sorszam + 1) {
                r << nev + QStringLiteral(": %1 on %2 (voucher %3) follows %4 on %5 (voucher %6)")
                              .arg(sorok[i].sorszam).arg(sorok[i].datum.toString(Qt::ISODate)).arg(sorok[i].id)
                              .arg(sorok[i - 1].sorszam).arg(sorok[i - 1].datum.toString(Qt::ISODate)).arg(sorok[i - 1].id);
                break;
            }
        }
    }
    return r;
}

QStringList EvesOsszegElteresek(Kapcsolat &ceges)
{
    using Kulcs = std::tuple<int, int, double>;
    using Ertek = std::pair<qint64, qint64>;
    std::map<Kulcs, Ertek> friss, tarolt;
    {
        QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT PENZTARID, DATUM, ARFOLYAM, BEVETEL, KIADAS FROM PENZMOZGASOK WHERE RONTOTT IS NULL"));
        while (q.next()) {
            // A new key starts from zero; receipts of 500 and expenses of 200 in two vouchers give
            // 300 in 2.
            Ertek &e = friss[{q.value(0).toInt(), DatumErtek(q.value(1)).year(), q.value(2).toDouble()}];
            e.first += q.value(3).toLongLong() - q.value(4).toLongLong();
            ++e.second;
        }
    }
    {
        QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT PENZTARID, EV, ARFOLYAM, OSSZEG, DARAB FROM PENZMOZGAS_EVOSSZEG"));
        while (q.next()) tarolt[{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()}] = {q.value(3).toLongLong(), q.value(4).toLongLong()};
    }
    QStringList r;
    auto szoveg = [](const std::map<Kulcs, Ertek> &m, const Kulcs &k) {
        const auto it = m.find(k);
        return it == m.end() ? QStringLiteral("none") : QStringLiteral("%1 in %2 vouchers").arg(it->second.first).arg(it->second.second);
    };
    // The keys of both sides, each once, so that a total missing from either is noticed.
    std::vector<Kulcs> kulcsok;
    for (const auto &[k, e] : friss) kulcsok.push_back(k);
    for (const auto &[k, e] : tarolt)
        if (!friss.contains(k)) kulcsok.push_back(k);
    for (const Kulcs &k : kulcsok) {
        const auto f = friss.find(k);
        const auto t = tarolt.find(k);
        // Presence counts too: a stored row of 0 in 0 vouchers is still reported when no voucher
        // has its key.
        if (f != friss.end() && t != tarolt.end() && f->second == t->second) continue;
        r << QStringLiteral("desk %1, %2, rate %3: stored %4, vouchers %5")
                 .arg(std::get<0>(k)).arg(std::get<1>(k)).arg(std::get<2>(k)).arg(szoveg(tarolt, k), szoveg(friss, k));
    }
    return r;
}

bool VanNaplo() { return true; }

QStringList NaploLancHibak(Kapcsolat &k)
{
    // The log's own check: the chain row by row against the heads the log
    // recorded and the backups' files it names, then every record of the data
    // against the last state the log told of it.
    QStringList r;
    const NaploEllenorzesEredmeny e = NaploLancEllenorzes(k, NaploIsmertFejek(k));
    if (!e.ep) r << k.adatbazis() + QStringLiteral(": ") + NaploEllenorzesSzoveg(e).replace(u'\r', u' ');
    const NaploEgyeztetesEredmeny d = NaploEgyeztetes(k);
    for (const NaploElteres &x : d.peldak) r << k.adatbazis() + QStringLiteral(": ") + NaploElteresSzoveg(x);
    // The log hands over examples, not necessarily every difference; with 25 differences and 20
    // examples this adds one line for the other 5.
    if (d.elteresek > qint64(d.peldak.size()))
        r << k.adatbazis() + QStringLiteral(": %1 more records the log does not account for").arg(d.elteresek - qint64(d.peldak.size()));
    return r;
}

} // namespace zsk::hibaproba
