/*
 * Takes the program from its folder and switches to a logged-in user and an opened company. The
 * preparation comes first: it fills the data that the login later copies into the session and,
 * without per-user roles, opens and checks the system database that the login reads. Each stage
 * returns false to stop the start. With per-user roles the opening is left to the login screen, as
 * it needs the typed password.
 */
#include "inditas.h"

#include "db/adatbazis.h"
#include "db/beallitasok.h"
#include "db/sema.h"
#include "settings/szinsema.h"

#include <QDir>
#include <QFileInfo>

namespace zsk {

// Recognises an installed layout by its data folder: a program in /usr/bin with an existing
// /usr/share/zsebkassza gets its helpers from /usr/lib/zsebkassza. Otherwise all is looked for
// beside the program.
ProgramElrendezes ElrendezesFutoMappabol(const QString &futoProgramMappa)
{
    const QDir futo(futoProgramMappa);
    const QString adat = QDir::cleanPath(futo.filePath(QStringLiteral("../share/zsebkassza")));
    // An empty folder means the current directory to QDir, so without the first test a data folder
    // found from there by chance would be taken.
    if (!futoProgramMappa.isEmpty() && QFileInfo(adat).isDir()) {
        const QString seged = QDir::cleanPath(futo.filePath(QStringLiteral("../lib/zsebkassza")));
        return {adat, seged + QStringLiteral("/netkapo"), seged + QStringLiteral("/tablazatolvaso"), true};
    }
    return {futoProgramMappa, futo.filePath(QStringLiteral("SSL/netkapo")), futo.filePath(QStringLiteral("tablazatolvaso")), false};
}

// An installation value wins over the detected layout; one of blanks only counts as not set.
QString ProgramMappa(const QString &futoProgramMappa)
{
    const QString beallitott = RegOlvasas(Hatokor::Gep, QString(), Telepites::ProgramUtvonala()).trimmed();
    return beallitott.isEmpty() ? ElrendezesFutoMappabol(futoProgramMappa).programMappa : beallitott;
}

Inditas::Inditas(AdatModul &modul, AllapotSor allapot, QString futoProgramMappa, QString szamitogep)
    : m_modul(modul), m_allapot(std::move(allapot)), m_futoMappa(std::move(futoProgramMappa)), m_szamitogep(std::move(szamitogep))
{
}

bool Inditas::rendszerElokeszites(const Kapcsolok &kapcsolok)
{
    m_adatok.programMappa = ProgramMappa(m_futoMappa);
    m_adatok.sugoMappa = QDir(m_adatok.programMappa).filePath(QStringLiteral("help"));
    m_adatok.verzio = ProgramVerzio();

    m_modul.reset = kapcsolok.reset;
    m_modul.parameterekBeolvasasa(m_szamitogep, kapcsolok.szerver, kapcsolok.felhasznalo, kapcsolok.jelszo);

    AllapotIras(m_allapot, QStringLiteral("Képek és színek betöltése"));
    {
        Homokora h;
        SzinsemaFrissites();
        // A missing value reads as "Enter", so the navigation is on until another value is stored.
        m_adatok.enterNavigacio =
            RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Navigálás"), QStringLiteral("Enter")) == u"Enter";
        m_adatok.listaBetumeret = AktualisSzinsema().listaBetumeret;
    }
    // The embedded engine and a PostgreSQL server need no service start from here.

    // With per-user roles the system database opens with the login typed on the login screen.
    if (m_modul.szerepkorModban()) return true;
    if (!AdatbazisMegnyitas(m_modul, m_modul.rendszer(), RendszerAdatbazisNev(), m_allapot)) return false;
    AllapotIras(m_allapot, QStringLiteral("Rendszeradatbázis tábláinak ellenőrzése"));
    return RendszerTablakEllenorzese(m_modul.rendszer(), m_allapot);
}

bool Inditas::belepes(Munkamenet &m, const InditasAblakok &ablakok, ArfolyamIdozito *idozito, CegbelepesEredmeny *eredmeny)
{
    m.enterNavigacio = m_adatok.enterNavigacio;
    m.programMappa = m_adatok.programMappa;
    // A server of per-user roles is reached only with a login and password: the screen always comes first.
    const bool szerepkoros = m.modul.szerepkorModban();
    std::vector<Fiok> fiokok;
    // With per-user roles no connection is open yet, so the accounts can't be read and the list
    // stays empty.
    if (!szerepkoros) {
        fiokok = AktivFiokok(m.rendszer());
        if (fiokok.empty()) {
            Figyelmeztetes(QStringLiteral("A program futtatásához legalább 1 felhasználó rögzítése szükséges!"));
            return false;
        }
    }
    // An account that needs no screen is logged in here, with the fields set by hand and the log's
    // surroundings refreshed to match; otherwise the login window must succeed, and a missing
    // window counts as a refusal.
    if (const auto f = szerepkoros ? std::nullopt : KepernyoNelkuliFiok(fiokok)) {
        m.be.felhasznaloId = f->id;
        m.be.login = f->login;
        m.be.teljesNev = f->teljesNev;
        NaploKornyezetFrissites(m);
    } else if (!ablakok.bejelentkezes || !ablakok.bejelentkezes(m, BejelentkezesMod::Felhasznalo)) {
        return false;
    }

    m_cegValasztas = false;
    // Depends on the user's number, so it can only follow the login. One company is entered
    // without asking, several bring the choice, and none lets only an administrator go on, to
    // create the first.
    const auto cegek = BelephetoCegek(m.rendszer(), m.be.felhasznaloId);
    if (cegek.size() == 1) {
        m.be.cegId = cegek.front().first;
    } else if (cegek.size() > 1) {
        m_cegValasztas = true;
        if (!ablakok.bejelentkezes || !ablakok.bejelentkezes(m, BejelentkezesMod::Ceg)) return false;
    } else if (!m.be.rendszergazda()) {
        Figyelmeztetes(QStringLiteral("Nincs jogosultsága belépni a programba!"));
        return false;
    } else {
        AllapotIras(m_allapot, QStringLiteral("Első cég létrehozása"));
        const int uj = ablakok.elsoCeg ? ablakok.elsoCeg(m) : 0;
        // Zero stands both for no window and for no company created, and ends the start.
        if (uj == 0) return false;
        m.be.cegId = uj;
    }

    AllapotIras(m_allapot, QStringLiteral("Céges adatbázis ellenőrzése"));
    return Cegbelepes(m, m_allapot, idozito, eredmeny);
}

} // namespace zsk
