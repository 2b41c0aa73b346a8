/*
 * Works out where a move goes, runs it from the command line, and can switch this computer's
 * settings to the target afterwards. The target given by the administrator is first resolved into
 * connection parameters, and the copy and the switch of settings both rely on that result. The
 * command parses its switches, takes passwords from a file or the environment, loads the source
 * settings and hands both sides to TelepitesAthelyezes with a callback that prints progress. It
 * writes settings only after a successful move and only with --atallitas. Progress and errors go
 * to separate streams, and the outcome is the exit code.
 */
#include "athelyezesparancs.h"

#include "db/adatbazis.h"
#include "db/beallitasok.h"
#include "kiszolgalojogok.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zsk {

// Needs the source's computer name to recognise a server text that means this computer. An empty
// login becomes "sa", an empty folder becomes AlapAdatmappa(), and a relative folder is made
// absolute from the current directory.
KapcsolatAdatok AthelyezesCelAdatok(const KapcsolatAdatok &forras, const AthelyezesCel &cel)
{
    KapcsolatAdatok a;
    a.szamitogep = forras.szamitogep;
    a.szerver = SzerverNormalizalas(cel.szerver, forras.szamitogep);
    a.felhasznalo = cel.felhasznalo.isEmpty() ? QStringLiteral("sa") : cel.felhasznalo;
    a.jelszo = cel.jelszo;
    a.adatmappa = cel.adatmappa.trimmed().isEmpty() ? AlapAdatmappa() : QDir(cel.adatmappa).absolutePath();
    return a;
}

QString AthelyezesSzerepkorElotag()
{
    return RegOlvasas(Hatokor::Gep, QString(), Telepites::SzerepkorElotag(), Telepites::SzerepkorElotagAlap()).trimmed();
}

void AdatforrasAtallitas(const AthelyezesCel &cel, const KapcsolatAdatok &hasznalt)
{
    // Written for both engines, trimmed and in capitals: " pc1 " is stored as "PC1".
    RegIras(Hatokor::Gep, QString(), Telepites::Adatforras(), cel.szerver.trimmed().toUpper());
    if (hasznalt.szerver.motor == Motor::Postgres) {
        // On the server every user signs in with a role of their own: no password stays on this computer.
        SzerepkorosGepBeallitas(AthelyezesSzerepkorElotag());
        return;
    }
    // Written explicitly, so a computer that worked with per-user roles on a server stops doing
    // so.
    RegIras(Hatokor::Gep, QString(), Telepites::Szerepkorok(), QStringLiteral("0"));
    RegIras(Hatokor::Gep, QString(), Telepites::SqlUser(), hasznalt.felhasznalo);
    RegIras(Hatokor::Gep, QString(), Telepites::SqlPass(), cel.jelszo);
    // An empty folder leaves the stored one as it was. A caller that moved into the default folder
    // therefore has to fill in the resolved path first.
    if (!cel.adatmappa.trimmed().isEmpty())
        RegIras(Hatokor::Gep, QString(), Telepites::AdatokUtvonala(), QDir(cel.adatmappa).absolutePath());
}

QString AthelyezesAllapotSzoveg(const AthelyezesAllapot &a)
{
    QString s = QStringLiteral("%1 (%2/%3)").arg(a.adatbazis).arg(a.adatbazisSorszam).arg(a.adatbazisokSzama);
    if (!a.tabla.isEmpty()) s += QStringLiteral(": ") + a.tabla;
    if (!a.lepes.isEmpty()) s += QStringLiteral(" – ") + a.lepes;
    // The count belongs to a table, so a step without a table, or with no rows yet, prints none.
    if (!a.tabla.isEmpty() && a.sorok > 0) s += QStringLiteral(", %1 sor").arg(a.sorok);
    return s;
}

QString AthelyezesParancsSugo()
{
    // The switches are parsed by hand in AthelyezesParancs, so a new one has to be added there as
    // well as in this text.
    return QStringLiteral(
        "Használat: zsebkassza-athelyezes --cel SZERVER [kapcsolók]\n"
        "A telepítés (rendszeradatbázis és minden cég) áthelyezése a beépített adatbázisból PostgreSQL kiszolgálóra vagy vissza.\n\n"
        "  --cel SZERVER              a cél szerverszövege (üres vagy e gép neve: beépített adatbázis)\n"
        "  --cel-felhasznalo NEV      bejelentkezés a cél kiszolgálón\n"
        "  --cel-jelszo-valtozo NEV   a cél jelszavát tartalmazó környezeti változó (alapértelmezés: ZSK_CEL_JELSZO)\n"
        "  --cel-jelszo-fajl FAJL     a cél jelszava a fájl első sorában (csak a tulajdonos olvashatja)\n"
        "  --cel-adatmappa MAPPA      beépített cél: az adatmappa\n"
        "  --forras SZERVER           a forrás (alapértelmezés: a telepítés Adatforrás beállítása)\n"
        "  --forras-felhasznalo NEV, --forras-jelszo-valtozo NEV, --forras-jelszo-fajl FAJL, --forras-adatmappa MAPPA\n"
        "  --csere                    a célon már meglévő adatbázisok lecserélése\n"
        "  --atallitas                siker után a gép Adatforrás és SQLUSER/SQLPASS beállítása a célra\n\n"
        "Jelszót a parancssorban megadni nem lehet.\n"
        "Kilépési kód: 0 sikeres, 1 sikertelen, 2 hibás használat, 3 a célon már van telepítés (--csere nélkül).\n");
}

namespace {

// A password from a file: its first line. A file others may read is refused.
bool jelszoFajlbol(const QString &ut, QString *jelszo, QString *hiba)
{
    const QFileInfo fi(ut);
    if (!fi.isFile()) {
        *hiba = QStringLiteral("A jelszófájl nem található: ") + ut;
        return false;
    }
    // Any one of these bits is enough to refuse the file: mode 0640 fails on the group's read bit,
    // 0600 passes. This is tested before opening, so a refused file is not read.
    if (fi.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)) {
        *hiba = QStringLiteral("A jelszófájlt más felhasználók is olvashatják vagy írhatják (chmod 600 szükséges): ") + ut;
        return false;
    }
    QFile f(ut);
    if (!f.open(QIODevice::ReadOnly)) {
        *hiba = QStringLiteral("A jelszófájl nem olvasható: ") + ut;
        return false;
    }
    // Only line ends are cut, in any mix, because spaces may belong to the password: "ab \r\n"
    // gives "ab ". An empty file yields an empty password and still counts as success.
    QByteArray sor = f.readLine();
    while (sor.endsWith('\n') || sor.endsWith('\r')) sor.chop(1);
    *jelszo = QString::fromUtf8(sor);
    return true;
}

} // namespace

// Every return of 2 comes before TelepitesAthelyezes is called, so wrong usage never starts a
// move.
int AthelyezesParancs(const QStringList &argumentumok, const QString &szamitogep, QTextStream &ki, QTextStream &hiba)
{
    QMap<QString, QString> ertek;
    bool csere = false, atallitas = false;
    // The switches that take a value. Given twice, the later value wins, because both are stored
    // under the same key.
    static const QStringList ertekes{QStringLiteral("--cel"), QStringLiteral("--cel-felhasznalo"), QStringLiteral("--cel-jelszo-valtozo"),
                                     QStringLiteral("--cel-jelszo-fajl"), QStringLiteral("--cel-adatmappa"), QStringLiteral("--forras"),
                                     QStringLiteral("--forras-felhasznalo"), QStringLiteral("--forras-jelszo-valtozo"),
                                     QStringLiteral("--forras-jelszo-fajl"), QStringLiteral("--forras-adatmappa")};
    for (int i = 0; i < argumentumok.size(); ++i) {
        QString a = argumentumok[i];
        QString v;
        const qsizetype egyenlo = a.indexOf(u'=');
        // Only the first equals sign splits, so the value may contain more of them: "--cel=a=b"
        // gives "--cel" and "a=b". An argument without two leading dashes is kept whole.
        const bool vanErtek = a.startsWith(QStringLiteral("--")) && egyenlo > 0;
        if (vanErtek) {
            v = a.mid(egyenlo + 1);
            a = a.left(egyenlo);
        }
        if (a == u"--help" || a == u"-h") {
            ki << AthelyezesParancsSugo();
            return 0;
        }
        if (a == u"--csere") csere = true;
        else if (a == u"--atallitas") atallitas = true;
        else if (a.endsWith(QStringLiteral("-jelszo")) || a == u"-P" || a.startsWith(QStringLiteral("-P"))) {
            // A password on the command line is visible to every user of the computer.
            const QString cel = QStringLiteral("a cél jelszavához a --cel-jelszo-valtozo vagy a --cel-jelszo-fajl");
            const QString forras = QStringLiteral("a forrás jelszavához a --forras-jelszo-valtozo vagy a --forras-jelszo-fajl");
            const QString mit = a.startsWith(QStringLiteral("--cel")) ? cel
                              : a.startsWith(QStringLiteral("--forras")) ? forras
                                                                          : cel + QStringLiteral(", ") + forras;
            hiba << QStringLiteral("A jelszót nem lehet a parancssorban megadni; használja %1 kapcsolót!\n").arg(mit);
            return 2;
        } else if (ertekes.contains(a)) {
            // A value that itself begins with two dashes can be given only with an equals sign;
            // written separately it is taken for the next switch.
            if (!vanErtek) {
                // The next switch is no value: "--cel --csere" names no server.
                if (i + 1 >= argumentumok.size() || argumentumok[i + 1].startsWith(QStringLiteral("--"))) {
                    hiba << QStringLiteral("Hiányzik a(z) %1 kapcsoló értéke.\n").arg(a);
                    return 2;
                }
                v = argumentumok[++i];
            }
            ertek[a] = v;
        } else {
            hiba << QStringLiteral("Ismeretlen kapcsoló: %1\n\n").arg(a) << AthelyezesParancsSugo();
            return 2;
        }
    }
    // Only presence is tested. "--cel=" with nothing after it is valid and means the embedded
    // engine.
    if (!ertek.contains(QStringLiteral("--cel"))) {
        hiba << QStringLiteral("Meg kell adni a célt (--cel).\n\n") << AthelyezesParancsSugo();
        return 2;
    }

    // Looks for a password in the named file, then in the named variable, then in the default one.
    // Finding none is still success, with *megadva false, so the caller can tell a missing
    // password from an empty one. Inside this lambda `ki` is the password being filled, not the
    // output stream.
    auto jelszo = [&](const QString &elotag, const QString &alapValtozo, QString *ki, bool *megadva) -> bool {
        *megadva = false;
        QString h;
        if (ertek.contains(elotag + QStringLiteral("-jelszo-fajl"))) {
            *megadva = true;
            if (!jelszoFajlbol(ertek[elotag + QStringLiteral("-jelszo-fajl")], ki, &h)) {
                hiba << h << u'\n';
                return false;
            }
            return true;
        }
        const QString valtozo = ertek.value(elotag + QStringLiteral("-jelszo-valtozo"), alapValtozo);
        // A variable named by a switch must exist, otherwise the command stops; a default variable
        // that is not set is passed over silently.
        if (!valtozo.isEmpty() && qEnvironmentVariableIsSet(valtozo.toLocal8Bit().constData())) {
            *megadva = true;
            *ki = qEnvironmentVariable(valtozo.toLocal8Bit().constData());
        } else if (ertek.contains(elotag + QStringLiteral("-jelszo-valtozo"))) {
            hiba << QStringLiteral("A(z) %1 környezeti változó nincs beállítva.\n").arg(valtozo);
            return false;
        }
        return true;
    };

    // The source: this installation's settings unless given.
    AdatModul modul;
    QString forrasJelszo;
    bool forrasJelszoMegadva = false;
    // The source has no default variable: without a switch the password stays unset and the
    // installation's own setting applies.
    if (!jelszo(QStringLiteral("--forras"), QString(), &forrasJelszo, &forrasJelszoMegadva)) return 2;
    // An optional keeps a switch that was not given apart from one given with an empty text.
    std::optional<QString> fSzerver, fFelh, fJelszo;
    if (ertek.contains(QStringLiteral("--forras"))) fSzerver = ertek[QStringLiteral("--forras")];
    if (ertek.contains(QStringLiteral("--forras-felhasznalo"))) fFelh = ertek[QStringLiteral("--forras-felhasznalo")];
    if (forrasJelszoMegadva) fJelszo = forrasJelszo;
    modul.parameterekBeolvasasa(szamitogep, fSzerver, fFelh, fJelszo);
    // Set after the settings are read, so that reading them cannot overwrite the folder given
    // here.
    if (ertek.contains(QStringLiteral("--forras-adatmappa"))) modul.adatok.adatmappa = QDir(ertek[QStringLiteral("--forras-adatmappa")]).absolutePath();

    AthelyezesCel cel;
    cel.szerver = ertek[QStringLiteral("--cel")];
    cel.felhasznalo = ertek.value(QStringLiteral("--cel-felhasznalo"));
    cel.adatmappa = ertek.value(QStringLiteral("--cel-adatmappa"));
    bool celJelszoMegadva = false;
    if (!jelszo(QStringLiteral("--cel"), QStringLiteral("ZSK_CEL_JELSZO"), &cel.jelszo, &celJelszoMegadva)) return 2;
    const KapcsolatAdatok celAdatok = AthelyezesCelAdatok(modul.adatok, cel);
    // Only a warning: the move goes on and the server decides whether it accepts an empty
    // password.
    if (celAdatok.szerver.motor == Motor::Postgres && !celJelszoMegadva)
        ki << QStringLiteral("Figyelem: a cél jelszava nincs megadva (ZSK_CEL_JELSZO vagy --cel-jelszo-fajl); üres jelszóval próbálkozom.\n");

    ki << QStringLiteral("A többi munkaállomáson lépjenek ki a programból az áthelyezés idejére!\n");
    // Flushed so that the request to leave the program is seen before the copy starts, even if the
    // output is buffered.
    ki.flush();
    QString utolso;
    const AthelyezesEredmeny e = TelepitesAthelyezes(modul.adatok, celAdatok, csere, [&](const AthelyezesAllapot &a) {
        // One line per step and table; the row counts of a table overwrite each other.
        const QString s = AthelyezesAllapotSzoveg(a);
        // The key holds no row count, so of several reports about the same table and step only the
        // first is printed.
        const QString kulcs = a.adatbazis + a.tabla + a.lepes;
        if (kulcs != utolso) ki << s << u'\n';
        utolso = kulcs;
        ki.flush();
    }, AthelyezesSzerepkorElotag());
    if (!e.sikerult) {
        hiba << e.hiba << u'\n';
        if (e.hianyzoJelszo == AthelyezesEredmeny::Oldal::Cel)
            hiba << QStringLiteral("A cél jelszavát a ZSK_CEL_JELSZO környezeti változóban adhatja meg, vagy a --cel-jelszo-valtozo VALTOZO, "
                                   "illetve a --cel-jelszo-fajl FAJL kapcsolóval.\n");
        else if (e.hianyzoJelszo == AthelyezesEredmeny::Oldal::Forras)
            hiba << QStringLiteral("A forrás jelszavát a --forras-jelszo-valtozo VALTOZO vagy a --forras-jelszo-fajl FAJL kapcsolóval adhatja meg "
                                   "(ezek nélkül a gép SQLPASS beállítása érvényes).\n");
        hiba.flush();
        // Reads as (empty or csere) ? 1 : 3. Code 3 needs databases found on the target and no
        // --csere; with --csere every failure is 1.
        return e.foglalt.isEmpty() || csere ? 1 : 3;
    }
    ki << QStringLiteral("Az áthelyezés sikeres: %1\n").arg(e.adatbazisok.join(QStringLiteral(", ")));
    // The text is shared with the window's message box, so its line ends are changed for the
    // terminal.
    if (celAdatok.szerver.motor == Motor::Postgres) ki << MunkaallomasTeendok(AthelyezesSzerepkorElotag(), e.szerepkorok).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << u'\n';
    if (atallitas) {
        // Without a given folder the move went to the default one; its path is filled in so that
        // the setting follows the data.
        if (celAdatok.szerver.motor == Motor::Sqlite && cel.adatmappa.trimmed().isEmpty()) cel.adatmappa = celAdatok.adatmappa;
        AdatforrasAtallitas(cel, celAdatok);
        ki << QStringLiteral("A gép Adatforrás beállítása a célra állt át.\n");
    }
    return 0;
}

} // namespace zsk
