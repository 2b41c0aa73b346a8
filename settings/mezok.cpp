#include "mezok.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpressionValidator>

namespace zsk {

PenzEdit::PenzEdit(QWidget *szulo) : QLineEdit(szulo)
{
    setAlignment(Qt::AlignRight);
    setMaxLength(11);
    setTizedesek(0);
}

void PenzEdit::setTizedesek(int n)
{
    m_tizedesek = std::clamp(n, 0, 4);
    // Digits, an optional sign and at most the desk's decimals; blanks group thousands.
    const QString minta = m_tizedesek > 0 ? QStringLiteral("^-?[0-9 \\x{00A0}]{0,14}([.,][0-9]{0,%1})?$").arg(m_tizedesek)
                                          : QStringLiteral("^-?[0-9 \\x{00A0}]{0,14}$");
    setValidator(new QRegularExpressionValidator(QRegularExpression(minta), this));
}

Penz PenzEdit::penz() const
{
    return Penz::szovegbol(text()).value_or(Penz());
}

bool PenzEdit::ervenyes() const
{
    return text().trimmed().isEmpty() || Penz::szovegbol(text()).has_value();
}

void PenzEdit::setPenz(Penz p)
{
    const QLocale l;
    setText(hasFocus() ? p.formazott(m_tizedesek, l.decimalPoint().at(0)) : p.formazott(m_tizedesek, l.decimalPoint().at(0), QChar(u' ')));
}

void PenzEdit::focusInEvent(QFocusEvent *e)
{
    // Edited without grouping, so the cursor moves over digits only.
    QString s = text();
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    setText(s);
    QLineEdit::focusInEvent(e);
    selectAll();
}

void PenzEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (const auto p = Penz::szovegbol(text())) setPenz(*p);
}

ArfolyamEdit::ArfolyamEdit(QWidget *szulo) : QLineEdit(szulo)
{
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,6}([.,][0-9]{0,4})?$")), this));
}

double ArfolyamEdit::ertek() const
{
    QString s = text().trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : 0.0;
}

void ArfolyamEdit::setErtek(double v)
{
    setText(QLocale().toString(v, 'f', 4).remove(QLocale().groupSeparator()));
}

void ArfolyamEdit::keyPressEvent(QKeyEvent *e)
{
    if (e->text() == u"-") return;
    QLineEdit::keyPressEvent(e);
}

TorzsKereso::TorzsKereso(QWidget *szulo) : QComboBox(szulo)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    lineEdit()->installEventFilter(this);
    setMod(m_mod);
}

void TorzsKereso::setMod(const QString &mod)
{
    m_mod = mod;
    if (mod == u"OFF") {
        setCompleter(nullptr);
        return;
    }
    auto *c = new QCompleter(model(), this);
    c->setCaseSensitivity(Qt::CaseInsensitive);
    c->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(c);
}

void TorzsKereso::setElemek(const QStringList &elemek)
{
    const QString most = currentText();
    clear();
    addItems(elemek);
    setCurrentIndex(-1);
    setEditText(most);
}

bool TorzsKereso::eventFilter(QObject *o, QEvent *e)
{
    if (o == lineEdit() && e->type() == QEvent::KeyPress && m_mod == u"AUTO+POPUP") {
        auto *k = static_cast<QKeyEvent *>(e);
        if (lineEdit()->text().isEmpty() && k->key() != Qt::Key_Escape && !k->text().isEmpty() && k->text()[0].isPrint()
            && count() > 0 && !view()->isVisible())
            showPopup();
    }
    return QComboBox::eventFilter(o, e);
}

} // namespace zsk
