#include "gepeles.h"

#include "ablakkeret.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace zsk {

namespace {

const char *const kTippTulajdonsag = "zskGepelesTipp";
const char *const kJelzesNev = "GepelesJelzes";

// The drop-down whose open list `w` is; nullptr for any other widget.
QComboBox *listaLenyiloja(QWidget *w)
{
    if (!qobject_cast<QAbstractItemView *>(w) || w->window()->windowType() != Qt::Popup) return nullptr;
    // The list sits in the drop-down's popup frame, a child of the drop-down.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *cb = qobject_cast<QComboBox *>(p)) return cb;
    return nullptr;
}

// The line a field types into: the field itself, the line of a spin box or of
// an editable drop-down; nullptr for any other widget.
QLineEdit *sora(QWidget *mezo)
{
    if (auto *le = qobject_cast<QLineEdit *>(mezo)) return le;
    if (auto *sb = qobject_cast<QAbstractSpinBox *>(mezo)) return sb->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (auto *cb = qobject_cast<QComboBox *>(mezo)) return cb->lineEdit();
    return nullptr;
}

// The field a key at widget `w` is typed into, as its window knows it: a line
// field, a spin box or a drop-down, also from its inner line or its open list;
// nullptr when `w` is none of these.
QWidget *mezoje(QWidget *w)
{
    if (QComboBox *cb = listaLenyiloja(w)) return cb;
    if (qobject_cast<QComboBox *>(w)) return w;
    if (qobject_cast<QAbstractSpinBox *>(w)) return sora(w) ? w : nullptr;
    auto *le = qobject_cast<QLineEdit *>(w);
    if (!le) return nullptr;
    QWidget *p = le->parentWidget();
    if (auto *cb = qobject_cast<QComboBox *>(p); cb && cb->lineEdit() == le) return cb;
    if (auto *sb = qobject_cast<QAbstractSpinBox *>(p); sb && sora(sb) == le) return sb;
    return le;
}

// A key that types its text, as the line fields of the toolkit decide it.
bool beirhato(const QKeyEvent *k)
{
    const QString t = k->text();
    if (t.isEmpty()) return false;
    const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
    return t.at(0).isPrint();
}

// What key `k` types into field `mezo`: its text, the clipboard for paste;
// a drop-down searches with the letters typed without Alt (which chooses a
// control by its underlined letter).
QString beirtSzoveg(QWidget *mezo, const QKeyEvent *k)
{
    if (qobject_cast<QComboBox *>(mezo) && !static_cast<QComboBox *>(mezo)->isEditable()) {
        if (k->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return QString();
        return beirhato(k) ? k->text() : QString();
    }
    if (beirhato(k)) return k->text();
    if (k->matches(QKeySequence::Paste)) return QGuiApplication::clipboard()->text();
    return QString();
}

bool modosito(int billentyu)
{
    switch (billentyu) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
    case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock: case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

// A drop-down that is not editable: a typed key searches its entries.
QComboBox *valaszto(QWidget *mezo)
{
    auto *cb = qobject_cast<QComboBox *>(mezo);
    return cb && !cb->isEditable() ? cb : nullptr;
}

// The keyboard search of a drop-down's entries, as the toolkit's list does it:
// the keys typed within the keyboard interval of each other make one text, a
// text of one letter repeated steps through the entries of that letter, and it
// takes the first enabled entry beginning with the text. A key that makes a
// text no entry begins with is refused.
const char *const kKeresesSzoveg = "zskKeresesSzoveg";
const char *const kKeresesIdo = "zskKeresesIdo";

qint64 most()
{
    static QElapsedTimer ora;
    if (!ora.isValid()) ora.start();
    return ora.elapsed();
}

// The search text a key `beirt` makes in drop-down `cb`.
QString keresesSzovege(const QComboBox *cb, const QString &beirt)
{
    const QVariant ido = cb->property(kKeresesIdo);
    if (!ido.isValid() || most() - ido.toLongLong() > QApplication::keyboardInputInterval()) return beirt;
    return cb->property(kKeresesSzoveg).toString() + beirt;
}

bool vanIlyenTetel(const QComboBox *cb, const QString &kereses)
{
    const bool ugyanaz = kereses.size() > 1 && kereses.count(kereses.back()) == kereses.size();
    const QString eleje = ugyanaz ? kereses.left(1) : kereses;
    const QAbstractItemModel *m = cb->model();
    for (int i = 0; i < cb->count(); ++i) {
        const QModelIndex ix = m->index(i, cb->modelColumn(), cb->rootModelIndex());
        if ((m->flags(ix) & Qt::ItemIsEnabled) && ix.data(Qt::DisplayRole).toString().startsWith(eleje, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Why drop-down `cb` cannot take `beirt`; empty when it can.
QString valasztoElutasitasOka(const QComboBox *cb, const QString &beirt)
{
    if (beirt == u" ") return QString(); // the space bar opens the list
    const QString kereses = keresesSzovege(cb, beirt);
    if (vanIlyenTetel(cb, kereses)) return QString();
    const QString tipp = cb->property(kTippTulajdonsag).toString();
    if (!tipp.isEmpty()) return tipp;
    return QStringLiteral("A listában nincs „%1” kezdetű tétel!").arg(kereses);
}

// The search text of drop-down `cb` after it took key `beirt`.
void keresesFolytatas(QComboBox *cb, const QString &beirt)
{
    cb->setProperty(kKeresesSzoveg, keresesSzovege(cb, beirt));
    cb->setProperty(kKeresesIdo, most());
}

// Why field `mezo` cannot take `beirt` typed over its selection or at its cursor; empty when it can.
QString elutasitasOka(QWidget *mezo, const QString &beirt)
{
    if (const QComboBox *cb = valaszto(mezo)) return valasztoElutasitasOka(cb, beirt);
    QLineEdit *le = sora(mezo);
    if (!le || le->isReadOnly() || !le->isEnabled() || !le->inputMask().isEmpty()) return QString();
    QString uj = le->text();
    const int kezdet = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
    uj.replace(kezdet, le->hasSelectedText() ? le->selectionLength() : 0, beirt);
    const QString tipp = mezo->property(kTippTulajdonsag).toString();
    if (uj.size() > le->maxLength())
        return !tipp.isEmpty() ? tipp : QStringLiteral("Ebbe a mezőbe legfeljebb %1 karakter írható!").arg(le->maxLength());
    const QValidator *v = le->validator();
    if (!v) return QString();
    QString proba = uj;
    int hely = kezdet + int(beirt.size());
    if (v->validate(proba, hely) != QValidator::Invalid) return QString();
    if (!tipp.isEmpty()) return tipp;
    if (const auto *iv = dynamic_cast<const IndokoloErvenyesito *>(v)) return iv->indok(uj);
    if (const auto *sb = qobject_cast<const QSpinBox *>(mezo))
        return QStringLiteral("Ebbe a mezőbe csak %1 és %2 közötti egész szám írható!").arg(sb->minimum()).arg(sb->maximum());
    // A field that would take a digit in the same place takes digits only.
    QString szamjeggyel = le->text();
    szamjeggyel.replace(kezdet, le->hasSelectedText() ? le->selectionLength() : 0, QString(beirt.size(), u'1'));
    hely = kezdet + int(beirt.size());
    bool szamjegy = true;
    for (QChar c : beirt) szamjegy = szamjegy && c.isDigit();
    if (!szamjegy && v->validate(szamjeggyel, hely) != QValidator::Invalid) return QStringLiteral("Ebbe a mezőbe csak számjegy írható!");
    return QStringLiteral("Ebbe a mezőbe nem írható: „%1”!").arg(beirt);
}

class GepelesOr : public QObject {
public:
    explicit GepelesOr(QObject *szulo) : QObject(szulo) {}

    QString indok(const QWidget *mezo) const
    {
        const auto i = m_allapot.constFind(mezo);
        return i == m_allapot.cend() ? QString() : i->indok;
    }

    void figyeles(QObject *kontextus, std::function<void(QWidget *)> f) { m_figyelok.push_back({kontextus, std::move(f)}); }

    QWidget *elsoElutasito(const QWidget *ablak) const
    {
        for (auto i = m_allapot.cbegin(); i != m_allapot.cend(); ++i)
            if (i.key()->window() == ablak) return const_cast<QWidget *>(i.key());
        return nullptr;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (!m_allapot.isEmpty() && o->isWidgetType()) {
            if (t == QEvent::Hide && !e->spontaneous()) elrejtve(static_cast<QWidget *>(o));
            if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::LayoutRequest || t == QEvent::Show || t == QEvent::Hide
                 || t == QEvent::WindowStateChange || t == QEvent::WindowActivate)
                && o->objectName() != QLatin1String(kJelzesNev))
                athelyezesKesobb();
        }
        if ((t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride && t != QEvent::MouseButtonPress
             && t != QEvent::FocusOut)
            || !o->isWidgetType())
            return false;
        if (t != QEvent::MouseButtonPress && t != QEvent::FocusOut) {
            switch (lezartFelugrobol(static_cast<QWidget *>(o), e)) {
            case Felugro::Tovabbitva: return true;
            case Felugro::ZaroBillentyu: return false;
            case Felugro::Nincs: break;
            }
        }
        if (t == QEvent::KeyRelease) return false;
        if (t == QEvent::KeyPress && lenyiloListaBillentyu(static_cast<QWidget *>(o), static_cast<QKeyEvent *>(e))) return true;
        QWidget *mezo = mezoje(static_cast<QWidget *>(o));
        if (!mezo) return false;
        const bool elutasit = m_allapot.contains(mezo);
        if (t == QEvent::FocusOut) {
            // What the field itself does to its text on leaving (a fix-up, a
            // default for an empty field) is no correction by the user.
            if (elutasit && !m_kilepo.contains(mezo)) {
                m_kilepo.insert(mezo);
                QTimer::singleShot(0, this, [this, mezo] { m_kilepo.remove(mezo); });
            }
            return false;
        }
        if (t == QEvent::MouseButtonPress) {
            // A click into the field is looking at it: the note has done its work.
            if (elutasit && static_cast<QWidget *>(o)->window() == mezo->window()) vege(mezo);
            return false;
        }
        auto *k = static_cast<QKeyEvent *>(e);
        if (t == QEvent::ShortcutOverride) {
            if (!elutasit || modosito(k->key())) return false;
            // While the field refuses, a key reaches the field, not a shortcut of the window.
            k->accept();
            return true;
        }
        if (elutasit) return elutasitasKozben(mezo, k);
        const QString beirt = beirtSzoveg(mezo, k);
        if (beirt.isEmpty()) return false;
        const QString ok = elutasitasOka(mezo, beirt);
        if (ok.isEmpty()) {
            if (QComboBox *cb = valaszto(mezo)) keresesFolytatas(cb, beirt);
            return false;
        }
        kezdes(mezo, ok);
        return true;
    }

private:
    struct Allapot {
        QString indok;
        QPointer<QLabel> jelzes;
        QMetaObject::Connection valtozas, megszunes;
    };

    // Typed fast, the keys after the one that closed a popup (a drop-down's
    // list, a calendar) may still reach the popup's window from the window
    // system; they belong to the field that has the focus now. The key that
    // closed it was the popup's own (Esc, Enter choosing an entry): it still
    // arrives at the closed popup, and nothing else may act on it again.
    enum class Felugro { Nincs, Tovabbitva, ZaroBillentyu };
    Felugro lezartFelugrobol(QWidget *w, QEvent *e)
    {
        const QWidget *felugro = w->window();
        if (felugro->windowType() != Qt::Popup) return Felugro::Nincs;
        const int billentyu = static_cast<QKeyEvent *>(e)->key();
        if (felugro->isVisible()) {
            if (e->type() != QEvent::KeyRelease) m_zaro = {felugro, billentyu, e->type() == QEvent::KeyPress};
            return Felugro::Nincs;
        }
        if (m_zaro.felugro == felugro && m_zaro.billentyu == billentyu) {
            // Its shortcut check passing on, its press, its release; a second
            // press of the same key starts with a new shortcut check.
            if (e->type() != QEvent::ShortcutOverride || !m_zaro.lenyomva) {
                if (e->type() == QEvent::KeyPress) m_zaro.lenyomva = true;
                return Felugro::ZaroBillentyu;
            }
        }
        m_zaro = {};
        // The window system may even hand the closed popup the focus for a
        // moment; the field is the one its own window has the focus on.
        const QWidget *ablak = felugro->parentWidget() ? felugro->parentWidget()->window() : nullptr;
        QWidget *cel = ablak ? ablak->focusWidget() : QApplication::focusWidget();
        if (!cel || cel->window() == felugro || !cel->isVisible()) return Felugro::Nincs;
        QCoreApplication::sendEvent(cel, e);
        return Felugro::Tovabbitva;
    }

    // Tab, Shift+Tab and F10 in the open list of a plain drop-down take the
    // highlighted entry as Enter does and close the list; then Tab moves on and
    // F10 reaches the window, as pressed in the drop-down.
    bool lenyiloListaBillentyu(QWidget *w, QKeyEvent *k)
    {
        const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool f10 = k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier;
        QComboBox *cb = tab || f10 ? listaLenyiloja(w) : nullptr;
        if (!cb || cb->isEditable() || !w->isVisible()) return false;
        QAbstractItemView *lista = cb->view();
        if (const QModelIndex i = lista->currentIndex(); i.isValid() && (i.flags() & Qt::ItemIsEnabled)) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(lista, &enter);
        }
        if (lista->isVisible()) cb->hidePopup();
        // What the window system still delivers of this key belongs to the closed list.
        m_zaro = {w->window(), k->key(), true};
        QKeyEvent tovabb(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(cb, &tovabb);
        return true;
    }

    // A key while the field refuses. A correcting key (Backspace, Delete, undo,
    // redo, cut) ends the refusal, also where it changes nothing: the user deals
    // with the field. A text typed over a selection is judged on what it makes.
    // Cursor keys, help and saving (which names the field) go through; Esc ends
    // the refusal; every other key is refused too.
    bool elutasitasKozben(QWidget *mezo, QKeyEvent *k)
    {
        switch (k->key()) {
        case Qt::Key_Escape:
            vege(mezo);
            return true;
        case Qt::Key_Backspace: case Qt::Key_Delete:
            vege(mezo);
            return false;
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_F1: case Qt::Key_F4: case Qt::Key_F10:
            return false;
        case Qt::Key_Return: case Qt::Key_Enter:
            // Enter that moves on is refused; Enter that presses the window's
            // button reaches its check; Enter in a drop-down's list chooses.
            if (!EnterNavigacioBekapcsolva(mezo)) return false;
            if (QComboBox *cb = valaszto(mezo); cb && cb->view()->isVisible()) return false;
            break;
        default:
            if (modosito(k->key())) return false;
            if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) || k->matches(QKeySequence::Cut)) {
                vege(mezo);
                return false;
            }
            if (QLineEdit *le = sora(mezo); le && le->hasSelectedText()) {
                const QString beirt = beirtSzoveg(mezo, k);
                if (!beirt.isEmpty()) {
                    const QString ok = elutasitasOka(mezo, beirt);
                    if (ok.isEmpty()) {
                        vege(mezo);
                        return false;
                    }
                    m_allapot[mezo].indok = ok;
                }
            }
            break;
        }
        jelzes(mezo);
        return true;
    }

    // A field that is hidden (closed with its window or its panel, by keys or
    // by the mouse) refuses no more: shown again, it starts afresh. A window
    // minimised by the window system keeps its fields as they are.
    void elrejtve(QWidget *w)
    {
        QList<QWidget *> vegzett;
        for (auto i = m_allapot.cbegin(); i != m_allapot.cend(); ++i) {
            auto *mezo = const_cast<QWidget *>(i.key());
            if (mezo == w || w->isAncestorOf(mezo)) vegzett << mezo;
        }
        for (QWidget *mezo : vegzett) vege(mezo, false);
    }

    void kezdes(QWidget *mezo, const QString &indok)
    {
        Allapot &a = m_allapot[mezo];
        a.indok = indok;
        // Any change of the text or the choice (a correction, or the window
        // filling the field anew) ends the refusal.
        const auto valtozott = [this, mezo] {
            if (!m_kilepo.contains(mezo)) vege(mezo);
        };
        if (QComboBox *cb = valaszto(mezo)) a.valtozas = connect(cb, &QComboBox::currentIndexChanged, this, valtozott);
        else a.valtozas = connect(sora(mezo), &QLineEdit::textChanged, this, valtozott);
        a.megszunes = connect(mezo, &QObject::destroyed, this, [this, mezo] {
            if (auto i = m_allapot.find(mezo); i != m_allapot.end()) {
                eltuntetes(i->jelzes);
                m_allapot.erase(i);
            }
        });
        jelzes(mezo);
        ertesites(mezo);
    }

    // The refusal of `mezo` ends; `ertesit`: the user ended it (not the field's hiding).
    void vege(QWidget *mezo, bool ertesit = true)
    {
        const auto i = m_allapot.find(mezo);
        if (i == m_allapot.end()) return;
        disconnect(i->valtozas);
        disconnect(i->megszunes);
        eltuntetes(i->jelzes);
        m_allapot.erase(i);
        if (ertesit) ertesites(mezo);
    }

    void ertesites(QWidget *mezo)
    {
        m_figyelok.removeIf([](const Figyelo &f) { return !f.kontextus; });
        const QList<Figyelo> figyelok = m_figyelok;
        for (const Figyelo &f : figyelok)
            if (f.kontextus) f.f(mezo);
    }

    static void eltuntetes(QLabel *jelzes)
    {
        if (!jelzes) return;
        jelzes->hide();
        jelzes->deleteLater();
    }

    // The beep and the note at the field; never under the field's own open list.
    void jelzes(QWidget *mezo)
    {
        QApplication::beep();
        // An open list would hide the note: it closes, the field keeps its text.
        if (auto *cb = qobject_cast<QComboBox *>(mezo); cb && cb->view()->isVisible()) cb->hidePopup();
        Allapot &a = m_allapot[mezo];
        if (!a.jelzes) {
            a.jelzes = new QLabel(mezo->window());
            a.jelzes->setObjectName(QString::fromLatin1(kJelzesNev));
            a.jelzes->setFrameShape(QFrame::Box);
            a.jelzes->setMargin(4);
            a.jelzes->setWordWrap(true);
            a.jelzes->setFocusPolicy(Qt::NoFocus);
            a.jelzes->setAttribute(Qt::WA_TransparentForMouseEvents);
            a.jelzes->setForegroundRole(QPalette::ToolTipText);
            a.jelzes->setBackgroundRole(QPalette::ToolTipBase);
            a.jelzes->setAutoFillBackground(true);
        }
        a.jelzes->setText(a.indok + QStringLiteral("\n(Javítsa, vagy az Esc billentyűvel hagyja így a mezőt.)"));
        elhelyezes(mezo, a.jelzes);
    }

    // The note where it covers no other control that takes keys: beside the
    // field, under or above it, or left of it, the nearer the better and over
    // as little text as can be; where nothing near the field is free, in the
    // free part of the window's button band; where the window has no free room
    // at all, as a bubble beside the window, level with the field (hidden while
    // another window is in front); failing that, where it covers least.
    static void elhelyezes(QWidget *mezo, QLabel *jelzes)
    {
        QWidget *ablak = mezo->window();
        const QRect m(mezo->mapTo(ablak, QPoint(0, 0)), mezo->size());
        const QRect ter = ablak->rect().adjusted(2, 2, -2, -2);
        QList<QRect> tilos, szovegek;
        for (QWidget *w : ablak->findChildren<QWidget *>()) {
            if (w == jelzes || w->window() != ablak || !w->isVisibleTo(ablak) || w == mezo || mezo->isAncestorOf(w) || w->isAncestorOf(mezo))
                continue;
            const QRect r(w->mapTo(ablak, QPoint(0, 0)), w->size());
            if (w->focusPolicy() != Qt::NoFocus && w->isEnabled()) tilos << r;
            else if (w->objectName() != QLatin1String(kJelzesNev) && (qobject_cast<QLabel *>(w) || w->focusPolicy() != Qt::NoFocus)) szovegek << r;
        }
        const auto fedes = [](const QRect &a, const QRect &b) {
            const QRect x = a.intersected(b);
            return x.isEmpty() ? qint64(0) : qint64(x.width()) * x.height();
        };
        // The best place covering no other control, and the one covering least.
        constexpr qint64 nincs = std::numeric_limits<qint64>::max();
        QRect szabad, legkevesebb;
        qint64 szabadPont = nincs, legkevesebbPont = nincs;
        const auto probal = [&](QRect r, qint64 tavolsag) {
            r.moveLeft(std::clamp(r.left(), ter.left(), std::max(ter.left(), ter.right() - r.width() + 1)));
            r.moveTop(std::clamp(r.top(), ter.top(), std::max(ter.top(), ter.bottom() - r.height() + 1)));
            qint64 fedett = 0, pont = tavolsag + 10 * fedes(r, m);
            for (const QRect &t : std::as_const(tilos)) fedett += fedes(r, t);
            for (const QRect &t : std::as_const(szovegek)) pont += fedes(r, t) / 4;
            if (fedett == 0 && pont < szabadPont) {
                szabadPont = pont;
                szabad = r;
            }
            if (1000 * fedett + pont < legkevesebbPont) {
                legkevesebbPont = 1000 * fedett + pont;
                legkevesebb = r;
            }
        };
        // The usual widths, and the room left and right of the field.
        QList<int> szelessegek = {360, 280, 220};
        for (const int hely : {ter.right() - m.right() - 7, m.left() - 7 - ter.left()})
            if (hely >= 150 && hely < 220) szelessegek << hely;
        for (const int szeles : std::as_const(szelessegek)) {
            const int w = std::min(szeles, ter.width());
            const int h = jelzes->heightForWidth(w);
            const QSize s(w, h);
            const int kozep = m.center().y() - h / 2, felul = m.top(), alul = m.bottom() - h + 1;
            for (const auto &[y, tav] : {std::pair{kozep, 0}, std::pair{felul, 50}, std::pair{alul, 50}})
                probal(QRect(QPoint(m.right() + 7, y), s), tav);
            probal(QRect(QPoint(m.left(), m.bottom() + 3), s), 300);
            probal(QRect(QPoint(m.right() - w + 1, m.bottom() + 3), s), 300);
            probal(QRect(QPoint(m.left(), m.top() - h - 3), s), 400);
            probal(QRect(QPoint(m.right() - w + 1, m.top() - h - 3), s), 400);
            for (const auto &[y, tav] : {std::pair{kozep, 600}, std::pair{felul, 650}, std::pair{alul, 650}})
                probal(QRect(QPoint(m.left() - w - 7, y), s), tav);
        }
        if (const auto *d = qobject_cast<AlapDialog *>(ablak); d && szabadPont == nincs) {
            // The widest gap between the controls of the button band.
            const QWidget *sav = d->gombsor()->parentWidget();
            const QRect savR(sav->mapTo(ablak, QPoint(0, 0)), sav->size());
            QList<QRect> elemek;
            for (const QWidget *w : sav->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(ablak)) elemek << QRect(w->mapTo(ablak, QPoint(0, 0)), w->size());
            std::sort(elemek.begin(), elemek.end(), [](const QRect &a, const QRect &b) { return a.left() < b.left(); });
            int bal = savR.left() + 8, resBal = 0, resSzeles = 0;
            elemek << QRect(savR.right() - 7, savR.top(), 1, 1);
            for (const QRect &e : std::as_const(elemek)) {
                if (e.left() - 8 - bal > resSzeles) {
                    resBal = bal;
                    resSzeles = e.left() - 8 - bal;
                }
                bal = std::max(bal, e.right() + 9);
            }
            if (resSzeles >= 200) {
                // As wide as the gap allows, so the note keeps within the band's height.
                const int w = std::min(600, resSzeles);
                const QSize s(w, jelzes->heightForWidth(w));
                probal(QRect(QPoint(resBal, std::min(savR.center().y() - s.height() / 2, savR.bottom() - 2 - s.height())), s), 50000);
            }
        }
        if (szabadPont != nincs) return gyerekkent(jelzes, ablak, szabad);
        if (const std::optional<QRect> kint = ablakonKivul(mezo, jelzes)) return buborekkent(jelzes, ablak, *kint);
        gyerekkent(jelzes, ablak, legkevesebb);
    }

    // A place for the note beside the window on its screen, level with the field, where it fits.
    static std::optional<QRect> ablakonKivul(QWidget *mezo, QLabel *jelzes)
    {
        QWidget *ablak = mezo->window();
        const QScreen *kepernyo = ablak->screen();
        if (!kepernyo) return std::nullopt;
        const QRect k = kepernyo->availableGeometry(), keret = ablak->frameGeometry();
        const QRect m(mezo->mapToGlobal(QPoint(0, 0)), mezo->size());
        const int w = 280, h = jelzes->heightForWidth(w);
        const int y = std::clamp(m.center().y() - h / 2, k.top(), std::max(k.top(), k.bottom() - h + 1));
        const int x = std::clamp(m.left(), k.left(), std::max(k.left(), k.right() - w + 1));
        for (const QRect &r : {QRect(keret.right() + 4, y, w, h), QRect(keret.left() - 4 - w, y, w, h), QRect(x, keret.bottom() + 4, w, h),
                               QRect(x, keret.top() - 4 - h, w, h)})
            if (k.contains(r) && !r.intersects(keret)) return r;
        return std::nullopt;
    }

    // The note as a label of the window, at `hely` in the window.
    static void gyerekkent(QLabel *jelzes, QWidget *ablak, const QRect &hely)
    {
        if (jelzes->isWindow()) jelzes->setParent(ablak, Qt::Widget);
        jelzes->setGeometry(hely);
        jelzes->raise();
        jelzes->show();
    }

    // The note as a bubble of its own at `hely` on the screen, shown while no
    // other window of the program is in front of its window.
    static void buborekkent(QLabel *jelzes, QWidget *ablak, const QRect &hely)
    {
        if (!jelzes->isWindow()) {
            jelzes->setParent(ablak, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
            jelzes->setAttribute(Qt::WA_ShowWithoutActivating);
        }
        jelzes->setGeometry(hely);
        const QWidget *modalis = QApplication::activeModalWidget();
        const bool elol = !ablak->isMinimized() && (!modalis || modalis == ablak) && !QApplication::activePopupWidget();
        jelzes->setVisible(elol);
    }

    // The window's layout changed while notes are shown: they follow their fields.
    void athelyezesKesobb()
    {
        if (m_athelyezes) return;
        m_athelyezes = true;
        QTimer::singleShot(0, this, [this] {
            m_athelyezes = false;
            for (auto i = m_allapot.cbegin(); i != m_allapot.cend(); ++i)
                if (i->jelzes && i.key()->isVisible()) elhelyezes(const_cast<QWidget *>(i.key()), i->jelzes);
        });
    }

    struct ZaroBillentyu {
        QPointer<const QWidget> felugro; // the popup the key reached while it was open
        int billentyu = 0;
        bool lenyomva = false; // its press came, not only its shortcut check
    };
    ZaroBillentyu m_zaro;
    QHash<const QWidget *, Allapot> m_allapot; // by the field as its window knows it
    QSet<const QWidget *> m_kilepo;            // refusing fields whose focus-out is being handled
    bool m_athelyezes = false;                 // the notes are to follow their fields
    struct Figyelo {
        QPointer<QObject> kontextus;
        std::function<void(QWidget *)> f;
    };
    QList<Figyelo> m_figyelok;
};

GepelesOr *&or_()
{
    static GepelesOr *o = nullptr;
    return o;
}

} // namespace

void GepelesOrTelepites()
{
    if (or_() || !qApp) return;
    or_() = new GepelesOr(qApp);
    QObject::connect(or_(), &QObject::destroyed, [] { or_() = nullptr; });
    qApp->installEventFilter(or_());
}

void GepelesTippBeallitas(QWidget *mezo, const QString &tipp) { mezo->setProperty(kTippTulajdonsag, tipp); }

QString GepelesElutasitas(const QWidget *mezo)
{
    QWidget *m = mezo ? mezoje(const_cast<QWidget *>(mezo)) : nullptr;
    return m && or_() ? or_()->indok(m) : QString();
}

QWidget *ElutasitoMezo(const QWidget *ablak) { return or_() ? or_()->elsoElutasito(ablak) : nullptr; }

void GepelesValtozasFigyeles(QObject *kontextus, std::function<void(QWidget *mezo)> f)
{
    GepelesOrTelepites();
    if (or_()) or_()->figyeles(kontextus, std::move(f));
}

QString ElutasitoMezoUzenet(const QWidget *mezo)
{
    return GepelesElutasitas(mezo) + QStringLiteral("\rA mezőbe gépelt billentyű nem került be, ezért a mező tartalma nem az, amit begépelt. "
                                                    "Kérem, javítsa a mezőt, vagy az Esc billentyűvel hagyja jóvá a mostani tartalmát!");
}

} // namespace zsk
