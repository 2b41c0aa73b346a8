#pragma once
// The date field of every screen. It takes a date as a bookkeeper types it,
// shows it as "yyyy.MM.dd.", opens a calendar on demand (its button, Alt+Down
// or F4), and refuses an impossible or out-of-range date with its own message
// instead of turning it into another day. A key that can make no date (a
// letter, a fifteenth character) is refused where it is typed (settings/gepeles.h).

#include <QDate>
#include <QLineEdit>
#include <functional>

class QCalendarWidget;

namespace zsk {

// What a typed text means, "today" being `ma`. The forms (separators ".", "-",
// "/" or blanks, in any mix; a closing separator may follow):
//   "2026.12.10."  "2026.12.10"  "2026-12-10"  "2026. 12. 10."   year, month, day
//   "20261210"                                                     the same in eight digits
//   "12.10."  "12.10"  "1210"                                      month and day of this year
//   "10"  "10."  "5"                                               day of this month
// Anything else is unreadable: letters, a year of two digits, a day first
// ("10.12.2026"), three, five, six or seven digits in a row. A form that names
// no such day (2026.02.30., month 13) is impossible; it never rolls over.
struct DatumErtelmezes {
    enum Allapot { Ures, Ervenyes, Olvashatatlan, Lehetetlen } allapot = Ures;
    QDate datum;
};
DatumErtelmezes DatumSzovegbol(const QString &szoveg, const QDate &ma);

class DatumEdit : public QLineEdit {
    Q_OBJECT
public:
    // An empty field: refused, stays empty (filters), or becomes today on leaving.
    enum class UresMezo { Tilos, Marad, Ma };

    explicit DatumEdit(QWidget *szulo = nullptr);

    void setUresMezo(UresMezo u);
    UresMezo uresMezo() const { return m_ures; }
    // The bounds are asked at every check, so a bound of today moves on at midnight.
    void setHatarok(std::function<QDate()> also, std::function<QDate()> felso);
    void setHatarok(const QDate &also, const QDate &felso);
    // From `also` up to today (the clock of the program).
    void setMaiFelsoHatar(const QDate &also);
    QDate alsoHatar() const { return m_also ? m_also() : QDate(); }
    QDate felsoHatar() const { return m_felso ? m_felso() : QDate(); }

    // The date the text names; null when the field is empty or the text is refused.
    QDate datum() const;
    // Shows `d` (null: empty). A date put here by the program, such as a stored
    // voucher's, is kept and accepted as it is even outside the bounds; only a
    // typed date must fall inside them.
    void setDatum(const QDate &d);
    bool ures() const { return text().trimmed().isEmpty(); }
    // The text is accepted: a date inside the bounds (or the date set by the
    // program), or an empty field where that is allowed.
    bool ervenyes() const { return hibaUzenet().isEmpty(); }
    // Why the text is refused; empty when it is accepted.
    QString hibaUzenet() const;
    // Accepted: true. Otherwise shows the refusal, keeps the text, takes the focus, and gives false.
    bool ellenorzes();

    void naptarNyitas();
    QCalendarWidget *naptar() const { return m_naptar; }

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    friend class DatumErvenyesito;
    DatumErtelmezes ertelmezes() const;
    bool elfogadhato(const QString &szoveg) const;
    void megjelenites();
    void jeloles();

    UresMezo m_ures = UresMezo::Tilos;
    std::function<QDate()> m_also;
    std::function<QDate()> m_felso;
    QDate m_programDatum; // set by the program; accepted outside the bounds
    QWidget *m_felugro = nullptr;
    QCalendarWidget *m_naptar = nullptr;
    bool m_hibasJel = false;
    bool m_ablakonKivul = false; // the focus left with the window's activation only
};

} // namespace zsk
