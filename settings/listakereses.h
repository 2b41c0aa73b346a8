#pragma once
// The incremental search of the list windows: typing a printable character in
// the list moves it into the search field; Enter in the list modifies the
// current row; Home and End jump to the first and last row; Enter or Esc in the
// search field goes back to the list (Esc then does not close the window).

#include <QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;

namespace zsk {

// The list windows' table: one cell selected at a time, read-only, columns
// that move and sort by their headings.
void ListaNezetBeallitas(QTableView *lista);

class ListaKereses : public QObject {
    Q_OBJECT
public:
    ListaKereses(QTableView *lista, QLineEdit *mezo, QLabel *info, QObject *szulo);

    // "(A kereséshez kezdjen el gépelni a táblázat kívánt oszlopában!)"
    static QString alapInfo();
    // While the search field has the focus.
    bool aktiv() const { return m_aktiv; }

    std::function<void()> modositas; // Enter in the list
    std::function<void()> belepes;   // the search field got the focus: set the column and the note

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QTableView *m_lista;
    QLineEdit *m_mezo;
    QLabel *m_info;
    bool m_aktiv = false;
};

} // namespace zsk
