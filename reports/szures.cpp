/*
 * Turns filter settings into SQL conditions with bound values and, alongside, into Hungarian
 * description items for the user. A filter either adds to both and returns true, or leaves both
 * alone and returns false. The conditions start with " AND ", so they have to follow an existing
 * condition in the query. Values are bound, while column names go into the text and pass through
 * OszlopNev first. Description items end in a comma until SzuresLeirasLezaras closes the list,
 * which belongs after the last filter.
 */
#include "szures.h"

#include "db/jogok.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/penz.h"
#include "db/szoveg.h"

namespace zsk {

// The values of all lines form one flat list matched to the question marks by position, so `sor`
// needs as many marks as `ertekek` has values, in the same order.
void Feltetelek::hozzaad(const QString &sor, const QVariantList &ertekek)
{
    m_sorok << sor;
    m_ertekek += ertekek;
}

QString Feltetelek::like(const QString &oszlop) const
{
    return m_k->like(OszlopNev(oszlop));
}

// Accepts a column with at most one prefix, such as "t.nev"; "a.b.c" throws. The result is a
// reference to the argument, so it must not be kept after a temporary argument is gone.
const QString &OszlopNev(const QString &oszlop)
{
    const QStringList reszek = oszlop.split(u'.');
    if (reszek.size() > 2) throw ZskHiba(QStringLiteral("Érvénytelen azonosító: ") + oszlop);
    for (const QString &r : reszek) Azonosito(r);
    return oszlop;
}

namespace {

// The bound value of a number-range bound; invalid when the text is no number.
QVariant szamErtek(const QString &szoveg, SzamFajta fajta)
{
    const std::optional<Penz> p = Penz::szovegbol(szoveg);
    if (!p) return {};
    // Money is compared in its integer units. Other numbers are bound as an integer when whole, so
    // 12 goes in as 12, and as an approximate value otherwise.
    if (fajta == SzamFajta::Penz) return QVariant::fromValue<qint64>(p->egysegek());
    if (p->egysegek() % Penz::Skala == 0) return QVariant::fromValue<qint64>(p->egeszResz());
    return QVariant(p->kozelitoErtek());
}

QString datumSzoveg(const QDate &d) { return d.toString(RovidDatumFormatum()); }

// The description item of a text filter; empty for an unknown mode.
QString szovegLeiras(const QString &szoveg, const QString &cimke, int mod)
{
    const QString idezett = u'"' + szoveg + u'"';
    switch (mod) {
    case Kezdodik: return cimke + u' ' + idezett + QStringLiteral(" részlettel kezdődik,");
    case Pontosan: return cimke + QStringLiteral(": ") + idezett + u',';
    case Tartalmazza: return cimke + u' ' + idezett + QStringLiteral(" részletet tartalmazza,");
    default: return {};
    }
}

// The bound value of a text filter in its mode.
QVariant szovegErtek(const QString &szoveg, int mod)
{
    // The percent signs are added after LikeMinta has run on the text, so they stay wildcards. An
    // exact match uses "=" and takes the text as it is.
    switch (mod) {
    case Kezdodik: return LikeMinta(szoveg) + u'%';
    case Tartalmazza: return u'%' + LikeMinta(szoveg) + u'%';
    default: return szoveg;
    }
}

} // namespace

bool SzamTartomanySzures(Feltetelek &f, QStringList &leiras, const QString &tol, const QString &cimke,
                         const QString &oszlop, const QString &ig, SzamFajta fajta)
{
    const QString tolSz = tol.trimmed();
    const QString igSz = ig.trimmed();
    const QVariant tolErtek = tolSz.isEmpty() ? QVariant() : szamErtek(tolSz, fajta);
    const QVariant igErtek = igSz.isEmpty() ? QVariant() : szamErtek(igSz, fajta);
    // A bound that is not a number counts as not given: "abc" to "10" filters only by the upper
    // bound.
    if (!tolErtek.isValid() && !igErtek.isValid()) return false;

    QString szoveg;
    if (tolErtek.isValid()) {
        f.hozzaad(QStringLiteral(" AND ") + OszlopNev(oszlop) + QStringLiteral(">=?"), {tolErtek});
        szoveg = QStringLiteral("nagyobb egyenlő, mint ") + tolSz;
    }
    if (igErtek.isValid()) {
        f.hozzaad(QStringLiteral(" AND ") + OszlopNev(oszlop) + QStringLiteral("<=?"), {igErtek});
        // With both bounds the text of the first is replaced: 5 and 10 are described as "5 - 10".
        // The bounds are not swapped when reversed.
        szoveg = tolErtek.isValid() ? tolSz + QStringLiteral(" - ") + igSz : QStringLiteral("kisebb egyenlő, mint ") + igSz;
    }
    leiras << cimke + u' ' + szoveg + u',';
    return true;
}

// Mind the order of the parameters: the end date comes before the start date, and the compiler
// cannot notice a swap as both are QDate. Both ends are included.
bool DatumTartomanySzures(Feltetelek &f, QStringList &leiras, const QString &oszlop, const QString &cimke,
                          const QDate &ig, const QDate &tol)
{
    const bool vanTol = tol.isValid();
    const bool vanIg = ig.isValid();
    if (!vanTol && !vanIg) return false;
    QString szoveg;
    if (vanTol) {
        f.hozzaad(QStringLiteral(" AND ") + OszlopNev(oszlop) + QStringLiteral(">=?"), {tol});
        szoveg = datumSzoveg(tol) + QStringLiteral(" dátumtól");
    }
    if (vanIg) {
        f.hozzaad(QStringLiteral(" AND ") + OszlopNev(oszlop) + QStringLiteral("<=?"), {ig});
        szoveg = vanTol ? datumSzoveg(tol) + QStringLiteral(" - ") + datumSzoveg(ig)
                        : datumSzoveg(ig) + QStringLiteral(" dátumig");
    }
    leiras << cimke + u' ' + szoveg + u',';
    return true;
}

bool SzovegSzures(Feltetelek &f, QStringList &leiras, const QString &szoveg, const QString &cimke,
                  const QString &oszlop, int mod)
{
    // The range test relies on Kezdodik being the lowest mode and Tartalmazza the highest. The
    // text is not trimmed, so blanks alone count as a filter.
    if (szoveg.isEmpty() || mod < Kezdodik || mod > Tartalmazza) return false;
    const QString feltetel = mod == Pontosan ? OszlopNev(oszlop) + QStringLiteral(" = ?") : f.like(oszlop);
    f.hozzaad(QStringLiteral(" AND ") + feltetel, {szovegErtek(szoveg, mod)});
    leiras << szovegLeiras(szoveg, cimke, mod);
    return true;
}

bool HaromOszlopSzovegSzures(Feltetelek &f, QStringList &leiras, const QString &szoveg, const QString &cimke,
                             const QString &toredek, int mod)
{
    if (szoveg.isEmpty() || mod < Kezdodik || mod > Tartalmazza) return false;
    QStringList reszek;
    for (int i = 1; i <= 3; ++i) {
        // Builds the three column names from the stem: "t.nev" gives t.nev1, t.nev2 and t.nev3.
        // The name is copied because OszlopNev returns a reference to the temporary.
        const QString oszlop = OszlopNev(toredek + QString::number(i));
        reszek << (mod == Pontosan ? oszlop + QStringLiteral(" = ?") : f.like(oszlop));
    }
    const QVariant ertek = szovegErtek(szoveg, mod);
    // Without the brackets the ORs would let rows past the other filters, as AND binds tighter.
    // The value is listed three times, once for each question mark.
    f.hozzaad(QStringLiteral(" AND (") + reszek.join(QStringLiteral(" OR ")) + u')', {ertek, ertek, ertek});
    leiras << szovegLeiras(szoveg, cimke, mod);
    return true;
}

bool CsoportSzures(Munkamenet &m, Feltetelek &f, QStringList &leiras, const TSzuresCsopArray &tomb, const QString &cimke,
                   const QString &oszlop)
{
    QList<qint64> tiltott;
    // The label is more than a caption: it decides whether the forbidden cash desks of the user
    // are looked up at all.
    if (cimke == PenztarCimke())
        for (int id : TiltottPenztarLista(m.rendszer(), m.be.cegId, m.be.felhasznaloId)) tiltott << id;
    return CsoportSzures(f, leiras, tomb, cimke, oszlop, tiltott);
}

bool CsoportSzures(Feltetelek &f, QStringList &leiras, const TSzuresCsopArray &tomb, const QString &cimke,
                   const QString &oszlop, const QList<qint64> &tiltottPenztarak)
{
    // Forbidden cash desks take precedence: the groups ticked in `tomb` are then ignored and every
    // desk not on the list is let through. Rows with NULL in the column drop out, since NOT IN is
    // not true for them.
    if (cimke == PenztarCimke() && !tiltottPenztarak.isEmpty()) {
        QStringList jelek;
        QVariantList ertekek;
        for (qint64 id : tiltottPenztarak) {
            jelek << QStringLiteral("?");
            ertekek << QVariant::fromValue(id);
        }
        f.hozzaad(QStringLiteral(" AND (") + OszlopNev(oszlop) + QStringLiteral(" not in (") + jelek.join(u',')
                      + QStringLiteral(") ) "),
                  ertekek);
        leiras << QStringLiteral("csak a kezelésre jogosult pénztárak,");
        return true;
    }
    bool van = false;
    for (const TSzuresCsopRecord &r : tomb) van = van || r.kijelolt;
    // Without a ticked group the code below would leave an empty bracket with its opening cut off.
    if (!van) return false;

    f.hozzaad(QStringLiteral(" AND ("));
    QStringList nevek;
    for (const TSzuresCsopRecord &r : tomb) {
        if (!r.kijelolt) continue;
        // The key "NULL" stands for rows without a value; they need IS NULL, because "= ?" is
        // never true for them.
        if (r.kulcs == QLatin1String("NULL")) f.hozzaad(OszlopNev(oszlop) + QStringLiteral(" is NULL OR"));
        else f.hozzaad(OszlopNev(oszlop) + QStringLiteral(" = ? OR"), {r.kulcs});
        nevek << u'"' + r.nev + QStringLiteral("\",");
    }
    // Cuts the "OR" after the last alternative, so each alternative must end in exactly these two
    // letters, with no blank behind.
    f.utolsoSor().chop(2);
    f.hozzaad(QStringLiteral(")"));
    QString tetel = nevek.join(u' ');
    tetel.chop(1);
    leiras << cimke + u' ' + tetel + u',';
    return true;
}

// Reads a list such as "(3, 7,x)" into 3 and 7: the brackets are optional, and parts that are
// empty or not numbers are skipped. Duplicates stay.
QList<qint64> PenztarAzonositok(const QString &lista)
{
    QString s = lista.trimmed();
    if (s.startsWith(u'(')) s.remove(0, 1);
    if (s.endsWith(u')')) s.chop(1);
    QList<qint64> r;
    for (const QString &resz : s.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = resz.trimmed().toLongLong(&ok);
        if (ok) r << id;
    }
    return r;
}

void CsoportTorles(TSzuresCsopArray &tomb)
{
    // Only the ticks are cleared; keys and names stay for the next choice.
    for (TSzuresCsopRecord &r : tomb) r.kijelolt = false;
}

void SzuresLeirasLezaras(QStringList &leiras)
{
    if (leiras.isEmpty()) return;
    QString &utolso = leiras.last();
    // Removes the closing comma of the last item. An item that already had a full stop before the
    // comma keeps just that one, and a second call changes nothing.
    utolso.chop(1);
    if (!utolso.endsWith(u'.')) utolso += u'.';
}

QString SzuresJelzoTipp(const QStringList &leiras)
{
    QString s = QStringLiteral("Szűrőfeltételek:\n");
    for (const QString &t : leiras) s += t + u'\n';
    return s;
}

} // namespace zsk
