#include "mezok.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace zsk {

namespace {

// An amount as typed: an optional sign, digits, one decimal mark with at most
// the desk's decimals, blanks between the digits (the grouping of the shown
// form). The limit counts digits and the mark, never the blanks, so the
// grouped form of an amount the field took is never cut.
class PenzErvenyesito : public QValidator {
public:
    PenzErvenyesito(int tizedesek, QObject *szulo) : QValidator(szulo), m_tizedesek(tizedesek) {}
    State validate(QString &be, int &) const override
    {
        int hossz = 0, tortJegyek = 0;
        bool jel = false;
        for (qsizetype i = 0; i < be.size(); ++i) {
            const QChar c = be[i];
            if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
            if (c == u'-' && i == 0) continue;
            if (c == u',' || c == u'.') {
                if (jel || m_tizedesek == 0) return Invalid;
                jel = true;
            } else if (c < u'0' || c > u'9') {
                return Invalid;
            } else if (jel && ++tortJegyek > m_tizedesek) {
                return Invalid;
            }
            if (++hossz > PenzEdit::MaxHossz) return Invalid;
        }
        return Acceptable;
    }

private:
    int m_tizedesek;
};

} // namespace

PenzEdit::PenzEdit(QWidget *szulo) : QLineEdit(szulo)
{
    setAlignment(Qt::AlignRight);
    setTizedesek(0);
}

void PenzEdit::setTizedesek(int n)
{
    m_tizedesek = std::clamp(n, 0, 4);
    setValidator(new PenzErvenyesito(m_tizedesek, this));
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
