/*
 * Turns stored colour numbers into a Szinsema and paints windows with it. One table of keys and
 * defaults feeds both the default scheme and the loading. The scheme in use is a single object
 * filled on first use and overwritten in place on a refresh, so references handed out earlier see
 * the new colours. Windows already painted keep their old style sheets until they are painted
 * again. Child widgets are picked by a property or by their class, so the property has to be set
 * before the painting.
 */
#include "szinsema.h"

#include "db/beallitasok.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

namespace zsk {

// Every Szin needs exactly one row. An extra row does not compile, but a missing one would be
// filled with zeros: Szin::Ablak again, a null key and colour 0.
const std::array<SzinKulcs, SzinekSzama> &SzinKulcsok()
{
    static const std::array<SzinKulcs, SzinekSzama> k = {{
        {Szin::Ablak, "Ablak", 16377055},
        {Szin::Ablakfej, "Ablakfej", 16777215},
        {Szin::Ablakfejfelirat, "Ablakfejfelirat", 0},
        {Szin::Link, "Link", 13003321},
        {Szin::Ablakfejcsik, "Ablakfejcsík", 33023},
        {Szin::Gombsor, "Gombsor", 15977666},
        {Szin::Gomb, "Gomb", 16377055},
        {Szin::Figyelemszin, "Figyelemszín", 12582911},
        {Szin::AktualisSor, "Aktuális sor", 16777215},
        {Szin::ZsebkasszaFigyelmeztetes, "Zsebkassza figyelmeztetés", 255},
        {Szin::ZsebkasszaZaras, "Zsebkassza zárás", 12632256},
        {Szin::ZsebkasszaRontott, "Zsebkassza rontott", 255},
        {Szin::ListaNyomtatasBrush, "Lista nyomtatás brush", 14474460},
        {Szin::BevetelBizonylatBrush, "Bevétel bizonylat brush", 0},
        {Szin::KiadasBizonylatBrush, "Kiadás bizonylat brush", 0},
    }};
    return k;
}

// Red is the lowest byte: 33023 is 0x0080FF, which gives red 255, green 128, blue 0. Bits above
// the low 24 are ignored.
QColor SzinSzambol(quint32 szam)
{
    return QColor(int(szam & 0xFF), int((szam >> 8) & 0xFF), int((szam >> 16) & 0xFF));
}

// Reverses SzinSzambol and drops the alpha: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023.
quint32 SzinSzamma(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// m_szamok has no initial values of its own, so the table is what guarantees that each entry is
// set before it is read.
Szinsema::Szinsema()
{
    for (const SzinKulcs &k : SzinKulcsok()) m_szamok[static_cast<int>(k.szin)] = k.alap;
}

Szinsema SzinsemaBetoltes()
{
    Szinsema s;
    for (const SzinKulcs &k : SzinKulcsok()) {
        bool ok = false;
        const quint32 v = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Szinek(), QString::fromUtf8(k.kulcs),
                                     QString::number(k.alap)).toUInt(&ok);
        // Text that does not parse as an unsigned number, a negative one included, gives the
        // default. A number that parses loses its top byte, so 0x01FFFFFF is kept as white.
        s.beallit(k.szin, ok ? (v & 0xFFFFFF) : k.alap);
    }
    bool ok = false;
    const int meret = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Táblázat betűméret"),
                                 QStringLiteral("8")).toInt(&ok);
    // Both limits are exclusive: 4 to 39 are accepted, while 3, 40 or unreadable text gives 8, not
    // the nearest limit.
    s.listaBetumeret = ok && meret > 3 && meret < 40 ? meret : 8;
    return s;
}

namespace {
Szinsema &aktualis()
{
    static Szinsema s = SzinsemaBetoltes();
    return s;
}
} // namespace

const Szinsema &AktualisSzinsema() { return aktualis(); }
void SzinsemaFrissites() { aktualis() = SzinsemaBetoltes(); }

// The default of this colour, 16777215, is 0xFFFFFF itself, so the default scheme gives no row
// colour.
std::optional<QColor> AktualisSorSzin(const Szinsema &sema)
{
    if (sema.szam(Szin::AktualisSor) == 0xFFFFFF) return std::nullopt;
    return sema.szin(Szin::AktualisSor);
}

// Background and text colour come as a pair: when the background is left to the system, black text
// is not forced on it either.
QVariant AktualisSorAdat(int szerep, const Szinsema &sema)
{
    const auto szin = AktualisSorSzin(sema);
    if (!szin) return {};
    if (szerep == Qt::BackgroundRole) return *szin;
    if (szerep == Qt::ForegroundRole) return QColor(Qt::black);
    return {};
}

void SzinekBeallitasa(QWidget *ablak, const Szinsema &s)
{
    if (!ablak) return;
    QPalette p = ablak->palette();
    p.setColor(QPalette::Window, s.szin(Szin::Ablak));
    p.setColor(QPalette::Button, s.szin(Szin::Gomb));
    ablak->setPalette(p);
    ablak->setAutoFillBackground(true);

    const QString fej = s.szin(Szin::Ablakfej).name();
    const QString felirat = s.szin(Szin::Ablakfejfelirat).name();
    const QString link = s.szin(Szin::Link).name();
    const QString gomb = s.szin(Szin::Gomb).name();
    const QString gombKeret = s.szin(Szin::Gomb).darker(150).name();

    // The search goes through all levels below the window; widgets created later stay uncoloured
    // until the next call.
    const QList<QWidget *> gyerekek = ablak->findChildren<QWidget *>();
    for (QWidget *w : gyerekek) {
        // A widget without the property gives an empty array and matches no branch.
        // SzinSzerep::Gomb has no branch either, since push buttons are found by class below.
        const QByteArray szerep = w->property(SzinSzerep::Tulajdonsag).toByteArray();
        if (szerep == SzinSzerep::Fejlec) {
            // The object name in the selector keeps the band's background off its children, so a
            // header widget must have a name; the QLabel rule does reach the labels inside.
            w->setStyleSheet(QStringLiteral("#%1 { background-color: %2; } QLabel { color: %3; background: transparent; }")
                                 .arg(w->objectName(), fej, felirat));
            // A plain QWidget does not paint a style sheet background without this attribute.
            w->setAttribute(Qt::WA_StyledBackground, true);
        } else if (szerep == SzinSzerep::FejlecFelirat) {
            w->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(felirat));
        } else if (szerep == SzinSzerep::Csik) {
            w->setStyleSheet(QStringLiteral("background-color: %1;").arg(s.szin(Szin::Ablakfejcsik).name()));
            w->setAttribute(Qt::WA_StyledBackground, true);
        } else if (szerep == SzinSzerep::Gombsor) {
            w->setStyleSheet(QStringLiteral("#%1 { background-color: %2; }").arg(w->objectName(), s.szin(Szin::Gombsor).name()));
            w->setAttribute(Qt::WA_StyledBackground, true);
        } else if (szerep == SzinSzerep::Link) {
            w->setStyleSheet(QStringLiteral("QLabel, QPushButton { color: %1; background: transparent; border: none; text-decoration: underline; }"
                                            "QLabel:disabled, QPushButton:disabled { color: #9aa0ac; }")
                                 .arg(link));
        } else if (szerep == SzinSzerep::Figyelem) {
            w->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: 4px; padding: 6px;")
                                 .arg(s.szin(Szin::Figyelemszin).name(), s.szin(Szin::Figyelemszin).darker(140).name()));
            w->setAttribute(Qt::WA_StyledBackground, true);
        }
        // Rounded buttons take the button colour after the window has set its own.
        if (auto *b = qobject_cast<QPushButton *>(w); b && szerep != SzinSzerep::Link) {
            // setStyleSheet replaces the whole sheet, so link buttons are left out to keep the
            // look set above.
            b->setStyleSheet(QStringLiteral(
                "QPushButton { background-color: %1; border: 1px solid %2; border-radius: 9px; padding: 5px 14px; }"
                "QPushButton:hover { background-color: %3; }"
                "QPushButton:focus { border: 2px solid %4; }"
                "QPushButton:disabled { color: #808080; }")
                                 .arg(gomb, gombKeret, s.szin(Szin::Gomb).lighter(106).name(), link));
        }
        // Check boxes and radio buttons show where the keyboard is; the frame's
        // room is kept when they lose the focus, so nothing moves.
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            w->setStyleSheet(QStringLiteral("QCheckBox, QRadioButton { border: 1px solid transparent; border-radius: 3px; padding: 1px 3px; }"
                                            "QCheckBox:focus, QRadioButton:focus { border: 1px solid %1; }")
                                 .arg(link));
        }
        // Lists keep the system highlight for the selection; the current row's colour comes from their models.
        if (auto *lista = qobject_cast<QAbstractItemView *>(w)) {
            QFont f = lista->font();
            f.setPointSize(s.listaBetumeret);
            lista->setFont(f);
        }
    }
}

} // namespace zsk
