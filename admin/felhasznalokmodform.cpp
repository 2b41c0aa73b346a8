/*
 * Builds the account editor dialog and the password field it uses. JelszoMezo keeps one flag
 * telling whether its text is the placeholder, and jelszo() turns that flag into a missing value,
 * so an untouched password reaches the save as nullopt rather than as text. The dialog fills its
 * widgets from m_szerk after a successful load; rendben() passes their contents back to m_szerk,
 * whose answer decides between closing and moving the focus.
 */
#include "felhasznalokmodform.h"

#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

namespace {
// Eight masked characters stand for the stored password, whatever its length.
const QString kHelyettesito(8, u'\x01');
} // namespace

JelszoMezo::JelszoMezo(QWidget *szulo) : QLineEdit(szulo)
{
    setEchoMode(QLineEdit::Password);
    setMaxLength(30);
    setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // No way in that would mix the placeholder with a typed password.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // textEdited comes from user edits and not from setText, so the setText below cannot start
    // this slot again. If "abc" lands after the eight \x01 characters, the field ends up holding
    // "abc".
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_helyettesit) return;
        // A paste (middle click) lands beside the placeholder: keep what came in, drop the placeholder.
        QString t = text();
        t.remove(u'\x01');
        m_helyettesit = false;
        setText(t);
    });
}

void JelszoMezo::helyettesites()
{
    // The flag is set first because setText emits textChanged, and a listener calling jelszo() at
    // that moment must already get nullopt.
    m_helyettesit = true;
    setText(kHelyettesito);
}

void JelszoMezo::elengedes()
{
    m_helyettesit = false;
    clear();
}

std::optional<QString> JelszoMezo::jelszo() const
{
    // An emptied field returns an empty string instead, so the caller can tell a deleted password
    // from an untouched one.
    if (m_helyettesit) return std::nullopt;
    return text();
}

void JelszoMezo::keyPressEvent(QKeyEvent *e)
{
    if (m_helyettesit) {
        const QString t = e->text();
        // Tab, Enter, Escape and the arrow keys carry no printable text, so walking through the
        // field leaves the placeholder standing.
        const bool gepeles = !t.isEmpty() && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (gepeles || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste)
            || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::DeleteStartOfWord) || e->matches(QKeySequence::DeleteEndOfWord)
            || e->matches(QKeySequence::DeleteEndOfLine)) {
            elengedes();
            // Deleting the placeholder is the whole edit.
            if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
                // clear() emits only textChanged, so the edit is announced by hand. The slot from
                // the constructor returns at once, the flag being false by now.
                Q_EMIT textEdited(text());
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void JelszoMezo::inputMethodEvent(QInputMethodEvent *e)
{
    // Text still being composed leaves the placeholder alone; only committed text replaces it.
    if (m_helyettesit && !e->commitString().isEmpty()) elengedes();
    QLineEdit::inputMethodEvent(e);
}

TFelhasznalokModForm::TFelhasznalokModForm(Kapcsolat &rendszer, int id, int aktualisFelhasznaloId, bool enterNavigacio, QWidget *szulo)
    : AlapDialog(QStringLiteral("Felhasználói fiók módosítása"), SugoTema(Sugo::FelhasznalokRogzites), szulo)
    , m_szerk(rendszer, aktualisFelhasznaloId)
{
    setObjectName(QStringLiteral("FelhasznalokModForm"));
    rendbenGomb()->setText(QStringLiteral("&Mentés"));
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(24, 18, 24, 18);
    auto *f = new QFormLayout;
    f->setVerticalSpacing(10);
    m_login = new QLineEdit(torzs());
    m_login->setObjectName(QStringLiteral("LoginEdit"));
    m_login->setMaxLength(30);
    m_login->setMinimumWidth(300);
    m_teljesNev = new QLineEdit(torzs());
    m_teljesNev->setObjectName(QStringLiteral("TeljesNevEdit"));
    m_teljesNev->setMaxLength(50);
    m_jelszo = new JelszoMezo(torzs());
    m_jelszo->setObjectName(QStringLiteral("JelszoEdit"));
    m_jelszoIsmet = new JelszoMezo(torzs());
    m_jelszoIsmet->setObjectName(QStringLiteral("JelszoIsmetEdit"));
    f->addRow(QStringLiteral("Felhasználónév:"), m_login);
    f->addRow(QStringLiteral("Teljes név:"), m_teljesNev);
    f->addRow(QStringLiteral("Jelszó:"), m_jelszo);
    f->addRow(QStringLiteral("Jelszó ismételt megadása:"), m_jelszoIsmet);
    l->addLayout(f);
    m_szabadon = new QCheckBox(QStringLiteral("A jelszót a felhasználó szabadon módosíthatja"), torzs());
    m_szabadon->setObjectName(QStringLiteral("SzabadonCheck"));
    l->addWidget(m_szabadon);
    l->addStretch();

    if (!m_szerk.betoltes(id)) {
        m_megnyithato = false;
        // Deferred to the event loop, because rejecting a dialog still under construction would
        // not stop a later exec().
        QTimer::singleShot(1, this, &QDialog::reject);
    } else {
        const FelhasznaloBevitel &k = m_szerk.kezdo();
        m_login->setText(k.login);
        m_teljesNev->setText(k.teljesNev);
        if (!k.jelszo) m_jelszo->helyettesites();
        if (!k.jelszoIsmet) m_jelszoIsmet->helyettesites();
        m_szabadon->setChecked(k.szabadonModosithat);
    }
    cimBeallitas(m_szerk.cim());
    // Also picks the first focus below: a disabled field cannot take it, so the password field
    // gets it when the names are locked.
    const bool nevek = m_szerk.nevekSzerkeszthetok();
    // Names the user may not change are shown greyed, out of the way of the password fields.
    m_login->setEnabled(nevek);
    m_teljesNev->setEnabled(nevek);
    m_szabadon->setVisible(m_szerk.jogLathato());
    enterNavigacioBeallitas(enterNavigacio);
    (nevek ? static_cast<QWidget *>(m_login) : m_jelszo)->setFocus();
}

void TFelhasznalokModForm::rendben()
{
    rendbenGomb()->setFocus();
    // The values are positional: swapping the two names or the two passwords would still compile.
    // A password that still shows its placeholder goes in as nullopt.
    const auto e = m_szerk.mentes({m_login->text(), m_teljesNev->text(), m_jelszo->jelszo(), m_jelszoIsmet->jelszo(), m_szabadon->isChecked()});
    if (e.ok) {
        accept();
        return;
    }
    // The save was refused, so the dialog stays open with what was typed; Nincs leaves the focus
    // on the button.
    switch (e.fokusz) {
    case FelhasznaloSzerkeszto::Mezo::Login: m_login->setFocus(); break;
    case FelhasznaloSzerkeszto::Mezo::TeljesNev: m_teljesNev->setFocus(); break;
    case FelhasznaloSzerkeszto::Mezo::Jelszo: m_jelszo->setFocus(); break;
    case FelhasznaloSzerkeszto::Mezo::JelszoIsmet: m_jelszoIsmet->setFocus(); break;
    case FelhasznaloSzerkeszto::Mezo::Nincs: break;
    }
}

} // namespace zsk
