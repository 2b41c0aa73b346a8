// The local store: scopes, sections with accents, secrets kept apart.
#include "db/beallitasok.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QFileInfo>

using namespace zsk;
using namespace zsk::teszt;

class HelyiTarolo : public AlapTeszt {};

TEST_F(HelyiTarolo, ValuesRoundTripWithAccentsInEveryName)
{
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablakfejcsík"), QStringLiteral("33023")),
              QStringLiteral("33023"));
    // Reading creates nothing.
    EXPECT_FALSE(QFileInfo::exists(BeallitasFajl(Hatokor::Felhasznalo)));

    RegIras(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablakfejcsík"), QStringLiteral("255"));
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások\\"), QStringLiteral("Ékezet vizsgálat induláskor"), QStringLiteral("0"));
    RegIras(Hatokor::Felhasznalo, QStringLiteral("GridParameter"), QStringLiteral("Felhasználói fiókok karbantartása"),
            QStringLiteral("LOGINNAME&30|FULLNAME&50|"));
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Program útvonala"), QStringLiteral("/opt/zsebkassza"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablakfejcsík")), QStringLiteral("255"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Ékezet vizsgálat induláskor")),
              QStringLiteral("0"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("GridParameter"), QStringLiteral("Felhasználói fiókok karbantartása")),
              QStringLiteral("LOGINNAME&30|FULLNAME&50|"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Program útvonala")), QStringLiteral("/opt/zsebkassza"));
    // The scopes are apart.
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QStringLiteral("Színek"), QStringLiteral("Ablakfejcsík"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_FALSE(RegErtek(Hatokor::Felhasznalo, QStringLiteral("Nincs"), QStringLiteral("Ablakfejcsík")).has_value());
}

TEST_F(HelyiTarolo, SecretsLiveInAnOwnerOnlyFile)
{
    RegIras(Hatokor::Gep, QString(), QStringLiteral("SQLUSER"), QStringLiteral("zsk"));
    RegIras(Hatokor::Gep, QString(), QStringLiteral("SQLPASS"), QStringLiteral("titok-123"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("SQLPASS")), QStringLiteral("titok-123"));
    QFile f(BeallitasFajl(Hatokor::Gep));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("titok-123"));
    EXPECT_EQ(QFile::permissions(TitokFajl(Hatokor::Gep)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                              | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // An empty stored password still exists as a value.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("SQLPASS"), QString());
    EXPECT_TRUE(RegErtek(Hatokor::Gep, QString(), QStringLiteral("SQLPASS")).has_value());
}
