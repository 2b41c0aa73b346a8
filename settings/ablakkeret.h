#pragma once
// The frame every dialog of the program shares: the header band with its
// caption, the stripe, the body, the button band with "&Rendben" (F10) and
// "Mégse" (Esc), F1 for help, and Enter moving to the next field when the
// user asked for it.

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <functional>

class QAction;
class QFrame;
class QKeySequence;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace zsk {

// Opens the help topic of a window ("zsebkassza_rogzites.htm"); installed by the program.
void SugoKezeloBeallitas(std::function<void(const QString &tema)> kezelo);
void SugoMegnyitas(const QString &tema);
bool SugoElerheto();

// The header band of a window: the caption (its label in `cim`) and the help
// link "Segítség [F1]" that opens the topic `sugoTema()` gives at the moment.
QFrame *FejlecSav(QWidget *szulo, const QString &felirat, QLabel **cim, std::function<QString()> sugoTema);
// A function that comes with a later version: disabled, with this tooltip.
inline QString NemElerhetoTipp() { return QStringLiteral("Ez a funkció a program egy későbbi változatában lesz elérhető."); }

// Enter navigation for one key event on control `w`: Enter presses a focused
// button and, on every other control (check boxes and radio buttons
// included), runs `tovabb`, the window's move to the next control; multi-line
// texts keep their Enter. True when the event was taken.
bool EnterNavigacioBillentyu(QWidget *w, QEvent *e, const std::function<void()> &tovabb);
// Whether Enter moves on in the window of `w` (the window frame's setting).
bool EnterNavigacioBekapcsolva(const QWidget *w);

// Shows `billentyu` beside a menu item; the key itself is handled by the window
// (the item's own shortcut works only while its menu is open).
void MenuBillentyu(QAction *a, const QKeySequence &billentyu);

// A key of window `ablak` anywhere in it, running `f`.
void AblakBillentyu(QWidget *ablak, const QKeySequence &billentyu, std::function<void()> f);

// Where a window of client area `kliens` with frame `keret` goes so that all
// of it, title bar included, lies within `szabad` (a screen's free area): no
// larger than that area (down to `minimum`), moved in where it sticks out; a
// window taller than the area keeps its title bar on it.
QRect KepernyonTartottHely(const QRect &kliens, const QMargins &keret, const QRect &szabad, const QSize &minimum = {});
// Moves and sizes window `ablak` so: its frame, until the window manager has
// drawn it, is taken to be that of a window already shown.
void KepernyonTartas(QWidget *ablak);

// The coloured stripe under the header band, `magassag` pixels high.
QFrame *FejlecCsik(QWidget *szulo, int magassag = 4);

class AlapDialog : public QDialog {
    Q_OBJECT
public:
    AlapDialog(const QString &cim, const QString &sugoTema, QWidget *szulo = nullptr);

    QWidget *torzs() const { return m_torzs; }
    QPushButton *rendbenGomb() const { return m_rendben; }
    QPushButton *megseGomb() const { return m_megse; }
    QHBoxLayout *gombsor() const { return m_gombsorElrendezes; }
    void cimBeallitas(const QString &cim);
    // The help topic of F1 and "Segítség [F1]" from now on.
    void sugoTemaBeallitas(const QString &tema) { m_sugoTema = tema; }
    // With Enter navigation on, Enter in a field moves the focus on and the OK
    // button is not the default; off, Enter presses OK.
    void enterNavigacioBeallitas(bool be);
    // True when no field of the window refuses keys; otherwise shows the refusing
    // field's message, puts the focus there and gives false (settings/gepeles.h).
    bool gepelesRendben();

protected:
    // F10 / "&Rendben": the subclass checks and saves; accept() when done.
    virtual void rendben() { accept(); }
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void rendbenKerelem();

    QString m_sugoTema;
    QLabel *m_cim;
    QWidget *m_torzs;
    QPushButton *m_rendben;
    QPushButton *m_megse;
    QHBoxLayout *m_gombsorElrendezes;
    bool m_enterNavigacio = false;
};

} // namespace zsk
