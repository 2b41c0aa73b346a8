/*
 * Reads dates typed in full or shortened and offers a line edit with a calendar for them.
 * DatumSzovegbol turns text into a date or a reason for refusal; elfogadhato() adds the field's
 * own rules on emptiness and bounds, and the validator, the messages, the marking and the arrow
 * keys all rely on it. While typing, unfinished text is tolerated. On leaving the field an
 * accepted text is rewritten in full form, and a refused one stays and turns red. A date set by
 * the program is accepted even outside the bounds.
 */
#include "datummezo.h"
#include "gepeles.h"

#include "db/ora.h"
#include "db/szoveg.h"
#include "db/uzenet.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace zsk {

namespace {

constexpr int kMaxHossz = 14; // "2026. 12. 10." and a stray blank

bool elvalaszto(QChar c) { return c == u'.' || c == u'-' || c == u'/' || c == u' '; }
bool megengedett(QChar c) { return (c >= u'0' && c <= u'9') || elvalaszto(c); }

// The field reads its own output back through DatumSzovegbol, so the format has to give year,
// month and day in that order, with digits and the separators above.
QString formazott(const QDate &d) { return d.toString(RovidDatumFormatum()); }

// A small calendar sheet for the field's button.
QIcon naptarIkon()
{
    QPixmap kep(16, 16);
    kep.fill(Qt::transparent);
    QPainter p(&kep);
    p.setPen(QColor(70, 70, 70));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(180, 40, 40));
    for (int sor = 0; sor < 2; ++sor)
        for (int oszlop = 0; oszlop < 4; ++oszlop) p.fillRect(3 + oszlop * 3, 8 + sor * 3, 2, 2, QColor(70, 70, 70));
    return QIcon(kep);
}

} // namespace

// Missing parts come from `ma`. With a `ma` in May 2026, "7" is 7 May 2026, "0312" and "3.12" are
// 12 March 2026, and "20260312" names the year itself.
DatumErtelmezes DatumSzovegbol(const QString &szoveg, const QDate &ma)
{
    const QString s = szoveg.trimmed();
    if (s.isEmpty()) return {};
    const DatumErtelmezes olvashatatlan{DatumErtelmezes::Olvashatatlan, {}};
    for (QChar c : s)
        if (!megengedett(c)) return olvashatatlan;
    // A separator in front is refused, so "-5" is not taken for the fifth.
    if (elvalaszto(s.front())) return olvashatatlan;
    // Digit groups; the separators between them may be mixed, a closing one is dropped.
    QStringList reszek;
    QString resz;
    for (QChar c : s) {
        if (elvalaszto(c)) {
            // Empty groups are skipped, which lets a dot followed by a blank count as one
            // separator: "2026. 12. 10." gives three groups.
            if (!resz.isEmpty()) reszek << resz;
            resz.clear();
        } else {
            resz += c;
        }
    }
    if (!resz.isEmpty()) reszek << resz;

    int ev = ma.year(), ho = ma.month(), nap = 0;
    const auto szam = [](const QString &t) { return t.toInt(); };
    if (reszek.size() == 1) {
        const QString &t = reszek.front();
        // Without separators only the length tells the parts apart. 3, 5, 6 or 7 digits could be
        // split in several ways and are refused.
        switch (t.size()) {
        case 1:
        case 2: nap = szam(t); break;
        case 4: ho = szam(t.left(2)); nap = szam(t.mid(2)); break;
        case 8: ev = szam(t.left(4)); ho = szam(t.mid(4, 2)); nap = szam(t.mid(6)); break;
        default: return olvashatatlan;
        }
    } else if (reszek.size() == 2) {
        // Two groups mean month and day; "2026.12" fails here because of its four-digit first
        // group.
        if (reszek[0].size() > 2 || reszek[1].size() > 2) return olvashatatlan;
        ho = szam(reszek[0]);
        nap = szam(reszek[1]);
    } else if (reszek.size() == 3) {
        // The year must be written with four digits, so "26.12.10" is refused rather than given a
        // century.
        if (reszek[0].size() != 4 || reszek[1].size() > 2 || reszek[2].size() > 2) return olvashatatlan;
        ev = szam(reszek[0]);
        ho = szam(reszek[1]);
        nap = szam(reszek[2]);
    } else {
        return olvashatatlan;
    }
    const QDate d(ev, ho, nap);
    // Well-formed text without such a day, for example "2.30", is kept apart from unreadable text
    // so that hibaUzenet() can say which it is.
    if (!d.isValid()) return {DatumErtelmezes::Lehetetlen, {}};
    return {DatumErtelmezes::Ervenyes, d};
}

// Lets through only what can become a date while it is typed; whether the text
// is accepted (Acceptable) or not yet (Intermediate) decides when the field
// reports its end of editing.
class DatumErvenyesito : public IndokoloErvenyesito {
public:
    // The field is also the parent, so it deletes the validator and the bare pointer stays valid
    // for the validator's life.
    explicit DatumErvenyesito(DatumEdit *mezo) : IndokoloErvenyesito(mezo), m_mezo(mezo) {}
    // Judges the proposed text `be`, which is not yet in the field; this is why elfogadhato()
    // takes its text as a parameter instead of reading text().
    State validate(QString &be, int &) const override
    {
        if (be.size() > kMaxHossz) return Invalid;
        for (QChar c : be)
            if (!megengedett(c)) return Invalid;
        return m_mezo->elfogadhato(be) ? Acceptable : Intermediate;
    }
    // Follows the two causes of Invalid in validate(): a character that is not allowed is named
    // first, otherwise the length is the reason. A new cause there needs its own message here.
    QString indok(const QString &szoveg) const override
    {
        for (QChar c : szoveg)
            if (!megengedett(c)) return QStringLiteral("A dátumba csak számjegy és elválasztójel (. - / vagy szóköz) írható!");
        return QStringLiteral("A dátum legfeljebb %1 karakter lehet (például ").arg(kMaxHossz) + formazott(ora().ma()) + QStringLiteral(")!");
    }

private:
    DatumEdit *m_mezo;
};

DatumEdit::DatumEdit(QWidget *szulo) : QLineEdit(szulo)
{
    GepelesOrTelepites();
    setMaxLength(kMaxHossz);
    setValidator(new DatumErvenyesito(this));
    QAction *gomb = addAction(naptarIkon(), QLineEdit::TrailingPosition);
    gomb->setObjectName(QStringLiteral("NaptarGomb"));
    gomb->setToolTip(QStringLiteral("Naptár [Alt+Le, F4]"));
    connect(gomb, &QAction::triggered, this, [this] { naptarNyitas(); });
    setToolTip(QStringLiteral("Dátum, például ") + formazott(ora().ma())
               + QStringLiteral(" (rövidebben: hh.nn. az idei évre, nn az aktuális hónapra)"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("2026.12.10.")) + 48);
    // Bounds that hold until the owner of the field sets others.
    setHatarok(QDate(1980, 1, 1), QDate(2099, 12, 31));
}

void DatumEdit::setUresMezo(UresMezo u) { m_ures = u; }

// The bounds are kept as functions, so they can depend on values that change while the field
// exists.
void DatumEdit::setHatarok(std::function<QDate()> also, std::function<QDate()> felso)
{
    m_also = std::move(also);
    m_felso = std::move(felso);
}

void DatumEdit::setHatarok(const QDate &also, const QDate &felso)
{
    setHatarok([also] { return also; }, [felso] { return felso; });
}

// Today is asked for at each check, so a window left open past midnight accepts the new day.
void DatumEdit::setMaiFelsoHatar(const QDate &also)
{
    setHatarok([also] { return also; }, [] { return ora().ma(); });
}

DatumErtelmezes DatumEdit::ertelmezes() const { return DatumSzovegbol(text(), ora().ma()); }

bool DatumEdit::elfogadhato(const QString &szoveg) const
{
    const DatumErtelmezes e = DatumSzovegbol(szoveg, ora().ma());
    switch (e.allapot) {
    case DatumErtelmezes::Ures: return m_ures != UresMezo::Tilos;
    case DatumErtelmezes::Ervenyes: break;
    default: return false;
    }
    // Lets a record with an older or later date be opened and saved unchanged although its date
    // lies outside the present bounds. Only that very day is exempt.
    if (e.datum == m_programDatum) return true;
    // An invalid bound means no limit on that side.
    const QDate also = alsoHatar(), felso = felsoHatar();
    return !(also.isValid() && e.datum < also) && !(felso.isValid() && e.datum > felso);
}

QString DatumEdit::hibaUzenet() const
{
    if (elfogadhato(text())) return QString();
    const QString t = text().trimmed();
    const DatumErtelmezes e = ertelmezes();
    switch (e.allapot) {
    case DatumErtelmezes::Ures:
        return QStringLiteral("Kérem, töltse ki a dátum mezőt!");
    case DatumErtelmezes::Olvashatatlan:
        return QStringLiteral("A megadott dátum nem értelmezhető: „") + t + QStringLiteral("”!\rKérem, a dátumot éééé.hh.nn. formában adja meg (például ")
            + formazott(ora().ma()) + QStringLiteral(")!");
    case DatumErtelmezes::Lehetetlen:
        return QStringLiteral("A megadott dátum nem létezik: „") + t + QStringLiteral("”!");
    case DatumErtelmezes::Ervenyes:
        break;
    }
    // Emptiness, form and existence are settled above, so a valid date that was refused must break
    // a bound; once the lower one is ruled out, only the upper one remains.
    const QDate also = alsoHatar(), felso = felsoHatar();
    if (also.isValid() && e.datum < also) return QStringLiteral("A dátum nem lehet korábbi, mint ") + formazott(also) + u'!';
    if (felso == ora().ma()) return QStringLiteral("A dátum nem lehet későbbi a mai napnál (") + formazott(felso) + QStringLiteral(")!");
    return QStringLiteral("A dátum nem lehet későbbi, mint ") + formazott(felso) + u'!';
}

// Both an empty field and a refused text give an invalid date, so the result alone does not tell
// them apart.
QDate DatumEdit::datum() const
{
    const DatumErtelmezes e = ertelmezes();
    return e.allapot == DatumErtelmezes::Ervenyes && elfogadhato(text()) ? e.datum : QDate();
}

// The date is remembered before the text is judged, so the exemption in elfogadhato() already
// applies. An invalid date empties the field and ends the exemption.
void DatumEdit::setDatum(const QDate &d)
{
    m_programDatum = d;
    setText(d.isValid() ? formazott(d) : QString());
    jeloles();
}

// The focus returns only after the message is closed; with the whole text selected, typing
// replaces it. jeloles() then removes the red, since a field with the focus is not marked.
bool DatumEdit::ellenorzes()
{
    if (ervenyes()) return true;
    Figyelmeztetes(hibaUzenet());
    setFocus(Qt::OtherFocusReason);
    selectAll();
    jeloles();
    return false;
}

void DatumEdit::megjelenites()
{
    const DatumErtelmezes e = ertelmezes();
    if (e.allapot == DatumErtelmezes::Ervenyes) {
        // Turns a shortened entry into the full date. Text that is already in that form is left
        // alone, because setText would move the cursor and clear the undo history.
        if (text() != formazott(e.datum)) setText(formazott(e.datum));
    } else if (e.allapot == DatumErtelmezes::Ures && m_ures == UresMezo::Ma) {
        setText(formazott(ora().ma()));
    }
}

void DatumEdit::jeloles()
{
    // A refused text stays as typed, in red, until it is corrected.
    const bool hibas = !hasFocus() && !ervenyes();
    // The palette is touched only when the state changes, as this runs on each focus change and
    // each setDatum().
    if (hibas == m_hibasJel) return;
    m_hibasJel = hibas;
    if (hibas) {
        QPalette p = palette();
        p.setColor(QPalette::Text, QColor(190, 0, 0));
        setPalette(p);
    } else {
        setPalette(QPalette()); // the window's own colours again
    }
}

void DatumEdit::naptarNyitas()
{
    if (!isEnabled() || isReadOnly()) return;
    if (!m_felugro) {
        // Created on first use and kept for later openings. As a child of the field it is deleted
        // with it, while Qt::Popup makes it a window of its own.
        m_felugro = new QWidget(this, Qt::Popup);
        m_felugro->setObjectName(QStringLiteral("NaptarFelugro"));
        auto *l = new QVBoxLayout(m_felugro);
        l->setContentsMargins(1, 1, 1, 1);
        m_naptar = new QCalendarWidget(m_felugro);
        m_naptar->setObjectName(QStringLiteral("Naptar"));
        m_naptar->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
        m_naptar->setFirstDayOfWeek(Qt::Monday);
        m_naptar->setGridVisible(true);
        m_naptar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        l->addWidget(m_naptar);
        // The choice goes in as text, like a typed date, and does not change m_programDatum. Mouse
        // clicks and Enter arrive through different signals; if both come for one choice, the
        // second run sets the same text again.
        const auto valasztas = [this](const QDate &d) {
            m_felugro->hide();
            setText(formazott(d));
            setFocus(Qt::PopupFocusReason);
            jeloles();
        };
        connect(m_naptar, &QCalendarWidget::clicked, this, valasztas);
        connect(m_naptar, &QCalendarWidget::activated, this, valasztas);
    }
    // The bounds as they are now; a date set by the program stays reachable.
    QDate also = alsoHatar(), felso = felsoHatar();
    if (m_programDatum.isValid()) {
        if (also.isValid() && m_programDatum < also) also = m_programDatum;
        if (felso.isValid() && m_programDatum > felso) felso = m_programDatum;
    }
    // setDateRange ignores a call with an invalid date, which would leave the range of the
    // previous opening in force; open sides therefore get wide limits.
    m_naptar->setDateRange(also.isValid() ? also : QDate(1900, 1, 1), felso.isValid() ? felso : QDate(9999, 12, 31));
    const QDate most = ertelmezes().allapot == DatumErtelmezes::Ervenyes ? ertelmezes().datum : ora().ma();
    // Must follow setDateRange, because the calendar forces the selected date into the range it
    // has at that moment.
    m_naptar->setSelectedDate(most);
    m_felugro->adjustSize();
    // Opens below the field, or above it when the bottom of the screen is too near. The size has
    // to be adjusted first, as the height and width decide the place.
    QPoint hol = mapToGlobal(QPoint(0, height()));
    if (const QScreen *k = screen()) {
        const QRect r = k->availableGeometry();
        if (hol.y() + m_felugro->height() > r.bottom()) hol.setY(mapToGlobal(QPoint(0, 0)).y() - m_felugro->height());
        // With a screen from 0 to 1919 and a popup 250 wide, x is at most 1669. The inner max
        // keeps the upper limit from falling below the lower one, which std::clamp does not allow.
        hol.setX(std::clamp(hol.x(), r.left(), std::max(r.left(), r.right() - m_felugro->width())));
    }
    m_felugro->move(hol);
    m_felugro->show();
    m_naptar->setFocus(Qt::PopupFocusReason);
}

bool DatumEdit::event(QEvent *e)
{
    // The calendar keys belong to the field while it has the focus, before any shortcut of the window.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier)
            || (k->key() == Qt::Key_Down && k->modifiers() == Qt::AltModifier)) {
            // Accepting the override makes Qt send the key on as an ordinary key press, where
            // keyPressEvent opens the calendar; the key tests in both places must stay the same.
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void DatumEdit::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) || (e->key() == Qt::Key_Down && e->modifiers() == Qt::AltModifier)) {
        naptarNyitas();
        return;
    }
    // Up and Down step the day, as the spin boxes did; never beyond the bounds.
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && e->modifiers() == Qt::NoModifier) {
        const DatumErtelmezes m = ertelmezes();
        if (m.allapot == DatumErtelmezes::Ervenyes) {
            const QString uj = formazott(m.datum.addDays(e->key() == Qt::Key_Up ? 1 : -1));
            // A step that would leave the bounds changes nothing. An empty or unreadable text is
            // not stepped either, but the key still counts as used.
            if (elfogadhato(uj)) {
                setText(uj);
                selectAll();
            }
        }
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DatumEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    jeloles();
    // Typing replaces the whole date, whichever way the field was reached;
    // back from a moment outside the window, typing goes on where it was.
    const bool vissza = std::exchange(m_ablakonKivul, false) && e->reason() == Qt::ActiveWindowFocusReason;
    // After a mouse click the cursor stays where it was put. The flag is cleared on each entry, so
    // it covers just one return to the window.
    if (e->reason() != Qt::MouseFocusReason && !vissza) selectAll();
}

void DatumEdit::focusOutEvent(QFocusEvent *e)
{
    const Qt::FocusReason ok = e->reason();
    m_ablakonKivul = ok == Qt::ActiveWindowFocusReason;
    // A field that refused a key keeps its text as it stands until that is dealt with.
    const bool elhagyva = ok != Qt::PopupFocusReason && ok != Qt::ActiveWindowFocusReason && GepelesElutasitas(this).isEmpty();
    // Comes before the base class call, because QLineEdit reports the end of editing there and its
    // listeners should find the full date in the field.
    if (elhagyva && elfogadhato(text())) megjelenites();
    QLineEdit::focusOutEvent(e);
    jeloles();
    // Leaving by keyboard (Tab, or Enter moving on) with a refused text brings
    // the field back with its message; other ways out leave it marked, and the
    // screen refuses it on saving.
    if ((ok == Qt::TabFocusReason || ok == Qt::BacktabFocusReason) && !ervenyes()) {
        // Waits until the focus change is complete, since the message and setFocus would otherwise
        // cut into it. By then the field may be hidden, disabled, corrected or focused again, so
        // all this is tested anew; with `this` as context the call is dropped if the field is
        // deleted.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled() && !hasFocus() && !ervenyes()) ellenorzes();
        });
    }
}

} // namespace zsk
