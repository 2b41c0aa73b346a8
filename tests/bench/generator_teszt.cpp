// The generator's vouchers obey the numbering rules, so measurements start from a sound database.
#include "bench/generator.h"
#include "tests/support/teszt.h"

#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

class Generator : public MotorTeszt {};
ZSK_MINDKET_MOTORON(Generator);

// Generates 3000 vouchers for three desks over three years, then replays each desk from the
// database, recounting the numbers and the balance.
TEST_P(Generator, SequencesAreGapFreePerDeskYearAndType)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const auto penztarak = BizonylatGeneralas(c, {.bizonylatok = 3000, .evek = 3, .kezdoEv = 2022, .penztarak = 3});
    ASSERT_EQ(penztarak.size(), 3u);
    EXPECT_EQ(penztarak[0].nev, QStringLiteral("Főpénztár"));
    int osszes = 0;
    for (const auto &p : penztarak) {
        osszes += p.bizonylatok;
        // The type comes before the number only for desks that number each type separately. With
        // one shared sequence, sorting by type would break up the run within a day.
        QSqlQuery q = c.lekerdezes(QStringLiteral("SELECT DATUM, TIPUS, SORSZAM, BEVETEL, KIADAS FROM PENZMOZGASOK WHERE PENZTARID = ? "
                                                  "ORDER BY DATUM, %1 SORSZAM").arg(p.kulonSorszam ? QStringLiteral("TIPUS,") : QString()),
                                   {p.id});
        // A new key starts at 0 and is raised before use, so the first voucher of 2023 must be
        // number 1 again. Desks with a shared sequence use an empty type.
        std::map<std::pair<int, QString>, int> vart;
        qint64 egyenleg = 0;
        while (q.next()) {
            const QDate d = q.value(0).toDate();
            const QString tipus = p.kulonSorszam ? q.value(1).toString() : QString();
            const int v = ++vart[std::make_pair(d.year(), tipus)];
            ASSERT_EQ(q.value(2).toInt(), v) << p.nev.toStdString() << " " << d.toString(Qt::ISODate).toStdString();
            egyenleg += q.value(3).toLongLong() - q.value(4).toLongLong();
            // Checked after each voucher, so the desk may not go below zero even for a moment.
            ASSERT_GE(egyenleg, 0);
        }
    }
    EXPECT_EQ(osszes, 3000);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")).toInt(), 3000);
}
