#include "elokep.h"

#include "db/beallitasok.h"
#include "db/uzenet.h"
#include "modalis.h"
#include "nyomtatas.h"
#include "nyomtbeall.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/szinsema.h"
#include "settings/sugotemak.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zsk {

TPreviewForm::TPreviewForm(QWidget *szulo) : QDialog(szulo)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Nyomtatási előkép"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);

    auto *sor = new QFrame(this);
    sor->setObjectName(QStringLiteral("Gombsor"));
    sor->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gl = new QHBoxLayout(sor);
    gl->setContentsMargins(4, 4, 4, 4);
    gl->setSpacing(3);
    struct Gomb { const char *nev; const char *felirat; const char *tipp; void (TPreviewForm::*muvelet)(); };
    const Gomb gombok[] = {
        {"ElsoOldal", "Első oldal", "Első oldal (Home)", &TPreviewForm::elsoOldal},
        {"ElozoOldal", "Előre lapoz", "Előző oldal (PgUp)", &TPreviewForm::elozoOldal},
        {"KovetkezoOldal", "Hátra lapoz", "Következő oldal (PgDn)", &TPreviewForm::kovetkezoOldal},
        {"UtolsoOldal", "Utolsó oldal", "Utolsó oldal (End)", &TPreviewForm::utolsoOldal},
        {"IgazitHossz", "Igazít &hossz.", "Teljes oldal (Alt+H)", &TPreviewForm::igazitHossz},
        {"IgazitSzel", "Igazít &szél.", "Oldalszélesség (Alt+S)", &TPreviewForm::igazitSzel},
        {"Nagyitas", "Nagyítás", "Nagyítás (szürke +)", &TPreviewForm::nagyitas},
        {"Kicsinyites", "Kicsinyítés", "Kicsinyítés (szürke -)", &TPreviewForm::kicsinyites},
        {"Beallitasok", "&Beállítások", "Nyomtató beállítások (Alt+B)", &TPreviewForm::beallitasok},
        {"PdfKeszites", "&PDF készítés", "PDF fájl készítése (Alt+P)", &TPreviewForm::pdfKeszites},
        {"Nyomtatas", "Nyomtatás", "Nyomtatás (F9)", &TPreviewForm::nyomtatas},
    };
    for (const Gomb &g : gombok) {
        // The captions and tips hold accented letters and must be decoded as UTF-8; the object
        // names are plain ASCII.
        QPushButton *b = gomb(QString::fromLatin1(g.nev), QString::fromUtf8(g.felirat), QString::fromUtf8(g.tipp));
        connect(b, &QPushButton::clicked, this, g.muvelet);
        gl->addWidget(b);
    }
    // Found by the object name given in the table above, so renaming that row means changing this
    // line too.
    m_nyomtatas = findChild<QPushButton *>(QStringLiteral("Nyomtatas"));
    m_nyomtatas->setDefault(true);
    m_nyomtatas->setAutoDefault(true);
    QPushButton *bezaras = gomb(QStringLiteral("Bezaras"), QStringLiteral("Bezárás"), QStringLiteral("Bezárás (Esc)"));
    connect(bezaras, &QPushButton::clicked, this, &QDialog::reject);
    gl->addWidget(bezaras);
    gl->addStretch(1);
    fo->addWidget(sor);

    m_terulet = new QScrollArea(this);
    m_terulet->setObjectName(QStringLiteral("Terulet"));
    m_terulet->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_terulet->setBackgroundRole(QPalette::Dark);
    m_terulet->setFocusPolicy(Qt::NoFocus);
    // Made without a parent because setWidget below hands the label over to the scroll area, which
    // then owns it.
    m_lap = new QLabel;
    m_lap->setObjectName(QStringLiteral("Lap"));
    m_lap->setAlignment(Qt::AlignCenter);
    m_lap->setContentsMargins(12, 12, 12, 12);
    m_terulet->setWidget(m_lap);
    m_terulet->setWidgetResizable(false);
    // Wheel events are delivered to the viewport and not to the dialog, so the filter has to sit
    // there.
    m_terulet->viewport()->installEventFilter(this);
    fo->addWidget(m_terulet, 1);

    // The page and the zoom under the page.
    auto *allapot = new QFrame(this);
    allapot->setObjectName(QStringLiteral("Allapotsor"));
    auto *al = new QHBoxLayout(allapot);
    al->setContentsMargins(8, 2, 24, 2);
    m_oldalJelzo = new QLabel(allapot);
    m_oldalJelzo->setObjectName(QStringLiteral("OldalJelzo"));
    m_nagyitasJelzo = new QLabel(allapot);
    m_nagyitasJelzo->setObjectName(QStringLiteral("NagyitasJelzo"));
    al->addWidget(m_oldalJelzo);
    al->addStretch(1);
    al->addWidget(m_nagyitasJelzo);
    fo->addWidget(allapot);

    // Keys that also reach the preview while a button has the focus.
    auto billentyu = [this](const QKeySequence &k, void (TPreviewForm::*muvelet)()) {
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, muvelet);
    };
    billentyu(QKeySequence(Qt::Key_Home), &TPreviewForm::elsoOldal);
    billentyu(QKeySequence(Qt::Key_PageUp), &TPreviewForm::elozoOldal);
    billentyu(QKeySequence(Qt::Key_PageDown), &TPreviewForm::kovetkezoOldal);
    billentyu(QKeySequence(Qt::Key_End), &TPreviewForm::utolsoOldal);
    // The keypad modifier ties zooming to the plus and minus of the numeric pad.
    billentyu(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), &TPreviewForm::nagyitas);
    billentyu(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), &TPreviewForm::kicsinyites);
    billentyu(QKeySequence(Qt::Key_F9), &TPreviewForm::nyomtatas);
    auto *sugo = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(sugo, &QShortcut::activated, this, [] { SugoMegnyitas(SugoTema(Sugo::NyomtatasElokep)); });

    // Sizes are given for 96 dpi: at 120 dpi the ratio is 1.25 and the window becomes 1280 by 900
    // pixels.
    const qreal arany = logicalDpiX() / 96.0;
    setMinimumWidth(qRound(1024 * arany));
    resize(qRound(1024 * arany), qRound(720 * arany));
    SzinekBeallitasa(this);
    // Twelve buttons share one row of a 1024 pixel window: narrower padding.
    for (QPushButton *b : sor->findChildren<QPushButton *>()) {
        QString s = b->styleSheet();
        // Works only on this exact padding text; a style sheet without it stays as it is.
        s.replace(QStringLiteral("padding: 5px 14px"), QStringLiteral("padding: 4px 5px"));
        b->setStyleSheet(s);
    }
}

QPushButton *TPreviewForm::gomb(const QString &nev, const QString &felirat, const QString &tipp)
{
    auto *b = new QPushButton(felirat, this);
    b->setObjectName(nev);
    b->setToolTip(tipp);
    // Buttons in a QDialog are auto-default unless told otherwise. With this off, Enter goes to
    // the default print button and not to whichever button has the focus.
    b->setAutoDefault(false);
    return b;
}

// Runs one report through the reused form. The report is borrowed, so it must outlive the call;
// the pointer, the pages and the image are dropped after the modal loop so that nothing of it
// reaches the next report.
int TPreviewForm::megjelenites(Riport &r, int mod)
{
    Q_UNUSED(mod);
    m_riport = &r;
    if (RegOlvasas(Hatokor::Felhasznalo, Szakasz::AblakMeret(), objectName()).isEmpty())
        RegIras(Hatokor::Felhasznalo, Szakasz::AblakMeret(), objectName(), QStringLiteral("MAX"));
    AblakMeretBetoltes(this);
    // The zoom has to be loaded before generalas, which already draws the first page with it.
    m_nagyitas = Nagyitas::betoltes(r.tajolas());
    generalas();
    m_oldalValasztas.clear();
    // A successful print leaves the button disabled, and the same form serves the next report.
    m_nyomtatas->setEnabled(true);
    m_nyomtatas->setFocus();
    const int eredmeny = modalisFelulet().dialogusFuttatas(*this);
    m_riport = nullptr;
    m_oldalak.clear();
    m_kep = QImage();
    // Pages count from 1, so 0 can never match and the next report's first page is drawn afresh.
    m_kepOldal = 0;
    return eredmeny;
}

// Both accept and reject end here, so the window size and the zoom are kept however the dialog is
// closed. The zoom is stored by orientation, which is why this must run while m_riport is still
// set.
void TPreviewForm::done(int r)
{
    AblakMeretMentes(this);
    if (m_riport) m_nagyitas.mentes(m_riport->tajolas());
    QDialog::done(r);
}

// Makes the pages again and goes back to page 1. Clearing m_kepOldal is essential: the new page 1
// may have the same number and zoom as the image on screen, and megjelenitesFrissites would then
// keep the old one.
void TPreviewForm::generalas()
{
    {
        Homokora h;
        m_oldalak = m_riport ? m_riport->oldalak() : std::vector<RiportOldal>();
    }
    m_oldal = 1;
    m_kepOldal = 0;
    megjelenitesFrissites();
}

int TPreviewForm::tenylegesNagyitas() const
{
    if (!m_riport) return m_nagyitas.szazalek;
    // The 24 pixels are the label's margins, 12 on each side; a fitted page gets the room left
    // between them.
    const QSize terulet = m_terulet->viewport()->size() - QSize(24, 24);
    return m_nagyitas.tenyleges(PapirMeret(m_riport->tajolas(), m_riport->papir()), terulet, logicalDpiX());
}

void TPreviewForm::megjelenitesFrissites()
{
    const int db = oldalakSzama();
    m_oldalJelzo->setText(db ? OldalSzamSzoveg(m_oldal, db) : QString());
    const int n = tenylegesNagyitas();
    m_nagyitasJelzo->setText(QString::number(n) + QStringLiteral(" %"));
    if (!m_riport || db == 0) {
        m_lap->clear();
        m_kep = QImage();
        return;
    }
    // Makes repeated calls cheap, for example during resizing, when the percentage often stays the
    // same.
    if (n == m_kepNagyitas && m_oldal == m_kepOldal && !m_kep.isNull()) return;
    // The resolution carries the zoom: 96 dpi at 150 % draws the page at 144 dpi.
    m_kep = OldalKep(m_oldalak[size_t(m_oldal - 1)], m_riport->tajolas(), logicalDpiX() * n / 100.0, m_riport->papir());
    m_kepNagyitas = n;
    m_kepOldal = m_oldal;
    m_lap->setPixmap(QPixmap::fromImage(m_kep));
    // The scroll area does not resize its widget, so the label must take the size of the new image
    // itself.
    m_lap->adjustSize();
}

void TPreviewForm::lapozas(int oldal)
{
    // The upper bound is at least 1 because clamp needs ordered bounds even without pages. On page
    // 5 of 5 the next page, 6, is cut back to 5 and nothing is redrawn.
    const int uj = std::clamp(oldal, 1, std::max(1, oldalakSzama()));
    if (uj == m_oldal) return;
    m_oldal = uj;
    megjelenitesFrissites();
    m_terulet->verticalScrollBar()->setValue(0);
}

void TPreviewForm::elsoOldal() { lapozas(1); }
void TPreviewForm::elozoOldal() { lapozas(m_oldal - 1); }
void TPreviewForm::kovetkezoOldal() { lapozas(m_oldal + 1); }
void TPreviewForm::utolsoOldal() { lapozas(oldalakSzama()); }

void TPreviewForm::igazitHossz()
{
    m_nagyitas.mod = NagyitasMod::EgeszOldal;
    megjelenitesFrissites();
}

void TPreviewForm::igazitSzel()
{
    m_nagyitas.mod = NagyitasMod::OldalSzelesseg;
    megjelenitesFrissites();
}

void TPreviewForm::nagyitas()
{
    // The step starts from the percentage on screen, so zooming out of a fitted mode continues
    // from what the user sees. A false result leaves the view alone.
    if (m_nagyitas.nagyit(tenylegesNagyitas())) megjelenitesFrissites();
}

void TPreviewForm::kicsinyites()
{
    if (m_nagyitas.kicsinyit(tenylegesNagyitas())) megjelenitesFrissites();
}

void TPreviewForm::beallitasok()
{
    if (!m_riport) return;
    TNyomtBeallForm d(m_riport->beallitas, m_oldalValasztas, this);
    if (modalisFelulet().dialogusFuttatas(d) != QDialog::Accepted) return;
    const NyomtBeall::Eredmeny e = d.eredmeny(m_oldal);
    m_riport->beallitas = e.beallitas;
    m_oldalValasztas = e.oldalValasztas;
    // Only changed margins call for new pages, and that also returns the preview to page 1. The
    // other settings are read from the report when it is printed.
    if (e.margoValtozott) generalas();
}

void TPreviewForm::pdfKeszites()
{
    if (m_riport) PdfKeszites(*m_riport, m_riport->beallitas.dokumentumNev);
}

void TPreviewForm::nyomtatas()
{
    if (!m_riport || !m_nyomtatas->isEnabled()) return;
    m_nyomtatas->setEnabled(false);
    NyomtatasiFeladat f;
    f.oldalak = &m_oldalak;
    f.tajolas = m_riport->tajolas();
    f.papir = m_riport->papir();
    f.beallitas = m_riport->beallitas;
    f.oldalSzamok = OldalValasztasLista(m_oldalValasztas, oldalakSzama());
    // A selection without any page of the document prints nothing rather than everything.
    if (const QString h = OldalValasztasHiba(m_oldalValasztas, oldalakSzama()); !h.isEmpty()) {
        m_nyomtatas->setEnabled(true);
        Figyelmeztetes(h);
        return;
    }
    QString uzenet;
    f.beallitas.nyomtato = NyomtatoFeloldas(f.beallitas.nyomtato, NyomtatokListaja(), QPrinterInfo::defaultPrinterName(), &uzenet);
    if (!uzenet.isEmpty()) Tajekoztatas(uzenet);
    QString hiba;
    bool ok = false;
    {
        Homokora h;
        ok = modalisFelulet().nyomtatas(f, &hiba);
    }
    if (!ok) {
        m_nyomtatas->setEnabled(true);
        if (!hiba.isEmpty()) Figyelmeztetes(hiba);
        return;
    }
    if (m_riport->kiadva) m_riport->kiadva(QStringLiteral("nyomtatás"));
    done(QDialog::Accepted);
}

bool TPreviewForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_terulet->viewport() && e->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(e);
        // One wheel notch is 120 units. Two notches up, 240, give 2 steps and scroll up by 40
        // pixels; with Ctrl only the sign matters, and the zoom moves one step.
        const int lepes = w->angleDelta().y() / 120;
        if (lepes == 0) return true;
        if (w->modifiers() & Qt::ControlModifier) {
            if (lepes > 0) nagyitas();
            else kicsinyites();
        } else {
            QScrollBar *s = m_terulet->verticalScrollBar();
            s->setValue(s->value() - lepes * 20);
        }
        // Reporting the event as handled keeps the scroll area from scrolling a second time.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TPreviewForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_nyomtatas->setFocus();
    // The layout settles when the window is shown, so a fitted percentage worked out in generalas
    // may rest on an outdated viewport size.
    megjelenitesFrissites();
}

void TPreviewForm::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Only the fitted modes depend on the window size; a fixed percentage needs no new image.
    if (m_nagyitas.mod == NagyitasMod::EgeszOldal || m_nagyitas.mod == NagyitasMod::OldalSzelesseg) megjelenitesFrissites();
}

namespace {
// The QPointer turns null when the form is deleted, so both ways of freeing it may run in any
// order, and a later Elokep makes a new form.
QPointer<TPreviewForm> g_elokep;
void elokepVege() { delete g_elokep.data(); }
} // namespace

TPreviewForm &Elokep()
{
    if (!g_elokep) {
        g_elokep = new TPreviewForm;
        // The static initialiser registers the clean-up once, even if the form is made again after
        // ElokepTorles. The routine runs while the application object is being destroyed, since a
        // widget must not outlive it.
        static const bool bejegyezve = [] { qAddPostRoutine(elokepVege); return true; }();
        Q_UNUSED(bejegyezve);
    }
    return *g_elokep;
}

void ElokepTorles() { delete g_elokep.data(); }

bool RiportElokep(Riport &r)
{
    NyomtatoBeallitasBetoltes(r);
    return Elokep().megjelenites(r) == QDialog::Accepted;
}

} // namespace zsk
