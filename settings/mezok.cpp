/*
 * Implements input fields that filter keys while typing and convert between text and value.
 * PenzEdit switches between a plain form for editing and a grouped one for display as the focus
 * comes and goes. TorzsKereso sends typing keys from both the box and its open list through
 * gepeles, which edits the text, locates an entry in m_talalat, completes the text if the mode
 * allows, and lets listaKovetes move the list.
 */
#include "mezok.h"

#include <QAbstractItemView>
#include <QCoreApplication>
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
            // Skipped before the count, so "12 345 678,90" measures 11: ten digits and the mark.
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
        // Never Intermediate: an empty text or a lone "-" passes too, and PenzEdit::ervenyes()
        // judges whether the whole can be read.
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
    // Changes the validator only; an amount already shown is not reformatted, so the decimals
    // belong before setPenz.
    m_tizedesek = std::clamp(n, 0, 4);
    setValidator(new PenzErvenyesito(m_tizedesek, this));
}

Penz PenzEdit::penz() const
{
    // An unreadable text also gives 0, so callers that must tell it from a real zero ask
    // ervenyes() as well.
    return Penz::szovegbol(text()).value_or(Penz());
}

bool PenzEdit::ervenyes() const
{
    return text().trimmed().isEmpty() || Penz::szovegbol(text()).has_value();
}

void PenzEdit::setPenz(Penz p)
{
    const QLocale l;
    // Grouping blanks are added only without the focus. focusOutEvent relies on this: hasFocus()
    // is already false when it calls setPenz.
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
    // An unreadable text stays as typed instead of turning into 0.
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
    // The group separator is removed because the validator would not accept it: with a decimal
    // comma 1234.5 becomes "1234,5000".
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
    // Locating and completing are done here, by the rules of the three modes.
    setCompleter(nullptr);
    // Keys typed while the list is open reach its view, not this box.
    view()->installEventFilter(this);
}

void TorzsKereso::setMod(const QString &mod)
{
    m_mod = mod == u"OFF" || mod == u"AUTO" ? mod : QStringLiteral("AUTO+POPUP");
}

void TorzsKereso::setElemek(const QStringList &elemek)
{
    // Saved because clear() and addItems() change the edit text: filling an empty box makes its
    // first entry current. m_talalat is located again, as the old index belonged to the old list.
    const QString most = currentText();
    clear();
    addItems(elemek);
    setCurrentIndex(-1);
    setEditText(most);
    m_talalat = kereses(most);
}

int TorzsKereso::kereses(const QString &eleje) const
{
    // Every entry starts with an empty text, so without this the first one would always match.
    // Otherwise the first match in list order wins, ignoring case.
    if (eleje.isEmpty()) return -1;
    for (int i = 0; i < count(); ++i)
        if (itemText(i).startsWith(eleje, Qt::CaseInsensitive)) return i;
    return -1;
}

bool TorzsKereso::gepelesBillentyu(const QKeyEvent *e) const
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    const QString t = e->text();
    return !t.isEmpty() && t.at(0).isPrint();
}

void TorzsKereso::gepeles(QKeyEvent *e)
{
    const bool beszuras = e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete;
    QLineEdit *le = lineEdit();
    // The key goes straight to the line edit, so the text is edited there even when the open list
    // has the focus.
    QCoreApplication::sendEvent(le, e);
    const QString beirt = le->text();
    m_talalat = kereses(beirt);
    m_listabanLepett = false;
    // Completion only while typing at the end of the text; deleting never completes.
    if (beszuras && m_talalat >= 0 && m_mod != u"OFF" && le->cursorPosition() == beirt.size() && !le->hasSelectedText()) {
        const QString teljes = itemText(m_talalat);
        if (teljes.size() > beirt.size()) {
            // The typed part keeps its own letter case: "bud" with the entry "Budapest" gives
            // "budapest".
            le->setText(beirt + teljes.mid(beirt.size()));
            // The negative length selects backwards, from 8 by -5 in that example, leaving the
            // cursor after "bud" so that the next key replaces "apest".
            le->setSelection(int(teljes.size()), -int(teljes.size() - beirt.size()));
        }
    }
    listaKovetes();
}

void TorzsKereso::listaKovetes()
{
    if (!view()->isVisible()) return;
    if (m_talalat >= 0) {
        const QModelIndex i = model()->index(m_talalat, modelColumn(), rootModelIndex());
        view()->setCurrentIndex(i);
        view()->scrollTo(i, QAbstractItemView::PositionAtTop);
    } else {
        view()->clearSelection();
        view()->setCurrentIndex(QModelIndex());
    }
}

void TorzsKereso::showPopup()
{
    const QString szoveg = currentText();
    QComboBox::showPopup();
    // Opening the list must not change the text; the located entry is the current one.
    if (lineEdit()->text() != szoveg) lineEdit()->setText(szoveg);
    // Located afresh, because setSzoveg changes the text without updating m_talalat.
    m_talalat = kereses(szoveg);
    listaKovetes();
}

void TorzsKereso::keyPressEvent(QKeyEvent *e)
{
    const bool nyil = (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) && e->modifiers() == Qt::NoModifier;
    if (m_mod == u"AUTO+POPUP" && lineEdit()->text().isEmpty() && count() > 0 && !view()->isVisible()
        && ((gepelesBillentyu(e) && e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete) || nyil)) {
        showPopup();
        // An arrow only opens the list; a character goes on to gepeles, which finds the list open
        // and can move it.
        if (nyil) return;
    }
    if (gepelesBillentyu(e)) {
        gepeles(e);
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool TorzsKereso::eventFilter(QObject *o, QEvent *e)
{
    if (o == view() && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (gepelesBillentyu(k)) {
            gepeles(k);
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
            // From now on Enter takes the highlighted entry through the base class, even if the
            // typed text matched nothing. The next typed key clears the flag.
            m_listabanLepett = true;
            break;
        case Qt::Key_Return: case Qt::Key_Enter:
            // A typed text that matches no entry is kept as typed.
            if (!m_listabanLepett && m_talalat < 0) {
                // Saved before closing and written back after it; returning true keeps the base
                // class from choosing an entry.
                const QString szoveg = lineEdit()->text();
                hidePopup();
                lineEdit()->setText(szoveg);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(o, e);
}

} // namespace zsk
