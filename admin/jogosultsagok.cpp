/*
 * Defines the catalogue of rights and edits one user's rights in one company. The table
 * JOGOSULTSAGOK stores denials, so a user without rows there may do everything. betoltes() reads
 * the company's desks and the stored denials, and alkalmazas() spreads them over m_tiltott and the
 * desks' ticks; the setters change only this memory until mentes() writes the difference in one
 * transaction. m_betoltott keeps the denials as they were read, and mentes() refuses to write when
 * the table no longer matches them. A function code has to be in JogKodok() to be loaded and kept:
 * a stored code missing from it is deleted by the next save.
 */
#include "jogosultsagok.h"

#include "db/jogok.h"
#include "db/szerepkorok.h"
#include "db/szoveg.h"
#include "db/uzenet.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

namespace zsk {

namespace {

// The separator belongs to the prefix and the desk's ID follows it, so desk 12 is denied by
// "TILTOTT_PENZTARID|12". It has to stay in capitals, because codes are compared with it after
// toUpper().
const QString kPenztarElotag = QStringLiteral("TILTOTT_PENZTARID|");

bool penztarKod(const QString &kod) { return kod.toUpper().startsWith(kPenztarElotag); }

// The same five operations for each master data table; only the code differs by table. The empty
// row title and column -1 mark a box that stands outside the grid.
std::vector<JogDoboz> torzsDobozok(const QString &tabla)
{
    return {{Jog::Torzs(tabla, QStringLiteral("UJ")), QStringLiteral("Új tétel rögzítése"), {}, -1},
            {Jog::Torzs(tabla, QStringLiteral("MODOSIT")), QStringLiteral("Tétel módosítása"), {}, -1},
            {Jog::Torzs(tabla, QStringLiteral("TOROL")), QStringLiteral("Tétel törlése"), {}, -1},
            {Jog::Torzs(tabla, QStringLiteral("EXCELEXPORT")), QStringLiteral("Excel-be mentés"), {}, -1},
            {Jog::Torzs(tabla, QStringLiteral("EXCELIMPORT")), QStringLiteral("Excel import"), {}, -1}};
}

} // namespace

// The order is binding: JogCsoportok() pairs these titles by position with its list of code
// functions.
const QStringList &ZsebkasszaRacsSorok()
{
    static const QStringList s = {QStringLiteral("Új pénztárbizonylat"), QStringLiteral("Módosítás"),
                                  QStringLiteral("Törlés / Rontás (szigorú üzemmódban)"), QStringLiteral("Pénztárbizonylat nyomtatása"),
                                  QStringLiteral("Adatok importálása Excel fájlból")};
    return s;
}

// Column 0 goes with the "B" codes and column 1 with the "K" codes in JogCsoportok().
const QStringList &ZsebkasszaRacsOszlopok()
{
    static const QStringList o = {QStringLiteral("Bevétel"), QStringLiteral("Kiadás")};
    return o;
}

// Built once at the first call and shared by reference afterwards. A box added here also enters
// JogKodok(), and through it loading and saving.
const std::vector<JogCsoport> &JogCsoportok()
{
    static const std::vector<JogCsoport> cs = [] {
        std::vector<JogCsoport> r;
        JogCsoport zseb{QStringLiteral("Zsebkassza funkciók"), 0, {}};
        const QStringList sorok = ZsebkasszaRacsSorok();
        // One function per row title, in the same order. A title added without its function would
        // make the loop below read past the end of this vector.
        const std::vector<QString (*)(const QString &)> kodok = {&Jog::ZsebkasszaUj, &Jog::ZsebkasszaModositas, &Jog::ZsebkasszaTorol,
                                                                 &Jog::ZsebkasszaBizonylatNyomtatas, &Jog::ZsebkasszaFogadas};
        // Makes ten boxes, row by row. For i = 1 and o = 1 the code is
        // Jog::ZsebkasszaModositas("K"), placed in the row "Módosítás", column 1.
        for (qsizetype i = 0; i < sorok.size(); ++i)
            for (int o = 0; o < 2; ++o)
                zseb.dobozok.push_back({kodok[size_t(i)](o == 0 ? QStringLiteral("B") : QStringLiteral("K")), QString(), sorok[i], o});
        zseb.dobozok.push_back({Jog::ZsebkasszaZaraskezeles(), QStringLiteral("Időszak zárása / feloldása"), {}, -1});
        zseb.dobozok.push_back({Jog::ZsebkasszaBelep(), QStringLiteral("Zsebkassza áttekintése"), {}, -1});
        r.push_back(std::move(zseb));
        r.push_back({QStringLiteral("Listák, kimutatások"), 0,
                     {{Jog::ZsebkasszalistaNyomtatas(), QStringLiteral("Bizonylat lista nyomtatása, exportálása"), {}, -1},
                      {Jog::ZsebkasszaJelentesnyomtatas(), QStringLiteral("Időszaki/napi pénztárjelentés"), {}, -1},
                      {Jog::ZsebatlagNyomtatas(), QStringLiteral("Napi záró egyenlegek havi átlaga"), {}, -1},
                      {Jog::EgyenlegKimutatas(), QStringLiteral("Pénztár egyenlegek áttekintése"), {}, -1},
                      {Jog::ForgalomOsszesito(), QStringLiteral("Pénztár forgalom összesítő"), {}, -1},
                      {Jog::GrafikonBelep(), QStringLiteral("Grafikonos kimutatások"), {}, -1}}});
        r.push_back({QStringLiteral("Törzsadat (név)"), 1, torzsDobozok(QStringLiteral("UGYFEL"))});
        r.push_back({QStringLiteral("Törzsadat (jogcím)"), 1, torzsDobozok(QStringLiteral("JOGCIM"))});
        r.push_back({QStringLiteral("Törzsadat (szöveg)"), 1, torzsDobozok(QStringLiteral("SZOVEGTORZS"))});
        r.push_back({QStringLiteral("Beállítások"), 1,
                     {{Jog::BeallitKezeles(), QStringLiteral("Kezelési beállítások"), {}, -1},
                      {Jog::BeallitCegescimadatok(), QStringLiteral("Céges címadatok beállítása"), {}, -1},
                      {Jog::BeallitAltalanos(), QStringLiteral("Általános beállítások"), {}, -1},
                      {Jog::BeallitSzinek(), QStringLiteral("Színek testre szabása"), {}, -1},
                      {Jog::BeallitNyomtato(), QStringLiteral("Nyomtató beállítások"), {}, -1},
                      {Jog::BeallitBizonylat(), QStringLiteral("Bizonylat beállításai"), {}, -1}}});
        r.push_back({QStringLiteral("Pénztárak"), 1,
                     {{QStringLiteral("PENZTARAK_UJ"), QStringLiteral("Új pénztár rögzítése"), {}, -1},
                      {QStringLiteral("PENZTARAK_MODOSIT"), QStringLiteral("Pénztár módosítása"), {}, -1},
                      {QStringLiteral("PENZTARAK_TOROL"), QStringLiteral("Pénztár törlése"), {}, -1}}});
        r.push_back({QStringLiteral("Árfolyamok"), 1,
                     {{Jog::ArfolyamUj(), QStringLiteral("Új tétel rögzítése"), {}, -1},
                      {QStringLiteral("ARFOLYAM_MODOSIT"), QStringLiteral("Tétel módosítása"), {}, -1},
                      {QStringLiteral("ARFOLYAM_TOROL"), QStringLiteral("Tétel törlése"), {}, -1}}});
        return r;
    }();
    return cs;
}

const QStringList &JogKodok()
{
    static const QStringList k = [] {
        // The right to enter the company is added by hand because none of the groups has a box for
        // it; left out, its denial would be dropped at loading and deleted at saving.
        QStringList r{Jog::CegBelepes()};
        for (const JogCsoport &cs : JogCsoportok())
            for (const JogDoboz &d : cs.dobozok) r << d.kod;
        return r;
    }();
    return k;
}

JogosultsagSzerkeszto::JogosultsagSzerkeszto(AdatModul &m, int felhasznaloId, int aktualisCegId)
    : m_m(m), m_felhasznalo(felhasznaloId), m_aktualisCeg(aktualisCegId)
{
}

JogosultsagSzerkeszto::~JogosultsagSzerkeszto() = default;

std::vector<JogosultsagSzerkeszto::Valasztek> JogosultsagSzerkeszto::cegek()
{
    std::vector<Valasztek> r;
    QSqlQuery q = m_m.rendszer().lekerdezes(QStringLiteral("SELECT ID, CEGNEV, ADATBAZIS FROM CEGEK ORDER BY CEGNEV"));
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return r;
}

// Leaves out the administrator and the retired accounts, recognised by the mark in their login
// name. The edited user stays in the list, so their own rights can be taken over from another
// company.
std::vector<JogosultsagSzerkeszto::Valasztek> JogosultsagSzerkeszto::forrasFelhasznalok()
{
    Kapcsolat &k = m_m.rendszer();
    std::vector<Valasztek> r;
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, FULLNAME FROM FELHASZNALOK WHERE LOGINNAME <> ? AND NOT ")
                                   + k.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" ORDER BY FULLNAME"),
                               {QStringLiteral("Rendszergazda"), QStringLiteral("%-DELETED-%")});
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), {}});
    return r;
}

// Capitals and sorting give the list one fixed form, so mentes() can compare two readings with a
// plain !=, whatever order or letter case the rows come in.
QStringList JogosultsagSzerkeszto::tarolt(int cegId, int felhasznaloId)
{
    QStringList r;
    QSqlQuery q = m_m.rendszer().lekerdezes(QStringLiteral("SELECT LETILTOTTFUNKCIO FROM JOGOSULTSAGOK WHERE CEGID = ? AND FELHASZNALOID = ?"),
                                            {cegId, felhasznaloId});
    while (q.next()) r << q.value(0).toString().toUpper();
    r.sort();
    return r;
}

void JogosultsagSzerkeszto::penztarakOlvasasa(int cegId)
{
    m_penztarak.clear();
    m_penztarakOlvashatok = false;
    // The company the program is working in is read through its open connection; any other needs a
    // connection of its own.
    const bool sajat = cegId == m_aktualisCeg && m_m.ceges().nyitva();
    Kapcsolat *k = sajat ? &m_m.ceges() : nullptr;
    try {
        if (!sajat) {
            QString adatbazis;
            for (const Valasztek &c : cegek())
                if (c.id == cegId) adatbazis = c.adatbazis;
            // The second connection object is made at the first need and reused for later
            // companies. The counter gives each editor its own connection name, starting with
            // "zsk_jogosultsag_1", so two editors do not share one.
            if (!m_masodik) {
                static std::atomic<int> sorszam{0};
                m_masodik = std::make_unique<Kapcsolat>(KapcsolatSzerep::Ceges, QStringLiteral("zsk_jogosultsag_%1").arg(++sorszam));
            }
            // An unknown company leaves the database name empty; then no connection is tried, `k`
            // stays null and the warning at the end appears.
            if (!adatbazis.isEmpty() && SzerverKapcsolodas(m_m, *m_masodik, m_m.adatok.jelszo, m_m.adatok.felhasznalo, true, adatbazis))
                k = m_masodik.get();
        }
        if (k) {
            // The desks are collected apart and taken over only when all are read. A failure
            // halfway leaves an empty list marked unreadable, never a partial one that mentes()
            // would take for complete.
            std::vector<JogPenztar> p;
            QSqlQuery q = k->lekerdezes(QStringLiteral("SELECT ID, MEGNEVEZES FROM PENZTARAK ORDER BY MEGNEVEZES"));
            while (q.next()) p.push_back({q.value(0).toString(), q.value(1).toString(), true});
            m_penztarak = std::move(p);
            m_penztarakOlvashatok = true;
        }
    } catch (const AdatbazisHiba &e) {
        // Only the program's own company connection is the program-wide handler's to recover.
        if (sajat && e.kapcsolatMegszakadt()) throw;
    }
    if (!m_penztarakOlvashatok) Figyelmeztetes(QStringLiteral("Kapcsolathiba miatt a pénztárra vonatkozó beállítás betöltése nem sikerült!"));
}

// Replaces the editor's state with the given denials; nothing is merged. With `penztarakkal` each
// desk is ticked first and the denials then untick theirs.
void JogosultsagSzerkeszto::alkalmazas(const QStringList &kodok, bool penztarakkal)
{
    m_tiltott.clear();
    // Desks are not taken over from another company: their ticks stay as they are.
    if (penztarakkal)
        for (JogPenztar &p : m_penztarak) p.kijelolt = true;
    QSet<QString> ismert;
    for (const QString &k : JogKodok()) ismert.insert(k.toUpper());
    for (const QString &kod : kodok) {
        const QString n = kod.toUpper();
        if (penztarKod(n)) {
            if (!penztarakkal) continue;
            // "TILTOTT_PENZTARID|12" gives the key "12" and unticks that desk. A denial of a desk
            // that no longer exists matches nothing here, so the next save with readable desks
            // removes it.
            const QString kulcs = SzovegUtan(n, u'|');
            for (JogPenztar &p : m_penztarak)
                if (p.kulcs == kulcs) p.kijelolt = false;
        } else if (ismert.contains(n)) {
            m_tiltott.insert(n);
        }
    }
}

void JogosultsagSzerkeszto::betoltes(int cegId)
{
    m_cegId = cegId;
    // The desks have to be read before alkalmazas(), which can untick only those already in the
    // list.
    penztarakOlvasasa(cegId);
    m_betoltott = tarolt(cegId, m_felhasznalo);
    alkalmazas(m_betoltott, true);
    m_valtozott = false;
}

bool JogosultsagSzerkeszto::cegValasztas(int cegId)
{
    // Choosing the same company again does not reload, so unsaved changes survive.
    if (cegId == 0 || cegId == m_cegId) return true;
    // Answering no drops the changes, since betoltes() then overwrites them. A failed save returns
    // false and keeps both the old company and the changes.
    if (m_valtozott && Kerdes(QStringLiteral("Szeretné elmenteni az eddig megadott beállításokat?"), QStringLiteral("Figyelem, az adatok megváltoztak!"))
        && !mentes())
        return false;
    betoltes(cegId);
    return true;
}

// Takes over another user's or company's denials in memory only; they reach the database with the
// next mentes(). Zero in either ID means nothing was chosen.
bool JogosultsagSzerkeszto::masolas(int forrasFelhasznaloId, int forrasCegId)
{
    if (forrasFelhasznaloId == 0) {
        Figyelmeztetes(QStringLiteral("Kérem, adja meg annak a felhasználónak a nevét, akinek a jogosultságait át szeretné venni!"));
        return false;
    }
    if (forrasCegId == 0) {
        Figyelmeztetes(QStringLiteral("Kérem, válassza ki azt a céget, melyből a jogosultságokat át szeretné venni!"));
        return false;
    }
    // Desk IDs of another company mean nothing here.
    alkalmazas(tarolt(forrasCegId, forrasFelhasznaloId), forrasCegId == m_cegId);
    // Marked as changed even if the copied rights equal the present ones.
    m_valtozott = true;
    return true;
}

// The set holds denials, so allowing a function removes its code. Codes go in as capitals because
// alkalmazas() and mentes() look them up that way.
void JogosultsagSzerkeszto::beallitas(const QString &kod, bool engedelyezett)
{
    if (engedelyezett) m_tiltott.remove(kod.toUpper());
    else m_tiltott.insert(kod.toUpper());
    m_valtozott = true;
}

void JogosultsagSzerkeszto::penztarBeallitas(size_t i, bool kijelolt)
{
    // An index past the list is ignored and does not count as a change.
    if (i >= m_penztarak.size()) return;
    m_penztarak[i].kijelolt = kijelolt;
    m_valtozott = true;
}

void JogosultsagSzerkeszto::teljesJog()
{
    // An empty set means that no function is denied; mindKijelol() then ticks the desks and marks
    // the change.
    m_tiltott.clear();
    mindKijelol();
}

void JogosultsagSzerkeszto::mindKijelol()
{
    for (JogPenztar &p : m_penztarak) p.kijelolt = true;
    m_valtozott = true;
}

// Turns over the desks only; the functions' denials stay.
void JogosultsagSzerkeszto::inverz()
{
    for (JogPenztar &p : m_penztarak) p.kijelolt = !p.kijelolt;
    m_valtozott = true;
}

// Works out the wanted denials, then locks the account, checks that nobody else changed them,
// writes the difference and commits. Any return before jovahagyas() leaves the transaction
// uncommitted, and m_valtozott stays set so the changes can still be saved.
bool JogosultsagSzerkeszto::mentes()
{
    // Nothing loaded (no company to choose): company 0 holds the company-independent rows, never written here.
    if (m_cegId == 0) {
        Figyelmeztetes(QStringLiteral("Nincs kiválasztott cég, így a jogosultságok nem menthetők el!"));
        return false;
    }
    QStringList uj;
    // Walking the catalogue instead of m_tiltott gives each code its canonical spelling and leaves
    // out codes the catalogue does not know.
    for (const QString &kod : JogKodok())
        if (m_tiltott.contains(kod.toUpper())) uj << kod;
    // With unreadable desks the list is empty and says nothing about their denials, so none are
    // put into `uj`; the loop over the stored rows spares them instead.
    if (m_penztarakOlvashatok)
        for (const JogPenztar &p : m_penztarak)
            if (!p.kijelolt) uj << kPenztarElotag + p.kulcs;

    Kapcsolat &k = m_m.rendszer();
    QStringList megtartott;
    try {
        Tranzakcio t(k);
        // The account's row serialises two administrators saving the same user's rights.
        if (!k.egyErtek(QStringLiteral("SELECT ID FROM FELHASZNALOK WHERE ID = ?") + k.zarolas(), {m_felhasznalo}).isValid()) {
            Figyelmeztetes(QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!"));
            return false;
        }
        // Read again under the lock, so no other save that takes the same lock can slip in between
        // this comparison and the writes.
        const QStringList most = tarolt(m_cegId, m_felhasznalo);
        if (most != m_betoltott) {
            Figyelmeztetes(QStringLiteral("A felhasználó jogosultságait időközben egy másik felhasználó módosította, így a mentés nem lehetséges!\r"
                                          "A friss beállítások megtekintéséhez nyissa meg újra a jogosultságokat!"));
            return false;
        }
        // Only what changed is written, so the change log tells which denials came and which went.
        // A row stored in another spelling is written again in the canonical one.
        QSet<QString> maradt;
        // Rows to delete are only collected while the query is still being read. With A and B
        // stored and B and C wanted, A is deleted, C is inserted and the row of B is not touched.
        QList<qint64> torlendo;
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, LETILTOTTFUNKCIO FROM JOGOSULTSAGOK WHERE CEGID = ? AND FELHASZNALOID = ?"),
                                   {m_cegId, m_felhasznalo});
        while (q.next()) {
            const QString kod = q.value(1).toString();
            // Desks that could not be read keep their stored denials.
            if (!m_penztarakOlvashatok && penztarKod(kod)) {
                megtartott << kod;
                continue;
            }
            // `maradt` lets only the first row of a code stay, so a duplicate of it is deleted.
            // The comparison is case-sensitive, which is what sends other spellings to deletion.
            if (uj.contains(kod) && !maradt.contains(kod)) maradt.insert(kod);
            else torlendo << q.value(0).toLongLong();
        }
        // Releases the finished result set before the same connection runs the writes.
        q = QSqlQuery();
        for (const qint64 id : torlendo) k.vegrehajtas(QStringLiteral("DELETE FROM JOGOSULTSAGOK WHERE ID = ?"), {id});
        for (const QString &kod : uj)
            if (!maradt.contains(kod))
                k.vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                              {m_cegId, m_felhasznalo, kod});
        // The server keeps the same denials from the same commit on.
        if (m_m.szerepkorModban()) TagsagokSzinkronizalasa(k, m_m.szerepkorok.elotag, m_cegId, m_felhasznalo);
        // Up to this point an exception ends in the handler below and the save is reported as
        // failed.
        t.jovahagyas();
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Hiba történt a jogosultságok elmentése közben! A beállítások nem lettek elmentve!"));
        return false;
    }
    // A session she opened before the denial of the company ends; one she opens now is refused.
    if (m_m.szerepkorModban() && uj.contains(Jog::CegBelepes(), Qt::CaseInsensitive)) {
        // The rights are already committed here, so a failure only warns and the method still goes
        // on to return true.
        try {
            CegMunkamenetekBefejezese(k, m_cegId, m_felhasznalo);
        } catch (const ZskHiba &e) {
            KapcsolatVesztesTovabb();
            Figyelmeztetes(QStringLiteral("A jogosultságok elmentése megtörtént, de a felhasználó e cégben nyitott kapcsolatait nem sikerült "
                                          "lezárni (jogosultság nélkül maradtak): ")
                           + e.szoveg());
        }
    }
    // The saved state becomes the base of the next comparison, so a second save does not need a
    // reload. It has to be sorted because the lists are compared element by element: B, A would
    // differ from A, B.
    for (const QString &kod : uj) megtartott << kod.toUpper();
    megtartott.sort();
    m_betoltott = megtartott;
    m_valtozott = false;
    // Leaving out unreadable desks does not make the save a failure; the user is told and the
    // result is still true.
    if (!m_penztarakOlvashatok)
        Tajekoztatas(QStringLiteral("A cég pénztárai nem voltak elérhetők, ezért csak a funkciókra vonatkozó jogosultságok lettek elmentve; "
                                    "a pénztárakra vonatkozó korábbi tiltások változatlanok maradtak."));
    return true;
}

} // namespace zsk
