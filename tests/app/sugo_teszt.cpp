// The help folder and Qt's own texts in Hungarian.
#include "app/alkalmazas.h"
#include "app/sugo.h"
#include "app/uzenetablak.h"
#include "settings/sugotemak.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTranslator>

using namespace zsk;

TEST(Sugo, EveryTopicTheProgramOpensIsAPageOfTheHelpFolder)
{
    const QDir mappa(QStringLiteral(ZSK_SUGO_MAPPA));
    QStringList temak;
    for (Sugo s : SugoTemak()) {
        const QString t = SugoTema(s);
        temak << t;
        QFile f(mappa.filePath(t));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t.toStdString();
        const QByteArray lap = f.readAll();
        EXPECT_TRUE(lap.contains("<title>") && lap.contains("<body")) << t.toStdString();
    }
    temak.removeDuplicates();
    EXPECT_EQ(temak.size(), qsizetype(SugoTemak().size()));

    // No window names a topic past the table.
    const QRegularExpression tema(QStringLiteral("QStringLiteral\\(\"[a-z_]+\\.htm\"\\)"));
    for (const char *al : {"app", "admin", "cashbook", "masterdata", "reports", "settings"}) {
        QDirIterator it(QDir(QStringLiteral(ZSK_FORRAS_MAPPA)).filePath(QString::fromLatin1(al)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ut = it.next();
            if (ut.endsWith(QLatin1String("sugotemak.cpp"))) continue;
            QFile f(ut);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(tema.match(QString::fromUtf8(f.readAll())).hasMatch()) << ut.toStdString();
        }
    }
}

TEST(Sugo, TheHelpWindowShowsThePage)
{
    SugoAblak(QStringLiteral(ZSK_SUGO_MAPPA), SugoTema(Sugo::Fokepernyo));
    auto *lap = qApp->findChild<QTextBrowser *>(QStringLiteral("SugoLap"));
    if (!lap)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = w->findChild<QTextBrowser *>(QStringLiteral("SugoLap"))) lap = l;
    ASSERT_NE(lap, nullptr);
    EXPECT_TRUE(lap->source().toLocalFile().endsWith(QLatin1String("fokepernyo.htm")));
    EXPECT_FALSE(lap->toPlainText().contains(QStringLiteral("még nem készült")));
    lap->window()->close();
}

TEST(Sugo, QtDialogsAndTheEditMenuSpeakHungarian)
{
    QTranslator t;
    ASSERT_TRUE(QtForditasTelepites(*qApp, t));
    for (auto [ctx, szoveg] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
                               std::pair{"QPrintDialog", "Print"}, std::pair{"QColorDialog", "Select Color"},
                               std::pair{"QPlatformTheme", "Cancel"}})
        EXPECT_NE(QCoreApplication::translate(ctx, szoveg), QString::fromLatin1(szoveg)) << ctx << ": " << szoveg;
    QLineEdit e;
    std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
    QStringList feliratok;
    for (QAction *a : menu->actions()) feliratok << a->text();
    EXPECT_FALSE(feliratok.contains(QStringLiteral("&Undo"))) << feliratok.join(u'|').toStdString();
    EXPECT_FALSE(feliratok.contains(QStringLiteral("&Paste")));
    // Pictures of the print and colour dialogs for a person to look at.
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty()) {
        QPrinter ny;
        QPrintDialog nyd(&ny);
        nyd.show();
        nyd.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/nyomtatas_dialogus.png"));
        QColorDialog sz;
        sz.setOption(QColorDialog::DontUseNativeDialog);
        sz.show();
        sz.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/szin_dialogus.png"));
    }
    QCoreApplication::removeTranslator(&t);
}

// Message boxes show outside text (file names, lines of the update list) as it is: a link in it is never live.
TEST(Uzenetablak, OutsideTextIsNeverReadAsMarkup)
{
    AblakFelulet f;
    const QString kulso = QStringLiteral("<a href=\"file:///etc/passwd\">Kattintson ide</a>");
    auto vizsgalat = [](Qt::TextFormat &formatum, QString &szoveg) {
        QTimer::singleShot(0, [&formatum, &szoveg] {
            if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                formatum = b->textFormat();
                szoveg = b->text();
                b->done(QMessageBox::No);
            }
        });
    };
    Qt::TextFormat formatum = Qt::AutoText;
    QString szoveg;
    vizsgalat(formatum, szoveg);
    f.figyelmeztetes(kulso, QStringLiteral("Zsebkassza"));
    EXPECT_EQ(formatum, Qt::PlainText);
    EXPECT_EQ(szoveg, kulso);
    formatum = Qt::AutoText;
    vizsgalat(formatum, szoveg);
    f.kerdes(kulso, QStringLiteral("Zsebkassza"), false);
    EXPECT_EQ(formatum, Qt::PlainText);
}

// A 4 000-character line without a blank (an address from the update list)
// wraps inside the box instead of running past its edge; a copy of it is the text as given.
TEST(Uzenetablak, LongLinesWrapInsideTheBox)
{
    AblakFelulet f;
    const QString link = QStringLiteral("https://a.example.hu/") + QString(4000, u'a');
    QRect hely, kepernyo;
    int sorok = 0;
    QString masolat;
    QTimer::singleShot(0, [&] {
        if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            hely = b->geometry();
            kepernyo = b->screen()->availableGeometry();
            if (auto *l = b->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                sorok = l->height() / l->fontMetrics().lineSpacing();
                l->setSelection(0, int(l->text().size()));
                QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
                masolat = QGuiApplication::clipboard()->text();
            }
            b->done(QMessageBox::Ok);
        }
    });
    f.figyelmeztetes(QStringLiteral("Látogassa meg az alábbi linket:\r") + link, QStringLiteral("Figyelmeztetés"));
    EXPECT_LE(hely.width(), kepernyo.width());
    EXPECT_GT(sorok, 10);
    EXPECT_TRUE(masolat.contains(QStringLiteral("linket:\n") + link)) << masolat.left(300).toStdString() << masolat.size();
}
