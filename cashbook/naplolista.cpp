/*
 * Reads the rows of the change log and turns them into text for the list, the printout and the
 * voucher history. A filter becomes SQL conditions and a description in words; the rows found are
 * kept and made into cells on request. The change itself is told by comparing the JSON images of a
 * row before and after, field by field along a fixed table of column names. Desk names and
 * decimals come from a map the caller reads beforehand. The check of the log is run and reported
 * here too.
 */
#include "naplolista.h"
#include "penztar.h"

#include "db/kapcsolat.h"
#include "db/penz.h"
#include "db/szoveg.h"
#include "db/uzenet.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace zsk {

namespace {

// How a logged value is to be read and written out; ertekSzoveg() has one branch for each kind.
enum class Fajta { Szoveg, Penz, Datum, Tipus, Jelzo, Szam, Arfolyam, Penztar };

// One followed column: its key in the logged JSON, its name on the screen and the kind of its
// value. The table below sets the order in which changes are told, and a column missing from it is
// left out of the text. Keys are written in lower case, as ertek() expects.
struct Mezo {
    const char *kulcs;
    const char *cim;
    Fajta fajta;
};

// The columns of the followed tables as the screens name them, in the order told.
const Mezo kMezok[] = {
    {"datum", "Dátum", Fajta::Datum},
    {"tipus", "Típus", Fajta::Tipus},
    {"sorszam", "Sorszám", Fajta::Szam},
    {"ugyfelnev", "Név", Fajta::Szoveg},
    {"bevetel", "Bevétel", Fajta::Penz},
    {"kiadas", "Kiadás", Fajta::Penz},
    {"jogcim1", "Jogcím (1)", Fajta::Szoveg},
    {"bizonylatszam1", "Bizonylatszám (1)", Fajta::Szoveg},
    {"szoveg1", "Szöveg (1)", Fajta::Szoveg},
    {"osszeg1", "Összeg (1)", Fajta::Penz},
    {"jogcim2", "Jogcím (2)", Fajta::Szoveg},
    {"bizonylatszam2", "Bizonylatszám (2)", Fajta::Szoveg},
    {"szoveg2", "Szöveg (2)", Fajta::Szoveg},
    {"osszeg2", "Összeg (2)", Fajta::Penz},
    {"jogcim3", "Jogcím (3)", Fajta::Szoveg},
    {"bizonylatszam3", "Bizonylatszám (3)", Fajta::Szoveg},
    {"szoveg3", "Szöveg (3)", Fajta::Szoveg},
    {"osszeg3", "Összeg (3)", Fajta::Penz},
    {"melleklet", "Mellékletek", Fajta::Szam},
    {"rontott", "Rontott", Fajta::Jelzo},
    {"felhasznalonev", "Rögzítette", Fajta::Szoveg},
    {"arfolyam", "Árfolyam", Fajta::Arfolyam},
    {"penztarid", "Pénztár", Fajta::Penztar},
    {"megnevezes", "Megnevezés", Fajta::Szoveg},
    {"penznem", "Pénznem", Fajta::Szoveg},
    {"tizedesekszama", "Tizedesek", Fajta::Szam},
    {"maxnapizaro", "Max. napi záró egyenleg", Fajta::Penz},
    {"elotag", "Előtag", Fajta::Szoveg},
    {"bkkulonsorszam", "Külön sorszám", Fajta::Jelzo},
    {"indsorszambev", "Induló sorszám (bevétel)", Fajta::Szam},
    {"indsorszamkia", "Induló sorszám (kiadás)", Fajta::Szam},
    {"szigorumod", "Szigorú üzemmód", Fajta::Jelzo},
    {"lezartidoszak", "Lezárva", Fajta::Datum},
    {"cimletek", "Címletek", Fajta::Szoveg},
    {"nyitoegyenleg", "Nyitó egyenleg", Fajta::Penz},
    {"nyitoegyenlegbase", "Nyitó egyenleg (Ft)", Fajta::Penz},
    {"devizanem", "Devizanem", Fajta::Szoveg},
    {"ertek", "Érték", Fajta::Arfolyam},
    {"alapertelmezett", "Alapértelmezett", Fajta::Jelzo},
    {"cegnev", "Cégnév", Fajta::Szoveg},
    {"adatbazis", "Adatbázis", Fajta::Szoveg},
    {"loginname", "Felhasználónév", Fajta::Szoveg},
    {"fullname", "Teljes név", Fajta::Szoveg},
    {"jelszo", "Jelszó", Fajta::Szoveg},
    {"cegid", "Cég", Fajta::Szam},
    {"felhasznaloid", "Felhasználó", Fajta::Szam},
    {"letiltottfunkcio", "Tiltott funkció", Fajta::Szoveg},
};

// Text that cannot be parsed, or is not a JSON object, gives an empty object, so its fields count
// as absent and no error is raised.
QJsonObject objektum(const QString &s)
{
    return s.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(s.toUtf8()).object();
}

// Object keys as the engines write them: the server in lower case, the embedded engine too; read either.
QJsonValue ertek(const QJsonObject &o, const char *kulcs)
{
    // The key is tried as written, then in upper case. When neither exists the result is
    // Undefined, not Null, and NaploValtozas() uses that difference to skip columns the row does
    // not have.
    const QString k = QString::fromLatin1(kulcs);
    if (o.contains(k)) return o.value(k);
    return o.value(k.toUpper());
}

// Writes one value for reading. A missing or null value becomes a dash, as does an empty text;
// other texts are put in quotation marks, so that spaces at their ends can be seen.
QString ertekSzoveg(const QJsonValue &v, Fajta f, int tizedesek, const NaploPenztarak &penztarak)
{
    if (v.isNull() || v.isUndefined()) return QStringLiteral("–");
    switch (f) {
    case Fajta::Penz:
        // Amounts are logged as whole units; the number of decimals only affects how they are
        // written.
        return SzamSzoveg(Penz::egysegekbol(v.toInteger()), tizedesek);
    case Fajta::Datum: {
        // Only the first ten characters are read, so 2024-03-05T00:00:00 is taken as 2024-03-05.
        // What is still not a date is shown as it was logged.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(RovidDatumFormatum()) : v.toString();
    }
    case Fajta::Tipus: {
        const QString t = v.toString();
        if (t == u"B") return QStringLiteral("bevétel");
        if (t == u"K") return QStringLiteral("kiadás");
        if (t == u"M") return QStringLiteral("mindkettő");
        return t;
    }
    case Fajta::Jelzo: {
        // A flag may arrive as text or as a number; both are brought to text first, so the number
        // 1 and the texts T, 1 and true read as yes.
        const QString t = v.isString() ? v.toString() : QString::number(v.toInteger());
        return t == u"T" || t == u"1" || t == u"true" ? QStringLiteral("igen") : QStringLiteral("nem");
    }
    case Fajta::Szam:
        return QString::number(v.toInteger());
    case Fajta::Arfolyam:
        return ArfolyamSzoveg(v.toDouble());
    case Fajta::Penztar: {
        const int id = int(v.toInteger());
        const auto p = penztarak.constFind(id);
        // A desk missing from the map is shown by its id, so the change can still be told.
        return p == penztarak.cend() ? QString::number(id) : p->nev;
    }
    case Fajta::Szoveg:
        break;
    }
    const QString t = v.toString();
    return t.isEmpty() ? QStringLiteral("–") : u'„' + t + u'”';
}

// What is not worth telling of a new or deleted row: null, absent, empty text or zero. A flag
// logged as the text F is not empty by this rule and is told.
bool ures(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined() || (v.isString() && v.toString().isEmpty()) || (v.isDouble() && v.toDouble() == 0);
}

} // namespace

// The choice between the two logs, rendszer, is left alone, so clearing the filter does not switch
// to the other log.
void NaploSzures::torles()
{
    tol = ig = QDate();
    CsoportTorles(felhasznalok);
    CsoportTorles(esemenyek);
    CsoportTorles(penztarak);
}

TSzuresCsopArray NaploFelhasznalok(Kapcsolat &k)
{
    TSzuresCsopArray r;
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DISTINCT FELHASZNALO FROM NAPLO ORDER BY FELHASZNALO"));
    while (q.next()) {
        const QString f = q.value(0).toString();
        // Only the label is replaced for a row without a user name. The key keeps the stored
        // value, because the filter compares keys with the FELHASZNALO column and the filter
        // screen carries its ticks over by key.
        r.push_back({f, f.isEmpty() ? QStringLiteral("(bejelentkezés előtt)") : f, false});
    }
    return r;
}

TSzuresCsopArray NaploEsemenyek(bool rendszer)
{
    TSzuresCsopArray r;
    // The name of the event serves as both key and label, since the ESEMENY column is filtered by
    // it. No query is needed, so events that have not occurred yet are offered too.
    for (const QString &e : NaploEsemenyNevek(rendszer)) r.push_back({e, e, false});
    return r;
}

NaploPenztarak NaploPenztarakOlvasas(Kapcsolat &ceges)
{
    NaploPenztarak r;
    QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT ID, MEGNEVEZES, TIZEDESEKSZAMA FROM PENZTARAK"));
    while (q.next()) r.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toInt()});
    return r;
}

// Tells a row of the log in words: its own description first, then the fields, separated by
// semicolons. A new or deleted row lists what it held, a changed row only what differs.
QString NaploValtozas(const NaploSor &s, const NaploPenztarak &penztarak)
{
    // An event without row images has nothing to compare, so its description is the whole text.
    if (s.elotte.isEmpty() && s.utana.isEmpty()) return s.leiras;
    const QJsonObject elotte = objektum(s.elotte), utana = objektum(s.utana);
    const auto p = penztarak.constFind(s.penztarId);
    // Amounts are written with the decimals of the desk the row belongs to. With no such desk in
    // the map, as in the system's log where the map is empty, they get none.
    const int tizedesek = p == penztarak.cend() ? 0 : p->tizedesek;
    QStringList r;
    const bool beallitas = s.tabla == u"BEALLITASOK";
    // Taken by value on purpose: the kind may be changed below for this one row, while the table
    // is constant.
    for (Mezo m : kMezok) {
        const QJsonValue e = ertek(elotte, m.kulcs), u = ertek(utana, m.kulcs);
        if (e.isUndefined() && u.isUndefined()) continue;
        // A setting's value is text, a rate's a number.
        if (beallitas && m.fajta == Fajta::Arfolyam) m.fajta = Fajta::Szoveg;
        const QString cim = QString::fromUtf8(m.cim) + QStringLiteral(": ");
        // With only one image the row was created or deleted; with both, equal values are passed
        // over. A type changed from B to K gives "Típus: bevétel → kiadás".
        if (s.elotte.isEmpty() || s.utana.isEmpty()) {
            // A new or a deleted row: what it held, leaving out what was empty.
            const QJsonValue v = s.elotte.isEmpty() ? u : e;
            // Plain numbers are told even when zero: a new voucher with melleklet 0 and kiadas 0
            // gives "Mellékletek: 0" but says nothing of the expense.
            if (!ures(v) || m.fajta == Fajta::Szam) r << cim + ertekSzoveg(v, m.fajta, tizedesek, penztarak);
        } else if (e != u) {
            // The password is never logged, only that it changed.
            if (QLatin1String(m.kulcs) == QLatin1String("jelszo")) r << cim + u.toString();
            else r << cim + ertekSzoveg(e, m.fajta, tizedesek, penztarak) + QStringLiteral(" → ") + ertekSzoveg(u, m.fajta, tizedesek, penztarak);
        }
    }
    if (!s.leiras.isEmpty()) r.prepend(s.leiras);
    return r.join(QStringLiteral("; "));
}

// The order here is the order of NO and of the cells in NaploLista::ertekek(); the log window
// finds its columns by these positions. A new column has to be put in the same place in all three.
QList<ListaOszlop> NaploOszlopok()
{
    return {
        {QStringLiteral("SORSZAM"), QStringLiteral("Sorszám"), 8, Qt::AlignRight, QString()},
        {QStringLiteral("IDO"), QStringLiteral("Időpont"), 19, Qt::AlignLeft, QString()},
        {QStringLiteral("FELHASZNALO"), QStringLiteral("Felhasználó"), 14, Qt::AlignLeft, QString()},
        {QStringLiteral("GEP"), QStringLiteral("Munkaállomás"), 14, Qt::AlignLeft, QString()},
        {QStringLiteral("SZEREP"), QStringLiteral("Szerepkör"), 12, Qt::AlignLeft, QString()},
        {QStringLiteral("CIM"), QStringLiteral("Cím"), 14, Qt::AlignLeft, QString()},
        {QStringLiteral("ESEMENY"), QStringLiteral("Esemény"), 22, Qt::AlignLeft, QString()},
        {QStringLiteral("PENZTAR"), QStringLiteral("Pénztár"), 16, Qt::AlignLeft, QString(), true, true},
        {QStringLiteral("AZONOSITO"), QStringLiteral("Azonosító"), 8, Qt::AlignRight, QString()},
        {QStringLiteral("VALTOZAS"), QStringLiteral("Változás"), 70, Qt::AlignLeft, QString(), true, true},
        {QStringLiteral("HASH"), QStringLiteral("Hash"), 64, Qt::AlignLeft, QString(), true, false, true},
    };
}

void NaploLista::epites(Kapcsolat &k, const NaploSzures &sz, const NaploPenztarak &penztarak)
{
    m_sorok.clear();
    m_leiras.clear();
    // The desks are kept with the rows, because ertekek() is called later and needs them for names
    // and decimals.
    m_penztarak = penztarak;
    m_rendszer = sz.rendszer;
    Feltetelek f(k);
    m_szurt = false;
    if (sz.tol.isValid() || sz.ig.isValid()) {
        // The time is UTC text in one fixed form: the local days' bounds in that form; the last day counts up to its end.
        QString szoveg;
        if (sz.tol.isValid()) {
            // The lower limit is inclusive and the upper one excludes the start of the following
            // day. From 3 to 5 March means from the start of the 3rd until just before the start
            // of the 6th, so an entry late on the 5th is found.
            f.hozzaad(QStringLiteral(" AND IDO >= ?"), {NaploIdoKorlat(sz.tol)});
            szoveg = sz.tol.toString(RovidDatumFormatum()) + QStringLiteral(" dátumtól");
        }
        if (sz.ig.isValid()) {
            f.hozzaad(QStringLiteral(" AND IDO < ?"), {NaploIdoKorlat(sz.ig.addDays(1))});
            // With both dates given, this replaces the wording made for the first date alone.
            szoveg = sz.tol.isValid() ? sz.tol.toString(RovidDatumFormatum()) + QStringLiteral(" - ") + sz.ig.toString(RovidDatumFormatum())
                                      : sz.ig.toString(RovidDatumFormatum()) + QStringLiteral(" dátumig");
        }
        m_leiras << QStringLiteral("az időpont ") + szoveg + u',';
        m_szurt = true;
    }
    // CsoportSzures() stands on the left of the or for a reason: with m_szurt already true, the
    // other order would skip the call, and its condition and description would be lost.
    m_szurt = CsoportSzures(f, m_leiras, sz.felhasznalok, QStringLiteral("a felhasználó"), QStringLiteral("FELHASZNALO")) || m_szurt;
    m_szurt = CsoportSzures(f, m_leiras, sz.esemenyek, QStringLiteral("az esemény"), QStringLiteral("ESEMENY")) || m_szurt;
    if (!sz.rendszer) m_szurt = CsoportSzures(f, m_leiras, sz.penztarak, QStringLiteral("a pénztár"), QStringLiteral("PENZTARID")) || m_szurt;
    SzuresLeirasLezaras(m_leiras);
    // The condition 1 = 1 lets the added ones all begin with AND, and leaves a valid statement
    // when there are none. The values are bound in the order the conditions were added.
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT %1 FROM NAPLO WHERE 1 = 1\n%2\nORDER BY SORSZAM").arg(NaploOszlopLista(), f.sql()), f.ertekek());
    while (q.next()) m_sorok.push_back(NaploSorLekerdezesbol(q));
}

// Makes the cells of the stored rows without another query. Desk 0 stays blank, a desk not in the
// map is shown by its id, and an identifier of 0 gives an empty cell instead of a zero.
std::vector<QVariantList> NaploLista::ertekek() const
{
    std::vector<QVariantList> r;
    r.reserve(m_sorok.size());
    for (const NaploSor &s : m_sorok) {
        QVariantList v;
        v.reserve(int(NO::Darab));
        const auto p = m_penztarak.constFind(s.penztarId);
        v << s.sorszam << NaploIdoSzoveg(s.ido) << s.felhasznalo << s.gep << s.szerep << s.cim << s.esemeny
          << (s.penztarId == 0 ? QString() : p == m_penztarak.cend() ? QString::number(s.penztarId) : p->nev)
          << (s.azonosito == 0 ? QVariant() : QVariant(s.azonosito)) << NaploValtozas(s, m_penztarak) << s.hash;
        r.push_back(std::move(v));
    }
    return r;
}

QString NaploLista::cim() const
{
    return (m_rendszer ? QStringLiteral("A rendszer változásnaplója") : QStringLiteral("A cég változásnaplója"))
        + QStringLiteral(" (%1 sor)").arg(m_sorok.size());
}

// Runs the check and tells its outcome in a message. True means that it ran and found the log in
// order; a check that could not be run gives false, like one that found a difference, but with its
// own message.
bool NaploEllenorzesUzenettel(Kapcsolat &k, const QString &mentesMappa, const QString &cim, const std::vector<IsmertFej> &kezi)
{
    NaploEllenorzesEredmeny e;
    try {
        e = NaploEllenorzesFuttatas(k, mentesMappa, kezi);
    } catch (const ZskHiba &h) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("A napló ellenőrzése nem sikerült!\r") + h.szoveg(), cim);
        return false;
    }
    if (e.ep) Tajekoztatas(NaploEllenorzesSzoveg(e), cim);
    else Figyelmeztetes(NaploEllenorzesSzoveg(e), cim);
    return e.ep;
}

// Identifiers are unique only within a table, so the table name is part of the condition; without
// it a row of another table with the same number would appear in the voucher's history. The order
// of SORSZAM puts the newest change last, which the history window relies on.
std::vector<NaploSor> BizonylatTortenet(Kapcsolat &ceges, qint64 id)
{
    std::vector<NaploSor> r;
    QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT %1 FROM NAPLO WHERE TABLA = 'PENZMOZGASOK' AND AZONOSITO = ? ORDER BY SORSZAM")
                                       .arg(NaploOszlopLista()),
                                   {id});
    while (q.next()) r.push_back(NaploSorLekerdezesbol(q));
    return r;
}

} // namespace zsk
