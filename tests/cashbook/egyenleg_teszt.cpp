// Balances on both engines: through a date, all desks in forint, the negative
// scan and the daily limit warning.
#include "cashbook/egyenleg.h"
#include "penztarkozos.h"

using namespace zsk;
using namespace zsk::teszt;

class Egyenlegek : public PenztarTeszt {};
ZSK_MINDKET_MOTORON(Egyenlegek);

TEST_P(Egyenlegek, ThroughADateAndForAllDesksInForint)
{
    const int ft = penztar({.nev = QStringLiteral("Ft"), .nyito = 1000});
    const int eur = penztar({.nev = QStringLiteral("EUR"), .penznem = QStringLiteral("EUR"), .nyito = 10});
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET NYITOEGYENLEGBASE = ? WHERE ID = ?"), {qint64(Penz::egeszbol(3900).egysegek()), eur});
    // Without vouchers: the opening balance for any date; all desks: the forint openings (incl. "Főpénztár" with 0).
    EXPECT_EQ(EgyenlegDatumig(c(), ft, Eddig::datumig(QDate(2024, 1, 1))), Penz::egeszbol(1000));
    EXPECT_EQ(EgyenlegDatumig(c(), 0, Eddig::mind()), Penz::egeszbol(4900));

    bizonylat(ft, "B", QDate(2024, 3, 1), 500);
    const qint64 rontott = bizonylat(ft, "B", QDate(2024, 3, 2), 700);
    bizonylat(ft, "K", QDate(2024, 3, 3), 200);
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = ?"), {rontott});
    bizonylat(eur, "B", QDate(2024, 3, 1), 2, 400.5);
    bizonylat(eur, "B", QDate(2024, 3, 2), 5, 0.0); // rate not recorded: counts as 0 in forint

    EXPECT_EQ(EgyenlegDatumig(c(), ft, Eddig::csakNyito()), Penz::egeszbol(1000));
    EXPECT_EQ(EgyenlegDatumig(c(), ft, Eddig::datumig(QDate(2024, 3, 2))), Penz::egeszbol(1500));
    EXPECT_EQ(EgyenlegDatumig(c(), ft, Eddig::mind()), Penz::egeszbol(1300));
    EXPECT_EQ(EgyenlegDatumig(c(), eur, Eddig::mind()), Penz::egeszbol(17));
    EXPECT_EQ(EgyenlegDatumig(c(), 0, Eddig::mind()), Penz::egeszbol(1000 + 3900 + 300 + 801));
    // A spoiled voucher still moves the first and last dates.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE PENZTARID = ? AND DATUM = ?"), {ft, QDate(2024, 3, 3)});
    EXPECT_EQ(UtolsoTetelDatuma(c(), ft), QDate(2024, 3, 3));
    EXPECT_EQ(ElsoTetelDatuma(c(), ft), QDate(2024, 3, 1));
    EXPECT_TRUE(ElsoTetelDatuma(c(), 9999).isNull());
}

TEST_P(Egyenlegek, NegativeScan)
{
    const int folyo = penztar({.nev = QStringLiteral("Folyó"), .nyito = 100});
    const qint64 bev = bizonylat(folyo, "B", QDate(2024, 3, 1), 50);
    bizonylat(folyo, "K", QDate(2024, 3, 1), 120);
    // Spoiling the receipt would take the day below zero.
    EXPECT_TRUE(MinuszbaFordul(c(), folyo, bev, Penz(), QDate(2024, 3, 1)));
    EXPECT_FALSE(MinuszbaFordul(c(), folyo, 0, Penz(), QDate(2024, 3, 1)));

    const int kulon = penztar({.nev = QStringLiteral("Külön"), .kulon = true, .nyito = 100});
    const qint64 kbev = bizonylat(kulon, "K", QDate(2024, 3, 1), 120);
    Q_UNUSED(kbev);
    const qint64 kb = bizonylat(kulon, "B", QDate(2024, 3, 1), 50);
    // Receipts of a day come first when the types are numbered apart.
    EXPECT_FALSE(MinuszbaFordul(c(), kulon, 0, Penz(), QDate(2024, 3, 1)));
    EXPECT_TRUE(MinuszbaFordul(c(), kulon, kb, Penz(), QDate(2024, 3, 1)));

    // An expense of 100 at the start of a day that opens at 80, with a receipt later that day.
    const int nap = penztar({.nev = QStringLiteral("Nap"), .nyito = 80});
    bizonylat(nap, "B", QDate(2024, 3, 2), 500);
    EXPECT_TRUE(MinuszbaFordul(c(), nap, 0, Penz::egeszbol(-100), QDate(2024, 3, 2)));
    EXPECT_FALSE(MinuszbaFordul(c(), nap, 0, Penz::egeszbol(-80), QDate(2024, 3, 2)));
    // No date: the opening balance changes (strict mode of a desk).
    EXPECT_TRUE(MinuszbaFordul(c(), folyo, 0, Penz::egeszbol(-31), QDate()));
}

TEST_P(Egyenlegek, DailyLimitWarning)
{
    const int id = penztar({.nyito = 0, .maxNapi = 100000});
    const QDate d(2024, 3, 1);
    bizonylat(id, "B", d, 100000);
    EXPECT_TRUE(NapiLimitSzoveg(c(), id, d, d).isEmpty());
    bizonylat(id, "B", d, 1);
    EXPECT_EQ(NapiLimitSzoveg(c(), id, d, QDate(2024, 3, 2)),
              QStringLiteral("FIGYELEM! A pénztár napi záró egyenlege meghaladta a pénztárhoz rendelt határértéket!"));
    NapiLimitFigyelmeztetes(c(), id, d, d);
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.endsWith(QStringLiteral("\rLegkésőbb a nap végén vételezze ki a pénztárból a felesleges készpénz mennyiséget és fizesse be azt a cég bankszámlájára!")));
    // The check looks at the end of the saved day only.
    bizonylat(id, "K", QDate(2024, 3, 2), 50000);
    EXPECT_TRUE(NapiLimitSzoveg(c(), id, QDate(2024, 3, 2), d).isEmpty());
    const int nincs = penztar({.nev = QStringLiteral("Korlátlan")});
    bizonylat(nincs, "B", d, 999999999);
    EXPECT_TRUE(NapiLimitSzoveg(c(), nincs, d, d).isEmpty());
}
