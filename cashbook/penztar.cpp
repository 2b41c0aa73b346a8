/*
 * Reads a cash desk's row from PENZTARAK and holds the rules for its amounts, its denomination
 * list and strict mode. One column list serves both the typed Penztar and the map in
 * PenztarBeallitas, whose readers have something to find only after betoltes has succeeded. The
 * amount texts share one formatter that takes its separators from the default QLocale. The strict
 * mode checks combine a Penztar already read with the balance functions of egyenleg.h, and the
 * check of a new voucher hands its refusal back as text for the caller to show.
 */
#include "penztar.h"
#include "egyenleg.h"

#include "db/kapcsolat.h"
#include "db/szoveg.h"
#include "db/uzenet.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace zsk {

namespace {

// The order is a contract with sorbol, which reads by position: a column put in the middle shifts
// the index of those after it.
const QString kPenztarMezok = QStringLiteral(
    "ID, MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, MAXNAPIZARO, ELOTAG, BKKULONSORSZAM, INDSORSZAMBEV, INDSORSZAMKIA, "
    "SZIGORUMOD, LEZARTIDOSZAK, CIMLETEK, ALAPERTELMEZETT, BUILDNO, NYITOEGYENLEG, NYITOEGYENLEGBASE");

// The query must already stand on a row. Money columns hold whole counts of Penz units, so they
// are read as 64-bit integers and never pass through a double.
Penztar sorbol(const QSqlQuery &q)
{
    Penztar p;
    p.id = q.value(0).toInt();
    p.megnevezes = q.value(1).toString();
    p.penznem = q.value(2).toString();
    p.tizedesek = q.value(3).toInt();
    p.maxNapiZaro = Penz::egysegekbol(q.value(4).toLongLong());
    p.elotag = q.value(5).toString();
    p.kulonSorszam = q.value(6).toInt() == 1;
    p.indSorszamBev = q.value(7).toInt();
    p.indSorszamKia = q.value(8).toInt();
    p.szigoru = q.value(9).toInt() == 1;
    p.lezartIdoszak = DatumErtek(q.value(10));
    p.cimletek = q.value(11).toString();
    // Stored as the letter T, while the two flags above are stored as 1.
    p.alapertelmezett = q.value(12).toString() == u"T";
    p.buildno = q.value(13).toInt();
    p.nyitoEgyenleg = Penz::egysegekbol(q.value(14).toLongLong());
    p.nyitoEgyenlegBase = Penz::egysegekbol(q.value(15).toLongLong());
    return p;
}

QString csoportositott(Penz osszeg, int tizedesek)
{
    const QLocale l;
    // A locale may have no group separator; a blank then takes its place.
    return osszeg.formazott(tizedesek, l.decimalPoint().at(0), l.groupSeparator().isEmpty() ? QChar(u' ') : l.groupSeparator().at(0));
}

} // namespace

std::optional<Penztar> PenztarOlvasas(Kapcsolat &k, int penztarId)
{
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT %1 FROM PENZTARAK WHERE ID = ?").arg(kPenztarMezok), {penztarId});
    if (!q.next()) return std::nullopt;
    return sorbol(q);
}

bool PenztarBeallitas::betoltes(Kapcsolat &k, int penztarId, bool csendes)
{
    // Both are emptied before the query, so a failed load cannot leave the values of the previous
    // desk behind.
    m_sor.reset();
    m_ertekek.clear();
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT %1 FROM PENZTARAK WHERE ID = ?").arg(kPenztarMezok), {penztarId});
    if (!q.next()) {
        if (!csendes)
            Figyelmeztetes(PenztarTorolveUzenet());
        return false;
    }
    m_sor = sorbol(q);
    const QSqlRecord r = q.record();
    // Keys are stored in upper case and the readers raise the name they look up, so the letter
    // case of a column name does not matter.
    for (int i = 0; i < r.count(); ++i) m_ertekek.insert(r.fieldName(i).toUpper(), q.value(i));
    return true;
}

// A NULL column gives an empty string here; alap is used only when the column is not in the map.
// The other readers give alap for NULL as well.
QString PenztarBeallitas::szoveg(const QString &oszlop, const QString &alap) const
{
    const QVariant v = m_ertekek.value(oszlop.toUpper());
    return v.isValid() ? (v.isNull() ? QString() : v.toString()) : alap;
}

int PenztarBeallitas::egesz(const QString &oszlop, int alap) const
{
    const QVariant v = m_ertekek.value(oszlop.toUpper());
    bool ok = false;
    const int n = v.toInt(&ok);
    // The ok flag keeps a stored 0 apart from a value that does not convert, which gives alap.
    return v.isValid() && !v.isNull() && ok ? n : alap;
}

double PenztarBeallitas::valos(const QString &oszlop, double alap) const
{
    const QVariant v = m_ertekek.value(oszlop.toUpper());
    bool ok = false;
    const double n = v.toDouble(&ok);
    return v.isValid() && !v.isNull() && ok ? n : alap;
}

bool PenztarBeallitas::logikai(const QString &oszlop, bool alap) const
{
    const QVariant v = m_ertekek.value(oszlop.toUpper());
    if (!v.isValid() || v.isNull()) return alap;
    const QString s = v.toString();
    // Another non-null value, a lower-case t for instance, means false and does not fall back to
    // alap.
    return s == u"1" || s == u"T" || s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

QDate PenztarBeallitas::datum(const QString &oszlop, const QDate &alap) const
{
    const QVariant v = m_ertekek.value(oszlop.toUpper());
    if (!v.isValid() || v.isNull()) return alap;
    const QDate d = DatumErtek(v);
    return d.isValid() ? d : alap;
}

Penz PenztarBeallitas::penz(const QString &oszlop, Penz alap) const
{
    const QVariant v = m_ertekek.value(oszlop.toUpper());
    return v.isValid() && !v.isNull() ? Penz::egysegekbol(v.toLongLong()) : alap;
}

bool ForintPenznem(const QString &kod)
{
    const QString n = QLocale().toUpper(kod);
    return n == u"FT" || n == u"HUF";
}

double Kerekites(double x, int tizedesek)
{
    const double m = std::pow(10.0, tizedesek);
    const double y = x * m;
    double t = std::trunc(y);
    // The small tolerance catches halves that binary storage puts just below the half. 1.005 at 2
    // decimals becomes 100.49999999999999; its fraction times ten is within 1e-9 of 5, so t goes
    // from 100 to 101 and the result is 1.01.
    if (std::fabs(y - t) * 10 >= 5 - 1e-9) t += (y >= 0 ? 1 : -1);
    return t / m;
}

// 12 gives 10, 13 and 17 give 15, 18 gives 20. Whole forints come first, so 12.6 becomes 13 and
// then 15, where the last digit alone would have led to 10.
Penz KeszpenzKerekites(Penz x)
{
    const Penz y = x.kerekitve(0);
    std::int64_t a = y.egeszResz();
    const bool neg = a < 0;
    // The remainder of a negative number is negative in C++ and would match no case, so the sign
    // is set aside and put back at the end: -13 gives -15.
    if (neg) a = -a;
    const int d = int(a % 10);
    switch (d) {
    case 1: case 2: a -= d; break;
    case 3: case 4: a += 5 - d; break;
    case 6: case 7: a -= d - 5; break;
    case 8: case 9: a += 10 - d; break;
    default: break;
    }
    return Penz::egeszbol(neg ? -a : a);
}

QString SzamSzoveg(Penz osszeg, int tizedesek) { return csoportositott(osszeg, tizedesek); }

QString OsszegSzoveg(Penz osszeg, int tizedesek, const QString &penznem)
{
    return csoportositott(osszeg, tizedesek) + u' ' + penznem;
}

QString ForintSzoveg(Penz osszeg) { return csoportositott(osszeg, 0) + QStringLiteral(" Ft"); }

QString ArfolyamSzoveg(double arfolyam)
{
    // Rounded by Kerekites first, so that halves follow its rule and not the formatter's view of
    // the binary value.
    return QLocale().toString(Kerekites(arfolyam, 4), 'f', 4);
}

QString AlapCimletek(const QString &penznem)
{
    if (ForintPenznem(penznem)) return QStringLiteral("20000,10000,5000,2000,1000,500,200,100,50,20,10,5");
    const QString n = penznem.toUpper();
    if (n == u"EUR") return QStringLiteral("500,200,100,50,20,10,5,2,1,0.5,0.2,0.1,0.05,0.02,0.01");
    if (n == u"USD") return QStringLiteral("100000,10000,5000,1000,500,100,50,20,10,5,2,1,0.5,0.25,0.1,0.05,0.01");
    // An empty text means there is no proposal for this currency.
    return QString();
}

QStringList CimletEllenorzes(const QString &lista, bool valtopenz, QString *tisztitott)
{
    QString s = lista.trimmed();
    s.remove(u' ');
    // Handed out before the checks, so the caller gets the cleaned list even when it is refused:
    // "20 000, 5" becomes "20000,5".
    if (tisztitott) *tisztitott = s;
    QStringList r;
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != u',' && c != u'.')
            r << QStringLiteral("A címletek felsorolása nem megengedett karaktert tartalmaz: \"") + c + u'"';
    // Wrong characters are reported together, one message for each occurrence. The checks below
    // stop at the first that fails, and an empty list passes them.
    if (!r.isEmpty()) return r;
    if (!valtopenz && s.contains(u'.'))
        return {QStringLiteral("Nem használhat tizedespontot a címletek felsorolásánál, mert a váltópénz kezelése nincs engedélyezve!")};
    if (!s.isEmpty() && (s.front() == u',' || s.front() == u'.' || s.back() == u',' || s.back() == u'.'))
        return {QStringLiteral("A címletek felsorolása nem kezdődhet és nem végződhet vesszővel vagy ponttal!")};
    if (s.contains(QStringLiteral(",,")))
        return {QStringLiteral("Hibás felsorolás! A vesszők között hiányzik a szám: \",,\"")};
    if (s.contains(QStringLiteral("..")))
        return {QStringLiteral("Hibás tizedesjel megadás! A tizedesjel duplán szerepel: \"..\"")};
    for (const char *par : {",.", ".,"})
        if (s.contains(QString::fromLatin1(par)))
            return {QStringLiteral("Hibás tizedesjel megadás: \"") + QString::fromLatin1(par) + u'"'};
    return {};
}

QString PenztarTorolveUzenet()
{
    return QStringLiteral("FIGYELEM! A pénztárra vonatkozó beállítások nem elérhetők! A pénztárt időközben egy másik felhasználó kitörölte!");
}

QString SzigoruModFunkcioUzenet()
{
    return QStringLiteral("Ez a funkció addig nem elérhető, amíg a zsebkasszat szigorú üzemmódban használja!");
}

QString SzigoruModBeemelesUzenet()
{
    return QStringLiteral("Az adatok beemelése nem lehetséges, mert a zsebkassza Szigorú üzemmódba van állítva!");
}

QString SzigoruModBeallitasUzenet()
{
    return QStringLiteral("Jelenleg nem állíthatja ezt a pénztárt Szigorú üzemmódba, mert a zsebkassza egyenlege egyik napon sem lehet mínuszban!");
}

bool SzigoruModBeallithato(Kapcsolat &k, const Penztar &p, Penz ujNyito)
{
    // What is passed on is the change of the opening balance, not the new balance: going from 1000
    // to 1500 passes 500.
    return !MinuszbaFordul(k, p.id, 0, ujNyito - p.nyitoEgyenleg, QDate());
}

QString SzigoruUjBizonylatEllenorzes(Kapcsolat &k, const Penztar &p, const QDate &datum, Penz utanaEgyenleg, const QDate &ma)
{
    if (utanaEgyenleg.negativ()) return QStringLiteral("A zsebkassza egyenlege nem mehet mínuszba!");
    const QDate utolso = UtolsoTetelDatuma(k, p.id);
    // A voucher must carry today's date, so the second condition decides only when the desk
    // already has an item dated after today. With no items utolso is invalid and its place in the
    // message stays empty.
    if (datum != ma || (utolso.isValid() && datum < utolso)) {
        return QStringLiteral("Szigorú üzemmódban a dátum nem térhet el az aktuális dátumtól (") + ma.toString(RovidDatumFormatum())
            + QStringLiteral("),\rilletve nem lehet korábbi az időben utolsó tétel dátumánál (")
            + (utolso.isValid() ? utolso.toString(RovidDatumFormatum()) : QString()) + QStringLiteral(")!");
    }
    return QString();
}

} // namespace zsk
