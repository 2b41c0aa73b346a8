/*
 * Loads, checks and stores one master record: a cash desk, an exchange rate, or a named text such
 * as a partner or title. megnyitas fills a TorzsAdat and remembers the row's change counter; the
 * caller edits that struct, passes it through ellenorzes, which also normalises it, and hands the
 * same struct to mentes. An id of 0 marks a new row, and the insert replaces it, so from then on
 * the object works on an existing row. The change counter is compared once in the check and again
 * in the UPDATE itself, which keeps two users from overwriting each other.
 */
#include "torzsszerk.h"

#include "cashbook/egyenleg.h"
#include "cashbook/penztar.h"
#include "db/magyar.h"
#include "db/ora.h"
#include "db/rekord.h"
#include "settings/sugotemak.h"

#include <QSqlQuery>

namespace zsk {

namespace {

// Message texts for one kind of named record: name left empty, confirmation of a default offered
// in both places, and name already taken. The initialisers in szovegek are positional, so the
// field order must match them.
struct SzovegTabla {
    const char *nevUres, *kerdes, *letezik;
};
SzovegTabla szovegek(TorzsTabla t)
{
    switch (t) {
    case TorzsTabla::Ugyfel:
        return {"Kérem, adja meg a partner nevét!",
                "Biztos benne, hogy mindig ez a partner kerüljön felajánlásra bevétel és kiadás rögzítése esetén is?",
                "Ilyen nevű partner már szerepel a nyilvántartásban!"};
    case TorzsTabla::Jogcim:
        return {"Kérem, adja meg a jogcím nevét!",
                "Biztos benne, hogy mindig ez a jogcím kerüljön felajánlásra bevétel és kiadás rögzítése esetén is?",
                "Ilyen nevű jogcím már szerepel a nyilvántartásban!"};
    // Standard texts get the neutral wording, as would a table added later without its own case.
    default:
        return {"Kérem, adja meg a megnevezést!",
                "Biztos benne, hogy mindig ez a megnevezés kerüljön felajánlásra bevétel és kiadás rögzítése esetén is?",
                "Ilyen nevű megnevezés már szerepel a nyilvántartásban!"};
    }
}

// Shows the message and passes the field through, so a check can refuse in a single return
// statement.
TorzsMezo hiba(TorzsMezo m, const QString &s)
{
    Figyelmeztetes(s);
    return m;
}

} // namespace

std::optional<TorzsTabla> TorzsTablaNevbol(const QString &nev)
{
    const QString n = nev.toUpper();
    if (n == u"PENZTARAK") return TorzsTabla::Penztarak;
    if (n == u"ARFOLYAM") return TorzsTabla::Arfolyam;
    if (n == u"UGYFEL") return TorzsTabla::Ugyfel;
    if (n == u"JOGCIM") return TorzsTabla::Jogcim;
    if (n == u"SZOVEGTORZS") return TorzsTabla::Szovegtorzs;
    return std::nullopt;
}

// The result is inserted straight into SQL text with arg(), so these strings must stay the exact
// table names.
QString TorzsTablaNev(TorzsTabla t)
{
    switch (t) {
    case TorzsTabla::Penztarak: return QStringLiteral("PENZTARAK");
    case TorzsTabla::Arfolyam: return QStringLiteral("ARFOLYAM");
    case TorzsTabla::Ugyfel: return QStringLiteral("UGYFEL");
    case TorzsTabla::Jogcim: return QStringLiteral("JOGCIM");
    case TorzsTabla::Szovegtorzs: return QStringLiteral("SZOVEGTORZS");
    }
    return QString();
}

int DevizaHelye(const QStringList &devizak, const QString &devizanem)
{
    for (int i = 0; i < devizak.size(); ++i)
        if (MagyarOsszehasonlitas(devizak[i], devizanem) == 0) return i;
    return -1;
}

// Values other than 1 and 2 become "M", and FelajanlasIndex turns anything but "B" and "K" back
// into 0. A null or unknown TIPUS therefore opens as offered in both places.
QString FelajanlasTipus(int f) { return f == 1 ? QStringLiteral("B") : f == 2 ? QStringLiteral("K") : QStringLiteral("M"); }
int FelajanlasIndex(const QString &t) { return t == u"B" ? 1 : t == u"K" ? 2 : 0; }

QString MegnevezesTisztitas(const QString &nev)
{
    QString s = nev;
    // The pair goes first so that it yields one blank: "A\r\nB" becomes "A B", while the loop
    // alone would leave two. Runs of blanks inside the name are not collapsed.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : s)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x2028) || c == QChar(0x2029)) c = u' ';
    return s.trimmed();
}

// The session is kept as a reference and must outlive the editor.
TorzsSzerkeszto::TorzsSzerkeszto(Munkamenet &m, Bemenet be) : m_m(m), m_be(std::move(be)) {}

QString TorzsSzerkeszto::cim() const
{
    return uj() ? QStringLiteral("Új ") + m_be.egyesNev + QStringLiteral(" rögzítése") : m_be.egyesNev + QStringLiteral(" módosítása");
}

QString TorzsSzerkeszto::sugoTema() const { return TorzsSugoTema(m_be.tabla); }

QString TorzsSugoTema(TorzsTabla t)
{
    switch (t) {
    case TorzsTabla::Penztarak: return SugoTema(Sugo::TorzsadatPenztarak);
    case TorzsTabla::Arfolyam: return SugoTema(Sugo::TorzsadatArfolyam);
    case TorzsTabla::Ugyfel: return SugoTema(Sugo::TorzsadatPartnerek);
    case TorzsTabla::Jogcim: return SugoTema(Sugo::TorzsadatJogcimek);
    case TorzsTabla::Szovegtorzs: return SugoTema(Sugo::TorzsadatSzovegtorzs);
    }
    return QString();
}

// Asks the database on each call, so vouchers entered while the editor is open count too. A new
// desk has no id to refer to and is never locked.
bool TorzsSzerkeszto::penztarZarolt()
{
    return !uj() && RekordokSzama(m_m.ceges(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZTARID = ?"), {m_be.id}) > 0;
}

// Call it once per object: m_devizak is appended to, so a second call would double the currency
// list. Whatever the caller had in the struct is reset first, so new rows start from the defaults
// of TorzsAdat.
bool TorzsSzerkeszto::megnyitas(TorzsAdat &a)
{
    Kapcsolat &k = m_m.ceges();
    a = TorzsAdat();
    if (m_be.tabla == TorzsTabla::Arfolyam) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DISTINCT PENZNEM FROM PENZTARAK WHERE PENZNEM <> 'Ft' AND PENZNEM <> 'HUF' ORDER BY PENZNEM"));
        while (q.next()) m_devizak << q.value(0).toString();
        // Applies to existing rates as well as new ones. Past this point the list has at least one
        // entry, which front() and index 0 further down rely on.
        if (m_devizak.isEmpty()) {
            Figyelmeztetes(QStringLiteral("Árfolyam rögzítése előtt vigyen fel legalább egy valutás pénztárt!"));
            return false;
        }
    }
    const QString tabla = TorzsTablaNev(m_be.tabla);
    if (!uj()) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(tabla), {m_be.id});
        if (!q.next()) {
            Figyelmeztetes(QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
            return false;
        }
        const auto v = [&q](const char *n) { return q.value(QString::fromLatin1(n)); };
        // The counter as read; ellenorzes and mentes compare the row against it later.
        m_buildno = v("BUILDNO").toInt();
        if (m_be.tabla != TorzsTabla::Arfolyam) a.alapertelmezett = v("ALAPERTELMEZETT").toString() == u"T";
        switch (m_be.tabla) {
        case TorzsTabla::Penztarak:
            a.megnevezes = v("MEGNEVEZES").toString();
            a.penznem = v("PENZNEM").toString();
            // Any non-zero number of decimals opens as small change switched on, which tizedesek
            // then treats as 2. The raw number is kept apart for valtopenzSzerkesztheto.
            a.valtopenz = v("TIZEDESEKSZAMA").toInt() != 0;
            m_eredetiTizedesek = v("TIZEDESEKSZAMA").toInt();
            a.cimletek = v("CIMLETEK").toString();
            a.elotag = v("ELOTAG").toString();
            a.kulonSorszam = v("BKKULONSORSZAM").toInt() == 1;
            // A null start number turns into "0" here, which penztarEllenorzes refuses until it is
            // corrected.
            a.indSorszamBev = QString::number(v("INDSORSZAMBEV").toInt());
            a.indSorszamKia = QString::number(v("INDSORSZAMKIA").toInt());
            a.szigoru = v("SZIGORUMOD").toInt() == 1;
            // Amounts are stored as whole numbers of units; mentes writes them back through
            // egysegek().
            a.nyito = Penz::egysegekbol(v("NYITOEGYENLEG").toLongLong());
            a.nyitoBase = Penz::egysegekbol(v("NYITOEGYENLEGBASE").toLongLong());
            a.maxNapiZaro = Penz::egysegekbol(v("MAXNAPIZARO").toLongLong());
            m_lezart = DatumErtek(v("LEZARTIDOSZAK"));
            break;
        case TorzsTabla::Arfolyam:
            a.datum = DatumErtek(v("DATUM"));
            a.devizanem = v("DEVIZANEM").toString();
            a.ertek = v("ERTEK").toDouble();
            break;
        default:
            a.megnevezes = v("MEGNEVEZES").toString();
            a.felajanlas = FelajanlasIndex(v("TIPUS").toString());
            break;
        }
        // Taken before penznemValtozott rounds the amounts, so it holds the values as stored. It
        // stays empty for a new row, hence the tests of m_eredeti before use.
        m_eredeti = a;
    } else {
        switch (m_be.tabla) {
        case TorzsTabla::Penztarak:
            a.cimletek = AlapCimletek(QStringLiteral("Ft"));
            break;
        case TorzsTabla::Arfolyam:
            if (m_be.bizonylatbol) {
                a.ertek = m_be.ertek;
                // The spelling of the list is used, not that of the voucher. A currency without a
                // desk falls back to the first entry instead of failing.
                const int i = DevizaHelye(m_devizak, m_be.devizanem);
                a.devizanem = m_devizak[i < 0 ? 0 : i];
                a.datum = m_be.datum.isValid() ? m_be.datum : ora().ma();
            } else {
                a.devizanem = m_devizak.front();
                a.datum = ora().ma();
            }
            break;
        default:
            break;
        }
    }
    if (m_be.tabla == TorzsTabla::Penztarak) {
        // Remembered for the editor's display; the check and the saving query again.
        m_zarolt = penztarZarolt();
        penznemValtozott(a);
    }
    return true;
}

bool TorzsSzerkeszto::forint(const TorzsAdat &a) const { return ForintPenznem(a.penznem); }

bool TorzsSzerkeszto::valtopenzSzerkesztheto(const TorzsAdat &a) const
{
    // The decision rests on the stored decimals, not on the current setting. A locked desk stored
    // with 0 decimals can be switched on and, until it is saved, off again; one stored with 2
    // cannot be changed.
    if (forint(a)) return false;
    // Once vouchers exist small change can be switched on but no longer off.
    return !(m_zarolt && m_eredetiTizedesek != 0);
}

void TorzsSzerkeszto::penznemValtozott(TorzsAdat &a) const
{
    // Small change is cleared before the rounding below, so 12.34 on a desk switched to forint is
    // rounded to 0 decimals, not 2. Denominations are replaced for a new desk only; an existing
    // one keeps its own list.
    if (forint(a)) {
        a.valtopenz = false;
        if (uj()) a.cimletek = AlapCimletek(a.penznem);
    } else if (uj()) {
        a.cimletek = AlapCimletek(a.penznem);
    }
    valtopenzValtozott(a);
}

void TorzsSzerkeszto::valtopenzValtozott(TorzsAdat &a) const
{
    const int t = tizedesek(a);
    a.nyito = a.nyito.kerekitve(t);
    a.maxNapiZaro = a.maxNapiZaro.kerekitve(t);
    // The base amount is the opening balance expressed in forint, so it has no decimals whatever
    // the desk's currency.
    a.nyitoBase = a.nyitoBase.kerekitve(0);
}

// Normalises the struct in place, so the same object must go on to mentes. Nincs means accepted;
// any other value names the field to return to.
TorzsMezo TorzsSzerkeszto::ellenorzes(TorzsAdat &a)
{
    TorzsMezo m = TorzsMezo::Nincs;
    switch (m_be.tabla) {
    case TorzsTabla::Penztarak: m = penztarEllenorzes(a); break;
    case TorzsTabla::Arfolyam: m = arfolyamEllenorzes(a); break;
    default: m = szovegEllenorzes(a); break;
    }
    if (m != TorzsMezo::Nincs || uj()) return m;
    // Reached only by an existing row whose fields have passed. It is an early warning: the row
    // can still change before the saving, where the UPDATE tests the counter again.
    switch (ValtozasEllenorzes(m_m.ceges(), TorzsTablaNev(m_be.tabla), m_be.id, m_buildno)) {
    case Valtozas::Torolve:
        // The comma operator drops the result of hiba, which is called just for its message.
        // Returning its Nincs would tell the caller that the check had passed.
        return hiba(TorzsMezo::Nincs, QStringLiteral("Ezt a tételt egy másik felhasználó kitörölte, így a mentés nem lehetséges!")), TorzsMezo::Megnevezes;
    case Valtozas::Modositva:
        return hiba(TorzsMezo::Nincs, QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!")), TorzsMezo::Megnevezes;
    case Valtozas::Rendben:
        break;
    }
    return TorzsMezo::Nincs;
}

TorzsMezo TorzsSzerkeszto::penztarEllenorzes(TorzsAdat &a)
{
    Kapcsolat &k = m_m.ceges();
    a.megnevezes = a.megnevezes.trimmed();
    if (a.megnevezes.isEmpty()) return hiba(TorzsMezo::Megnevezes, QStringLiteral("Kérem, adja meg a pénztár nevét!"));
    if (a.penznem.trimmed().isEmpty())
        return hiba(TorzsMezo::Penznem, QStringLiteral("Kérem, adja meg pénznem megnevezését (pl. Ft, EUR, USD, stb.)!"));
    // An empty list is allowed. Otherwise the cleaned text replaces the input before the errors
    // are looked at, so it stays in the struct even after a refusal.
    if (!a.cimletek.trimmed().isEmpty()) {
        QString tiszta;
        const QStringList h = CimletEllenorzes(a.cimletek, a.valtopenz, &tiszta);
        a.cimletek = tiszta;
        if (!h.isEmpty()) return hiba(TorzsMezo::Cimletek, h.front());
    }
    // The pairs hold pointers, so the normalised number is written back into the struct: " 007 "
    // becomes "7". Text that is no number converts to 0 and is refused as below 1.
    for (auto [szam, mezo] : {std::pair{&a.indSorszamBev, TorzsMezo::IndBev}, std::pair{&a.indSorszamKia, TorzsMezo::IndKia}}) {
        const int n = szam->trimmed().toInt();
        *szam = QString::number(n);
        if (n < 1) return hiba(mezo, QStringLiteral("A sorszámozásnak legalább 1-től kell indulnia!"));
    }
    if (a.nyito.negativ()) return hiba(TorzsMezo::Nyito, QStringLiteral("A nyitó egyenleg nem lehet negatív szám!"));
    // A forint desk must open with an amount payable in cash: 1005 passes, 1003 does not. Its base
    // amount is not checked, because mentes stores the opening balance in that column.
    if (forint(a)) {
        if (KeszpenzKerekites(a.nyito) != a.nyito)
            return hiba(TorzsMezo::Nyito, QStringLiteral("A nyitó egyenleg csak 0-val vagy 5-el végződő összeg lehet!"));
    } else {
        if (a.nyitoBase.negativ()) return hiba(TorzsMezo::NyitoBase, QStringLiteral("A nyitó egyenleg nem lehet negatív szám!"));
        // The two gaps are treated differently. A base amount without a balance is refused, while
        // a balance of 100 EUR with a base of 0 only needs a confirmation; declining it returns to
        // the base field with no further message.
        if (a.nyito.nulla() && a.nyitoBase > Penz())
            return hiba(TorzsMezo::Nyito, QStringLiteral("Kérem, adja meg a nyitó egyenleget vagy törölje a forintban kifejezett nyitó értéket!"));
        if (a.nyito > Penz() && a.nyitoBase.nulla()
            && !Kerdes(QStringLiteral("FIGYELEM!\r\rNem határozta meg a nyitó egyenleget forintban, emiatt egyes kimutatások nem tudják figyelembe venni a nyitó egyenleget!\r\r"
                                      "Biztos benne, hogy folytatja?"),
                       QStringLiteral("Kérdés")))
            return TorzsMezo::NyitoBase;
    }
    // Both sides are rounded to the current decimals, so a difference that rounding alone removes
    // does not count as a change.
    if (!uj() && m_eredeti && a.nyito.kerekitve(tizedesek(a)) != m_eredeti->nyito.kerekitve(tizedesek(a))) {
        if (penztarZarolt()
            && !Kerdes(QStringLiteral("Figyelem! Ön megváltoztatta a nyitó egyenleg beállítását!\r"
                                      "A nyitó egyenleg módosításával az összes eddig ebben a pénztárban rögzített pénzmozgás egyenlege meg fog változni!\r\r"
                                      "Biztos benne, hogy módosítani szeretné a nyitó egyenleget?"),
                       QStringLiteral("Kérdés")))
            return TorzsMezo::Nyito;
        // A closed period blocks the change even after the question above was answered with yes.
        if (m_lezart.isValid())
            return hiba(TorzsMezo::Nyito, QStringLiteral("A nyitó egyenleg már lezárt zsebkassza időszakot érint, ezért nem módosítható!"));
    }
    if (a.maxNapiZaro.negativ()) return hiba(TorzsMezo::MaxNapiZaro, QStringLiteral("A maximum napi záró egyenleg nem lehet negatív szám!"));
    // The row's own id is left out, otherwise an existing desk would clash with its own name.
    if (RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZTARAK"), QStringLiteral("ID <> ? AND MEGNEVEZES = ?"), {m_be.id, a.megnevezes}) > 0)
        return hiba(TorzsMezo::Megnevezes, QStringLiteral("Ilyen nevű pénztár már szerepel a nyilvántartásban!"));
    // What is passed is the change of the opening balance, not the balance: going from 1000 to 800
    // gives -200. It runs for any existing desk saved in strict mode, also one that was strict
    // before.
    if (!uj() && a.szigoru && m_eredeti && MinuszbaFordul(k, int(m_be.id), 0, a.nyito - m_eredeti->nyito, QDate()))
        return hiba(TorzsMezo::Nincs, QStringLiteral("Jelenleg nem állíthatja ezt a pénztárt Szigorú üzemmódba, mert a zsebkassza egyenlege egyik napon sem lehet mínuszban!")),
               TorzsMezo::Megnevezes;
    return TorzsMezo::Nincs;
}

TorzsMezo TorzsSzerkeszto::arfolyamEllenorzes(TorzsAdat &a)
{
    Kapcsolat &k = m_m.ceges();
    // Written as a negation so that NaN is refused together with zero and negative rates.
    if (!(a.ertek > 0)) return hiba(TorzsMezo::Ertek, QStringLiteral("Kérem, adja meg az árfolyamot!"));
    // Must come before the duplicate query, which looks for the date that will be stored.
    if (!a.datum.isValid()) a.datum = ora().ma();
    if (RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("ARFOLYAM"), QStringLiteral("ID <> ? AND DEVIZANEM = ? AND DATUM = ?"),
                      {m_be.id, a.devizanem, a.datum})
        > 0)
        return hiba(TorzsMezo::Datum, QStringLiteral("A megadott dátummal ehhez a pénznemhez már rendelt árfolyamot!"));
    // The currency list dates from the opening; the last desk with this currency may have gone or
    // changed since.
    if (RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZTARAK"), QStringLiteral("PENZNEM = ?"), {a.devizanem}) == 0)
        return hiba(TorzsMezo::Devizanem, QStringLiteral("Ezt a pénznemet időközben egy másik felhasználó törölte a rendszerből!"));
    return TorzsMezo::Nincs;
}

TorzsMezo TorzsSzerkeszto::szovegEllenorzes(TorzsAdat &a)
{
    const SzovegTabla sz = szovegek(m_be.tabla);
    // Cleaned first, so the empty test, the duplicate query and the saving all see the stored
    // form. A name of nothing but line breaks counts as empty.
    a.megnevezes = MegnevezesTisztitas(a.megnevezes);
    if (a.megnevezes.isEmpty()) return hiba(TorzsMezo::Megnevezes, QString::fromUtf8(sz.nevUres));
    // Asked only for a default offered in both places, because saving it takes the flag from all
    // other rows of the table, whereas a default for receipts or expenses leaves the opposite one
    // alone.
    if (a.alapertelmezett && a.felajanlas == 0 && !Kerdes(QString::fromUtf8(sz.kerdes), QStringLiteral("Kérdés"))) return TorzsMezo::Megnevezes;
    if (RekordokSzama(m_m.ceges(), QStringLiteral("ID"), TorzsTablaNev(m_be.tabla), QStringLiteral("ID <> ? AND MEGNEVEZES = ?"), {m_be.id, a.megnevezes}) > 0)
        return hiba(TorzsMezo::Megnevezes, QString::fromUtf8(sz.letezik));
    return TorzsMezo::Nincs;
}

// Relies on ellenorzes having accepted this struct; the field rules are not tested again here.
bool TorzsSzerkeszto::mentes(const TorzsAdat &a)
{
    Kapcsolat &k = m_m.ceges();
    const QString tabla = TorzsTablaNev(m_be.tabla);
    // The flag is either 'T' or NULL, matching the test in megnyitas and the clearing statement
    // below.
    const QVariant alap = a.alapertelmezett ? QVariant(QStringLiteral("T")) : SqlNull();
    // Worked out before the insert, since that sets m_be.id and uj() then turns false.
    const int buildno = uj() ? 0 : m_buildno + 1;
    try {
        // Covers both the row and the clearing of the other defaults, so neither is committed
        // without the other.
        Tranzakcio t(k);
        QStringList mezok;
        QVariantList ertekek;
        // Keeps names and values in step; their common order ties each value to its placeholder.
        auto tesz = [&](const char *mezo, const QVariant &v) {
            mezok << QString::fromLatin1(mezo);
            ertekek << v;
        };
        switch (m_be.tabla) {
        case TorzsTabla::Penztarak: {
            tesz("MEGNEVEZES", a.megnevezes);
            tesz("CIMLETEK", a.cimletek);
            tesz("SZIGORUMOD", a.szigoru ? 1 : 0);
            tesz("NYITOEGYENLEG", qint64(a.nyito.egysegek()));
            // A forint desk has no separate base amount, so its opening balance goes into both
            // columns.
            tesz("NYITOEGYENLEGBASE", qint64((baseLathato(a) ? a.nyitoBase : a.nyito).egysegek()));
            tesz("MAXNAPIZARO", qint64(a.maxNapiZaro.egysegek()));
            tesz("TIZEDESEKSZAMA", tizedesek(a));
            tesz("ALAPERTELMEZETT", alap);
            // The numbering of a desk that has vouchers stays as it is.
            if (!penztarZarolt()) {
                // Tested afresh rather than through m_zarolt, so a voucher entered since the
                // opening already keeps these columns out of the statement. A new desk always
                // writes them.
                tesz("PENZNEM", a.penznem.trimmed());
                tesz("ELOTAG", a.elotag);
                tesz("BKKULONSORSZAM", a.kulonSorszam ? 1 : 0);
                tesz("INDSORSZAMBEV", a.indSorszamBev.toInt());
                tesz("INDSORSZAMKIA", a.indSorszamKia.toInt());
            }
            break;
        }
        case TorzsTabla::Arfolyam:
            tesz("DATUM", a.datum);
            tesz("DEVIZANEM", a.devizanem);
            tesz("ERTEK", a.ertek);
            break;
        default:
            tesz("MEGNEVEZES", a.megnevezes);
            tesz("TIPUS", FelajanlasTipus(a.felajanlas));
            tesz("ALAPERTELMEZETT", alap);
            break;
        }
        if (uj()) {
            // One placeholder per column; a rate gives (DATUM,DEVIZANEM,ERTEK) VALUES (?,?,?).
            QStringList helyek;
            for (qsizetype i = 0; i < mezok.size(); ++i) helyek << QStringLiteral("?");
            m_be.id = k.beszuras(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, mezok.join(u','), helyek.join(u',')), ertekek);
        } else {
            QStringList sets;
            for (const QString &m : mezok) sets << m + QStringLiteral(" = ?");
            // The order follows the placeholders: fields, new counter, id, counter as read. A row
            // read at 4 is written as 5, and only while it still stands at 4.
            ertekek << buildno << m_be.id << m_buildno;
            // Only the row as it was read: another save or a deletion since the check leaves nothing to update.
            const int db = k.vegrehajtas(QStringLiteral("UPDATE %1 SET %2, BUILDNO = ? WHERE ID = ? AND BUILDNO = ?").arg(tabla, sets.join(QStringLiteral(", "))),
                                         ertekek);
            if (db != 1) {
                // No row matched, either because it is gone or because its counter moved on; this
                // lookup decides which message is shown.
                const bool torolve = !RekordLetezik(k, m_be.id, tabla, QStringLiteral("ID"));
                t.visszavonas();
                Figyelmeztetes(torolve ? QStringLiteral("Ezt a tételt egy másik felhasználó kitörölte, így a mentés nem lehetséges!")
                                       : QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
                return false;
            }
        }
        if (a.alapertelmezett && m_be.tabla != TorzsTabla::Arfolyam) {
            // Runs after the insert, so m_be.id is the real id of a new row too. Raising the
            // counter of the rows that lose the flag makes editors open on them notice the change.
            QString sql = QStringLiteral("UPDATE %1 SET ALAPERTELMEZETT = NULL, BUILDNO = BUILDNO + 1 WHERE ID <> ? AND ALAPERTELMEZETT IS NOT NULL").arg(tabla);
            QVariantList e{m_be.id};
            const QString tipus = FelajanlasTipus(a.felajanlas);
            if (m_be.tabla != TorzsTabla::Penztarak && tipus != u"M") {
                // With a new default of type "B", other defaults of type "B" or "M" lose the flag
                // and a "K" one keeps it. Type "M" and cash desks skip this condition and clear
                // the flag everywhere else.
                sql += QStringLiteral(" AND (TIPUS = ? OR TIPUS = 'M')");
                e << tipus;
            }
            k.vegrehajtas(sql, e);
        }
        t.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        if (uj()) m_be.id = 0;
        Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
        return false;
    }
    // Moved on only after the commit, so a failed save keeps the counter as read and a later save
    // from the same object matches the row again.
    m_buildno = buildno;
    return true;
}

} // namespace zsk
