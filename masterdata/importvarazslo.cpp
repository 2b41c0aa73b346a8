/*
 * Drives a four-page wizard as a small state machine. The constructor only builds the pages and
 * buttons; rendben() looks at the page shown and calls the subclass's hooks in their fixed order:
 * read the workbook, store the settings, read the rows, fill the preview, import. Page changes go
 * through lapra(), which keeps the "&Vissza" button and the lapValtas() hook in step. The long
 * steps run under a guard on m_elfoglalt, which rendben(), vissza() and reject() test, so a click
 * or Esc arriving meanwhile cannot start a second step.
 */
#include "importvarazslo.h"
#include "tablazatsav.h"

#include "db/uzenet.h"
#include "settings/letiltas.h"
#include "settings/szinsema.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zsk {

namespace {
// Only the heading is markup; the message is escaped so that a "<" in it shows as typed. The label
// gets a role property, not a colour of its own.
QLabel *figyelem(const QString &szoveg, QWidget *sz)
{
    auto *l = new QLabel(QStringLiteral("<b>FIGYELMEZTETÉS!</b><br>") + szoveg.toHtmlEscaped(), sz);
    l->setWordWrap(true);
    l->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    return l;
}
QLabel *cimke(const QString &szoveg, QWidget *sz)
{
    auto *l = new QLabel(szoveg, sz);
    QFont f = l->font();
    f.setBold(true);
    // Scales the inherited size, so headings follow the user's font: 10 pt becomes 11.5 pt.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}
} // namespace

// Calls no hook: the subclass's overrides are out of reach while its base is being built. That is
// why the first page is announced by inditas() and not here.
TImportVarazslo::TImportVarazslo(const QString &cim, const QString &sugoTema, QWidget *szulo) : AlapDialog(QString(), sugoTema, szulo)
{
    cimBeallitas(cim);
    rendbenGomb()->setText(QStringLiteral("&Tovább"));
    m_vissza = new QPushButton(QStringLiteral("&Vissza"), this);
    m_vissza->setObjectName(QStringLiteral("VisszaGomb"));
    gombsor()->insertWidget(1, m_vissza);
    connect(m_vissza, &QPushButton::clicked, this, [this] { vissza(); });

    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(18, 12, 18, 12);
    m_lapok = new QStackedWidget(torzs());
    l->addWidget(m_lapok);

    // 1. The file and the rows.
    auto *l1 = new QWidget(m_lapok);
    auto *v1 = new QVBoxLayout(l1);
    v1->addWidget(cimke(QStringLiteral("1. lépés: Táblázat megadása"), l1));
    v1->addWidget(figyelem(QStringLiteral("Az adatok beemelése előtt mindenképpen javasolt a program adatbázisáról biztonsági mentést készíteni, "
                                          "így később visszaállíthatja az eredeti állapotot!"), l1));
    v1->addWidget(new QLabel(QStringLiteral("A Tallózás gombra kattintva adja meg, mely Excel fájl-t szeretné importálni?"), l1));
    auto *fs = new QHBoxLayout;
    m_fajl = new QLineEdit(l1);
    m_fajl->setObjectName(QStringLiteral("FajlEdit"));
    // The path arrives only from tallozas() or fajlBeallitas(), never by typing.
    m_fajl->setReadOnly(true);
    m_tallozas = new QPushButton(QStringLiteral("T&allózás"), l1);
    m_tallozas->setObjectName(QStringLiteral("TallozasGomb"));
    connect(m_tallozas, &QPushButton::clicked, this, [this] { tallozas(); });
    fs->addWidget(m_fajl);
    fs->addWidget(m_tallozas);
    v1->addLayout(fs);
    auto sorMezo = [l1](const QString &nev) {
        auto *e = new QLineEdit(l1);
        e->setObjectName(nev);
        e->setMaxLength(5);
        // The pattern accepts an empty field too; otherwise editingFinished would not fire for it
        // and the correction to 1 below would never run.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,5}$")), e));
        e->setMaximumWidth(90);
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().toInt() <= 0) e->setText(QStringLiteral("1"));
        });
        return e;
    };
    auto *f1 = new QFormLayout;
    m_elso = sorMezo(QStringLiteral("ElsoSorEdit"));
    m_utolso = sorMezo(QStringLiteral("UtolsoSorEdit"));
    f1->addRow(QStringLiteral("A táblázat hányadik sorától induljon a beolvasás?"), m_elso);
    auto *megjegyzes = new QLabel(QStringLiteral("(Amennyiben a táblázat első sora fejlécet tartalmaz, úgy adja meg, hogy legalább a 2. sortól induljon a beolvasás!)"), l1);
    megjegyzes->setWordWrap(true);
    f1->addRow(megjegyzes);
    f1->addRow(QStringLiteral("A táblázat hányadik soráig tartson a beolvasás?"), m_utolso);
    v1->addLayout(f1);
    v1->addWidget(new QLabel(QStringLiteral("A folytatáshoz kattintson a Tovább gombra!"), l1));
    v1->addStretch();
    m_lapok->addWidget(l1);

    // 2. The wizard's own settings.
    auto *l2 = new QWidget(m_lapok);
    // Kept as a member so that the subclass can add its own controls below the title.
    m_lap2 = new QVBoxLayout(l2);
    m_lap2->addWidget(cimke(QStringLiteral("2. lépés: Beállítások megadása"), l2));
    m_lapok->addWidget(l2);

    // 3. The log of the read.
    auto *l3 = new QWidget(m_lapok);
    auto *v3 = new QVBoxLayout(l3);
    v3->addWidget(cimke(QStringLiteral("3. lépés: Táblázat adatainak ellenőrzése"), l3));
    v3->addWidget(figyelem(QStringLiteral("Amennyiben a program bármilyen hibát észlel, úgy a beolvasási folyamat végét követően módosítsa az Excel állományt "
                                          "a kiírt üzeneteknek megfelelően, majd ismételje meg ezt a funkciót!"), l3));
    v3->addWidget(new QLabel(QStringLiteral("Hibák, figyelmeztetések:"), l3));
    m_naplo = new QPlainTextEdit(l3);
    m_naplo->setObjectName(QStringLiteral("NaploEdit"));
    m_naplo->setReadOnly(true);
    v3->addWidget(m_naplo, 1);
    m_haladas3 = new QLabel(l3);
    m_haladas3->setObjectName(QStringLiteral("Haladas3"));
    v3->addWidget(m_haladas3);
    m_lapok->addWidget(l3);

    // 4. The preview.
    auto *l4 = new QWidget(m_lapok);
    m_lap4 = new QVBoxLayout(l4);
    m_lap4->addWidget(cimke(QStringLiteral("4. lépés: Beemelni kívánt adatok megtekintése (előnézet)"), l4));
    m_haladas4 = new QLabel(l4);
    m_haladas4->setObjectName(QStringLiteral("Haladas4"));
    m_lap4->addWidget(m_haladas4);
    m_lapok->addWidget(l4);

    // Lies in the outer layout under the page stack, so it belongs to no single page.
    m_sav = new TablazatOlvasasSav(torzs());
    l->addWidget(m_sav);
}

// Reaches lapValtas(0), so whatever the subclass's override touches has to exist by now.
void TImportVarazslo::inditas()
{
    lapra(0);
    m_tallozas->setFocus();
}

int TImportVarazslo::lap() const { return m_lapok->currentIndex(); }

QWidget *TImportVarazslo::lapWidget(int lap) const { return m_lapok->widget(lap); }

void TImportVarazslo::fajlBeallitas(const QString &ut) { m_fajl->setText(ut); }

QString TImportVarazslo::fajl() const { return m_fajl->text(); }

// An empty field converts to 0 and is raised to 1, so the hooks get a row counted from 1 even if
// the text was never corrected.
int TImportVarazslo::elsoSor() const { return std::max(1, m_elso->text().toInt()); }

int TImportVarazslo::utolsoSor() const { return std::max(1, m_utolso->text().toInt()); }

// Text set from code passes neither the validator nor editingFinished, so pass values from 1 to
// 99999 that fit the five-character fields.
void TImportVarazslo::sorokBeallitasa(int elso, int utolso)
{
    m_elso->setText(QString::number(elso));
    m_utolso->setText(QString::number(utolso));
}

// The page is switched before the hook runs, so lap() already gives the new page inside
// lapValtas().
void TImportVarazslo::lapra(int lap)
{
    m_lapok->setCurrentIndex(lap);
    m_vissza->setVisible(lap > 0);
    lapValtas(lap);
}

// Refills the preview on each entry to page 4 and keeps the row count, which rendben() later uses
// to refuse an empty import.
void TImportVarazslo::elonezetre()
{
    m_elonezetDarab = elonezetFrissites();
    lapra(3);
    m_haladas4->setText(m_elonezetDarab == 0 ? QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!")
                                             : QString::number(m_elonezetDarab) + QStringLiteral(" sor megtekintése:"));
}

void TImportVarazslo::tallozas()
{
    const QString ut = QFileDialog::getOpenFileName(this, QStringLiteral("Fájlnév megadása"), utolsoMappa(),
                                                    QStringLiteral("Excel fájlok (*.xls *.xlsx *.ods)"));
    // A cancelled dialog gives an empty path; the earlier file and the remembered folder stay.
    if (ut.isEmpty()) return;
    mappaMentes(ut);
    m_fajl->setText(ut);
}

// A step that fails leaves the wizard where the user can correct it: on the same page, or back on
// page 1 when the rows could not be read.
void TImportVarazslo::rendben()
{
    if (m_elfoglalt) return;
    // Takes the focus out of a row field, so its editingFinished correction runs before the values
    // are used: a typed 0 has become 1 by then.
    rendbenGomb()->setFocus();
    // A hook may work without returning to the event loop, so the label is painted at once with
    // repaint().
    auto haladas = [](QLabel *l) {
        return [l](const QString &s) {
            l->setText(s);
            l->repaint();
        };
    };
    switch (lap()) {
    case 0: {
        // The workbook is read here, once; the window paints and the read can be cancelled meanwhile.
        QString h;
        {
            // The block ends the guard before the message and the page change below, so the wizard
            // answers again by then.
            Elfoglalt e(m_elfoglalt);
            m_sav->futtatas({m_lapok, rendbenGomb(), m_vissza, megseGomb()}, [&] { h = fajlOlvasas(m_fajl->text(), m_sav->olvasas()); });
        }
        if (!h.isEmpty()) {
            Figyelmeztetes(h);
            m_tallozas->setFocus();
            return;
        }
        // An empty message does not prove success: a cancelled read reports no error either, so it
        // is asked for separately before moving on.
        if (m_sav->olvasas().megszakitva()) {
            m_tallozas->setFocus();
            return;
        }
        lapra(1);
        if (QWidget *w = masodikLapFokusz()) w->setFocus();
        return;
    }
    case 1: {
        if (!beallitasokMentese()) return;
        // The page can be reached again through "&Vissza", so the last run's log and progress go
        // first.
        m_naplo->clear();
        m_haladas3->clear();
        lapra(2);
        bool ok;
        {
            Elfoglalt e(m_elfoglalt);
            ok = beolvasas(haladas(m_haladas3));
        }
        // Filled before the result is tested, so the messages of a failed read are in the log as
        // well.
        m_naplo->setPlainText(naplo().join(u'\n'));
        if (!ok) {
            lapra(0);
            return;
        }
        // With nothing to report the log page is passed over; otherwise it waits for another
        // "&Tovább".
        if (naplo().isEmpty()) {
            elonezetre();
        }
        return;
    }
    case 2:
        // With an empty log this page is reached only by stepping back from the preview, and then
        // no question is asked.
        if (!naplo().isEmpty()
            && !Kerdes(QStringLiteral("A feltárt hibák ellenére biztos benne, hogy folytatja az adatok beemelését?\r(Ez hiányos importálást eredményezhet!)"),
                       QStringLiteral("Kérdés")))
            return;
        elonezetre();
        return;
    default: {
        // The count comes from the last elonezetre(), the only way onto this page.
        if (m_elonezetDarab == 0) {
            Figyelmeztetes(QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
            return;
        }
        if (!Kerdes(beemelesKerdes(), QStringLiteral("Kérdés"))) return;
        bool ok;
        {
            Elfoglalt e(m_elfoglalt);
            ok = beemeles(haladas(m_haladas4));
        }
        // The hook has shown its own message; the dialog stays open on the preview.
        if (!ok) return;
        Tajekoztatas(QStringLiteral("Az adatok beemelése befejeződött!"));
        accept();
    }
    }
}

// Goes back exactly one page, even over one that was skipped forwards: from the preview (3) it
// shows the log (2), though an empty log was never stopped at.
void TImportVarazslo::vissza()
{
    if (m_elfoglalt || lap() == 0) return;
    lapra(lap() - 1);
}

// The running read has to be tested before m_elfoglalt: the flag is held during the read too, and
// the other order would swallow the Esc meant to cancel it. While rows are read or imported the
// request is ignored.
void TImportVarazslo::reject()
{
    // Esc while the workbook is read ends the read, not the wizard.
    if (m_sav->fut()) {
        m_sav->megszakitas();
        return;
    }
    if (m_elfoglalt) return;
    AlapDialog::reject();
}

} // namespace zsk
