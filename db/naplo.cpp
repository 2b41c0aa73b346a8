/*
 * Keeps the change log, the table NAPLO, where the hash of a row covers its own fields and the
 * hash before it. On the embedded engine the triggers built here call SQL functions that append
 * the rows, so a connection needs those functions registered before it writes a followed table; on
 * the server the database's own trigger functions do this. NaploEllenorzes makes, updates or
 * repairs these objects in one transaction. NaploEllenorzesFuttatas walks the chain, holds it
 * against heads known from elsewhere, compares the data with the last logged states and logs its
 * result.
 */
#include "naplo.h"
#include "adatbazis.h"
#include "beallitasok.h"
#include "kapcsolat.h"
#include "ora.h"
#include "szerepkorok.h"
#include "szkriptek.h"
#include "szoveg.h"
#include "uzenet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimeZone>
#include <QUuid>

#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace zsk {

namespace {

// --- Who works where ---

struct KornyezetTar {
    // Guards k; the counter beside it is atomic and is read without this lock.
    std::mutex zar;
    // Until NaploKornyezetBeallitas is first called, rows carry this machine's host name in
    // capitals, with no user and no company.
    NaploKornyezet k{QString(), QSysInfo::machineHostName().toUpper(), QString()};
    // Grows by one with every setting of the environment, so whoever remembers the last number
    // seen can tell that something changed without comparing the texts. It starts at 1, so a
    // remembered 0 counts as changed.
    std::atomic<int> generacio{1};
};

KornyezetTar &kornyezet()
{
    // Built at the first call, which C++ makes once even when several threads arrive together.
    static KornyezetTar t;
    return t;
}

// --- SHA-256 ---

const EVP_MD *sha256()
{
    // Fetched once and kept for the whole run; a lookup by name at the start of every digest would
    // cost time for each row.
    static EVP_MD *md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md;
}

// One digest context used over and over: kezdes, then adat as often as needed, then vege. A new
// kezdes starts from nothing. It cannot be copied, because two objects would free the same
// context.
class Osszegzo {
public:
    Osszegzo() : m_ctx(EVP_MD_CTX_new()) {}
    ~Osszegzo() { EVP_MD_CTX_free(m_ctx); }
    Osszegzo(const Osszegzo &) = delete;
    Osszegzo &operator=(const Osszegzo &) = delete;
    void kezdes() { EVP_DigestInit_ex2(m_ctx, sha256(), nullptr); }
    void adat(const void *p, size_t n) { EVP_DigestUpdate(m_ctx, p, n); }
    // The digest in lower-case hexadecimal, 64 characters.
    void vege(char *hex)
    {
        static const char jegyek[] = "0123456789abcdef";
        unsigned char d[32];
        unsigned int n = 0;
        EVP_DigestFinal_ex(m_ctx, d, &n);
        for (int i = 0; i < 32; ++i) {
            // The high half of the byte comes first: 0xA7 becomes a, then 7. No closing zero is
            // written, so callers always pass the length 64 along.
            hex[2 * i] = jegyek[d[i] >> 4];
            hex[2 * i + 1] = jegyek[d[i] & 15];
        }
    }

private:
    EVP_MD_CTX *m_ctx;
};

Osszegzo &szalOsszegzo()
{
    // Each thread has its own context, so hashing needs no lock and allocates none per row.
    thread_local Osszegzo o;
    return o;
}

// The columns from SORSZAM to UTANA in the order of kOszlopok; HASH, the fifteenth, is the result
// and stays out. Another number or order of fields would give every stored row a different hash,
// and the check would call the log broken from row 1.
constexpr int kMezok = 14;

// The content's fields in canonical order, whole numbers already as decimal text.
struct Mezok {
    // Only views: the buffers behind them must live until hashSzamitas has returned.
    std::string_view m[kMezok];
};

// The canonical content of the fields, built in one buffer: one digest update, not two per field.
void tartalomEpites(std::string &t, const Mezok &m)
{
    t.clear();
    // Each field goes in as its length in bytes, a colon and the bytes themselves. The fields "ab"
    // and "c" give 2:ab1:c while "a" and "bc" give 1:a2:bc, so text moved from one field to the
    // next changes the hash. An empty field is 0: and still takes its place.
    for (const std::string_view &v : m.m) {
        // A 64-bit length has at most 20 digits, so the colon after them always fits.
        char hossz[24];
        const auto r = std::to_chars(hossz, hossz + sizeof hossz, v.size());
        *r.ptr = ':';
        // The + 1 takes along the colon just written after the last digit.
        t.append(hossz, size_t(r.ptr - hossz) + 1);
        t.append(v.data(), v.size());
    }
}

// The row's HASH after `elozo` (64 characters) into `ki` (64 characters).
void hashSzamitas(std::string_view elozo, const Mezok &m, char *ki)
{
    // Kept per thread so that its memory is used again for the next row; long JSON texts would
    // otherwise mean a new allocation each time.
    thread_local std::string t;
    tartalomEpites(t, m);
    Osszegzo &o = szalOsszegzo();
    // The first of two digests: the content alone, turned into 64 hexadecimal characters.
    o.kezdes();
    o.adat(t.data(), t.size());
    char tartalom[64];
    o.vege(tartalom);
    // The second digest covers the previous hash and then the content's digest, both as text. The
    // same context serves again, so the first digest has to be finished with vege before this
    // point. Because elozo takes part, changing an early row changes every hash after it.
    o.kezdes();
    o.adat(elozo.data(), elozo.size());
    o.adat(tartalom, sizeof tartalom);
    o.vege(ki);
}

// The decimal text of a number together with the buffer it stands in. The view v points into b of
// the same object, so a Szam is used where it was made; the view of a copy would still point into
// the first one.
struct Szam {
    char b[24];
    std::string_view v;
    explicit Szam(qint64 n)
    {
        const auto r = std::to_chars(b, b + sizeof b, n);
        v = std::string_view(b, size_t(r.ptr - b));
    }
};

// --- The embedded engine's collection of renumbered vouchers ---

// The numbers the vouchers of a desk's year had and took, and how far they moved.
struct Tartomany {
    // While darab is 0 the other numbers mean nothing; sqliteSorszamValtozas fills them with the
    // first voucher.
    qint64 tol = 0, ig = 0, darab = 0;
    qint64 regiTol = 0, regiIg = 0;
    qint64 eltolasMin = 0, eltolasMax = 0;
};

// "3." for one number, "1–30." for a range.
QString szamokSzoveg(qint64 tol, qint64 ig) { return tol == ig ? QStringLiteral("%1.").arg(tol) : QStringLiteral("%1–%2.").arg(tol).arg(ig); }

// "+1", "-3", and for moves of different lengths "-1…+1".
QString eltolasSzoveg(qint64 min, qint64 max)
{
    // A negative number brings its own sign, so only the plus is added; 0 stays bare.
    auto elojeles = [](qint64 n) { return n > 0 ? u'+' + QString::number(n) : QString::number(n); };
    return min == max ? elojeles(min) : elojeles(min) + u'…' + elojeles(max);
}

struct Gyujto {
    // How many NaploAtsorszamozas objects are alive on the connection, one inside the other. The
    // collector goes with the last of them.
    int melyseg = 1;
    // desk -> year -> the numbers the vouchers took
    std::map<qint64, std::map<int, Tartomany>> penztarak;
};

std::mutex &gyujtoZar()
{
    static std::mutex z;
    return z;
}

std::unordered_map<sqlite3 *, std::shared_ptr<Gyujto>> &gyujtok()
{
    // The key is the engine's own handle, because that is what an SQL function can learn of its
    // connection. The map is read and changed only while gyujtoZar is held.
    static std::unordered_map<sqlite3 *, std::shared_ptr<Gyujto>> g;
    return g;
}

// --- The functions of the embedded engine ---

std::string_view ertekSzoveg(sqlite3_value *v, char *puffer)
{
    // The text of an SQL value as it enters the hash. NULL gives the empty field, the same as an
    // empty text. A whole number is written into puffer, which must have 24 bytes; any other value
    // is lent by the engine, so the view holds only as long as the argument does.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const auto r = std::to_chars(puffer, puffer + 24, sqlite3_value_int64(v));
        return std::string_view(puffer, size_t(r.ptr - puffer));
    }
    default: {
        // The text is asked for before its length: the first call may convert the value, and the
        // length has to be that of the converted text.
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return p ? std::string_view(p, size_t(sqlite3_value_bytes(v))) : std::string_view();
    }
    }
}

void sqliteHash(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The previous hash comes first, then the 14 fields, 15 in all.
    if (argc != kMezok + 1) {
        sqlite3_result_error(ctx, "NAPLO_HASH: wrong number of arguments", -1);
        return;
    }
    char elozoPuffer[24];
    const std::string_view elozo = ertekSzoveg(argv[0], elozoPuffer);
    // A buffer for each argument, since the views in m point into them until the hash is ready.
    char pufferek[kMezok][24];
    Mezok m;
    for (int i = 0; i < kMezok; ++i) m.m[i] = ertekSzoveg(argv[i + 1], pufferek[i]);
    char ki[64];
    hashSzamitas(elozo, m, ki);
    // SQLITE_TRANSIENT makes the engine take a copy at once; ki is gone when this function
    // returns.
    sqlite3_result_text(ctx, ki, 64, SQLITE_TRANSIENT);
}

void sqliteSzoveg(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// The time of a row: UTC in the log's one fixed form.
QString idoMost() { return ora().most().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z'; }

void sqliteIdo(sqlite3_context *ctx, int, sqlite3_value **) { sqliteSzoveg(ctx, idoMost()); }

// These three ask for the environment at the moment of the call, so after another sign-in the next
// row already carries the new user, with nothing registered again.
void sqliteFelhasznalo(sqlite3_context *ctx, int, sqlite3_value **) { sqliteSzoveg(ctx, NaploKornyezetLekerdezes().felhasznalo); }
void sqliteGep(sqlite3_context *ctx, int, sqlite3_value **) { sqliteSzoveg(ctx, NaploKornyezetLekerdezes().gep); }
void sqliteCeg(sqlite3_context *ctx, int, sqlite3_value **) { sqliteSzoveg(ctx, NaploKornyezetLekerdezes().ceg); }

// NAPLO_SORSZAMVALTOZAS(penztarid, datum, regi, uj): 1 while a renumbering of
// the program collects on this connection (the number is counted in), else 0.
void sqliteSorszamValtozas(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    std::shared_ptr<Gyujto> g;
    {
        // The lock covers only the search. The shared pointer taken here keeps the collector alive
        // afterwards, even if its entry is removed from the map.
        std::lock_guard z(gyujtoZar());
        const auto i = gyujtok().find(sqlite3_context_db_handle(ctx));
        if (i != gyujtok().end()) g = i->second;
    }
    if (!g) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const qint64 regi = sqlite3_value_int64(argv[2]);
    const qint64 uj = sqlite3_value_int64(argv[3]);
    // A voucher that kept its number is not counted, yet the answer is still 1 while a collector
    // exists.
    if (regi != uj) {
        const auto *d = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        int ev = 0;
        // The year is the first four characters of the date's text: 2024-03-05 goes under 2024. A
        // missing or shorter date goes under year 0, so the voucher is counted all the same.
        if (d && sqlite3_value_bytes(argv[1]) >= 4) std::from_chars(d, d + 4, ev);
        Tartomany &t = g->penztarak[sqlite3_value_int64(argv[0])][ev];
        const qint64 eltolas = uj - regi;
        // The first voucher sets both ends of every range; otherwise the starting 0 would stay the
        // lowest number for ever. Two vouchers moving 5 to 4 and 6 to 5 give the old range 5 to 6,
        // the new range 4 to 5, a shift of -1 at both ends and a count of 2.
        if (t.darab == 0) {
            t.tol = t.ig = uj;
            t.regiTol = t.regiIg = regi;
            t.eltolasMin = t.eltolasMax = eltolas;
        }
        t.tol = std::min(t.tol, uj);
        t.ig = std::max(t.ig, uj);
        t.regiTol = std::min(t.regiTol, regi);
        t.regiIg = std::max(t.regiIg, regi);
        t.eltolasMin = std::min(t.eltolasMin, eltolas);
        t.eltolasMax = std::max(t.eltolasMax, eltolas);
        ++t.darab;
    }
    sqlite3_result_int(ctx, 1);
}

// A statement of the embedded engine, finalized when it goes.
struct Utasitas {
    sqlite3_stmt *st = nullptr;
    // Finalizing a null statement does nothing, so this also fits a statement whose preparing
    // failed.
    ~Utasitas() { sqlite3_finalize(st); }
};

void sqliteIrasHiba(sqlite3_context *ctx, sqlite3 *h)
{
    // The engine's own code goes on, so a full disk stays a full disk to the program.
    const int kod = sqlite3_extended_errcode(h);
    // The message has to come before the code: setting the message resets the code to the general
    // SQLITE_ERROR and would wipe out one set earlier. Should the connection report no error, the
    // general code is used, so the call never ends as a success.
    sqlite3_result_error(ctx, sqlite3_errmsg(h), -1);
    sqlite3_result_error_code(ctx, kod == SQLITE_OK ? SQLITE_ERROR : kod);
}

// NAPLO_IR(esemeny, tabla, azonosito, penztarid, leiras, elotte, utana): appends
// one row after the last one, on this connection, inside its transaction (the
// embedded engine has one writer at a time). The time is taken once here, so
// the row stores the time it hashes.
void sqliteIras(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3 *h = sqlite3_context_db_handle(ctx);
    qint64 elozoSorszam = 0;
    // What the first row of an empty log follows: 64 zeros, the same text as NaploKezdoHash. Its
    // number is then 0 + 1.
    std::string elozoHash(64, '0');
    {
        // The block closes the reading statement before the insert into the same table begins.
        Utasitas u;
        if (sqlite3_prepare_v2(h, "SELECT SORSZAM, HASH FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1", -1, &u.st, nullptr) != SQLITE_OK)
            return sqliteIrasHiba(ctx, h);
        const int rc = sqlite3_step(u.st);
        if (rc == SQLITE_ROW) {
            elozoSorszam = sqlite3_column_int64(u.st, 0);
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(u.st, 1));
            elozoHash.assign(p ? p : "", size_t(sqlite3_column_bytes(u.st, 1)));
        } else if (rc != SQLITE_DONE) {
            // Neither a row nor the end of the rows: the reading failed. Going on would take the
            // log for an empty one and begin a second chain at number 1.
            return sqliteIrasHiba(ctx, h);
        }
    }
    // Taken once, so that user, machine and company of the row belong together even if another
    // thread sets a new environment meanwhile.
    const NaploKornyezet nk = NaploKornyezetLekerdezes();
    const QByteArray ido = idoMost().toUtf8();
    // These arrays hold the bytes that the views in m and the bound parameters point to, so they
    // must stay until the insert has run.
    const QByteArray felhasznalo = nk.felhasznalo.toUtf8(), gep = nk.gep.toUtf8(), ceg = nk.ceg.toUtf8();
    char pufferek[7][24];
    std::string_view e[7];
    for (int i = 0; i < 7; ++i) e[i] = ertekSzoveg(argv[i], pufferek[i]);
    const Szam sorszam(elozoSorszam + 1);
    Mezok m;
    m.m[0] = sorszam.v;
    m.m[1] = std::string_view(ido.constData(), size_t(ido.size()));
    m.m[2] = std::string_view(felhasznalo.constData(), size_t(felhasznalo.size()));
    // SZEREP and CIM are empty on this engine. The INSERT below writes them as '' for the same
    // reason: the row must store exactly what was hashed.
    m.m[3] = m.m[4] = std::string_view();
    m.m[5] = std::string_view(gep.constData(), size_t(gep.size()));
    m.m[6] = std::string_view(ceg.constData(), size_t(ceg.size()));
    // The seven arguments of NAPLO_IR are the fields 7 to 13, from ESEMENY to UTANA.
    for (int i = 0; i < 7; ++i) m.m[7 + i] = e[i];
    // Whole numbers stay whole numbers; an absent one is 0.
    const Szam azonosito(sqlite3_value_int64(argv[2])), penztar(sqlite3_value_int64(argv[3]));
    // The loop above made an empty field of a NULL number, while the row will store 0. The check
    // hashes what is stored, so both numbers are replaced here by the text of their whole-number
    // value.
    m.m[9] = azonosito.v;
    m.m[10] = penztar.v;
    char hash[64];
    hashSzamitas(elozoHash, m, hash);

    Utasitas u;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO NAPLO (SORSZAM, IDO, FELHASZNALO, SZEREP, CIM, GEP, CEG, ESEMENY, TABLA, AZONOSITO, PENZTARID, "
                           "LEIRAS, ELOTTE, UTANA, HASH) VALUES (?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &u.st, nullptr)
        != SQLITE_OK)
        return sqliteIrasHiba(ctx, h);
    // SQLITE_STATIC leaves the bytes where they are. That holds because u is declared after all
    // the buffers, so the statement is finalized before any of them goes.
    auto szoveg = [&u](int i, std::string_view v) { sqlite3_bind_text(u.st, i, v.data(), int(v.size()), SQLITE_STATIC); };
    sqlite3_bind_int64(u.st, 1, elozoSorszam + 1);
    szoveg(2, m.m[1]);
    szoveg(3, m.m[2]);
    // From here on the parameter's number and the field's number part: SZEREP and CIM are
    // constants in the statement, so parameter 4 is field 5, GEP.
    szoveg(4, m.m[5]);
    szoveg(5, m.m[6]);
    szoveg(6, m.m[7]);
    szoveg(7, m.m[8]);
    sqlite3_bind_int64(u.st, 8, sqlite3_value_int64(argv[2]));
    sqlite3_bind_int64(u.st, 9, sqlite3_value_int64(argv[3]));
    szoveg(10, m.m[11]);
    szoveg(11, m.m[12]);
    szoveg(12, m.m[13]);
    sqlite3_bind_text(u.st, 13, hash, 64, SQLITE_STATIC);
    if (sqlite3_step(u.st) != SQLITE_DONE) return sqliteIrasHiba(ctx, h);
    // The SQL call returns the number the new row got.
    sqlite3_result_int64(ctx, elozoSorszam + 1);
}

// --- Schema ---

struct TablaEsemenyek {
    const char *tabla;
    const char *uj;
    const char *modositas;
    const char *torles;
    const char *nev; // a record of it, in words
};

// Every table that NaploKovetettTablak names needs a line here. The event names are stored in the
// rows, enter their hash, and are what adatEsemenyek searches by: after a renaming, the comparison
// would no longer recognise the rows written under the old name.
const TablaEsemenyek kEsemenyek[] = {
    {"PENZMOZGASOK", "Bizonylat rögzítése", "Bizonylat módosítása", "Bizonylat törlése", "bizonylat"},
    {"PENZTARAK", "Pénztár létrehozása", "Pénztár módosítása", "Pénztár törlése", "pénztár"},
    {"JOGCIM", "Jogcím felvétele", "Jogcím módosítása", "Jogcím törlése", "jogcím"},
    {"UGYFEL", "Partner felvétele", "Partner módosítása", "Partner törlése", "partner"},
    {"SZOVEGTORZS", "Szövegtörzs felvétele", "Szövegtörzs módosítása", "Szövegtörzs törlése", "szövegtörzs"},
    {"ARFOLYAM", "Árfolyam felvétele", "Árfolyam módosítása", "Árfolyam törlése", "árfolyam"},
    {"CEGEK", "Cég létrehozása", "Cég módosítása", "Cég törlése", "cég"},
    {"FELHASZNALOK", "Felhasználó létrehozása", "Felhasználó módosítása", "Felhasználó törlése", "felhasználó"},
    {"JOGOSULTSAGOK", "Jogosultság tiltása", "Tiltás módosítása", "Tiltás feloldása", "jogosultság"},
    {"BEALLITASOK", "Beállítás felvétele", "Beállítás módosítása", "Beállítás törlése", "beállítás"},
};

const TablaEsemenyek &esemenyek(const QString &tabla)
{
    for (const TablaEsemenyek &e : kEsemenyek)
        if (tabla == QLatin1String(e.tabla)) return e;
    // A table without a line stops the setting up with an error, so it cannot go unfollowed in
    // silence.
    throw ZskHiba(QStringLiteral("A napló nem követi ezt a táblát: ") + tabla);
}

QString u8(const char *s) { return QString::fromUtf8(s); }

QJsonObject jsonOlvasas(const QString &s)
{
    // Text that is no JSON object gives an empty object, so callers find missing keys instead of
    // an error.
    return QJsonDocument::fromJson(s.toUtf8()).object();
}

QString jsonSzoveg(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The password's forms: the program's hash and the server's verifier.
bool jelszoMezo(const QString &m) { return m == u"PASSWORD" || m == u"SZERVERJELSZO"; }

// The columns of `tabla` as a JSON object of the row `r` ("OLD"/"NEW"), keys
// in lower case as the server writes them; the password's forms never.
QString jsonObjektum(const QStringList &mezok, const QString &r)
{
    QStringList p;
    for (const QString &m : mezok) {
        // Left out of the old and the new state alike, so no form of the password gets into the
        // log; the trigger of FELHASZNALOK only notes that it changed.
        if (jelszoMezo(m)) continue;
        p << u'\'' + m.toLower() + QStringLiteral("', ") + r + u'.' + Azonosito(m);
    }
    return QStringLiteral("json_object(") + p.join(QStringLiteral(", ")) + u')';
}

// True when no column but those of `kiveve` changed, every text compared by its bytes.
QString valtozatlan(const QStringList &mezok, const QStringList &kiveve)
{
    // IS counts two NULLs as equal, and a NULL against a value as a change, where = would give
    // NULL. COLLATE BINARY overrides a column's own collation, so a text changed only in its case
    // is a change too. At least one column has to remain outside kiveve, or the brackets would be
    // empty.
    QStringList p;
    for (const QString &m : mezok)
        if (!kiveve.contains(m)) p << QStringLiteral("OLD.%1 IS NEW.%1 COLLATE BINARY").arg(Azonosito(m));
    return u'(' + p.join(QStringLiteral(" AND ")) + u')';
}

QString penztarKifejezes(const QString &tabla, const QString &r)
{
    // A voucher belongs to the desk in its PENZTARID, a desk to itself; rows of the other tables
    // belong to none and get 0.
    if (tabla == u"PENZMOZGASOK") return r + QStringLiteral(".PENZTARID");
    if (tabla == u"PENZTARAK") return r + QStringLiteral(".ID");
    return QStringLiteral("0");
}

// The settings are keyed by their name (in LEIRAS), every other table by its ID.
QString azonositoKifejezes(const QString &tabla, const QString &r)
{
    return tabla == u"BEALLITASOK" ? QStringLiteral("0") : r + QStringLiteral(".ID");
}

QString leirasKifejezes(const QString &tabla, const QString &r)
{
    return tabla == u"BEALLITASOK" ? r + QStringLiteral(".CIM") : QStringLiteral("''");
}

QString beszuras(const QString &esemeny, const QString &tabla, const QString &r, const QString &elotte, const QString &utana)
{
    // esemeny comes as a finished SQL expression, a quoted text or a CASE, while tabla is a bare
    // name quoted here. All seven are put in by one call of arg, so a percent sign inside one is
    // not taken for a place to fill. An error from NAPLO_IR fails the statement that fired the
    // trigger, so no change goes through without its row.
    return QStringLiteral("BEGIN\n    SELECT NAPLO_IR(%1, '%2', %3, %4, %5, %6, %7);\nEND")
        .arg(esemeny, tabla, azonositoKifejezes(tabla, r), penztarKifejezes(tabla, r), leirasKifejezes(tabla, r), elotte, utana);
}

// The triggers of one table on the embedded engine: name -> statement.
std::vector<std::pair<QString, QString>> sqliteTriggerek(Kapcsolat &k, const QString &tabla)
{
    const TablaEsemenyek &e = esemenyek(tabla);
    // The columns are read from the table as it stands now. A column added later therefore changes
    // the text expected here; sqliteHibak then finds the stored trigger different and it is made
    // again.
    const QStringList mezok = k.mezok(tabla);
    const QString regi = jsonObjektum(mezok, QStringLiteral("OLD"));
    const QString uj = jsonObjektum(mezok, QStringLiteral("NEW"));
    const QString idez = QStringLiteral("'%1'");
    std::vector<std::pair<QString, QString>> r;

    // The names all begin with TR_NAPLO_, by which sqliteHibak and sqliteTelepites know the log's
    // own triggers, and end in BE, MOD, SZAM or KI.
    const QString be = QStringLiteral("TR_NAPLO_%1_BE").arg(tabla);
    r.emplace_back(be, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2\n").arg(be, tabla)
                           + beszuras(idez.arg(u8(e.uj)), tabla, QStringLiteral("NEW"), QStringLiteral("''"), uj));

    QString felt, oszlopai;
    QString esemeny = idez.arg(u8(e.modositas));
    QString utana = uj;
    if (tabla == u"PENZMOZGASOK") {
        // Two triggers: the shifting of numbers sets SORSZAM and BUILDNO alone,
        // and the engine prepares only the triggers of the columns a statement
        // sets; a voucher saved sets them all.
        const QStringList szamMezok{QStringLiteral("SORSZAM"), QStringLiteral("BUILDNO")};
        // True when the update touched nothing beyond the number and BUILDNO. One trigger takes
        // this condition, the other its opposite, so one update of a voucher never gives two rows.
        const QString szamok = valtozatlan(mezok, szamMezok);
        QStringList tobbi;
        for (const QString &m : mezok)
            if (!szamMezok.contains(m) && m != u"ID") tobbi << Azonosito(m);
        oszlopai = QStringLiteral(" OF ") + tobbi.join(QStringLiteral(", "));
        // Saving a voucher names its columns even when their values stay, so the column list alone
        // would not keep this trigger quiet; the condition looks at the values.
        felt = QStringLiteral("\nWHEN NOT ") + szamok;
        // Only the step from no RONTOTT to some value is logged under its own event; any other
        // change, the way back to NULL included, is an ordinary modification.
        esemeny = QStringLiteral("CASE WHEN OLD.RONTOTT IS NULL AND NEW.RONTOTT IS NOT NULL THEN 'Bizonylat rontása' ELSE '%1' END")
                      .arg(u8(e.modositas));
        // A number alone: one row per voucher, unless a renumbering of the program collects it.
        const QString szam = QStringLiteral("TR_NAPLO_%1_SZAM").arg(tabla);
        // Fires for a number set without a collector on the connection: a voucher going from 12 to
        // 11 gives one row holding both states. With a NaploAtsorszamozas alive the function
        // answers 1, the condition fails and the voucher is only counted.
        r.emplace_back(szam, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF SORSZAM ON %2\n"
                                            "WHEN NOT NAPLO_SORSZAMVALTOZAS(NEW.PENZTARID, NEW.DATUM, OLD.SORSZAM, NEW.SORSZAM) "
                                            "AND OLD.SORSZAM IS NOT NEW.SORSZAM AND %3\n")
                                 .arg(szam, tabla, szamok)
                                 + beszuras(QStringLiteral("'Sorszám változása'"), tabla, QStringLiteral("NEW"), regi, uj));
    } else if (tabla == u"PENZTARAK") {
        // An update is a closing only if LEZARTIDOSZAK changed with nothing but BUILDNO beside it:
        // a new value closes, NULL lifts the closing. If the desk's name changes in the same
        // statement, the row is called a modification.
        const QString zaras = valtozatlan(mezok, {QStringLiteral("LEZARTIDOSZAK"), QStringLiteral("BUILDNO")});
        esemeny = QStringLiteral("CASE WHEN %1 AND OLD.LEZARTIDOSZAK IS NOT NEW.LEZARTIDOSZAK THEN "
                                 "CASE WHEN NEW.LEZARTIDOSZAK IS NULL THEN 'Zárás feloldása' ELSE 'Pénztár zárása' END ELSE '%2' END")
                      .arg(zaras, u8(e.modositas));
    } else if (tabla == u"BEALLITASOK") {
        // A value written again as it was: nothing changed.
        felt = QStringLiteral("\nWHEN NOT %1").arg(valtozatlan(mezok, {}));
    } else if (tabla == u"CEGEK") {
        // The time of the last backup: the backup's own row tells it.
        felt = QStringLiteral("\nWHEN NOT %1").arg(valtozatlan(mezok, {QStringLiteral("UTOLSOMENTES"), QStringLiteral("BUILDNO")}));
    } else if (tabla == u"FELHASZNALOK") {
        // The condition is built from the password columns the table really has; at least one must
        // exist, or the CASE below would have no condition.
        QStringList jelszo;
        for (const QString &m : mezok)
            if (jelszoMezo(m)) jelszo << QStringLiteral("OLD.%1 IS NOT NEW.%1 COLLATE BINARY").arg(m);
        // When one of them changed, the new state gets an extra key, jelszo, with a fixed word in
        // place of the value. It matches no column, so kihagyottKulcsok leaves it out of the
        // comparison.
        utana = QStringLiteral("CASE WHEN %2 THEN json_insert(%1, '$.jelszo', 'módosítva') ELSE %1 END").arg(uj, jelszo.join(QStringLiteral(" OR ")));
    }
    const QString mod = QStringLiteral("TR_NAPLO_%1_MOD").arg(tabla);
    r.emplace_back(mod, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE%2 ON %3%4\n").arg(mod, oszlopai, tabla, felt)
                            + beszuras(esemeny, tabla, QStringLiteral("NEW"), regi, utana));

    const QString ki = QStringLiteral("TR_NAPLO_%1_KI").arg(tabla);
    // A deletion has only OLD: the record's ID, desk and key come from it, and the state after is
    // empty. tablaEgyeztetes relies on that empty text.
    r.emplace_back(ki, QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2\n").arg(ki, tabla)
                           + beszuras(idez.arg(u8(e.torles)), tabla, QStringLiteral("OLD"), regi, QStringLiteral("''")));
    return r;
}

// Raised with every change of the log's objects on either engine (tables,
// view, functions, triggers): a database whose objects carry an older one is
// brought up to date without a word, one whose objects are missing or differ
// while they carry this one was changed behind the program.
const QString kVerzio = QStringLiteral("zsk napló 7");

// Doubles the quotes inside, as SQL wants them: d'or becomes 'd''or'.
QString idezett(const QString &s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

// A script of the log with the program's constants put in.
QStringList naploSzkript(Motor m, const QString &nev)
{
    QStringList esemenyek;
    for (const QString &e : NaploKozvetlenEsemenyek()) esemenyek << idezett(e);
    QStringList r = Szkript(m, nev);
    // Only the server has such a role. NaploTulajdonos throws when the machine's setting is
    // invalid, and the embedded engine, which needs no role, must not fail on that.
    const QString szerep = m == Motor::Postgres ? NaploTulajdonos() : QString();
    for (QString &s : r)
        s.replace(QStringLiteral("{{KOZVETLEN_ESEMENYEK}}"), esemenyek.join(QStringLiteral(", ")))
            // What a user who is not the administrator writes herself.
            .replace(QStringLiteral("{{FELHASZNALOI_ESEMENYEK}}"), idezett(NaploEsemeny::Penztarjelentes()))
            .replace(QStringLiteral("{{VERZIO}}"), kVerzio)
            .replace(QStringLiteral("{{NAPLO}}"), szerep);
    return r;
}

// The batches of a script, without the "GO" lines.
QStringList kotegek(const QStringList &sorok)
{
    QStringList r;
    QString koteg;
    for (const QString &s : sorok) {
        // A batch is handed over when its GO line comes, so the last one needs its GO as well;
        // text after the last GO is not returned. Batches of white space only are dropped.
        if (s.trimmed() == u"GO") {
            if (!koteg.trimmed().isEmpty()) r << koteg;
            koteg.clear();
        } else {
            koteg += s + u'\n';
        }
    }
    return r;
}

// Every view and trigger of the log on the embedded engine: name -> statement.
std::vector<std::pair<QString, QString>> sqliteObjektumok(Kapcsolat &k, bool rendszer)
{
    // Picks the name out of a batch that begins by creating a view or a trigger. The other batches
    // are not objects to compare and are passed over.
    static const QRegularExpression nevRe(QStringLiteral("^\\s*CREATE\\s+(?:VIEW|TRIGGER)\\s+(\\w+)"));
    std::vector<std::pair<QString, QString>> r;
    for (const QString &b : kotegek(naploSzkript(Motor::Sqlite, QStringLiteral("NaploUpgrade")))) {
        const auto m = nevRe.match(b);
        if (m.hasMatch()) r.emplace_back(m.captured(1), b.trimmed());
    }
    // A followed table that this database lacks simply has no triggers to expect.
    for (const QString &t : NaploKovetettTablak(rendszer))
        if (k.tablaLetezik(t))
            for (auto &p : sqliteTriggerek(k, t)) r.push_back(std::move(p));
    return r;
}

QString tomor(QString s)
{
    // With all white space gone, another indentation or line end is no difference between the
    // stored and the expected text; a difference in letters, their case included, still is.
    s.remove(QRegularExpression(QStringLiteral("\\s+")));
    return s;
}

// --- The mark of a database that has had a log ---

// SQLite keeps it in the file's header (application_id), the server as the
// database's comment; both stay when every table is dropped, neither comes
// with a backup of the server loaded under another name (the log's own table
// then tells).
constexpr int kSqliteJel = 0x5A534B4E; // "ZSKN"
const QString kPgJel = QStringLiteral("zsk napló");

bool jelVan(Kapcsolat &k)
{
    if (k.motor() == Motor::Sqlite) return k.egyErtek(QStringLiteral("PRAGMA application_id")).toInt() == kSqliteJel;
    return k.egyErtek(QStringLiteral("SELECT coalesce(shobj_description(d.oid, 'pg_database'), '') = ? FROM pg_database d "
                                     "WHERE d.datname = current_database()"),
                      {kPgJel})
        .toBool();
}

// On the server only the database's owner may comment on it: any other role leaves it as it is.
bool pgJelIrhato(Kapcsolat &k)
{
    return k.egyErtek(QStringLiteral("SELECT pg_has_role(d.datdba, 'MEMBER') FROM pg_database d WHERE d.datname = current_database()")).toBool();
}

void jelBeallitas(Kapcsolat &k, bool be)
{
    if (k.motor() == Motor::Sqlite) {
        k.koteg(QStringLiteral("PRAGMA application_id = %1").arg(be ? kSqliteJel : 0));
        return;
    }
    if (!pgJelIrhato(k)) return;
    k.koteg(be ? QStringLiteral("DO $$ BEGIN EXECUTE format('COMMENT ON DATABASE %I IS %L', current_database(), '%1'); END $$").arg(kPgJel)
               : QStringLiteral("DO $$ BEGIN EXECUTE format('COMMENT ON DATABASE %I IS NULL', current_database()); END $$"));
}

// A mark that is missing counts as right when this login may not write it. Otherwise pgNaprakesz
// would never be true for such a login, and every check would set the whole log up again.
bool jelRendben(Kapcsolat &k) { return jelVan(k) || (k.motor() == Motor::Postgres && !pgJelIrhato(k)); }

// --- The server's triggers as they must be ---

struct PgTrigger {
    QString tabla; // in lower case, as the catalogue has it
    QString nev;
    int tipus;     // pg_trigger.tgtype: 1 row, 2 before, 4 insert, 8 delete, 16 update, 32 truncate, 64 instead
    QString fuggveny;
    bool atmeneti; // with the statement's old and new rows
};

std::vector<PgTrigger> pgVartTriggerek(Kapcsolat &k, bool rendszer)
{
    std::vector<PgTrigger> r;
    for (const QString &t : NaploKovetettTablak(rendszer)) {
        if (!k.tablaLetezik(t)) continue;
        const QString n = t.toLower();
        // The bits add up as in the catalogue: 1 + 4 + 8 + 16 = 29 is a row trigger after insert,
        // delete and update; 32 alone fires once per TRUNCATE, after it. Whatever pgTelepites
        // creates must be listed here in the same shape, or the log never counts as up to date.
        r.push_back({n, QStringLiteral("tr_naplo"), 1 | 4 | 8 | 16, QStringLiteral("naplo_valtozas"), false});
        r.push_back({n, QStringLiteral("tr_naplo_urites"), 32, QStringLiteral("naplo_urites"), false});
        if (t == u"PENZMOZGASOK") r.push_back({n, QStringLiteral("tr_naplo_sorszam"), 16, QStringLiteral("naplo_sorszamvaltozas"), true});
    }
    // On the log itself: 1 + 2 + 8 + 16 = 27 fires before each row updated or deleted, 2 + 32 = 34
    // before a TRUNCATE. Inserts are in neither. The view's 1 + 4 + 64 = 69 stands in place of
    // each insert into it.
    r.push_back({QStringLiteral("naplo"), QStringLiteral("tr_naplo_vedelem"), 1 | 2 | 8 | 16, QStringLiteral("naplo_vedelem"), false});
    r.push_back({QStringLiteral("naplo"), QStringLiteral("tr_naplo_vedelem_urites"), 2 | 32, QStringLiteral("naplo_vedelem"), false});
    r.push_back({QStringLiteral("naplo_uj"), QStringLiteral("tr_naplo_uj"), 1 | 4 | 64, QStringLiteral("naplo_uj_iras"), false});
    return r;
}

// Every trigger of the log that is missing, switched off or not as the program
// makes it (another kind, another function, a condition, a column list).
QStringList pgTriggerHibak(Kapcsolat &k, bool rendszer)
{
    struct Meglevo {
        int tipus;
        QString allapot, fuggveny, tulajdonos;
        bool feltetelNelkul, oszlopNelkul, atmeneti;
    };
    // Keyed by table and name together, because a trigger such as tr_naplo has the same name on
    // each followed table.
    std::map<std::pair<QString, QString>, Meglevo> meglevok;
    QSqlQuery q = k.lekerdezes(QStringLiteral(
        "SELECT c.relname, t.tgname, t.tgtype, t.tgenabled, p.proname, pg_get_userbyid(p.proowner), t.tgqual IS NULL, t.tgattr::text = '', "
        "       t.tgnewtable IS NOT NULL "
        "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_proc p ON p.oid = t.tgfoid "
        "WHERE NOT t.tgisinternal AND c.relnamespace = 'public'::regnamespace AND left(t.tgname, 8) = 'tr_naplo'"));
    while (q.next())
        meglevok[{q.value(0).toString(), q.value(1).toString()}] = {q.value(2).toInt(),  q.value(3).toString(), q.value(4).toString(),
                                                                    q.value(5).toString(), q.value(6).toBool(),   q.value(7).toBool(),
                                                                    q.value(8).toBool()};
    QStringList r;
    for (const PgTrigger &v : pgVartTriggerek(k, rendszer)) {
        const QString nev = QStringLiteral("%1 (%2)").arg(v.nev, v.tabla.toUpper());
        const auto i = meglevok.find({v.tabla, v.nev});
        // Only the first finding is told: missing, then switched off, then different. In the
        // catalogue O and A are triggers that fire in an ordinary session; D is disabled and R
        // fires only in replication.
        if (i == meglevok.end()) r << nev + QStringLiteral(": hiányzott");
        else if (i->second.allapot != u"O" && i->second.allapot != u"A") r << nev + QStringLiteral(": ki volt kapcsolva");
        else if (i->second.tipus != v.tipus || i->second.fuggveny != v.fuggveny || !i->second.feltetelNelkul || !i->second.oszlopNelkul
                 || i->second.atmeneti != v.atmeneti)
            r << nev + QStringLiteral(": eltért");
    }
    return r;
}

// How many functions whose names begin with naplo_ the log's role must own. The count has to match
// exactly, so a function added to or taken out of the server's script needs a new number here, or
// the log never counts as up to date.
constexpr int kPgFuggvenyek = 9;

// The objects of the log that belong to its own role, its version, and what
// the session may do with it: read it, write events, read its head (the
// owner's grants, or a user's through her company's rights).
bool pgTulajdonRendben(Kapcsolat &k)
{
    // A missing table or view gives an empty owner, which equals no role's name. The functions are
    // picked by left(), since in a LIKE pattern the underscore would stand for any character.
    const QString szerep = NaploTulajdonos();
    return k
        .egyErtek(QStringLiteral(
                      "SELECT coalesce((SELECT pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.oid = to_regclass('naplo')), '') = ? "
                      "AND coalesce((SELECT pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.oid = to_regclass('naplo_uj')), '') = ? "
                      "AND (SELECT count(*) FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND left(p.proname, 6) = 'naplo_' "
                      "     AND pg_get_userbyid(p.proowner) = ?) = ? "
                      "AND has_table_privilege('naplo', 'SELECT') AND has_table_privilege('naplo_uj', 'INSERT') "
                      "AND has_function_privilege('naplo_fej()', 'EXECUTE') "
                      // Nobody else calls the log's functions or hangs a trigger of his own on them.
                      "AND NOT EXISTS (SELECT 1 FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND left(p.proname, 6) = 'naplo_' "
                      "                AND has_function_privilege('public', p.oid, 'EXECUTE'))"),
                  {szerep, szerep, szerep, kPgFuggvenyek})
        .toBool();
}

QString pgVerzio(Kapcsolat &k) { return k.egyErtek(QStringLiteral("SELECT coalesce(obj_description(to_regclass('naplo'), 'pg_class'), '')")).toString(); }

// What the login lacks to make the log's own role and act as it for the
// setting up, in words with the statements the server's owner runs; empty
// when nothing. The role is made once per server and handed to the logins
// that set up the log.
QString pgSzerepJogHiany(Kapcsolat &k)
{
    const QString szerep = NaploTulajdonos();
    QSqlQuery q = k.lekerdezes(QStringLiteral(
        "SELECT r.rolname, r.rolsuper, r.rolcreaterole, to_regrole(?) IS NOT NULL, "
        "       to_regrole(?) IS NOT NULL AND pg_has_role(current_user, ?, 'MEMBER WITH ADMIN OPTION'), "
        "       current_setting('server_version_num')::integer "
        "FROM pg_roles r WHERE r.rolname = current_user"), {szerep, szerep, szerep});
    if (!q.next()) return QString();
    const QString nev = q.value(0).toString();
    // The answer depends on these together. A login with CREATEROLE lacks nothing while the role
    // does not exist yet. With the role there, CREATEROLE is enough on server 150018 but not on
    // 160003, where the login must administer the role itself.
    const bool szuper = q.value(1).toBool(), szerepkezelo = q.value(2).toBool(), van = q.value(3).toBool(), kezeli = q.value(4).toBool();
    // Before version 16 managing roles included every role not a superuser's; since then only those one administers.
    if (szuper || kezeli || (szerepkezelo && (!van || q.value(5).toInt() < 160000))) return QString();
    const QString azonosito = u'"' + QString(nev).replace(u'"', QStringLiteral("\"\"")) + u'"';
    QString t = QStringLiteral("A(z) „%1” kiszolgálói bejelentkezésnek nincs joga a változásnapló saját szerepkörét (%2) %3, ezért a(z) „%4” "
                               "adatbázis változásnaplója nem készíthető el, és az adatbázis nem nyitható meg.\r\r"
                               "A kiszolgáló tulajdonosa egy superuser bejelentkezéssel (például a psql programban) adja meg a jogot:\r")
                    .arg(nev, szerep, van ? QStringLiteral("kezelni") : QStringLiteral("létrehozni"), k.adatbazis());
    // The lines offered follow the case: for a missing role its creation and, as another way,
    // CREATEROLE; for an existing one only the GRANT, since from version 16 on CREATEROLE would
    // not cover a role someone else made.
    if (!van) t += QStringLiteral("    CREATE ROLE %1 NOLOGIN;\r").arg(szerep);
    t += QStringLiteral("    GRANT %1 TO %2 WITH ADMIN OPTION;\r").arg(szerep, azonosito);
    if (!van) t += QStringLiteral("vagy adja meg a bejelentkezésnek a szerepkörök kezelését:\r    ALTER ROLE %1 CREATEROLE;\r").arg(azonosito);
    t += QStringLiteral("\rEzután indítsa újra a programot!");
    return t;
}

bool pgNaprakesz(Kapcsolat &k, bool rendszer)
{
    // The questions about the view fail on a missing one: only ask them when it is there.
    if (!k.tablaLetezik(QStringLiteral("NAPLO")) || !k.egyErtek(QStringLiteral("SELECT to_regclass('naplo_uj') IS NOT NULL")).toBool())
        return false;
    // The version is asked first: when it differs, the answer is known and the longer catalogue
    // queries are not run.
    return pgVerzio(k) == kVerzio && pgTulajdonRendben(k) && pgTriggerHibak(k, rendszer).isEmpty() && jelRendben(k);
}

// --- The embedded engine's objects as they must be ---

// A call of one of the functions the program registers for the log: a trigger
// or view of someone else's making that calls one writes rows that look like
// the program's.
bool naploFuggvenytHiv(const QString &sql)
{
    // Only a call counts, so a bracket must follow the name. The word boundary keeps names such as
    // TR_NAPLO_… out, because the underscore before NAPLO is a word character. A function newly
    // registered in NaploSqliteFuggvenyekBeallitasa has to be added to this list.
    static const QRegularExpression re(QStringLiteral("\\bNAPLO_(IR|HASH|IDO|FELHASZNALO|GEP|CEG|SORSZAMVALTOZAS)\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// Every view and trigger of the log that is missing, not as the program makes
// it, or a trigger of the log's name the program does not make.
QStringList sqliteHibak(Kapcsolat &k, bool rendszer, QString *verzio = nullptr)
{
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"));
    // Kept under capital letters, because SQLite does not tell names apart by case.
    std::map<QString, QString> meglevo;
    while (q.next()) meglevo[q.value(0).toString().toUpper()] = q.value(1).toString();
    // The version stands as a comment inside the text of the view NAPLO_UJ. It stays empty when
    // the view is gone or bears no such comment, which NaploEllenorzes does not take for an older
    // version.
    if (verzio) {
        static const QRegularExpression re(QStringLiteral("/\\*\\s*(zsk napló \\d+)\\s*\\*/"));
        const auto i = meglevo.find(QStringLiteral("NAPLO_UJ"));
        *verzio = i == meglevo.end() ? QString() : re.match(i->second).captured(1);
    }
    QStringList r;
    for (const auto &[nev, sql] : sqliteObjektumok(k, rendszer)) {
        const auto i = meglevo.find(nev.toUpper());
        if (i == meglevo.end()) {
            r << nev + QStringLiteral(": hiányzott");
        } else {
            if (tomor(i->second) != tomor(sql)) r << nev + QStringLiteral(": eltért");
            // What was expected is struck off, so that only objects the program does not make are
            // left for the loop below.
            meglevo.erase(i);
        }
    }
    for (const auto &[nev, sql] : meglevo) {
        // Of those left, the log's name or a call of its functions makes one a fault; other views
        // and triggers are none of the log's business.
        if (nev.startsWith(QStringLiteral("TR_NAPLO_"))) r << nev + QStringLiteral(": a program nem ismeri");
        else if (naploFuggvenytHiv(sql)) r << nev + QStringLiteral(": a program nem ismeri, a napló függvényét hívja");
    }
    return r;
}

bool sqliteNaprakesz(Kapcsolat &k, bool rendszer)
{
    return k.tablaLetezik(QStringLiteral("NAPLO")) && sqliteHibak(k, rendszer).isEmpty() && jelVan(k);
}

// --- Making and repairing ---

// The rows of one record of a followed table in order: a voucher's history,
// the last state of every record for the check.
const QString kRekordIndex = QStringLiteral("CREATE INDEX IF NOT EXISTS IX_NAPLO_REKORD ON NAPLO (TABLA, AZONOSITO, SORSZAM)");

void sqliteTelepites(Kapcsolat &k, bool rendszer)
{
    if (!k.tablaLetezik(QStringLiteral("NAPLO"))) ScriptFuttatas(k, Szkript(Motor::Sqlite, QStringLiteral("CreateTableNaplo")), false);
    // The log's own triggers and view go, and whatever else calls its functions.
    std::vector<std::pair<QString, QString>> regiek;
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view')"));
    while (q.next()) {
        const QString nev = q.value(1).toString();
        if ((q.value(0).toString() == u"trigger" && nev.startsWith(QStringLiteral("TR_NAPLO_"), Qt::CaseInsensitive))
            || nev.compare(QStringLiteral("NAPLO_UJ"), Qt::CaseInsensitive) == 0 || naploFuggvenytHiv(q.value(2).toString()))
            regiek.emplace_back(q.value(0).toString() == u"view" ? QStringLiteral("VIEW") : QStringLiteral("TRIGGER"), nev);
    }
    // Closes the reading of sqlite_master, since the engine refuses to drop objects while a query
    // on its schema is still open. This is also why the names were collected first.
    q = QSqlQuery();
    for (const auto &[fajta, nev] : regiek) k.koteg(QStringLiteral("DROP %1 IF EXISTS %2").arg(fajta, Azonosito(nev)));
    // Everything is made anew, also what was right before, so one path serves for a new log, an
    // update and a repair.
    for (const auto &p : sqliteObjektumok(k, rendszer)) k.koteg(p.second);
    k.koteg(kRekordIndex);
}

void pgTelepites(Kapcsolat &k, bool rendszer)
{
    if (!k.tablaLetezik(QStringLiteral("NAPLO"))) ScriptFuttatas(k, Szkript(Motor::Postgres, QStringLiteral("CreateTableNaplo")), false);
    // The script has to run before the triggers below: the server refuses a trigger whose function
    // does not exist.
    ScriptFuttatas(k, naploSzkript(Motor::Postgres, QStringLiteral("NaploUpgrade")), false);
    k.koteg(kRekordIndex);
    for (const QString &t : NaploKovetettTablak(rendszer)) {
        if (!k.tablaLetezik(t)) continue;
        const QString nev = Azonosito(t);
        // Dropping first lets the same steps run over a log already set up, and also replaces a
        // trigger that was switched off or changed.
        k.koteg(QStringLiteral("DROP TRIGGER IF EXISTS tr_naplo ON %1").arg(nev));
        k.koteg(QStringLiteral("CREATE TRIGGER tr_naplo AFTER INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION naplo_valtozas()").arg(nev));
        k.koteg(QStringLiteral("DROP TRIGGER IF EXISTS tr_naplo_urites ON %1").arg(nev));
        k.koteg(QStringLiteral("CREATE TRIGGER tr_naplo_urites AFTER TRUNCATE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION naplo_urites()").arg(nev));
        if (t == u"PENZMOZGASOK") {
            k.koteg(QStringLiteral("DROP TRIGGER IF EXISTS tr_naplo_sorszam ON PENZMOZGASOK"));
            // Fires once per statement and sees all its old and new rows in the two named tables,
            // so one call can judge a whole renumbering. It has no column list because PostgreSQL
            // allows none together with such tables, and pgVartTriggerek expects none.
            k.koteg(QStringLiteral("CREATE TRIGGER tr_naplo_sorszam AFTER UPDATE ON PENZMOZGASOK "
                                   "REFERENCING OLD TABLE AS naplo_regi_sorok NEW TABLE AS naplo_uj_sorok "
                                   "FOR EACH STATEMENT EXECUTE FUNCTION naplo_sorszamvaltozas()"));
        }
    }
}

// What the log is told of a row of `tabla`, as its triggers tell it: (ID, desk, key, JSON), over the alias `r`.
struct SorKifejezesek {
    QString azonosito, penztar, leiras, json;
};

SorKifejezesek sorKifejezesek(Kapcsolat &k, const QString &tabla, const QString &r)
{
    if (k.motor() == Motor::Sqlite)
        return {azonositoKifejezes(tabla, r), penztarKifejezes(tabla, r), leirasKifejezes(tabla, r), jsonObjektum(k.mezok(tabla), r)};
    // On the server the same values with the types written out, so that the literals 0 and '' do
    // not leave the argument types open.
    const QString p = tabla == u"PENZMOZGASOK" ? r + QStringLiteral(".penztarid") : tabla == u"PENZTARAK" ? r + QStringLiteral(".id") : QStringLiteral("0");
    // Keys can be taken out of jsonb but not out of json, so only the user table goes through
    // to_jsonb to lose the password columns.
    return {tabla == u"BEALLITASOK" ? QStringLiteral("0::bigint") : r + QStringLiteral(".id::bigint"), p + QStringLiteral("::integer"),
            tabla == u"BEALLITASOK" ? r + QStringLiteral(".cim::text") : QStringLiteral("''::text"),
            tabla == u"FELHASZNALOK" ? QStringLiteral("(to_jsonb(%1) - 'password' - 'szerverjelszo')::text").arg(r)
                                     : QStringLiteral("row_to_json(%1)::text").arg(r)};
}

// The first row of a new log, then the rows that were there before it, each as
// the trigger would have told its creation: the log accounts for every row.
void kezdoAllapotIras(Kapcsolat &k, bool rendszer, bool hianyzott)
{
    // Counted before anything is written, because the first row tells how many rows of starting
    // state follow it.
    qint64 darab = 0;
    QJsonObject tablak;
    for (const QString &t : NaploKovetettTablak(rendszer)) {
        if (!k.tablaLetezik(t)) continue;
        const qint64 n = k.egyErtek(QStringLiteral("SELECT count(*) FROM ") + Azonosito(t)).toLongLong();
        tablak.insert(t, n);
        darab += n;
    }
    const QString leiras = hianyzott ? QStringLiteral("A korábbi változásnapló hiányzott az adatbázisból: új napló indul, a meglévő adatok "
                                                      "mostani állapotával (%1 sor)")
                                           .arg(darab)
                                     : QStringLiteral("A változásnapló indul; a meglévő adatok kezdő állapota a következő %1 sorban").arg(darab);
    // The random identifier makes the first row's hash differ between two logs even if they begin
    // at the same moment with the same data; NaploAzonosito uses that hash as the log's identity.
    const QJsonObject o{{QStringLiteral("azonosito"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                        {QStringLiteral("hianyzott"), hianyzott},
                        {QStringLiteral("kezdo_allapot"), tablak}};
    // Calls the appending function itself and not the view NAPLO_UJ: the start of a log is not
    // among the events of NaploKozvetlenEsemenyek.
    const QString indulas = QStringLiteral("%1(?, 'NAPLO', 0, 0, ?, '', ?)").arg(k.motor() == Motor::Sqlite ? QStringLiteral("NAPLO_IR")
                                                                                                           : QStringLiteral("naplo_iras"));
    k.lekerdezes(QStringLiteral("SELECT ") + indulas, {NaploEsemeny::Indulas(), leiras, jsonSzoveg(o)});
    for (const QString &t : NaploKovetettTablak(rendszer)) {
        if (!k.tablaLetezik(t)) continue;
        const SorKifejezesek s = sorKifejezesek(k, t, QStringLiteral("t"));
        const QString rendezes = t == u"BEALLITASOK" ? QStringLiteral("t.CIM") : QStringLiteral("t.ID");
        if (k.motor() == Motor::Sqlite) {
            k.lekerdezes(QStringLiteral("SELECT NAPLO_IR('%1', '%2', %3, %4, %5, '', %6) FROM %2 t ORDER BY %7")
                             .arg(NaploEsemeny::KezdoAllapot(), t, s.azonosito, s.penztar, s.leiras, s.json, rendezes));
        } else {
            // One after the other in the table's order: a loop, the order of a select list's calls is the planner's.
            k.koteg(QStringLiteral("DO $$ DECLARE r record; BEGIN FOR r IN SELECT %3 AS a, %4 AS p, %5 AS l, %6 AS u FROM %2 t ORDER BY %7 LOOP "
                                   "PERFORM naplo_iras('%1', '%2', r.a, r.p, r.l, '', r.u); END LOOP; END $$")
                        .arg(NaploEsemeny::KezdoAllapot(), t, s.azonosito, s.penztar, s.leiras, s.json, rendezes.toLower()));
        }
    }
}

// --- The data against the log ---

// The columns a change is logged without: a voucher's number and stamp shift
// with a renumbering that gets one row per desk, a company's backup time is
// told by the backup's own row; the password's forms are never in the log.
QStringList kihagyottKulcsok(const QString &tabla)
{
    // In lower case, as the keys stand in the logged JSON. The list goes with the conditions in
    // sqliteTriggerek: a company's new backup time writes no row, so comparing it would report
    // every company backed up since its last logged change.
    if (tabla == u"PENZMOZGASOK") return {QStringLiteral("sorszam"), QStringLiteral("buildno")};
    if (tabla == u"CEGEK") return {QStringLiteral("utolsomentes"), QStringLiteral("buildno")};
    if (tabla == u"FELHASZNALOK") return {QStringLiteral("jelszo"), QStringLiteral("password"), QStringLiteral("szerverjelszo")};
    return {};
}

// The events whose row tells the state of a record of `tabla` after it.
QStringList adatEsemenyek(const QString &tabla)
{
    const TablaEsemenyek &e = esemenyek(tabla);
    // Rows of the same table with other events, such as the one a renumbering writes per desk,
    // hold no record's state and must not be taken for the last one. Names that the CASE
    // expressions of the triggers can give are added below.
    QStringList r{u8(e.uj), u8(e.modositas), u8(e.torles)};
    if (tabla == u"PENZMOZGASOK") r << QStringLiteral("Bizonylat rontása") << QStringLiteral("Sorszám változása");
    if (tabla == u"PENZTARAK") r << QStringLiteral("Pénztár zárása") << QStringLiteral("Zárás feloldása");
    return r;
}

QString lista(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l) r << idezett(s);
    return r.join(QStringLiteral(", "));
}

QString tablaNev(const QString &tabla)
{
    // Unlike esemenyek this does not throw: a report shows an unknown table under its own name.
    for (const TablaEsemenyek &e : kEsemenyek)
        if (tabla == QLatin1String(e.tabla)) return u8(e.nev);
    return tabla;
}

// The records of one table the log cannot account for.
void tablaEgyeztetes(Kapcsolat &k, const QString &tabla, qint64 kezdoVege, NaploEgyeztetesEredmeny &e)
{
    // Works with two queries. The first goes from the table's records to their last logged state,
    // the second from the logged records to the table. The counter in e runs on over all tables,
    // and only the first ten differences altogether are kept as examples.
    const bool sqlite = k.motor() == Motor::Sqlite;
    const bool beallitas = tabla == u"BEALLITASOK";
    const QString torles = u8(esemenyek(tabla).torles);
    // The last emptying of the table (the server's TRUNCATE): what was before it is gone.
    const qint64 urites = k.egyErtek(QStringLiteral("SELECT coalesce(max(SORSZAM), 0) FROM NAPLO WHERE TABLA = ? AND AZONOSITO = 0 AND ESEMENY = ?"),
                                     {tabla, QStringLiteral("Tábla kiürítése")})
                              .toLongLong();
    // Picks the rows that tell a record's state. When the log has no starting state, kezdoVege is
    // 0 and the second half is never true, so a row that merely bears that event's name does not
    // count.
    const QString adat = QStringLiteral("(m.ESEMENY %1 IN (%2) OR (m.ESEMENY = %3 AND m.SORSZAM < %4))")
                             .arg(sqlite ? QStringLiteral("COLLATE BINARY") : QStringLiteral("COLLATE \"C\""), lista(adatEsemenyek(tabla)),
                                  idezett(NaploEsemeny::KezdoAllapot()))
                             .arg(kezdoVege);
    const SorKifejezesek s = sorKifejezesek(k, tabla, QStringLiteral("t"));
    const QString kulcs = beallitas ? QStringLiteral("t.CIM") : QStringLiteral("t.ID");
    const QString rekord = beallitas ? QStringLiteral("m.AZONOSITO = 0 AND m.LEIRAS = t.CIM%1").arg(sqlite ? QString() : QStringLiteral(" COLLATE \"C\""))
                                     : QStringLiteral("m.AZONOSITO = t.ID");
    const QStringList kihagyott = kihagyottKulcsok(tabla);
    // In both forms each record is joined to its newest state row, and the cases are tried in
    // order: no row, a row older than the last emptying, or one with an empty state, which is a
    // deletion, is a difference at once. Only after that are the two states compared.
    QString sql;
    if (sqlite) {
        // For a voucher this builds json_remove(x, '$.sorszam', '$.buildno'), applied to the
        // logged and the present state alike before their texts are compared.
        QStringList utak;
        for (const QString &c : kihagyott) utak << idezett(QStringLiteral("$.") + c);
        const QString eltavolitas = utak.isEmpty() ? QStringLiteral("%1") : QStringLiteral("json_remove(%1, ") + utak.join(QStringLiteral(", ")) + u')';
        // The same text as the trigger made, or else every column the log told (a column added later is not a change).
        sql = QStringLiteral("SELECT %1, n.SORSZAM, n.ESEMENY FROM %2 t LEFT JOIN NAPLO n ON n.SORSZAM = "
                             "(SELECT max(m.SORSZAM) FROM NAPLO m WHERE m.TABLA = '%2' AND %3 AND %4) "
                             "WHERE CASE WHEN n.SORSZAM IS NULL OR n.SORSZAM < %5 OR n.UTANA = '' OR NOT json_valid(n.UTANA) THEN 1 "
                             "WHEN %6 IS %7 THEN 0 "
                             "WHEN EXISTS (SELECT 1 FROM json_each(n.UTANA) j WHERE j.key NOT IN (%8) "
                             "AND j.value IS NOT json_extract(%9, '$.\"' || j.key || '\"')) THEN 1 ELSE 0 END = 1 ORDER BY 1")
                  .arg(kulcs, tabla, rekord, adat)
                  .arg(urites)
                  .arg(eltavolitas.arg(QStringLiteral("n.UTANA")), eltavolitas.arg(s.json), kihagyott.isEmpty() ? QStringLiteral("''") : lista(kihagyott),
                       s.json);
    } else {
        // The minus drops the skipped keys on both sides. Then @> asks whether today's row
        // contains all that was logged: {"a":1,"b":2} contains {"a":1}, so the later column b is
        // no difference, while {"a":3} would be one.
        const QString ki = kihagyott.isEmpty() ? QString() : QStringLiteral(" - ARRAY[%1]::text[]").arg(lista(kihagyott));
        // Every column the log told, with the value it told (a column added later is not a change).
        sql = QStringLiteral("SELECT %1::text, n.SORSZAM, n.ESEMENY FROM %2 t LEFT JOIN LATERAL "
                             "(SELECT m.SORSZAM, m.ESEMENY, m.UTANA FROM NAPLO m WHERE m.TABLA = '%2' AND %3 AND %4 ORDER BY m.SORSZAM DESC LIMIT 1) n "
                             "ON true WHERE CASE WHEN n.SORSZAM IS NULL OR n.SORSZAM < %5 OR n.UTANA = '' THEN true "
                             "ELSE NOT ((to_jsonb(t)%6) @> (n.UTANA::jsonb%6)) END ORDER BY 1")
                  .arg(kulcs.toLower(), tabla, rekord, adat)
                  .arg(urites)
                  .arg(ki);
    }
    auto elteres = [&](const QString &kulcsErtek, qint64 sorszam, const QString &ok) {
        ++e.elteresek;
        if (e.peldak.size() < 10) e.peldak.push_back({tabla, kulcsErtek, sorszam, ok});
    };
    QSqlQuery q = k.lekerdezes(sql);
    while (q.next()) {
        // Row numbers begin at 1, so 0 can stand for no row at all. It has to be tested before the
        // emptying, since 0 is also below any urites greater than 0.
        const qint64 n = q.value(1).isNull() ? 0 : q.value(1).toLongLong();
        const QString ok = n == 0 ? QStringLiteral("a naplóban nincs sora")
            : n < urites        ? QStringLiteral("a naplóban a tábla kiürítése óta nincs sora")
            : q.value(2).toString() == torles ? QStringLiteral("a napló szerint a(z) %1. sorban törölték, mégis megvan").arg(n)
                                              : QStringLiteral("eltér attól, amit a napló utoljára (a(z) %1. sorban) feljegyzett").arg(n);
        elteres(q.value(0).toString(), n, ok);
    }
    // Records the log holds that are gone without their deletion.
    const QString kulcsNaploban = beallitas ? QStringLiteral("m.LEIRAS") : QStringLiteral("m.AZONOSITO");
    const QString hianyzik = beallitas ? QStringLiteral("t.CIM = x.kulcs%1").arg(sqlite ? QString() : QStringLiteral("::text COLLATE \"C\""))
                                       : QStringLiteral("t.ID = x.kulcs");
    if (sqlite) {
        // Next to a single max(), SQLite takes a bare column from the row that holds the maximum,
        // so m.ESEMENY is the event of each record's last row. The outer query then keeps records
        // whose last event is no deletion, which came after the last emptying, and which the table
        // no longer has.
        sql = QStringLiteral("SELECT x.kulcs, x.s FROM (SELECT %1 AS kulcs, max(m.SORSZAM) AS s, m.ESEMENY AS e FROM NAPLO m "
                             "WHERE m.TABLA = '%2' AND %3 GROUP BY m.AZONOSITO, m.LEIRAS) x "
                             "WHERE x.s > %4 AND x.e <> %5 AND NOT EXISTS (SELECT 1 FROM %2 t WHERE %6) ORDER BY 1");
    } else {
        // PostgreSQL has no such rule for bare columns. DISTINCT ON keeps the first row of each
        // group, and the descending SORSZAM makes that the last one logged.
        sql = QStringLiteral("SELECT x.kulcs::text, x.s FROM (SELECT DISTINCT ON (m.AZONOSITO, m.LEIRAS) %1 AS kulcs, m.SORSZAM AS s, m.ESEMENY AS e "
                             "FROM NAPLO m WHERE m.TABLA = '%2' AND %3 ORDER BY m.AZONOSITO, m.LEIRAS, m.SORSZAM DESC) x "
                             "WHERE x.s > %4 AND x.e <> %5 AND NOT EXISTS (SELECT 1 FROM %2 t WHERE %6) ORDER BY 1");
    }
    q = k.lekerdezes(sql.arg(kulcsNaploban, tabla, adat).arg(urites).arg(idezett(torles), hianyzik));
    while (q.next())
        elteres(q.value(0).toString(), q.value(1).toLongLong(),
                QStringLiteral("a napló szerint megvan (utoljára a(z) %1. sorban), az adatbázisban nincs").arg(q.value(1).toLongLong()));
}

// --- Reading rows ---

const QString kOszlopok = QStringLiteral("SORSZAM, IDO, FELHASZNALO, SZEREP, CIM, GEP, CEG, ESEMENY, TABLA, AZONOSITO, PENZTARID, "
                                         "LEIRAS, ELOTTE, UTANA, HASH");

NaploSor sorLekerdezesbol(const QSqlQuery &q)
{
    // Reads by position, so the query has to select exactly kOszlopok, in that order.
    NaploSor s;
    s.sorszam = q.value(0).toLongLong();
    s.ido = q.value(1).toString();
    s.felhasznalo = q.value(2).toString();
    s.szerep = q.value(3).toString();
    s.cim = q.value(4).toString();
    s.gep = q.value(5).toString();
    s.ceg = q.value(6).toString();
    s.esemeny = q.value(7).toString();
    s.tabla = q.value(8).toString();
    s.azonosito = q.value(9).toLongLong();
    s.penztarId = q.value(10).toInt();
    s.leiras = q.value(11).toString();
    s.elotte = q.value(12).toString();
    s.utana = q.value(13).toString();
    s.hash = q.value(14).toString();
    return s;
}

// The state of a check while the rows come in order.
class LancEllenorzo {
public:
    explicit LancEllenorzo(const std::vector<IsmertFej> &fejek)
    {
        m_e.fej.hash = NaploKezdoHash();
        // The first row is hashed after the starting hash, and for a log without rows the head
        // reported stays number 0 with that hash.
        std::memcpy(m_elozo, NaploKezdoHash().toLatin1().constData(), 64);
        for (const IsmertFej &f : fejek) {
            NaploFejEredmeny r;
            r.ismert = f;
            // The head of an empty log stands before the first row of every chain.
            if (f.fej.sorszam == 0) {
                r.megvan = true;
                r.egyezik = f.fej.hash.compare(NaploKezdoHash(), Qt::CaseInsensitive) == 0;
            } else {
                // Collected so that sor can tell quickly whether any head speaks of the row at
                // hand; most rows then skip the search through the heads.
                m_keresett.insert(f.fej.sorszam);
            }
            m_e.fejek.push_back(r);
        }
    }

    // One row: its number, fields (numbers as text) and stored hash. True
    // when the full row is needed (the first one that breaks the chain).
    bool sor(qint64 sorszam, const Mezok &m, std::string_view tarolt)
    {
        ++m_e.sorok;
        // Only the first fault is looked for. After it the hashing stops, but rows are still
        // counted and heads still compared, since an earlier-reaching head may yet move the fault
        // forward in vege.
        if (m_e.elsoHibas == 0) {
            // m_vart is the number due next. With the rows 1, 2 and 4, row 4 arrives while 3 is
            // due, so 3 is named as the first faulty one although it has no row to show.
            if (sorszam != m_vart) {
                m_e.elsoHibas = m_vart;
                m_e.hibaOka = sorszam > m_vart
                    ? QStringLiteral("hiányzik a(z) %1. sor (a következő meglévő sor a(z) %2.)").arg(m_vart).arg(sorszam)
                    : QStringLiteral("a(z) %1. sor többször szerepel").arg(sorszam);
            } else {
                char h[64];
                hashSzamitas(std::string_view(m_elozo, 64), m, h);
                // The length is tested first: a stored hash of another length is a fault in
                // itself, and comparing 64 bytes would read past its end.
                if (tarolt.size() != 64 || std::memcmp(h, tarolt.data(), 64) != 0) {
                    m_e.elsoHibas = sorszam;
                    m_e.hibaOka = QStringLiteral("a sor tartalma nem egyezik a hash-ével, vagy a sor előtti sor változott meg");
                    m_teljesKell = true;
                }
            }
        }
        m_vart = sorszam + 1;
        // The next row is hashed after the stored hash, which equals the computed one as long as
        // the chain holds.
        if (tarolt.size() == 64) std::memcpy(m_elozo, tarolt.data(), 64);
        m_e.fej.sorszam = sorszam;
        if (!m_keresett.empty() && m_keresett.count(sorszam)) {
            const QString h = QString::fromLatin1(tarolt.data(), qsizetype(tarolt.size()));
            // The loop does not stop at the first match, since several heads from different
            // sources may name the same row.
            for (NaploFejEredmeny &f : m_e.fejek)
                if (f.ismert.fej.sorszam == sorszam) {
                    f.megvan = true;
                    // A head typed in from paper may give the hash's beginning only.
                    f.egyezik = !f.ismert.fej.hash.isEmpty() && h.startsWith(f.ismert.fej.hash, Qt::CaseInsensitive);
                }
        }
        // Asked for once: the flag is set only by a hash that does not match, so after a missing
        // row hibasSor stays empty.
        const bool kell = m_teljesKell;
        m_teljesKell = false;
        return kell;
    }
    void hibasSor(NaploSor s) { m_e.hibasSor = std::move(s); }

    NaploEllenorzesEredmeny vege(const QString &utolsoHash)
    {
        if (m_e.sorok > 0) m_e.fej.hash = utolsoHash;
        // The heads: a row of that number with that hash, in a log that long.
        qint64 legkorabbi = 0;
        QString fejOk;
        for (const NaploFejEredmeny &f : m_e.fejek) {
            // A head that agrees, or one that a restore has retired, proves nothing against the
            // log.
            if ((f.megvan && f.egyezik) || !f.ismert.visszavonva.isEmpty()) continue;
            // The row by which the log must have changed according to this head. A present row
            // with another hash gives its own number, and at least 1 for a head of number 0. A
            // head of row 120 against a log of 100 rows gives 101, the first one missing at the
            // end.
            const qint64 n = f.megvan ? std::max<qint64>(f.ismert.fej.sorszam, 1) : m_e.sorok + 1;
            if (legkorabbi == 0 || n < legkorabbi) {
                legkorabbi = n;
                fejOk = f.megvan && f.ismert.fej.sorszam == 0
                    ? QStringLiteral("%1 szerint a napló kezdete más: ez nem az a napló, amelyről a fej szól").arg(f.ismert.forras)
                    : f.megvan ? QStringLiteral("%1 szerint a(z) %2. sor hash-e %3, a naplóban most más: a naplót legkésőbb eddig a sorig "
                                                  "átírták")
                                       .arg(f.ismert.forras)
                                       .arg(f.ismert.fej.sorszam)
                                       .arg(f.ismert.fej.hash.left(16) + QStringLiteral("…"))
                                 : QStringLiteral("%1 szerint a naplónak legalább %2 sora volt, most %3 van: a napló végéről sorok hiányoznak")
                                       .arg(f.ismert.forras)
                                       .arg(f.ismert.fej.sorszam)
                                       .arg(m_e.sorok);
                if (!f.ismert.megjegyzes.isEmpty()) fejOk += QStringLiteral(" (") + f.ismert.megjegyzes + u')';
            }
        }
        // The heads decide only when they point earlier than the fault in the chain itself, or
        // when the chain has none. The row kept before then belongs to another place and is
        // dropped.
        if (legkorabbi > 0 && (m_e.elsoHibas == 0 || legkorabbi < m_e.elsoHibas)) {
            m_e.elsoHibas = legkorabbi;
            m_e.hibaOka = fejOk;
            m_e.fejSzerint = true;
            m_e.hibasSor.reset();
        }
        m_e.ep = m_e.elsoHibas == 0;
        return m_e;
    }

private:
    NaploEllenorzesEredmeny m_e;
    std::set<qint64> m_keresett;
    qint64 m_vart = 1;
    char m_elozo[64];
    bool m_teljesKell = false;
};

void sqliteHibaDobas(sqlite3 *h)
{
    // Never returns, and the callers go on without another test for that reason.
    throw AdatbazisHiba(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_extended_errcode(h), false);
}

NaploEllenorzesEredmeny sqliteLancEllenorzes(Kapcsolat &k, const std::vector<IsmertFej> &fejek)
{
    // The rows are read past QSqlQuery, so the hook before a statement and the error of an
    // interrupted operation are dealt with by hand here before the engine is touched.
    const QString sql = QStringLiteral("SELECT %1 FROM NAPLO ORDER BY SORSZAM").arg(kOszlopok);
    // The rows straight from the engine: a million of them read in about the time it takes to read them.
    if (Kapcsolat::utasitasElott) Kapcsolat::utasitasElott(k, sql);
    if (const AdatbazisHiba *h = MegszakadtMuvelet()) throw *h;
    sqlite3 *h = k.nativSqlite();
    if (!h) throw AdatbazisHiba(QStringLiteral("Nincs kapcsolat az adatbázissal."), -1, false);
    sqlite3_stmt *st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) sqliteHibaDobas(h);
    // Finalizes the statement on every way out, also when an error is thrown in the middle of the
    // rows.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> orzo(st, sqlite3_finalize);
    LancEllenorzo e(fejek);
    QString utolso;
    std::string utolsoHash;
    int rc;
    auto szoveg = [st](int i) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return p ? std::string_view(p, size_t(sqlite3_column_bytes(st, i))) : std::string_view();
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const qint64 sorszam = sqlite3_column_int64(st, 0);
        // The numbers are hashed as the decimal text of their whole-number value, the same way
        // sqliteIras made them.
        const Szam s(sorszam), a(sqlite3_column_int64(st, 9)), p(sqlite3_column_int64(st, 10));
        Mezok m;
        m.m[0] = s.v;
        for (int i = 1; i <= 8; ++i) m.m[i] = szoveg(i);
        m.m[9] = a.v;
        m.m[10] = p.v;
        for (int i = 11; i <= 13; ++i) m.m[i] = szoveg(i);
        const std::string_view hash = szoveg(14);
        if (e.sor(sorszam, m, hash)) {
            // Filled for the report on the first broken row; the long texts LEIRAS, ELOTTE and
            // UTANA are left empty.
            NaploSor n;
            n.sorszam = sorszam;
            auto q = [&](int i) { return QString::fromUtf8(szoveg(i).data(), qsizetype(szoveg(i).size())); };
            n.ido = q(1);
            n.felhasznalo = q(2);
            n.szerep = q(3);
            n.cim = q(4);
            n.gep = q(5);
            n.ceg = q(6);
            n.esemeny = q(7);
            n.tabla = q(8);
            n.azonosito = sqlite3_column_int64(st, 9);
            n.penztarId = sqlite3_column_int(st, 10);
            n.hash = q(14);
            e.hibasSor(std::move(n));
        }
        // A copy, because the views lent by the engine end with the next step, and vege needs the
        // last hash after the loop.
        utolsoHash.assign(hash);
    }
    // The loop also ends on an error. Without this test a reading cut short would pass for a
    // shorter log, and heads beyond that point would seem to prove that rows are missing.
    if (rc != SQLITE_DONE) sqliteHibaDobas(h);
    return e.vege(QString::fromLatin1(utolsoHash.data(), qsizetype(utolsoHash.size())));
}

NaploEllenorzesEredmeny pgLancEllenorzes(Kapcsolat &k, const std::vector<IsmertFej> &fejek)
{
    LancEllenorzo e(fejek);
    QString utolsoHash;
    qint64 utolso = 0;
    // The log is read in pieces, each beginning after the last number read, so it never has to fit
    // into memory as a whole. The log of 45000 rows comes as 20000, 20000 and 5000.
    constexpr int kAdag = 20000;
    // Every piece in one snapshot: rows written meanwhile come after the last one read.
    Pillanatkep pk(k);
    for (;;) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT %1 FROM NAPLO WHERE SORSZAM > ? ORDER BY SORSZAM LIMIT %2").arg(kOszlopok).arg(kAdag),
                                   {utolso});
        int n = 0;
        while (q.next()) {
            ++n;
            NaploSor s = sorLekerdezesbol(q);
            // The 14 arrays own the UTF-8 bytes while the views in m point to them, so they stay
            // until sor has returned.
            const QByteArray f[kMezok] = {QByteArray::number(s.sorszam), s.ido.toUtf8(), s.felhasznalo.toUtf8(), s.szerep.toUtf8(),
                                          s.cim.toUtf8(), s.gep.toUtf8(), s.ceg.toUtf8(), s.esemeny.toUtf8(), s.tabla.toUtf8(),
                                          QByteArray::number(s.azonosito), QByteArray::number(s.penztarId), s.leiras.toUtf8(),
                                          s.elotte.toUtf8(), s.utana.toUtf8()};
            Mezok m;
            for (int i = 0; i < kMezok; ++i) m.m[i] = std::string_view(f[i].constData(), size_t(f[i].size()));
            const QByteArray h = s.hash.toLatin1();
            if (e.sor(s.sorszam, m, std::string_view(h.constData(), size_t(h.size())))) e.hibasSor(s);
            utolso = s.sorszam;
            utolsoHash = s.hash;
        }
        // A piece that is not full is the last. If the rows end exactly with a full piece, one
        // more query brings none and ends the loop.
        if (n < kAdag) break;
    }
    return e.vege(utolsoHash);
}

// --- Heads kept on this computer ---

QString fejSzakasz() { return QStringLiteral("Napló fejek"); }
// The most heads kept for one log; NaploFejRogzites drops the oldest first.
constexpr int kRogzitettFejek = 50;

QString ezresekkel(qint64 n)
{
    QLocale l(QLocale::Hungarian, QLocale::Hungary);
    return l.toString(n);
}

} // namespace

// --- Public ---

void NaploKornyezetBeallitas(const NaploKornyezet &k)
{
    KornyezetTar &t = kornyezet();
    std::lock_guard z(t.zar);
    t.k = k;
    // Raised after the new value is in place and under the same lock, so whoever sees the new
    // number and then asks gets the new environment or a later one.
    ++t.generacio;
}

NaploKornyezet NaploKornyezetLekerdezes()
{
    KornyezetTar &t = kornyezet();
    std::lock_guard z(t.zar);
    return t.k;
}

int NaploKornyezetGeneracio() { return kornyezet().generacio.load(); }

const QStringList &NaploKozvetlenEsemenyek()
{
    // Events the program writes through NAPLO_UJ with NaploIras. The list is built into the log's
    // objects by naploSzkript, so a new entry also needs a new kVerzio; events not listed go
    // through NaploSajatIras.
    static const QStringList r{NaploEsemeny::SikertelenBejelentkezes(), NaploEsemeny::Mentes(), NaploEsemeny::Ellenorzes(),
                               NaploEsemeny::Penztarjelentes()};
    return r;
}

QStringList NaploEsemenyNevek(bool rendszer)
{
    QStringList r;
    for (const QString &t : NaploKovetettTablak(rendszer)) {
        const TablaEsemenyek &e = esemenyek(t);
        r << u8(e.uj) << u8(e.modositas) << u8(e.torles);
        // These names repeat those in the triggers and in adatEsemenyek; the row of a whole
        // renumbering is added here because it is an event to choose, though it holds no record's
        // state.
        if (t == u"PENZMOZGASOK") r << QStringLiteral("Bizonylat rontása") << QStringLiteral("Sorszám változása") << NaploEsemeny::Atsorszamozas();
        if (t == u"PENZTARAK") r << QStringLiteral("Pénztár zárása") << QStringLiteral("Zárás feloldása");
    }
    if (rendszer) r << NaploEsemeny::SikertelenBejelentkezes();
    else r << NaploEsemeny::Penztarjelentes();
    r << NaploEsemeny::Mentes() << NaploEsemeny::Visszatoltes() << NaploEsemeny::Ellenorzes() << QStringLiteral("Tábla kiürítése")
      << NaploEsemeny::Indulas() << NaploEsemeny::KezdoAllapot() << NaploEsemeny::Helyreallitas() << NaploEsemeny::Athelyezes();
    return r;
}

QDateTime NaploIdo(const QString &ido)
{
    if (ido.endsWith(u'Z')) {
        // From 2024-03-05T10:20:30.123Z the first 23 characters are read without the Z. The zone
        // is then declared to be UTC without moving the clock, and only toLocalTime shifts it, to
        // 11:20:30 in a zone one hour ahead.
        QDateTime t = QDateTime::fromString(ido.left(23), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        t.setTimeZone(QTimeZone::utc());
        return t.toLocalTime();
    }
    // Rows of the first form: local time, no zone.
    return QDateTime::fromString(ido.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString NaploIdoSzoveg(const QString &ido)
{
    const QDateTime t = NaploIdo(ido);
    // A time that cannot be read is shown as it is stored, so nothing in the row is hidden.
    return t.isValid() ? t.toString(RovidDatumFormatum() + QStringLiteral(" HH:mm:ss")) : ido;
}

QString NaploIdoKorlat(const QDate &nap)
{
    // The start of a local day in the form the rows store, so that a query can compare times as
    // plain text. Where the clock is two hours ahead of UTC, 2024-07-10 gives
    // 2024-07-09T22:00:00.000Z.
    return QDateTime(nap, QTime(0, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

const QString &NaploOszlopLista() { return kOszlopok; }

NaploSor NaploSorLekerdezesbol(const QSqlQuery &q) { return sorLekerdezesbol(q); }

const QString &NaploKezdoHash()
{
    static const QString h(64, u'0');
    return h;
}

QByteArray NaploTartalom(const NaploSor &s)
{
    QByteArray r;
    // The same form as in tartalomEpites, and the two must stay alike. The length counts UTF-8
    // bytes and not characters: the single letter é gives 2:é.
    auto mezo = [&r](const QByteArray &v) { r += QByteArray::number(v.size()) + ':' + v; };
    mezo(QByteArray::number(s.sorszam));
    for (const QString *t : {&s.ido, &s.felhasznalo, &s.szerep, &s.cim, &s.gep, &s.ceg, &s.esemeny, &s.tabla}) mezo(t->toUtf8());
    mezo(QByteArray::number(s.azonosito));
    mezo(QByteArray::number(s.penztarId));
    for (const QString *t : {&s.leiras, &s.elotte, &s.utana}) mezo(t->toUtf8());
    return r;
}

QString NaploHashSzamitas(const QString &elozo, const NaploSor &s)
{
    const QByteArray f[kMezok] = {QByteArray::number(s.sorszam), s.ido.toUtf8(), s.felhasznalo.toUtf8(), s.szerep.toUtf8(), s.cim.toUtf8(),
                                  s.gep.toUtf8(), s.ceg.toUtf8(), s.esemeny.toUtf8(), s.tabla.toUtf8(), QByteArray::number(s.azonosito),
                                  QByteArray::number(s.penztarId), s.leiras.toUtf8(), s.elotte.toUtf8(), s.utana.toUtf8()};
    Mezok m;
    for (int i = 0; i < kMezok; ++i) m.m[i] = std::string_view(f[i].constData(), size_t(f[i].size()));
    // A hash has only hexadecimal digits, so Latin-1 keeps one byte for each character.
    const QByteArray e = elozo.toLatin1();
    char ki[64];
    hashSzamitas(std::string_view(e.constData(), size_t(e.size())), m, ki);
    return QString::fromLatin1(ki, 64);
}

const QStringList &NaploKovetettTablak(bool rendszer)
{
    // This list decides which tables get triggers, a starting state and a comparison with the log.
    // A table added here also needs its line in kEsemenyek.
    static const QStringList ceges{QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZTARAK"),   QStringLiteral("JOGCIM"),
                                   QStringLiteral("UGYFEL"),       QStringLiteral("SZOVEGTORZS"), QStringLiteral("ARFOLYAM"),
                                   QStringLiteral("BEALLITASOK")};
    static const QStringList rendszerTablak{QStringLiteral("CEGEK"), QStringLiteral("FELHASZNALOK"), QStringLiteral("JOGOSULTSAGOK")};
    return rendszer ? rendszerTablak : ceges;
}

bool NaploNaprakesz(Kapcsolat &k, bool rendszer)
{
    return k.motor() == Motor::Sqlite ? sqliteNaprakesz(k, rendszer) : pgNaprakesz(k, rendszer);
}

NaploJavitas NaploEllenorzes(Kapcsolat &k, bool rendszer, bool tablakValtoztak)
{
    // In the ordinary case the work ends here, with no transaction opened and nothing written.
    if (NaploNaprakesz(k, rendszer)) return {};
    Tranzakcio t(k);
    const bool pg = k.motor() == Motor::Postgres;
    // Two workstations checking at once: the second finds the work done.
    if (pg) {
        // The lock belongs to the transaction and goes with it, however that ends. The number only
        // has to be the same wherever the log is set up.
        k.egyErtek(QStringLiteral("SELECT pg_advisory_xact_lock(736242)"));
        if (pgNaprakesz(k, rendszer)) {
            t.jovahagyas();
            return {};
        }
    }
    // What is found before anything is made: a missing table of a database
    // that had a log, a trigger gone or changed behind the program.
    NaploJavitas j;
    if (!k.tablaLetezik(QStringLiteral("NAPLO"))) {
        j.allapot = NaploJavitas::Letrehozva;
        // Has to be asked before jelBeallitas further down, after which every database would look
        // like one that had a log.
        j.hianyzott = jelVan(k);
    } else {
        // An older version found is brought up to date; the present version with a missing or
        // changed object is a repair and gets its own row, unless tablakValtoztak says that the
        // tables were rebuilt. An empty version together with faults counts as a repair too.
        QString verzio;
        if (pg) {
            verzio = pgVerzio(k);
            // With another version the triggers are expected to differ, so they are not looked at.
            if (verzio == kVerzio) j.hibak = pgTriggerHibak(k, rendszer);
        } else {
            j.hibak = sqliteHibak(k, rendszer, &verzio);
        }
        // An older program's log, or tables the check itself has just rebuilt: brought up to date without a word.
        if (verzio != kVerzio && !verzio.isEmpty()) j.allapot = NaploJavitas::Frissitve;
        else if (!j.hibak.isEmpty()) j.allapot = tablakValtoztak ? NaploJavitas::Frissitve : NaploJavitas::Helyreallitva;
        // The faults are kept only for a repair, where they go into the log row and the message;
        // an update stays silent.
        if (j.allapot != NaploJavitas::Helyreallitva) j.hibak.clear();
    }
    if (pg) {
        // A login of an older installation may create databases only: what it lacks is told, not the server's own words.
        if (const QString hiany = pgSzerepJogHiany(k); !hiany.isEmpty()) throw ZskHiba(hiany);
        try {
            // As the role that owns the log now too: one of another prefix, or the owner after a restore.
            NaploSzerepkorben(k, [&] { pgTelepites(k, rendszer); });
        } catch (const AdatbazisHiba &e) {
            // 42501 is the server's code for a right that is missing. Only that is put into words
            // for the user; a lost connection and any other error go on as they came.
            if (e.kapcsolatMegszakadt() || e.kod() != 42501) throw;
            throw ZskHiba(QStringLiteral("A(z) „%1” kiszolgálói bejelentkezésnek nincs joga a(z) „%2” adatbázis változásnaplójának elkészítéséhez. "
                                         "A kiszolgáló tulajdonosa tegye a bejelentkezést az adatbázis tulajdonosává (ALTER DATABASE … OWNER TO), "
                                         "és adja meg neki a CREATEROLE jogot.\rRészletek: %3")
                              .arg(k.egyErtek(QStringLiteral("SELECT current_user")).toString(), k.adatbazis(),
                                   e.szoveg().section(u'\n', 0, 0).trimmed()));
        }
    } else {
        sqliteTelepites(k, rendszer);
    }
    // Stands before the REVOKE, because on the server kezdoAllapotIras calls naplo_iras directly,
    // without the help of NaploSzerepkorben.
    if (j.allapot == NaploJavitas::Letrehozva) kezdoAllapotIras(k, rendszer, j.hianyzott);
    // The login that set the log up is no member of its role afterwards.
    if (pg) k.koteg(QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(NaploTulajdonos()));
    // Written once the objects are whole again and in the same transaction, so a repair and the
    // row that tells of it stand or fall together.
    if (j.allapot == NaploJavitas::Helyreallitva)
        NaploSajatIras(k, {NaploEsemeny::Helyreallitas(), QStringLiteral("A napló követése hiányos volt, a program helyreállította: ") + j.hibak.join(QStringLiteral("; "))
                              + QStringLiteral(". Ami közben változott, arról a naplóban nincs sor."),
                          jsonSzoveg(QJsonObject{{QStringLiteral("hibak"), QJsonArray::fromStringList(j.hibak)}}), QStringLiteral("NAPLO")});
    // Reached after every setting up, so a database whose only fault was the missing mark gets it
    // here as well.
    jelBeallitas(k, true);
    t.jovahagyas();
    return j;
}

QString NaploTablaAllapot(Kapcsolat &k, bool rendszer)
{
    // A text that describes the followed tables' columns. Taken before and after a change of the
    // schema, two different texts show that a table was rebuilt. The sorted order keeps the text
    // the same when nothing changed.
    QStringList nevek;
    // The server's catalogue keeps these names in lower case; on the embedded engine they are
    // compared in capitals.
    for (const QString &t : NaploKovetettTablak(rendszer)) nevek << idezett(k.motor() == Motor::Sqlite ? t : t.toLower());
    const QString sql = k.motor() == Motor::Sqlite
        ? QStringLiteral("SELECT group_concat(name || ':' || sql, '|') FROM (SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                         "AND upper(name) IN (%1) ORDER BY name)")
        : QStringLiteral("SELECT string_agg(table_name || '.' || column_name || ':' || data_type || ':' || "
                         "coalesce(character_maximum_length::text, ''), '|' ORDER BY table_name, ordinal_position) "
                         "FROM information_schema.columns WHERE table_schema = 'public' AND table_name IN (%1)");
    return k.egyErtek(sql.arg(nevek.join(QStringLiteral(", ")))).toString();
}

QString NaploJavitasSzoveg(const NaploJavitas &j, const QString &adatbazis)
{
    // Comes first because such a log also counts as newly made: the loss of the old one is what
    // has to be told.
    if (j.hianyzott)
        return QStringLiteral("A(z) %1 adatbázis változásnaplója (NAPLO tábla) hiányzott, pedig az adatbázisnak volt naplója!\r\r"
                              "A program új naplót kezdett az adatok mostani állapotával. A korábbi változások nyoma elveszett; "
                              "a napló ellenőrzése ezt jelzi. Egy korábbi mentés visszatöltése a régi naplót is visszahozza.")
            .arg(adatbazis);
    if (j.allapot == NaploJavitas::Helyreallitva)
        return QStringLiteral("A(z) %1 adatbázis változásnaplójának követése hiányos volt!\r\r%2\r\r"
                              "A program helyreállította, és ezt a naplóba is beírta. Ami közben változott, arról a naplóban nincs sor: "
                              "a Változásnapló ablakban a Napló ellenőrzése összeveti az adatokat a naplóval.")
            .arg(adatbazis, j.hibak.join(u'\r'));
    // An empty text means there is nothing to tell: all was in order, the log is a first one, or
    // it was only brought up to date.
    return QString();
}

QString NaploTulajdonos()
{
    // The name goes unquoted into the GRANT and REVOKE statements, so a prefix of any other form
    // is refused here with an error. A prefix abc gives the role abc_naplo.
    const QString elotag = RegOlvasas(Hatokor::Gep, QString(), Telepites::SzerepkorElotag(), Telepites::SzerepkorElotagAlap()).trimmed();
    if (!SzerepkorElotagErvenyes(elotag))
        throw ZskHiba(QStringLiteral("A gép \"%1\" beállítása (%2) érvénytelen: kisbetűvel kezdődjön, és legfeljebb 16 kisbetűből vagy "
                                     "számjegyből álljon! Kérje a rendszergazda segítségét.")
                          .arg(Telepites::SzerepkorElotag(), elotag));
    return elotag + QStringLiteral("_naplo");
}

void NaploIras(Kapcsolat &k, const NaploBejegyzes &b)
{
    // The caller gives only these seven fields to the view; the row's number, time, user, machine
    // and hash are not the caller's to set. ELOTTE is empty, because an event like this has no
    // state before it.
    k.vegrehajtas(QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {b.esemeny, b.tabla, b.azonosito, b.penztarId, b.leiras, QString(), b.utana});
}

void NaploSajatIras(Kapcsolat &k, const NaploBejegyzes &b)
{
    const QVariantList ertekek{b.esemeny, b.tabla, b.azonosito, b.penztarId, b.leiras, QString(), b.utana};
    if (k.motor() == Motor::Sqlite) {
        k.egyErtek(QStringLiteral("SELECT NAPLO_IR(?, ?, ?, ?, ?, ?, ?)"), ertekek);
        return;
    }
    // The role is needed because pgTulajdonRendben demands that the log's functions are not open
    // to everybody. The casts give the two numbers the types naplo_iras takes, whatever type the
    // parameters arrive with.
    NaploSzerepkorben(k, [&] { k.egyErtek(QStringLiteral("SELECT naplo_iras(?, ?, CAST(? AS bigint), CAST(? AS integer), ?, ?, ?)::text"), ertekek); });
}

void NaploSzerepkorben(Kapcsolat &k, const std::function<void()> &munka)
{
    if (k.motor() != Motor::Postgres) {
        munka();
        return;
    }
    // GRANT, the work and REVOKE lie in one transaction, so no other session ever sees the login
    // as a member of the role.
    Tranzakcio t(k);
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT pg_get_userbyid(c.relowner), pg_has_role(current_user, c.relowner, 'MEMBER') "
                                              "FROM pg_class c WHERE c.oid = to_regclass('public.naplo')"));
    // Empty when there is no log yet or the login is a member already. Then nothing is granted and
    // nothing is taken back, so a membership the login had before survives.
    const QString gazda = q.next() && !q.value(1).toBool() ? q.value(0).toString() : QString();
    q = QSqlQuery();
    if (!gazda.isEmpty()) k.koteg(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(IdezettAzonosito(gazda)));
    munka();
    if (!gazda.isEmpty()) k.koteg(QStringLiteral("REVOKE %1 FROM CURRENT_USER").arg(IdezettAzonosito(gazda)));
    t.jovahagyas();
}

NaploAtsorszamozas::NaploAtsorszamozas(Kapcsolat &k) : m_k(k)
{
    // On the server the trigger tr_naplo_sorszam sees a whole statement at once, so nothing is
    // collected on this side.
    if (k.motor() != Motor::Sqlite) return;
    m_h = k.nativSqlite();
    if (!m_h) return;
    std::lock_guard z(gyujtoZar());
    // The first object on a connection makes the collector and owns it; one created inside it only
    // raises the depth and adds its vouchers to the same collection.
    auto &g = gyujtok()[m_h];
    if (g) {
        ++g->melyseg;
    } else {
        g = std::make_shared<Gyujto>();
        m_sajat = true;
    }
}

NaploAtsorszamozas::~NaploAtsorszamozas()
{
    if (!m_h) return;
    std::lock_guard z(gyujtoZar());
    const auto i = gyujtok().find(m_h);
    if (i == gyujtok().end()) return;
    // With one object inside another the depth goes from 2 to 1 and then to 0. Only then is the
    // entry removed, and numbers changed after that get a row each again.
    if (--i->second->melyseg <= 0) gyujtok().erase(i);
}

void NaploAtsorszamozas::lezaras()
{
    // Only the owner writes the rows; for an inner object this does nothing, its vouchers come
    // with the owner's. The destructor writes none, so a renumbering without this call leaves no
    // row of its own.
    if (!m_h || !m_sajat) return;
    std::map<qint64, std::map<int, Tartomany>> penztarak;
    {
        std::lock_guard z(gyujtoZar());
        const auto i = gyujtok().find(m_h);
        if (i == gyujtok().end()) return;
        // The collection is taken out under the lock and written without it: a statement run below
        // may call NAPLO_SORSZAMVALTOZAS, which takes the same lock, and this kind cannot be taken
        // twice by one thread. A second call finds nothing left to write.
        penztarak.swap(i->second->penztarak);
    }
    for (const auto &[penztar, evek] : penztarak) {
        QStringList leiras;
        QJsonArray tomb;
        for (const auto &[ev, t] : evek) {
            // When the vouchers 5 to 30 of 2024 move down by one, this reads: 2024. év: 26
            // bizonylat, 5–30. → 4–29. sorszám (-1).
            leiras << QStringLiteral("%1. év: %2 bizonylat, %3 → %4 sorszám (%5)")
                          .arg(ev)
                          .arg(t.darab)
                          .arg(szamokSzoveg(t.regiTol, t.regiIg), szamokSzoveg(t.tol, t.ig), eltolasSzoveg(t.eltolasMin, t.eltolasMax));
            tomb.append(QJsonObject{{QStringLiteral("ev"), ev}, {QStringLiteral("tol"), t.tol}, {QStringLiteral("ig"), t.ig},
                                    {QStringLiteral("darab"), t.darab}, {QStringLiteral("regi_tol"), t.regiTol},
                                    {QStringLiteral("regi_ig"), t.regiIg}, {QStringLiteral("eltolas_min"), t.eltolasMin},
                                    {QStringLiteral("eltolas_max"), t.eltolasMax}});
        }
        // One row for each desk, with all its years in it. The record's ID is 0, since the row
        // speaks of no single voucher.
        NaploSajatIras(m_k, {NaploEsemeny::Atsorszamozas(), leiras.join(QStringLiteral("; ")),
                            jsonSzoveg(QJsonObject{{QStringLiteral("penztarid"), penztar}, {QStringLiteral("evek"), tomb}}),
                            QStringLiteral("PENZMOZGASOK"), 0, int(penztar)});
    }
}

QString NaploAzonosito(Kapcsolat &k)
{
    // The hash of the first row serves as the log's identity: it stays the same in every copy of
    // the log and differs in a log begun anew. A log without rows gives an empty text.
    return k.egyErtek(QStringLiteral("SELECT HASH FROM NAPLO WHERE SORSZAM = 1")).toString();
}

void NaploJelTorles(Kapcsolat &k) { jelBeallitas(k, false); }

NaploFej NaploFejLekerdezes(Kapcsolat &k)
{
    // On the server through the log's function: a user who reads only some of its rows gets the head of all.
    QSqlQuery q = k.lekerdezes(k.motor() == Motor::Postgres ? QStringLiteral("SELECT f.sorszam, f.hash FROM naplo_fej() f")
                                                            : QStringLiteral("SELECT SORSZAM, HASH FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1"));
    // An empty log has the head 0 with the starting hash, which a later check can still hold
    // against the log.
    if (!q.next() || q.value(0).isNull()) return {0, NaploKezdoHash()};
    return {q.value(0).toLongLong(), q.value(1).toString()};
}

QString NaploFejSzoveg(const NaploFej &f)
{
    return QString::number(f.sorszam) + u':' + f.hash;
}

std::optional<NaploFej> NaploFejOlvasas(const QString &szoveg)
{
    // Reads back what NaploFejSzoveg wrote, and only a hash of the full 64 digits; a shortened one
    // from paper is the business of NaploKeziFejek. Lower case matters, because such texts are
    // later compared as they are.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*:\\s*([0-9A-Fa-f]{64})\\s*$"));
    const auto m = re.match(szoveg);
    if (!m.hasMatch()) return std::nullopt;
    return NaploFej{m.captured(1).toLongLong(), m.captured(2).toLower()};
}

bool NaploKeziFejek(const QString &szoveg, std::vector<IsmertFej> &fejek, QString *hiba)
{
    // The prefix, the word sor, separators and a closing … may stand around the two values. From
    // "Változásnapló: 1 234. sor: 9f86 d081 884c 7d65" come 1234 and 9f86d081884c7d65.
    static const QRegularExpression elotag(QStringLiteral("^\\s*változásnapló\\s*:"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d[\\d .\\x{00A0}\\x{202F}]*?)\\s*(?:\\.?\\s*sor\\s*[:,;]?|\\s*[:,;])\\s*"
                                                      "([0-9A-Fa-f][0-9A-Fa-f \\x{00A0}\\x{202F}]*?)\\s*…?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ures(QStringLiteral("[\\s.\\x{00A0}\\x{202F}]"));
    std::vector<IsmertFej> r;
    // Empty lines are skipped but still counted, so the message names the line the user sees.
    const QStringList sorok = szoveg.split(u'\n');
    for (qsizetype i = 0; i < sorok.size(); ++i) {
        QString sor = sorok[i].trimmed();
        if (sor.isEmpty()) continue;
        sor.remove(elotag);
        const auto m = re.match(sor);
        const QString szam = m.captured(1).remove(ures);
        const QString hash = m.captured(2).remove(ures).toLower();
        bool ok = false;
        const qint64 n = szam.toLongLong(&ok);
        // One bad line refuses the whole input and leaves fejek as it was; the list is replaced
        // only after the last line. A number of 0 and a hash shorter than the printed one are
        // refused as well. Empty input gives an empty list and true.
        if (!m.hasMatch() || !ok || n <= 0 || hash.size() < NaploNyomtatottHashHossz() || hash.size() > 64) {
            if (hiba)
                *hiba = QStringLiteral("A(z) %1. sor nem olvasható napló fejként: „%2”\r\rEgy fej a napló sorának száma és a hash legalább %3 "
                                       "jegye, ahogy a pénztárjelentésen áll, például: 1234: 9f86d081884c7d65")
                            .arg(i + 1)
                            .arg(sorok[i].trimmed())
                            .arg(NaploNyomtatottHashHossz());
            return false;
        }
        r.push_back({QStringLiteral("Kézzel megadott fej (%1. sor, %2…)").arg(n).arg(hash.left(NaploNyomtatottHashHossz())), {n, hash},
                     IsmertFej::Kezi, {}, {}});
    }
    fejek = std::move(r);
    return true;
}

// The key of a log's heads on this computer: the database's name, and the log's identity when it has one.
QString fejKulcs(Kapcsolat &k)
{
    // With the identity in the key, the heads of an earlier log under the same database name are
    // not mixed with those of a new one.
    const QString azonosito = k.tablaLetezik(QStringLiteral("NAPLO")) ? NaploAzonosito(k) : QString();
    return azonosito.isEmpty() ? k.adatbazis() : k.adatbazis() + u' ' + azonosito;
}

void NaploFejRogzites(Kapcsolat &k, const QString &forras, const NaploFej &f)
{
    const QString kulcs = fejKulcs(k);
    // A missing or unreadable entry reads as an empty array, so the recording begins again with
    // this head.
    QJsonArray tomb = QJsonDocument::fromJson(RegOlvasas(Hatokor::Felhasznalo, fejSzakasz(), kulcs).toUtf8()).array();
    tomb.append(QJsonObject{{QStringLiteral("forras"), forras}, {QStringLiteral("fej"), NaploFejSzoveg(f)}});
    while (tomb.size() > kRogzitettFejek) tomb.removeFirst();
    RegIras(Hatokor::Felhasznalo, fejSzakasz(), kulcs, QString::fromUtf8(QJsonDocument(tomb).toJson(QJsonDocument::Compact)));
}

std::vector<IsmertFej> NaploRogzitettFejek(Kapcsolat &k)
{
    std::vector<IsmertFej> r;
    const QJsonArray tomb = QJsonDocument::fromJson(RegOlvasas(Hatokor::Felhasznalo, fejSzakasz(), fejKulcs(k)).toUtf8()).array();
    for (const QJsonValue &v : tomb) {
        const QJsonObject o = v.toObject();
        // An entry whose head cannot be read is passed over; the others still count.
        if (const auto f = NaploFejOlvasas(o.value(QStringLiteral("fej")).toString()))
            r.push_back({o.value(QStringLiteral("forras")).toString() + QStringLiteral(" (ezen a gépen feljegyezve)"), *f});
    }
    return r;
}

std::optional<InfoFajlFej> NaploFejInfoFajlbol(const QString &griFajl)
{
    QFile f(griFajl);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray adat = f.readAll();
    if (adat.startsWith("\xEF\xBB\xBF")) adat.remove(0, 3);
    QString szakasz;
    InfoFajlFej r;
    bool van = false;
    const QString info = QStringLiteral("Mentés információ");
    for (QString s : QString::fromUtf8(adat).split(u'\n')) {
        s = s.trimmed();
        if (s.startsWith(u'[') && s.endsWith(u']')) {
            szakasz = s.mid(1, s.size() - 2).trimmed();
            continue;
        }
        const qsizetype p = s.indexOf(u'=');
        // Only lines of the one section count, and only with a key before the equals sign. The
        // line is cut at the first one, so a value may contain more. Of a repeated key the first
        // usable value stays.
        if (p <= 0 || szakasz.compare(info, Qt::CaseInsensitive) != 0) continue;
        const QString kulcs = s.left(p).trimmed();
        if (kulcs.compare(QStringLiteral("Adatbázis eredeti neve"), Qt::CaseInsensitive) == 0 && r.adatbazis.isEmpty()) {
            r.adatbazis = s.mid(p + 1).trimmed();
        } else if (kulcs.compare(NaploAzonositoKulcs(), Qt::CaseInsensitive) == 0 && r.azonosito.isEmpty()) {
            r.azonosito = s.mid(p + 1).trimmed().toLower();
        } else if (kulcs.compare(NaploFejKulcs(), Qt::CaseInsensitive) == 0 && !van) {
            if (const auto fej = NaploFejOlvasas(s.mid(p + 1))) {
                r.fej = *fej;
                van = true;
            }
        }
    }
    // Without a readable head the file says nothing about the log, even if the names were found.
    if (!van) return std::nullopt;
    return r;
}

std::vector<IsmertFej> NaploIsmertFejek(Kapcsolat &k, const QString &mentesMappa, const std::vector<IsmertFej> &kezi)
{
    std::vector<IsmertFej> r;
    // Drops a head that comes again from the same source. The same head from another source stays,
    // as each is named in the report.
    std::set<QString> latott;
    const QString azonosito = NaploAzonosito(k);
    auto hozzaad = [&](const QString &forras, const NaploFej &f, IsmertFej::Fajta fajta) {
        if (latott.insert(forras + u'\n' + NaploFejSzoveg(f)).second) r.push_back({forras, f, fajta, {}, {}});
    };
    std::set<QString> fajlok;
    auto infoFajl = [&](const QString &gri) {
        const QString ut = QFileInfo(gri).absoluteFilePath();
        if (!fajlok.insert(ut).second) return;
        const auto i = NaploFejInfoFajlbol(ut);
        // The database's name has to match, and the log's identity too where the file tells one.
        // Each file is read once, even if a log row names it and the folder holds it as well.
        if (i && i->adatbazis.compare(k.adatbazis(), Qt::CaseInsensitive) == 0 && (i->azonosito.isEmpty() || i->azonosito == azonosito))
            hozzaad(QStringLiteral("A mentés információs fájlja (%1)").arg(QDir::toNativeSeparators(ut)), i->fej, IsmertFej::InfoFajl);
    };
    // The restores of this chain: the point each restored, and the heads beyond it it retired.
    struct Visszatoltes {
        qint64 sorszam;
        qint64 pont;
        std::set<QString> visszavont;
    };
    std::vector<Visszatoltes> visszatoltesek;
    // What the log itself recorded: heads printed, backed up, restored.
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT SORSZAM, ESEMENY, UTANA FROM NAPLO WHERE ESEMENY IN (?, ?, ?) ORDER BY SORSZAM"),
                               {NaploEsemeny::Mentes(), NaploEsemeny::Penztarjelentes(), NaploEsemeny::Visszatoltes()});
    while (q.next()) {
        const qint64 sorszam = q.value(0).toLongLong();
        const QJsonObject o = jsonOlvasas(q.value(2).toString());
        if (const auto f = NaploFejOlvasas(o.value(QStringLiteral("fej")).toString()))
            hozzaad(QStringLiteral("%1 (a napló %2. sora)").arg(q.value(1).toString()).arg(sorszam), *f, IsmertFej::Naplo);
        const QString fajl = o.value(QStringLiteral("info")).toString();
        if (!fajl.isEmpty() && QFileInfo::exists(fajl)) infoFajl(fajl);
        // A restore's row stands right after the rows it brought back; one elsewhere retires nothing.
        const auto pont = NaploFejOlvasas(o.value(QStringLiteral("visszatoltott_fej")).toString());
        if (q.value(1).toString() == NaploEsemeny::Visszatoltes() && pont && pont->sorszam + 1 == sorszam) {
            // A restore up to row 40 is logged as row 41; any other distance fails the test above.
            // The set keeps the heads that the row itself names as retired.
            Visszatoltes v{sorszam, pont->sorszam, {}};
            for (const QJsonValue &f : o.value(QStringLiteral("visszavont")).toArray())
                v.visszavont.insert(f.toObject().value(QStringLiteral("fej")).toString());
            visszatoltesek.push_back(std::move(v));
        }
    }
    q = QSqlQuery();
    if (!mentesMappa.isEmpty()) {
        const QDir d(mentesMappa);
        for (const QString &f : d.entryList({QStringLiteral("*.gri"), QStringLiteral("*._gri")}, QDir::Files)) infoFajl(d.filePath(f));
    }
    for (const IsmertFej &f : NaploRogzitettFejek(k)) hozzaad(f.forras, f.fej, IsmertFej::Gep);
    // Heads typed in are all taken, last, whatever kind the caller gave them and even if another
    // source has the same one.
    for (IsmertFej f : kezi) {
        f.fajta = IsmertFej::Kezi;
        r.push_back(f);
    }
    for (IsmertFej &f : r) {
        // With a restore in row 41 that reached back to row 40, a head of row 38 is still
        // compared. A head of row 55 from an information file or this computer is retired if the
        // restore's row lists it; if it is not listed, was typed in or stands in the log, it is
        // compared and only gets a remark.
        for (const Visszatoltes &v : visszatoltesek) {
            if (f.fej.sorszam <= v.pont) continue;
            if (f.fajta != IsmertFej::Kezi && f.fajta != IsmertFej::Naplo && v.visszavont.count(NaploFejSzoveg(f.fej))) {
                f.visszavonva = QStringLiteral("a napló %1. sorában feljegyzett visszatöltés a(z) %2. sor utáni láncot lecserélte").arg(v.sorszam).arg(v.pont);
                break;
            }
            // The search goes on after a remark, so the last restore that concerns the head gives
            // its text, or a later one retires the head.
            f.megjegyzes = QStringLiteral("a napló %1. sorában visszatöltés áll: ha ez a fej a visszatöltés előttről való, az eltérés abból ered")
                               .arg(v.sorszam);
        }
    }
    return r;
}

void NaploVisszatoltesIras(Kapcsolat &betoltott, Kapcsolat *elozo, const QString &fajl, const QString &infoFajl, const QStringList &mentesMappak)
{
    if (!betoltott.tablaLetezik(QStringLiteral("NAPLO"))) return;
    // Read before the restore's row is written, and that row must be the next one:
    // NaploIsmertFejek honours a restore only when its number follows this head directly.
    const NaploFej pont = NaploFejLekerdezes(betoltott);
    const auto info = NaploFejInfoFajlbol(infoFajl);
    QJsonObject o{{QStringLiteral("fajl"), fajl}, {QStringLiteral("info"), infoFajl}, {QStringLiteral("fej"), info ? NaploFejSzoveg(info->fej) : QString()},
                  {QStringLiteral("visszatoltott_fej"), NaploFejSzoveg(pont)}};
    auto rovid = [](const NaploFej &f) { return QStringLiteral("%1. sor, %2…").arg(f.sorszam).arg(f.hash.left(NaploNyomtatottHashHossz())); };
    QString leiras = QDir::toNativeSeparators(fajl) + QStringLiteral("; a visszatöltött napló feje: ") + rovid(pont);
    if (elozo && elozo->tablaLetezik(QStringLiteral("NAPLO"))) {
        const NaploFej volt = NaploFejLekerdezes(*elozo);
        o.insert(QStringLiteral("elozo_fej"), NaploFejSzoveg(volt));
        leiras += QStringLiteral("; a visszatöltés előtti fej: ") + rovid(volt);
        // The heads beyond the restored point belong to the chain replaced (or to one it had replaced before).
        std::map<QString, IsmertFej> fejek;
        // Without folders the loop still runs once with an empty name, so the heads kept on this
        // computer and those named in the old log are found.
        for (const QString &m : mentesMappak.isEmpty() ? QStringList{QString()} : mentesMappak)
            for (const IsmertFej &f : NaploIsmertFejek(*elozo, m))
                if ((f.fajta == IsmertFej::InfoFajl || f.fajta == IsmertFej::Gep) && f.fej.sorszam > pont.sorszam) fejek.emplace(NaploFejSzoveg(f.fej), f);
        QJsonArray visszavont;
        for (const auto &[szoveg, f] : fejek) {
            // Notes whether the replaced log itself agreed with the head. The head is retired
            // either way, but the difference stays on record.
            const QString h = elozo->egyErtek(QStringLiteral("SELECT HASH FROM NAPLO WHERE SORSZAM = ?"), {f.fej.sorszam}).toString();
            visszavont.append(QJsonObject{{QStringLiteral("fej"), szoveg}, {QStringLiteral("forras"), f.forras},
                                          {QStringLiteral("egyezett"), !h.isEmpty() && h.compare(f.fej.hash, Qt::CaseInsensitive) == 0}});
        }
        o.insert(QStringLiteral("visszavont"), visszavont);
        if (!visszavont.isEmpty()) leiras += QStringLiteral("; %1 korábbi fej visszavonva").arg(visszavont.size());
    }
    if (info) leiras += QStringLiteral("; a mentés feje: ") + rovid(info->fej);
    NaploSajatIras(betoltott, {NaploEsemeny::Visszatoltes(), leiras, jsonSzoveg(o), QStringLiteral("NAPLO")});
}

NaploEllenorzesEredmeny NaploLancEllenorzes(Kapcsolat &k, const std::vector<IsmertFej> &fejek)
{
    Homokora h;
    return k.motor() == Motor::Sqlite ? sqliteLancEllenorzes(k, fejek) : pgLancEllenorzes(k, fejek);
}

QString NaploEllenorzesSzoveg(const NaploEllenorzesEredmeny &e)
{
    const QString nl = QStringLiteral("\r");
    QString t;
    // Lines end in \r throughout, also inside the parts put in from elsewhere.
    if (e.ep) {
        t = QStringLiteral("A napló ép.") + nl + nl;
    } else {
        // The chain broken, the log begun anew, or only data changed past a whole chain: each its own heading.
        t = (e.elsoHibas > 0 ? QStringLiteral("A napló sérült!")
             : e.ujraindult  ? QStringLiteral("A napló hiányos!")
                             : QStringLiteral("A napló nem számol el minden adattal!"))
            + nl + nl;
        if (e.elsoHibas > 0) {
            // A head that disagrees with a chain whole in itself tells where the rewriting began at the latest, not where it began.
            t += e.fejSzerint ? QStringLiteral("A sorok hash-láncolata önmagában ép, de egy ismert fej nem egyezik vele.") + nl
                                    + QStringLiteral("A naplót legkésőbb a(z) %1. sortól kezdve átírták.").arg(ezresekkel(e.elsoHibas))
                              : QStringLiteral("Az első hibás sor: %1.").arg(ezresekkel(e.elsoHibas));
            // There is a row to show only when a hash did not match; a missing row or a differing
            // head leaves none.
            if (e.hibasSor) {
                const NaploSor &s = *e.hibasSor;
                QStringList adat{NaploIdoSzoveg(s.ido), s.esemeny};
                if (!s.felhasznalo.isEmpty()) adat << s.felhasznalo;
                if (!s.gep.isEmpty()) adat << s.gep;
                t += QStringLiteral(" (") + adat.join(QStringLiteral(", ")) + u')';
            }
            t += nl + QStringLiteral("A hiba: ") + e.hibaOka + u'.' + nl + nl;
        }
        if (e.ujraindult)
            t += QStringLiteral("A napló az 1. sorban újraindult, mert a korábbi napló hiányzott az adatbázisból: a korábbi változások nyoma "
                                "elveszett.")
                + nl + nl;
        if (e.egyeztetes && e.egyeztetes->elteresek > 0) {
            t += QStringLiteral("Az adatok és a napló nem egyeznek: %1 adatról a napló mást vagy semmit sem tud, mert a napló nélkül "
                                "változott meg:")
                     .arg(ezresekkel(e.egyeztetes->elteresek))
                + nl;
            for (const NaploElteres &p : e.egyeztetes->peldak) t += QStringLiteral("- ") + NaploElteresSzoveg(p) + nl;
            // Only the first ten differences were kept, so this line shows that there were more.
            if (e.egyeztetes->elteresek > qint64(e.egyeztetes->peldak.size())) t += QStringLiteral("- …") + nl;
            t += nl;
        }
    }
    t += QStringLiteral("Sorok száma: %1").arg(ezresekkel(e.sorok)) + nl;
    // A whole chain's hashes are in the log window; a broken one's last hash helps whoever looks into it.
    t += e.ep ? QStringLiteral("Az utolsó sor: %1.").arg(ezresekkel(e.fej.sorszam)) + nl
              : QStringLiteral("Az utolsó sor: %1., hash: %2").arg(ezresekkel(e.fej.sorszam)).arg(e.fej.hash) + nl;
    if (e.egyeztetes && e.egyeztetes->elteresek == 0) t += QStringLiteral("Az adatok mostani állapota egyezik a naplóval.") + nl;
    for (const QString &h : e.helyreallitasok) t += QStringLiteral("A napló követése hiányos volt, a program helyreállította (%1).").arg(h) + nl;
    if (e.fejek.empty()) {
        t += nl + QStringLiteral("Nincs ismert fej (pénztárjelentés, mentés), amellyel a napló összevethető lett volna.");
    } else {
        int jo = 0, osszevetett = 0;
        QStringList visszavont;
        // Retired heads are listed apart and left out of both numbers, so a restore does not show
        // up as a disagreement.
        for (const NaploFejEredmeny &f : e.fejek) {
            if (!f.ismert.visszavonva.isEmpty()) {
                visszavont << QStringLiteral("- %1: %2. sor (%3)").arg(f.ismert.forras).arg(f.ismert.fej.sorszam).arg(f.ismert.visszavonva);
                continue;
            }
            ++osszevetett;
            if (f.megvan && f.egyezik) ++jo;
        }
        if (osszevetett > 0)
            t += nl + QStringLiteral("Összevetve %1 ismert fejjel (pénztárjelentések, mentések): ").arg(osszevetett)
                + (jo == osszevetett ? QStringLiteral("mindegyik egyezik.") : QStringLiteral("%1 egyezik, %2 nem.").arg(jo).arg(osszevetett - jo));
        if (!visszavont.isEmpty())
            t += nl + nl + QStringLiteral("Egy visszatöltés óta nem a lánchoz tartozó, megőrzött fejek (nincsenek összevetve):") + nl + visszavont.join(nl);
    }
    return t;
}

NaploEgyeztetesEredmeny NaploEgyeztetes(Kapcsolat &k)
{
    Homokora h;
    // The tables and the log are read in one state; a change saved between two queries would
    // otherwise look like one without its row.
    Pillanatkep pk(k);
    NaploEgyeztetesEredmeny e;
    // The starting state counts only right after the first row of a log that began with one.
    qint64 kezdoVege = 0;
    if (k.egyErtek(QStringLiteral("SELECT ESEMENY FROM NAPLO WHERE SORSZAM = 1")).toString() == NaploEsemeny::Indulas()) {
        // With the start in row 1, the starting state in rows 2 to 501 and the first other event
        // in row 502, the limit is 502. If nothing has followed yet, the last number plus one
        // takes its place.
        const QVariant v = k.egyErtek(QStringLiteral("SELECT SORSZAM FROM NAPLO WHERE SORSZAM > 1 AND ESEMENY <> ? ORDER BY SORSZAM LIMIT 1"),
                                      {NaploEsemeny::KezdoAllapot()});
        kezdoVege = v.isValid() ? v.toLongLong() : k.egyErtek(QStringLiteral("SELECT max(SORSZAM) + 1 FROM NAPLO")).toLongLong();
    }
    // The caller does not say which kind of database this is, so both lists are tried and the
    // missing tables skipped.
    for (const bool rendszer : {false, true})
        for (const QString &t : NaploKovetettTablak(rendszer))
            if (k.tablaLetezik(t)) tablaEgyeztetes(k, t, kezdoVege, e);
    return e;
}

QString NaploElteresSzoveg(const NaploElteres &e)
{
    return QStringLiteral("%1 (%2): %3").arg(tablaNev(e.tabla), e.tabla == u"BEALLITASOK" ? u'„' + e.kulcs + u'”' : QStringLiteral("ID ") + e.kulcs, e.ok);
}

NaploEllenorzesEredmeny NaploEllenorzesFuttatas(Kapcsolat &k, const QString &mentesMappa, const std::vector<IsmertFej> &kezi)
{
    // The chain is read before this check writes its own row, so the numbers reported describe the
    // log without it.
    NaploEllenorzesEredmeny e = NaploLancEllenorzes(k, NaploIsmertFejek(k, mentesMappa, kezi));
    // The rows against the data: what changed without a row of its own.
    e.egyeztetes = NaploEgyeztetes(k);
    const QJsonObject elso = jsonOlvasas(k.egyErtek(QStringLiteral("SELECT UTANA FROM NAPLO WHERE SORSZAM = 1 AND ESEMENY = ?"), {NaploEsemeny::Indulas()})
                                             .toString());
    e.ujraindult = elso.value(QStringLiteral("hianyzott")).toBool();
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT SORSZAM, LEIRAS FROM NAPLO WHERE ESEMENY = ? ORDER BY SORSZAM"), {NaploEsemeny::Helyreallitas()});
    while (q.next()) e.helyreallitasok << QStringLiteral("a(z) %1. sor: %2").arg(q.value(0).toLongLong()).arg(q.value(1).toString());
    // Until here ep spoke of the chain and the heads alone; from now on unaccounted data or a log
    // begun anew also make it false.
    e.ep = e.ep && e.egyeztetes->elteresek == 0 && !e.ujraindult;
    const QString leiras = e.ep ? QStringLiteral("A napló ép, %1 sor.").arg(e.sorok)
        : e.elsoHibas > 0      ? QStringLiteral("A napló sérült, az első hibás sor: %1.").arg(e.elsoHibas)
                               : QStringLiteral("A napló nem számol el minden adattal.");
    QJsonObject o{{QStringLiteral("ep"), e.ep}, {QStringLiteral("sorok"), e.sorok}, {QStringLiteral("ellenorzott_fej"), NaploFejSzoveg(e.fej)},
                  {QStringLiteral("ismert_fejek"), int(e.fejek.size())}, {QStringLiteral("elteresek"), e.egyeztetes->elteresek}};
    if (e.elsoHibas > 0) o.insert(QStringLiteral("elso_hibas"), e.elsoHibas);
    if (!kezi.empty()) {
        QJsonArray t;
        for (const IsmertFej &f : kezi) t.append(NaploFejSzoveg(f.fej));
        o.insert(QStringLiteral("megadott_fejek"), t);
    }
    // Comes last because the row holds the result, together with the head that was checked. It
    // goes through the same view as other events of the program.
    NaploIras(k, {NaploEsemeny::Ellenorzes(), leiras, jsonSzoveg(o)});
    return e;
}

void NaploVisszatoltesUtan(Kapcsolat &k)
{
    // The check runs only while the restore's row is still the last one. It adds a row of its own,
    // so the next call finds another last event and returns here.
    const QVariant utolso = k.egyErtek(QStringLiteral("SELECT ESEMENY FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1"));
    if (!utolso.isValid() || utolso.toString() != NaploEsemeny::Visszatoltes()) return;
    const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(k);
    if (!e.ep)
        Figyelmeztetes(QStringLiteral("A visszatöltött adatbázis (%1) naplója nem ép!").arg(k.adatbazis()) + QStringLiteral("\r\r")
                       + NaploEllenorzesSzoveg(e));
}

void NaploSqliteFuggvenyekBeallitasa(sqlite3 *h)
{
    // Only NAPLO_HASH is declared deterministic, since it depends on nothing but its arguments.
    // The others read the clock, the environment or the collector, or write a row, so the engine
    // must not reuse an earlier answer. The fixed argument counts let it refuse a wrong call.
    sqlite3_create_function(h, "NAPLO_HASH", kMezok + 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteHash, nullptr, nullptr);
    sqlite3_create_function(h, "NAPLO_IDO", 0, SQLITE_UTF8, nullptr, sqliteIdo, nullptr, nullptr);
    sqlite3_create_function(h, "NAPLO_FELHASZNALO", 0, SQLITE_UTF8, nullptr, sqliteFelhasznalo, nullptr, nullptr);
    sqlite3_create_function(h, "NAPLO_GEP", 0, SQLITE_UTF8, nullptr, sqliteGep, nullptr, nullptr);
    sqlite3_create_function(h, "NAPLO_CEG", 0, SQLITE_UTF8, nullptr, sqliteCeg, nullptr, nullptr);
    sqlite3_create_function(h, "NAPLO_SORSZAMVALTOZAS", 4, SQLITE_UTF8, nullptr, sqliteSorszamValtozas, nullptr, nullptr);
    sqlite3_create_function(h, "NAPLO_IR", 7, SQLITE_UTF8, nullptr, sqliteIras, nullptr, nullptr);
}

} // namespace zsk
