/*
 * Moves an installation's databases, the system database and those of its companies, from one
 * place to another, where each place is a PostgreSQL server or a folder of embedded files.
 * TelepitesAthelyezes runs athelyezes and turns its exceptions into a result; athelyezes makes its
 * refusing checks first, then has adatbazisMasolas copy each database into one with a temporary
 * name, and exchanges the names as the last step. Rows pass one at a time from a reader to a
 * writer in a canonical text form, and the checksum of what was read must equal that of what the
 * target gives back. Kornyezet carries the two places and the progress state through the steps,
 * while CelAdatbazisok removes the temporary databases when an exception cuts the move short.
 */
#include "athelyezes.h"
#include "szerepkorok.h"
#include "kapcsolatnev.h"
#include "adatbazis.h"
#include "mentes.h"
#include "naplo.h"
#include "sema.h"
#include "szkriptek.h"
#include "uzenet.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace zsk {

namespace {

QString qtNev(const char *mire) { return EgyediKapcsolatNev(QStringLiteral("athelyezes_") + QString::fromLatin1(mire)); }

// The move's own failure: the text is the user's message.
class AthelyezesHiba : public ZskHiba {
public:
    using Oldal = AthelyezesEredmeny::Oldal;
    // Derives from ZskHiba, so a handler for this type has to stand before one for ZskHiba;
    // otherwise a text already worded for the user would be wrapped a second time with okSzoveg.
    AthelyezesHiba(const QString &szoveg, const QString &tabla = QString(), Oldal hianyzoJelszo = Oldal::Nincs)
        : ZskHiba(szoveg), m_tabla(tabla), m_hianyzoJelszo(hianyzoJelszo) {}
    const QString &tabla() const { return m_tabla; }
    Oldal hianyzoJelszo() const { return m_hianyzoJelszo; }
private:
    // Either "database.table" as tablaNev joins it, or the bare table name when a reader of rows
    // threw; empty when the failure belongs to no single table.
    QString m_tabla;
    // Tells the caller which side's password to ask for; Nincs when the failure has nothing to do
    // with a missing password.
    Oldal m_hianyzoJelszo;
};

// The client library's word for a server that wants a password and got none.
bool jelszoHianyzik(const QString &motorSzoveg) { return motorSzoveg.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive); }

// The tables each kind of database gets, in the order of the schema check; the
// indexes of the vouchers come after the rows, which loads them faster.
const QStringList &rendszerSzkriptek()
{
    static const QStringList s{QStringLiteral("CreateTableRendszerCegek"), QStringLiteral("CreateTableRendszerJogosultsagok"),
                               QStringLiteral("CreateTableRendszerFelhasznalok"), QStringLiteral("CreateTableNaplo")};
    return s;
}

const QStringList &cegesSzkriptek()
{
    // The script of the indexes is left out here on purpose of order: adatbazisMasolas runs it
    // after the rows on an embedded target, and IndexEpites sends it on a server.
    static const QStringList s{QStringLiteral("CreateTableBeallitasok"), QStringLiteral("CreateTablePenztarak"),
                               QStringLiteral("CreateTableArfolyam"),    QStringLiteral("CreateTableSzovegtorzs"),
                               QStringLiteral("CreateTableUgyfel"),      QStringLiteral("CreateTablePenzmozgasok"),
                               QStringLiteral("CreateTableJogcim"),      QStringLiteral("CreateTableNaplo")};
    return s;
}

// --- Canonical values ---

enum Fajta : char { Egesz = 'i', Valos = 'r', Datum = 'd', Idopont = 't', Szoveg = 's' };

// The name is in upper case on both engines, and the kind decides the canonical form. The kinds
// come from the target's catalogue and are used for reading the source too, so one column is
// normalized by the same rule on both sides even if the engines declare it differently.
struct Oszlop {
    QString nev;
    char fajta = Szoveg;
};

std::string egeszSzoveg(qint64 n)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room and its error code needs no check.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, n);
    return std::string(b, r.ptr);
}

std::string valosSzoveg(double d)
{
    // These spellings are the ones PostgreSQL writes in COPY, so a special value gives the same
    // text whether it came as a double or as characters.
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // The shortest exact form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308, so 32 bytes are enough.
    char b[32];
    // The shortest text that reads back as the same double: exact on both engines.
    const auto r = std::to_chars(b, b + sizeof b, d);
    return std::string(b, r.ptr);
}

bool szamjegyek(const char *p, int n)
{
    // Reads n bytes without looking for an end, so the caller has to know that they exist. Only
    // the ASCII digits pass; a sign or a space makes it false.
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

int szam(const char *p, int n)
{
    // Expects characters that szamjegyek has accepted. "2024" builds up as 2, 20, 202, 2024; the
    // callers pass two or four digits, far from overflow.
    int r = 0;
    for (int i = 0; i < n; ++i) r = r * 10 + (p[i] - '0');
    return r;
}

bool datumResz(const char *p, size_t n)
{
    // The length is tested first, which keeps the later reads inside the buffer. QDate then
    // refuses days the calendar lacks, such as 2023-02-29. What follows the tenth character is
    // left to the caller to judge.
    return n >= 10 && szamjegyek(p, 4) && p[4] == '-' && szamjegyek(p + 5, 2) && p[7] == '-' && szamjegyek(p + 8, 2)
        && QDate(szam(p, 4), szam(p + 5, 2), szam(p + 8, 2)).isValid();
}

// One value in its canonical text: whole numbers in decimal, doubles in their
// shortest exact form, dates "YYYY-MM-DD", timestamps "YYYY-MM-DD HH:MM:SS" with
// the fraction's significant digits only, texts as they are.
bool kanonikus(char fajta, const char *p, size_t n, std::string &ki)
{
    // Both readers send their text values through here, so different spellings of one value end up
    // as the same bytes and hash alike: "007" becomes "7" and "1.50" becomes "1.5". On false the
    // value does not fit the kind, and ki must not be used, as it may hold part of the value.
    switch (fajta) {
    case Egesz: {
        qint64 v = 0;
        const auto r = std::from_chars(p, p + n, v);
        // Two ways to fail: the number does not fit in 64 bits, or the parsing stopped before the
        // end, as it does at the "a" of "12a". An empty text fails as well.
        if (r.ec != std::errc() || r.ptr != p + n) return false;
        ki = egeszSzoveg(v);
        return true;
    }
    case Valos: {
        const std::string_view s(p, n);
        // The short spellings are accepted beside PostgreSQL's own and rewritten to one form
        // before the numeric parsing starts.
        if (s == "NaN") { ki = "NaN"; return true; }
        if (s == "Infinity" || s == "inf") { ki = "Infinity"; return true; }
        if (s == "-Infinity" || s == "-inf") { ki = "-Infinity"; return true; }
        double d = 0;
        const auto r = std::from_chars(p, p + n, d);
        if (r.ec != std::errc() || r.ptr != p + n) return false;
        ki = valosSzoveg(d);
        return true;
    }
    case Datum:
        // A date written with a time of day keeps its day only, as the program reads it.
        if (!datumResz(p, n) || (n > 10 && p[10] != 'T' && p[10] != ' ')) return false;
        ki.assign(p, 10);
        return true;
    case Idopont: {
        if (n < 19 || !datumResz(p, n) || (p[10] != 'T' && p[10] != ' ') || !szamjegyek(p + 11, 2) || p[13] != ':'
            || !szamjegyek(p + 14, 2) || p[16] != ':' || !szamjegyek(p + 17, 2))
            return false;
        // Worked through for "2024-03-05T08:15:00.250", 23 characters: the first 19 are taken, the
        // T becomes a space, the end steps back over the last zero from 23 to 22, and the 3
        // characters ".25" are appended. The result is "2024-03-05 08:15:00.25".
        ki.assign(p, 19);
        ki[10] = ' ';
        if (n > 19) {
            // A dot with no digit after it is refused (n == 20), and so are more than six digits:
            // 26 characters is a timestamp to the microsecond, the finest PostgreSQL stores. A
            // time zone after the seconds fails here too.
            if (p[19] != '.' || n == 20 || n > 26 || !szamjegyek(p + 20, int(n - 20))) return false;
            size_t vege = n;
            while (vege > 20 && p[vege - 1] == '0') --vege;
            // When the fraction is nothing but zeros the end has stepped back to 20 and the dot is
            // dropped with them, so "08:15:00.000" and "08:15:00" become equal.
            if (vege > 20) ki.append(p + 19, vege - 19);
        }
        return true;
    }
    default:
        ki.assign(p, n);
        return true;
    }
}

// One row: the canonical values and their NULL marks.
struct Sor {
    // A column marked NULL keeps the text of an earlier row here, because the readers skip it
    // without clearing. Look at the mark before the value.
    std::vector<std::string> ertek;
    std::vector<char> null;
    // Called once for a whole table; the same row object is then refilled, so the strings keep
    // their memory from row to row. A callback that wants to keep a row has to copy it.
    void meret(size_t n)
    {
        ertek.resize(n);
        null.assign(n, 0);
    }
};

// The order-independent checksum of a table: the sum of a 128-bit hash of each
// row (two 64-bit lanes) and the row count. Keys make every row unique, so a
// sum loses nothing a set would keep.
struct Osszeg {
    // The lanes are unsigned, so the sums wrap round at 2^64 without harm. Addition does not
    // depend on order, which matters because neither reader asks for one and the two engines may
    // return the rows differently.
    qint64 sorok = 0;
    quint64 a = 0, b = 0;
    bool operator==(const Osszeg &o) const { return sorok == o.sorok && a == o.a && b == o.b; }
};

class SorHash {
public:
    SorHash()
    {
        // sodium_init gives 0 on the first call and 1 when the library was ready already; the
        // static makes it run once however many hashers are built.
        static const bool kesz = [] { return sodium_init() >= 0; }();
        Q_UNUSED(kesz);
    }
    void hozzaad(const Sor &s, Osszeg &o)
    {
        // The row is laid out so that different rows cannot give the same bytes. A NULL is a
        // single 0 byte; a value is a 1 byte, its length in four bytes and its text. So ("ab",
        // "c") differs from ("a", "bc"), and an empty text differs from NULL.
        m_puffer.clear();
        for (size_t i = 0; i < s.ertek.size(); ++i) {
            if (s.null[i]) {
                m_puffer.push_back('\0');
                continue;
            }
            const auto n = quint32(s.ertek[i].size());
            m_puffer.push_back('\1');
            // The length goes in with this machine's byte order, as do the two lanes below. That
            // is enough because the sums are compared within one run and are not stored.
            m_puffer.append(reinterpret_cast<const char *>(&n), sizeof n);
            m_puffer.append(s.ertek[i]);
        }
        unsigned char h[16];
        crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char *>(m_puffer.data()), m_puffer.size(), nullptr, 0);
        quint64 x, y;
        std::memcpy(&x, h, 8);
        std::memcpy(&y, h + 8, 8);
        o.a += x;
        o.b += y;
        ++o.sorok;
    }
private:
    std::string m_puffer;
};

// --- Errors of the engines' own interfaces ---

[[noreturn]] void pgDobas(PGconn *c, PGresult *r)
{
    // Takes over the result r and frees it, so callers must not clear it again. The message and
    // the state are copied into Qt strings before PQclear, since libpq's pointers die with the
    // result. Without a result, or with an empty message in it, the connection's own message is
    // used.
    QString szoveg = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
    if (szoveg.isEmpty()) szoveg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    const char *st = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString allapot = st ? QString::fromLatin1(st) : QString();
    if (r) PQclear(r);
    // State class 08 is the connection failures and 57P the server ending the session, for
    // instance at shutdown. These count as a lost connection even where libpq has not yet marked
    // it bad.
    const bool elveszett = PQstatus(c) == CONNECTION_BAD || allapot.startsWith(QStringLiteral("08")) || allapot.startsWith(QStringLiteral("57P"));
    // The code is the SQLSTATE read as a number: "23505" gives 23505, while a state with a letter
    // in it, such as "42P01", gives 0.
    throw AdatbazisHiba(szoveg, allapot.toInt(), elveszett);
}

[[noreturn]] void sqliteDobas(sqlite3 *h)
{
    // The handle remembers the error of its latest call, so this has to run before another
    // statement is tried on it. A failure of the embedded engine is not reported as a lost
    // connection from here.
    const int kod = sqlite3_extended_errcode(h);
    throw AdatbazisHiba(QString::fromUtf8(sqlite3_errmsg(h)), kod, false);
}

// The cause of an engine's failure in the user's words for the common cases,
// the engine's own text (its first line) only as a detail after it.
QString okSzoveg(const QString &motorSzoveg)
{
    // The first match wins, so the order of the branches carries meaning. A refused login also
    // begins with "connection to server at", therefore the login patterns come before the
    // unreachable server; "permission denied to create database" comes before plain "permission
    // denied". The text is lowered first, so new patterns have to be written in lower case.
    const QString k = motorSzoveg.toLower();
    auto van = [&](std::initializer_list<const char *> minták) {
        for (const char *m : minták)
            if (k.contains(QLatin1String(m))) return true;
        return false;
    };
    QString ok;
    if (van({"no password supplied"}))
        ok = QStringLiteral("a kiszolgáló jelszót kér, de nincs megadva jelszó");
    else if (van({"password authentication failed", "no pg_hba.conf entry", "authentication failed"})
        || (k.contains(QLatin1String("role")) && k.contains(QLatin1String("does not exist"))))
        ok = QStringLiteral("a kiszolgáló nem fogadta el a bejelentkezést (hibás felhasználónév vagy jelszó)");
    else if (van({"permission denied to create database"}))
        ok = QStringLiteral("a bejelentkezésnek nincs joga adatbázist létrehozni (CREATEDB)");
    else if (van({"no space left on device", "disk is full", "could not extend file", "disk quota exceeded"}))
        ok = QStringLiteral("betelt a lemez, nincs elég szabad hely");
    else if (van({"server closed the connection", "terminating connection", "connection to server was lost", "no connection to the server",
                  "could not receive data from server", "could not send data to server", "ssl syscall error"}))
        ok = QStringLiteral("megszakadt a kapcsolat a kiszolgálóval");
    else if (van({"connection refused", "could not connect", "could not translate host name", "timeout expired", "no route to host",
                  "network is unreachable", "name or service not known", "connection to server at"}))
        ok = QStringLiteral("a kiszolgáló nem érhető el (hibás név vagy port, leállt kiszolgáló vagy hálózati hiba)");
    else if (van({"permission denied", "must be owner"}))
        ok = QStringLiteral("a bejelentkezésnek nincs ehhez joga a kiszolgálón");
    else if (van({"out of memory"}))
        ok = QStringLiteral("elfogyott a memória");
    else
        ok = QStringLiteral("az adatbázis-kezelő hibát jelzett");
    QString r = QStringLiteral("A hiba oka: ") + ok + u'.';
    const QString reszlet = motorSzoveg.trimmed().section(u'\n', 0, 0).simplified().left(300);
    if (!reszlet.isEmpty()) r += QStringLiteral("\r\nRészletek: ") + reszlet;
    return r;
}

void elott(Kapcsolat &k, const QString &sql)
{
    // Statements sent through the native handles go past Kapcsolat's own methods, so the hook,
    // when one is set, is called by hand before them.
    if (Kapcsolat::utasitasElott) Kapcsolat::utasitasElott(k, sql);
}

QString oszlopLista(const std::vector<Oszlop> &o)
{
    // Naming the columns fixes their order for reading and writing alike; values are matched to
    // them by position from here on. The physical order in the source may differ from the
    // target's, since adatbazisMasolas compares the field names sorted.
    QStringList r;
    for (const Oszlop &x : o) r << Azonosito(x.nev);
    return r.join(u',');
}

// --- Reading a table in canonical values ---

template<typename F>
void sqliteOlvasas(Kapcsolat &k, const QString &tabla, const std::vector<Oszlop> &oszlopok, F sorKesz)
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(oszlopLista(oszlopok), Azonosito(tabla));
    elott(k, sql);
    sqlite3 *h = k.nativSqlite();
    sqlite3_stmt *st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) sqliteDobas(h);
    // Finalizes the statement on the way out by exception too, including one thrown by the
    // callback.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> orzo(st, sqlite3_finalize);
    Sor s;
    s.meret(oszlopok.size());
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < int(oszlopok.size()); ++i) {
            // SQLite stores a type with each value, not just with the column, so the value itself
            // is asked. It is asked before sqlite3_column_text, because that call may convert the
            // value and the type is undefined afterwards.
            const int tipus = sqlite3_column_type(st, i);
            const char f = oszlopok[size_t(i)].fajta;
            s.null[size_t(i)] = tipus == SQLITE_NULL;
            if (tipus == SQLITE_NULL) continue;
            std::string &ki = s.ertek[size_t(i)];
            if (tipus == SQLITE_BLOB)
                throw AthelyezesHiba(QStringLiteral("a(z) %1 mező bináris adatot tartalmaz").arg(oszlopok[size_t(i)].nev), tabla);
            // A value stored in its column's own type is formatted directly. Everything else goes
            // through its text: an integer column holding the text "12" still passes, but one
            // holding 3.5 is refused with the field's name.
            if (f == Egesz && tipus == SQLITE_INTEGER) ki = egeszSzoveg(sqlite3_column_int64(st, i));
            else if (f == Valos && (tipus == SQLITE_INTEGER || tipus == SQLITE_FLOAT)) ki = valosSzoveg(sqlite3_column_double(st, i));
            else {
                // The order of these two calls counts: the text call settles the UTF-8 form, and
                // the byte count then refers to that form.
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                const int n = sqlite3_column_bytes(st, i);
                if (!kanonikus(f, p, size_t(n), ki))
                    throw AthelyezesHiba(QStringLiteral("a(z) %1 mező értéke nem értelmezhető: %2")
                                             .arg(oszlopok[size_t(i)].nev, QString::fromUtf8(p, n).left(40)),
                                         tabla);
            }
        }
        sorKesz(s);
    }
    // The loop also ends on an error, so anything but SQLITE_DONE means that the table was not
    // read to its end.
    if (rc != SQLITE_DONE) sqliteDobas(h);
}

// The text form of COPY: backslash escapes, \N for NULL.
void copyMezo(const char *p, const char *vege, std::string &ki)
{
    // Undoes what the server's COPY escaped, from one field already cut out of its line. The four
    // characters of a\tb become an a, a tab and a b. A backslash as the very last character has
    // nothing to escape and is kept as it stands.
    ki.clear();
    while (p < vege) {
        const char c = *p++;
        if (c != '\\' || p == vege) {
            ki.push_back(c);
            continue;
        }
        const char e = *p++;
        switch (e) {
        case 'b': ki.push_back('\b'); break;
        case 'f': ki.push_back('\f'); break;
        case 'n': ki.push_back('\n'); break;
        case 'r': ki.push_back('\r'); break;
        case 't': ki.push_back('\t'); break;
        case 'v': ki.push_back('\v'); break;
        // Up to two hexadecimal digits. Setting bit 0x20 turns A to F into lower case, so \x4A is
        // 4, then 4 * 16 + 10 = 74, the letter J. With no digit after it the result is a zero
        // byte.
        case 'x': {
            int v = 0, db = 0;
            while (db < 2 && p < vege && std::isxdigit(static_cast<unsigned char>(*p))) {
                const char h = *p++;
                v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                ++db;
            }
            ki.push_back(char(v));
            break;
        }
        default:
            // Up to three octal digits, the first already taken: \112 is 1, then 1 * 8 + 1 = 9,
            // then 9 * 8 + 2 = 74, again J. A character with no meaning of its own after the
            // backslash stands for itself.
            if (e >= '0' && e <= '7') {
                int v = e - '0', db = 1;
                while (db < 3 && p < vege && *p >= '0' && *p <= '7') v = v * 8 + (*p++ - '0'), ++db;
                ki.push_back(char(v));
            } else {
                ki.push_back(e);
            }
        }
    }
}

template<typename F>
void pgOlvasas(Kapcsolat &k, const QString &tabla, const std::vector<Oszlop> &oszlopok, F sorKesz)
{
    // Relies on the session settings made by the callers of the copy: ISO dates and enough float
    // digits. With another DateStyle the dates would not parse in kanonikus.
    const QString sql = QStringLiteral("COPY %1 (%2) TO STDOUT").arg(Azonosito(tabla), oszlopLista(oszlopok));
    elott(k, sql);
    PGconn *c = k.nativPg();
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COPY_OUT) pgDobas(c, r);
    PQclear(r);
    Sor s;
    s.meret(oszlopok.size());
    std::string nyers;
    for (;;) {
        char *puffer = nullptr;
        // With 0 as the last argument the call waits for data and hands over one whole row in a
        // buffer of its own, freed through PQfreemem by the holder below. -1 is the end of the
        // data, other negative values are a failure.
        const int n = PQgetCopyData(c, &puffer, 0);
        if (n == -1) break;
        if (n < 0) pgDobas(c, nullptr);
        std::unique_ptr<char, void (*)(void *)> orzo(puffer, PQfreemem);
        const char *p = puffer;
        const char *vege = puffer + n;
        if (vege > p && vege[-1] == '\n') --vege;
        for (size_t i = 0; i < oszlopok.size(); ++i) {
            const char *t = static_cast<const char *>(std::memchr(p, '\t', size_t(vege - p)));
            const char *mezoVege = t ? t : vege;
            // COPY escapes a tab inside a value, so a bare tab is a field's end. Each field but
            // the last must have one after it and the last must not; otherwise the row has more or
            // fewer fields than were asked for.
            if ((t == nullptr) != (i + 1 == oszlopok.size()))
                throw AthelyezesHiba(QStringLiteral("a kiszolgáló más számú mezőt adott, mint várt"), tabla);
            // Tested on the raw bytes, before the escapes are undone. A text that really consists
            // of \N arrives with its backslash doubled, three characters long, and so is not
            // mistaken for NULL.
            s.null[i] = mezoVege - p == 2 && p[0] == '\\' && p[1] == 'N';
            if (!s.null[i]) {
                // Most values carry no escape: they are read where they are.
                const bool vedett = std::memchr(p, '\\', size_t(mezoVege - p)) != nullptr;
                // The unescaped text lives in a buffer shared by the fields, valid until the next
                // escaped field; kanonikus copies what it needs before that.
                if (vedett) copyMezo(p, mezoVege, nyers);
                const char *ertek = vedett ? nyers.data() : p;
                const size_t hossz = vedett ? nyers.size() : size_t(mezoVege - p);
                if (!kanonikus(oszlopok[i].fajta, ertek, hossz, s.ertek[i]))
                    throw AthelyezesHiba(QStringLiteral("a(z) %1 mező értéke nem értelmezhető: %2")
                                             .arg(oszlopok[i].nev, QString::fromUtf8(ertek, qsizetype(hossz)).left(40)),
                                         tabla);
            }
            p = t ? t + 1 : vege;
        }
        sorKesz(s);
    }
    // The end of the data is not yet success: the command's own result comes after it. The results
    // are then read until none is left, as libpq does not accept another command on the connection
    // before that.
    r = PQgetResult(c);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) pgDobas(c, r);
    PQclear(r);
    while ((r = PQgetResult(c))) PQclear(r);
}

template<typename F>
void tablaOlvasas(Kapcsolat &k, const QString &tabla, const std::vector<Oszlop> &oszlopok, F sorKesz)
{
    if (k.motor() == Motor::Sqlite) sqliteOlvasas(k, tabla, oszlopok, sorKesz);
    else pgOlvasas(k, tabla, oszlopok, sorKesz);
}

// --- Writing rows into the target ---

class Iro {
public:
    virtual ~Iro() = default;
    virtual void sor(const Sor &s) = 0;
    // Has to be called once after the last row. For a server it sends what is still buffered and
    // learns whether the rows were accepted; a PgIro destroyed without it cancels its COPY.
    virtual void vege() = 0;
};

class PgIro : public Iro {
public:
    // From here until vege the connection is in copy mode and can run no other statement, so
    // anything else meant for the target, such as setting the key counter, has to wait.
    PgIro(Kapcsolat &k, const QString &tabla, const std::vector<Oszlop> &oszlopok) : m_c(k.nativPg())
    {
        const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(Azonosito(tabla), oszlopLista(oszlopok));
        elott(k, sql);
        PGresult *r = PQexec(m_c, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COPY_IN) pgDobas(m_c, r);
        PQclear(r);
        m_nyitva = true;
        // The buffer is sent after the row that takes it past kPuffer; the extra 4096 bytes spare
        // a reallocation when that row is of ordinary length.
        m_puffer.reserve(kPuffer + 4096);
    }
    ~PgIro() override
    {
        // Left before the end: the server drops what it took of this COPY.
        if (m_nyitva && PQputCopyEnd(m_c, "megszakítva") == 1) {
            while (PGresult *r = PQgetResult(m_c)) PQclear(r);
        }
    }
    void sor(const Sor &s) override
    {
        // The reverse of what pgOlvasas does. Backslash, tab, newline and carriage return are
        // escaped, since raw ones would be taken for the format's own marks. NULL goes out as a
        // bare \N, while the text \N leaves with its backslash doubled.
        for (size_t i = 0; i < s.ertek.size(); ++i) {
            if (i) m_puffer.push_back('\t');
            if (s.null[i]) {
                m_puffer.append("\\N", 2);
                continue;
            }
            for (const char c : s.ertek[i]) {
                switch (c) {
                case '\\': m_puffer.append("\\\\", 2); break;
                case '\t': m_puffer.append("\\t", 2); break;
                case '\n': m_puffer.append("\\n", 2); break;
                case '\r': m_puffer.append("\\r", 2); break;
                default: m_puffer.push_back(c);
                }
            }
        }
        m_puffer.push_back('\n');
        if (m_puffer.size() >= kPuffer) kuldes();
    }
    void vege() override
    {
        // Failures of rows sent earlier, a broken constraint for example, may show up only in the
        // result read here.
        kuldes();
        // Cleared before the end is sent: if that fails and throws, the destructor must not try to
        // end the same COPY again.
        m_nyitva = false;
        if (PQputCopyEnd(m_c, nullptr) != 1) pgDobas(m_c, nullptr);
        PGresult *r = PQgetResult(m_c);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) pgDobas(m_c, r);
        PQclear(r);
        while ((r = PQgetResult(m_c))) PQclear(r);
    }

private:
    // 1 << 18 is 262144 bytes; small rows are gathered up to this size rather than sent one by
    // one.
    static constexpr size_t kPuffer = 1 << 18;
    void kuldes()
    {
        if (m_puffer.empty()) return;
        if (PQputCopyData(m_c, m_puffer.data(), int(m_puffer.size())) != 1) {
            // The sending has failed, so the destructor is kept from sending an end after it.
            m_nyitva = false;
            pgDobas(m_c, nullptr);
        }
        m_puffer.clear();
    }
    PGconn *m_c;
    std::string m_puffer;
    bool m_nyitva = false;
};

class SqliteIro : public Iro {
public:
    // One INSERT is prepared and run again for each row. The transaction is the caller's: the rows
    // become final with adatbazisMasolas's commit and not one at a time.
    SqliteIro(Kapcsolat &k, const QString &tabla, const std::vector<Oszlop> &oszlopok) : m_h(k.nativSqlite()), m_oszlopok(oszlopok)
    {
        QStringList jelek;
        for (size_t i = 0; i < oszlopok.size(); ++i) jelek << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Azonosito(tabla), oszlopLista(oszlopok), jelek.join(u','));
        elott(k, sql);
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(m_h, u.constData(), int(u.size()), &m_st, nullptr) != SQLITE_OK) sqliteDobas(m_h);
    }
    ~SqliteIro() override { sqlite3_finalize(m_st); }
    void sor(const Sor &s) override
    {
        for (int i = 0; i < int(s.ertek.size()); ++i) {
            const std::string &v = s.ertek[size_t(i)];
            if (s.null[size_t(i)]) {
                sqlite3_bind_null(m_st, i + 1);
                continue;
            }
            switch (m_oszlopok[size_t(i)].fajta) {
            case Egesz: {
                // The value is canonical, so kanonikus or egeszSzoveg has already shown that it
                // fits in 64 bits; the result of the parsing needs no check.
                qint64 n = 0;
                std::from_chars(v.data(), v.data() + v.size(), n);
                sqlite3_bind_int64(m_st, i + 1, n);
                break;
            }
            case Valos: {
                double d = 0;
                if (v == "NaN") d = std::nan("");
                else if (v == "Infinity") d = HUGE_VAL;
                else if (v == "-Infinity") d = -HUGE_VAL;
                else std::from_chars(v.data(), v.data() + v.size(), d);
                sqlite3_bind_double(m_st, i + 1, d);
                break;
            }
            // A timestamp in the form the program itself stores, "yyyy-MM-dd HH:mm:ss"
            // (the canonical text), a fraction of a second only where the source had one.
            default:
                // SQLITE_STATIC hands over the pointer without a copy. That holds because the row
                // outlives the step below, and because every parameter is bound afresh before the
                // next step, when the row's strings have changed.
                sqlite3_bind_text(m_st, i + 1, v.data(), int(v.size()), SQLITE_STATIC);
            }
        }
        // The statement is reset on both paths: a step that failed or finished has to be reset
        // before the parameters can be bound again.
        if (sqlite3_step(m_st) != SQLITE_DONE) {
            sqlite3_reset(m_st);
            sqliteDobas(m_h);
        }
        sqlite3_reset(m_st);
    }
    void vege() override {}

private:
    sqlite3 *m_h;
    sqlite3_stmt *m_st = nullptr;
    std::vector<Oszlop> m_oszlopok;
};

// --- Catalogue ---

std::vector<Oszlop> oszlopok(Kapcsolat &k, const QString &tabla)
{
    // Both queries give the names in upper case, so the two engines' lists can be compared
    // directly. The server keeps the table names in lower case, hence the lower() around the
    // parameter.
    const QString sql = k.motor() == Motor::Sqlite
        ? QStringLiteral("SELECT upper(name), upper(type) FROM pragma_table_info(?) ORDER BY cid")
        : QStringLiteral("SELECT upper(column_name), upper(data_type) FROM information_schema.columns "
                         "WHERE table_schema = 'public' AND table_name = lower(?) ORDER BY ordinal_position");
    QSqlQuery q = k.lekerdezes(sql, {tabla});
    std::vector<Oszlop> r;
    while (q.next()) {
        Oszlop o;
        o.nev = q.value(0).toString();
        const QString t = q.value(1).toString();
        // Kinds are found by a part of the declared type, and the order matters: DATETIME contains
        // DATE, so timestamps are tested before dates. INT covers INTEGER, BIGINT and SMALLINT
        // alike. A type that matches nothing is treated as text and copied byte for byte.
        if (t.contains(QStringLiteral("INT"))) o.fajta = Egesz;
        else if (t.contains(QStringLiteral("DOUBLE")) || t.contains(QStringLiteral("REAL")) || t.contains(QStringLiteral("FLOAT"))) o.fajta = Valos;
        else if (t.contains(QStringLiteral("TIMESTAMP")) || t.contains(QStringLiteral("DATETIME"))) o.fajta = Idopont;
        else if (t.contains(QStringLiteral("DATE"))) o.fajta = Datum;
        else o.fajta = Szoveg;
        r.push_back(o);
    }
    return r;
}

// The key counter of a table: the last key handed out, 0 when none (or no counter).
qint64 kulcsSzamlalo(Kapcsolat &k, const QString &tabla)
{
    if (k.motor() == Motor::Sqlite) {
        // SQLite creates this table with the first AUTOINCREMENT table, so a database may have
        // none, and asking it for a row would then be an error.
        if (!k.tablaLetezik(QStringLiteral("sqlite_sequence"))) return 0;
        return k.egyErtek(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {tabla}).toLongLong();
    }
    // The function gives NULL for a sequence not used yet and for a table without one; both come
    // out as 0.
    return k.egyErtek(QStringLiteral("SELECT pg_sequence_last_value(pg_get_serial_sequence(?, 'id')::regclass)"), {tabla.toLower()}).toLongLong();
}

void kulcsSzamlaloBeallitas(Kapcsolat &k, const QString &tabla, qint64 ertek)
{
    // A value of 41 makes 42 the next key on both engines. With 0 the server's counter is set to 1
    // marked as not yet used, so the next key is 1, and the embedded engine is left alone. There
    // the UPDATE goes first, because inserting rows with their own ids may already have made the
    // table's counter row and the engine does not prevent a second one.
    if (k.motor() == Motor::Sqlite) {
        if (ertek <= 0) return;
        if (k.vegrehajtas(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {ertek, tabla}) == 0)
            k.vegrehajtas(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {tabla, ertek});
        return;
    }
    // The next key is past both the highest key and every key handed out before.
    k.lekerdezes(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id')::regclass, ?, ?)"),
                 {tabla.toLower(), qMax<qint64>(ertek, 1), ertek > 0});
}

// --- One database ---

struct Kornyezet {
    // References, not copies: the parameters and the callback belong to the caller of
    // TelepitesAthelyezes and have to outlive the move.
    const KapcsolatAdatok &forras;
    const KapcsolatAdatok &cel;
    const AthelyezesJelzo &jelzo;
    // A server target: the prefix of the roles every user signs in with there.
    QString szerepkorElotag;
    // More than a display: when an exception carries no place of its own, TelepitesAthelyezes
    // builds the failure's location from the database and table found here. Steps that concern no
    // table therefore clear that field first.
    AthelyezesAllapot allapot;
    // Temporary databases of the target that could not be removed after a failure.
    QStringList maradt;

    void jelzes()
    {
        // The callback may be empty; the user interface is refreshed in either case, so the window
        // stays alive during a long copy.
        if (jelzo) jelzo(allapot);
        uzenetFelulet().frissites();
    }
};

// The index script of a company database sent at once on a session of its
// own (all statements in one implicit transaction); `vege` waits for it.
class IndexEpites {
public:
    IndexEpites(const KapcsolatAdatok &a, const QString &adatbazis) : m_k(KapcsolatSzerep::Ceges, qtNev("index"))
    {
        QString hiba;
        if (!m_k.kapcsolodas(a, adatbazis, &hiba))
            throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) nem nyitható meg: %2").arg(adatbazis, hiba));
        // The indexes are built once over all rows: memory for the sort makes that much faster.
        m_k.koteg(QStringLiteral("SET maintenance_work_mem TO '128MB'"));
        QStringList utasitasok;
        QStringList koteg;
        // The script is cut at its GO lines, which are a separator for the program and not SQL. A
        // batch is taken when its GO is reached, so the last one needs a closing GO as well. Empty
        // batches are left out.
        for (const QString &sor : Szkript(Motor::Postgres, QStringLiteral("IndexekUpgrade"))) {
            if (sor.trimmed().compare(QStringLiteral("GO"), Qt::CaseInsensitive) == 0) {
                if (!koteg.join(QString()).trimmed().isEmpty()) utasitasok << koteg.join(u'\n');
                koteg.clear();
            } else {
                koteg << sor;
            }
        }
        const QString sql = utasitasok.join(QStringLiteral(";\n"));
        elott(m_k, sql);
        // Returns as soon as the text is sent, without waiting for the work. That is what lets
        // adatbazisMasolas verify the rows on its own connection while the server builds the
        // indexes.
        if (PQsendQuery(m_k.nativPg(), sql.toUtf8().constData()) != 1) pgDobas(m_k.nativPg(), nullptr);
        m_fut = true;
    }
    ~IndexEpites()
    {
        // Left early: the session closes and the server drops the work.
        if (m_fut) PQrequestCancel(m_k.nativPg());
    }
    void vege(const QString &nev)
    {
        // Cleared before waiting, because from here the results are read to their end and there is
        // nothing left for the destructor to cancel.
        m_fut = false;
        PGconn *c = m_k.nativPg();
        PGresult *hibas = nullptr;
        // The results are read until none remains. The first failed one is kept for the message,
        // the others are freed; pgDobas then takes over the kept one and frees it.
        while (PGresult *r = PQgetResult(c)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && !hibas) hibas = r;
            else PQclear(r);
        }
        if (hibas) {
            try {
                pgDobas(c, hibas);
            } catch (const AdatbazisHiba &e) {
                // Passed on unwrapped, so that TelepitesAthelyezes can still recognize a lost
                // connection and name the servers concerned.
                if (e.kapcsolatMegszakadt()) throw;
                throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) indexei nem hozhatók létre.\r\n%2").arg(nev, okSzoveg(e.szoveg())));
            }
        }
    }
private:
    Kapcsolat m_k;
    bool m_fut = false;
};

QString tablaNev(const QString &adatbazis, const QString &tabla) { return adatbazis + u'.' + tabla; }

// `pillanatban`: the source's connection already inside its snapshot (the
// system database's, which the company list was read from); otherwise the
// database gets a connection and a snapshot of its own.
void adatbazisMasolas(Kornyezet &kr, const QString &nev, const QString &celNev, Kapcsolat *pillanatban)
{
    // The name alone decides between the two kinds of database: which scripts create the tables,
    // and whether the indexes and the yearly totals are made.
    const bool rendszer = nev == RendszerAdatbazisNev();
    const KapcsolatSzerep szerep = rendszer ? KapcsolatSzerep::Rendszer : KapcsolatSzerep::Ceges;
    Kapcsolat sajatForras(szerep, qtNev("forras"));
    Kapcsolat &forras = pillanatban ? *pillanatban : sajatForras;
    QString hiba;
    if (!pillanatban && !forras.kapcsolodas(kr.forras, nev, &hiba))
        throw AthelyezesHiba(QStringLiteral("A forrás adatbázis (%1) nem nyitható meg.\r\n%2").arg(nev, okSzoveg(hiba)));
    Kapcsolat cel(szerep, qtNev("cel"));
    if (!cel.kapcsolodas(kr.cel, celNev, &hiba))
        throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) nem nyitható meg.\r\n%2").arg(nev, okSzoveg(hiba)));
    // Dates then come in the one form kanonikus reads, and doubles with enough digits to be read
    // back exactly. A source handed over in its snapshot is skipped below, because athelyezes has
    // set it already.
    if (cel.motor() == Motor::Postgres) cel.koteg(QStringLiteral("SET DateStyle TO 'ISO, YMD'; SET extra_float_digits TO 3"));
    if (!pillanatban && forras.motor() == Motor::Postgres) forras.koteg(QStringLiteral("SET DateStyle TO 'ISO, YMD'; SET extra_float_digits TO 3"));

    // Kept beyond the transaction's block: the verification at the end needs the same columns in
    // the same order and the source's checksum.
    struct TablaAdat {
        QString nev;
        std::vector<Oszlop> oszlopok;
        Osszeg forras;
    };
    std::vector<TablaAdat> tablak;
    {
        // Tables, rows, key counters, yearly totals and the log's setup share this one transaction
        // on the target, which ends with jovahagyas.
        Tranzakcio tr(cel);
        kr.allapot.tabla.clear();
        kr.allapot.lepes = QStringLiteral("táblák létrehozása");
        kr.jelzes();
        for (const QString &sz : rendszer ? rendszerSzkriptek() : cegesSzkriptek()) {
            if (!ScriptFuttatas(cel, Szkript(cel.motor(), sz), false, &hiba))
                throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) táblái nem hozhatók létre.\r\n%2").arg(nev, okSzoveg(hiba)));
        }
        const QStringList celTablak = cel.tablak();

        // One snapshot for all tables of the database, so rows that refer to each other come from
        // the same moment even if someone is working on the source. It ends with this block.
        std::optional<Pillanatkep> pk;
        if (!pillanatban) pk.emplace(forras);
        QStringList forrasTablak = forras.tablak();
        // The engine's own bookkeeping table, present on an embedded source. Its content is
        // carried over by kulcsSzamlaloBeallitas and not as rows.
        forrasTablak.removeAll(QStringLiteral("SQLITE_SEQUENCE"));
        // The yearly totals are made on the target from the copied vouchers.
        forrasTablak.removeAll(QStringLiteral("PENZMOZGAS_EVOSSZEG"));
        // The two lists of tables have to match in both directions. A table unknown to the target
        // would be left behind unnoticed, and one missing from the source shows tables that are
        // not up to date; both stop the move before a row is copied.
        for (const QString &t : forrasTablak)
            if (!celTablak.contains(t))
                throw AthelyezesHiba(QStringLiteral("A forrás adatbázisban (%1) olyan tábla van, amelyet ez a programváltozat nem ismer: %2").arg(nev, t),
                                     tablaNev(nev, t));
        for (const QString &t : celTablak) {
            if (!forrasTablak.contains(t))
                throw AthelyezesHiba(QStringLiteral("A forrás adatbázisból (%1) hiányzik a(z) %2 tábla. Indítsa el a programot a forráson, hogy "
                                                    "a táblák frissüljenek, majd ismételje meg az áthelyezést!").arg(nev, t),
                                     tablaNev(nev, t));
            TablaAdat ta;
            ta.nev = t;
            ta.oszlopok = oszlopok(cel, t);
            QStringList celMezok, forrasMezok = forras.mezok(t);
            for (const Oszlop &o : ta.oszlopok) celMezok << o.nev;
            QStringList a = celMezok, b = forrasMezok;
            // Sorted before comparing, so fields in another order are fine, while a missing or an
            // extra one is refused.
            a.sort();
            b.sort();
            if (a != b)
                throw AthelyezesHiba(QStringLiteral("A forrás adatbázis (%1) %2 táblájának mezői eltérnek a programváltozatétól. Indítsa el a "
                                                    "programot a forráson, majd ismételje meg az áthelyezést!").arg(nev, t),
                                     tablaNev(nev, t));
            tablak.push_back(std::move(ta));
        }

        SorHash hash;
        for (TablaAdat &ta : tablak) {
            kr.allapot.tabla = ta.nev;
            kr.allapot.lepes = QStringLiteral("másolás");
            kr.allapot.sorok = 0;
            kr.jelzes();
            // The position of a whole-number column named ID, or -1. Tables without one have no
            // key counter to carry over.
            const int idOszlop = [&] {
                for (size_t i = 0; i < ta.oszlopok.size(); ++i)
                    if (ta.oszlopok[i].nev == u"ID" && ta.oszlopok[i].fajta == Egesz) return int(i);
                return -1;
            }();
            qint64 legnagyobb = 0;
            try {
                std::unique_ptr<Iro> iro;
                if (cel.motor() == Motor::Postgres) iro = std::make_unique<PgIro>(cel, ta.nev, ta.oszlopok);
                else iro = std::make_unique<SqliteIro>(cel, ta.nev, ta.oszlopok);
                // Reading, hashing and writing happen in the same pass, so a table is not held in
                // memory. The checksum is taken from the row as read, before the writer touches
                // it, and so describes the source and not the copy.
                tablaOlvasas(forras, ta.nev, ta.oszlopok, [&](const Sor &s) {
                    hash.hozzaad(s, ta.forras);
                    iro->sor(s);
                    if (idOszlop >= 0 && !s.null[size_t(idOszlop)]) {
                        qint64 id = 0;
                        const std::string &v = s.ertek[size_t(idOszlop)];
                        std::from_chars(v.data(), v.data() + v.size(), id);
                        legnagyobb = qMax(legnagyobb, id);
                    }
                    // hozzaad has already counted the current row, so the first report comes at
                    // row 50000 and a table with fewer rows gives none from here.
                    if (ta.forras.sorok % 50000 == 0) {
                        kr.allapot.sorok = ta.forras.sorok;
                        kr.jelzes();
                    }
                });
                // Has to come before the counter is set: on a server the connection is in copy
                // mode until now, and the rows are not accepted yet.
                iro->vege();
                // The larger of the highest id copied and the source's own counter. If the last
                // rows were deleted, the ids may end at 40 while the counter stands at 57; taking
                // 57 makes 58 the next key, so no key is handed out twice.
                if (idOszlop >= 0) kulcsSzamlaloBeallitas(cel, ta.nev, qMax(legnagyobb, kulcsSzamlalo(forras, ta.nev)));
            } catch (const AthelyezesHiba &) {
                throw;
            } catch (const ZskHiba &e) {
                KapcsolatVesztesTovabb();
                throw AthelyezesHiba(QStringLiteral("A(z) %1 adatbázis %2 táblájának másolása nem sikerült.\r\n%3").arg(nev, ta.nev, okSzoveg(e.szoveg())),
                                     tablaNev(nev, ta.nev));
            }
            kr.allapot.sorok = ta.forras.sorok;
            kr.jelzes();
        }
        // The source is not needed any more: its snapshot ends here.
        if (!rendszer && cel.motor() == Motor::Sqlite) {
            // On the embedded engine the indexes are made here, after the rows and inside the same
            // transaction. A server target gets them later on a session of its own.
            kr.allapot.tabla.clear();
            kr.allapot.lepes = QStringLiteral("indexek készítése");
            kr.jelzes();
            if (!ScriptFuttatas(cel, Szkript(cel.motor(), QStringLiteral("IndexekUpgrade")), false, &hiba))
                throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) indexei nem hozhatók létre.\r\n%2").arg(nev, okSzoveg(hiba)));
        }
        if (!rendszer) {
            try {
                // Needs the vouchers in place, so it stands after the loop that copies the tables.
                EvOsszegEllenorzes(cel);
            } catch (const ZskHiba &e) {
                KapcsolatVesztesTovabb();
                throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) éves összesítője nem készíthető el: %2").arg(nev, e.szoveg()));
            }
        }
        // The log's rows came as they were, hashes and all; its triggers and
        // (on the server) its own role come now, so the copy wrote no row of it.
        try {
            NaploEllenorzes(cel, rendszer, true);
        } catch (const ZskHiba &e) {
            KapcsolatVesztesTovabb();
            throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) változásnaplója nem készíthető el: %2").arg(nev, e.szoveg()));
        }
        tr.jovahagyas();
    }

    // The server builds the indexes on a second session while this one reads
    // the copy back: the two take turns on the processors instead of waiting.
    std::unique_ptr<IndexEpites> indexek;
    // Started after the commit, because another session does not see the new tables and their rows
    // before it. It is held by pointer so that a throw during the verification destroys it and
    // cancels the work.
    if (!rendszer && cel.motor() == Motor::Postgres) indexek = std::make_unique<IndexEpites>(kr.cel, celNev);

    // The copy as the target engine gives it back, against what was read.
    SorHash hash;
    for (const TablaAdat &ta : tablak) {
        kr.allapot.tabla = ta.nev;
        kr.allapot.lepes = QStringLiteral("ellenőrzés");
        kr.allapot.sorok = 0;
        kr.jelzes();
        Osszeg o;
        tablaOlvasas(cel, ta.nev, ta.oszlopok, [&](const Sor &s) { hash.hozzaad(s, o); });
        // The row count and both lanes have to agree. The message tells the two cases apart:
        // different counts speak for themselves, and with equal counts it adds that the contents
        // differ.
        if (!(o == ta.forras)) {
            throw AthelyezesHiba(QStringLiteral("A(z) %1 adatbázis %2 táblájának másolata eltér a forrástól (forrás: %3 sor, cél: %4 sor%5).")
                                     .arg(nev, ta.nev)
                                     .arg(ta.forras.sorok)
                                     .arg(o.sorok)
                                     .arg(o.sorok == ta.forras.sorok ? QStringLiteral(", eltérő tartalommal") : QString()),
                                 tablaNev(nev, ta.nev));
        }
    }
    // The copy verified: the move itself is the target log's next row, its chain going on from the source's head.
    try {
        // Must stay behind the verification. The row written here exists on the target alone, so
        // adding it earlier would make the log table's count and sum differ from the source's.
        const NaploFej fej = NaploFejLekerdezes(cel);
        NaploSajatIras(cel, {NaploEsemeny::Athelyezes(),
                            QStringLiteral("%1 → %2; a forrás: %3, %4; a napló feje ekkor: %5. sor")
                                .arg(MotorMegnevezes(kr.forras.szerver.motor), MotorMegnevezes(kr.cel.szerver.motor), kr.forras.szerver.szoveg, nev)
                                .arg(fej.sorszam),
                            QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("forras_motor"), MotorMegnevezes(kr.forras.szerver.motor)},
                                                                        {QStringLiteral("cel_motor"), MotorMegnevezes(kr.cel.szerver.motor)},
                                                                        {QStringLiteral("forras_szerver"), kr.forras.szerver.szoveg},
                                                                        {QStringLiteral("forras_adatbazis"), nev},
                                                                        {QStringLiteral("fej"), NaploFejSzoveg(fej)}})
                                                  .toJson(QJsonDocument::Compact)),
                            QStringLiteral("NAPLO")});
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) változásnaplójába az áthelyezés nem írható be: %2").arg(nev, e.szoveg()));
    }
    if (indexek) {
        kr.allapot.tabla.clear();
        kr.allapot.lepes = QStringLiteral("indexek készítése");
        kr.jelzes();
        // Waits for the server to finish. It is the last thing that can fail for a server
        // database, so when this function returns the copy is verified and indexed.
        indexek->vege(nev);
    }
    if (cel.motor() == Motor::Sqlite) {
        // Out of the write-ahead log, so the file moves to its name alone.
        cel.koteg(QStringLiteral("PRAGMA journal_mode=DELETE"));
    }
}

// The databases made on the target so far, removed again unless the move
// completes. A server database goes even if a session is still on it.
class CelAdatbazisok {
public:
    // The list of leftovers is a reference to the one in Kornyezet, which has to outlive this
    // object: the destructor fills it and TelepitesAthelyezes reads it for the message.
    CelAdatbazisok(const KapcsolatAdatok &cel, QStringList &maradt) : m_cel(cel), m_maradt(maradt) {}
    ~CelAdatbazisok()
    {
        // Starts from the names still held; entries that are empty by now are passed over.
        QStringList nevek;
        for (auto &b : m_lista)
            if (!b->ures()) nevek << b->nev();
        if (m_cel.szerver.motor == Motor::Postgres) {
            // Runs in a destructor, often while another exception is on its way, so nothing may
            // leave it. It opens a fresh connection rather than relying on one the failure may
            // have broken.
            try {
                Kapcsolat k(KapcsolatSzerep::Szerver, qtNev("takaritas"));
                if (k.kapcsolodas(m_cel, QStringLiteral("postgres"))) {
                    for (auto &b : m_lista) {
                        if (b->ures()) continue;
                        if (k.probal(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(Azonosito(b->nev())))) {
                            // A name leaves the list when its DROP succeeded. If the server cannot
                            // be reached at all, the whole list remains and is reported.
                            nevek.removeAll(b->nev());
                            b->elengedes();
                        }
                    }
                }
            } catch (...) {
                // What is left carries a temporary name no company uses; the message names it.
            }
            for (auto &b : m_lista) b->elengedes();
            m_maradt = nevek;
        } else {
            // For embedded files the entries are destroyed first, and the disk is looked at
            // afterwards: a file still there is one to report.
            m_lista.clear();
            for (const QString &n : std::as_const(nevek))
                if (QFileInfo::exists(AdatbazisFajl(m_cel.adatmappa, n))) m_maradt << n;
        }
        m_lista.clear();
    }
    BetoltottMentes &uj(const QString &nev)
    {
        // Held by pointer, so the references given out stay valid while the list grows; the list
        // of the exchange keeps such addresses until the end.
        m_lista.push_back(std::make_unique<BetoltottMentes>());
        m_lista.back()->atvetel(m_cel, nev);
        return *m_lista.back();
    }
    // The index is the position in the list of database names, since athelyezes adds one entry per
    // name in that order.
    BetoltottMentes &operator[](size_t i) { return *m_lista[i]; }

private:
    KapcsolatAdatok m_cel;
    QStringList &m_maradt;
    std::vector<std::unique_ptr<BetoltottMentes>> m_lista;
};

QString helyLeiras(const KapcsolatAdatok &a)
{
    if (a.szerver.motor == Motor::Sqlite) return QStringLiteral("beépített adatbázis, ") + QDir::toNativeSeparators(a.adatmappa);
    return QStringLiteral("PostgreSQL, %1:%2").arg(a.szerver.pgHoszt).arg(a.szerver.pgPort);
}

bool ugyanaz(const KapcsolatAdatok &a, const KapcsolatAdatok &b)
{
    // Guards against replacing the source with a copy of itself. Folders are compared as absolute
    // paths, servers by host and port with letter case ignored; the login does not count.
    if (a.szerver.motor != b.szerver.motor) return false;
    if (a.szerver.motor == Motor::Sqlite) return QDir(a.adatmappa).absolutePath() == QDir(b.adatmappa).absolutePath();
    return a.szerver.pgHoszt.compare(b.szerver.pgHoszt, Qt::CaseInsensitive) == 0 && a.szerver.pgPort == b.szerver.pgPort;
}

QString celKapcsolodasHiba(const KapcsolatAdatok &cel, const QString &ok)
{
    // From the particular to the general: a missing password, then a refused login, then
    // everything else on a server as unreachable. A missing password is singled out because the
    // caller can ask for it. An embedded target gets the engine's reason as it came.
    const QString kis = ok.toLower();
    if (cel.szerver.motor == Motor::Postgres && jelszoHianyzik(ok))
        return QStringLiteral("A cél kiszolgáló (%1) jelszót kér a(z) %2 bejelentkezéshez, de a cél jelszava nincs megadva.")
            .arg(helyLeiras(cel), cel.felhasznalo);
    if (cel.szerver.motor == Motor::Postgres
        && (kis.contains(QStringLiteral("authentication failed")) || kis.contains(QStringLiteral("no pg_hba.conf entry"))
            || (kis.contains(QStringLiteral("role")) && kis.contains(QStringLiteral("does not exist")))))
        return QStringLiteral("A cél kiszolgáló (%1) nem fogadta el a bejelentkezést (%2). Ellenőrizze a felhasználónevet és a jelszót!")
            .arg(helyLeiras(cel), cel.felhasznalo);
    if (cel.szerver.motor == Motor::Postgres)
        return QStringLiteral("A cél kiszolgáló (%1) nem érhető el. Ellenőrizze a kiszolgáló nevét, a portot és a hálózatot!\r\n\r\n%2")
            .arg(helyLeiras(cel), okSzoveg(ok));
    return QStringLiteral("A cél adatmappa nem használható: %1").arg(ok.trimmed());
}

// Who else works on the target databases `nevek`: one line per database, with
// the workstations' addresses (or logins, where the server does not show them).
QStringList celMunkamenetek(Kapcsolat &celSzerver, const QStringList &nevek)
{
    QStringList r;
    // Embedded files have no list of sessions, so the names of the databases in use are all that
    // can be told.
    if (celSzerver.motor() == Motor::Sqlite) {
        for (const QString &n : MasikProgramHasznalja(celSzerver.adatok().adatmappa, nevek)) r << n;
        return r;
    }
    const std::vector<MasikKapcsolat> masok = MasikKapcsolatok(celSzerver, nevek);
    for (const QString &n : nevek) {
        QStringList kik;
        int db = 0;
        for (const MasikKapcsolat &m : masok) {
            if (m.adatbazis != n) continue;
            // Counts the sessions, while the list beside it holds each address once: three
            // sessions from two workstations read as 3 connections with two addresses.
            ++db;
            const QString ki = m.cim.isEmpty() ? m.felhasznalo : m.cim;
            if (!ki.isEmpty() && !kik.contains(ki)) kik << ki;
        }
        if (db > 0) r << QStringLiteral("%1: %2 kapcsolat (%3)").arg(n).arg(db).arg(kik.join(QStringLiteral(", ")));
    }
    return r;
}

QString hasznaljakSzoveg(const KapcsolatAdatok &cel, const QStringList &munkamenetek)
{
    return QStringLiteral("A célon (%1) lecserélendő adatbázisokat más munkaállomás vagy program használja:\r\n%2\r\n\r\n"
                          "Lépjen ki a programból minden más munkaállomáson, majd ismételje meg az áthelyezést! A célon lévő adatok nem változtak.")
        .arg(helyLeiras(cel), munkamenetek.join(QStringLiteral("\r\n")));
}

// The checks that can refuse the move run before a database is created on the target, and the
// names change at the very end, so a failure on the way leaves the target's own databases as they
// were. The occupied names go into e.foglalt even when the move is refused, which lets the caller
// ask for consent and call again with csere set.
void athelyezes(Kornyezet &kr, bool csere, AthelyezesEredmeny &e)
{
    if (ugyanaz(kr.forras, kr.cel)) throw AthelyezesHiba(QStringLiteral("A forrás és a cél ugyanaz az adattároló (%1).").arg(helyLeiras(kr.cel)));

    QString hiba;
    // Stays open for the whole move: the checks, the creation of the databases and the final
    // exchange go through it, while the rows travel on connections of their own.
    Kapcsolat celSzerver(KapcsolatSzerep::Szerver, qtNev("celszerver"));
    if (!celSzerver.kapcsolodas(kr.cel, QStringLiteral("postgres"), &hiba))
        throw AthelyezesHiba(celKapcsolodasHiba(kr.cel, hiba), QString(),
                             jelszoHianyzik(hiba) ? AthelyezesEredmeny::Oldal::Cel : AthelyezesEredmeny::Oldal::Nincs);
    if (celSzerver.motor() == Motor::Postgres
        && !celSzerver.egyErtek(QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        throw AthelyezesHiba(QStringLiteral("A(z) %1 bejelentkezésnek nincs joga adatbázist létrehozni a cél kiszolgálón (%2). "
                                            "Adja meg a CREATEDB jogot, vagy válasszon másik bejelentkezést!").arg(kr.cel.felhasznalo, helyLeiras(kr.cel)));

    // The company list is read in the snapshot the system database is copied
    // from: a company added meanwhile is in neither, one in the list is in both.
    Kapcsolat forrasRendszer(KapcsolatSzerep::Rendszer, qtNev("forrasrendszer"));
    if (!forrasRendszer.kapcsolodas(kr.forras, RendszerAdatbazisNev(), &hiba)) {
        // Reported apart from the other failures and marked with the source's side, so the caller
        // knows whose password to ask for.
        if (kr.forras.szerver.motor == Motor::Postgres && jelszoHianyzik(hiba))
            throw AthelyezesHiba(QStringLiteral("A forrás kiszolgáló (%1) jelszót kér a(z) %2 bejelentkezéshez, de a forrás jelszava nincs megadva.")
                                     .arg(helyLeiras(kr.forras), kr.forras.felhasznalo),
                                 QString(), AthelyezesEredmeny::Oldal::Forras);
        throw AthelyezesHiba(QStringLiteral("A forrás rendszeradatbázisa nem nyitható meg (%1).\r\n%2").arg(helyLeiras(kr.forras), okSzoveg(hiba)));
    }
    // The settings have to be made here, because adatbazisMasolas takes this connection as it is
    // and does not set them on a source it was given.
    if (forrasRendszer.motor() == Motor::Postgres) forrasRendszer.koteg(QStringLiteral("SET DateStyle TO 'ISO, YMD'; SET extra_float_digits TO 3"));
    Pillanatkep rendszerKep(forrasRendszer);
    const QStringList nevek = TelepitesAdatbazisai(forrasRendszer);
    // Roles exist on a server target alone, and an empty prefix means that they were not asked
    // for. Whether they can be moved is checked now, before the long copy.
    const bool szerepkorok = celSzerver.motor() == Motor::Postgres && !kr.szerepkorElotag.isEmpty();
    if (szerepkorok) {
        if (const QString ok = SzerepkorokAthelyezhetok(celSzerver, forrasRendszer); !ok.isEmpty()) throw AthelyezesHiba(ok);
    }

    for (const QString &n : nevek)
        if (AdatbazisLetezik(celSzerver, n)) e.foglalt << n;
    if (!e.foglalt.isEmpty() && !csere)
        throw AthelyezesHiba(QStringLiteral("A célon (%1) már van ennek a telepítésnek adatbázisa: %2.\r\n"
                                            "Ezeket csak kifejezett megerősítés után lehet lecserélni.").arg(helyLeiras(kr.cel), e.foglalt.join(QStringLiteral(", "))));
    // Replacing drops and renames them: refused now rather than after the whole copy.
    if (celSzerver.motor() == Motor::Postgres)
        for (const QString &n : std::as_const(e.foglalt))
            if (!celSzerver.egyErtek(QStringLiteral("SELECT pg_has_role(current_user, datdba, 'MEMBER') "
                                                    "OR (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) "
                                                    "FROM pg_database WHERE datname = ?"), {n}).toBool())
                throw AthelyezesHiba(QStringLiteral("A(z) %1 bejelentkezés nem cserélheti le a cél kiszolgálón (%2) a(z) %3 adatbázist, "
                                                    "mert nem a tulajdonosa. Jelentkezzen be az adatbázis tulajdonosaként!")
                                         .arg(kr.cel.felhasznalo, helyLeiras(kr.cel), n));
    // Signed-in workstations are not cut off: the replacement waits until they sign out.
    const QStringList munkamenetek = celMunkamenetek(celSzerver, e.foglalt);
    if (!munkamenetek.isEmpty())
        throw AthelyezesHiba(hasznaljakSzoveg(kr.cel, munkamenetek));

    // The next checks concern files: another program may have them open, or they may be damaged. A
    // server source is protected from changes by its snapshots instead.
    if (kr.forras.szerver.motor == Motor::Sqlite) {
        const QStringList foglalt = MasikProgramHasznalja(kr.forras.adatmappa, nevek);
        if (!foglalt.isEmpty())
            throw AthelyezesHiba(QStringLiteral("A forrás adatbázisait egy másik futó program használja: %1.\r\n"
                                                "Lépjen ki minden más munkaállomáson és programban, majd ismételje meg az áthelyezést!")
                                     .arg(foglalt.join(QStringLiteral(", "))));
        // A damaged file is not carried over: its rows could not all be read.
        kr.allapot.adatbazisokSzama = int(nevek.size());
        for (int i = 0; i < nevek.size(); ++i) {
            const QString &n = nevek[i];
            kr.allapot.adatbazis = n;
            kr.allapot.adatbazisSorszam = i + 1;
            kr.allapot.lepes = QStringLiteral("épségellenőrzés");
            kr.jelzes();
            Kapcsolat k(KapcsolatSzerep::Ceges, qtNev("epseg"));
            if (!k.kapcsolodas(kr.forras, n, &hiba))
                throw AthelyezesHiba(QStringLiteral("A forrás adatbázis (%1) nem nyitható meg: %2").arg(n, hiba.section(u'\n', 0, 0).left(300)));
            // quick_check answers with the single row "ok" for a sound file and otherwise with one
            // row per problem, joined here with "; ". An error during the check becomes the result
            // too, so it also counts as damage. The message shows the first problem alone.
            QString eredmeny;
            try {
                QSqlQuery q = k.lekerdezes(QStringLiteral("PRAGMA quick_check"));
                while (q.next()) eredmeny += (eredmeny.isEmpty() ? QString() : QStringLiteral("; ")) + q.value(0).toString();
            } catch (const AdatbazisHiba &ex) {
                KapcsolatVesztesTovabb();
                eredmeny = ex.szoveg();
            }
            if (eredmeny != u"ok")
                throw AthelyezesHiba(QStringLiteral("A forrás adatbázis (%1) nem ment át az épségellenőrzésen: a fájl sérült, ezért nem helyezhető át. "
                                                    "Állítsa helyre a legutóbbi mentésből, vagy javíttassa ki!\r\nRészletek: %2")
                                         .arg(n, eredmeny.section(QStringLiteral("; "), 0, 0).simplified().left(200)));
        }
    }

    // From here on an exception destroys this object, which removes the databases made so far and
    // leaves the names it could not remove in kr.maradt.
    CelAdatbazisok keszult(kr.cel, kr.maradt);
    // From the final name to the temporary one, needed for the rights, which are set while the
    // databases still have their temporary names.
    QHash<QString, QString> ideiglenesNevek;
    kr.allapot.adatbazisokSzama = int(nevek.size());
    for (int i = 0; i < nevek.size(); ++i) {
        kr.allapot.adatbazis = nevek[i];
        kr.allapot.adatbazisSorszam = i + 1;
        kr.allapot.tabla.clear();
        kr.allapot.lepes = QStringLiteral("létrehozás");
        kr.jelzes();
        // The copy grows under a name of its own, so an existing database of the same company can
        // be used again unchanged if the move stops.
        const QString ideiglenes = IdeiglenesAdatbazisNev('m');
        if (!AdatbazisLetrehozas(celSzerver, ideiglenes, &hiba)) {
            // Whatever the engine left of it goes too.
            keszult.uj(ideiglenes);
            throw AthelyezesHiba(QStringLiteral("A cél adatbázis (%1) nem hozható létre.\r\n%2").arg(nevek[i], okSzoveg(hiba)));
        }
        // Registered before the copying starts, so that a failure inside adatbazisMasolas already
        // finds it in the list to be removed.
        keszult.uj(ideiglenes);
        ideiglenesNevek.insert(nevek[i], ideiglenes);
        // The first name is the system database, as TelepitesAdatbazisai puts it first, and it is
        // read through the connection whose snapshot gave the list. The others get connections of
        // their own.
        adatbazisMasolas(kr, nevek[i], ideiglenes, i == 0 ? &forrasRendszer : nullptr);
    }
    if (szerepkorok) {
        // The users' roles and the rights on the server are in place before the databases take their names.
        kr.allapot.adatbazis.clear();
        kr.allapot.tabla.clear();
        kr.allapot.lepes = QStringLiteral("szerepkörök és jogosultságok beállítása");
        kr.jelzes();
        try {
            // The function passed in translates a final name to the temporary one the database has
            // at this moment; a name not in the map is returned unchanged.
            e.szerepkorok = TelepitesJogainakAlkalmazasa(kr.cel, kr.szerepkorElotag, TelepitesJogMod::Athelyezes, [&](const QString &n) { return ideiglenesNevek.value(n, n); });
        } catch (const AthelyezesHiba &) {
            throw;
        } catch (const ZskHiba &ex) {
            KapcsolatVesztesTovabb();
            throw AthelyezesHiba(QStringLiteral("A szerepkörök és jogosultságok beállítása a cél kiszolgálón nem sikerült.\r\n%1").arg(okSzoveg(ex.szoveg())));
        }
    }

    kr.allapot.tabla.clear();
    kr.allapot.lepes = QStringLiteral("átnevezés");
    kr.jelzes();
    std::vector<CsereTetel> tetelek;
    // Pairs each final name with the copy at the same position. The addresses point into keszult,
    // which must not be cleared before the exchange is over.
    for (int i = 0; i < nevek.size(); ++i) tetelek.push_back({nevek[i], &keszult[size_t(i)]});
    bool hasznalatban = false;
    if (!AdatbazisCsere(celSzerver, tetelek, &hiba, &hasznalatban)) {
        if (hasznalatban) {
            // Someone signed in while the copy ran.
            const QStringList most = celMunkamenetek(celSzerver, e.foglalt);
            throw AthelyezesHiba(most.isEmpty() ? QStringLiteral("A célon lecserélendő adatbázisokat egy másik program használja; a csere nem történt meg.")
                                                : hasznaljakSzoveg(kr.cel, most));
        }
        throw AthelyezesHiba(QStringLiteral("A másolatok nem kaphatták meg a végleges nevüket.\r\n%1").arg(okSzoveg(hiba)));
    }
    // Filled in after the exchange has succeeded, so a list of names here means that they are in
    // place.
    e.adatbazisok = nevek;
}

#ifdef Q_OS_LINUX
// The files of the locks other processes hold, as "major:minor:inode" the way /proc/locks writes them.
QSet<QString> masokZarai()
{
    QSet<QString> r;
    QFile f(QStringLiteral("/proc/locks"));
    // If the file cannot be read the set is empty, and no database then counts as used by others.
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QString en = QString::number(::getpid());
    for (const QByteArray &sor : f.readAll().split('\n')) {
        const QList<QByteArray> m = sor.simplified().split(' ');
        // "1: POSIX ADVISORY READ 1234 08:01:5678 128 128"; a waiting lock has "->" in front.
        int i = m.size() > 1 && m[1] == "->" ? 2 : 1;
        if (m.size() < i + 6) continue;
        // With the example line i is 1, the process is field 4 (1234) and the file is field 5
        // (08:01:5678). The arrow of a waiting lock pushes both one further, which i = 2 makes up
        // for.
        const QString pid = QString::fromLatin1(m[i + 3]);
        // The locks of this program are left out; its own open connections would otherwise make
        // the databases look occupied.
        if (pid == en) continue;
        r.insert(QString::fromLatin1(m[i + 4]).toLower());
    }
    return r;
}

QString inodeKulcs(const QString &fajl)
{
    struct stat st {};
    // A file that does not exist has no key; the caller treats the empty text as not locked.
    if (::stat(QFile::encodeName(fajl).constData(), &st) != 0) return QString();
    // Has to match the form in /proc/locks exactly: the device numbers in hexadecimal with at
    // least two digits, the inode in decimal. Device 8, 1 and inode 5678 give "08:01:5678".
    return QStringLiteral("%1:%2:%3").arg(major(st.st_dev), 2, 16, QLatin1Char('0')).arg(minor(st.st_dev), 2, 16, QLatin1Char('0')).arg(st.st_ino);
}
#endif

} // namespace

QByteArray AthelyezesKanonikus(char fajta, const QByteArray &ertek, bool *ok)
{
    // Gives the conversion used by the copy to callers outside. An empty result may be an empty
    // text as well as a refused value, so the two are told apart by ok alone.
    std::string ki;
    const bool j = kanonikus(fajta, ertek.constData(), size_t(ertek.size()), ki);
    if (ok) *ok = j;
    return j ? QByteArray::fromStdString(ki) : QByteArray();
}

QStringList TelepitesAdatbazisai(Kapcsolat &rendszer)
{
    // The system database has to stay first: athelyezes copies the first name from the snapshot it
    // already holds.
    QStringList r{RendszerAdatbazisNev()};
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ADATBAZIS FROM CEGEK ORDER BY ID"));
    while (q.next()) {
        const QString n = q.value(0).toString().trimmed();
        // Names are trimmed, and invalid ones are skipped without an error. Two companies with the
        // same name, letter case ignored, give one entry, so a database is not copied twice.
        if (ErvenyesAdatbazisNev(n) && !r.contains(n, Qt::CaseInsensitive)) r << n;
    }
    return r;
}

QStringList MasikProgramHasznalja(const QString &adatmappa, const QStringList &nevek)
{
    QStringList r;
#ifdef Q_OS_LINUX
    // Every connection holds a lock on the database's write-ahead log index
    // while it is open; the locks of this process are not counted.
    const QSet<QString> zarak = masokZarai();
    for (const QString &n : nevek) {
        const QString fajl = AdatbazisFajl(adatmappa, n);
        // The file itself and the "-shm" file beside it are both looked up, and one locked file is
        // enough for the name to be listed once.
        for (const QString &f : {fajl, fajl + QStringLiteral("-shm")}) {
            const QString k = inodeKulcs(f);
            if (!k.isEmpty() && zarak.contains(k)) {
                r << n;
                break;
            }
        }
    }
#else
    // On other systems nothing is examined and the list stays empty.
    Q_UNUSED(adatmappa);
    Q_UNUSED(nevek);
#endif
    return r;
}

AthelyezesEredmeny TelepitesAthelyezes(const KapcsolatAdatok &forras, const KapcsolatAdatok &cel, bool csere, const AthelyezesJelzo &jelzo,
                                       const QString &szerepkorElotag)
{
    // Failures of the program's own kind do not leave this function as exceptions; they end up in
    // this result, with a text for the user in hiba.
    AthelyezesEredmeny e;
    Kornyezet kr{forras, cel, jelzo, szerepkorElotag, {}, {}};
    Homokora h;
    // The folders of an embedded target that the move makes, the deepest first.
    QStringList ujMappak;
    // Noted before the move, since afterwards it could not be told which folders were there
    // already. For /a/b/c with only /a existing the list is /a/b/c, then /a/b; in that order each
    // folder can be removed once the one inside it is gone.
    if (cel.szerver.motor == Motor::Sqlite && !cel.adatmappa.trimmed().isEmpty())
        for (QFileInfo fi(QDir::cleanPath(QFileInfo(cel.adatmappa).absoluteFilePath())); !fi.exists() && !fi.isRoot(); fi = QFileInfo(fi.absolutePath()))
            ujMappak << fi.absoluteFilePath();
    QString hiba, ok;
    try {
        athelyezes(kr, csere, e);
        e.sikerult = true;
    } catch (const AthelyezesHiba &ex) {
        // The text is complete as it is. The other handler has an engine's message in hand and has
        // to add the place and a cause in the user's words.
        ok = ex.szoveg();
        e.tabla = ex.tabla();
        e.hianyzoJelszo = ex.hianyzoJelszo();
    } catch (const ZskHiba &ex) {
        // Every connection here is the move's own: a lost one ends the move, not the program's work.
        const auto *ab = dynamic_cast<const AdatbazisHiba *>(&ex);
        // A failure of the storage is not a lost connection even if it is marked as one: it gets
        // its own text and not the advice about servers.
        e.kapcsolatMegszakadt = ab && ab->kapcsolatMegszakadt() && !ab->taroloHiba();
        // The progress state still holds the database and the table being worked on when the
        // exception came, which gives the place of the failure.
        QString hol = kr.allapot.adatbazis;
        if (!kr.allapot.tabla.isEmpty()) {
            e.tabla = tablaNev(kr.allapot.adatbazis, kr.allapot.tabla);
            hol = e.tabla;
        }
        // A failed embedded file says its cause in full already.
        ok = (hol.isEmpty() ? QString() : QStringLiteral("Hely: ") + hol + QStringLiteral("\r\n"))
            + (ab && ab->taroloHiba() ? ex.szoveg() : okSzoveg(ex.szoveg()));
    }
    // On success the new folders stay, as they hold the moved databases.
    if (e.sikerult) return e;
    // A failed move leaves no folder of its own behind; one that holds anything stays.
    for (const QString &m : std::as_const(ujMappak)) QDir().rmdir(m);
    e.adatbazisok.clear();
    if (e.kapcsolatMegszakadt) {
        // The exception does not say which side was lost, so each side that is a server is named,
        // joined with "or" when both are.
        QStringList kiszolgalok;
        if (forras.szerver.motor == Motor::Postgres) kiszolgalok << QStringLiteral("a forrás (%1)").arg(helyLeiras(forras));
        if (cel.szerver.motor == Motor::Postgres) kiszolgalok << QStringLiteral("a cél (%1)").arg(helyLeiras(cel));
        hiba = kiszolgalok.isEmpty() ? QStringLiteral("Az áthelyezés leállt, mert megszakadt a kapcsolat az adatbázissal. ")
                                     : QStringLiteral("Az áthelyezés leállt, mert megszakadt a kapcsolat %1 kiszolgálóval. ").arg(kiszolgalok.join(QStringLiteral(" vagy ")));
    } else {
        hiba = QStringLiteral("Az áthelyezés nem sikerült. ");
    }
    // Tells the user whether there is something to clean up by hand: the names in kr.maradt are
    // those the destructor of CelAdatbazisok could not remove, and it has run by now.
    hiba += kr.maradt.isEmpty()
        ? QStringLiteral("A forrás változatlan, a célon nem maradt félkész adatbázis.")
        : QStringLiteral("A forrás változatlan. A célon ideiglenes adatbázis maradt, amelyet nem sikerült törölni: %1. Egyetlen cég sem használja; "
                         "amint a cél ismét elérhető, törölhető.").arg(kr.maradt.join(QStringLiteral(", ")));
    e.hiba = hiba + QStringLiteral("\r\n\r\n") + ok;
    return e;
}

} // namespace zsk
