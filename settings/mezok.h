#pragma once
// Input fields shared by the screens: amounts of a desk, exchange rates, and
// the master lookup boxes with their three search modes.

#include "db/penz.h"

#include <QComboBox>
#include <QLineEdit>

namespace zsk {

// An amount with a fixed number of decimals; shown grouped when not being edited.
// At most MaxHossz digits and decimal mark may be typed (the sign and the
// grouping blanks do not count): 11 digits of forint, 8 and 2 decimals of euro.
// A key it cannot take (a letter, a decimal mark beyond the desk's decimals,
// a digit beyond the limit) is refused with a note naming the rule (settings/gepeles.h).
class PenzEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int MaxHossz = 11;
    explicit PenzEdit(QWidget *szulo = nullptr);
    void setTizedesek(int n);
    int tizedesek() const { return m_tizedesek; }
    // The value; 0 for an empty or unreadable text.
    Penz penz() const;
    void setPenz(Penz p);
    bool ervenyes() const;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    int m_tizedesek = 0;
    bool m_ablakonKivul = false; // the focus left with the window's activation only
};

// An exchange rate: 4 decimals, never negative (the minus key is refused), at most 999999.
class ArfolyamEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ArfolyamEdit(QWidget *szulo = nullptr);
    double ertek() const;
    void setErtek(double v);
};

// A master lookup. "OFF": typing only locates the entry in the list, the text
// stays as typed; "AUTO": typing also completes the text from the list (the
// completed tail selected, so the next key types over it); "AUTO+POPUP": as
// "AUTO", and a typing or arrow key in an empty field opens the list first,
// which then follows the typing. Any text is accepted, also one not in the list.
// With the list open, Tab, Shift+Tab and Enter take the highlighted entry (the
// one moved to with the arrows, the located one in "OFF", the completed one
// otherwise) or, with none highlighted, the text as typed, and close the list;
// Tab and Shift+Tab then move on, and so does Enter under Enter navigation;
// F10 takes the entry likewise and then confirms the window.
// Esc closes the list and leaves the text as typed, without the completion.
// Leaving the field with a completion shown takes the entry as the list spells it.
class TorzsKereso : public QComboBox {
    Q_OBJECT
public:
    explicit TorzsKereso(QWidget *szulo = nullptr);
    void setMod(const QString &mod);
    QString mod() const { return m_mod; }
    void setElemek(const QStringList &elemek);
    void setMaxHossz(int n) { lineEdit()->setMaxLength(n); }
    QString szoveg() const { return currentText(); }
    void setSzoveg(const QString &s);
    // The list entry the typed text located; -1 when none.
    int talalat() const { return m_talalat; }
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool gepelesBillentyu(const QKeyEvent *e) const;
    void gepeles(QKeyEvent *e);
    int kereses(const QString &eleje) const;
    void listaKovetes();
    // The text names the located entry, in any case (completion modes only).
    bool bejegyzesSzerint() const;
    // What Tab or Enter takes now; elfogadas() puts it into the field and closes the list.
    QString elfogadott() const;
    void elfogadas();

    QString m_mod = QStringLiteral("AUTO+POPUP");
    int m_talalat = -1;
    int m_kiegeszites = 0;         // length of the completed tail the field added to what was typed
    QString m_kiegeszitett;        // the text as completed
    bool m_listabanLepett = false; // the entry was chosen with the arrows in the open list
};

} // namespace zsk
