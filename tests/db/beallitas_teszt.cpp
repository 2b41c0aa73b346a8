// The local store: scopes, sections with accents, secrets kept apart.
#include "db/beallitasok.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QFileInfo>

using namespace zsk;
using namespace zsk::teszt;

// Checks the local settings store by writing through RegIras and reading back through RegOlvasas
// and RegErtek, in the user scope and the machine scope. Two tests also look beneath those calls,
// at the raw bytes and permissions of the files behind BeallitasFajl and TitokFajl, and one fills
// these files by hand before reading. The first test expects no user file at its start, so each
// test depends on starting with an empty store.
class HelyiTarolo : public AlapTeszt {};

TEST_F(HelyiTarolo, ValuesRoundTripWithAccentsInEveryName)
{
    // The last argument is the fallback, returned because nothing is stored under this name yet.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablakfejcsík"), QStringLiteral("33023")),
              QStringLiteral("33023"));
    // Reading creates nothing.
    EXPECT_FALSE(QFileInfo::exists(BeallitasFajl(Hatokor::Felhasznalo)));

    // 255 differs from the fallback used above, so reading it back proves that a stored value was
    // found.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablakfejcsík"), QStringLiteral("255"));
    // The section is written with a trailing backslash and read below without it; both spellings
    // must reach the same section.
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
    // This name exists under another section, so a lookup that ignored the section would wrongly
    // find it.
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
    // The mask keeps just the read and write bits of group and others; an empty result means none
    // is set. Execute bits are not examined.
    EXPECT_EQ(QFile::permissions(TitokFajl(Hatokor::Gep)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                                              | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // An empty stored password still exists as a value.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("SQLPASS"), QString());
    // RegErtek returns an optional, which tells a stored empty value from a missing one; comparing
    // text could not.
    EXPECT_TRUE(RegErtek(Hatokor::Gep, QString(), QStringLiteral("SQLPASS")).has_value());
}

// Many values at once (the read marks of a thousand messages): every one
// lands, the values already there stay, secrets still go to their own file.
TEST_F(HelyiTarolo, ManyValuesAtOnce)
{
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("1"));
    std::vector<std::pair<QString, QString>> ertekek;
    for (int i = 1; i <= 1000; ++i) ertekek.emplace_back(QStringLiteral("Olvasott uzenet_%1").arg(i), QStringLiteral("1"));
    ertekek.emplace_back(QStringLiteral("SQLPASS"), QStringLiteral("titok-456"));
    ertekek.emplace_back(QStringLiteral("Olvasott uzenet_7"), QStringLiteral("0"));  // the later value wins
    RegIrasok(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), ertekek);
    for (int i : {1, 500, 1000})
        EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Olvasott uzenet_%1").arg(i)),
                  QStringLiteral("1"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Olvasott uzenet_7")), QStringLiteral("0"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese")),
              QStringLiteral("1"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("SQLPASS")), QStringLiteral("titok-456"));
    QFile f(BeallitasFajl(Hatokor::Felhasznalo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("titok-456"));
    EXPECT_EQ(QFile::permissions(TitokFajl(Hatokor::Felhasznalo)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Nothing to write creates nothing.
    RegIrasok(Hatokor::Gep, QStringLiteral("Rendszeruzenet"), {});
    EXPECT_FALSE(QFileInfo::exists(BeallitasFajl(Hatokor::Gep)));
}

// The hand-editing example of the README, read back as the README says it is meant.
TEST_F(HelyiTarolo, TheReadmeHandEditingExampleReadsAsMeant)
{
    // C++ escaping halves the backslashes: the file holds two before 5432, and reading must give
    // one. The quotes keep the comma and semicolon inside a single value.
    const QByteArray gepi = "[General]\nAdatforrás=dbserver\\\\5432\nSQLUSER=zsk\nWeboldal=\"www.example.hu/a,b;c\"\n\n"
                            "[Beállítások]\nNavigálás=Enter\n";
    const QByteArray titok = "[General]\nSQLPASS=\"pa,ss;1\\\\x\"\n";
    QFile readme(QStringLiteral(ZSK_FORRAS_MAPPA "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QByteArray r = readme.readAll();
    // Each non-empty line must stand in the README, indented by four spaces, so the example and
    // these literals have to change together.
    for (const QByteArray &sor : (gepi + titok).split('\n'))
        if (!sor.isEmpty()) {
            EXPECT_TRUE(r.contains("    " + sor + '\n')) << sor.toStdString();
        }

    // Opening a QFile for writing creates the file but not its folder.
    QDir().mkpath(QFileInfo(BeallitasFajl(Hatokor::Gep)).absolutePath());
    for (auto [fajl, szoveg] : {std::pair{BeallitasFajl(Hatokor::Gep), gepi}, std::pair{TitokFajl(Hatokor::Gep), titok}}) {
        // Declared inside the loop, so each file is flushed and closed before the store reads it.
        QFile f(fajl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(szoveg);
    }
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Adatforrás")), QStringLiteral("dbserver\\5432"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("SQLUSER")), QStringLiteral("zsk"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Weboldal")), QStringLiteral("www.example.hu/a,b;c"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("SQLPASS")), QStringLiteral("pa,ss;1\\x"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QStringLiteral("Beállítások"), QStringLiteral("Navigálás")), QStringLiteral("Enter"));
    // What the program writes itself reads back the same, in its own spelling of the names.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Adatforrás"), QStringLiteral("dbserver\\5432"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Adatforrás")), QStringLiteral("dbserver\\5432"));
    QFile f(BeallitasFajl(Hatokor::Gep));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray irt = f.readAll();
    // Accented letters in names are written as their character codes, á (U+00E1) as %E1, and the
    // single backslash is doubled again.
    EXPECT_TRUE(irt.contains("[General]\nAdatforr%E1s=dbserver\\\\5432\n")) << irt.toStdString();
    // Writing one value respells the whole file: this hand-written section was not touched by
    // RegIras, yet must survive with its value.
    EXPECT_TRUE(irt.contains("[Be%E1ll%EDt%E1sok]\nNavig%E1l%E1s=Enter\n")) << irt.toStdString();
}
