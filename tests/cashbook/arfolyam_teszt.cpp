// Exchange-rate lookup and the rules of the voucher's rate field.
#include "cashbook/arfolyam.h"
#include "db/beallitasok.h"
#include "penztarkozos.h"

#include <QLocale>

using namespace zsk;
using namespace zsk::teszt;

class Arfolyamok : public PenztarTeszt {};
ZSK_MINDKET_MOTORON(Arfolyamok);

// The third argument of the lookup chooses between the exact day (false) and the latest rate up to
// that day (true). A result of 0 means that no rate was found.
TEST_P(Arfolyamok, LookupOfADaysRate)
{
    const QString be = QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?)");
    // Six decimals go in, and the lookup gives back four: 391.123456 becomes 391.1235.
    c().vegrehajtas(be, {QStringLiteral("EUR"), QDate(2024, 3, 3), 391.123456});
    c().vegrehajtas(be, {QStringLiteral("EUR"), QDate(2024, 3, 5), 392.5});
    c().vegrehajtas(be, {QStringLiteral("O'X"), QDate(2024, 3, 5), 1.5});
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c(), QStringLiteral("EUR"), false, QDate(2024, 3, 3)), 391.1235);
    EXPECT_EQ(ArfolyamLekeres(c(), QStringLiteral("EUR"), false, QDate(2024, 3, 4)), 0.0);
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c(), QStringLiteral("EUR"), true, QDate(2024, 3, 4)), 391.1235);
    // Without a date the newest rate is taken, and the currency code matches in lower case too.
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c(), QStringLiteral("eur"), true, QDate()), 392.5);
    EXPECT_EQ(ArfolyamLekeres(c(), QStringLiteral("EUR"), true, QDate(2024, 3, 2)), 0.0);
    // The forint is 1 although the table has no row for it.
    EXPECT_EQ(ArfolyamLekeres(c(), QStringLiteral("huf"), false, QDate(2024, 3, 4)), 1.0);
    // The apostrophe checks that the code reaches the query as data and does not end a string in
    // it.
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c(), QStringLiteral("O'X"), false, QDate(2024, 3, 5)), 1.5);

    EXPECT_TRUE(ArfolyamRogzitesBekapcsolva(c()));
    BeallitasMentes(c(), QStringLiteral("Árfolyamok rögzítése"), QStringLiteral("0"));
    EXPECT_FALSE(ArfolyamRogzitesBekapcsolva(c()));
}

// The second constructor argument switches rate handling on, the third is the right to open the
// rate dialog.
TEST_P(Arfolyamok, RateFieldRules)
{
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 391.5)"), {QDate(2024, 3, 3)});
    const ArfolyamMezo eur(QStringLiteral("EUR"), true, true);
    EXPECT_TRUE(eur.lathato());
    EXPECT_EQ(eur.cimke(), QStringLiteral("EUR árfolyam:"));
    EXPECT_EQ(eur.datumValtozott(c(), QDate(2024, 3, 3)), 391.5);
    // A change of date looks for the exact day only; the rate of 3 March is not carried over to 4
    // March.
    EXPECT_EQ(eur.datumValtozott(c(), QDate(2024, 3, 4)), 0.0);
    EXPECT_EQ(eur.mentesElottiHiba(0), QStringLiteral("Kérem, adja meg az árfolyamot!"));
    EXPECT_TRUE(eur.mentesElottiHiba(391.5).isEmpty());
    // Typing a rate into an empty field opens the rate dialog (with the right).
    EXPECT_TRUE(eur.dialogusKell(0, 391.5));
    // A field that already held 390 is merely being corrected, so no dialog opens.
    EXPECT_FALSE(eur.dialogusKell(390, 391.5));
    EXPECT_FALSE(ArfolyamMezo(QStringLiteral("EUR"), true, false).dialogusKell(0, 391.5));
    // The group separator in the result comes from the default locale. 391.5 times 31.53 is 12
    // 343.995, shown as 12 344.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    EXPECT_EQ(eur.forintEgyenertek(391.5, *Penz::szovegbol(QStringLiteral("31,53"))),
              QStringLiteral("(12") + QLocale().groupSeparator() + QStringLiteral("344 Ft)"));
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(eur.forintEgyenertek(0, Penz::egeszbol(10)).isEmpty());
    // An equivalent beyond the money range says so instead of going blank.
    EXPECT_EQ(eur.forintEgyenertek(999999, Penz::egeszbol(99999999999)), QStringLiteral("(túl nagy összeg)"));

    // With rate handling off the field is hidden and the stored 391.5 is ignored.
    const ArfolyamMezo ki(QStringLiteral("EUR"), false, true);
    EXPECT_FALSE(ki.lathato());
    EXPECT_EQ(ki.datumValtozott(c(), QDate(2024, 3, 3)), 0.0);
    EXPECT_EQ(ki.mentendo(0), 0.0);
    // On a forint desk the field is hidden too, but the rate counts as 1, even when the field
    // holds 0, and saving is not held up.
    const ArfolyamMezo ft(QStringLiteral("Ft"), true, true);
    EXPECT_FALSE(ft.lathato());
    EXPECT_EQ(ft.datumValtozott(c(), QDate(2024, 3, 3)), 1.0);
    EXPECT_EQ(ft.mentendo(0), 1.0);
    EXPECT_TRUE(ft.mentesElottiHiba(0).isEmpty());
}
