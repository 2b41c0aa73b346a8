/*
 * Turns the contents of two databases into plain text maps and compares such snapshots, to tell
 * whether a commit arrived whole, in part or not at all. AllapotOlvasas reads the tables of both,
 * each row stored under its key. Kulonbseg reduces two snapshots to the rows that differ, Alkalmaz
 * plays such a change onto a snapshot, and the JSON functions carry it in and out. Osszevetes then
 * holds the expected state and the pending change against what is found. Both reading paths have
 * to give a row the same text on every read, or unchanged rows would show up as differences.
 */
#include "allapot.h"

#include "db/kapcsolat.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <set>
#include <vector>

namespace zsk::hibaproba {

namespace {

// Fields of a row are joined by the unit separator; a NULL is the record
// separator alone. No text of the program holds either.
constexpr QChar kMezoVege = u'\x1f';
// The mark keeps a NULL apart from an empty string, which adds no characters at all.
constexpr QChar kNull = u'\x1e';

// A value as text the same way on every read of the same engine.
QString ertekSzoveg(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QString(kNull);
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    // 17 significant digits tell any two different doubles apart, so a small change is not lost in
    // the text.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: return v.toString();
    }
}

// The columns of a table's primary key, by name; asked once per table.
QStringList elsodlegesKulcs(Kapcsolat &k, const QString &t)
{
    // The cache lives as long as the process, so a table's key must not change between reads. An
    // empty answer is kept too.
    static std::map<QString, QStringList> tarolt;
    const QString nev = k.adatbazis() + u'.' + t;
    if (const auto it = tarolt.find(nev); it != tarolt.end()) return it->second;
    // Both queries list the columns in key order, which may differ from their order in the table.
    const QString sql = k.motor() == Motor::Sqlite
        ? QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk")
        : QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                         "WHERE i.indrelid = to_regclass(lower(?)) AND i.indisprimary ORDER BY array_position(i.indkey, a.attnum)");
    QStringList r;
    QSqlQuery q = k.lekerdezes(sql, {t});
    while (q.next()) r << q.value(0).toString().toUpper();
    tarolt[nev] = r;
    return r;
}

// Where the key's fields stand among the columns.
std::vector<int> kulcsMezok(const QStringList &oszlopok, const QStringList &kulcs)
{
    // The result holds column positions in the order of the key. A name not found among the
    // columns is left out.
    std::vector<int> r;
    for (const QString &k : kulcs)
        if (const qsizetype i = oszlopok.indexOf(k); i >= 0) r.push_back(int(i));
    return r;
}

// One row as it is read: the fields joined, and those of the key apart.
struct Sor {
    // Only a reference is held, so the vector must outlive the row.
    const std::vector<int> &km;
    QString szoveg;
    QString kulcs;
    int mezo = 0;
    void hozza(const QString &ertek)
    {
        if (mezo) szoveg += kMezoVege;
        szoveg += ertek;
        for (size_t i = 0; i < km.size(); ++i)
            if (km[i] == mezo) {
                if (i) kulcs += kMezoVege;
                kulcs += ertek;
            }
        // Counts every field, in the key or not, because km holds positions among all columns.
        ++mezo;
    }
    // Under its key: the primary key's fields, or the whole row where the table has none.
    void tarolas(Tabla &tabla) { tabla[km.empty() ? szoveg : kulcs] = szoveg; }
};

// The embedded engine's rows straight from its handle: the same texts on
// every read, and many times faster than through the driver.
void sqliteTabla(Kapcsolat &k, const QString &t, Tabla &tabla)
{
    const QStringList pk = elsodlegesKulcs(k, t);
    sqlite3 *h = k.nativSqlite();
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArrayLiteral("SELECT * FROM ") + t.toUtf8();
    // A failed prepare leaves no statement behind, so throwing here leaks nothing.
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw ZskHiba(QStringLiteral("%1: %2").arg(t, QString::fromUtf8(sqlite3_errmsg(h))));
    const int n = sqlite3_column_count(st);
    QStringList oszlopok;
    for (int i = 0; i < n; ++i) oszlopok << QString::fromUtf8(sqlite3_column_name(st, i)).toUpper();
    const std::vector<int> km = kulcsMezok(oszlopok, pk);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Sor sor{km};
        for (int i = 0; i < n; ++i) {
            // The type has to be asked before the text is fetched, since fetching may convert the
            // value.
            if (sqlite3_column_type(st, i) == SQLITE_NULL) sor.hozza(QString(kNull));
            else sor.hozza(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
        }
        sor.tarolas(tabla);
    }
    // The message is copied before the statement is finalized, and the throw waits until after it,
    // so that an interrupted read neither loses its error text nor leaks the statement.
    const QString hiba = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw ZskHiba(QStringLiteral("%1: %2").arg(t, hiba));
}

} // namespace

void TablakOlvasasa(Kapcsolat &k, const QString &elotag, Allapot &a)
{
    for (const QString &t : k.tablak()) {
        // The entry is created even when the table has no rows.
        Tabla &tabla = a.tablak[elotag + t];
        if (k.motor() == Motor::Sqlite) {
            sqliteTabla(k, Azonosito(t), tabla);
            continue;
        }
        const QStringList pk = elsodlegesKulcs(k, t);
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT * FROM ") + Azonosito(t));
        // The column names are taken before the first row, so they are known for an empty table
        // too.
        const QSqlRecord r = q.record();
        QStringList oszlopok;
        for (int i = 0; i < r.count(); ++i) oszlopok << r.fieldName(i).toUpper();
        const std::vector<int> km = kulcsMezok(oszlopok, pk);
        while (q.next()) {
            Sor sor{km};
            for (int i = 0; i < r.count(); ++i) sor.hozza(ertekSzoveg(q.value(i)));
            sor.tarolas(tabla);
        }
    }
}

Allapot AllapotOlvasas(Kapcsolat &ceges, Kapcsolat &rendszer)
{
    Allapot a;
    TablakOlvasasa(ceges, QString(), a);
    // The prefix keeps equally named tables of the two databases apart.
    TablakOlvasasa(rendszer, QStringLiteral("rendszer."), a);
    return a;
}

Valtozas Kulonbseg(const Allapot &regi, const Allapot &uj)
{
    Valtozas v;
    // Static because the lambda returns a reference to it for a table that one side lacks.
    static const Tabla ures;
    auto tabla = [](const Allapot &a, const QString &nev) -> const Tabla & {
        const auto it = a.tablak.find(nev);
        return it == a.tablak.end() ? ures : it->second;
    };
    std::set<QString> nevek;
    for (const auto &[n, t] : regi.tablak) nevek.insert(n);
    for (const auto &[n, t] : uj.tablak) nevek.insert(n);
    for (const QString &n : nevek) {
        const Tabla &r = tabla(regi, n);
        const Tabla &u = tabla(uj, n);
        for (const auto &[kulcs, sor] : u) {
            const auto it = r.find(kulcs);
            // v[n] is touched only on a difference, so unchanged tables do not appear in the
            // result. From {1: a, 2: b} to {2: c, 3: d} it holds 1: nothing, 2: c and 3: d.
            if (it == r.end() || it->second != sor) v[n][kulcs] = sor;
        }
        for (const auto &[kulcs, sor] : r)
            if (!u.contains(kulcs)) v[n][kulcs] = std::nullopt;
    }
    return v;
}

void Alkalmaz(Allapot &a, const Valtozas &v)
{
    for (const auto &[n, sorok] : v) {
        Tabla &t = a.tablak[n];
        for (const auto &[kulcs, sor] : sorok) {
            if (sor) t[kulcs] = *sor;
            else t.erase(kulcs);
        }
    }
}

bool Ures(const Valtozas &v)
{
    // A table may be listed without rows, as ValtozasJsonbol can produce, and that still counts as
    // no change.
    for (const auto &[n, sorok] : v)
        if (!sorok.empty()) return false;
    return true;
}

int SorDarab(const Valtozas &v)
{
    int n = 0;
    // Deleted rows count as well.
    for (const auto &[t, sorok] : v) n += int(sorok.size());
    return n;
}

std::vector<Elteres> Osszevetes(const Allapot &modell, const Valtozas &fuggo, bool visszatert, const QStringList &szabad,
                                const Allapot &most)
{
    const auto sor = [](const Allapot &a, const QString &tabla, const QString &kulcs) -> std::optional<QString> {
        const auto t = a.tablak.find(tabla);
        if (t == a.tablak.end()) return std::nullopt;
        const auto s = t->second.find(kulcs);
        return s == t->second.end() ? std::nullopt : std::optional(s->second);
    };
    const auto fuggoben = [&](const QString &tabla, const QString &kulcs, const std::optional<QString> &ertek) {
        const auto t = fuggo.find(tabla);
        if (t == fuggo.end()) return false;
        const auto s = t->second.find(kulcs);
        // Both sides may be empty, so an expected deletion matches a row that is gone.
        return s != t->second.end() && s->second == ertek;
    };
    std::vector<Elteres> r;
    int megvan = 0, hianyzik = 0;
    // Each pending row counts as present if the table now holds its value, or lacks the row where
    // a deletion was due.
    for (const auto &[tabla, sorok] : fuggo)
        for (const auto &[kulcs, ertek] : sorok) (sor(most, tabla, kulcs) == ertek ? megvan : hianyzik) += 1;
    // All or nothing is the rule: 2 of 3 rows is an error in any case, while none at all is an
    // error only if the commit had returned.
    if (megvan && hianyzik)
        r.push_back({Elteres::Reszleges, QStringLiteral("the commit under way is there in part (%1 of %2 rows)").arg(megvan).arg(megvan + hianyzik)});
    else if (hianyzik && visszatert)
        r.push_back({Elteres::Elveszett, QStringLiteral("a commit that returned is not there (%1 rows)").arg(hianyzik)});
    for (const auto &[tabla, sorok] : Kulonbseg(modell, most))
        for (const auto &[kulcs, ertek] : sorok) {
            // Rows that match the pending change were judged above. Tables in szabad may gain or
            // change rows, but a row missing from them is still reported.
            if (fuggoben(tabla, kulcs, ertek) || (ertek && szabad.contains(tabla))) continue;
            const std::optional<QString> volt = sor(modell, tabla, kulcs);
            // The four texts are filled in by one call, so a % inside a row is not taken for a
            // placeholder.
            const QString leiras = QStringLiteral("%1 %2: reported %3, found %4")
                                       .arg(tabla, kulcs, volt ? SorSzoveg(*volt) : QStringLiteral("nothing"),
                                            ertek ? SorSzoveg(*ertek) : QStringLiteral("nothing"));
            r.push_back({volt && !ertek ? Elteres::Elveszett : !volt ? Elteres::Tobblet : Elteres::Mas, leiras});
        }
    return r;
}

QJsonObject ValtozasJson(const Valtozas &v)
{
    QJsonObject o;
    for (const auto &[n, sorok] : v) {
        QJsonObject t;
        // JSON null stands for a deleted row; a NULL field stays inside the row's text as its
        // mark.
        for (const auto &[kulcs, sor] : sorok) t.insert(kulcs, sor ? QJsonValue(*sor) : QJsonValue(QJsonValue::Null));
        o.insert(n, t);
    }
    return o;
}

Valtozas ValtozasJsonbol(const QJsonObject &o)
{
    Valtozas v;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonObject t = it.value().toObject();
        auto &sorok = v[it.key()];
        for (auto s = t.begin(); s != t.end(); ++s)
            sorok[s.key()] = s.value().isNull() ? std::nullopt : std::optional<QString>(s.value().toString());
    }
    return v;
}

QString SorSzoveg(const QString &sor)
{
    // For messages only: afterwards a NULL field and the word NULL look alike.
    QString r = sor;
    r.replace(kNull, QStringLiteral("NULL"));
    r.replace(kMezoVege, QStringLiteral(" | "));
    return r;
}

} // namespace zsk::hibaproba
