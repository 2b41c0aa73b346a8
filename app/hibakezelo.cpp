/*
 * Turns an exception into a message for the user, and a lost server connection into an attempt to
 * reconnect. Errors are sorted by rethrowing them, and a loss found there or reported by an
 * operation that can repeat itself ends in the same recovery. That recovery always drops and
 * reopens the system and company connections together, and calls the shutdown callback when it
 * fails. Errors of the start-up take a separate entrance that never reconnects after a loss.
 */
#include "hibakezelo.h"

#include "db/adatbazis.h"

namespace zsk {

// The pointer must hold an exception, as a null one cannot be rethrown. The first test that
// matches decides, so a storage failure is shown even if it also counts as a lost connection.
void ProgramHibaKezelo::kezel(std::exception_ptr hiba)
{
    try {
        std::rethrow_exception(hiba);
    } catch (const AdatbazisHiba &e) {
        // A failed database file has nothing to reconnect; its text names the file and the cause.
        if (e.taroloHiba()) {
            Hibauzenet(e.szoveg());
            return;
        }
        if (e.kapcsolatMegszakadt()) {
            // The result is not needed: a failed recovery has already told the user and asked for
            // the shutdown.
            kapcsolatHelyreallitas(true);
            return;
        }
        // The server kept the user's own rights: the program's message, never the database's text.
        if (e.jogosultsagHiany()) {
            Figyelmeztetes(e.jogosultsagUzenet());
            return;
        }
        Hibauzenet(e.szoveg() + QStringLiteral("\rOLE error code: ") + QString::number(e.kod()));
    } catch (const ZskHiba &e) {
        Hibauzenet(e.szoveg());
    } catch (const std::exception &e) {
        Hibauzenet(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Hibauzenet(QStringLiteral("Ismeretlen hiba történt."));
    }
}

Helyreallitas ProgramHibaKezelo::ismetlesElott(Kapcsolat &k)
{
    if (&k != &m_modul.rendszer() && &k != &m_modul.ceges()) return Helyreallitas::Nincs;
    // Both connections are asked, whichever one failed, because the recovery drops both and would
    // take an open transaction of the other with it.
    if (m_modul.rendszer().tranzakcioban() || m_modul.ceges().tranzakcioban()) return Helyreallitas::Nincs;
    // The operation already lost a step of its own: it must not go on.
    if (MegszakadtMuvelet()) return Helyreallitas::Nincs;
    // False, because the caller repeats its operation, so the user must not be told that it was
    // left unfinished.
    return kapcsolatHelyreallitas(false) ? Helyreallitas::Sikerult : Helyreallitas::Sikertelen;
}

void ProgramHibaKezelo::inditasiHiba(std::exception_ptr hiba)
{
    try {
        std::rethrow_exception(hiba);
    } catch (const AdatbazisHiba &e) {
        if (e.kapcsolatMegszakadt() && !e.taroloHiba()) {
            const QString nl = QStringLiteral("\r\n");
            Figyelmeztetes(vesztesSzoveg() + nl + nl + QStringLiteral("A program indítása nem fejeződött be, a program leáll. Kérem, indítsa el újra a programot!"));
            return;
        }
    } catch (...) {
    }
    kezel(hiba);
}

QString ProgramHibaKezelo::vesztesSzoveg() const
{
    const QString nl = QStringLiteral("\r\n");
    const QString szerver = m_modul.adatok.szerver.szoveg;
    QString t = QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (") + szerver + QStringLiteral(")!") + nl + nl
        + QStringLiteral("Leggyakoribb okok:") + nl
        + QStringLiteral("- a számítógép készenléti állapotból indult el") + nl
        + QStringLiteral("- egy hálózati kapcsolat le lett tiltva vagy megszakadt") + nl
        + QStringLiteral("- megváltoztak a hálózati kapcsolatra vonatkozó beállítások");
    const QString gep = m_modul.adatok.szamitogep;
    // A server text containing this computer's name means a server on this machine, for which an
    // unreachable server computer is no likely cause. Every text contains an empty name, hence the
    // separate test.
    if (gep.isEmpty() || !szerver.contains(gep))
        t += nl + QStringLiteral("- a kiszolgáló gép nem elérhető") + nl + QStringLiteral("- a kiszolgáló gépen adatbázis visszatöltés történik");
    return t;
}

bool ProgramHibaKezelo::kapcsolatHelyreallitas(bool megszakadt)
{
    m_modul.rendszer().bontas();
    m_modul.ceges().bontas();
    const QString nl = QStringLiteral("\r\n");
    Figyelmeztetes(vesztesSzoveg() + nl + nl + QStringLiteral("A program most megkísérli a kapcsolat helyreállítását!"));

    bool ok = false;
    {
        Homokora h;
        ok = m_modul.rendszer().ujrakapcsolodas();
        // Before a company is chosen the connection has no database name, and the system
        // connection alone decides.
        if (ok && !m_modul.ceges().adatbazis().isEmpty()) ok = m_modul.ceges().ujrakapcsolodas();
        if (ok && helyreallitasUtan) {
            try {
                helyreallitasUtan();
            } catch (const ZskHiba &) {
                // Reconnected but unable to reload counts as a failure, so the program stops
                // instead of going on with old data.
                ok = false;
            }
        }
    }
    if (ok) {
        Tajekoztatas(QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!"));
        if (megszakadt)
            Figyelmeztetes(QStringLiteral("A kapcsolat megszakadásakor folyamatban lévő művelet nem fejeződött be, adatai nem lettek elmentve. "
                                          "Kérem, ismételje meg a műveletet!"));
        if (!inditas)
            Figyelmeztetes(QStringLiteral("A munka folytatásához kérem, feltétlen zárja be a program minden ablakát és lépjen vissza a program főképernyőjére!"));
        return true;
    }
    Figyelmeztetes(QStringLiteral("A hálózati kapcsolat helyreállítása nem sikerült, a program leáll!"));
    if (leallitas) leallitas();
    return false;
}

} // namespace zsk
