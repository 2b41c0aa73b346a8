#pragma once
// The widget side of the filter toolkit: the filters' date field, the
// quick-period menu, the multi-select check lists and the sort menu of list
// screens.

#include "listaleiras.h"
#include "szures.h"

#include "settings/datummezo.h"

#include <QMap>
#include <QMenu>
#include <functional>

class QGroupBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace zsk {

class Kapcsolat;

// A filter's date field: the program's date field, which may stay empty (an
// empty field reads as a null date), for 1980 to 2099.
DatumEdit *SzuresDatumMezo(QWidget *szulo);

// The period a filter screen opens with (the setting around today), into the
// filter's dates and its two fields.
void AlapIdoszakBeallitas(DatumEdit *tolMezo, DatumEdit *igMezo, QDate &tol, QDate &ig);
// Reads both fields, applies the period `kod` (a code or a menu item name)
// with the from-date as reference, and writes both back.
void IdoszakBeallitas(DatumEdit *tol, DatumEdit *ig, const QString &kod);

// The menu of frequently used periods. A screen has one; each of its date
// pairs gets a calendar button with a tag (1 = the first pair); the button
// stores its tag in the menu and opens it at the mouse.
class GyorsIdoszakMenu : public QMenu {
    Q_OBJECT
public:
    explicit GyorsIdoszakMenu(QWidget *szulo = nullptr);
    // Registers a date pair and returns its calendar button (hint "Gyakran használt időszakok").
    QToolButton *gomb(int tag, DatumEdit *tol, DatumEdit *ig, QWidget *szulo);
    int tag() const { return property("tag").toInt(); }
    // What an item does: the period of `nev` into the pair of the menu's tag.
    void valasztas(const QString &nev);

private:
    QMap<int, std::pair<DatumEdit *, DatumEdit *>> m_parok;
};

// Runs "select key,name from table [where ...] order by ..." and fills the
// entries (not selected) and the check list; with `uresSor` a last entry
// "(Üres)" with key "0". A failing statement leaves both empty, silently.
// Table, columns and the order text are the program's own; the where text may
// carry placeholders for `ertekek`.
void CsoportListaToltes(Kapcsolat &k, const QString &tabla, const QString &feltetel, bool uresSor, QListWidget *lista,
                        TSzuresCsopArray &tomb, const QString &nevOszlop, const QString &kulcsOszlop,
                        const QString &rendezes, const QVariantList &ertekek = {});
// The check list's items for the entries, all unticked.
void CsoportListaFeltoltes(QListWidget *lista, const TSzuresCsopArray &tomb);
// A button of a filter screen that Enter does not press by itself.
QPushButton *SzuresSegedGomb(const QString &felirat, QWidget *szulo, const QString &nev);
// A titled box with a check list (object name `nev` + "Lista") and its
// "Mind kijelöl" and "Inverz" buttons (`nev` + "MindGomb", `nev` + "InverzGomb").
QGroupBox *CsoportDoboz(const QString &cim, const QString &nev, QListWidget **lista, QWidget *szulo);

// The cash desks (PENZTARAK: ID, MEGNEVEZES) and the currencies in use.
void PenztarListaToltes(Kapcsolat &k, QListWidget *lista, TSzuresCsopArray &tomb);
void PenznemListaToltes(Kapcsolat &k, QListWidget *lista, TSzuresCsopArray &tomb);

// Ticks to the entries (on confirming) and back (on showing, after "Szűrés KI").
void CsoportAllapotMentes(TSzuresCsopArray &tomb, const QListWidget *lista);
void CsoportAllapotVisszatoltes(const TSzuresCsopArray &tomb, QListWidget *lista);
void MindKijelol(QListWidget *lista);
void InverzKijelol(QListWidget *lista);

// The sort menu: two items per visible, not calculated column, caption
// + " (növekvő)" / " (csökkenő)", the field name in the item's hint, the current
// one ticked; at most 255 items.
void RendezesMenu(QMenu *menu, const QList<ListaOszlop> &oszlopok, const QString &rendezoMezo,
                  const std::function<void(QAction *)> &kezelo, const QString &irany);
// The field and direction ("ASC"/"DESC") an item of that menu stands for.
struct Rendezes {
    QString mezo;
    QString irany = QStringLiteral("ASC");
    friend bool operator==(const Rendezes &, const Rendezes &) = default;
};
Rendezes RendezesValasztas(const QAction *elem);
// A click on a column title: a new column sorts ascending, the current one
// toggles; a calculated column keeps the sort.
Rendezes RendezesOszlopKattintas(const Rendezes &aktualis, const ListaOszlop &oszlop);
// "Pénztár neve szerint növekvő"
QString RendezesFelirat(const QString &cim, const QString &irany);

} // namespace zsk
