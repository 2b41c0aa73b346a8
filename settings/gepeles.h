#pragma once
// One rule for typing into every field of the program: a key the field cannot
// take is refused where the user sees it. The field keeps its text, a note
// beside it says why (placed over no other field, following the field when the
// window's layout changes), the computer beeps, and from then on the field refuses
// every further key, Tab and Enter moving on included, until the user corrects
// it (Backspace, Delete, undo, cut: also where the key changes nothing, and a
// text typed over a selection that the field takes), clicks into it, or takes
// note with Esc. A field that is hidden (closed with its window) refuses no more.
// So nothing typed blind after a refused key lands in this field or the next
// one, and a window never saves a text that lost a key on the way: "&Rendben"
// and F10 of the window frame name the refusing field instead.
//
// The guard watches the whole application (`GepelesOrTelepites`). What a field
// takes is what its own validator and length limit take; a validator made from
// `IndokoloErvenyesito` also says why it refuses a text. A drop-down that is
// not editable takes the letters that begin one of its entries (typed within
// the keyboard interval of each other, as its list searches them).

#include <QString>
#include <functional>
#include <QValidator>

class QWidget;

namespace zsk {

class IndokoloErvenyesito : public QValidator {
public:
    using QValidator::QValidator;
    // Why `szoveg` (the text a key would make) is refused; asked only for an Invalid text.
    virtual QString indok(const QString &szoveg) const = 0;
};

// Installs the guard once; later calls do nothing. The field classes and the
// window frame call it, so every window of the program has it.
void GepelesOrTelepites();

// The note of a refused key of `mezo` instead of the general one ("Ebbe a
// mezőbe csak számjegy írható!", "...legfeljebb N karakter..."); for fields
// with a plain validator whose rule the general note cannot name.
void GepelesTippBeallitas(QWidget *mezo, const QString &tipp);

// Why `mezo` refuses keys just now; empty while it takes them. `mezo` is the
// field as the window knows it (a lookup or spin box, not its inner line).
QString GepelesElutasitas(const QWidget *mezo);
// The first field of window `ablak` that refuses keys; nullptr when none does.
QWidget *ElutasitoMezo(const QWidget *ablak);
// The message a window shows when it is asked to save while `mezo` refuses keys.
QString ElutasitoMezoUzenet(const QWidget *mezo);
// Calls `f` with the field (as its window knows it) each time a field starts
// refusing keys or the user ends the refusal, while `kontextus` lives; not for
// a field hidden with its window.
void GepelesValtozasFigyeles(QObject *kontextus, std::function<void(QWidget *mezo)> f);

} // namespace zsk
