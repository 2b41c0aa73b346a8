#include "mezok.h"
#include "ablakkeret.h"
#include "gepeles.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace zsk {

namespace {

// An amount as typed: an optional sign, digits, one decimal mark with at most
// the desk's decimals, blanks between the digits (the grouping of the shown
// form). The limit counts digits and the mark, never the blanks, so the
// grouped form of an amount the field took is never cut. A text it refuses
// says why, naming the desk's decimals or the limit.
class PenzErvenyesito : public IndokoloErvenyesito {
public:
    PenzErvenyesito(int tizedesek, QObject *szulo) : IndokoloErvenyesito(szulo), m_tizedesek(tizedesek) {}
    State validate(QString &be, int &) const override { return hiba(be) == Hiba::Nincs ? Acceptable : Invalid; }
    QString indok(const QString &szoveg) const override
    {
        switch (hiba(szoveg)) {
        case Hiba::Nincs: break;
        case Hiba::Karakter:
            return m_tizedesek == 0 ? QStringLiteral("Az összegbe csak számjegy írható!")
                                    : QStringLiteral("Az összegbe csak számjegy és tizedesvessző írható!");
        case Hiba::Tizedesjel:
            return QStringLiteral("Tizedesjel nem írható: a pénztár összegei egész számok (0 tizedesjegy)!");
        case Hiba::KetJel:
            return QStringLiteral("Az összegben csak egy tizedesjel lehet!");
        case Hiba::TortJegy:
            return QStringLiteral("Legfeljebb %1 tizedesjegy írható: a pénztár összegei %1 tizedesjegyűek!").arg(m_tizedesek);
        case Hiba::Hossz:
            return m_tizedesek == 0 ? QStringLiteral("Az összeg legfeljebb %1 számjegyű lehet!").arg(PenzEdit::MaxHossz)
                                    : QStringLiteral("Az összeg legfeljebb %1 jegyű lehet, a tizedesjellel együtt!").arg(PenzEdit::MaxHossz);
        }
        return QString();
    }

private:
    enum class Hiba { Nincs, Karakter, Tizedesjel, KetJel, TortJegy, Hossz };
    Hiba hiba(const QString &be) const
    {
        int hossz = 0, tortJegyek = 0;
        bool jel = false;
        for (qsizetype i = 0; i < be.size(); ++i) {
            const QChar c = be[i];
            if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
            if (c == u'-' && i == 0) continue;
            if (c == u',' || c == u'.') {
                if (m_tizedesek == 0) return Hiba::Tizedesjel;
                if (jel) return Hiba::KetJel;
                jel = true;
            } else if (c < u'0' || c > u'9') {
                return Hiba::Karakter;
            } else if (jel && ++tortJegyek > m_tizedesek) {
                return Hiba::TortJegy;
            }
            if (++hossz > PenzEdit::MaxHossz) return Hiba::Hossz;
        }
        return Hiba::Nincs;
    }

    int m_tizedesek;
};

// An exchange rate as typed: up to six whole digits and four decimals, never negative.
class ArfolyamErvenyesito : public IndokoloErvenyesito {
public:
    using IndokoloErvenyesito::IndokoloErvenyesito;
    State validate(QString &be, int &) const override { return m_minta.match(be).hasMatch() ? Acceptable : Invalid; }
    QString indok(const QString &szoveg) const override
    {
        if (szoveg.contains(u'-')) return QStringLiteral("Az árfolyam nem lehet negatív!");
        for (QChar c : szoveg)
            if (!c.isDigit() && c != u',' && c != u'.') return QStringLiteral("Az árfolyamba csak számjegy és tizedesvessző írható!");
        return QStringLiteral("Az árfolyam legfeljebb 6 egész és 4 tizedesjegyű lehet (legfeljebb 999999,9999)!");
    }

private:
    const QRegularExpression m_minta{QStringLiteral("^[0-9]{0,6}([.,][0-9]{0,4})?$")};
};

} // namespace

PenzEdit::PenzEdit(QWidget *szulo) : QLineEdit(szulo)
{
    GepelesOrTelepites();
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
    QLineEdit::focusInEvent(e);
    // Back from a moment outside the window (a message, a popup that the window
    // system still held): typing goes on where it was.
    const bool vissza = std::exchange(m_ablakonKivul, false) && e->reason() == Qt::ActiveWindowFocusReason;
    if (vissza || e->reason() == Qt::PopupFocusReason) return;
    // Edited without grouping, so the cursor moves over digits only.
    QString s = text();
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    if (s != text()) setText(s);
    selectAll();
}

void PenzEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    m_ablakonKivul = e->reason() == Qt::ActiveWindowFocusReason;
    // Not left, only the window was for a moment; and a field that refused a
    // key keeps its text as it stands until that is dealt with.
    if (m_ablakonKivul || e->reason() == Qt::PopupFocusReason || !GepelesElutasitas(this).isEmpty()) return;
    if (const auto p = Penz::szovegbol(text())) setPenz(*p);
}

ArfolyamEdit::ArfolyamEdit(QWidget *szulo) : QLineEdit(szulo)
{
    GepelesOrTelepites();
    setAlignment(Qt::AlignRight);
    setValidator(new ArfolyamErvenyesito(this));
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

TorzsKereso::TorzsKereso(QWidget *szulo) : QComboBox(szulo)
{
    GepelesOrTelepites();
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
    const QString most = currentText();
    clear();
    addItems(elemek);
    setCurrentIndex(-1);
    setEditText(most);
    m_talalat = kereses(most);
    m_kiegeszites = 0;
}

void TorzsKereso::setSzoveg(const QString &s)
{
    setEditText(s);
    m_kiegeszites = 0;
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

bool TorzsKereso::bejegyzesSzerint() const
{
    return m_mod != u"OFF" && m_talalat >= 0 && lineEdit()->text().compare(itemText(m_talalat), Qt::CaseInsensitive) == 0;
}

void TorzsKereso::gepeles(QKeyEvent *e)
{
    const bool beszuras = e->key() != Qt::Key_Backspace && e->key() != Qt::Key_Delete;
    QLineEdit *le = lineEdit();
    const QString elotte = le->text();
    QCoreApplication::sendEvent(le, e);
    const QString beirt = le->text();
    m_talalat = kereses(beirt);
    m_listabanLepett = false;
    // A key the field refused changes nothing, the completion shown included.
    if (beirt != elotte || !beszuras) m_kiegeszites = 0;
    // Completion only while typing at the end of the text; deleting never completes.
    if (beszuras && beirt != elotte && m_talalat >= 0 && m_mod != u"OFF" && le->cursorPosition() == beirt.size() && !le->hasSelectedText()) {
        const QString teljes = itemText(m_talalat);
        if (teljes.size() > beirt.size()) {
            le->setText(beirt + teljes.mid(beirt.size()));
            le->setSelection(int(teljes.size()), -int(teljes.size() - beirt.size()));
            m_kiegeszites = int(teljes.size() - beirt.size());
            m_kiegeszitett = le->text();
        }
    }
    listaKovetes();
}

void TorzsKereso::listaKovetes()
{
    if (!view()->isVisible()) return;
    // The list stands on the located entry. With completion it is highlighted
    // only while the text shows it, so what Tab or Enter takes is what is shown.
    if (m_talalat >= 0) {
        const QModelIndex i = model()->index(m_talalat, modelColumn(), rootModelIndex());
        if (m_mod == u"OFF" || bejegyzesSzerint()) {
            view()->setCurrentIndex(i);
        } else {
            view()->clearSelection();
            view()->setCurrentIndex(QModelIndex());
        }
        view()->scrollTo(i, QAbstractItemView::PositionAtTop);
    } else {
        view()->clearSelection();
        view()->setCurrentIndex(QModelIndex());
    }
}

void TorzsKereso::showPopup()
{
    const QString szoveg = currentText();
    const int kiegeszites = m_kiegeszites;
    QComboBox::showPopup();
    // Opening the list must not change the text; the located entry is the current one.
    if (lineEdit()->text() != szoveg) lineEdit()->setText(szoveg);
    m_kiegeszites = kiegeszites;
    m_talalat = kereses(szoveg);
    listaKovetes();
}

QString TorzsKereso::elfogadott() const
{
    if (view()->isVisible()) {
        const QModelIndex i = view()->currentIndex();
        if (i.isValid()) return i.data(Qt::DisplayRole).toString();
    }
    if (bejegyzesSzerint()) return itemText(m_talalat);
    return lineEdit()->text();
}

void TorzsKereso::elfogadas()
{
    const QString s = elfogadott();
    if (view()->isVisible()) hidePopup();
    if (lineEdit()->text() != s) lineEdit()->setText(s);
    m_kiegeszites = 0;
    m_listabanLepett = false;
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

void TorzsKereso::focusOutEvent(QFocusEvent *e)
{
    // Leaving the field takes the completed entry as the list spells it; a
    // field that refused a key keeps its text as it stands.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason && !view()->isVisible()
        && GepelesElutasitas(this).isEmpty() && bejegyzesSzerint() && lineEdit()->text() != itemText(m_talalat))
        elfogadas();
    QComboBox::focusOutEvent(e);
}

bool TorzsKereso::eventFilter(QObject *o, QEvent *e)
{
    if (o == view() && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool esc = k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier;
        const bool f10 = k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier;
        if (e->type() == QEvent::ShortcutOverride) {
            // These keys belong to the field, not to the list's own handling.
            if (tab || enter || esc || f10) {
                k->accept();
                return true;
            }
            return QComboBox::eventFilter(o, e);
        }
        if (tab || enter) {
            // Tab, Shift+Tab and Enter that moves on take the highlighted entry
            // (or the text as typed), close the list and go on; Enter otherwise stays.
            const bool vissza = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            elfogadas();
            if (tab || EnterNavigacioBekapcsolva(this)) focusNextPrevChild(!vissza);
            return true;
        }
        if (f10) {
            // F10 takes the entry as Tab would, then reaches the window as pressed in the field.
            elfogadas();
            QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
            QCoreApplication::sendEvent(this, &f10);
            return true;
        }
        if (esc) {
            // Esc closes the list and leaves the text as typed, without the completion.
            hidePopup();
            QLineEdit *le = lineEdit();
            // The field still shows the completion (opening the list may have dropped its selection).
            if (m_kiegeszites > 0 && le->text() == m_kiegeszitett) le->setText(m_kiegeszitett.chopped(m_kiegeszites));
            m_kiegeszites = 0;
            m_talalat = kereses(le->text());
            return true;
        }
        if (gepelesBillentyu(k)) {
            gepeles(k);
            return true;
        }
        switch (k->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
            m_listabanLepett = true;
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(o, e);
}

} // namespace zsk
