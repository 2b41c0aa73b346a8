/*
 * Lets the user set up and check a single page holding the chart picture, then prints it or writes
 * it to PDF. The callback's picture goes through a temporary BMP into m_kep, elokep lays it out
 * into m_oldalak and draws the preview, and both outputs use that same list of pages. Removing the
 * background needs a newly drawn picture, while margins, orientation and centring only need a new
 * layout. Choices are loaded from the user's print settings in the constructor and written back
 * when printing or PDF is requested, so closing the dialog otherwise keeps the old ones.
 */
#include "grafikonkimutnyomtform.h"

#include "grafikonbeallitas.h"

#include "db/beallitasok.h"
#include "db/munkamenet.h"
#include "db/uzenet.h"
#include "reports/modalis.h"
#include "reports/nyomtatas.h"
#include "settings/sugotemak.h"
#include "settings/varakozo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zsk {

namespace {

QString olvas(const QString &nev, const QString &alap) { return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), nev, alap); }
void ir(const QString &nev, const QString &ertek) { RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), nev, ertek); }
// Text that is not a whole number, such as "12 mm", gives the default; a number outside the
// allowed range passes here and is limited later by the spin box helper.
int szam(const QString &nev, int alap)
{
    bool ok = false;
    const int n = olvas(nev, QString::number(alap)).toInt(&ok);
    return ok ? n : alap;
}

} // namespace

// A null picture gives a page without elements, which would still count as a page; elokep
// therefore tests for null first and leaves its list empty.
RiportOldal GrafikonOldal(const QImage &kep, Tajolas t, const Margok &m, bool kozepre)
{
    RiportOldal o;
    if (kep.isNull()) return o;
    o.kepElem(GrafikonKepHelye(PapirMeret(t), m.bal, m.jobb, m.felso, m.also, QSizeF(kep.size()), kozepre), kep);
    return o;
}

TGrafikonKimutNyomtForm::TGrafikonKimutNyomtForm(Munkamenet &m, std::function<QImage(bool)> kepKeszito, const QString &cim,
                                                 QWidget *szulo)
    : AlapDialog(QStringLiteral("Grafikon nyomtatás beállítása"), SugoTema(Sugo::GrafikonKimutNyomt), szulo), m_m(m),
      m_kepKeszito(std::move(kepKeszito)), m_cim(cim)
{
    setObjectName(QStringLiteral("GrafikonKimutNyomtForm"));
    rendbenGomb()->setText(QStringLiteral("&Nyomtatás"));
    auto *pdf = new QPushButton(QStringLiteral("PDF készítés"), this);
    pdf->setObjectName(QStringLiteral("PdfGomb"));
    // Keeps Enter from making this button the dialog's default, so the key does not start a PDF in
    // place of printing.
    pdf->setAutoDefault(false);
    gombsor()->insertWidget(0, pdf);
    connect(pdf, &QPushButton::clicked, this, [this] { pdfKeszites(); });

    auto *fo = new QHBoxLayout(torzs());
    fo->setContentsMargins(16, 12, 16, 12);
    auto *bal = new QVBoxLayout;
    auto *g = new QGridLayout;
    int sor = 0;
    // Holds sor by reference, so each call fills the next grid row: printer 0, bin 1, copies 2.
    auto mezo = [&](const QString &felirat, QWidget *w) {
        auto *l = new QLabel(felirat, torzs());
        l->setBuddy(w);
        g->addWidget(l, sor, 0);
        g->addWidget(w, sor, 1);
        ++sor;
    };
    m_nyomtato = new QComboBox(torzs());
    m_nyomtato->setObjectName(QStringLiteral("Nyomtato"));
    // The shown label may differ from the stored item data; printing and the bin list read the
    // data, so it must stay the raw name.
    m_nyomtato->addItem(AlapertelmezettNev(QStringLiteral("Default")), QStringLiteral("Default"));
    for (const QString &n : NyomtatokListaja()) m_nyomtato->addItem(n, n);
    m_talca = new QComboBox(torzs());
    m_talca->setObjectName(QStringLiteral("Talca"));
    const auto talcak = [this] {
        m_talca->clear();
        for (const QString &t : TalcakListaja(m_nyomtato->currentData().toString())) m_talca->addItem(AlapertelmezettNev(t), t);
    };
    // The first fill is done by hand, because the printer items were added before the signal below
    // was connected. A later printer change clears the list, so the bin selected earlier is
    // dropped.
    talcak();
    connect(m_nyomtato, &QComboBox::currentIndexChanged, this, talcak);
    auto spin = [&](const char *nev, int max, int ertek) {
        auto *s = new QSpinBox(torzs());
        s->setObjectName(QString::fromLatin1(nev));
        // The view compares the characters, not the pointers. Copies start at 1, margins at 0.
        s->setRange(nev == QByteArrayView("Peldany") ? 1 : 0, max);
        // The range has to be set before the value, since a new spin box stops at 99. A stored
        // margin of 150 becomes 100, and 0 copies become 1.
        s->setValue(std::clamp(ertek, s->minimum(), max));
        return s;
    };
    // These keys must match those in mentes letter for letter, accents included, or the stored
    // choice is no longer found.
    m_peldany = spin("Peldany", 999, szam(QStringLiteral("Grafikon példányszám"), 1));
    m_bal = spin("MargoBal", 100, szam(QStringLiteral("Grafikon margó bal"), 15));
    m_jobb = spin("MargoJobb", 100, szam(QStringLiteral("Grafikon margó jobb"), 15));
    m_felso = spin("MargoFelso", 100, szam(QStringLiteral("Grafikon margó felso"), 15));
    m_also = spin("MargoAlso", 100, szam(QStringLiteral("Grafikon margó alsó"), 15));
    mezo(QStringLiteral("Nyomtató:"), m_nyomtato);
    mezo(QStringLiteral("Tálca:"), m_talca);
    mezo(QStringLiteral("Példányszám:"), m_peldany);
    bal->addLayout(g);

    auto *margok = new QGroupBox(QStringLiteral("Margók (mm)"), torzs());
    auto *mg = new QGridLayout(margok);
    mg->addWidget(new QLabel(QStringLiteral("Bal:"), margok), 0, 0);
    mg->addWidget(m_bal, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("Jobb:"), margok), 0, 2);
    mg->addWidget(m_jobb, 0, 3);
    mg->addWidget(new QLabel(QStringLiteral("Felső:"), margok), 1, 0);
    mg->addWidget(m_felso, 1, 1);
    mg->addWidget(new QLabel(QStringLiteral("Alsó:"), margok), 1, 2);
    mg->addWidget(m_also, 1, 3);
    bal->addWidget(margok);

    auto *tajolas = new QGroupBox(QStringLiteral("Tájolás"), torzs());
    auto *tl = new QHBoxLayout(tajolas);
    m_allo = new QRadioButton(QStringLiteral("Álló"), tajolas);
    m_allo->setObjectName(QStringLiteral("Allo"));
    m_fekvo = new QRadioButton(QStringLiteral("Fekvő"), tajolas);
    m_fekvo->setObjectName(QStringLiteral("Fekvo"));
    tl->addWidget(m_allo);
    tl->addWidget(m_fekvo);
    (olvas(QStringLiteral("Grafikon fekvo"), QStringLiteral("1")) == u"1" ? m_fekvo : m_allo)->setChecked(true);
    bal->addWidget(tajolas);
    m_kozepre = new QCheckBox(QStringLiteral("Középre igazítás"), torzs());
    m_kozepre->setObjectName(QStringLiteral("Kozepre"));
    m_kozepre->setChecked(olvas(QStringLiteral("Grafikon középre"), QStringLiteral("1")) == u"1");
    m_hatter = new QCheckBox(QStringLiteral("Háttérszín eltávolítása"), torzs());
    m_hatter->setObjectName(QStringLiteral("HatterTorles"));
    m_hatter->setChecked(olvas(QStringLiteral("Grafikon hatterszin eltavolitas"), QStringLiteral("1")) == u"1");
    bal->addWidget(m_kozepre);
    bal->addWidget(m_hatter);
    bal->addStretch(1);
    fo->addLayout(bal);

    m_elokep = new QLabel(torzs());
    m_elokep->setObjectName(QStringLiteral("Elokep"));
    m_elokep->setFixedSize(300, 300);
    m_elokep->setAlignment(Qt::AlignCenter);
    fo->addWidget(m_elokep);

    // Connected only after the stored values are in place: elokep reads all of these controls and
    // m_elokep, so an earlier signal would reach pointers not yet set.
    for (QSpinBox *s : {m_bal, m_jobb, m_felso, m_also}) connect(s, &QSpinBox::valueChanged, this, [this] { elokep(); });
    // The two radio buttons exclude each other within their group box, so this one signal reports
    // a change in either direction.
    connect(m_fekvo, &QRadioButton::toggled, this, [this] { elokep(); });
    connect(m_kozepre, &QCheckBox::toggled, this, [this] { elokep(); });
    connect(m_hatter, &QCheckBox::toggled, this, [this] { kepKeszites(); });
    enterNavigacioBeallitas(m.enterNavigacio);
    kepKeszites();
}

TGrafikonKimutNyomtForm::~TGrafikonKimutNyomtForm()
{
    if (!m_fajl.isEmpty()) QFile::remove(m_fajl);
}

Tajolas TGrafikonKimutNyomtForm::tajolas() const { return m_fekvo->isChecked() ? Tajolas::Fekvo : Tajolas::Allo; }

Margok TGrafikonKimutNyomtForm::margok() const
{
    Margok m;
    m.bal = m_bal->value();
    m.jobb = m_jobb->value();
    m.felso = m_felso->value();
    m.also = m_also->value();
    return m;
}

void TGrafikonKimutNyomtForm::kepKeszites()
{
    // The picture goes through a file of the temporary folder, as the page is made from it.
    if (!m_fajl.isEmpty()) QFile::remove(m_fajl);
    // The random number makes it unlikely that two open dialogs share a file.
    m_fajl = QDir(QDir::tempPath()).filePath(QStringLiteral("tmpgraf") + QString::number(QRandomGenerator::global()->bounded(1410065407)) +
                                             QStringLiteral(".bmp"));
    // Emptied first, so that after a failed save elokep finds no picture and drops the old page as
    // well.
    m_kep = QImage();
    const QImage kep = m_kepKeszito(m_hatter->isChecked());
    if (!kep.save(m_fajl, "BMP")) {
        Figyelmeztetes(QStringLiteral("A kért művelet nem lehetséges, mert a ") + m_fajl + QStringLiteral(" fájl nem hozható létre!\r") +
                       QStringLiteral("Ellenőrizze, hogy van írási jogosultsága a megadott mappában!"));
        // Without a name the destructor and the next preparation have nothing to delete. When only
        // the loading fails, the name is kept, because the file exists and must still be removed.
        m_fajl.clear();
    } else if (!m_kep.load(m_fajl, "BMP")) {
        Figyelmeztetes(QStringLiteral("A grafikon képfájl (") + m_fajl + QStringLiteral(") betöltése nem sikerült!"));
    }
    elokep();
}

void TGrafikonKimutNyomtForm::elokep()
{
    m_oldalak.clear();
    if (!m_kep.isNull()) m_oldalak.push_back(GrafikonOldal(m_kep, tajolas(), margok(), m_kozepre->isChecked()));
    if (m_oldalak.empty()) {
        m_elokep->clear();
        return;
    }
    const QSizeF papir = PapirMeret(tajolas());
    // Scales the longer side to 280 pixels, which fits the 300 pixel label: with 297 mm, 280 / 297
    // * 25.4 is about 23.9 dpi. Taking the longer side keeps the scale equal in both orientations.
    const qreal dpi = 280.0 / std::max(papir.width(), papir.height()) * 25.4;
    QImage lap = OldalKep(m_oldalak.front(), tajolas(), dpi);
    QPixmap p = QPixmap::fromImage(lap);
    m_elokep->setPixmap(p);
}

// Printer and bin are not stored, so each opening starts with the first entry of both lists.
void TGrafikonKimutNyomtForm::mentes() const
{
    ir(QStringLiteral("Grafikon példányszám"), QString::number(m_peldany->value()));
    ir(QStringLiteral("Grafikon margó bal"), QString::number(m_bal->value()));
    ir(QStringLiteral("Grafikon margó jobb"), QString::number(m_jobb->value()));
    ir(QStringLiteral("Grafikon margó felso"), QString::number(m_felso->value()));
    ir(QStringLiteral("Grafikon margó alsó"), QString::number(m_also->value()));
    ir(QStringLiteral("Grafikon fekvo"), m_fekvo->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ir(QStringLiteral("Grafikon középre"), m_kozepre->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    ir(QStringLiteral("Grafikon hatterszin eltavolitas"), m_hatter->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TGrafikonKimutNyomtForm::rendben()
{
    // Stored before anything can fail, so the choices survive a missing page or a failed print.
    mentes();
    if (m_oldalak.empty()) return;
    NyomtatasiFeladat f;
    // The job points at the member instead of copying it, so the pages must not be rebuilt until
    // the print call returns.
    f.oldalak = &m_oldalak;
    f.tajolas = tajolas();
    f.beallitas.nyomtato = m_nyomtato->currentData().toString();
    f.beallitas.talca = m_talca->currentData().toString();
    f.beallitas.peldany = m_peldany->value();
    f.beallitas.dokumentumNev = m_cim;
    QString hiba;
    bool ok = false;
    {
        // The block ends h before the warning below can open.
        Homokora h;
        ok = modalisFelulet().nyomtatas(f, &hiba);
    }
    if (!ok) {
        Figyelmeztetes(hiba);
        // The dialog stays open after a failure, so another printer can be tried; it is accepted
        // only after success.
        return;
    }
    accept();
}

// Returns true only when the file was written; no page, no chosen name and a failed write all give
// false. The dialog stays open in each case.
bool TGrafikonKimutNyomtForm::pdfKeszites()
{
    mentes();
    if (m_oldalak.empty()) return false;
    MentesKerdes k;
    k.cim = QStringLiteral("PDF fájl nevének megadása");
    k.mappa = LetezoMappa(HelyiBeallitas(QStringLiteral("PDF path"), QStringLiteral("C:\\")));
    k.javasoltNev = PdfJavasoltNev(m_cim);
    k.szuro = QStringLiteral("PDF fájlok (*.pdf);;Minden fájl (*)");
    k.kiterjesztes = QStringLiteral("pdf");
    const QString fajl = modalisFelulet().mentesFajlnev(k);
    if (fajl.isEmpty()) return false;
    // The folder is remembered before writing, so it is offered again even if the write fails.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("PDF path"), QFileInfo(fajl).absolutePath());
    bool ok = false;
    {
        Homokora h;
        TVarakozoForm v(this);
        v.uzenet(QStringLiteral("Grafikon konvertálása PDF fájlba"));
        v.show();
        // PdfIras blocks the event loop, so the waiting window gets its chance to paint here.
        QCoreApplication::processEvents();
        // Pictures need the writer that embeds.
        ok = PdfIras(m_oldalak, tajolas(), fajl, true, m_cim);
    }
    if (!ok) {
        Figyelmeztetes(QStringLiteral("A PDF fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik "
                                      "a fájlhoz, vagy nincs jogosultsága a mentéshez!"));
        return false;
    }
    return true;
}

} // namespace zsk
