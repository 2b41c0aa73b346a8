/*
 * Shows the printer settings in a dialog whose rules live in a plain data object, so the widgets
 * only display and collect. Every rule change follows the same round: the fields are read into the
 * data, the rule is applied, and the fields are written again. A loading flag silences the change
 * handlers while the code itself fills the widgets, which would otherwise start the round again.
 * The setup passed in is kept as a copy and serves as the base of the result.
 */
#include "nyomtbeall.h"

#include "modalis.h"
#include "settings/sugotemak.h"


#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace zsk {

MargoMezo::MargoMezo(QWidget *szulo) : QSpinBox(szulo)
{
    // Typing may reach 0 to 99, wider than the arrows allow.
    setRange(0, 99);
    setSuffix(QStringLiteral(" mm"));
    setMaximumWidth(90);
}

// Limits the arrows to 1 to 50, so from a typed 60 either arrow lands on 50.
void MargoMezo::stepBy(int lepes)
{
    setValue(std::clamp(value() + lepes, 1, 50));
}

namespace {
// Builds a field for digits only, with at most `hossz` of them. The validator gets the field as
// its parent and is deleted with it; an empty field is allowed too.
QLineEdit *szamMezo(QWidget *szulo, const QString &nev, int hossz)
{
    auto *e = new QLineEdit(szulo);
    e->setObjectName(nev);
    e->setMaxLength(hossz);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(hossz)), e));
    e->setMaximumWidth(60);
    return e;
}
} // namespace

// The lists are filled before the signals are connected, and mezokbe runs last, when all the
// widgets it touches exist.
TNyomtBeallForm::TNyomtBeallForm(const NyomtatoBeallitas &b, const QString &oldalValasztas, QWidget *szulo)
    : AlapDialog(QStringLiteral("Nyomtató beállítások"), SugoTema(Sugo::NyomtatasBeallitasok), szulo),
      m_eredeti(b), m_adat(NyomtBeall::betoltes(b, oldalValasztas))
{
    setObjectName(QStringLiteral("NyomtBeallForm"));
    auto *urlap = new QFormLayout(torzs());
    urlap->setContentsMargins(16, 12, 16, 12);
    urlap->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_nyomtato = new QComboBox(torzs());
    m_nyomtato->setObjectName(QStringLiteral("Nyomtato"));
    m_nyomtato->setMinimumWidth(280);
    QStringList nyomtatok{QStringLiteral("Default")};
    nyomtatok += NyomtatokListaja();
    // A printer missing from the machine's list is added, so opening the dialog and confirming it
    // does not change the setting.
    if (!nyomtatok.contains(b.nyomtato)) nyomtatok << b.nyomtato;
    // The translated name is shown and the stored form goes into the item data; lookups and
    // reading back use the data only.
    for (const QString &n : nyomtatok) m_nyomtato->addItem(AlapertelmezettNev(n), n);
    urlap->addRow(QStringLiteral("Nyomtató:"), m_nyomtato);

    m_talca = new QComboBox(torzs());
    m_talca->setObjectName(QStringLiteral("Talca"));
    urlap->addRow(QStringLiteral("Tálca:"), m_talca);

    // Three digits match the upper limit of 999 copies in NyomtBeall::eredmeny.
    m_peldany = szamMezo(torzs(), QStringLiteral("Peldanyszam"), 3);
    urlap->addRow(QStringLiteral("Példányszám:"), m_peldany);

    m_duplex = new QComboBox(torzs());
    m_duplex->setObjectName(QStringLiteral("Duplex"));
    m_duplex->addItems({QStringLiteral("Letiltva"), QStringLiteral("Engedélyezve")});
    urlap->addRow(QStringLiteral("Duplex (kétoldalas) nyomtatás:"), m_duplex);

    auto *oldalak = new QWidget(torzs());
    auto *ol = new QVBoxLayout(oldalak);
    ol->setContentsMargins(0, 0, 0, 0);
    m_osszes = new QRadioButton(QStringLiteral("Összes oldal"), oldalak);
    m_osszes->setObjectName(QStringLiteral("OsszesOldal"));
    m_aktualis = new QRadioButton(QStringLiteral("Aktuális oldal"), oldalak);
    m_aktualis->setObjectName(QStringLiteral("AktualisOldal"));
    m_resz = new QRadioButton(QStringLiteral("Rész:"), oldalak);
    m_resz->setObjectName(QStringLiteral("Resz"));
    // The third button sits in a nested row with its page fields; the group makes all three
    // exclude each other explicitly.
    auto *csoport = new QButtonGroup(oldalak);
    for (QRadioButton *r : {m_osszes, m_aktualis, m_resz}) csoport->addButton(r);
    m_tol = szamMezo(oldalak, QStringLiteral("OldalTol"), 4);
    m_ig = szamMezo(oldalak, QStringLiteral("OldalIg"), 4);
    auto *reszSor = new QHBoxLayout;
    reszSor->addWidget(m_resz);
    reszSor->addWidget(m_tol);
    reszSor->addWidget(new QLabel(QStringLiteral("oldaltól"), oldalak));
    reszSor->addWidget(m_ig);
    reszSor->addWidget(new QLabel(QStringLiteral("oldalig"), oldalak));
    reszSor->addStretch(1);
    ol->addWidget(m_osszes);
    ol->addWidget(m_aktualis);
    ol->addLayout(reszSor);
    urlap->addRow(QStringLiteral("Nyomtatandó oldalak:"), oldalak);

    m_felso = new MargoMezo(torzs());
    m_felso->setObjectName(QStringLiteral("FelsoMargo"));
    m_also = new MargoMezo(torzs());
    m_also->setObjectName(QStringLiteral("AlsoMargo"));
    urlap->addRow(QStringLiteral("Felső margó:"), m_felso);
    urlap->addRow(QStringLiteral("Alsó margó:"), m_also);
    // Trays belong to a printer, so a new printer resets the tray to the default before its list
    // is loaded.
    connect(m_nyomtato, &QComboBox::currentIndexChanged, this, [this] {
        if (m_betoltes) return;
        m_adat.nyomtato = m_nyomtato->currentData().toString();
        m_adat.talca = QStringLiteral("Default");
        talcakToltese();
    });
    connect(m_duplex, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_betoltes) return;
        // Without this read, mezokbe would overwrite texts typed since the last round with the
        // older values in m_adat.
        mezokbol();
        m_adat.duplexValtas(i == 1);
        mezokbe();
    });
    // Shared by both margin fields. Any real change of a margin moves the selection to all pages
    // and disables the other two choices.
    auto margo = [this] {
        if (m_betoltes) return;
        mezokbol();
        m_adat.margoValtozas();
        mezokbe();
    };
    connect(m_felso, &QSpinBox::valueChanged, this, margo);
    connect(m_also, &QSpinBox::valueChanged, this, margo);
    connect(m_peldany, &QLineEdit::editingFinished, this, [this] {
        m_peldany->setText(NyomtBeall::peldanyElhagyas(m_peldany->text()));
    });
    // textEdited comes only from the user's typing, not from setText, so filling these fields in
    // mezokbe does not switch the selection.
    for (QLineEdit *e : {m_tol, m_ig}) {
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(NyomtBeall::oldalElhagyas(e->text())); });
        // Typing a page number chooses "Rész:".
        connect(e, &QLineEdit::textEdited, this, [this] { if (m_resz->isEnabled()) m_resz->setChecked(true); });
    }

    mezokbe();
}

// Reloads the trays of the printer in m_adat. It runs both inside mezokbe and alone from the
// printer's handler, so it restores the flag it found; setting it to false would wake the handlers
// in the middle of mezokbe.
void TNyomtBeallForm::talcakToltese()
{
    const bool regi = m_betoltes;
    m_betoltes = true;
    m_talca->clear();
    QStringList talcak = TalcakListaja(m_adat.nyomtato);
    // A tray the printer does not list stays selectable, as with the printer above.
    if (!talcak.contains(m_adat.talca)) talcak << m_adat.talca;
    for (const QString &t : talcak) m_talca->addItem(AlapertelmezettNev(t), t);
    m_talca->setCurrentIndex(std::max(0, m_talca->findData(m_adat.talca)));
    m_betoltes = regi;
}

// Copies every field into m_adat but leaves its two enabling flags alone, since those are set by
// the rules and not by the user.
void TNyomtBeallForm::mezokbol()
{
    m_adat.nyomtato = m_nyomtato->currentData().toString();
    m_adat.talca = m_talca->currentData().toString();
    m_adat.peldany = m_peldany->text();
    m_adat.duplex = m_duplex->currentIndex() == 1;
    m_adat.oldalMod = m_resz->isChecked() ? NyomtBeall::Resz : m_aktualis->isChecked() ? NyomtBeall::Aktualis : NyomtBeall::Osszes;
    m_adat.tol = m_tol->text();
    m_adat.ig = m_ig->text();
    m_adat.felso = QString::number(m_felso->value());
    m_adat.also = QString::number(m_also->value());
}

// The reverse of mezokbol, and it also applies the enabling flags. It must run under the loading
// flag, because nearly every call here could fire a change signal.
void TNyomtBeallForm::mezokbe()
{
    m_betoltes = true;
    m_nyomtato->setCurrentIndex(std::max(0, m_nyomtato->findData(m_adat.nyomtato)));
    talcakToltese();
    m_peldany->setText(m_adat.peldany);
    m_peldany->setEnabled(m_adat.peldanyEngedelyezett);
    m_duplex->setCurrentIndex(m_adat.duplex ? 1 : 0);
    // In an exclusive group the checked button ignores setChecked(false); the one call with true
    // makes the switch.
    m_osszes->setChecked(m_adat.oldalMod == NyomtBeall::Osszes);
    m_aktualis->setChecked(m_adat.oldalMod == NyomtBeall::Aktualis);
    m_resz->setChecked(m_adat.oldalMod == NyomtBeall::Resz);
    m_aktualis->setEnabled(m_adat.oldalValasztasEngedelyezett);
    m_resz->setEnabled(m_adat.oldalValasztasEngedelyezett);
    m_tol->setEnabled(m_adat.oldalValasztasEngedelyezett);
    m_ig->setEnabled(m_adat.oldalValasztasEngedelyezett);
    m_tol->setText(m_adat.tol);
    m_ig->setText(m_adat.ig);
    m_felso->setValue(m_adat.felso.toInt());
    m_also->setValue(m_adat.also.toInt());
    m_betoltes = false;
}

// F10 may arrive while a field still has the focus, so the fields are read again first. When the
// margin question is refused, the dialog stays open.
void TNyomtBeallForm::rendben()
{
    mezokbol();
    if (!m_adat.megerosites()) return;
    // megerosites may have turned an empty range into all pages, and the fields should show that.
    mezokbe();
    accept();
}

// m_eredeti is never changed after construction, so this can be called repeatedly with different
// page numbers.
NyomtBeall::Eredmeny TNyomtBeallForm::eredmeny(int aktualisOldal) const
{
    return m_adat.eredmeny(m_eredeti, aktualisOldal);
}

} // namespace zsk
