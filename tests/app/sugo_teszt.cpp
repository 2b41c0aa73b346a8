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
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTranslator>

using namespace zsk;

// The topics from SugoTemak() are turned into file names by SugoTema(), and each name must open in
// the help folder as an HTML page. The second half searches the sources of the program's modules
// for page names written in by hand.
TEST(Sugo, EveryTopicTheProgramOpensIsAPageOfTheHelpFolder)
{
    const QDir mappa(QStringLiteral(ZSK_SUGO_MAPPA));
    QStringList temak;
    for (Sugo s : SugoTemak()) {
        const QString t = SugoTema(s);
        temak << t;
        QFile f(mappa.filePath(t));
        // A page that cannot be opened ends the test at once with its name. A page without a title
        // or body is only reported, so the remaining pages are still read.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t.toStdString();
        const QByteArray lap = f.readAll();
        EXPECT_TRUE(lap.contains("<title>") && lap.contains("<body")) << t.toStdString();
    }
    // Two topics sharing one page would shorten the list here, and the size would no longer match
    // the table.
    temak.removeDuplicates();
    EXPECT_EQ(temak.size(), qsizetype(SugoTemak().size()));

    // No window names a topic past the table.
    const QRegularExpression tema(QStringLiteral("QStringLiteral\\(\"[a-z_]+\\.htm\"\\)"));
    for (const char *al : {"app", "admin", "cashbook", "masterdata", "reports", "settings"}) {
        QDirIterator it(QDir(QStringLiteral(ZSK_FORRAS_MAPPA)).filePath(QString::fromLatin1(al)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ut = it.next();
            // The table itself has to spell the names out, so this one file is left out of the
            // search.
            if (ut.endsWith(QLatin1String("sugotemak.cpp"))) continue;
            QFile f(ut);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(tema.match(QString::fromUtf8(f.readAll())).hasMatch()) << ut.toStdString();
        }
    }
}

// Opens the help window on one topic and reads back what its text browser loaded.
TEST(Sugo, TheHelpWindowShowsThePage)
{
    SugoAblak(QStringLiteral(ZSK_SUGO_MAPPA), SugoTema(Sugo::Fokepernyo));
    // A top-level window without a parent is not a child of the application object, so this search
    // can come back empty and the loop over the top-level widgets takes over.
    auto *lap = qApp->findChild<QTextBrowser *>(QStringLiteral("SugoLap"));
    if (!lap)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *l = w->findChild<QTextBrowser *>(QStringLiteral("SugoLap"))) lap = l;
    ASSERT_NE(lap, nullptr);
    EXPECT_TRUE(lap->source().toLocalFile().endsWith(QLatin1String("fokepernyo.htm")));
    EXPECT_FALSE(lap->toPlainText().contains(QStringLiteral("még nem készült")));
    lap->window()->close();
}

// translate() returns the source text when no translation is found, so a result that differs from
// the source shows that the Qt texts were installed.
TEST(Sugo, QtDialogsAndTheEditMenuSpeakHungarian)
{
    QTranslator t;
    ASSERT_TRUE(QtForditasTelepites(*qApp, t));
    for (auto [ctx, szoveg] : {std::pair{"QFileDialog", "Look in:"}, std::pair{"QFileDialog", "File &name:"},
                               std::pair{"QPrintDialog", "Print"}, std::pair{"QColorDialog", "Select Color"},
                               std::pair{"QPlatformTheme", "Cancel"}})
        EXPECT_NE(QCoreApplication::translate(ctx, szoveg), QString::fromLatin1(szoveg)) << ctx << ": " << szoveg;
    QLineEdit e;
    // The caller owns the menu that createStandardContextMenu() returns.
    std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
    QStringList feliratok;
    for (QAction *a : menu->actions()) feliratok << a->text();
    EXPECT_FALSE(feliratok.contains(QStringLiteral("&Undo"))) << feliratok.join(u'|').toStdString();
    EXPECT_FALSE(feliratok.contains(QStringLiteral("&Paste")));
    // Pictures of the print and colour dialogs for a person to look at.
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty()) {
        // Runs only when the environment variable names a folder. Nothing is asserted about the
        // pictures.
        QPrinter ny;
        QPrintDialog nyd(&ny);
        nyd.show();
        nyd.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/nyomtatas_dialogus.png"));
        QColorDialog sz;
        // Has to be set before show(), so that Qt draws the dialog itself and grab() has widgets
        // to paint.
        sz.setOption(QColorDialog::DontUseNativeDialog);
        sz.show();
        sz.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/szin_dialogus.png"));
    }
    // The translator is installed for the whole application, and later tests expect the
    // untranslated state.
    QCoreApplication::removeTranslator(&t);
}

// Message boxes show outside text (file names, lines of the update list) as it is: a link in it is never live.
TEST(Uzenetablak, OutsideTextIsNeverReadAsMarkup)
{
    AblakFelulet f;
    const QString kulso = QStringLiteral("<a href=\"file:///etc/passwd\">Kattintson ide</a>");
    // A message box blocks its caller, so the look at it is queued first: the zero timer fires
    // inside the box's own event loop, copies the format and text, and closes the box. Both
    // references must stay valid until then.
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
    // Reset so that the PlainText left from the first box cannot satisfy the check on the second.
    formatum = Qt::AutoText;
    vizsgalat(formatum, szoveg);
    f.kerdes(kulso, QStringLiteral("Zsebkassza"), false);
    EXPECT_EQ(formatum, Qt::PlainText);
}

namespace {

// What a shown box looked like, read from inside its event loop.
struct DobozKep {
    QRect hely, kepernyo;
    QList<QRect> gombok;      // the buttons, in the box's coordinates
    bool gorget = false;      // the text scrolls in the box
    QString szoveg;           // the text it shows
    int sorok = 0;            // its lines
    int szovegSzel = 0, lathatoSzel = 0;
    QString masolat;          // the whole text selected and copied
};

// Shows the box `mutat` opens and closes it again with `valasz`.
DobozKep dobozKep(const std::function<void()> &mutat, QMessageBox::StandardButton valasz)
{
    DobozKep k;
    QTimer::singleShot(0, [&k, valasz] {
        auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!b) return;
        k.hely = b->frameGeometry();
        k.kepernyo = b->screen()->availableGeometry();
        for (QPushButton *g : b->findChildren<QPushButton *>())
            if (g->isVisible()) k.gombok << QRect(g->mapTo(b, QPoint(0, 0)), g->size());
        auto *gorgeto = b->findChild<QScrollArea *>(QStringLiteral("DobozGorgeto"));
        k.gorget = gorgeto && gorgeto->isVisible();
        QLabel *l = k.gorget ? gorgeto->findChild<QLabel *>(QStringLiteral("DobozSzoveg"))
                             : b->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (l) {
            k.szoveg = l->text();
            k.sorok = l->height() / l->fontMetrics().lineSpacing();
            k.szovegSzel = l->width();
            k.lathatoSzel = k.gorget ? gorgeto->viewport()->width() : b->width();
            l->setFocus();
            l->setSelection(0, int(l->text().size()));
            QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
            k.masolat = QGuiApplication::clipboard()->text();
        }
        if (k.gorget) {
            // The whole text can be scrolled through.
            gorgeto->verticalScrollBar()->setValue(gorgeto->verticalScrollBar()->maximum());
            if (gorgeto->verticalScrollBar()->maximum() <= 0) k.gorget = false;
        }
        b->done(valasz);
    });
    mutat();
    return k;
}

} // namespace

// Long lines without a blank (addresses, a version text from the update list)
// wrap inside the box; a text taller than the screen allows scrolls inside it,
// and the box with its buttons always fits the screen. What shows, and a copy
// of it, is the text as given.
TEST(Uzenetablak, LongTextsWrapAndTheBoxFitsTheScreen)
{
    AblakFelulet f;
    const QString link = QStringLiteral("https://example.hu/") + QString(3950, u'b');
    struct Eset {
        const char *nev;
        bool kerdes;
        QString szoveg;
        bool gorget;
    };
    const Eset esetek[] = {
        {"short", false, QStringLiteral("A mentés elkészült."), false},
        {"a wrapped address that fits", false, QStringLiteral("Látogassa meg az alábbi linket:\r") + QString(400, u'a'), false},
        {"the browser warning with a long link", false,
         QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\rLátogassa meg az alábbi linket:\r") + link,
         true},
        {"the version question", true,
         QStringLiteral("Figyelem!\r\rAz Internetről már letölthető a program új verziója (verziószám: ") + QString(3990, u'A')
             + QStringLiteral(".2000)!\r\rKívánja most megnyitni a frissítés letöltésére szolgáló weboldalt?"),
         true},
        {"many short lines", false, QStringLiteral("Sor\r").repeated(200), true},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        const DobozKep k = dobozKep(
            [&] {
                if (e.kerdes) f.kerdes(e.szoveg, QStringLiteral("Frissítés"), true);
                else f.figyelmeztetes(e.szoveg, QStringLiteral("Figyelmeztetés"));
            },
            e.kerdes ? QMessageBox::No : QMessageBox::Ok);
        EXPECT_TRUE(k.kepernyo.contains(k.hely)) << k.hely.width() << 'x' << k.hely.height();
        ASSERT_EQ(k.gombok.size(), e.kerdes ? 2 : 1);
        for (const QRect &g : k.gombok) EXPECT_TRUE(QRect(QPoint(0, 0), k.hely.size()).contains(g));
        EXPECT_EQ(k.gorget, e.gorget);
        EXPECT_LE(k.szovegSzel, k.lathatoSzel);
        const QString adott = QString(e.szoveg).replace(u'\r', u'\n');
        EXPECT_EQ(QString(k.szoveg).remove(QChar(0x200B)), adott);
        EXPECT_EQ(k.masolat, adott) << k.masolat.left(200).toStdString();
        if (e.szoveg.size() > 1000) {
            EXPECT_GT(k.sorok, 10);
        }
    }
}

// The break chances of a long run fall between what a reader sees as
// characters: never inside a surrogate pair or before a combining mark, one
// after every KepernyoSzakasz of them.
TEST(Uzenetablak, LongRunsBreakBetweenCharactersOnly)
{
    const QChar torespont(0x200B);
    struct Eset {
        const char *nev;
        QString jel;  // one character as the reader sees it
    };
    const Eset esetek[] = {
        {"plain", QStringLiteral("a")},
        {"outside the basic plane", QString::fromUtf8("\xF0\x9D\x90\x80")},   // U+1D400
        {"emoji", QString::fromUtf8("\xF0\x9F\x98\x80")},                      // U+1F600
        {"with a combining mark", QStringLiteral("e\u0301")},
        {"surrogates and two marks", QString::fromUtf8("\xF0\x9D\x90\x80\xCC\x81\xCC\xA3")},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        // After one plain letter, so a count of code units would break inside pairs.
        const int n = 3 * KepernyoSzakasz + 7;
        const QString futam = u'a' + e.jel.repeated(n);
        const QString k = KepernyoSzoveg(QStringLiteral("Link:\r\n") + futam);
        EXPECT_EQ(QString(k).remove(torespont), QStringLiteral("Link:\n") + futam);
        const QStringList varhato{u'a' + e.jel.repeated(KepernyoSzakasz - 1), e.jel.repeated(KepernyoSzakasz),
                                  e.jel.repeated(KepernyoSzakasz), e.jel.repeated(8)};
        EXPECT_EQ(k.mid(6).split(torespont), varhato);
    }
    // A blank starts the count again; "\r" alone is a line break too.
    const QString szavak = QString(KepernyoSzakasz, u'x') + u' ' + QString(KepernyoSzakasz, u'y') + u'\r' + QString(KepernyoSzakasz, u'z');
    EXPECT_EQ(KepernyoSzoveg(szavak), QString(szavak).replace(u'\r', u'\n'));
}
