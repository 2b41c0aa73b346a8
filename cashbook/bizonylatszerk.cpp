/*
 * Holds the rules behind recording, copying and modifying a cash voucher, apart from its window.
 * megnyitas() has to succeed first, because it fills the desk and the exchange rate handling that
 * later calls use unchecked; elokeszites() then fills the form. ellenorzes() names the field to
 * correct, or Nincs when mentes() may follow, and mentesUtan() does the work that needs a stored
 * voucher. The voucher as it was read, m_eredeti, is there only for a modification and steers the
 * date rules, the balance and the check for changes by other users.
 */
#include "bizonylatszerk.h"
#include "egyenleg.h"
#include "sorszam.h"
#include "torzsauto.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/ora.h"
#include "db/rekord.h"
#include "db/szoveg.h"

#include <QSqlQuery>

namespace zsk {

namespace {

// These texts serve both ellenorzes() and mentes(), so the user reads the same message whichever
// of them notices the change.
QString torlesUzenet() { return QStringLiteral("A tétel adatait egy másik felhasználó kitörölte, így a mentés nem lehetséges!"); }
QString modositasUzenet() { return QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"); }
} // namespace

// Relies on the enum listing the fields row by row, four to a row, from Jogcim1 on. Row and column
// count from zero: the amount of the second row is SorMezo(1, 3), that is Jogcim1 + 7. Reordering
// the enum would point the error messages at other fields.
BizMezo SorMezo(int sor, int oszlop)
{
    return static_cast<BizMezo>(static_cast<int>(BizMezo::Jogcim1) + sor * 4 + oszlop);
}

std::vector<TorzsElem> TorzsLista(Kapcsolat &k, const QString &tabla, const QString &tipus)
{
    std::vector<TorzsElem> r;
    // The opposite type is excluded instead of asking for the own one, so entries marked for
    // neither "B" nor "K" alone appear in both lists. A row whose TIPUS is NULL is left out, as
    // the comparison is not true for it. The table's name cannot be a bound parameter and is put
    // into the text through Azonosito().
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT TIPUS, MEGNEVEZES, ALAPERTELMEZETT FROM %1 WHERE TIPUS <> ? ORDER BY MEGNEVEZES")
                                   .arg(Azonosito(tabla)),
                               {tipus == u"B" ? QStringLiteral("K") : QStringLiteral("B")});
    while (q.next()) r.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString() == u"T"});
    return r;
}

BizonylatSzerkeszto::BizonylatSzerkeszto(Munkamenet &m, Mod mod) : m_m(m), m_mod(std::move(mod)) {}

// One key for each company and desk: company 1 and desk 2 give "Utoljára rögzített dátum CÉGID1
// PÉNZTÁRID+2". The plus sign is part of the stored name; without it the dates saved so far would
// not be found.
QString UtolsoDatumKulcs(int cegId, int penztarId)
{
    return QStringLiteral("Utoljára rögzített dátum CÉGID%1 PÉNZTÁRID+%2").arg(cegId).arg(penztarId);
}

QString BizonylatSzerkeszto::utolsoDatumKulcs() const { return UtolsoDatumKulcs(m_m.be.cegId, m_m.be.penztarId); }

bool BizonylatSzerkeszto::megnyitas()
{
    Kapcsolat &k = m_m.ceges();
    const int id = m_m.be.penztarId;
    // Only a hint, which does not stop the opening: it appears for a new voucher when the desk has
    // no movements yet and its opening balance is zero.
    if (const auto p = PenztarOlvasas(k, id); p && !modositas()
        && RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZTARID = ?"), {id}) == 0
        && p->nyitoEgyenleg.nulla())
        Tajekoztatas(QStringLiteral("A zsebkassza nyitó egyenlegét a Törzsadatok\\Pénztárak beállításai ablakban adhatja meg!"));
    const bool ujArfolyamJog = JogCsendes(m_m, Jog::ArfolyamUj());
    PenztarBeallitas b;
    // On false the desk and the exchange rate handling stay unset, so the other methods must not
    // be called.
    if (!b.betoltes(k, id, false)) return false;
    m_penztar = *b.sor();
    // Kept as it was at opening; penztarBeallitasokMegvaltoztak() compares later readings with it.
    m_penztarBuildno = m_penztar->buildno;
    // Continuous recording applies to new, blank vouchers; a modification or a copy switches it
    // off whatever the setting says.
    m_folyamatos = HelyiBeallitas(QStringLiteral("Folyamatos rögzítés"), QStringLiteral("0")) == u"1" && m_mod.modositando == 0 && m_mod.masolando == 0;
    m_folyamatosUzenet = HelyiBeallitas(QStringLiteral("Folyamatos rögzítés közben üzenet"), QStringLiteral("0")) == u"1";
    // When the setting is not "0" the view is fixed, and haromSorKell() then asks for three rows
    // in every case.
    m_nezetValthato = HelyiBeallitas(QStringLiteral("3 soros rögzítés"), QStringLiteral("0")) == u"0";
    m_evFigyelmeztetes = HelyiBeallitas(QStringLiteral("Figyelmeztetés eltérő tárgyév esetén"), QStringLiteral("1")) == u"1";
    m_datumFelajanlas = HelyiBeallitas(QStringLiteral("Dátum felajánlás"), QStringLiteral("Aktuális"));
    m_keresesMod = HelyiBeallitas(QStringLiteral("Törzs keresés módja"), QStringLiteral("AUTO+POPUP"));
    m_arfolyamRogzites = ArfolyamRogzitesBekapcsolva(k);
    // Needs the desk's currency, so it can be created only after the desk has been loaded.
    m_arfolyam.emplace(m_penztar->penznem, m_arfolyamRogzites, ujArfolyamJog);
    m_automataTorzs = BeallitasOlvasas(k, QStringLiteral("Automata törzsfelvitel"), QStringLiteral("NEV;JOGCIM;SZOVEG;"));
    return true;
}

QString BizonylatSzerkeszto::cim() const
{
    if (modositas()) return bevetel() ? QStringLiteral("Bevétel módosítása") : QStringLiteral("Kiadás módosítása");
    return bevetel() ? QStringLiteral("Új bevétel rögzítése") : QStringLiteral("Új kiadás rögzítése");
}

QString BizonylatSzerkeszto::datumCimke() const
{
    return bevetel() ? QStringLiteral("Befizetés dátuma:") : QStringLiteral("Kiadás dátuma:");
}

QString BizonylatSzerkeszto::ugyfelCimke() const
{
    return bevetel() ? QStringLiteral("Összeg befizetője:") : QStringLiteral("Összeg átvevője:");
}

QDate BizonylatSzerkeszto::datumFelajanlas() const
{
    const QDate ma = ora().ma();
    QDate d = ma;
    // When the date cannot be edited the user could not correct an old suggestion, so it is today
    // whatever the setting says.
    if (!datumSzerkesztheto()) return ma;
    if (m_datumFelajanlas == u"Utolsó dátum") {
        d = UtolsoTetelDatuma(m_m.ceges(), m_m.be.penztarId);
    } else if (m_datumFelajanlas == u"Utolsó rögzítés") {
        bool ok = false;
        // The date is stored as a day number by mentesUtan(). Before the first recording the
        // default is today's number, and a text that is not a number leaves d at today.
        const int n = HelyiBeallitas(utolsoDatumKulcs(), QString::number(NapSzam(ma))).toInt(&ok);
        if (ok) d = NapSzambol(n);
    }
    // A missing, future or too early date falls back to today, so the suggestion keeps to the same
    // limits that ellenorzes() applies.
    if (!d.isValid() || d > ma || d < BizonylatLegkorabbiDatum()) d = ma;
    return d;
}

bool BizonylatSzerkeszto::elokeszites(BizonylatUrlap &u)
{
    Kapcsolat &k = m_m.ceges();
    // The form and the original are cleared first, so a repeated call starts clean. A leftover
    // m_eredeti would distort the balance and make mentes() treat a new voucher as a modification.
    u = BizonylatUrlap();
    m_eredeti.reset();
    m_ugyfelek = TorzsLista(k, QStringLiteral("UGYFEL"), m_mod.tipus);
    m_jogcimek = TorzsLista(k, QStringLiteral("JOGCIM"), m_mod.tipus);
    m_szovegek = TorzsLista(k, QStringLiteral("SZOVEGTORZS"), m_mod.tipus);
    // Copies only what a modification and a copy have in common. The date and the rate are set by
    // each branch, and the number is not taken over into the form.
    auto masol = [&u](const Bizonylat &b) {
        u.ugyfel = b.ugyfelnev;
        u.sorok = b.tetelek;
        u.melleklet = b.melleklet;
    };
    if (modositas()) {
        const auto b = BizonylatOlvasas(k, m_mod.modositando);
        if (!b) {
            Figyelmeztetes(QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
            return false;
        }
        // From here on this is the state the save is compared with; the stored voucher's own type
        // replaces the one the editor was opened with.
        m_eredeti = b;
        m_mod.tipus = b->tipus;
        masol(*b);
        u.datum = b->datum;
        // The stored rate is kept as it is; the lookup by date at the end is for new vouchers and
        // copies.
        u.arfolyam = b->arfolyam;
        return true;
    }
    std::optional<Bizonylat> forras;
    // If the voucher to copy no longer exists, forras stays empty and the form is filled like a
    // blank new one.
    if (m_mod.masolando != 0) forras = BizonylatOlvasas(k, m_mod.masolando);
    if (forras) {
        masol(*forras);
        u.datum = datumSzerkesztheto() ? forras->datum : ora().ma();
    } else {
        u.datum = datumFelajanlas();
        // The list is in order of name, so with several defaults the first by name is taken. The
        // defaults for title and text go into the first row only.
        for (const TorzsElem &e : m_ugyfelek)
            if (e.alapertelmezett) { u.ugyfel = e.megnevezes; break; }
        for (const TorzsElem &e : m_jogcimek)
            if (e.alapertelmezett) { u.sorok[0].jogcim = e.megnevezes; break; }
        for (const TorzsElem &e : m_szovegek)
            if (e.alapertelmezett) { u.sorok[0].szoveg = e.megnevezes; break; }
    }
    // The rate depends on the date, so it comes last, once the date is settled.
    u.arfolyam = m_arfolyam->datumValtozott(k, u.datum);
    return true;
}

bool BizonylatSzerkeszto::haromSorKell(const BizonylatUrlap &u) const
{
    // An amount in the second or third row counts towards the total, so the single-row view must
    // not hide it.
    return !m_nezetValthato || !u.sorok[1].osszeg.nulla() || !u.sorok[2].osszeg.nulla();
}

bool BizonylatSzerkeszto::egySorosraValtas(BizonylatUrlap &u) const
{
    if (u.sorok[1].ures() && u.sorok[2].ures()) return true;
    if (!Kerdes(QStringLiteral("Az 1 soros nézetre történő váltással a 2. és 3. sorokban megadott adatok el fognak veszni!\r"
                               "Biztosan át kíván váltani az 1 soros nézetre?"),
                QStringLiteral("Kérdés")))
        return false;
    // The hidden rows have to be emptied, because osszesites() and ellenorzes() go on reading all
    // three. Without data in them the question is skipped; a "no" leaves the form untouched and
    // returns false.
    u.sorok[1] = BizonylatTetel();
    u.sorok[2] = BizonylatTetel();
    return true;
}

Osszesites BizonylatSzerkeszto::osszesites(const BizonylatUrlap &u) const
{
    Osszesites o;
    for (const BizonylatTetel &t : u.sorok) o.osszeg += t.osszeg;
    if (m_arfolyam->forintPenztar()) {
        // In forint the total follows the cash rounding while osszeg keeps the exact sum: 1232
        // becomes 1230 and the note shows -2. Other currencies are not rounded.
        o.osszesen = KeszpenzKerekites(o.osszeg);
        o.kerekites = Penz::egeszbol((o.osszesen - o.osszeg).egeszResz());
        if (!o.kerekites.nulla())
            o.kerekitesJegyzet = QStringLiteral("(Kerekítés: ") + SzamSzoveg(o.kerekites, 0) + u' ' + m_penztar->penznem + u')';
    } else {
        o.osszesen = o.osszeg;
    }
    return o;
}

Penz BizonylatSzerkeszto::egyenlegUtana(const BizonylatUrlap &u) const
{
    // This balance already contains the stored original when its date is not later than the
    // form's, so it is taken out before the new total is counted. With 10 000 in the desk,
    // including a receipt of 2000 now changed to 3000, the result is 8000 + 3000 = 11 000. An
    // original dated later is not in the sum and needs no correction.
    Penz elotte = EgyenlegDatumig(m_m.ceges(), m_m.be.penztarId, Eddig::datumig(u.datum));
    if (m_eredeti && u.datum >= m_eredeti->datum) {
        if (m_eredeti->bevetel()) elotte -= m_eredeti->osszesen;
        else elotte += m_eredeti->osszesen;
    }
    const Penz osszesen = osszesites(u).osszesen;
    return bevetel() ? elotte + osszesen : elotte - osszesen;
}

QString BizonylatSzerkeszto::egyenlegJegyzet(const BizonylatUrlap &u) const
{
    if (!u.datum.isValid()) return QString();
    const Penz utana = egyenlegUtana(u);
    const Penz osszesen = osszesites(u).osszesen;
    // The balance before the voucher is worked back from the one after it, which spares a second
    // query: 11 000 less a receipt of 3000 gives 8000. For an expense the sign is reversed.
    const Penz elotte = bevetel() ? utana - osszesen : utana + osszesen;
    const auto f = [this](Penz p) { return OsszegSzoveg(p, m_penztar->tizedesek, m_penztar->penznem); };
    return QStringLiteral("napi záróegyenleg: ") + f(elotte) + QStringLiteral(", ")
        + (bevetel() ? QStringLiteral("befizetés") : QStringLiteral("kiadás")) + QStringLiteral(" után: ") + f(utana) + u'.';
}

int BizonylatSzerkeszto::sorszamElorejelzes(const QDate &datum) const
{
    // A forecast for display; mentes() does not take its number from here. For a modification the
    // original date and number are passed along, for a new voucher an invalid date and 0.
    return MentendoSorszam(m_m.ceges(), m_mod.tipus, m_m.be.penztarId, datum, m_eredeti ? m_eredeti->datum : QDate(),
                           m_eredeti ? m_eredeti->sorszam : 0);
}

QString BizonylatSzerkeszto::sorszamFelirat(const QDate &datum) const
{
    if (!datum.isValid()) return QString();
    return QStringLiteral("Sorszám: ")
        + SorszamFormatum(m_mod.tipus, sorszamElorejelzes(datum), m_penztar->elotag, m_penztar->kulonSorszam, datum);
}

std::optional<double> BizonylatSzerkeszto::datumValtozott(const QDate &datum, bool elozoUres) const
{
    // While the form of a modification is being filled, its date goes from empty to the stored
    // one. That is not a change by the user, so no rate is returned that could replace the stored
    // one.
    if (modositas() && elozoUres) return std::nullopt;
    return m_arfolyam->datumValtozott(m_m.ceges(), datum);
}

bool BizonylatSzerkeszto::penztarBeallitasokMegvaltoztak()
{
    PenztarBeallitas b;
    // If the desk cannot be read any more, this counts as a change and stops the recording.
    if (!b.betoltes(m_m.ceges(), m_m.be.penztarId, false)) return true;
    // The fresh desk replaces the old one, so the strict mode and closed period checks in
    // ellenorzes() work with current values. The build number from the opening is left alone;
    // otherwise a second call would miss the change.
    m_penztar = *b.sor();
    if (m_penztar->buildno > m_penztarBuildno
        || (!m_arfolyam->forintPenztar() && ArfolyamRogzitesBekapcsolva(m_m.ceges()) != m_arfolyamRogzites)) {
        Figyelmeztetes(QStringLiteral("A beállításokat időközben egy másik felhasználó megváltoztatta, ezért a tétel rögzítése nem lehetséges! "
                                      "Kérem, zárja be az ablakot!"));
        return true;
    }
    return false;
}

BizMezo BizonylatSzerkeszto::ellenorzes(BizonylatUrlap &u)
{
    auto hiba = [](BizMezo m, const QString &s) {
        Figyelmeztetes(s);
        return m;
    };
    // The rate is brought to the form in which it is saved, and written back to the caller's form,
    // before anything is checked.
    u.arfolyam = m_arfolyam->mentendo(u.arfolyam);
    const Osszesites o = osszesites(u);
    if (penztarBeallitasokMegvaltoztak()) return BizMezo::Datum;
    if (!u.datum.isValid()) return hiba(BizMezo::Datum, QStringLiteral("Kérem, töltse ki a dátum mezőt!"));
    // From 1980 up to today as it is now; a modification may keep the date it was stored with.
    if (!(m_eredeti && u.datum == m_eredeti->datum)) {
        // Today is read at the check and not at opening, as the window may stay open past
        // midnight.
        const QDate ma = ora().ma();
        if (u.datum > ma)
            return hiba(BizMezo::Datum, QStringLiteral("A dátum nem lehet későbbi a mai napnál (") + ma.toString(RovidDatumFormatum()) + QStringLiteral(")!"));
        if (u.datum < BizonylatLegkorabbiDatum())
            return hiba(BizMezo::Datum, QStringLiteral("A dátum nem lehet korábbi, mint ") + BizonylatLegkorabbiDatum().toString(RovidDatumFormatum())
                                            + u'!');
    }
    if (u.ugyfel.trimmed().isEmpty()) return hiba(BizMezo::Ugyfel, QStringLiteral("Kérem, töltse ki a név mezőt!"));
    if (u.sorok[0].jogcim.trimmed().isEmpty()) return hiba(BizMezo::Jogcim1, QStringLiteral("Kérem, töltse ki a jogcím mezőt!"));
    if (u.sorok[0].bizonylatszam.trimmed().isEmpty())
        return hiba(BizMezo::Bizonylatszam1, QStringLiteral("Kérem, töltse ki a bizonylatszám mezőt!"));
    // The first row needs an amount above zero; negative and zero differ only in the message.
    if (!(u.sorok[0].osszeg > Penz()))
        return hiba(BizMezo::Osszeg1, u.sorok[0].osszeg.negativ() ? QStringLiteral("Az összeg nem lehet negatív szám!")
                                                                  : QStringLiteral("Kérem, töltse ki az összeg mezőt!"));
    // In the second and third rows the amount decides: with one, the title and the voucher number
    // are required; without one, the row has to be entirely empty. Blanks alone count as empty.
    for (int i = 1; i <= 2; ++i) {
        const BizonylatTetel &t = u.sorok[size_t(i)];
        const QString n = QString::number(i + 1);
        if (t.osszeg.negativ()) return hiba(SorMezo(i, 3), QStringLiteral("Az összeg nem lehet negatív szám!"));
        if (!t.osszeg.nulla() && t.jogcim.trimmed().isEmpty())
            return hiba(SorMezo(i, 0), QStringLiteral("Kérem, töltse ki a jogcím mezőt vagy hagyja a ") + n + QStringLiteral(". sort üresen!"));
        if (!t.osszeg.nulla() && t.bizonylatszam.trimmed().isEmpty())
            return hiba(SorMezo(i, 1), QStringLiteral("Kérem, töltse ki a bizonylatszám mezőt vagy hagyja a ") + n + QStringLiteral(". sort üresen!"));
        if (t.osszeg.nulla() && (!t.jogcim.trimmed().isEmpty() || !t.bizonylatszam.trimmed().isEmpty() || !t.szoveg.trimmed().isEmpty()))
            return hiba(SorMezo(i, 3), QStringLiteral("Kérem, töltse ki az összeg mezőt!"));
    }
    // The rows must be filled without a gap, so a third row needs an amount in the second.
    if (u.sorok[1].osszeg.nulla() && !u.sorok[2].osszeg.nulla())
        return hiba(BizMezo::Osszeg2, QStringLiteral("Kérem, töltse ki a 2. sort, vagy hagyja a 3.sort üresen!"));
    // The amounts can be positive and the total still zero: 2 Ft is rounded to 0 in cash.
    if (o.osszesen.nulla()) return hiba(BizMezo::Osszeg1, QStringLiteral("A bizonylat (kerekítés utáni) összesen értéke nem lehet 0!"));
    if (const QString h = m_arfolyam->mentesElottiHiba(u.arfolyam); !h.isEmpty()) return hiba(BizMezo::Arfolyam, h);
    if (u.melleklet < 0) return hiba(BizMezo::Melleklet, QStringLiteral("A mellékletek száma csak pozitív egész szám lehet!"));
    const QDate ma = ora().ma();
    // Asked for new vouchers only, and only when the setting is on. A "no" sends the user back to
    // the date without a further message.
    if (!modositas() && u.datum.year() != ma.year() && m_evFigyelmeztetes
        && !Kerdes(QStringLiteral("Figyelem, a megadott dátum az aktuális tárgyévtől eltérő!\r"
                                  "Biztosan ezzel a dátummal szeretné rögzíteni a bizonylatot?"),
                   QStringLiteral("Kérdés")))
        return BizMezo::Datum;
    // In strict mode a stored voucher cannot be modified at all; a new one is judged by its date
    // and by the balance it would leave.
    if (m_penztar->szigoru) {
        if (modositas()) return hiba(BizMezo::Datum, QStringLiteral("Szigorú üzemmódban a módosítás nem lehetséges!"));
        const QString h = SzigoruUjBizonylatEllenorzes(m_m.ceges(), *m_penztar, u.datum, egyenlegUtana(u), ma);
        if (!h.isEmpty()) return hiba(BizMezo::Datum, h);
    }
    const QDate lezart = m_penztar->lezartIdoszak;
    // The last closed day belongs to the closed period: after closing up to 31 March the first
    // accepted date is 1 April. Both dates are checked, so a voucher can be moved neither out of
    // the period nor into it.
    if (lezart.isValid()) {
        if (m_eredeti && m_eredeti->datum <= lezart)
            return hiba(BizMezo::Datum, QStringLiteral("Ez a tétel lezárt időszakot érint, így semmilyen adata nem módosítható!"));
        if (u.datum <= lezart)
            return hiba(BizMezo::Datum, QStringLiteral("A megadott dátum lezárt időszakot érint!\rKérem, adjon meg egy másik dátumot!"));
    }
    // Checked a second time because the question about the year may have kept the window waiting
    // while others worked.
    if (penztarBeallitasokMegvaltoztak()) return BizMezo::Datum;
    if (m_eredeti) {
        // Compares the stored build number with the one read by elokeszites(). It comes last to
        // keep the time between check and save short; mentes() handles a change that happens even
        // later.
        switch (ValtozasEllenorzes(m_m.ceges(), QStringLiteral("PENZMOZGASOK"), m_eredeti->id, m_eredeti->buildno)) {
        case Valtozas::Torolve: return hiba(BizMezo::Datum, torlesUzenet());
        case Valtozas::Modositva: return hiba(BizMezo::Datum, modositasUzenet());
        case Valtozas::Rendben: break;
        }
    }
    return BizMezo::Nincs;
}

bool BizonylatSzerkeszto::mentes(BizonylatUrlap &u)
{
    // A modification starts from the stored voucher, so that values the form does not hold, such
    // as the id and the spoiled mark, are kept.
    Bizonylat b = m_eredeti ? *m_eredeti : Bizonylat();
    b.tipus = m_mod.tipus;
    b.datum = u.datum;
    b.ugyfelnev = u.ugyfel.trimmed();
    b.tetelek = u.sorok;
    // Calculated again from the rows, so the stored total is the rounded one.
    b.osszesen = osszesites(u).osszesen;
    b.melleklet = u.melleklet;
    b.penztarId = m_m.be.penztarId;
    b.arfolyam = m_arfolyam->mentendo(u.arfolyam);
    // The administrator's vouchers are stored without a name, and hozzaad() prints no recorder for
    // an empty one.
    b.felhasznalonev = m_m.be.rendszergazda() ? QString() : m_m.be.login;
    std::optional<Eredeti> e;
    // The date, number and build number of the original go to the save so that it can recognise a
    // change; for a new voucher e stays empty.
    if (m_eredeti) e = Eredeti{m_eredeti->datum, m_eredeti->sorszam, m_eredeti->buildno};
    // Cleared so that a refusal from an earlier attempt does not linger; below, only Elutasitva
    // sets it again.
    m_hibasMezo = BizMezo::Nincs;
    try {
        QString elutasitas;
        switch (BizonylatMentes(m_m.ceges(), b, e, &elutasitas)) {
        case MentesEredmeny::Rendben:
            break;
        case MentesEredmeny::Elutasitva:
            // Another workstation's save or closing since the checks: refused as the checks would have.
            m_hibasMezo = BizMezo::Datum;
            Figyelmeztetes(elutasitas);
            return false;
        case MentesEredmeny::Torolve:
            Figyelmeztetes(torlesUzenet());
            return false;
        case MentesEredmeny::Modositva:
            Figyelmeztetes(modositasUzenet());
            return false;
        case MentesEredmeny::PenztarTorolve:
            Figyelmeztetes(PenztarTorolveUzenet());
            return false;
        }
    } catch (const AdatbazisHiba &ex) {
        KapcsolatVesztesTovabb();
        // A database error ends like a refusal, with a message and false, so callers have one kind
        // of failure to handle.
        Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
        return false;
    }
    // mentesUtan() offers this id for printing, so it has to be set before that call.
    m_utolso = b.id;
    // The saved voucher becomes the baseline for the next check. After a new voucher m_eredeti
    // stays empty.
    if (m_eredeti) m_eredeti = b;
    return true;
}

void BizonylatSzerkeszto::mentesUtan(const BizonylatUrlap &u)
{
    // Recorded after every new voucher, whichever date suggestion is set, so the "Utolsó rögzítés"
    // choice has a value once it is turned on. A modification does not move it.
    if (!modositas()) RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), utolsoDatumKulcs(), QString::number(NapSzam(u.datum)));
    // The setting is a list such as "NEV;JOGCIM;SZOVEG;" and each part switches on one master
    // table; an empty list turns the automatic entry off.
    if (m_automataTorzs.contains(QStringLiteral("NEV"))) TorzsAutomatikusFelvitel(m_m, QStringLiteral("UGYFEL"), u.ugyfel.trimmed(), m_mod.tipus);
    for (const BizonylatTetel &t : u.sorok) {
        if (m_automataTorzs.contains(QStringLiteral("JOGCIM"))) TorzsAutomatikusFelvitel(m_m, QStringLiteral("JOGCIM"), t.jogcim, m_mod.tipus);
        if (m_automataTorzs.contains(QStringLiteral("SZOVEG"))) TorzsAutomatikusFelvitel(m_m, QStringLiteral("SZOVEGTORZS"), t.szoveg, m_mod.tipus);
    }
    // PDF output counts as an installed printer, so the offer needs no printer check.
    if (nyomtatas && HelyiBeallitas(QStringLiteral("Bizonylatnyomtatás kérdés"), QStringLiteral("1")) == u"1"
        && JogCsendes(m_m, Jog::ZsebkasszaBizonylatNyomtatas(m_mod.tipus))
        && Kerdes(QStringLiteral("Szeretné most kinyomtatni a pénztárbizonylatot?"), QStringLiteral("Kérdés")))
        nyomtatas(m_utolso, HelyiBeallitas(QStringLiteral("Nyomtatási előkép"), QStringLiteral("1")) == u"1");
    // The voucher is already stored, so the daily limit can only be warned about here and does not
    // undo the save.
    NapiLimitFigyelmeztetes(m_m.ceges(), m_m.be.penztarId, u.datum, ora().ma());
    if (m_folyamatos && m_folyamatosUzenet)
        Tajekoztatas(QStringLiteral("A bizonylat lementése sikeresen befejeződött, rögzítheti a következő tételt!"));
}

bool BizonylatSzerkeszto::bezarhato() const
{
    // A modification closes without a question; for a new voucher the user has to confirm that the
    // data will be lost.
    if (modositas()) return true;
    return Kerdes(QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"), QStringLiteral("Kérdés"));
}

} // namespace zsk
