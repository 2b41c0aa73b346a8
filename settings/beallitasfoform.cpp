/*
 * Runs the settings dialog: a start page of category buttons and six category panels, all built
 * once in the constructor and shown one at a time. A field's object name is normally its setting
 * key, so betoltes can spread a key-to-value map over the widgets and panelErtekek can collect one
 * again for KategoriaMentes. The shared m_aktualis says which panel is on show, empty meaning the
 * start page, and key lookup, saving, cancelling and closing all depend on it. The flag m_betoltes
 * silences the combo box handlers while values are being filled in. Opening a category checks the
 * right, loads, then shows; a successful save or a cancel returns to the start page.
 */
#include "beallitasfoform.h"
#include "szinsema.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/munkamenet.h"
#include "db/rekord.h"
#include "db/uzenet.h"
#include "reports/modalis.h"
#include "reports/nyomtatas.h"
#include "reports/riport.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace zsk {

namespace {

// Dynamic property set by szamMezo. panelErtekek reads it to tell number fields from plain text
// fields, as both are QLineEdit; a field without the property reads as false.
const char *const SzamTulajdonsag = "zskSzamMezo";

// These two keys have no single field holding their value: one is a pair of radio buttons, the
// other three check boxes. betoltes and panelErtekek must therefore test for them before the
// general lookup by object name.
QString navigalasKulcs() { return QStringLiteral("Navigálás"); }
QString automataKulcs() { return QStringLiteral("Automata törzsfelvitel"); }

QLabel *cimke(const QString &szoveg, QWidget *szulo, bool felkover = false)
{
    auto *l = new QLabel(szoveg, szulo);
    if (felkover) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Child widgets inherit the bold font of the box, so each caller that fills the box runs
// normalBetu on it afterwards.
QGroupBox *csoport(const QString &cim, QWidget *szulo)
{
    auto *g = new QGroupBox(cim, szulo);
    QFont f = g->font();
    f.setBold(true);
    g->setFont(f);
    return g;
}

// Group boxes show their title in bold; the fields inside keep the normal font.
void normalBetu(QGroupBox *g)
{
    // Only widgets already parented to the box are reached, so this has to run after the last row
    // is added. Direct children are enough, since anything deeper inherits from them. A label made
    // bold by cimke directly inside the box would lose its weight here too.
    for (QWidget *w : g->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QFont f = w->font();
        f.setBold(false);
        w->setFont(f);
    }
}

// With a null `szulo` the layout belongs to no widget yet and must be added to another layout, as
// kezelesPanel does. Fields stay at their size hint, so the minimum and fixed widths set by the
// field builders decide how wide they look.
QFormLayout *urlap(QWidget *szulo)
{
    auto *u = new QFormLayout(szulo);
    u->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    u->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return u;
}

// A key that the function keys of the window and moving on must keep.
bool ablakBillentyu(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Escape:
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta: case Qt::Key_AltGr:
        return true;
    default:
        // The function key codes are contiguous, so one range test covers them: F10 gives true and
        // is left to the window, while Space or a letter gives false and may open the folder
        // chooser in eventFilter.
        return k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35;
    }
}

} // namespace

// A small colour swatch that holds a colour number and only reports that the user wants another
// one; choosing and storing the colour is left to the form. Strong focus lets it be reached by Tab
// as well as by click, which the Space key handling and the focus search of panelMutatas need.
SzinMezo::SzinMezo(QWidget *szulo) : QFrame(szulo)
{
    setFixedSize(64, 22);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Szín megváltoztatásához kattintson a kívánt színre!"));
}

// Keeps the low 24 bits only, so 0xFF123456 becomes 0x123456. No signal is emitted: loading a
// panel or pressing a preset button can set the number without opening the chooser, and a caller
// that wants a preview has to start it itself.
void SzinMezo::setSzam(quint32 szam)
{
    m_szam = szam & 0xFFFFFF;
    update();
}

void SzinMezo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height.
    // Taking one off each, 64 x 22 becomes 63 x 21, and the right and bottom edges stay inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, SzinSzambol(m_szam));
    p.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::darkGray));
    p.drawRect(r);
    // Focus is shown by a second frame one pixel further in, so the border becomes two pixels
    // thick as well as changing colour.
    if (hasFocus()) p.drawRect(r.adjusted(1, 1, -1, -1));
}

void SzinMezo::mouseReleaseEvent(QMouseEvent *e)
{
    QFrame::mouseReleaseEvent(e);
    // A release outside the swatch does nothing, so a press can be taken back by dragging away.
    // The base class is served first because the signal can lead to a modal dialog before it
    // returns.
    if (rect().contains(e->position().toPoint())) Q_EMIT valasztas();
}

void SzinMezo::keyPressEvent(QKeyEvent *e)
{
    // Only Space without modifiers chooses. Other keys go to the base class, which leaves them
    // unaccepted, so Enter, Escape and the function keys can still reach the dialog.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        Q_EMIT valasztas();
        return;
    }
    QFrame::keyPressEvent(e);
}

TBeallitasFoForm::TBeallitasFoForm(Munkamenet &m, QWidget *szulo)
    : AlapDialog(QStringLiteral("Beállítások"), BeallitasokSugoTema(), szulo), m_m(m)
{
    setObjectName(QStringLiteral("BeallitasFoForm"));
    // Both choosers are replaceable function members, and their callers also cope with an empty
    // one. QColorDialog reports a cancel as an invalid colour, which is turned into nullopt here
    // so that szinValasztas leaves the field as it was.
    szinValaszto = [](const QColor &c, QWidget *w) -> std::optional<QColor> {
        const QColor uj = QColorDialog::getColor(c, w);
        if (!uj.isValid()) return std::nullopt;
        return uj;
    };
    mentesFajlValaszto = [this](const QString &mappa) {
        QFileDialog d(this, QStringLiteral("Automatikus mentések helye"), mappa, QStringLiteral("Orbivantex mentés fájlok (*.grm)"));
        // The user picks a folder by way of a file name. AnyFile accepts a name that does not
        // exist, so the sample name selected below can be confirmed as it stands;
        // mentesHelyValasztas then drops the name and keeps the folder. A cancel comes back as an
        // empty string.
        d.setFileMode(QFileDialog::AnyFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setLabelText(QFileDialog::Accept, QStringLiteral("Megnyitás"));
        d.selectFile(QStringLiteral("példa mentésállomány.grm"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst() : QString();
    };

    rendbenGomb()->setText(QStringLiteral("&Mentés"));
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(16, 12, 16, 12);
    m_start = startPanel();
    l->addWidget(m_start);
    // The order must follow the numeric values of BeallitasKategoria, because kulcsMezo, elonezet
    // and panelMutatas index this list with the category itself. A panel out of place would be
    // shown and searched for the wrong category.
    m_panelek = {cimadatokPanel(), altalanosPanel(), bizonylatPanel(), kezelesPanel(), nyomtatoPanel(), szinekPanel()};
    for (QWidget *p : m_panelek) l->addWidget(p);
    // The window takes the size of the panel on show.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    enterNavigacioBeallitas(m_m.enterNavigacio);
    // Hides the six panels and sets the buttons, title and help topic for the start page, so the
    // dialog is consistent before it is first shown.
    panelMutatas(std::nullopt);
}

QWidget *TBeallitasFoForm::startPanel()
{
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("StartPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(cimke(QStringLiteral("Válasszon kategóriát!"), p, true));
    // Builds one titled row of category buttons. The title, help topic and required right of a
    // category all come from KategoriaAdatai, so the button text and the panel heading cannot
    // drift apart.
    const auto sor = [this, p, l](const QString &cim, std::initializer_list<BeallitasKategoria> kategoriak) {
        l->addSpacing(6);
        l->addWidget(cimke(cim, p, true));
        auto *gs = new QHBoxLayout;
        gs->setSpacing(10);
        for (BeallitasKategoria k : kategoriak) {
            const KategoriaAdat &a = KategoriaAdatai(k);
            auto *b = new QPushButton(a.felirat, p);
            b->setObjectName(QStringLiteral("Kategoria%1").arg(int(k)));
            b->setMinimumSize(190, 44);
            // Keeps Qt from making a focused category button the default one in place of the save
            // button. Enter on such a button is handled in keyPressEvent instead.
            b->setAutoDefault(false);
            // `k` is captured by value because the loop variable is gone when the click comes. The
            // result is not needed: if the right is refused, the start page simply stays.
            connect(b, &QPushButton::clicked, this, [this, k] { kategoriaMegnyitas(k); });
            gs->addWidget(b);
        }
        l->addLayout(gs);
    };
    sor(QStringLiteral("Fő beállítási lehetőségek"),
        {BeallitasKategoria::Cimadatok, BeallitasKategoria::Altalanos, BeallitasKategoria::Bizonylat});
    sor(QStringLiteral("Gépre vonatkozó (egyéni) beállítások"),
        {BeallitasKategoria::Kezeles, BeallitasKategoria::Nyomtato, BeallitasKategoria::Szinek});
    l->addSpacing(8);
    auto *megj = new QLabel(QStringLiteral("A beállítások érvénybe lépéséhez nincs szükség a program újraindítására!"), p);
    megj->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    l->addWidget(megj);
    return p;
}

QLineEdit *TBeallitasFoForm::szovegMezo(const QString &kulcs, QWidget *szulo)
{
    auto *e = new QLineEdit(szulo);
    e->setObjectName(kulcs);
    // The length limit comes from the key's own entry; a `hossz` of 0 leaves Qt's large default in
    // place. The width follows from the limit: 35 characters give 220 pixels, 80 give 360, and so
    // does a key without a limit.
    for (const BeallitasKulcs &b : BeallitasKulcsok())
        if (b.kulcs == kulcs && b.hossz > 0) e->setMaxLength(b.hossz);
    e->setMinimumWidth(e->maxLength() > 40 ? 360 : 220);
    return e;
}

QLineEdit *TBeallitasFoForm::szamMezo(const QString &kulcs, QWidget *szulo)
{
    auto *e = new QLineEdit(szulo);
    e->setObjectName(kulcs);
    e->setProperty(SzamTulajdonsag, true);
    e->setMaxLength(2);
    // The pattern also accepts an empty text, so the field can be cleared while typing.
    // SzamMezoErtek settles the final text when editing finishes, and panelErtekek applies it once
    // more because a save may read the field before that signal has come.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), e));
    e->setFixedWidth(44);
    connect(e, &QLineEdit::editingFinished, e, [e] { e->setText(SzamMezoErtek(e->text())); });
    return e;
}

QComboBox *TBeallitasFoForm::valasztoMezo(const QString &kulcs, const Valasztek &v, QWidget *szulo)
{
    auto *c = new QComboBox(szulo);
    c->setObjectName(kulcs);
    // The label is what the user sees and the item data is what gets stored. `ertekek` needs an
    // entry for each label, and the rows must keep the order of `v`, since betoltes uses the index
    // returned by the list directly as the row.
    for (int i = 0; i < v.feliratok.size(); ++i) c->addItem(v.feliratok[i], v.ertekek[i]);
    // Only the address is kept, so `v` must live at least as long as the form; a temporary must
    // not be passed. Being in this map also marks a combo box as having a fixed list, unlike the
    // printer and tray boxes.
    m_valasztekok.insert(c, &v);
    c->setMaxVisibleItems(12);
    return c;
}

QComboBox *TBeallitasFoForm::betuMezo(const QString &kulcs, QWidget *szulo)
{
    // "Palatino Linotype" is drawn in the face that prints for it.
    BetukeszletBeallitas();
    QComboBox *c = valasztoMezo(kulcs, Valasztekok::Betutipus(), szulo);
    // Each name is drawn in the face the font system gives for it; one that is
    // not installed says what prints in its place.
    for (int i = 0; i < c->count(); ++i) {
        // itemData without a role gives the stored value, not the label, so the font is looked up
        // by the name that is saved. The font and tooltip roles are set beside it and leave that
        // value untouched.
        const QString nev = c->itemData(i).toString();
        c->setItemData(i, QFont(nev), Qt::FontRole);
        if (nev != u"Palatino Linotype" && !BetutipusTelepitve(nev))
            c->setItemData(i, QStringLiteral("Ez a betűtípus nincs telepítve ezen a gépen; nyomtatáskor a Palatino Linotype helyettesíti."),
                           Qt::ToolTipRole);
    }
    c->setMinimumWidth(200);
    return c;
}

// The object name must equal the setting key letter for letter, accents and spaces included,
// because the lookup is an exact match. A check box that covers only part of a key gets a name of
// its own and is reached through a member pointer.
QCheckBox *TBeallitasFoForm::jeloloMezo(const QString &kulcs, const QString &felirat, QWidget *szulo)
{
    auto *c = new QCheckBox(felirat, szulo);
    c->setObjectName(kulcs);
    return c;
}

SzinMezo *TBeallitasFoForm::szinMezo(const QString &kulcs, QWidget *szulo)
{
    auto *s = new SzinMezo(szulo);
    s->setObjectName(kulcs);
    // The swatch passes itself along, so a single slot serves all colour fields and knows which
    // one to change.
    connect(s, &SzinMezo::valasztas, this, [this, s] { szinValasztas(s); });
    return s;
}

QWidget *TBeallitasFoForm::cimadatokPanel()
{
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("CimadatokPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);

    auto *g1 = csoport(QStringLiteral("Cég címe és adószáma"), p);
    auto *u1 = urlap(g1);
    auto *nev = new QLineEdit(g1);
    nev->setObjectName(QStringLiteral("CegnevMezo"));
    // The company name is shown for information and filled separately in betoltes. Being
    // read-only, it is also passed over when panelMutatas looks for the first field to focus, so
    // the country field gets it.
    nev->setReadOnly(true);
    nev->setMaxLength(100);
    nev->setMinimumWidth(360);
    u1->addRow(QStringLiteral("Név:"), nev);
    u1->addRow(QStringLiteral("Ország:"), szovegMezo(QStringLiteral("CEG_ORSZAG"), g1));
    u1->addRow(QStringLiteral("Irányítószám:"), szovegMezo(QStringLiteral("CEG_IRSZ"), g1));
    u1->addRow(QStringLiteral("Város:"), szovegMezo(QStringLiteral("CEG_VAROS"), g1));
    u1->addRow(QStringLiteral("Cím:"), szovegMezo(QStringLiteral("CEG_CIM"), g1));
    u1->addRow(QStringLiteral("Adószám:"), szovegMezo(QStringLiteral("CEG_ADOSZAM"), g1));
    normalBetu(g1);
    l->addWidget(g1);

    auto *g2 = csoport(QStringLiteral("Egyéb céges adatokra vonatkozó beállítások"), p);
    auto *u2 = urlap(g2);
    u2->addRow(cimke(QStringLiteral("Listák, kimutatások bal felső sarkába nyomtatható adatok:"), g2));
    QLineEdit *sor1 = szovegMezo(QStringLiteral("Lista 1.sor"), g2);
    sor1->setToolTip(QStringLiteral("Az 1. sor maximum 80 karakter lehet!"));
    u2->addRow(QStringLiteral("1. sor (pl. cégnév):"), sor1);
    QLineEdit *sor2 = szovegMezo(QStringLiteral("Lista 2.sor"), g2);
    sor2->setToolTip(QStringLiteral("A 2. sor maximum 35 karakter lehet!"));
    u2->addRow(QStringLiteral("2. sor (pl. adószám, telefonszám):"), sor2);
    u2->addRow(jeloloMezo(QStringLiteral("Keszito nyomtatása a bizonylaton"),
                          QStringLiteral("Felhasználói fiók (teljes név) megjelenítése a pénztárbizonylaton"), g2));
    normalBetu(g2);
    l->addWidget(g2);
    return p;
}

QWidget *TBeallitasFoForm::altalanosPanel()
{
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("AltalanosPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto *g = csoport(QStringLiteral("Egyéb beállítások"), p);
    auto *gl = new QVBoxLayout(g);
    gl->addWidget(jeloloMezo(QStringLiteral("Árfolyamok rögzítése"),
                             QStringLiteral("Árfolyam megadása valutás pénztárba történő rögzítésnél"), g));
    gl->addWidget(jeloloMezo(QStringLiteral("Árfolyamok nyomtatása"),
                             QStringLiteral("Árfolyam megjelenítése a valutás pénztárbizonylaton"), g));
    // These three boxes together make up one stored value. Their object names are not the key, so
    // loading and saving go through the member pointers and split or join the value with the NEV,
    // JOGCIM and SZOVEG marks.
    m_automataNev = jeloloMezo(QStringLiteral("AutomataNev"),
                               QStringLiteral("Rögzítés során új név automatikus felvétele a törzsadatok közé"), g);
    m_automataJogcim = jeloloMezo(QStringLiteral("AutomataJogcim"),
                                  QStringLiteral("Rögzítés során új jogcím automatikus felvétele a törzsadatok közé"), g);
    m_automataSzoveg = jeloloMezo(QStringLiteral("AutomataSzoveg"),
                                  QStringLiteral("Rögzítés során új szöveg automatikus felvétele a törzsadatok közé"), g);
    for (QCheckBox *c : {m_automataNev, m_automataJogcim, m_automataSzoveg}) gl->addWidget(c);
    gl->addSpacing(8);
    auto *figyelem = new QLabel(QStringLiteral("<b>FIGYELEM!</b><br>A pénztárakra vonatkozó beállításokat (pl. sorszámozás, pénznem, "
                                               "címletek, stb.) pénztáranként külön-külön állíthatja be a főképernyő Törzsadatok gombjára "
                                               "kattintva a Pénztárak szekciónál!"),
                                g);
    figyelem->setObjectName(QStringLiteral("PenztarFigyelem"));
    figyelem->setWordWrap(true);
    figyelem->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    gl->addWidget(figyelem);
    normalBetu(g);
    g->setMinimumWidth(540);
    l->addWidget(g);
    return p;
}

QWidget *TBeallitasFoForm::bizonylatPanel()
{
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("BizonylatPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto *g1 = csoport(QStringLiteral("Pénztárbizonylat nyomtatása"), p);
    auto *u1 = urlap(g1);
    QComboBox *lap = valasztoMezo(QStringLiteral("Zsebkassza papírtípus"), Valasztekok::LapTipus(), g1);
    // Connected only after valasztoMezo has filled the list, because adding the first item already
    // changes the index. lapTipusValtas would then look for the count box, which is created a few
    // lines further down.
    connect(lap, &QComboBox::currentIndexChanged, this, [this] { lapTipusValtas(); });
    u1->addRow(QStringLiteral("Lap típusa:"), lap);
    u1->addRow(QStringLiteral("Egy lapon látható bizonylatok száma:"),
               valasztoMezo(QStringLiteral("Bizonylatok száma egy lapon"), Valasztekok::BizonylatokEgyLapon(), g1));
    u1->addRow(QStringLiteral("Bevételi bizonylat példányszáma:"),
               valasztoMezo(QStringLiteral("Zsebkassza bevételi példány"), Valasztekok::Peldanyszam(), g1));
    u1->addRow(QStringLiteral("Kiadási bizonylat példányszáma:"),
               valasztoMezo(QStringLiteral("Zsebkassza kiadási példány"), Valasztekok::Peldanyszam(), g1));
    u1->addRow(QStringLiteral("Betűtípus:"), betuMezo(QStringLiteral("Bizonylat font name"), g1));
    u1->addRow(QStringLiteral("Bizonylat formátum:"),
               valasztoMezo(QStringLiteral("Költségvetési szerv formátum"), Valasztekok::BizonylatFormatum(), g1));
    normalBetu(g1);
    l->addWidget(g1);

    auto *g2 = csoport(QStringLiteral("Pénztárbizonylat nyomtatási színei (gépre vonatkozó egyéni beállítás)"), p);
    auto *u2 = new QGridLayout(g2);
    SzinMezo *bev = szinMezo(QStringLiteral("Bevétel bizonylat brush"), g2);
    SzinMezo *kiad = szinMezo(QStringLiteral("Kiadás bizonylat brush"), g2);
    u2->addWidget(cimke(QStringLiteral("Bevételi pénztárbizonylat színe:"), g2), 0, 0, Qt::AlignRight);
    u2->addWidget(bev, 0, 1);
    u2->addWidget(cimke(QStringLiteral("Kiadási pénztárbizonylat színe:"), g2), 1, 0, Qt::AlignRight);
    u2->addWidget(kiad, 1, 1);
    auto *szines = new QPushButton(QStringLiteral("Színes nyomtatás"), g2);
    szines->setObjectName(QStringLiteral("SzinesNyomtatasGomb"));
    auto *fekete = new QPushButton(QStringLiteral("Fekete-fehér nyomtatás"), g2);
    fekete->setObjectName(QStringLiteral("FeketeFeherGomb"));
    szines->setAutoDefault(false);
    fekete->setAutoDefault(false);
    // The preset buttons change the two swatches only. Nothing is stored until the panel is saved,
    // so "Mégse" still drops the change.
    connect(szines, &QPushButton::clicked, this, [bev, kiad] {
        bev->setSzam(SzinesBevetel);
        kiad->setSzam(SzinesKiadas);
    });
    connect(fekete, &QPushButton::clicked, this, [bev, kiad] {
        bev->setSzam(0);
        kiad->setSzam(0);
    });
    u2->addWidget(szines, 0, 2);
    u2->addWidget(fekete, 1, 2);
    u2->setColumnStretch(3, 1);
    normalBetu(g2);
    l->addWidget(g2);
    return p;
}

QWidget *TBeallitasFoForm::kezelesPanel()
{
    // Three bands, so that the panel fits a 1024 x 600 screen.
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("KezelesPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);

    auto *felso = new QHBoxLayout;
    auto *enter = csoport(QStringLiteral("ENTER billentyű használata"), p);
    // The group box carries the key as its name, so kulcsMezo can find it, but the value is read
    // from the two radio buttons inside. These exclude each other because they share this parent.
    enter->setObjectName(navigalasKulcs());
    auto *el = new QVBoxLayout(enter);
    m_enterNavigal = new QRadioButton(QStringLiteral("Az ENTER billentyűt a mezők közötti navigáláshoz használom"), enter);
    m_enterNavigal->setObjectName(QStringLiteral("NavigalasEnter"));
    m_enterElfogad = new QRadioButton(QStringLiteral("Az ENTER billentyűt az ablak elfogadásához használom (pl. Mentés gomb)"), enter);
    m_enterElfogad->setObjectName(QStringLiteral("NavigalasTab"));
    el->addWidget(m_enterNavigal);
    el->addWidget(m_enterElfogad);
    normalBetu(enter);
    felso->addWidget(enter);
    auto *egyeb = new QVBoxLayout;
    auto *szures = new QHBoxLayout;
    szures->addWidget(new QLabel(QStringLiteral("Szűréseknél felajánlott időszak:"), p));
    szures->addWidget(valasztoMezo(QStringLiteral("Szűrés dátum intervallum"), Valasztekok::SzuresIdoszak(), p));
    szures->addStretch(1);
    egyeb->addLayout(szures);
    egyeb->addWidget(jeloloMezo(QStringLiteral("Program kilépéskor üzenet"),
                                QStringLiteral("Programból történő kilépéskor mindig legyen figyelmeztető üzenet"), p));
    egyeb->addWidget(jeloloMezo(QStringLiteral("Kimutatások előtt mindig legyen szűrés"),
                                QStringLiteral("Az áttekintő ablak és a kimutatások előtt mindig legyen szűrő ablak"), p));
    felso->addLayout(egyeb);
    l->addLayout(felso);

    auto *mentes = new QGridLayout;
    mentes->setContentsMargins(0, 8, 0, 8);
    const auto jobbra = Qt::AlignRight | Qt::AlignVCenter;
    mentes->addWidget(new QLabel(QStringLiteral("Biztonsági mentésre történő figyelmeztetés:"), p), 0, 0, jobbra);
    mentes->addWidget(valasztoMezo(QStringLiteral("Mentés figyelmeztetés nap"), Valasztekok::MentesFigyelmeztetes(), p), 0, 1);
    mentes->addWidget(new QLabel(QStringLiteral("Automatikus biztonsági mentés funkció:"), p), 0, 2, jobbra);
    QComboBox *automata = valasztoMezo(QStringLiteral("Automatamentés programból"), Valasztekok::AutomataMentes(), p);
    // As with the sheet type, the connection is made after the list is filled, since the slot
    // looks for fields that do not exist yet at this point.
    connect(automata, &QComboBox::currentIndexChanged, this, [this] { automataMentesValtas(); });
    mentes->addWidget(automata, 0, 3);
    mentes->addWidget(new QLabel(QStringLiteral("Automatikus biztonsági mentések megtartása:"), p), 1, 0, jobbra);
    mentes->addWidget(valasztoMezo(QStringLiteral("Automatamentés max fájlok"), Valasztekok::MentesMegtartas(), p), 1, 1);
    mentes->addWidget(new QLabel(QStringLiteral("Automatikus biztonsági mentések helye:"), p), 1, 2, jobbra);
    m_mentesHely = new QLineEdit(p);
    m_mentesHely->setObjectName(QStringLiteral("Automatamentés útvonal"));
    m_mentesHely->setReadOnly(true);
    m_mentesHely->setMinimumWidth(240);
    m_mentesHely->setCursor(Qt::PointingHandCursor);
    // The read-only field works as a button: the form's eventFilter turns a click or an ordinary
    // key press into the folder chooser.
    m_mentesHely->installEventFilter(this);
    // A long folder does not fit; the whole of it shows on hovering.
    connect(m_mentesHely, &QLineEdit::textChanged, m_mentesHely, &QWidget::setToolTip);
    mentes->addWidget(m_mentesHely, 1, 3);
    mentes->setColumnStretch(3, 1);
    l->addLayout(mentes);

    auto *rogzito = csoport(QStringLiteral("Bevétel-kiadás rögzítő képernyő"), p);
    auto *rl = new QHBoxLayout(rogzito);
    // A form layout without a parent, because the box already has `rl` as its layout. Its labels
    // become children of the box only when it is added to `rl`, so normalBetu has to come after
    // that.
    auto *ru = urlap(nullptr);
    ru->addRow(QStringLiteral("Rögzítésnél felajánlott dátum:"),
               valasztoMezo(QStringLiteral("Dátum felajánlás"), Valasztekok::DatumFelajanlas(), rogzito));
    ru->addRow(QStringLiteral("Alapértelmezett rögzítési mód:"),
               valasztoMezo(QStringLiteral("3 soros rögzítés"), Valasztekok::RogzitesiMod(), rogzito));
    ru->addRow(QStringLiteral("Törzsadatok automatikus keresése:"),
               valasztoMezo(QStringLiteral("Törzs keresés módja"), Valasztekok::TorzsKereses(), rogzito));
    rl->addLayout(ru);
    auto *jelolok = new QVBoxLayout;
    jelolok->addWidget(jeloloMezo(QStringLiteral("Figyelmeztetés eltérő tárgyév esetén"),
                                  QStringLiteral("Figyelmeztessen, ha bizonylat rögzítésekor a dátum a tárgyévtől eltérő"), rogzito));
    jelolok->addWidget(jeloloMezo(QStringLiteral("Nyomtatási előkép"),
                                  QStringLiteral("Nyomtatási előkép megjelenítése a pénztárbizonylat nyomtatása előtt"), rogzito));
    jelolok->addWidget(jeloloMezo(QStringLiteral("Folyamatos rögzítés"),
                                  QStringLiteral("Bizonylat mentése után az ablak bezárása helyett új tétel rögzítése"), rogzito));
    jelolok->addWidget(jeloloMezo(QStringLiteral("Folyamatos rögzítés közben üzenet"),
                                  QStringLiteral("Folyamatos rögzítés üzemmódban a mentés után legyen üzenet"), rogzito));
    jelolok->addWidget(jeloloMezo(QStringLiteral("Bizonylatnyomtatás kérdés"),
                                  QStringLiteral("Rögzítés után kérdezzen rá, hogy szeretném-e kinyomtatni a bizonylatot"), rogzito));
    rl->addLayout(jelolok);
    normalBetu(rogzito);
    l->addWidget(rogzito);
    return p;
}

QWidget *TBeallitasFoForm::nyomtatoPanel()
{
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("NyomtatoPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);

    auto *g1 = csoport(QStringLiteral("Kimutatások stílus beállítása"), p);
    auto *u1 = urlap(g1);
    u1->addRow(QStringLiteral("Sorvezető satírozás színe:"), szinMezo(QStringLiteral("Lista nyomtatás brush"), g1));
    u1->addRow(QStringLiteral("Betűtípus:"), betuMezo(QStringLiteral("Lista font name"), g1));
    normalBetu(g1);
    l->addWidget(g1);

    auto *g2 = csoport(QStringLiteral("Nyomtató- és tálca beállítások"), p);
    auto *u2 = urlap(g2);
    // Not made by valasztoMezo, since its entries depend on the machine. The box is empty until
    // betoltes fills it, and it has no entry in m_valasztekok, so it is recognised there by its
    // key.
    auto *nyomtato = new QComboBox(g2);
    nyomtato->setObjectName(QStringLiteral("Nyomtató"));
    nyomtato->setMinimumWidth(300);
    connect(nyomtato, &QComboBox::currentIndexChanged, this, [this] {
        // Trays belong to a printer, so another printer chosen by the user resets the tray to
        // "Default". While loading, the clearing and filling of the list also change the index;
        // reacting to that would discard the stored tray.
        if (!m_betoltes) talcakToltese(QStringLiteral("Default"));
    });
    u2->addRow(QStringLiteral("Alapértelmezett nyomtató:"), nyomtato);
    auto *talca = new QComboBox(g2);
    talca->setObjectName(QStringLiteral("Tálca"));
    talca->setMinimumWidth(300);
    u2->addRow(QStringLiteral("Alapértelmezett tálca:"), talca);
    u2->addRow(QStringLiteral("PDF exportálás módja:"), valasztoMezo(QStringLiteral("PDF AutoEmbedFonts"), Valasztekok::PdfExport(), g2));
    u2->addRow(QStringLiteral("Duplex (kétoldalas) nyomtatás:"), valasztoMezo(QStringLiteral("Duplex"), Valasztekok::Duplex(), g2));
    normalBetu(g2);
    l->addWidget(g2);

    auto *g3 = csoport(QStringLiteral("Margó beállítások"), p);
    auto *u3 = urlap(g3);
    // Here the key comes first and the label second, the reverse of the pairs in szinekPanel. Both
    // are narrow UTF-8 literals and need fromUtf8 for their accents.
    for (const auto &[kulcs, felirat] : {std::pair{"Margó felső", "Listák felső margó:"}, std::pair{"Margó alsó", "Listák alsó margó:"}}) {
        auto *sor = new QHBoxLayout;
        sor->addWidget(szamMezo(QString::fromUtf8(kulcs), g3));
        sor->addWidget(new QLabel(QStringLiteral("mm"), g3));
        sor->addStretch(1);
        u3->addRow(QString::fromUtf8(felirat), sor);
    }
    normalBetu(g3);
    l->addWidget(g3);
    return p;
}

QWidget *TBeallitasFoForm::szinekPanel()
{
    auto *p = new QWidget(torzs());
    p->setObjectName(QStringLiteral("SzinekPanel"));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(cimke(QStringLiteral("Szín megváltoztatásához kattintson a kívánt színre!"), p, true));
    auto *sorok = new QHBoxLayout;
    l->addLayout(sorok);

    auto *g1 = csoport(QStringLiteral("Ablakok színei"), p);
    auto *u1 = urlap(g1);
    // Label first, key second. elonezet looks for the window colours by these keys, so a colour
    // listed in SzinKulcsok is previewed only if a swatch with that name is on this panel.
    const std::pair<const char *, const char *> ablak[] = {
        {"Alapszín:", "Ablak"},           {"Fejléc:", "Ablakfej"}, {"Fejléc felirat:", "Ablakfejfelirat"},
        {"Link felirat:", "Link"},        {"Fejléc alatti csík:", "Ablakfejcsík"},
        {"Gombok alatti terület:", "Gombsor"}, {"Gombok:", "Gomb"}, {"Figyelmeztetések háttere:", "Figyelemszín"},
    };
    for (const auto &[felirat, kulcs] : ablak) {
        SzinMezo *s = szinMezo(QString::fromUtf8(kulcs), g1);
        u1->addRow(QString::fromUtf8(felirat), s);
    }
    normalBetu(g1);
    sorok->addWidget(g1);

    auto *g2 = csoport(QStringLiteral("Táblázatban használt színek és betűméret"), p);
    auto *u2 = urlap(g2);
    auto *meretSor = new QHBoxLayout;
    meretSor->addWidget(szamMezo(QStringLiteral("Táblázat betűméret"), g2));
    meretSor->addWidget(new QLabel(QStringLiteral("(állítható 7-14-ig, javasolt méret: 8)"), g2));
    u2->addRow(QStringLiteral("Táblázat betűmérete:"), meretSor);
    const std::pair<const char *, const char *> tablazat[] = {
        {"Figyelmeztetés:", "Zsebkassza figyelmeztetés"}, {"Lezárt időszak:", "Zsebkassza zárás"},
        {"Rontott tétel:", "Zsebkassza rontott"},         {"Aktuális sor kijelölése:", "Aktuális sor"},
    };
    for (const auto &[felirat, kulcs] : tablazat) u2->addRow(QString::fromUtf8(felirat), szinMezo(QString::fromUtf8(kulcs), g2));
    normalBetu(g2);
    auto *jobb = new QVBoxLayout;
    jobb->addWidget(g2);
    jobb->addStretch(1);
    sorok->addLayout(jobb);
    return p;
}

// Searches only the panel on show, at any depth, so m_aktualis must be set before values are
// loaded. Returns null on the start page or when no widget has that name; the casts in betoltes
// and panelErtekek then all fail and the key is passed over.
QWidget *TBeallitasFoForm::kulcsMezo(const QString &kulcs) const
{
    if (!m_aktualis) return nullptr;
    return m_panelek[size_t(*m_aktualis)]->findChild<QWidget *>(kulcs);
}

bool TBeallitasFoForm::kategoriaMegnyitas(BeallitasKategoria k)
{
    // The right is checked before anything changes, so a refusal leaves the start page as it was.
    // After that the order matters: m_aktualis first, because betoltes finds its fields through
    // it, then loading, so that the panel appears with its values and enabled states settled.
    if (!JogEllenorzes(m_m, KategoriaAdatai(k).jog)) return false;
    m_aktualis = k;
    betoltes(k);
    panelMutatas(k);
    return true;
}

void TBeallitasFoForm::betoltes(BeallitasKategoria k)
{
    const BeallitasErtekek ertekek = KategoriaBetoltes(m_m, k);
    // From here the combo box slots return at once or do nothing. Otherwise each index set below
    // would start their side effects on a half-loaded panel.
    m_betoltes = true;
    if (k == BeallitasKategoria::Cimadatok)
        findChild<QLineEdit *>(QStringLiteral("CegnevMezo"))->setText(CegnevLekerdezes(m_m.rendszer(), m_m.be.cegId));
    for (auto i = ertekek.cbegin(); i != ertekek.cend(); ++i) {
        const QString &kulcs = i.key();
        const QString &v = i.value();
        if (kulcs == navigalasKulcs()) {
            (v == u"Enter" ? m_enterNavigal : m_enterElfogad)->setChecked(true);
            continue;
        }
        if (kulcs == automataKulcs()) {
            m_automataNev->setChecked(AutomataTorzsfelvitelben(v, QStringLiteral("NEV")));
            m_automataJogcim->setChecked(AutomataTorzsfelvitelben(v, QStringLiteral("JOGCIM")));
            m_automataSzoveg->setChecked(AutomataTorzsfelvitelben(v, QStringLiteral("SZOVEG")));
            continue;
        }
        QWidget *w = kulcsMezo(kulcs);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(v);
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            // Only "1" checks the box; an empty or other value leaves it clear.
            c->setChecked(v == u"1");
        } else if (auto *s = qobject_cast<SzinMezo *>(w)) {
            // Text that is not a number gives 0 here, so the swatch shows colour number 0.
            s->setSzam(v.toUInt());
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            if (const Valasztek *val = m_valasztekok.value(cb)) {
                cb->setCurrentIndex(val->index(v));
            } else if (kulcs == u"Nyomtató") {
                cb->clear();
                QStringList nyomtatok{QStringLiteral("Default")};
                nyomtatok += NyomtatokListaja();
                // A printer that is gone stays on the list, so the choice is not lost unseen.
                if (!nyomtatok.contains(v)) nyomtatok << v;
                // The label may differ from the printer's name, so the name itself is kept as item
                // data; that is what findData looks for and what is saved.
                for (const QString &n : nyomtatok) cb->addItem(AlapertelmezettNev(n), n);
                cb->setCurrentIndex(cb->findData(v));
            }
        }
    }
    // The tray is set after the loop because its list depends on the selected printer, whatever
    // order the map yields the keys in. In the loop itself the tray key matches no branch and does
    // nothing.
    if (k == BeallitasKategoria::Nyomtato) talcakToltese(ertekek.value(QStringLiteral("Tálca")));
    // The flag must be down before the two calls below, which return at once while it is up. They
    // work out the enabled states from the values just loaded.
    m_betoltes = false;
    if (k == BeallitasKategoria::Bizonylat) lapTipusValtas();
    if (k == BeallitasKategoria::Kezeles) automataMentesValtas();
}

// Rebuilds the tray list for the selected printer. A wanted tray that the printer does not report
// is added to the end, so a stored choice stays visible and is saved back unchanged.
void TBeallitasFoForm::talcakToltese(const QString &kivalasztott)
{
    auto *nyomtato = findChild<QComboBox *>(QStringLiteral("Nyomtató"));
    auto *talca = findChild<QComboBox *>(QStringLiteral("Tálca"));
    const bool regi = m_betoltes;
    m_betoltes = true;
    talca->clear();
    QStringList talcak = TalcakListaja(nyomtato->currentData().toString());
    if (!talcak.contains(kivalasztott)) talcak << kivalasztott;
    for (const QString &t : talcak) talca->addItem(AlapertelmezettNev(t), t);
    talca->setCurrentIndex(std::max(0, int(talca->findData(kivalasztott))));
    // Puts back the earlier value instead of false, as this runs both inside betoltes, where
    // loading is still going on, and from the printer's slot, where it is not.
    m_betoltes = regi;
}

void TBeallitasFoForm::lapTipusValtas()
{
    if (m_betoltes) return;
    auto *lap = findChild<QComboBox *>(QStringLiteral("Zsebkassza papírtípus"));
    auto *db = findChild<QComboBox *>(QStringLiteral("Bizonylatok száma egy lapon"));
    // A5 holds one voucher per sheet, so the count is forced to 1 and locked. Going back to
    // another sheet type unlocks the box but leaves the 1 in it. The locked value is still saved,
    // since panelErtekek does not look at the enabled state.
    const bool a5 = lap->currentData().toString() == u"A5";
    if (a5) db->setCurrentIndex(db->findData(QStringLiteral("1")));
    db->setEnabled(!a5);
}

void TBeallitasFoForm::automataMentesValtas()
{
    if (m_betoltes) return;
    // The first row is taken as "off", so that entry has to stay first in the AutomataMentes list.
    // When off, the folder field is disabled too, which stops eventFilter from opening the
    // chooser.
    const bool be = findChild<QComboBox *>(QStringLiteral("Automatamentés programból"))->currentIndex() != 0;
    findChild<QComboBox *>(QStringLiteral("Automatamentés max fájlok"))->setEnabled(be);
    m_mentesHely->setEnabled(be);
}

void TBeallitasFoForm::mentesHelyValasztas()
{
    Tajekoztatas(QStringLiteral("A hely megváltoztatásához a megnyíló ablakban jelölje ki az automatikus mentések új helyét, majd "
                                "kattintson a Megnyitás gombra!"));
    // The chooser gets the current folder as its starting point. An empty answer means cancelled,
    // or no chooser set, and keeps the old folder.
    const QString fajl = mentesFajlValaszto ? mentesFajlValaszto(m_mentesHely->text()) : QString();
    if (fajl.isEmpty()) return;
    // Only the folder is used: "C:/mentes/minta.grm" gives "C:/mentes". The loop below removes
    // closing separators but keeps the last character, so a bare "/" remains. The field shows the
    // result with the separators of the platform.
    QString mappa = QFileInfo(fajl).absolutePath();
    while (mappa.size() > 1 && (mappa.endsWith(u'/') || mappa.endsWith(u'\\'))) mappa.chop(1);
    m_mentesHely->setText(QDir::toNativeSeparators(mappa));
}

void TBeallitasFoForm::szinValasztas(SzinMezo *mezo)
{
    if (!szinValaszto) return;
    const std::optional<QColor> uj = szinValaszto(SzinSzambol(mezo->szam()), this);
    if (!uj) return;
    mezo->setSzam(SzinSzamma(*uj));
    // Only the colour panel has something to preview. The voucher and list colours on other panels
    // affect printing, so their swatch alone changes.
    if (m_aktualis == BeallitasKategoria::Szinek) elonezet();
}

void TBeallitasFoForm::elonezet()
{
    // The window shows the panel's window colours at once; nothing is stored yet.
    Szinsema s = AktualisSzinsema();
    // `s` starts as a copy of the colours in use, and only those with a swatch on the panel are
    // replaced; the rest keep their present value. Just this window is repainted, which is why
    // reject can undo the preview with a single call.
    for (const SzinKulcs &k : SzinKulcsok())
        if (auto *m = m_panelek[size_t(BeallitasKategoria::Szinek)]->findChild<SzinMezo *>(QString::fromUtf8(k.kulcs)))
            s.beallit(k.szin, m->szam());
    SzinekBeallitasa(this, s);
}

BeallitasErtekek TBeallitasFoForm::panelErtekek() const
{
    BeallitasErtekek r;
    if (!m_aktualis) return r;
    for (const BeallitasKulcs &b : KategoriaKulcsai(*m_aktualis)) {
        // Starts from the key's default, so a key without a widget on the panel is still handed
        // over with a usable value. The loop runs over the keys of the category, not over the
        // widgets, so each of its keys gets an entry.
        QString v = b.alap;
        if (b.kulcs == navigalasKulcs()) {
            v = m_enterNavigal->isChecked() ? QStringLiteral("Enter") : QStringLiteral("Tab");
        } else if (b.kulcs == automataKulcs()) {
            v = AutomataTorzsfelvitel(m_automataNev->isChecked(), m_automataJogcim->isChecked(), m_automataSzoveg->isChecked());
        } else {
            QWidget *w = kulcsMezo(b.kulcs);
            if (auto *e = qobject_cast<QLineEdit *>(w))
                v = e->property(SzamTulajdonsag).toBool() ? SzamMezoErtek(e->text()) : e->text();
            else if (auto *c = qobject_cast<QCheckBox *>(w))
                v = c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            else if (auto *s = qobject_cast<SzinMezo *>(w))
                v = QString::number(s->szam());
            else if (auto *cb = qobject_cast<QComboBox *>(w))
                v = cb->currentData().toString();
        }
        r.insert(b.kulcs, v);
    }
    return r;
}

// Switches between the start page (no category) and one panel, and is the step that ends each
// open, save and cancel. It does not load or store anything, so values must be in place before it
// is called with a category.
void TBeallitasFoForm::panelMutatas(std::optional<BeallitasKategoria> k)
{
    m_aktualis = k;
    m_start->setVisible(!k);
    // Without a category `k` is false and each panel is hidden; `*k` is not evaluated then.
    for (size_t i = 0; i < m_panelek.size(); ++i) m_panelek[i]->setVisible(k && size_t(*k) == i);
    // There is nothing to save on the start page, so the save button and its F10 label go, and the
    // other button reads "Bezárás" because it then closes the dialog.
    rendbenGomb()->setVisible(bool(k));
    if (auto *f10 = findChild<QLabel *>(QStringLiteral("f10Cimke"))) f10->setVisible(bool(k));
    megseGomb()->setText(k ? QStringLiteral("Mégse") : QStringLiteral("Bezárás"));
    if (auto *fej = findChild<QLabel *>(QStringLiteral("fejlecCim"))) fej->setText(k ? KategoriaAdatai(*k).felirat : QStringLiteral("Beállítások"));
    sugoTemaBeallitas(k ? KategoriaAdatai(*k).sugoTema : BeallitasokSugoTema());

    // The layout still remembers the size of the panel shown before. It has to be recalculated
    // before adjustSize, and centring comes last because it needs the final size.
    layout()->invalidate();
    layout()->activate();
    adjustSize();
    kozepre();

    // The first field of the panel, or the first category button, takes the focus.
    QWidget *panel = k ? m_panelek[size_t(*k)] : m_start;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        // Visibility is asked relative to the panel, since the constructor also gets here while
        // the dialog itself is still hidden and isVisible would be false for each widget. Disabled
        // fields, group boxes and read-only line edits are passed over.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(panel) && !qobject_cast<QGroupBox *>(w)) {
            if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly()) continue;
            w->setFocus();
            break;
        }
    }
}

void TBeallitasFoForm::kozepre()
{
    // The frame geometry includes the title bar, and move also places the frame, so the whole
    // window is centred. The available area leaves out the space taken by a taskbar or panel.
    if (const QScreen *s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void TBeallitasFoForm::resizeEvent(QResizeEvent *e)
{
    // The window takes each panel's size; it stays in the middle of the screen.
    AlapDialog::resizeEvent(e);
    kozepre();
}

void TBeallitasFoForm::rendben()
{
    if (!m_aktualis) return;
    const BeallitasKategoria k = *m_aktualis;
    const BeallitasMentesEredmeny e = KategoriaMentes(m_m, k, panelErtekek());
    // A refused save keeps the panel open with the user's entries intact and moves the focus to
    // the field named in the result, if there is one on this panel.
    if (!e.mentve) {
        if (QWidget *w = kulcsMezo(e.fokusz)) w->setFocus();
        return;
    }
    // Applied only after the save, so the dialog itself follows the newly chosen Enter behaviour
    // at once.
    if (k == BeallitasKategoria::Kezeles) enterNavigacioBeallitas(m_m.enterNavigacio);
    if (k == BeallitasKategoria::Szinek) {
        // Every open window takes the new colours at once, this one and the main window included.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != this) SzinekBeallitasa(w);
        // This form is left out of the loop above and done here, so it is handled once and
        // regardless of its visibility. The call without a scheme uses the colours in use and so
        // replaces any preview.
        SzinekBeallitasa(this);
    }
    panelMutatas(std::nullopt);
}

// Works on two levels: on the start page it really closes the dialog, on a panel it only steps
// back. Entries on the abandoned panel need no undoing, because betoltes fills the fields afresh
// the next time the category is opened.
void TBeallitasFoForm::reject()
{
    if (!m_aktualis) {
        AlapDialog::reject();
        return;
    }
    // "Mégse": back to the categories; the colour panel's preview gives way to the colours in use.
    if (m_aktualis == BeallitasKategoria::Szinek) SzinekBeallitasa(this);
    panelMutatas(std::nullopt);
}

void TBeallitasFoForm::closeEvent(QCloseEvent *e)
{
    // A category panel is left with "&Mentés" or "Mégse" only.
    if (m_aktualis) {
        e->ignore();
        return;
    }
    AlapDialog::closeEvent(e);
}

// Enter on the number pad carries KeypadModifier, so that one is masked out and both Enter keys
// count as plain; Shift+Enter and the like go to the base class. The focused widget is asked of
// the application, hence the check that the button belongs to this window.
void TBeallitasFoForm::keyPressEvent(QKeyEvent *e)
{
    // Only "&Mentés" may be the default button; without Enter navigation a
    // focused category or colour button still answers Enter.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget()); b && b->window() == this && b->isVisible() && b->isEnabled()) {
            b->click();
            // The event ends here. Passing it on could let the base class act on the same Enter a
            // second time, after the click may already have switched panels.
            return;
        }
    AlapDialog::keyPressEvent(e);
}

// Makes the read-only backup folder field act like a button while it is enabled. Returning true
// keeps the event from the line edit.
bool TBeallitasFoForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_mentesHely && m_mentesHely->isEnabled()) {
        if (e->type() == QEvent::MouseButtonRelease) {
            mentesHelyValasztas();
            return true;
        }
        // Tab, Enter, Escape, the modifiers and the function keys pass through, so the user can
        // move on, save or cancel from this field. Another key, such as Space or a letter, opens
        // the chooser.
        if (e->type() == QEvent::KeyPress && !ablakBillentyu(static_cast<QKeyEvent *>(e))) {
            mentesHelyValasztas();
            return true;
        }
    }
    return AlapDialog::eventFilter(o, e);
}

} // namespace zsk
