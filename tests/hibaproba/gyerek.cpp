#include "gyerek.h"
#include "allapot.h"

#include "admin/cegmentes.h"
#include "app/hibakezelo.h"
#include "cashbook/bizonylatszerk.h"
#include "cashbook/penztar.h"
#include "cashbook/regiszter.h"
#include "cashbook/sorszam.h"
#include "cashbook/zaras.h"
#include "db/adatbazis.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/sema.h"
#include "db/uzenet.h"
#include "masterdata/adatimport.h"
#include "masterdata/tablazat.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <xlsxwriter.h>

#include <csignal>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace zsk::hibaproba {

namespace {

// What the program shows, kept for the report; every question is answered Yes.
class Rogzito : public UzenetFelulet {
public:
    void figyelmeztetes(const QString &s, const QString &) override
    {
        tarol(QStringLiteral("F"), s);
        if (olvasas) olvasas(s);
    }
    void tajekoztatas(const QString &s, const QString &) override { tarol(QStringLiteral("I"), s); }
    void hibauzenet(const QString &s, const QString &) override { tarol(QStringLiteral("H"), s); }
    bool kerdes(const QString &s, const QString &, bool) override
    {
        tarol(QStringLiteral("K"), s);
        return true;
    }
    QJsonArray uzenetek;
    // The time the bookkeeper takes to read a warning before pressing OK.
    std::function<void(const QString &)> olvasas;

private:
    void tarol(const QString &tipus, const QString &s) { uzenetek.append(QJsonObject{{QStringLiteral("tipus"), tipus}, {QStringLiteral("szoveg"), s}}); }
};

// The harness's day, with the time of day going on.
class HibaprobaOra : public Ora {
public:
    QDateTime most() const override { return QDateTime(Ma(), QTime::currentTime()); }
};

class Gyerek {
public:
    explicit Gyerek(const GyerekBeallitas &b) : m_b(b), m_rnd(b.mag), m_kezelo(m_modul), m_mm(m_modul) {}
    int futtatas();

private:
    // --- reports ---
    void kuldes(const QJsonObject &o);
    // Runs statements of the harness's own, which are not the program's: the
    // statement hook lets them by.
    template <class F>
    auto sajat(F &&f) -> decltype(f())
    {
        struct Vissza {
            bool &s;
            bool v;
            ~Vissza() { s = v; }
        } vissza{m_sajat, m_sajat};
        m_sajat = true;
        return f();
    }
    // The state as the harness reads it.
    Allapot olvasas();
    void utasitasElott(Kapcsolat &k, const QString &sql);
    void megerosites();
    void pontEllenorzes(Pont::Fajta f, const QString &sql = QString());
    void muvelet(const char *nev, const QStringList &szabad, const std::function<void()> &f, const QJsonObject &tobb = {});

    // --- choices ---
    int veletlen(int n) { return n <= 0 ? 0 : int(m_rnd() % quint32(n)); }
    bool esely(int szazalek) { return veletlen(100) < szazalek; }
    std::vector<Penztar> penztarak();
    // A desk; `szigoru`: the strict one, else the free ones (nullopt: none).
    std::optional<Penztar> penztar(bool szigoru, bool csakFolyamatos = false);
    QDate veletlenDatum(const Penztar &p);
    // An open voucher of the desk, its id and change counter.
    std::optional<std::pair<qint64, int>> veletlenBizonylat(const Penztar &p, bool rontottIs, bool szomszedos = false);
    Penz osszeg(bool bevetel);
    // The voucher is the last of its desk's first year: deleting it or moving it
    // to another year would leave the next year on the other start number.
    bool elsoEvUtolsoja(int penztarId, qint64 id);
    QString bizonylatszam() { return QStringLiteral("HP-%1-%2").arg(m_b.futas).arg(m_n); }
    void bejelentkezes(const Penztar &p);
    QDate elsoDatum(int penztarId);
    // A new voucher of the desk on the day, through the entry screen's rules.
    void bizonylatFelvitel(const Penztar &p, const QDate &datum);
    // The register's deletion or spoiling of the voucher, listed in its year.
    void regiszterbol(const Penztar &p, qint64 id, bool rontas);

    // --- the operations ---
    void ujBizonylat();
    void modositas();
    void torles(bool rontas);
    void csere();
    void atsorszamozas();
    // The register lists the whole desk, renumbering it where it must.
    void regiszterListazas(int penztarId);
    void zaras();
    void adatimport();
    void mentes(const QString &fajl);

    GyerekBeallitas m_b;
    std::mt19937 m_rnd;
    AdatModul m_modul;
    ProgramHibaKezelo m_kezelo;
    Munkamenet m_mm;
    Rogzito m_rogzito;
    HibaprobaOra m_ora;
    Pont m_pont;

    int m_n = 0;                  // operations begun
    int m_utasitasok = 0;
    int m_jovahagyasok = 0;
    int m_szovegesek = 0;
    bool m_sajat = false;         // the harness's own statements are running
    bool m_leall = false;
    int m_atsorszamozando = 0;    // a desk whose first year moved, not listed since
    Allapot m_jelentett;          // the state as the parent knows it
    // A COMMIT sent and not yet known to have returned.
    std::optional<Allapot> m_fuggo;
    Kapcsolat *m_fuggoKapcsolat = nullptr;
    bool m_fuggoVissza = false;
};

void Gyerek::kuldes(const QJsonObject &o)
{
    QByteArray sor = QJsonDocument(o).toJson(QJsonDocument::Compact);
    sor.append('\n');
    const char *p = sor.constData();
    qsizetype maradt = sor.size();
    while (maradt > 0) {
        const ssize_t n = ::write(m_b.cso, p, size_t(maradt));
        if (n < 0) {
            if (errno == EINTR) continue;
            // The parent is gone: nothing to report to.
            ::_exit(5);
        }
        p += n;
        maradt -= n;
    }
}

Allapot Gyerek::olvasas()
{
    return sajat([this] { return AllapotOlvasas(m_modul.ceges(), m_modul.rendszer()); });
}

void Gyerek::pontEllenorzes(Pont::Fajta f, const QString &sql)
{
    if (m_pont.fajta != f) return;
    const int n = f == Pont::Utasitas ? m_utasitasok : f == Pont::Szoveg ? m_szovegesek : m_jovahagyasok;
    if (f == Pont::Szoveg && !sql.contains(m_pont.szoveg, Qt::CaseInsensitive)) return;
    if (n == m_pont.n) ::raise(SIGKILL);
}

void Gyerek::megerosites()
{
    if (!m_fuggo) return;
    pontEllenorzes(Pont::JovahagyasUtan);
    m_jelentett = std::move(*m_fuggo);
    m_fuggo.reset();
    kuldes({{QStringLiteral("t"), QStringLiteral("jova")}, {QStringLiteral("n"), m_n}});
}

void Gyerek::utasitasElott(Kapcsolat &k, const QString &sql)
{
    if (m_sajat) return;
    if (m_fuggo) {
        // Right after a COMMIT the next statement tells how it went: the
        // rollback of a refused commit, or anything else once it returned.
        if (sql == u"ROLLBACK" && &k == m_fuggoKapcsolat) m_fuggoVissza = true;
        else if (!m_fuggoVissza) megerosites();
    }
    ++m_utasitasok;
    pontEllenorzes(Pont::Utasitas);
    if (m_pont.fajta == Pont::Szoveg && sql.contains(m_pont.szoveg, Qt::CaseInsensitive)) {
        ++m_szovegesek;
        pontEllenorzes(Pont::Szoveg, sql);
    }
    if (sql != u"COMMIT") return;
    if (m_fuggo) {
        // The commit before failed and was rolled back; the operation goes on.
        m_fuggo.reset();
        kuldes({{QStringLiteral("t"), QStringLiteral("vissza")}, {QStringLiteral("n"), m_n}});
    }
    ++m_jovahagyasok;
    pontEllenorzes(Pont::Jovahagyas);
    if (&k != &m_modul.ceges() && &k != &m_modul.rendszer()) {
        // A connection of its own: the commit cannot be read before it is sent.
        kuldes({{QStringLiteral("t"), QStringLiteral("idegen")}, {QStringLiteral("n"), m_n}});
        return;
    }
    // Inside the transaction: what the commit is about to make lasting.
    Allapot a = olvasas();
    kuldes({{QStringLiteral("t"), QStringLiteral("elo")}, {QStringLiteral("n"), m_n},
            {QStringLiteral("valt"), ValtozasJson(Kulonbseg(m_jelentett, a))}});
    m_fuggo = std::move(a);
    m_fuggoKapcsolat = &k;
    m_fuggoVissza = false;
}

void Gyerek::muvelet(const char *nev, const QStringList &szabad, const std::function<void()> &f, const QJsonObject &tobb)
{
    ++m_n;
    QJsonObject kezd = tobb;
    kezd.insert(QStringLiteral("t"), QStringLiteral("kezd"));
    kezd.insert(QStringLiteral("n"), m_n);
    kezd.insert(QStringLiteral("muvelet"), QString::fromLatin1(nev));
    kezd.insert(QStringLiteral("szabad"), QJsonArray::fromStringList(szabad));
    kuldes(kezd);
    m_rogzito.uzenetek = QJsonArray();
    bool hiba = false, szerverVesztes = false, bizonytalanTarolo = false;
    try {
        f();
    } catch (...) {
        hiba = true;
        const std::exception_ptr e = std::current_exception();
        try {
            std::rethrow_exception(e);
        } catch (const AdatbazisHiba &h) {
            szerverVesztes = h.kapcsolatMegszakadt() && !h.taroloHiba();
            // A full disk refuses the write before the commit is on it; a file
            // system that turned read-only may have taken part of it.
            bizonytalanTarolo = h.taroloHiba() && !h.szoveg().contains(QStringLiteral("betelt a lemez"));
        } catch (...) {
        }
        // What the application's event loop does with it.
        m_kezelo.kezel(e);
    }
    bool bizonytalan = false;
    if (m_fuggo) {
        if (szerverVesztes || bizonytalanTarolo || (hiba && !m_fuggoVissza)) {
            bizonytalan = true;
            m_fuggo.reset();
        } else if (m_fuggoVissza) {
            m_fuggo.reset();
            kuldes({{QStringLiteral("t"), QStringLiteral("vissza")}, {QStringLiteral("n"), m_n}});
        } else {
            megerosites();
        }
    }
    if (m_leall) {
        kuldes({{QStringLiteral("t"), QStringLiteral("leall")}, {QStringLiteral("uzenetek"), m_rogzito.uzenetek}});
        ::_exit(3);
    }
    Allapot most;
    for (int kiserlet = 0;; ++kiserlet) {
        try {
            most = olvasas();
            break;
        } catch (...) {
            // The connection lost under the harness's own read: the program's
            // recovery, once; anything else ends the child.
            const std::exception_ptr e = std::current_exception();
            bool elveszett = false;
            try {
                std::rethrow_exception(e);
            } catch (const AdatbazisHiba &h) {
                elveszett = h.kapcsolatMegszakadt() && !h.taroloHiba();
            } catch (...) {
            }
            if (elveszett && kiserlet == 0) m_kezelo.kezel(e);
            if (!elveszett || kiserlet > 0 || m_leall) {
                kuldes({{QStringLiteral("t"), QStringLiteral("leall")}, {QStringLiteral("uzenetek"), m_rogzito.uzenetek}});
                ::_exit(m_leall ? 3 : 4);
            }
        }
    }
    kuldes({{QStringLiteral("t"), QStringLiteral("vege")}, {QStringLiteral("n"), m_n},
            {QStringLiteral("valt"), ValtozasJson(Kulonbseg(m_jelentett, most))},
            {QStringLiteral("uzenetek"), m_rogzito.uzenetek}, {QStringLiteral("bizonytalan"), bizonytalan}});
    m_jelentett = std::move(most);
}

std::vector<Penztar> Gyerek::penztarak()
{
    return sajat([this] {
        std::vector<Penztar> r;
        QSqlQuery q = m_modul.ceges().lekerdezes(QStringLiteral("SELECT ID FROM PENZTARAK ORDER BY ID"));
        while (q.next())
            if (const auto p = PenztarOlvasas(m_modul.ceges(), q.value(0).toInt())) r.push_back(*p);
        return r;
    });
}

std::optional<Penztar> Gyerek::penztar(bool szigoru, bool csakFolyamatos)
{
    std::vector<Penztar> l;
    for (const Penztar &p : penztarak())
        if (p.szigoru == szigoru && (!csakFolyamatos || !p.kulonSorszam)) l.push_back(p);
    if (l.empty()) return std::nullopt;
    return l[size_t(veletlen(int(l.size())))];
}

QDate Gyerek::veletlenDatum(const Penztar &p)
{
    // A day of the open period, mostly inside a year rather than at its ends.
    QDate tol = p.lezartIdoszak.isValid() ? p.lezartIdoszak.addDays(1) : QDate(2019, 1, 1);
    if (tol > Ma()) tol = Ma();
    const int ev = tol.year() + veletlen(Ma().year() - tol.year() + 1);
    QDate d(ev, 1 + veletlen(12), 1);
    d = d.addDays(veletlen(d.daysInMonth()));
    return std::clamp(d, tol, Ma());
}

std::optional<std::pair<qint64, int>> Gyerek::veletlenBizonylat(const Penztar &p, bool rontottIs, bool szomszedos)
{
    QString sql = QStringLiteral("SELECT ID, BUILDNO FROM PENZMOZGASOK z WHERE PENZTARID = ? AND DATUM > ?");
    if (!rontottIs) sql += QStringLiteral(" AND RONTOTT IS NULL");
    if (szomszedos)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM PENZMOZGASOK m WHERE m.PENZTARID = z.PENZTARID AND m.DATUM = z.DATUM AND m.ID <> z.ID)");
    const auto l = sajat([&] {
        std::vector<std::pair<qint64, int>> r;
        QSqlQuery q = m_modul.ceges().lekerdezes(sql + QStringLiteral(" ORDER BY ID"),
                                                 {p.id, p.lezartIdoszak.isValid() ? p.lezartIdoszak : QDate(1899, 12, 30)});
        while (q.next()) r.emplace_back(q.value(0).toLongLong(), q.value(1).toInt());
        return r;
    });
    if (l.empty()) return std::nullopt;
    return l[size_t(veletlen(int(l.size())))];
}

bool Gyerek::elsoEvUtolsoja(int penztarId, qint64 id)
{
    return sajat([&] {
        const QDate elso = elsoDatum(penztarId);
        const QDate d = DatumErtek(m_modul.ceges().egyErtek(QStringLiteral("SELECT DATUM FROM PENZMOZGASOK WHERE ID = ?"), {id}));
        return elso.isValid() && d.year() == elso.year()
            && m_modul.ceges()
                       .egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM >= ? AND DATUM <= ?"),
                                 {penztarId, QDate(d.year(), 1, 1), QDate(d.year(), 12, 31)})
                       .toInt() == 1;
    });
}

QDate Gyerek::elsoDatum(int penztarId)
{
    return sajat([&] {
        return DatumErtek(m_modul.ceges().egyErtek(QStringLiteral("SELECT min(DATUM) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztarId}));
    });
}

Penz Gyerek::osszeg(bool bevetel)
{
    return bevetel ? Penz::egeszbol(20000 + veletlen(40) * 5000) : Penz::egeszbol(500 + veletlen(300) * 100 + veletlen(10));
}

void Gyerek::bejelentkezes(const Penztar &p)
{
    m_mm.be.penztarId = p.id;
    m_mm.be.penztarNev = p.megnevezes;
    m_mm.be.penznem = p.penznem;
    m_mm.be.tizedesek = p.tizedesek;
}

void Gyerek::ujBizonylat()
{
    const auto p = penztar(esely(20));
    if (p) bizonylatFelvitel(*p, p->szigoru ? Ma() : veletlenDatum(*p));
}

void Gyerek::bizonylatFelvitel(const Penztar &p, const QDate &datum)
{
    bejelentkezes(p);
    const bool bevetel = p.szigoru || esely(40);
    BizonylatSzerkeszto sz(m_mm, {0, 0, bevetel ? QStringLiteral("B") : QStringLiteral("K")});
    if (!sz.megnyitas()) return;
    BizonylatUrlap u;
    if (!sz.elokeszites(u)) return;
    u.datum = datum;
    u.ugyfel = Partnerek()[veletlen(int(Partnerek().size()))];
    const int sorok = esely(25) ? 1 + veletlen(3) : 1;
    for (int i = 0; i < sorok; ++i) {
        const QStringList &j = Jogcimek(bevetel);
        u.sorok[size_t(i)] = {bizonylatszam() + u'/' + QString::number(i + 1), j[veletlen(int(j.size()))],
                              Szovegek()[veletlen(int(Szovegek().size()))], osszeg(bevetel)};
    }
    u.melleklet = veletlen(3);
    if (u.arfolyam <= 0) u.arfolyam = 380.0 + veletlen(2000) / 100.0;
    if (sz.ellenorzes(u) != BizMezo::Nincs) return;
    if (!sz.mentes(u)) return;
    sz.mentesUtan(u);
}

void Gyerek::modositas()
{
    const auto p = penztar(false);
    if (!p) return;
    const auto v = veletlenBizonylat(*p, false);
    if (!v) return;
    bejelentkezes(*p);
    BizonylatSzerkeszto sz(m_mm, {v->first, 0, QStringLiteral("B")});
    if (!sz.megnyitas()) return;
    BizonylatUrlap u;
    if (!sz.elokeszites(u)) return;
    const int mit = veletlen(10);
    if (mit < 6) {
        // Another day of the same year, later or earlier.
        const QDate d = veletlenDatum(*p);
        u.datum = std::clamp(QDate(u.datum.year(), d.month(), std::min(d.day(), QDate(u.datum.year(), d.month(), 1).daysInMonth())),
                             p->lezartIdoszak.isValid() ? p->lezartIdoszak.addDays(1) : QDate(1980, 1, 1), Ma());
    } else if (mit < 8 && !elsoEvUtolsoja(p->id, v->first)) {
        u.datum = veletlenDatum(*p);
    }
    if (mit >= 6) u.sorok[0].osszeg = osszeg(sz.bevetel());
    if (u.arfolyam <= 0) u.arfolyam = 390.5;
    if (sz.ellenorzes(u) != BizMezo::Nincs) return;
    if (!sz.mentes(u)) return;
    sz.mentesUtan(u);
}

void Gyerek::torles(bool rontas)
{
    const auto p = penztar(rontas);
    if (!p) return;
    const auto v = veletlenBizonylat(*p, !rontas);
    if (v && (rontas || !elsoEvUtolsoja(p->id, v->first))) regiszterbol(*p, v->first, rontas);
}

void Gyerek::regiszterbol(const Penztar &p, qint64 id, bool rontas)
{
    // The register of the voucher's year, as the bookkeeper lists it.
    const QDate datum =
        sajat([&] { return DatumErtek(m_modul.ceges().egyErtek(QStringLiteral("SELECT DATUM FROM PENZMOZGASOK WHERE ID = ?"), {id})); });
    Regiszter r(m_modul.ceges(), p.id);
    RegiszterSzures sz;
    sz.tol = QDate(datum.year(), 1, 1);
    sz.ig = QDate(datum.year(), 12, 31);
    if (!r.epites(sz, [](int) {})) return;
    const int hely = r.pozicio(id);
    if (hely < 0) return;
    const auto igen = [](const QString &, const QString &) { return true; };
    const RegiszterMuvelet m = rontas ? RegiszterRontas(m_modul.ceges(), r.penztar(), r.sor(hely), r.lezarva(), igen)
                                      : RegiszterTorles(m_modul.ceges(), r.penztar(), r.sor(hely), r.lezarva(), igen);
    if (m.allapot == RegiszterMuvelet::Elutasitva || m.allapot == RegiszterMuvelet::Hiba) Figyelmeztetes(m.uzenet);
}

void Gyerek::csere()
{
    const auto p = penztar(false, true);
    if (!p) return;
    const auto v = veletlenBizonylat(*p, true, true);
    if (!v) return;
    const CsereEredmeny e = SorszamCsere(m_modul.ceges(), p->id, v->first, v->second, esely(50), [](const QString &) { return true; }, true);
    if (!e.uzenet.isEmpty()) Figyelmeztetes(e.uzenet);
}

void Gyerek::atsorszamozas()
{
    // The desk's first year moves, as when the vouchers of an earlier year are
    // entered late (the closed period opened for them first) or the only
    // voucher of the first year is deleted: the year that was first goes on
    // from 1, or the one after it from the start numbers, once the register
    // renumbers them when it lists the desk. A desk whose start numbers are not 1.
    std::vector<Penztar> l;
    for (const Penztar &p : penztarak())
        if (!p.szigoru && (p.indSorszamBev != 1 || (p.kulonSorszam && p.indSorszamKia != 1))) l.push_back(p);
    if (l.empty()) return;
    const Penztar p = l[size_t(veletlen(int(l.size())))];
    m_atsorszamozando = p.id;
    kuldes({{QStringLiteral("t"), QStringLiteral("atsorszamozando")}, {QStringLiteral("penztar"), p.id}});
    if (p.lezartIdoszak.isValid()) {
        bejelentkezes(p);
        ZarasFolyamat z(m_mm);
        if (!z.megnyitas()) return;
        ZarasUrlap u;
        u.jelentes = false;
        if (!z.rendben(u)) return;
    }
    const QDate elso = elsoDatum(p.id);
    if (!elso.isValid()) return;
    const qint64 elsoId = sajat([&] {
        return m_modul.ceges().egyErtek(QStringLiteral("SELECT min(ID) FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM = ?"), {p.id, elso}).toLongLong();
    });
    if (elsoEvUtolsoja(p.id, elsoId) && (elso.year() <= 2012 || esely(50))) {
        regiszterbol(p, elsoId, false);
    } else if (elso.year() > 2012) {
        const QDate d(elso.year() - 1, 1 + veletlen(12), 1);
        bizonylatFelvitel(p, d.addDays(veletlen(d.daysInMonth())));
    }
    regiszterListazas(p.id);
}

void Gyerek::regiszterListazas(int penztarId)
{
    Regiszter r(m_modul.ceges(), penztarId);
    bool figyelmeztetes = false;
    const bool listazva = r.epites(RegiszterSzures(), [](int) {}, &figyelmeztetes);
    // Listed: what the register could not renumber is the parent's to find.
    m_atsorszamozando = 0;
    kuldes({{QStringLiteral("t"), QStringLiteral("atsorszamozando")}, {QStringLiteral("penztar"), 0}});
    if (listazva && figyelmeztetes) Figyelmeztetes(AtsorszamozasFigyelmeztetes());
}

void Gyerek::zaras()
{
    const auto p = penztar(esely(20));
    if (!p) return;
    bejelentkezes(*p);
    ZarasFolyamat z(m_mm);
    if (!z.megnyitas()) return;
    ZarasUrlap u;
    u.jelentes = false;
    // Mostly forwards within the earlier years, now and then back or open again.
    if (!esely(15)) {
        const QDate tol(2019, 6, 30);
        u.zaras = tol.addDays(veletlen(int(tol.daysTo(QDate(2023, 12, 31)))));
    }
    z.rendben(u);
}

void Gyerek::adatimport()
{
    const auto p = penztar(false);
    if (!p) return;
    bejelentkezes(*p);
    const bool kimeno = esely(50);
    // The workbook the bookkeeper received: a few settled invoices, some of
    // partners the master list does not know yet.
    const QString fajl = QDir(m_b.munkaMappa).filePath(QStringLiteral("szamlak_%1_%2.xlsx").arg(m_b.futas).arg(m_n));
    const int sorok = 1 + veletlen(6);
    {
        lxw_workbook *wb = workbook_new(QFile::encodeName(fajl).constData());
        if (!wb) return;
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        worksheet_write_string(ws, 0, 0, "Kelte", nullptr);
        for (int i = 0; i < sorok; ++i) {
            const lxw_row_t r = lxw_row_t(i + 1);
            const QString partner = esely(30) ? QStringLiteral("Új partner %1-%2-%3").arg(m_b.futas).arg(m_n).arg(i)
                                              : Partnerek()[veletlen(int(Partnerek().size()))];
            const double osszeg = (1000 + veletlen(90000)) * (esely(20) ? -1 : 1) + (p->tizedesek > 0 ? veletlen(100) / 100.0 : 0);
            worksheet_write_number(ws, r, 0, NapSzam(veletlenDatum(*p)), nullptr);
            worksheet_write_string(ws, r, 1, partner.toUtf8().constData(), nullptr);
            worksheet_write_string(ws, r, 2, (bizonylatszam() + u'/' + QString::number(i + 1)).toUtf8().constData(), nullptr);
            worksheet_write_number(ws, r, 3, osszeg, nullptr);
            worksheet_write_number(ws, r, 4, 390 + veletlen(10) + 0.25, nullptr);
        }
        if (workbook_close(wb) != LXW_NO_ERROR) return;
    }
    AdatImport imp(m_mm, kimeno ? AdatImportMod::Kimeno : AdatImportMod::Bejovo);
    if (!imp.megnyitas()) return;
    if (const QString h = imp.fajlEllenorzes(fajl); !h.isEmpty()) {
        Figyelmeztetes(h);
        return;
    }
    AdatImport::Beallitasok b = imp.betoltes();
    b.ut = fajl;
    b.elsoSor = 2;
    b.utolsoSor = sorok + 1;
    b.oszlop(AdatOszlop::Datum) = QStringLiteral("A");
    b.oszlop(AdatOszlop::Partner) = QStringLiteral("B");
    b.oszlop(AdatOszlop::Bizonylatszam) = QStringLiteral("C");
    b.oszlop(AdatOszlop::Brutto) = QStringLiteral("D");
    b.oszlop(AdatOszlop::Arfolyam) = imp.arfolyamLathato() ? QStringLiteral("E") : QString();
    b.automatikusKihagyas = false;
    imp.mentes(b);
    if (!imp.beolvasas(b)) return;
    imp.beemeles();
    QFile::remove(fajl);
}

void Gyerek::mentes(const QString &fajl)
{
    if (!AdatbazisMentes(m_modul, fajl, false, m_b.cegId, false)) return;
    const auto info = MentesInfoOlvasas(InfoFajlUt(fajl));
    kuldes({{QStringLiteral("t"), QStringLiteral("mentes")}, {QStringLiteral("n"), m_n}, {QStringLiteral("fajl"), fajl},
            {QStringLiteral("osszeg"), info ? info->ellenorzoOsszeg : QString()}});
}

int Gyerek::futtatas()
{
    // The pipe stays with this process: the reader and pg_dump do not inherit it.
    ::fcntl(m_b.cso, F_SETFD, FD_CLOEXEC);
    m_pont = PontOlvasas(m_b.pont).value_or(Pont{});
    UzenetFeluletBeallitas(&m_rogzito);
    OraBeallitas(&m_ora);
    if (!m_b.tablazatolvaso.isEmpty()) TablazatOlvasoBeallitas(m_b.tablazatolvaso);
    m_kezelo.leallitas = [this] { m_leall = true; };
    // The lost-connection warning is read for a while before OK: now and then
    // the stopped server is back by the time the program reconnects.
    m_rogzito.olvasas = [this](const QString &s) {
        if (s.startsWith(QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat"))) ::usleep(useconds_t(veletlen(2500)) * 1000);
    };
    KapcsolatHelyreallitoBeallitas([this](Kapcsolat &k) { return m_kezelo.ismetlesElott(k); });
    m_modul.adatok = m_b.adatok;

    m_mm.be.felhasznaloId = 1;
    m_mm.be.login = QStringLiteral("Rendszergazda");
    m_mm.be.teljesNev = QStringLiteral("Rendszergazda");
    m_mm.be.cegId = m_b.cegId;
    m_mm.be.cegnev = CegNev();
    m_mm.be.adatbazis = CegAdatbazis();

    Kapcsolat::utasitasElott = [this](Kapcsolat &k, const QString &sql) { utasitasElott(k, sql); };
    // Opening as the program does at start and at company entry; the checks of
    // the tables are the first operation, their writes reported like any other.
    bool nyitva = false;
    try {
        nyitva = sajat([this] {
            const bool ok = AdatbazisMegnyitas(m_modul, m_modul.rendszer(), RendszerAdatbazisNev())
                && AdatbazisMegnyitas(m_modul, m_modul.ceges(), CegAdatbazis());
            if (ok) m_jelentett = AllapotOlvasas(m_modul.ceges(), m_modul.rendszer());
            return ok;
        });
    } catch (...) {
        nyitva = false;
    }
    if (!nyitva) {
        kuldes({{QStringLiteral("t"), QStringLiteral("leall")}, {QStringLiteral("uzenetek"), m_rogzito.uzenetek}});
        return 4;
    }
    kuldes({{QStringLiteral("t"), QStringLiteral("indul")}});
    muvelet("tablak ellenorzese", {}, [this] {
        if (RendszerTablakEllenorzese(m_modul.rendszer())) CegesTablakEllenorzese(m_modul.ceges(), {}, false);
    });

    const QStringList torzsek = {QStringLiteral("UGYFEL"), QStringLiteral("JOGCIM"), QStringLiteral("SZOVEGTORZS")};
    for (;;) {
        const int v = veletlen(100);
        // What broke off the last time is done again, as the program asks.
        if (m_atsorszamozando) muvelet("atsorszamozas", {}, [this] { regiszterListazas(m_atsorszamozando); });
        else if (v < 30) muvelet("uj bizonylat", torzsek, [this] { ujBizonylat(); });
        else if (v < 48) muvelet("modositas", torzsek, [this] { modositas(); });
        else if (v < 60) muvelet("torles", {}, [this] { torles(false); });
        else if (v < 65) muvelet("rontas", {}, [this] { torles(true); });
        else if (v < 75) muvelet("csere", {}, [this] { csere(); });
        else if (v < 80) muvelet("atsorszamozas", torzsek, [this] { atsorszamozas(); });
        else if (v < 86) muvelet("zaras", {}, [this] { zaras(); });
        else if (v < 93) muvelet("adatimport", {}, [this] { adatimport(); });
        else {
            // Now into a file of its own, now over the same file again.
            const QString nev = esely(50) ? QStringLiteral("mentes_allando.grm") : QStringLiteral("mentes_%1_%2.grm").arg(m_b.futas).arg(m_n + 1);
            const QString fajl = QDir(m_b.mentesMappa).filePath(nev);
            // The backup's stamp, and its row in the company's log written on a connection of its own.
            muvelet("mentes", {QStringLiteral("rendszer.CEGEK"), QStringLiteral("NAPLO")}, [this, fajl] { mentes(fajl); }, {{QStringLiteral("fajl"), fajl}});
        }
    }
}

} // namespace

int GyerekFuttatas(const GyerekBeallitas &b)
{
    Gyerek g(b);
    return g.futtatas();
}

} // namespace zsk::hibaproba
