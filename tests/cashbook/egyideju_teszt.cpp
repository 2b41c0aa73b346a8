// Several workstations storing vouchers of one desk at the same moment: every
// sequence stays gap-free and unique.
#include "cashbook/bizonylat.h"
#include "penztarkozos.h"

#include <QSqlQuery>
#include <atomic>
#include <random>
#include <thread>

using namespace zsk;
using namespace zsk::teszt;

class Egyideju : public PenztarTeszt {};
ZSK_MINDKET_MOTORON(Egyideju);

TEST_P(Egyideju, ConcurrentSavesKeepSequencesGapFree)
{
    const int folyo = penztar({.nev = QStringLiteral("Folyó")});
    const int kulon = penztar({.nev = QStringLiteral("Külön"), .kulon = true});
    constexpr int kSzalak = 6;
    constexpr int kMentes = 25;
    const KapcsolatAdatok a = adatok();
    std::atomic<int> hibak{0};
    std::vector<std::thread> szalak;
    for (int sz = 0; sz < kSzalak; ++sz) {
        szalak.emplace_back([&, sz] {
            // Each workstation has its own connection.
            Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_egyideju_%1").arg(sz));
            if (!k.kapcsolodas(a, QStringLiteral("zs_kasszak_Teszt"))) {
                ++hibak;
                return;
            }
            std::mt19937 r(1234u + unsigned(sz));
            for (int i = 0; i < kMentes; ++i) {
                Bizonylat b;
                b.penztarId = (i % 2) ? folyo : kulon;
                b.tipus = (r() % 2) ? QStringLiteral("B") : QStringLiteral("K");
                b.datum = QDate(2023 + int(r() % 2), 1 + int(r() % 12), 1 + int(r() % 28));
                b.ugyfelnev = QStringLiteral("Szál %1").arg(sz);
                b.tetelek[0] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(10)};
                b.osszesen = Penz::egeszbol(10);
                b.arfolyam = 1;
                try {
                    if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) ++hibak;
                } catch (const ZskHiba &) {
                    ++hibak;
                }
            }
            k.bontas();
        });
    }
    for (auto &t : szalak) t.join();
    ASSERT_EQ(hibak.load(), 0);

    for (const int id : {folyo, kulon}) {
        const bool kulonSz = id == kulon;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT %1, TIPUS, SORSZAM, DATUM FROM PENZMOZGASOK WHERE PENZTARID = ? ORDER BY 1, %2 SORSZAM")
                                         .arg(c().ev(QStringLiteral("DATUM")), kulonSz ? QStringLiteral("TIPUS,") : QString()),
                                     {id});
        std::map<std::pair<int, QString>, int> vart;
        std::map<std::pair<int, QString>, QDate> utolsoDatum;
        int db = 0;
        while (q.next()) {
            const auto kulcs = std::make_pair(q.value(0).toInt(), kulonSz ? q.value(1).toString() : QString());
            const int v = ++vart[kulcs];
            ASSERT_EQ(q.value(2).toInt(), v) << "desk " << id << " year " << kulcs.first;
            // Numbers follow the dates.
            const QDate d = DatumErtek(q.value(3));
            ASSERT_GE(d, utolsoDatum[kulcs]);
            utolsoDatum[kulcs] = d;
            ++db;
        }
        // Odd saves go to the continuous desk, even ones to the separate one.
        EXPECT_EQ(db, kSzalak * (id == folyo ? kMentes / 2 : kMentes - kMentes / 2));
    }
}
