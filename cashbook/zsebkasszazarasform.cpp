/*
 * Closes or reopens a cash desk up to a chosen date and can follow the closing with a cash report.
 * The window only collects and shows values: they travel as one ZarasUrlap between the fields and
 * m_folyamat, which judges them, does the closing and names the field to correct. The constructor
 * must get the desk opened before it builds the fields, so the field pointers stay null when that
 * fails. The report itself is a free function that the closing process reaches through a callback.
 */
#include "zsebkasszazarasform.h"

#include "penztarjelentes.h"
#include "penztarjelentesform.h"

#include "db/jogok.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/uzenet.h"
#include "reports/modalis.h"
#include "settings/datummezo.h"
#include "settings/sugotemak.h"
#include "settings/szinsema.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

// Opens the desk first, then builds the fields, then fills them. m_megnyithato turns true only at
// the very end, so a caller sees false for a window whose desk could not be opened.
TZsebkasszaZarasForm::TZsebkasszaZarasForm(Munkamenet &m, QWidget *szulo)
    : AlapDialog(QStringLiteral("Pénztár zárása"), SugoTema(Sugo::ZsebkasszaZaras), szulo), m_m(m), m_folyamat(m)
{
    setObjectName(QStringLiteral("ZsebkasszaZarasForm"));
    if (!m_folyamat.megnyitas()) {
        // A constructor cannot end an exec() that has not started. The zero timer fires once the
        // event loop runs, and QDialog::reject() then closes the window.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    // The callback captures this window as the parent of the report. m_folyamat is a member, so it
    // does not outlive the captured pointer.
    m_folyamat.jelentes = [this](const QDate &tol, const QDate &ig) { PenztarJelentesMeghivasa(m_m, tol, ig, this); };
    felepites();
    urlapba(m_folyamat.kezdoUrlap(ora().ma()));
    enterNavigacioBeallitas(m_m.enterNavigacio);
    m_megnyithato = true;
}

TZsebkasszaZarasForm::~TZsebkasszaZarasForm()
{
    // Closing takes the focus from the date being typed; its leave handling
    // must not run on a half-destroyed window.
    if (m_zaras) m_zaras->disconnect(this);
}

void TZsebkasszaZarasForm::felepites()
{
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(18, 12, 18, 12);
    fo->setSpacing(8);
    auto vastag = [](QLabel *l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto datumMezo = [this](const char *nev) {
        auto *d = new DatumEdit(torzs());
        d->setObjectName(QString::fromLatin1(nev));
        d->setMaiFelsoHatar(ZarasLegkorabbiDatum());
        // An empty date is a real entry here: an empty closing date asks for the desk to be
        // reopened.
        d->setUresMezo(DatumEdit::UresMezo::Marad);
        return d;
    };

    auto *nev = vastag(new QLabel(QStringLiteral("PÉNZTÁR NEVE: ") + m_folyamat.penztar().megnevezes, torzs()));
    nev->setObjectName(QStringLiteral("PenztarNevLabel"));
    fo->addWidget(nev);
    fo->addSpacing(4);

    fo->addWidget(vastag(new QLabel(QStringLiteral("Pénztár lezárása:"), torzs())));
    fo->addWidget(new QLabel(QStringLiteral("Kérem, adja meg mely dátumig tekinti lezártnak a pénztárt!"), torzs()));
    auto *zarasSor = new QHBoxLayout;
    m_zaras = datumMezo("ZarasDatum");
    zarasSor->addWidget(m_zaras);
    zarasSor->addWidget(new QLabel(QStringLiteral("-ig"), torzs()));
    zarasSor->addStretch(1);
    fo->addLayout(zarasSor);
    auto *megjegyzes = new QLabel(QStringLiteral("( Ne adjon meg dátumot, amennyiben a pénztárt szeretné visszanyitni! )"), torzs());
    fo->addWidget(megjegyzes);

    // One label: the colour role styles every child of a panel alike.
    auto *panel = new QLabel(QStringLiteral("<b>FIGYELMEZTETÉS!</b><br>")
                                 + QStringLiteral("A pénztárt csak akkor zárja le, ha biztos benne, hogy sem Ön, sem más felhasználó nem kíván már "
                                                  "a megadott időszakig a pénztárba új tételt rögzíteni, tételt módosítani, törölni!")
                                       .toHtmlEscaped(),
                             torzs());
    panel->setObjectName(QStringLiteral("FigyelmeztetesPanel"));
    panel->setWordWrap(true);
    panel->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    // The padding of the colour role is not part of the wrapped height: the
    // heading and three lines of text at the narrowest width.
    panel->setMinimumHeight(panel->fontMetrics().lineSpacing() * 4 + 24);
    fo->addWidget(panel);

    m_jelentes = new QCheckBox(QStringLiteral("Zárás után pénztárjelentés nyomtatása"), torzs());
    m_jelentes->setObjectName(QStringLiteral("JelentesKapcsolo"));
    fo->addWidget(m_jelentes);
    auto *idoszak = new QHBoxLayout;
    idoszak->addSpacing(20);
    idoszak->addWidget(new QLabel(QStringLiteral("Időszak:"), torzs()));
    m_tol = datumMezo("JelentesTol");
    m_ig = datumMezo("JelentesIg");
    idoszak->addWidget(m_tol);
    idoszak->addWidget(new QLabel(QStringLiteral("-tól"), torzs()));
    idoszak->addWidget(m_ig);
    idoszak->addWidget(new QLabel(QStringLiteral("-ig"), torzs()));
    idoszak->addStretch(1);
    fo->addLayout(idoszak);
    fo->addStretch(1);

    // Connected last, because both handlers use m_tol and m_ig, which must exist by then.
    connect(m_zaras, &QLineEdit::editingFinished, this, [this] { zarasElhagyva(); });
    connect(m_jelentes, &QCheckBox::toggled, this, [this](bool be) { jelentesValtas(be); });
    setMinimumWidth(520);
}

void TZsebkasszaZarasForm::urlapba(const ZarasUrlap &u)
{
    m_zaras->setDatum(u.zaras);
    m_tol->setDatum(u.tol);
    m_ig->setDatum(u.ig);
    m_jelentes->setChecked(u.jelentes);
    // setChecked() emits toggled only when the state changes. Without this call a first form with
    // the report unticked would leave the two period dates enabled.
    jelentesValtas(u.jelentes);
}

// The inverse of urlapba(): it collects the fields without judging them. rendben() and
// zarasElhagyva() test the closing date before they call it.
ZarasUrlap TZsebkasszaZarasForm::urlap() const
{
    ZarasUrlap u;
    u.zaras = m_zaras->datum();
    u.jelentes = m_jelentes->isChecked();
    u.tol = m_tol->datum();
    u.ig = m_ig->datum();
    return u;
}

void TZsebkasszaZarasForm::zarasElhagyva()
{
    // A refused text is not "no date": the report keeps its period until the date is right.
    if (!m_zaras->ervenyes()) return;
    // The whole form makes a round trip: read, adjusted to the new closing date by
    // ZarasDatumElhagyas(), and written back, so the period and the report tick can follow the
    // closing date.
    ZarasUrlap u = urlap();
    ZarasDatumElhagyas(u);
    urlapba(u);
}

void TZsebkasszaZarasForm::jelentesValtas(bool be)
{
    m_tol->setEnabled(be);
    m_ig->setEnabled(be);
}

void TZsebkasszaZarasForm::rendben()
{
    // A refused date is never read as an empty one: that would reopen the desk.
    if (!m_zaras->ellenorzes()) return;
    // The period is tested only when a report is wanted. Otherwise a bad text in a disabled field
    // would block the closing, and the user could not even correct it.
    if (m_jelentes->isChecked() && (!m_tol->ellenorzes() || !m_ig->ellenorzes())) return;
    ZarasMezo mezo = ZarasMezo::Nincs;
    if (m_folyamat.rendben(urlap(), &mezo)) {
        accept();
        return;
    }
    // After a refusal the window stays open and the cursor goes to the field that the process
    // named. With Nincs no single field is to blame and the focus stays where it was.
    switch (mezo) {
    case ZarasMezo::Zaras: m_zaras->setFocus(); break;
    case ZarasMezo::Tol: m_tol->setFocus(); break;
    case ZarasMezo::Ig: m_ig->setFocus(); break;
    case ZarasMezo::Nincs: break;
    }
}

void TZsebkasszaZarasForm::showEvent(QShowEvent *e)
{
    AlapDialog::showEvent(e);
    // m_zaras is null when the constructor stopped early, and such a window can still be shown for
    // a moment before the timer closes it.
    if (m_zaras) {
        m_zaras->setFocus();
        m_zaras->selectAll();
    }
}

// Checks run from the cheapest to the dearest: the right, then the desk, then the vouchers. The
// desk is read again by its id, because it may have been deleted in the meantime.
void PenztarJelentesMeghivasa(Munkamenet &m, const QDate &tol, const QDate &ig, QWidget *szulo)
{
    if (!JogEllenorzes(m, Jog::ZsebkasszaJelentesnyomtatas())) return;
    // PDF output counts as an installed printer, so the report is never refused for want of one.
    const auto p = PenztarOlvasas(m.ceges(), m.be.penztarId);
    if (!p) {
        Figyelmeztetes(PenztarTorolveUzenet());
        return;
    }
    // The report data is read before the window is built. The window may still refuse to open, so
    // it is run only when megnyithato() agrees.
    TPenztarjelentesForm f(m, JelentesAdatOlvasas(m.ceges(), *p, tol, ig, true), szulo);
    if (f.megnyithato()) modalisFelulet().dialogusFuttatas(f);
}

} // namespace zsk
