// Where the program finds its program folder and its helpers: in the build
// folder, and in an installation made by `cmake --install` under a prefix.
#include "app/inditas.h"
#include "db/adatbazis.h"
#include "db/beallitasok.h"
#include "masterdata/letolto.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

using namespace zsk;
using namespace zsk::teszt;

namespace {

class TelepitesiHelyek : public AlapTeszt {
protected:
    void mappak(std::initializer_list<const char *> nevek)
    {
        for (const char *n : nevek) ASSERT_TRUE(QDir().mkpath(ut(QString::fromUtf8(n))));
    }
};

} // namespace

TEST_F(TelepitesiHelyek, LayoutFollowsWhereTheProgramLies)
{
    mappak({"epites", "usr/bin", "usr/share/zsebkassza", "local/bin", "local/share/mas"});
    struct Eset {
        const char *futo;
        const char *programMappa, *netkapo, *olvaso;
        bool telepitett;
    };
    const Eset esetek[] = {
        // The build folder: everything beside the program.
        {"epites", "epites", "epites/SSL/netkapo", "epites/tablazatolvaso", false},
        // <prefix>/bin with the program's data beside it.
        {"usr/bin", "usr/share/zsebkassza", "usr/lib/zsebkassza/netkapo", "usr/lib/zsebkassza/tablazatolvaso", true},
        // A bin folder whose share holds other programs only.
        {"local/bin", "local/bin", "local/bin/SSL/netkapo", "local/bin/tablazatolvaso", false},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.futo);
        const ProgramElrendezes el = ElrendezesFutoMappabol(ut(QString::fromUtf8(e.futo)));
        EXPECT_EQ(el.programMappa, ut(QString::fromUtf8(e.programMappa)));
        EXPECT_EQ(el.netkapo, ut(QString::fromUtf8(e.netkapo)));
        EXPECT_EQ(el.tablazatolvaso, ut(QString::fromUtf8(e.olvaso)));
        EXPECT_EQ(el.telepitett, e.telepitett);
    }

    // "Program útvonala" of the installation wins over the layout.
    EXPECT_EQ(ProgramMappa(ut(QStringLiteral("usr/bin"))), ut(QStringLiteral("usr/share/zsebkassza")));
    RegIras(Hatokor::Gep, QString(), Telepites::ProgramUtvonala(), ut(QStringLiteral("sajat")));
    EXPECT_EQ(ProgramMappa(ut(QStringLiteral("usr/bin"))), ut(QStringLiteral("sajat")));
}

// The files the program looks for are where the build and the install rules put them.
TEST_F(TelepitesiHelyek, BuildFolderAndInstallationHoldWhatTheProgramLooksFor)
{
    const QString elotag = ut(QStringLiteral("elotag"));
    QProcess telepito;
    telepito.setProcessChannelMode(QProcess::MergedChannels);
    telepito.start(QStringLiteral(ZSK_CMAKE), {QStringLiteral("--install"), QStringLiteral(ZSK_EPITES_MAPPA), QStringLiteral("--prefix"), elotag});
    ASSERT_TRUE(telepito.waitForFinished(120000));
    ASSERT_EQ(telepito.exitCode(), 0) << telepito.readAll().toStdString();

    for (const QString &futo : {QStringLiteral(ZSK_EPITES_MAPPA), elotag + QStringLiteral("/bin")}) {
        SCOPED_TRACE(futo.toStdString());
        const ProgramElrendezes el = ElrendezesFutoMappabol(futo);
        EXPECT_EQ(el.telepitett, futo != QStringLiteral(ZSK_EPITES_MAPPA));
        EXPECT_TRUE(QFileInfo::exists(QDir(futo).filePath(QStringLiteral("zsebkassza"))));
        EXPECT_TRUE(QFileInfo::exists(QDir(el.programMappa).filePath(QStringLiteral("help/fokepernyo.htm"))));
        // The helpers answer as themselves: no arguments is wrong usage for both.
        QProcess olvaso;
        olvaso.start(el.tablazatolvaso, {});
        ASSERT_TRUE(olvaso.waitForFinished(30000)) << el.tablazatolvaso.toStdString();
        EXPECT_EQ(olvaso.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(olvaso.exitCode(), 0);
        QProcess netkapo;
        netkapo.start(el.netkapo, {});
        ASSERT_TRUE(netkapo.waitForFinished(30000)) << el.netkapo.toStdString();
        EXPECT_EQ(netkapo.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(netkapo.readAllStandardError()).contains(QStringLiteral("önállóan nem futtatható")));
    }
    const ProgramElrendezes el = ElrendezesFutoMappabol(elotag + QStringLiteral("/bin"));
    EXPECT_EQ(el.programMappa, elotag + QStringLiteral("/share/zsebkassza"));
    NetkapoProgramBeallitas(el.netkapo);
    EXPECT_EQ(NetkapoLetolto(QStringLiteral("/mashol")).program(), el.netkapo);
    NetkapoProgramBeallitas(QString());
    EXPECT_EQ(NetkapoLetolto(QStringLiteral("/mashol")).program(), QStringLiteral("/mashol/SSL/netkapo"));

    // The menu entry starts a command of the installation and names an icon of it.
    const QString asztal = elotag + QStringLiteral("/share/applications/hu.orbivantex.zsebkassza.desktop");
    ASSERT_TRUE(QFileInfo::exists(asztal));
    QSettings bejegyzes(asztal, QSettings::IniFormat);
    bejegyzes.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_TRUE(QFileInfo(elotag + QStringLiteral("/bin/") + bejegyzes.value(QStringLiteral("Exec")).toString()).isExecutable());
    const QString ikon = bejegyzes.value(QStringLiteral("Icon")).toString();
    EXPECT_TRUE(QFileInfo::exists(elotag + QStringLiteral("/share/icons/hicolor/scalable/apps/") + ikon + QStringLiteral(".svg")));
    EXPECT_TRUE(QFileInfo::exists(elotag + QStringLiteral("/share/icons/hicolor/48x48/apps/") + ikon + QStringLiteral(".png")));
    for (const char *oldal : {"hu/man1/zsebkassza.1.gz", "hu/man1/zsebkassza-athelyezes.1.gz", "man1/zsebkassza.1.gz", "man1/zsebkassza-athelyezes.1.gz"})
        EXPECT_TRUE(QFileInfo::exists(elotag + QStringLiteral("/share/man/") + QString::fromUtf8(oldal))) << oldal;
}
