#pragma once
// The windows of the update check: the wait for the maker's list with its
// "Mégse", and the new remote messages shown together.

#include "frissites.h"
#include "settings/ablakkeret.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;

namespace zsk {

// "Kis türelmét kérem...", what is awaited and "Mégse" (Esc, Alt+F4 too). It
// is modal while it shows, so the windows under it take no input, and the
// program stays responsive.
class TFrissitesVarakozoForm : public QDialog {
    Q_OBJECT
public:
    explicit TFrissitesVarakozoForm(const QString &szoveg, QWidget *szulo = nullptr);
    QString szoveg() const;

private:
    QLabel *m_szoveg;
};

// A wait shorter than this, milliseconds, shows no window.
inline constexpr int FrissitesVarakozasKesleltetes = 500;

// Where the wait window goes: under the splash when one shows and the screen
// has room, so its text stays readable; otherwise where a dialog goes.
void VarakozoAblakHelye(QWidget &ablak);

// Runs `letoltes`; when it is still running after FrissitesVarakozasKesleltetes
// the wait window shows, and its "Mégse" ends the helper. Until then the
// program takes no input either, as under the window.
LetoltesEredmeny FrissitesVarakozas(Letolto &l, const QString &szoveg, const std::function<LetoltesEredmeny()> &letoltes);

// "Rendszerüzenet": every new message with its choice to see it again, in one
// list that scrolls; "Mind kijelöl" and "Inverz" set all choices at once. A
// link the program will not open itself is live in the window.
class TRendszeruzenetekForm : public AlapDialog {
    Q_OBJECT
public:
    explicit TRendszeruzenetekForm(const std::vector<Rendszeruzenet> &uzenetek, QWidget *szulo = nullptr);
    // For each message: to be shown again.
    std::vector<bool> ujra() const;
    const std::vector<QCheckBox *> &valasztok() const { return m_valasztok; }

Q_SIGNALS:
    // A live link was clicked: the address of its message.
    void linkKattintas(const QString &link);

protected:
    // The messages have been read whichever way the window closes.
    void reject() override { accept(); }

private:
    std::vector<QCheckBox *> m_valasztok;
};

// Shows the window and gives its choices; a clicked link opens through `bongeszo`.
std::vector<bool> RendszeruzenetekMegjelenitese(const std::vector<Rendszeruzenet> &uzenetek, const std::function<bool(const QUrl &)> &bongeszo);

} // namespace zsk
