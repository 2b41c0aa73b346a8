// The settings window on both engines: every key from its store into the window
// and back, typed and chosen with the keyboard; the defaults of a fresh company
// and user; the checks of "&Mentés"; rights, keys and the colour scheme in memory.
#include "db/beallitasok.h"
#include "db/jogok.h"
#include "settings/beallitasfoform.h"
#include "settings/gepeles.h"
#include "settings/szinsema.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// A stored value that a choice list does not offer must still land on one of its entries. The
// stored text goes through `index()`, and the label at that position is what the user would see.
TEST(BeallitasValasztek, UnknownStoredValues)
{
    using namespace Valasztekok;
    // `v` is a reference, so a row looks at the choice list itself and makes no copy of it.
    struct Eset {
        const Valasztek &v;
        const char *tarolt;
        const char *felirat;
    };
    // The rows mix three outcomes. A near number moves to an offered one ("4" shows as 5), a
    // number outside the usual steps may get its own entry ("30", "31"), and the rest fall back to
    // a default. "07" is read as the number 7, while "auto" and "AUTO" differ, so letter case
    // counts.
    const Eset esetek[] = {
        {MentesMegtartas(), "4", "Utolsó 5 mentés"},
        {MentesMegtartas(), "0", "Minden megtartása"},
        {MentesMegtartas(), "30", "Utolsó 30 mentés"},
        {MentesFigyelmeztetes(), "45", "Kikapcsolva"},
        {MentesFigyelmeztetes(), "07", "7 naponta"},
        {MentesFigyelmeztetes(), "31", "31 naponta"},
        {AutomataMentes(), "9", "Napi egyszer"},
        {LapTipus(), "B5", "A4"},
        {BizonylatokEgyLapon(), "2", "1"},
        {Peldanyszam(), "0", "1"},
        {Betutipus(), "Comic Sans MS", "Palatino Linotype"},
        {BizonylatFormatum(), "x", "Hagyományos"},
        {RogzitesiMod(), "2", "Egyszerű (1 soros bizonylat)"},
        {Duplex(), "igen", "Letiltva"},
        {PdfExport(), "", "Beágyazott betűk nélkül (kis fájlméret)"},
        {DatumFelajanlas(), "Tegnap", "Aktuális dátum"},
        {SzuresIdoszak(), "EVEK", "Nincs dátum szűrés"},
        {TorzsKereses(), "auto", "Kikapcsolva"},
        {TorzsKereses(), "AUTO", "Automatikus kiegészítés"},
    };
    // `value()` gives an empty text for a position that does not exist, so a failed lookup shows
    // up as a wrong label instead of a crash. The narrow literals hold accented letters and have
    // to be read as UTF-8.
    for (const Eset &e : esetek)
        EXPECT_EQ(e.v.feliratok.value(e.v.index(QString::fromUtf8(e.tarolt))), QString::fromUtf8(e.felirat)) << e.tarolt;
    // The flags stand for NEV, JOGCIM and SZOVEG in that order. Each set flag adds its word with a
    // closing semicolon, so the list ends in one too, and no flags give an empty text.
    EXPECT_EQ(AutomataTorzsfelvitel(true, true, true), QStringLiteral("NEV;JOGCIM;SZOVEG;"));
    EXPECT_EQ(AutomataTorzsfelvitel(true, false, true), QStringLiteral("NEV;SZOVEG;"));
    EXPECT_EQ(AutomataTorzsfelvitel(false, false, false), QString());
    // An empty number field is stored as "0", not as an empty text; the margin test below relies
    // on the same rule.
    EXPECT_EQ(SzamMezoErtek(QString()), QStringLiteral("0"));
}

TEST(BeallitasValasztek, HelpPagesOfEveryPanel)
{
    // The window's own page comes first, then one page per category. A new category without its
    // help file in the folder fails here.
    QStringList temak{BeallitasokSugoTema()};
    for (const KategoriaAdat &k : BeallitasKategoriak()) temak << k.sugoTema;
    for (const QString &t : temak) EXPECT_TRUE(QFile::exists(QStringLiteral(ZSK_SUGO_MAPPA "/") + t)) << t.toStdString();
}

// Opens the settings window with its colour and file choosers replaced by fixed answers, so a test
// never waits for a dialog. Tests drive the window by keys, then read the stores behind it through
// `tarolt()` or the reading functions, which keeps the window's own view out of the check.
class BeallitasAblak : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        // A skip or a fatal failure in the base only returns from the base's own `SetUp`, so it
        // has to be looked for here before `mm` is used.
        if (IsSkipped() || HasFatalFailure()) return;
        mm->programMappa = ut(QStringLiteral("program"));
        // The colour scheme lives in memory outside the window, so it is read again for the stores
        // of this test.
        SzinsemaFrissites();
    }
    void TearDown() override
    {
        // The help test installs a handler that refers to a local list of its own. That list is
        // gone by now, so the handler is taken out before anything else runs.
        SugoKezeloBeallitas({});
        CegTeszt::TearDown();
        // Refreshed last, after the base has finished, so that colours saved by one test do not
        // stay in memory for the next.
        SzinsemaFrissites();
    }
    std::unique_ptr<TBeallitasFoForm> ablak()
    {
        auto f = std::make_unique<TBeallitasFoForm>(*mm);
        // The lambda reads `valasztottSzin` when the field asks for a colour, not when the window
        // is made, so a test may change the colour with the window already open.
        f->szinValaszto = [this](const QColor &, QWidget *) -> std::optional<QColor> { return valasztottSzin; };
        // The chooser answers with a file, but the setting keeps its folder: `atiras()` expects
        // "mentesek" without the file name.
        f->mentesFajlValaszto = [this](const QString &) { return ut(QStringLiteral("mentesek/példa mentésállomány.grm")); };
        f->show();
        // Qt reports a focus widget only in an active window, and most key presses here are sent
        // to the focused one.
        QApplication::setActiveWindow(f.get());
        return f;
    }
    QString tarolt(const BeallitasKulcs &b)
    {
        // The default "<nincs>" tells a key that was never written from one stored as an empty
        // text. Company settings are read from the database, the others from the user's own
        // settings under their section.
        return b.ceges ? BeallitasOlvasas(c(), b.kulcs, QStringLiteral("<nincs>"))
                       : RegOlvasas(Hatokor::Felhasznalo, b.szakasz, b.kulcs, QStringLiteral("<nincs>"));
    }
    // The key goes to the field that has the focus, as from the keyboard.
    static void billentyu(QWidget *mezo, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        mezo->setFocus();
        QTest::keyClick(mezo, k, m);
    }
    // The widget with the focus, or the window itself.
    static QWidget *fokusz(QWidget &f)
    {
        QWidget *w = QApplication::focusWidget();
        // With no focus the key goes to the window, so Esc, F1 and F10 still arrive there.
        return w ? w : &f;
    }
    static void mentes(TBeallitasFoForm &f) { QTest::keyClick(fokusz(f), Qt::Key_F10); }

    // Changes the field of `b` by keys to another value; the value that must be stored.
    QString atiras(TBeallitasFoForm &f, const BeallitasKulcs &b, const QString &regi)
    {
        // This setting is a pair of option buttons, so no single field carries the key's name. It
        // starts on Enter, and the change is therefore to Tab.
        if (b.kulcs == u"Navigálás") {
            billentyu(f.findChild<QRadioButton *>(QStringLiteral("NavigalasTab")), Qt::Key_Space);
            return QStringLiteral("Tab");
        }
        // Three boxes make up one stored text. They start ticked, so clearing two of them turns
        // "NEV;JOGCIM;SZOVEG;" into "JOGCIM;".
        if (b.kulcs == u"Automata törzsfelvitel") {
            billentyu(f.findChild<QCheckBox *>(QStringLiteral("AutomataNev")), Qt::Key_Space);
            billentyu(f.findChild<QCheckBox *>(QStringLiteral("AutomataSzoveg")), Qt::Key_Space);
            return QStringLiteral("JOGCIM;");
        }
        // The other fields bear the key itself as their object name, accents and spaces included.
        // Renaming a key without its field ends in the failure below.
        QWidget *w = f.findChild<QWidget *>(b.kulcs);
        if (!w) {
            ADD_FAILURE() << "no field for " << b.kulcs.toStdString();
            return regi;
        }
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->isReadOnly()) {
                // Any key in the backup folder's field asks for the folder.
                billentyu(e, Qt::Key_A);
                return QDir::toNativeSeparators(ut(QStringLiteral("mentesek")));
            }
            // Selecting the old text first makes the first typed character replace it.
            billentyu(e, Qt::Key_A, Qt::ControlModifier);
            // A letter in a number field, or a text longer than the field takes:
            // the key is refused where it is typed, and Esc takes note of it.
            if (b.hossz == 2) QTest::keyClicks(e, QStringLiteral("12x"));
            else Gepeles(e, QString(b.hossz + 3, u'Á'));
            EXPECT_FALSE(GepelesElutasitas(e).isEmpty()) << b.kulcs.toStdString();
            // The refusal has to be acknowledged here, because saving with one still pending stops
            // with a message and leaves the panel open.
            QTest::keyClick(e, Qt::Key_Escape);
            // What was accepted before the refusal stays. "12x" leaves "12", and in a field of
            // length 40, 43 letters are typed and the first 40 remain.
            return b.hossz == 2 ? QStringLiteral("12") : QString(b.hossz, u'Á');
        }
        if (auto *c = qobject_cast<QCheckBox *>(w)) {
            billentyu(c, Qt::Key_Space);
            return regi == u"1" ? QStringLiteral("0") : QStringLiteral("1");
        }
        if (auto *s = qobject_cast<SzinMezo *>(w)) {
            billentyu(s, Qt::Key_Space);
            // The store holds the colour as a decimal number, so the expected text goes through
            // the same conversion.
            return QString::number(SzinSzamma(valasztottSzin));
        }
        if (auto *cb = qobject_cast<QComboBox *>(w)) {
            // With A5 the field is disabled and fixed at one, so there is nothing to choose. This
            // holds as long as the paper type comes before this key in `KategoriaKulcsai()`.
            if (b.kulcs == u"Bizonylatok száma egy lapon") return QStringLiteral("1"); // A5 was chosen just before
            // The target is the next entry, wrapping at the end: in a list of 3, position 2 leads
            // to 0. It must be worked out before Home moves the selection.
            const int cel = (cb->currentIndex() + 1) % cb->count();
            billentyu(cb, Qt::Key_Home);
            for (int i = 0; i < cel; ++i) QTest::keyClick(cb, Qt::Key_Down);
            EXPECT_EQ(cb->currentIndex(), cel) << b.kulcs.toStdString();
            // The stored value is the entry's data, which may differ from the label on screen.
            return cb->itemData(cel).toString();
        }
        ADD_FAILURE() << "unknown field for " << b.kulcs.toStdString();
        // Returning the old value lets the loop go on to the remaining keys after the failure is
        // recorded.
        return regi;
    }

    QColor valasztottSzin = QColor(12, 34, 56);
};
// Bodies written with `TEST_P` do not run until the fixture is instantiated, which this line takes
// care of.
ZSK_MINDKET_MOTORON(BeallitasAblak);

TEST_P(BeallitasAblak, DefaultsOfAFreshCompanyAndUser)
{
    auto f = ablak();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Beállítások"));
    // The same button closes the window from the category list and drops the changes on a panel,
    // so its text tells which of the two is showing.
    EXPECT_EQ(f->megseGomb()->text(), QStringLiteral("Bezárás"));
    EXPECT_FALSE(f->rendbenGomb()->isVisible());
    for (const KategoriaAdat &k : BeallitasKategoriak()) {
        SCOPED_TRACE(k.felirat.toStdString());
        // The checks below look up widgets of the open panel, so a category that does not open has
        // to end the test.
        ASSERT_TRUE(f->kategoriaMegnyitas(k.kategoria));
        EXPECT_TRUE(f->rendbenGomb()->isVisible());
        EXPECT_EQ(f->megseGomb()->text(), QStringLiteral("Mégse"));
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("fejlecCim"))->text(), k.felirat);
        const BeallitasErtekek e = f->panelErtekek();
        const auto kulcsok = KategoriaKulcsai(k.kategoria);
        // The loop below would miss a value the panel returns beyond the listed keys; comparing
        // the counts catches it.
        EXPECT_EQ(e.size(), qsizetype(kulcsok.size()));
        for (const BeallitasKulcs &b : kulcsok) EXPECT_EQ(e.value(b.kulcs), b.alap) << b.kulcs.toStdString();
        // Nothing is written by looking.
        for (const BeallitasKulcs &b : kulcsok) EXPECT_EQ(tarolt(b), QStringLiteral("<nincs>")) << b.kulcs.toStdString();
        QTest::keyClick(fokusz(*f), Qt::Key_Escape);
        EXPECT_FALSE(f->aktualisKategoria());
    }
    // A few shown texts of the defaults.
    f->kategoriaMegnyitas(BeallitasKategoria::Kezeles);
    EXPECT_EQ(f->findChild<QComboBox *>(QStringLiteral("Automatamentés max fájlok"))->currentText(), QStringLiteral("Utolsó 5 mentés"));
    EXPECT_EQ(f->findChild<QComboBox *>(QStringLiteral("Mentés figyelmeztetés nap"))->currentText(), QStringLiteral("7 naponta"));
    // The backups' folder is the one the backup at exit uses, in the user's
    // folders, never the program folder.
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Automatamentés útvonal"))->text(),
              QDir::toNativeSeparators(AutomataMentesAlapMappa()));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Automatamentés útvonal"))->toolTip(),
              QDir::toNativeSeparators(AutomataMentesAlapMappa()));
    EXPECT_FALSE(AutomataMentesAlapMappa().startsWith(mm->programMappa));
    // With a panel open, `reject()` goes back to the category list and leaves the window up, so
    // another category can be opened.
    f->reject();
    f->kategoriaMegnyitas(BeallitasKategoria::Nyomtato);
    EXPECT_EQ(f->findChild<QComboBox *>(QStringLiteral("Nyomtató"))->currentText(), QStringLiteral("Alapértelmezett"));
    EXPECT_EQ(f->findChild<QComboBox *>(QStringLiteral("Lista font name"))->currentText(), QStringLiteral("Palatino Linotype"));
}

TEST_P(BeallitasAblak, EveryKeyRoundTripsThroughTheWindow)
{
    // A printer and tray that this computer does not have still show and can be changed.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Nyomtató"), QStringLiteral("Irodai lézer"));
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Tálca"), QStringLiteral("Upper"));
    // Company and user settings share this map by key alone, so two keys of the same name would
    // overwrite each other's expected value.
    std::map<QString, QString> vart;
    {
        // The inner block destroys this window before the second part, so what is shown later can
        // come only from the stores and not from fields left as they were.
        auto f = ablak();
        for (const KategoriaAdat &k : BeallitasKategoriak()) {
            SCOPED_TRACE(k.felirat.toStdString());
            ASSERT_TRUE(f->kategoriaMegnyitas(k.kategoria));
            if (k.kategoria == BeallitasKategoria::Nyomtato) {
                EXPECT_EQ(f->findChild<QComboBox *>(QStringLiteral("Nyomtató"))->currentText(), QStringLiteral("Irodai lézer"));
                EXPECT_EQ(f->findChild<QComboBox *>(QStringLiteral("Tálca"))->currentText(), QStringLiteral("Upper"));
            }
            // The old values are taken before any field changes, since a check box's expected
            // value is the opposite of its old one.
            const BeallitasErtekek regi = f->panelErtekek();
            for (const BeallitasKulcs &b : KategoriaKulcsai(k.kategoria)) vart[b.kulcs] = atiras(*f, b, regi.value(b.kulcs));
            mentes(*f);
            EXPECT_FALSE(f->aktualisKategoria()) << "the panel stays after saving";
        }
        EXPECT_TRUE(f->isVisible());
    }
    // The backup folder's field told how to choose first.
    EXPECT_TRUE(uzenetek.szovegek().contains(QStringLiteral("A hely megváltoztatásához a megnyíló ablakban jelölje ki az automatikus mentések "
                                                            "új helyét, majd kattintson a Megnyitás gombra!")));
    // The stores are compared after the last panel was saved, which also reveals a panel that
    // overwrites a key of an earlier one.
    for (const BeallitasKulcs &b : BeallitasKulcsok()) EXPECT_EQ(tarolt(b), vart[b.kulcs]) << b.kulcs.toStdString();
    EXPECT_EQ(vart[QStringLiteral("Zsebkassza papírtípus")], QStringLiteral("A5"));
    // The unknown printer was the selected entry, and the step to the next one wrapped round to
    // the first, whose data is "Default" although its label reads differently.
    EXPECT_EQ(vart[QStringLiteral("Nyomtató")], QStringLiteral("Default"));

    // And back: a new window shows what was stored.
    auto f = ablak();
    for (const KategoriaAdat &k : BeallitasKategoriak()) {
        ASSERT_TRUE(f->kategoriaMegnyitas(k.kategoria));
        const BeallitasErtekek e = f->panelErtekek();
        for (const BeallitasKulcs &b : KategoriaKulcsai(k.kategoria)) EXPECT_EQ(e.value(b.kulcs), vart[b.kulcs]) << b.kulcs.toStdString();
        f->reject();
    }
    // The colours are in memory at once.
    EXPECT_EQ(AktualisSzinsema().szin(Szin::Ablak), valasztottSzin);
    EXPECT_EQ(AktualisSzinsema().szin(Szin::BevetelBizonylatBrush), valasztottSzin);
    // The 12 is what remained of "12x" typed into the font size field.
    EXPECT_EQ(AktualisSzinsema().listaBetumeret, 12);
    // The navigation setting was changed to Tab above, and saving carries it over to the running
    // program too.
    EXPECT_FALSE(mm->enterNavigacio);
}

TEST_P(BeallitasAblak, ACategoryOpenedFromTheKeyboardFocusesItsFirstField)
{
    const std::pair<BeallitasKategoria, const char *> esetek[] = {
        {BeallitasKategoria::Cimadatok, "CEG_ORSZAG"},
        {BeallitasKategoria::Altalanos, "Árfolyamok rögzítése"},
        {BeallitasKategoria::Bizonylat, "Zsebkassza papírtípus"},
        {BeallitasKategoria::Kezeles, "NavigalasEnter"},
        {BeallitasKategoria::Nyomtato, "Lista nyomtatás brush"},
        {BeallitasKategoria::Szinek, "Ablak"},
    };
    auto f = ablak();
    for (const auto &[k, mezo] : esetek) {
        SCOPED_TRACE(mezo);
        // The first category button has the focus; Tab moves along the buttons, Enter opens one.
        ASSERT_EQ(QApplication::focusWidget(), f->findChild<QPushButton *>(QStringLiteral("Kategoria0")));
        // The category's number is used as the count of Tab presses, so the enum must keep the
        // order of the buttons: `Nyomtato` needs four to reach "Kategoria4". Each round starts at
        // the first button again, because Esc puts the focus back there.
        for (int i = 0; i < int(k); ++i) QTest::keyClick(fokusz(*f), Qt::Key_Tab);
        QTest::keyClick(fokusz(*f), Qt::Key_Return);
        EXPECT_EQ(f->aktualisKategoria(), k);
        // The next line reads the name through this pointer, so a lost focus must stop the test
        // here.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(mezo));
        QTest::keyClick(fokusz(*f), Qt::Key_Escape);
    }
}

TEST_P(BeallitasAblak, VoucherPanel)
{
    auto f = ablak();
    f->kategoriaMegnyitas(BeallitasKategoria::Bizonylat);
    auto *lap = f->findChild<QComboBox *>(QStringLiteral("Zsebkassza papírtípus"));
    // Both pointers stay in use after the panel is left and opened again, so the test depends on
    // the window keeping its panel widgets.
    auto *db = f->findChild<QComboBox *>(QStringLiteral("Bizonylatok száma egy lapon"));
    EXPECT_EQ(db->currentText(), QStringLiteral("3"));
    billentyu(lap, Qt::Key_Down);
    EXPECT_EQ(lap->currentText(), QStringLiteral("A5"));
    EXPECT_FALSE(db->isEnabled());
    EXPECT_EQ(db->currentText(), QStringLiteral("1"));
    billentyu(lap, Qt::Key_Up);
    EXPECT_TRUE(db->isEnabled());
    // Going back to A4 frees the field but does not bring back the 3 it had before; the 1 forced
    // by A5 stays.
    EXPECT_EQ(db->currentText(), QStringLiteral("1"));

    f->findChild<QPushButton *>(QStringLiteral("SzinesNyomtatasGomb"))->click();
    // The two preset buttons change the fields alone. Their values are read from the panel because
    // nothing has been saved yet.
    EXPECT_EQ(f->panelErtekek().value(QStringLiteral("Bevétel bizonylat brush")), QStringLiteral("235"));
    EXPECT_EQ(f->panelErtekek().value(QStringLiteral("Kiadás bizonylat brush")), QStringLiteral("9532226"));
    f->findChild<QPushButton *>(QStringLiteral("FeketeFeherGomb"))->click();
    EXPECT_EQ(f->panelErtekek().value(QStringLiteral("Kiadás bizonylat brush")), QStringLiteral("0"));

    // A5 stored by hand with three per page: the window shows and stores one.
    BeallitasMentes(c(), QStringLiteral("Zsebkassza papírtípus"), QStringLiteral("A5"));
    // A panel takes its values from the store when it opens, so the change made behind its back
    // needs a reopening to show.
    f->reject();
    f->kategoriaMegnyitas(BeallitasKategoria::Bizonylat);
    EXPECT_FALSE(db->isEnabled());
    mentes(*f);
    EXPECT_EQ(BeallitasOlvasas(c(), QStringLiteral("Bizonylatok száma egy lapon")), QStringLiteral("1"));
}

TEST_P(BeallitasAblak, GeneralPanelStoresTheTickedMasterEntries)
{
    auto f = ablak();
    f->kategoriaMegnyitas(BeallitasKategoria::Altalanos);
    for (const char *n : {"AutomataNev", "AutomataJogcim", "AutomataSzoveg"}) billentyu(f->findChild<QCheckBox *>(QString::fromLatin1(n)), Qt::Key_Space);
    mentes(*f);
    // Clearing the three boxes must store an empty text. A missing key would bring the default
    // back, with the boxes ticked again.
    EXPECT_EQ(BeallitasOlvasas(c(), QStringLiteral("Automata törzsfelvitel"), QStringLiteral("<nincs>")), QString());
    f->kategoriaMegnyitas(BeallitasKategoria::Altalanos);
    for (const char *n : {"AutomataNev", "AutomataJogcim", "AutomataSzoveg"})
        EXPECT_FALSE(f->findChild<QCheckBox *>(QString::fromLatin1(n))->isChecked()) << n;
    // Ticked in any order, they are written in the fixed one.
    for (const char *n : {"AutomataSzoveg", "AutomataNev", "AutomataJogcim"}) billentyu(f->findChild<QCheckBox *>(QString::fromLatin1(n)), Qt::Key_Space);
    mentes(*f);
    // The order of ticking was SZOVEG, NEV, JOGCIM, yet the stored text follows the order of the
    // flags.
    EXPECT_EQ(BeallitasOlvasas(c(), QStringLiteral("Automata törzsfelvitel")), QStringLiteral("NEV;JOGCIM;SZOVEG;"));
}

TEST_P(BeallitasAblak, MarginsAndFontSizeAreChecked)
{
    auto f = ablak();
    f->kategoriaMegnyitas(BeallitasKategoria::Nyomtato);
    auto *felso = f->findChild<QLineEdit *>(QStringLiteral("Margó felső"));
    auto *also = f->findChild<QLineEdit *>(QStringLiteral("Margó alsó"));
    // Fills in both margins and saves. The Backspace matters for an empty argument: with no
    // character typed, the selected old number would otherwise stay.
    const auto margok = [&](const char *a, const char *b) {
        billentyu(felso, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(felso, Qt::Key_Backspace);
        QTest::keyClicks(felso, QString::fromLatin1(a));
        billentyu(also, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(also, Qt::Key_Backspace);
        QTest::keyClicks(also, QString::fromLatin1(b));
        mentes(*f);
    };
    // Queues a "no" for the question that the next save asks.
    uzenetek.valaszok = {false};
    margok("60", "41");
    // Ends the test when no message came, since the following lines index into the list.
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("A szélsőséges margó beállítás hibás nyomtatáshoz vezethet! Biztos benne, hogy "
                                                          "elmenti a megadott margó beállításokat?"));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
    EXPECT_FALSE(uzenetek.uzenetek[0].igenAlap);
    EXPECT_EQ(f->aktualisKategoria(), BeallitasKategoria::Nyomtato);
    // After the "no" neither margin is stored, not even the top one that raises no question by
    // itself.
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Margó felső")), QString());
    uzenetek.torles();
    // The same top margin with a bottom one of 40 passes without a question, so the limit for the
    // bottom lies between 40 and 41.
    margok("60", "40");
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Margó alsó")), QStringLiteral("40"));
    // An emptied field is 0; a letter is refused where it is typed, and saving
    // names the field until Esc takes note of it.
    f->kategoriaMegnyitas(BeallitasKategoria::Nyomtato);
    uzenetek.torles();
    margok("", "x");
    EXPECT_EQ(f->aktualisKategoria(), BeallitasKategoria::Nyomtato);
    EXPECT_EQ(GepelesElutasitas(also), QStringLiteral("Ebbe a mezőbe csak számjegy írható!"));
    ASSERT_EQ(uzenetek.szovegek().size(), 1);
    // Only the start is compared, because the message goes on after the line break to name the
    // field.
    EXPECT_TRUE(uzenetek.szovegek()[0].startsWith(QStringLiteral("Ebbe a mezőbe csak számjegy írható!\r")));
    QTest::keyClick(also, Qt::Key_Escape);
    mentes(*f);
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Margó felső")), QStringLiteral("0"));
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Margó alsó")), QStringLiteral("0"));

    f->kategoriaMegnyitas(BeallitasKategoria::Szinek);
    auto *meret = f->findChild<QLineEdit *>(QStringLiteral("Táblázat betűméret"));
    for (const char *m : {"15", "6", "0"}) {
        billentyu(meret, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(meret, QString::fromLatin1(m));
        // Cleared in each round, so that the list compared below holds the message of this save
        // alone.
        uzenetek.torles();
        mentes(*f);
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A táblázat betűméretének 7 és 14 között kell lennie!")}) << m;
        // The refused save leads the user back to the field at fault.
        EXPECT_EQ(QApplication::focusWidget(), meret);
        EXPECT_EQ(f->aktualisKategoria(), BeallitasKategoria::Szinek);
    }
    // None of the three refused sizes reached the store; the key is still missing.
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Táblázat betűméret"), QStringLiteral("<nincs>")), QStringLiteral("<nincs>"));
    // Both ends of the range are allowed. A successful save closes the panel, so it is opened
    // again for each size.
    for (const char *m : {"7", "14"}) {
        f->kategoriaMegnyitas(BeallitasKategoria::Szinek);
        billentyu(meret, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(meret, QString::fromLatin1(m));
        mentes(*f);
        EXPECT_FALSE(f->aktualisKategoria());
        EXPECT_EQ(HelyiBeallitas(QStringLiteral("Táblázat betűméret")), QString::fromLatin1(m));
    }
}

// A number field shows a stored value it could not hold as its default, never a part of it.
TEST_P(BeallitasAblak, StoredValuesThatAreNoNumbersShowTheDefault)
{
    // Both fields default to 8, so one table serves the two. "123" is numeric but too long for two
    // digits and gives 8, not "12"; spaces around a number are dropped, and the zero of "07" is
    // kept.
    const struct { const char *tarolt, *mutatott; } esetek[] = {{"-5", "8"}, {"abc", "8"}, {"123", "8"}, {"1a", "8"}, {" 12 ", "12"}, {"07", "07"}};
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.tarolt);
        RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Margó felső"), QString::fromUtf8(e.tarolt));
        RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Táblázat betűméret"), QString::fromUtf8(e.tarolt));
        auto f = ablak();
        ASSERT_TRUE(f->kategoriaMegnyitas(BeallitasKategoria::Nyomtato));
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Margó felső"))->text(), QString::fromUtf8(e.mutatott));
        f->reject();
        ASSERT_TRUE(f->kategoriaMegnyitas(BeallitasKategoria::Szinek));
        EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("Táblázat betűméret"))->text(), QString::fromUtf8(e.mutatott));
    }
}

TEST_P(BeallitasAblak, HandlingPanel)
{
    // 4 is not among the choices, so the panel shows 5 and later stores that.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Automatamentés max fájlok"), QStringLiteral("4"));
    auto f = ablak();
    f->kategoriaMegnyitas(BeallitasKategoria::Kezeles);
    // The first field has the focus.
    EXPECT_EQ(QApplication::focusWidget(), f->findChild<QRadioButton *>(QStringLiteral("NavigalasEnter")));
    auto *megtartas = f->findChild<QComboBox *>(QStringLiteral("Automatamentés max fájlok"));
    EXPECT_EQ(megtartas->currentText(), QStringLiteral("Utolsó 5 mentés"));
    auto *automata = f->findChild<QComboBox *>(QStringLiteral("Automatamentés programból"));
    // The first entry turns the automatic backup off, and the fields that depend on it are
    // disabled until another entry is chosen.
    billentyu(automata, Qt::Key_Home);
    EXPECT_EQ(automata->currentText(), QStringLiteral("Kikapcsolva"));
    EXPECT_FALSE(megtartas->isEnabled());
    EXPECT_FALSE(f->findChild<QLineEdit *>(QStringLiteral("Automatamentés útvonal"))->isEnabled());
    QTest::keyClick(automata, Qt::Key_Down);
    EXPECT_TRUE(megtartas->isEnabled());

    // Enter moves on from an option button; after switching to "Tab" it presses "&Mentés".
    EXPECT_TRUE(mm->enterNavigacio);
    EXPECT_FALSE(f->rendbenGomb()->isDefault());
    auto *tab = f->findChild<QRadioButton *>(QStringLiteral("NavigalasTab"));
    billentyu(tab, Qt::Key_Space);
    // Tab is selected but not saved, so Enter still moves the focus on here and does not press the
    // save button.
    QTest::keyClick(tab, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), tab);
    EXPECT_EQ(f->aktualisKategoria(), BeallitasKategoria::Kezeles);
    mentes(*f);
    EXPECT_FALSE(mm->enterNavigacio);
    EXPECT_TRUE(f->rendbenGomb()->isDefault());
    f->kategoriaMegnyitas(BeallitasKategoria::Kezeles);
    // Now that the save button is the default one, Enter in a drop-down whose list is closed
    // reaches it and saves the panel.
    QTest::keyClick(f->findChild<QComboBox *>(QStringLiteral("Szűrés dátum intervallum")), Qt::Key_Return);
    EXPECT_FALSE(f->aktualisKategoria()) << "Enter saved the panel";
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Automatamentés max fájlok")), QStringLiteral("5"));
}

TEST_P(BeallitasAblak, ColourPanelPreviewsAndRepaintsOpenWindows)
{
    // A second open window separates the two effects: the preview colours the settings window
    // alone, the save repaints this one as well.
    QWidget foablak;
    foablak.setObjectName(QStringLiteral("MainForm"));
    foablak.show();
    SzinekBeallitasa(&foablak);
    const QColor eredeti = foablak.palette().color(QPalette::Window);
    auto f = ablak();
    f->kategoriaMegnyitas(BeallitasKategoria::Szinek);
    // Set before the Space below, since the chooser hands over the colour of that moment.
    valasztottSzin = QColor(200, 10, 20);
    billentyu(f->findChild<SzinMezo *>(QStringLiteral("Ablak")), Qt::Key_Space);
    EXPECT_EQ(f->palette().color(QPalette::Window), valasztottSzin) << "the window previews the colour";
    EXPECT_EQ(foablak.palette().color(QPalette::Window), eredeti);
    QTest::keyClick(fokusz(*f), Qt::Key_Escape);
    EXPECT_EQ(f->palette().color(QPalette::Window), eredeti) << "Mégse drops the preview";
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablak")), QString());

    f->kategoriaMegnyitas(BeallitasKategoria::Szinek);
    billentyu(f->findChild<SzinMezo *>(QStringLiteral("Ablak")), Qt::Key_Space);
    mentes(*f);
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablak")), QString::number(SzinSzamma(valasztottSzin)));
    // This window was opened and coloured before the save, so the new colour has to be pushed out
    // to it.
    EXPECT_EQ(foablak.palette().color(QPalette::Window), valasztottSzin);
    EXPECT_EQ(f->palette().color(QPalette::Window), valasztottSzin);
}

TEST_P(BeallitasAblak, RightsKeysAndHelp)
{
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')")));
    // A row in this table takes a function away from a user in one company; functions without a
    // row stay allowed.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, ?, ?)"),
                                  {felh, Jog::BeallitSzinek()});
    // Switched before the window is made, so that the rights checked are those of the new user.
    mm->be.felhasznaloId = felh;
    QStringList temak;
    SugoKezeloBeallitas([&temak](const QString &t) { temak << t; });
    auto f = ablak();
    QTest::keyClick(fokusz(*f), Qt::Key_F1);
    // The refused click shows one message and leaves the category list in place.
    f->findChild<QPushButton *>(QStringLiteral("Kategoria5"))->click();
    EXPECT_FALSE(f->aktualisKategoria());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
    // The other categories open; Enter on a category button opens it.
    QPushButton *nyomtato = f->findChild<QPushButton *>(QStringLiteral("Kategoria4"));
    billentyu(nyomtato, Qt::Key_Return);
    EXPECT_EQ(f->aktualisKategoria(), BeallitasKategoria::Nyomtato);
    QTest::keyClick(fokusz(*f), Qt::Key_F1);
    // While a panel shows, the window does not close.
    f->close();
    EXPECT_TRUE(f->isVisible());
    QTest::keyClick(fokusz(*f), Qt::Key_Escape);
    EXPECT_FALSE(f->aktualisKategoria());
    EXPECT_TRUE(f->isVisible());
    // The first Esc left the panel; with no panel open, this second one closes the window.
    QTest::keyClick(fokusz(*f), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    // F1 was pressed once on the category list and once on the printer panel, and each asked for
    // its own page.
    EXPECT_EQ(temak, (QStringList{QStringLiteral("beallitasok.htm"), QStringLiteral("beallitasok_nyomtato.htm")}));
}

TEST_P(BeallitasAblak, CompanyValuesAreSavedTogetherOrNotAtAll)
{
    const std::vector<std::pair<QString, QString>> ertekek{
        {QStringLiteral("CEG_ORSZAG"), QStringLiteral("Ausztria")},
        {QStringLiteral("Lista 2.sor"), QString(300, u'x')}, // wider than the column
    };
    // The first value is valid by itself, but the second is too wide and fails, so the whole group
    // is given up.
    EXPECT_FALSE(BeallitasokMentese(c(), ertekek));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A beállítást (Lista 2.sor) nem sikerült elmenteni!")});
    EXPECT_EQ(BeallitasOlvasas(c(), QStringLiteral("CEG_ORSZAG"), QStringLiteral("<nincs>")), QStringLiteral("<nincs>"));
    // Saved alone, the same first value goes through, which shows that it was missing above
    // because of its neighbour.
    EXPECT_TRUE(BeallitasokMentese(c(), {ertekek[0]}));
    // The key is written in capitals and read in small letters: company keys are found regardless
    // of case.
    EXPECT_EQ(BeallitasOlvasas(c(), QStringLiteral("ceg_orszag")), QStringLiteral("Ausztria"));
}

// The open list of a drop-down keeps Esc and Enter to itself, with Enter
// navigation or without: the panel stays open and "&Mentés" is not pressed.
TEST_P(BeallitasAblak, ADropDownsListKeepsEscAndEnter)
{
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter navigation" : "Tab navigation");
        // Set before the window is made, so that each round builds it under the navigation mode
        // being tried.
        mm->enterNavigacio = enter;
        auto f = ablak();
        int probalt = 0;
        for (const KategoriaAdat &k : BeallitasKategoriak()) {
            SCOPED_TRACE(k.felirat.toStdString());
            ASSERT_TRUE(f->kategoriaMegnyitas(k.kategoria));
            // The helper returns how many drop-downs it tried, and the condition tells it whether
            // the panel is still the open one.
            probalt += LenyilokBillentyuvel(f.get(), [&] { return f->aktualisKategoria() == k.kategoria; });
            f->reject();
        }
        // Without this count the test would also pass if no drop-down had been found.
        EXPECT_GT(probalt, 5);
        // A message here would mean that one of the keys got past the list and set off a save or a
        // check.
        EXPECT_TRUE(uzenetek.szovegek().isEmpty()) << uzenetek.szovegek().join(u'|').toStdString();
    }
}
