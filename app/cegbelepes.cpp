/*
 * Takes a signed-in user into the company whose ID stands in the login state, and keeps the day's
 * exchange rates fetched for it. Cegbelepes finds the database by that ID, opens it, checks or
 * updates it, reads the desks and settings, and only then fills the name, database and desk fields
 * of the login state; the rest goes back in CegbelepesEredmeny. CegValtasa wraps this for a switch
 * during the run and puts the old state back when the user stays or an exception breaks the switch
 * off. An entry that gets through resets the ArfolyamIdozito it was given and forces one run,
 * whose result decides which later unforced runs fetch again.
 */
#include "cegbelepes.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/naplo.h"
#include "db/ora.h"
#include "db/rekord.h"
#include "db/sema.h"
#include "db/szerepkorok.h"

#include <QSqlQuery>

namespace zsk {

std::vector<PenztarListaElem> PenztarLista(Kapcsolat &ceges)
{
    std::vector<PenztarListaElem> r;
    // A server with per-user roles keeps the rows of a denied desk from the user; its name still
    // stands in the list (its balance is "Nincs jogosultsága"), read through the names' view.
    const bool nevek = ceges.motor() == Motor::Postgres && !ceges.egyErtek(QStringLiteral("SELECT to_regclass('public.zsk_penztarnevek')")).isNull();
    // The table and the view are read with the same statement, so the view has to offer the same
    // column names. Only the exact value T marks a default desk.
    QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT ID, MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, ALAPERTELMEZETT FROM %1 ORDER BY MEGNEVEZES")
                                       .arg(nevek ? QStringLiteral("ZSK_PENZTARNEVEK") : QStringLiteral("PENZTARAK")));
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), q.value(4).toString() == u"T"});
    return r;
}

// If several desks are marked default, the first in list order wins. Cegbelepes takes -1 as a
// reason to refuse the entry.
int AlapPenztarIndex(const std::vector<PenztarListaElem> &lista)
{
    for (size_t i = 0; i < lista.size(); ++i)
        if (lista[i].alapertelmezett) return int(i);
    return lista.empty() ? -1 : 0;
}

QString CegnevSor(const Bejelentkezes &be)
{
    return be.rendszergazda() ? be.cegnev : be.cegnev + QStringLiteral(" (") + be.teljesNev + u')';
}

// Measures the text together with its dots, so the result fits as shown. With 10 pixels a
// character and room for 80, the nine characters of "Alma Kft." shrink to "Alma " plus the dots,
// eight characters in all. When even the dots are too wide, they are still returned.
QString CegnevIllesztes(const QString &szoveg, const std::function<int(const QString &)> &szelesseg, int hely)
{
    QString t = szoveg;
    QString mutatott = t;
    while (!t.isEmpty() && szelesseg(mutatott) > hely) {
        t.chop(1);
        mutatott = t + QStringLiteral("...");
    }
    return mutatott;
}

LinkLathatosag ModulFuggoEljaras(Munkamenet &m)
{
    LinkLathatosag l;
    l.cegekKarbantartasa = m.be.rendszergazda();
    l.felhasznaloiFiokok = l.cegekKarbantartasa;
    l.naplo = l.cegekKarbantartasa;
    // The administrator never gets the password link; another user gets it only with the right,
    // asked for company 0 instead of the current one.
    l.jelszoValtoztatas = !l.cegekKarbantartasa
        && JogEllenorzesCeggel(m.rendszer(), Jog::JelszoModositas(), 0, m.be.felhasznaloId, true);
    return l;
}

// Part of the stored setting's name: company 3 gives "Automatikus arfolyam frissites CEG3".
// Changed wording would no longer find values saved under the old one.
QString AutomatikusArfolyamKulcs(int cegId)
{
    return QStringLiteral("Automatikus arfolyam frissites CEG") + QString::number(cegId);
}

// Counter 0 means that only a forced run fetches. A forced run that finds no rate for today sets
// it to 1, which allows one more try from 11:45 and, whatever the counter has reached, a last one
// from 12:00. Example: entry at 9:00 gives 1, a run at 11:50 without a rate gives 2, one at 11:55
// does nothing, and one at 12:05 fetches and ends at 0.
void ArfolyamIdozito::futtatas(Munkamenet &m, bool kenyszer)
{
    if (!kenyszer && m_szamlalo == 0) return;
    const QDateTime most = ora().most();
    const QTime t = most.time();
    const bool delben = t.hour() >= 12;
    const bool negyedTizenketto = t.hour() == 11 && t.minute() >= 45;
    if (!(kenyszer || (m_szamlalo == 1 && negyedTizenketto) || (m_szamlalo != 0 && delben))) return;
    if (RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), AutomatikusArfolyamKulcs(m.be.cegId), QStringLiteral("0")) != u"1")
        return;
    if (!JogEllenorzesCeggel(m.rendszer(), Jog::ArfolyamUj(), m.be.cegId, m.be.felhasznaloId, true)) return;
    try {
        if (m_letoltes) m_letoltes(m);
        int uj = m_szamlalo;
        // A forced run in the afternoon starts from 0 and so is judged here too: without today's
        // rate it leaves 1, and the next function opened makes the last try. Sundays wait for no
        // rate.
        if (m_szamlalo == 0 || !delben) {
            const bool vasarnap = most.date().dayOfWeek() == Qt::Sunday;
            const bool van = RekordokSzama(m.ceges(), QStringLiteral("ID"), QStringLiteral("ARFOLYAM"), QStringLiteral("DATUM = ?"),
                                           {most.date()}) > 0;
            uj = (vasarnap || van) ? 0 : m_szamlalo + 1;
        }
        if (m_szamlalo != 0 && delben) uj = 0;
        m_szamlalo = uj;
    } catch (const std::exception &) {
        KapcsolatVesztesTovabb();
        // The counter stays; the automatic fetch never speaks.
    }
}

bool CegesAdatbazisNaprakesz(Kapcsolat &ceges)
{
    // A database without the settings table counts as build 0 and so falls under the older builds
    // below.
    const int b = ceges.tablaLetezik(QStringLiteral("BEALLITASOK")) ? BuildnoLekerdezes(ceges, 0, QStringLiteral("BEALLITASOK")) : 0;
    if (b > ProgramBuild()) {
        Figyelmeztetes(QStringLiteral("Az adatbázis verziója frissebb, mint a program verziója, ezért a belépés nem lehetséges!\r"
                                      "Kérem, frissítse a programot!"));
        return false;
    }
    if (b < ProgramBuild()) {
        Figyelmeztetes(QStringLiteral("Ennek a cégnek az adatbázisát a program új változatához előbb a Rendszergazdának kell megnyitnia, "
                                      "ezért a belépés most nem lehetséges!\rKérem, értesítse a Rendszergazdát!"));
        return false;
    }
    // Nobody works past the log: what is missing of it only the administrator's entry makes.
    if (!NaploNaprakesz(ceges, false)) {
        Figyelmeztetes(QStringLiteral("Ennek a cégnek a változásnaplója nincs rendben, ezért a belépés most nem lehetséges! "
                                      "A Rendszergazda a cégbe belépve helyreállítja.\rKérem, értesítse a Rendszergazdát!"));
        return false;
    }
    return true;
}

bool Cegbelepes(Munkamenet &m, const AllapotSor &l, ArfolyamIdozito *idozito, CegbelepesEredmeny *eredmeny)
{
    QString adatbazis, cegnev;
    {
        QSqlQuery q = m.rendszer().lekerdezes(QStringLiteral("SELECT ID, CEGNEV, ADATBAZIS FROM CEGEK ORDER BY CEGNEV"));
        while (q.next())
            if (q.value(0).toInt() == m.be.cegId) {
                cegnev = q.value(1).toString();
                adatbazis = q.value(2).toString();
            }
    }
    // Also reached when no row has the ID of the login state, since the name is then still empty.
    if (adatbazis.isEmpty()) {
        Figyelmeztetes(QStringLiteral("A céges adatbázis nem található!"));
        return false;
    }
    // What the entry itself writes into the company's log already names the company.
    NaploKornyezetFrissites(m, cegnev);
    if (!AdatbazisMegnyitas(m.modul, m.ceges(), adatbazis, l)) return false;
    // User 1 takes the other branch, which may alter tables, and in role mode the grants are
    // renewed only after the tables are in order.
    if (m.modul.szerepkorModban() && m.be.felhasznaloId != 1) {
        // A user's own role changes no table: the administrator's entry brings the database up to date.
        if (!CegesAdatbazisNaprakesz(m.ceges())) return false;
    } else {
        if (!CegesTablakEllenorzese(m.ceges(), l, true)) return false;
        if (m.modul.szerepkorModban()) CegesJogokFrissitese(m.ceges(), m.modul.szerepkorok.elotag, m.be.cegId);
    }

    std::vector<PenztarListaElem> penztarak;
    try {
        penztarak = PenztarLista(m.ceges());
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Nem sikerült a Pénztárak törzs megnyitása!"));
        return false;
    }
    const int alap = AlapPenztarIndex(penztarak);
    if (alap < 0) {
        Figyelmeztetes(QStringLiteral("Ebbe a cégbe nem lehet belépni, mert a Pénztárak törzs üres!"));
        return false;
    }
    CegbelepesEredmeny e;
    e.penztarak = penztarak;
    e.elsoInditasTipp = BeallitasOlvasas(m.ceges(), ElsoIndulasKulcs(), QStringLiteral("1")) == u"1";
    e.linkek = ModulFuggoEljaras(m);
    e.pdfBeagyazas = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("PDF AutoEmbedFonts"), QStringLiteral("1")) == u"1";
    // The company becomes the current one only once everything of it was read.
    const PenztarListaElem &p = penztarak[size_t(alap)];
    m.be.cegnev = cegnev;
    m.be.adatbazis = adatbazis;
    m.be.penztarId = p.id;
    m.be.penztarNev = p.megnevezes;
    m.be.penznem = p.penznem;
    m.be.tizedesek = p.tizedesek;
    // This comes after the login state is filled, and the reset comes first, so that the forced
    // run is judged from 0 and not from the previous company's counter.
    if (idozito) {
        idozito->ujCeg();
        idozito->futtatas(m, true);
    }
    if (eredmeny) *eredmeny = std::move(e);
    return true;
}

CegValtas CegValtasa(Munkamenet &m, const std::function<bool(Munkamenet &)> &cegValaszto, const AllapotSor &l,
                     ArfolyamIdozito *idozito, CegbelepesEredmeny *eredmeny)
{
    // Saved before the chooser runs, because the chooser writes its choice straight into the login
    // state.
    const Bejelentkezes regi = m.be;
    const KapcsolatAdatok regiAdatok = m.ceges().adatok();
    const QString regiAdatbazis = m.ceges().adatbazis();
    try {
        // A cancelled choice and the same company chosen again end alike: nothing is reopened and
        // the saved state returns.
        if (!cegValaszto || !cegValaszto(m) || m.be.cegId == regi.cegId) {
            m.be = regi;
            return CegValtas::Marad;
        }
        return Cegbelepes(m, l, idozito, eredmeny) ? CegValtas::Valtott : CegValtas::Hiba;
    } catch (...) {
        // A switch broken off halfway leaves the old company current: the
        // login state, and the company connection on its database, which is
        // what the recovery of a lost connection reopens.
        m.be = regi;
        // Skipped when the connection still stands on the old database, or when there was none to
        // go back to.
        if (m.ceges().adatbazis() != regiAdatbazis && !regiAdatbazis.isEmpty()) {
            try {
                m.ceges().kapcsolodas(regiAdatok, regiAdatbazis);
            } catch (...) {
                // Connecting may fail now too; the recovery reopens it by name.
            }
        }
        // Passes on the exception that broke the switch, not one from the reconnection attempt,
        // which was swallowed above.
        throw;
    }
}

void ElsoInditasTippElrejtes(Munkamenet &m)
{
    // Kept in the company's own database, so each company has its own hint; Cegbelepes shows it
    // only while the value reads 1, which is also the default.
    BeallitasMentes(m.ceges(), ElsoIndulasKulcs(), QStringLiteral("0"));
}

} // namespace zsk
