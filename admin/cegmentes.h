#pragma once
// Backing up and restoring one company or the whole installation: the backup
// files and the information file beside each, the checks before a restore,
// and every message of these steps. The engine work itself is db/mentes.h.

#include "cegszerkeszto.h"

#include "db/mentes.h"
#include "db/munkamenet.h"

#include <optional>
#include <vector>

namespace zsk {

// One row of the company list.
struct CegSor {
    int id = 0;
    QString cegnev;
    QString adatbazis;
};

// --- File names ---

// The first 50 characters of a company name, made file-name safe.
QString MentesNevResz(const QString &cegnev);
// "mentés_zs_kasszak_" + name + ".grm": the proposed name of a company backup.
QString CegMentesJavasoltNev(const QString &cegnev);
inline QString RendszerMentesJavasoltNev() { return QStringLiteral("ORBIVANTEX Zsebkassza Standard rendszerállomány mentés.grs"); }
// A company file of the installation backup: "mentés_zs_kasszak_" + name + suffix + ".grm".
QString RendszerMentesCegFajlnev(const QString &cegnev, const QString &utotag);
// The information file of a backup: ".gri" in place of ".grm" / ".grs", "._gri" for "._grm".
QString InfoFajlUt(const QString &mentes);

// Per-user "Mentés path": the folder of the last chosen backup or restore file.
QString MentesUtvonal();
void MentesUtvonalMentes(const QString &valasztottFajl);

// --- The information file ---

struct MentesInfo {
    QString programTipus;     // "Z2"
    QString programNeve;
    QString programVerzio;
    bool rendszer = false;    // installation backup
    QString cegnev;           // company backup
    QString eredetiNev;       // the backed-up database
    QString motor;            // "SQLite" / "PostgreSQL"
    QString datum;
    QString ellenorzoOsszeg;  // of the backup file, taken as it was written
    QString naploFej;         // the head of the database's change log when the backup began ("1234:9f86...")
    QString naploAzonosito;   // that log's identity (the hash of its first row)
    QStringList cegFajlok;    // installation backup: the company files of the run, in list order
    QString masterVerzio;
    QString dbVerzio;
};
// The file's text: sections and keys in their fixed order.
QByteArray MentesInfoSzoveg(const MentesInfo &i);
// nullopt when the file cannot be read.
std::optional<MentesInfo> MentesInfoOlvasas(const QString &fajl);

// --- Operations ---

// Backs up the system database (`rendszer`) or company `cegId` into `fajl`
// with its information file. `csendes`: no message at all (the automatic
// backup). A company backup stamps UTOLSOMENTES and BUILDNO of its row.
bool AdatbazisMentes(AdatModul &m, const QString &fajl, bool rendszer, int cegId, bool csendes);

// The installation backup: the system database into `grs`, then every company
// of `cegek` (in list order) into the same folder; stops at the first failure.
bool RendszerMentes(AdatModul &m, const QString &grs, const std::vector<CegSor> &cegek, const Folyamat &folyamat = {});

// What a restore reads from the information file, after its checks.
struct VisszatoltesTerv {
    MentesInfo info;
    QString adatbazis;        // the database the backup goes into
};

// The checks of a backup before anything changes (the information file, the
// program, the build, the engine). `cel`: a company restore into this row of
// the list (asks when the backup is of another company); without it the
// backup names its own database. `rendszer`: an installation backup.
std::optional<VisszatoltesTerv> VisszatoltesEllenorzes(const QString &fajl, Motor motor, const CegSor *cel, bool rendszer);

// Restores company `cel` from `fajl`: checks, loads under a temporary name,
// then swaps it in. A failure leaves the company as it was. `hasznalatban`:
// `cel` is the company in use; its connection is closed for the swap and
// stays closed after a success (the program must restart).
bool AdatbazisVisszatoltes(AdatModul &m, const QString &fajl, const CegSor &cel, bool hasznalatban);

// The installation restore from `grs`: every listed file checked and loaded
// first, then the system database and all companies replaced at once (the
// companies missing from the backup removed). Both connections are closed
// afterwards: the program must restart. Nothing changes on a failure.
bool RendszerVisszatoltes(AdatModul &m, const QString &grs, const AllapotSor &l = {}, const Folyamat &folyamat = {});

// The failure message of a restore, with the version line when the backup comes from a newer engine
// and, when given, a last line with what was actually found ("Részletek: ...").
QString VisszatoltesHibaSzoveg(const QString &fajl, const QString &mentesVerzio, const QString &szerverVerzio,
                               const QString &reszlet = QString());

} // namespace zsk
