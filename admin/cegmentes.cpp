#include "cegmentes.h"
#include "db/kapcsolatnev.h"
#include "db/szerepkorok.h"
#include "kiszolgalojogok.h"

#include "db/beallitasok.h"
#include "db/naplo.h"
#include "db/ora.h"
#include "db/sema.h"
#include "db/szoveg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVersionNumber>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace zsk {

namespace {

// The writer and the reader of the information file share these section names, so changing one
// makes the matching part of earlier backups unreadable.
const QString kMentesInfo = QStringLiteral("Mentés információ");
const QString kCegek = QStringLiteral("Cégek");
const QString kSqlVersion = QStringLiteral("SQL Version");
const QString kProgramNeve = QStringLiteral("ORBIVANTEX Zsebkassza Standard");

QString r(const char *s) { return QString::fromUtf8(s); }

// The last line of a failure message: what was actually found.
QString reszletek(const QString &reszlet)
{
    const QString s = reszlet.trimmed();
    return s.isEmpty() ? QString() : QStringLiteral("\r\rRészletek: ") + s;
}

QString infoHianyzik(const QString &i)
{
    return QStringLiteral("A mentésállományt kísérő GRI kiterjesztésű információs fájl hiányzik vagy érvénytelen!\r(") + i + u')';
}

QString nemKompatibilis(const QString &p)
{
    return QStringLiteral("A mentésállomány (") + p + QStringLiteral(") nem kompatilibis ezzel a programmal!");
}

QString masMotor(const QString &p, const QString &motor)
{
    return QStringLiteral("A mentésállomány (") + p + QStringLiteral(") nem tölthető be, mert más adatbázis-kezelővel (") + motor
        + QStringLiteral(") készült!");
}

QString hianyosNev(const QString &p)
{
    return QStringLiteral("A mentésállomány (") + p
        + QStringLiteral(") nem tölthető be, mert az adatbázis eredeti nevét tároló bejegyzés hiányos!");
}

// The number of an engine version text ("SQLite 3.40.1", "PostgreSQL 150018").
QVersionNumber verzioSzam(const QString &v)
{
    // The last part after a space is the number, so "SQLite 3.40.1" gives 3.40.1. Versions compare
    // part by part: 3.9 is older than 3.40, which a text comparison would reverse.
    return QVersionNumber::fromString(v.section(u' ', -1));
}

// The embedded engine's write-ahead log grows while readers keep it from being
// written back; above 300 MB the user may have it written back and cut.
void naplomeretEllenorzes(AdatModul &m, const QString &adatbazis)
{
    if (m.adatok.szerver.motor != Motor::Sqlite) return;
    const QFileInfo wal(AdatbazisFajl(m.adatok.adatmappa, adatbazis) + QStringLiteral("-wal"));
    if (!wal.exists() || wal.size() <= 300LL * 1024 * 1024) return;
    if (!Kerdes(QStringLiteral("Figyelem! A naplófájl mérete meghaladta a 300 MB-ot! Az optimalizálás csupán pár másodperc, hatására a következő adatmentés ideje jelentősen csökkenthető!\r"
                               "Szeretné most elindítani az optimalizálást?"),
                QStringLiteral("Kérdés")))
        return;
    if (!Kerdes(QStringLiteral("Hálózatos használat esetén minden felhasználó lépjen ki a programból!\r"
                               "Biztosan minden felhasználó kilépett a programból?"),
                QStringLiteral("Kérdés"))) {
        Figyelmeztetes(QStringLiteral("A naplófájl optimalizálását Ön megszakította! A következő alkalommal ismét lehetősége lesz az optimalizálásra!"));
        return;
    }
    Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_naplo_") + adatbazis);
    if (!SzerverKapcsolodas(m, k, m.adatok.jelszo, m.adatok.felhasznalo, true, adatbazis)) return;
    try {
        // TRUNCATE copies the log into the database and then cuts the log file to zero bytes.
        // SQLite can finish this only when no other reader or writer is in the way, hence the
        // question about the other users.
        k.koteg(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const AdatbazisHiba &) {
        // Errors of this step are ignored.
    }
    k.bontas();
}

// The head of a database's change log and the log's identity, read before
// its backup begins: every row up to the head is in the backup. Left empty
// when the database has no log yet.
void naploFejMentesElott(const KapcsolatAdatok &a, const QString &adatbazis, bool csendes, MentesInfo &i)
{
    Kapcsolat k(KapcsolatSzerep::Ceges, EgyediKapcsolatNev(QStringLiteral("mentes_naplo")));
    if (!k.kapcsolodas(a, adatbazis)) return;
    try {
        if (!k.tablaLetezik(QStringLiteral("NAPLO"))) return;
        i.naploFej = NaploFejSzoveg(NaploFejLekerdezes(k));
        i.naploAzonosito = NaploAzonosito(k);
    } catch (const AdatbazisHiba &) {
        if (!csendes) KapcsolatVesztesTovabb();
        i.naploFej.clear();
        i.naploAzonosito.clear();
    }
}

// The details of a backup event: the files and the head of the log in the backup.
QString naploFajlok(const QString &fajl, const QString &fej)
{
    const QJsonObject o{{QStringLiteral("fajl"), fajl}, {QStringLiteral("info"), InfoFajlUt(fajl)}, {QStringLiteral("fej"), fej}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A backup made: its event in the database's own log, and its head kept on this computer.
void mentesNaplozasa(const KapcsolatAdatok &a, const QString &adatbazis, const QString &fajl, const QString &fej, bool csendes)
{
    if (fej.isEmpty()) return;
    Kapcsolat k(KapcsolatSzerep::Ceges, EgyediKapcsolatNev(QStringLiteral("mentes_naplo")));
    if (!k.kapcsolodas(a, adatbazis)) return;
    try {
        if (const auto f = NaploFejOlvasas(fej)) NaploFejRogzites(k, QStringLiteral("Mentés (%1)").arg(QDir::toNativeSeparators(fajl)), *f);
        NaploIras(k, {NaploEsemeny::Mentes(), QDir::toNativeSeparators(fajl), naploFajlok(fajl, fej)});
    } catch (const AdatbazisHiba &) {
        // The backup is made; its row in the log is a record of it, not a condition.
        if (!csendes) KapcsolatVesztesTovabb();
    }
}

// The restore's event, written into the loaded backup before it takes the
// place of database `cel`: the schema check that opens it next checks its log
// (a backup from before the log has none yet). The heads of the chain it
// replaces are read from `cel` as it is now, on a session that has left the
// server (through `szerver`) before the swap looks for others on `cel`. False
// with the cause in `reszlet`.
bool visszatoltesNaplozasa(Kapcsolat &szerver, const KapcsolatAdatok &a, const BetoltottMentes &betoltott, const QString &fajl, const QString &cel,
                           QString *reszlet)
{
    Kapcsolat k(KapcsolatSzerep::Ceges, EgyediKapcsolatNev(QStringLiteral("visszatoltes_naplo")));
    if (!k.kapcsolodas(a, betoltott.nev(), reszlet)) return false;
    qint64 elozoMunkamenet = 0;
    const auto vege = qScopeGuard([&] {
        if (elozoMunkamenet) KapcsolatokBontasa(szerver, QList<qint64>{elozoMunkamenet});
    });
    try {
        Kapcsolat elozo(KapcsolatSzerep::Ceges, EgyediKapcsolatNev(QStringLiteral("visszatoltes_elozo")));
        // An embedded database without its file, or a server without it: nothing replaced.
        const bool van = (a.szerver.motor == Motor::Postgres || QFileInfo::exists(AdatbazisFajl(a.adatmappa, cel))) && elozo.kapcsolodas(a, cel);
        if (van) elozoMunkamenet = MunkamenetAzonosito(elozo);
        QStringList mappak{QFileInfo(fajl).absolutePath()};
        if (const QString m = HelyiBeallitas(QStringLiteral("Mentés path")); !m.isEmpty() && QFileInfo(m).absoluteFilePath() != mappak.first()) mappak << m;
        NaploVisszatoltesIras(k, van ? &elozo : nullptr, fajl, InfoFajlUt(fajl), mappak);
        // The loaded file moves to its place alone, out of the write-ahead log.
        if (k.motor() == Motor::Sqlite) k.koteg(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        if (reszlet) *reszlet = e.szoveg();
        return false;
    }
    return true;
}

// Other workstations on the databases a restore replaces, on the server: the
// restore would end their sessions, and what they were typing would be lost.
// The first look names them in a question and remembers the sessions agreed
// to; the look just before the swap asks again only about newcomers, then ends
// them all. A No stops the restore with nothing changed, as the embedded
// engine stops it where it cannot see the other programs.
class MasokKilepese {
public:
    MasokKilepese(AdatModul &m, Kapcsolat &szerver) : m_sz(szerver)
    {
        for (Kapcsolat *k : {&m.rendszer(), &m.ceges()}) {
            try {
                if (const qint64 pid = MunkamenetAzonosito(*k)) m_sajat.push_back({k, pid});
            } catch (const ZskHiba &) {
                KapcsolatVesztesTovabb();
            }
        }
        try {
            if (m.rendszer().nyitva()) {
                QSqlQuery q = m.rendszer().lekerdezes(QStringLiteral("SELECT ADATBAZIS, CEGNEV FROM CEGEK"));
                while (q.next()) {
                    m_jelenlegiek << q.value(0).toString();
                    m_cegnevek[m_jelenlegiek.last().toCaseFolded()] = q.value(1).toString();
                }
            }
        } catch (const ZskHiba &) {
            // The names only make the question clearer; the databases' own names stand in.
            KapcsolatVesztesTovabb();
        }
    }
    // The databases of the companies listed now.
    const QStringList &jelenlegiek() const { return m_jelenlegiek; }
    // True when nobody else is on `nevek`, or the administrator agreed to end them.
    bool kerdes(const QStringList &nevek) { return nezes(nevek, false); }
    // The same just before the swap, ending the sessions agreed to.
    bool bontas(const QStringList &nevek) { return nezes(nevek, true); }

private:
    QString leiras(const MasikKapcsolat &k) const
    {
        const auto c = m_cegnevek.find(k.adatbazis.toCaseFolded());
        const QString mit = k.adatbazis == RendszerAdatbazisNev() ? QStringLiteral("a rendszeradatbázis")
                          : c != m_cegnevek.end()                  ? c->second
                                                                     : k.adatbazis;
        QString ki = k.felhasznalo + QStringLiteral(" felhasználó, ") + (k.cim.isEmpty() ? QStringLiteral("ismeretlen címről") : k.cim);
        if (!k.program.isEmpty()) ki += QStringLiteral(" (") + k.program + u')';
        return QStringLiteral("- ") + ki + QStringLiteral(": ") + mit;
    }
    bool nezes(const QStringList &nevek, bool bont)
    {
        QList<qint64> sajat;
        for (const auto &[k, pid] : m_sajat) sajat << pid;
        const std::vector<MasikKapcsolat> masok = MasikKapcsolatok(m_sz, nevek, sajat);
        const bool uj = std::any_of(masok.begin(), masok.end(), [&](const MasikKapcsolat &k) { return !m_jovahagyott.count(k.pid); });
        if (uj) {
            QStringList sorok;
            for (const MasikKapcsolat &k : masok) sorok << leiras(k);
            if (!Kerdes(QStringLiteral("A visszatölteni kívánt adatokat más munkaállomáson is használják. A visszatöltés bontaná ezeket a kapcsolatokat:")
                            + QStringLiteral("\r\r") + sorok.join(u'\r') + QStringLiteral("\r\r")
                            + QStringLiteral("A bontott munkaállomásokon a még el nem mentett munka elvész!") + QStringLiteral("\r\r")
                            + QStringLiteral("Bontja a kapcsolatokat, és folytatja a visszatöltést?"),
                        QStringLiteral("Figyelem"), false)) {
                Figyelmeztetes(QStringLiteral("A visszatöltés nem történt meg, a jelenlegi adatok változatlanok maradtak.") + u'\r'
                               + QStringLiteral("Lépjenek ki a programból a többi munkaállomáson, majd indítsa el újra a visszatöltést!"));
                return false;
            }
            for (const MasikKapcsolat &k : masok) m_jovahagyott.insert(k.pid);
        }
        if (bont) {
            // This program's own sessions closed for the swap may not have left the server yet.
            QList<qint64> pidek;
            for (const auto &[k, pid] : m_sajat)
                if (!k->nyitva()) pidek << pid;
            for (const MasikKapcsolat &k : masok) pidek << k.pid;
            KapcsolatokBontasa(m_sz, pidek);
        }
        return true;
    }

    Kapcsolat &m_sz;
    std::vector<std::pair<Kapcsolat *, qint64>> m_sajat;   // this program's connections and their sessions at the first look
    std::set<qint64> m_jovahagyott;
    std::map<QString, QString> m_cegnevek;
    QStringList m_jelenlegiek;
};

// `kozzetetelElott` runs once the backup and its information file are complete,
// just before they take their names; false from it stops the backup.
bool mentes(AdatModul &m, const QString &fajl, bool rendszer, int cegId, bool csendes, const QStringList &cegFajlok,
            const std::function<bool()> &kozzetetelElott = {})
{
    Homokora h;
    Kapcsolat &rk = m.rendszer();
    CegSor ceg;
    try {
        if (!rendszer) {
            QSqlQuery q = rk.lekerdezes(QStringLiteral("SELECT ID, CEGNEV, ADATBAZIS FROM CEGEK WHERE ID = ?"), {cegId});
            if (!q.next()) return false;
            ceg = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        }
    } catch (const AdatbazisHiba &) {
        if (!csendes) KapcsolatVesztesTovabb();
        return false;
    }
    const QString adatbazis = rendszer ? RendszerAdatbazisNev() : ceg.adatbazis;

    MentesInfo i;
    i.programTipus = QStringLiteral("Z2");
    i.programNeve = kProgramNeve;
    i.programVerzio = ProgramVerzio();
    i.rendszer = rendszer;
    i.cegnev = ceg.cegnev;
    i.eredetiNev = adatbazis;
    i.motor = MotorMegnevezes(m.adatok.szerver.motor);
    i.datum = ora().most().toString(RovidDatumFormatum() + QStringLiteral(" HH:mm:ss"));
    i.cegFajlok = cegFajlok;
    i.masterVerzio = MotorVerzio(rk);
    i.dbVerzio = AdatbazisVerzio(rk, adatbazis);
    naploFejMentesElott(m.adatok, adatbazis, csendes, i);

    // The information file takes its name after the backup, so it never describes a backup that failed.
    const QString infoUt = InfoFajlUt(fajl);
    IdeiglenesFajl info(infoUt);
    auto infoHiba = [&] {
        if (!csendes)
            Figyelmeztetes(QStringLiteral("Hiba történt a mentés információs fájl (") + infoUt + QStringLiteral(") létrehozása közben!") + u'\r'
                           + QStringLiteral("Ellenőrizze, hogy valóban van-e írási jogosultsága a megadott könyvtárban!"));
        return false;
    };
    if (!info.nyitva()) return infoHiba();

    // The information file is complete on the disk before the backup takes its
    // name, and takes its own right after: a failure before the backup's rename
    // leaves the earlier pair as it was; one between the two renames leaves a
    // backup its information file does not match, which the restore refuses.
    bool infoHibas = false;
    const auto infoElokeszites = [&](const QString &osszeg) {
        i.ellenorzoOsszeg = osszeg;
        infoHibas = !info.iras(MentesInfoSzoveg(i)) || !info.lezaras();
        return !infoHibas && (!kozzetetelElott || kozzetetelElott());
    };
    QString reszlet;
    if (!AdatbazisMentesFajlba(m.adatok, adatbazis, fajl, nullptr, &reszlet, infoElokeszites)) {
        if (infoHibas) return infoHiba();
        if (!csendes) {
            // A server that went away during pg_dump took this program's sessions
            // with it: the connection is lost, which the program-wide handler
            // tells and recovers; the statement throws that loss.
            if (m.adatok.szerver.motor == Motor::Postgres) rk.egyErtek(QStringLiteral("SELECT 1"));
            const QString eleje = rendszer ? QStringLiteral("A rendszerállomány mentése során hiba lépett fel, a mentés nem sikerült!")
                                           : QStringLiteral("A ") + ceg.cegnev + QStringLiteral(" adatainak mentése során hiba lépett fel, a mentés nem sikerült!");
            Figyelmeztetes(eleje + QStringLiteral("\r\r") + QStringLiteral("Lehetséges okok:") + u'\r'
                           + QStringLiteral("- korlátozott jogosultságú rendszermappákba (pl. Program Files, Programfájlok mappák) nem lehet mentést készíteni")
                           + reszletek(reszlet));
        }
        return false;
    }
    if (!info.kozzetetel()) return infoHiba();
    mentesNaplozasa(m.adatok, adatbazis, fajl, i.naploFej, csendes);

    if (!rendszer) {
        try {
            QDateTime most = ora().most();
            most.setTime(QTime(most.time().hour(), most.time().minute(), most.time().second()));
            rk.vegrehajtas(QStringLiteral("UPDATE CEGEK SET BUILDNO = BUILDNO + 1, UTOLSOMENTES = ? WHERE ID = ?"),
                           {most.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), ceg.id});
        } catch (const AdatbazisHiba &) {
            if (!csendes) {
                KapcsolatVesztesTovabb();
                Figyelmeztetes(QStringLiteral("A mentés időpontjának elmentése nem sikerült!"));
            }
        }
        if (!csendes) naplomeretEllenorzes(m, adatbazis);
    }
    return true;
}

} // namespace

QString MentesNevResz(const QString &cegnev)
{
    // The cut to 50 characters comes before the cleaning, so names that differ only further on
    // give the same part. RendszerMentes() deals with such duplicates.
    return FajlnevTisztitas(cegnev.left(50));
}

QString CegMentesJavasoltNev(const QString &cegnev)
{
    return QStringLiteral("mentés_zs_kasszak_") + MentesNevResz(cegnev) + QStringLiteral(".grm");
}

QString RendszerMentesCegFajlnev(const QString &cegnev, const QString &utotag)
{
    return QStringLiteral("mentés_") + QStringLiteral("zs_kasszak") + u'_' + MentesNevResz(cegnev) + utotag + QStringLiteral(".grm");
}

// The information file sits beside the backup, and its name is made by cutting the ending by
// length: a.grm gives a.gri, b.grs gives b.gri, and c._grm loses five characters and gives c._gri.
// The path must therefore end in a dot and three letters, or in ._grm.
QString InfoFajlUt(const QString &mentes)
{
    if (mentes.toUpper().endsWith(QStringLiteral("_GRM"))) return mentes.left(mentes.size() - 5) + QStringLiteral("._gri");
    return mentes.left(mentes.size() - 4) + QStringLiteral(".gri");
}

QString MentesUtvonal()
{
    QString alap = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (alap.isEmpty()) alap = QDir::homePath();
    return HelyiBeallitas(QStringLiteral("Mentés path"), alap);
}

void MentesUtvonalMentes(const QString &valasztottFajl)
{
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Mentés path"), QFileInfo(valasztottFajl).absolutePath());
}

QByteArray MentesInfoSzoveg(const MentesInfo &i)
{
    QString t;
    auto sor = [&t](const QString &kulcs, const QString &ertek) { t += kulcs + u'=' + ertek + u'\n'; };
    t += u'[' + kMentesInfo + QStringLiteral("]\n");
    sor(QStringLiteral("Program típus"), i.programTipus);
    sor(QStringLiteral("Program neve"), i.programNeve);
    sor(QStringLiteral("Program verzió"), i.programVerzio);
    if (i.rendszer) sor(QStringLiteral("Rendszeradatbázis"), QStringLiteral("1"));
    else sor(QStringLiteral("Mentett cég neve"), i.cegnev);
    sor(QStringLiteral("Adatbázis eredeti neve"), i.eredetiNev);
    sor(QStringLiteral("Adatbázis motor"), i.motor);
    sor(QStringLiteral("Mentés dátuma"), i.datum);
    sor(QStringLiteral("Ellenőrzőösszeg"), i.ellenorzoOsszeg);
    if (!i.naploFej.isEmpty()) sor(NaploFejKulcs(), i.naploFej);
    if (!i.naploAzonosito.isEmpty()) sor(NaploAzonositoKulcs(), i.naploAzonosito);
    // Written after the company list in the original order of writing; an INI
    // file keeps a key in its own section, so it stands at the section's end.
    if (i.rendszer) sor(QStringLiteral("Cégek száma"), QString::number(i.cegFajlok.size()));
    if (i.rendszer) {
        t += u'[' + kCegek + QStringLiteral("]\n");
        for (qsizetype n = 0; n < i.cegFajlok.size(); ++n) sor(QStringLiteral("Fajl") + QString::number(n + 1), i.cegFajlok[n]);
    }
    t += u'[' + kSqlVersion + QStringLiteral("]\n");
    sor(QStringLiteral("Master db version"), i.masterVerzio);
    sor(QStringLiteral("DB version"), i.dbVerzio);
    return t.toUtf8();
}

// Returns nullopt only when the file cannot be opened. Missing keys leave their fields at the
// defaults and VisszatoltesEllenorzes() judges them; an empty file, for example, is refused there
// for its empty programTipus.
std::optional<MentesInfo> MentesInfoOlvasas(const QString &fajl)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray adat = f.readAll();
    // A byte order mark left by a text editor is cut, so the first line starts with [ and is taken
    // as a section.
    if (adat.startsWith("\xEF\xBB\xBF")) adat.remove(0, 3);
    const QString szoveg = QString::fromUtf8(adat);
    MentesInfo i;
    QString szakasz;
    // Holds section and key joined by a line break, which neither can contain after the split, so
    // the same key in two sections stays apart. Case is folded: FAJL1 after Fajl1 is a repeat and
    // is dropped.
    std::set<QString> latott;
    for (QString s : szoveg.split(u'\n')) {
        s = s.trimmed();
        if (s.isEmpty() || s.startsWith(u';')) continue;
        if (s.startsWith(u'[') && s.endsWith(u']')) {
            szakasz = s.mid(1, s.size() - 2).trimmed();
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them: a=b=c gives
        // the key a and the value b=c. A line without a key is skipped.
        const qsizetype p = s.indexOf(u'=');
        if (p <= 0) continue;
        const QString kulcs = s.left(p).trimmed();
        const QString ertek = s.mid(p + 1);
        // The first value of a key counts, as in an INI file.
        if (!latott.insert(szakasz.toCaseFolded() + u'\n' + kulcs.toCaseFolded()).second) continue;
        if (szakasz.compare(kCegek, Qt::CaseInsensitive) == 0) {
            // File names are taken in line order whatever their keys are, and blank ones are
            // dropped. The count written under "Cégek száma" is not read.
            if (!ertek.trimmed().isEmpty()) i.cegFajlok << ertek.trimmed();
        } else if (szakasz.compare(kMentesInfo, Qt::CaseInsensitive) == 0) {
            // Both sides are folded, so accented letters in another case match too. programNeve,
            // cegnev and datum keep blanks after the equals sign, and cegnev is later compared
            // exactly with the company's name.
            const QString k = kulcs.toCaseFolded();
            if (k == r("program típus").toCaseFolded()) i.programTipus = ertek.trimmed();
            else if (k == r("program neve").toCaseFolded()) i.programNeve = ertek;
            else if (k == r("program verzió").toCaseFolded()) i.programVerzio = ertek.trimmed();
            else if (k == r("rendszeradatbázis").toCaseFolded()) i.rendszer = ertek.trimmed() == u"1";
            else if (k == r("mentett cég neve").toCaseFolded()) i.cegnev = ertek;
            else if (k == r("adatbázis eredeti neve").toCaseFolded()) i.eredetiNev = ertek.trimmed();
            else if (k == r("adatbázis motor").toCaseFolded()) i.motor = ertek.trimmed();
            else if (k == r("mentés dátuma").toCaseFolded()) i.datum = ertek;
            else if (k == r("ellenőrzőösszeg").toCaseFolded()) i.ellenorzoOsszeg = ertek.trimmed();
        } else if (szakasz.compare(kSqlVersion, Qt::CaseInsensitive) == 0) {
            if (kulcs.compare(QStringLiteral("Master db version"), Qt::CaseInsensitive) == 0) i.masterVerzio = ertek.trimmed();
            else if (kulcs.compare(QStringLiteral("DB version"), Qt::CaseInsensitive) == 0) i.dbVerzio = ertek.trimmed();
        }
    }
    return i;
}

bool AdatbazisMentes(AdatModul &m, const QString &fajl, bool rendszer, int cegId, bool csendes)
{
    return mentes(m, fajl, rendszer, cegId, csendes, {});
}

// Backs up the companies one by one into the folder of grs, then the system database into grs
// itself. The file names are settled for the entire set first, because the information file of grs
// has to list them. The first failure ends the run; company files finished until then stay on the
// disk.
bool RendszerMentes(AdatModul &m, const QString &grs, const std::vector<CegSor> &cegek, const Folyamat &folyamat)
{
    const QString utotag = u'_' + DatumSzamjegyek(ora().ma());
    QStringList fajlok;
    std::set<QString> foglalt;
    for (const CegSor &c : cegek) {
        QString f = RendszerMentesCegFajlnev(c.cegnev, utotag);
        // Two names that clean to the same file would overwrite each other's backup.
        if (!foglalt.insert(f.toCaseFolded()).second) {
            f = RendszerMentesCegFajlnev(c.cegnev, utotag + u'_' + QString::number(c.id));
            foglalt.insert(f.toCaseFolded());
        }
        fajlok << f;
    }
    const auto megszakitva = [] {
        Figyelmeztetes(QStringLiteral("A felmerült hiba miatt a mentési folyamat meg lett szakítva!\r"
                                      "Hárítsa el a problémát, majd indítsa el újra a teljes rendszer lementését!"));
        return false;
    };
    // The list of the set (the .grs with its information file) is written last,
    // so a set broken off half-way never looks complete. An earlier list of
    // that name stays while this run leaves its files alone; it goes just
    // before this run replaces a company file it names, as it would describe
    // a mixed set afterwards.
    QStringList regiFajlok;
    if (QFileInfo::exists(grs))
        if (const auto regi = MentesInfoOlvasas(InfoFajlUt(grs))) regiFajlok = regi->cegFajlok;
    // Makes the check that mentes() runs just before a company file takes its name. fajl is copied
    // into the inner function because that is called after the outer call has ended; grs and
    // regiFajlok are used by reference and live through the whole run. If the old list cannot be
    // deleted, the false result stops the backup before the company file is replaced.
    const auto regiListaTorlese = [&](const QString &fajl) {
        return [&, fajl] {
            if (!regiFajlok.contains(fajl, Qt::CaseInsensitive)) return true;
            for (const QString &f : {grs, InfoFajlUt(grs)})
                if (QFileInfo::exists(f) && !QFile::remove(f)) return false;
            regiFajlok.clear();
            return true;
        };
    };
    const QString mappa = QFileInfo(grs).absolutePath();
    for (size_t n = 0; n < cegek.size(); ++n) {
        if (folyamat) folyamat(int(n), int(cegek.size()));
        const QString &f = fajlok[qsizetype(n)];
        if (!mentes(m, QDir(mappa).filePath(f), false, cegek[n].id, false, {}, regiListaTorlese(f))) return megszakitva();
    }
    // By now the company backups have updated BUILDNO and UTOLSOMENTES, so the saved CEGEK table
    // carries those values.
    if (!mentes(m, grs, true, 0, false, fajlok)) return false;
    if (folyamat) folyamat(int(cegek.size()), int(cegek.size()));
    return true;
}

// Decides whether a backup may be restored and into which database; no data are changed here. With
// cel, the backup goes into that company's database. Without it, the original name in the
// information file decides, and rendszer tells whether that must be the system database or a
// company's.
std::optional<VisszatoltesTerv> VisszatoltesEllenorzes(const QString &fajl, Motor motor, const CegSor *cel, bool rendszer)
{
    const QString infoUt = InfoFajlUt(fajl);
    if (!QFileInfo::exists(infoUt)) {
        Figyelmeztetes(infoHianyzik(infoUt));
        return std::nullopt;
    }
    const auto info = MentesInfoOlvasas(infoUt);
    if (!info) {
        Figyelmeztetes(QStringLiteral("Hiba történt a mentés információs fájl (") + infoUt + QStringLiteral(") beolvasása közben!") + u'\r'
                       + QStringLiteral("Ellenőrizze, hogy valóban van-e olvasási jogosultsága a megadott fájlhoz!"));
        return std::nullopt;
    }
    if (info->programTipus.isEmpty()) {
        Figyelmeztetes(infoHianyzik(infoUt));
        return std::nullopt;
    }
    if (info->programTipus != u"Z2") {
        Figyelmeztetes(nemKompatibilis(fajl));
        return std::nullopt;
    }
    const QString verzio = info->programVerzio.isEmpty() ? QStringLiteral("0.0.0.0") : info->programVerzio;
    if (VerzioBuild(verzio) > ProgramBuild()) {
        Figyelmeztetes(QStringLiteral("A mentésállomány (") + fajl + QStringLiteral(") nem tölthető be, mert a program egy frissebb verziójával készült!"));
        return std::nullopt;
    }
    // A backup goes back into the engine it came from; the file itself tells too.
    const MentesFormatum formatum = MentesFajlFormatum(fajl);
    QString masik;
    // The engine named in the text is checked first; when it is absent or agrees, the format of
    // the backup file is checked too. A text without an engine beside a PostgreSQL file is refused
    // when SQLite is in use. An unknown format alone causes no refusal here.
    if (!info->motor.isEmpty() && info->motor.compare(MotorMegnevezes(motor), Qt::CaseInsensitive) != 0) masik = info->motor;
    else if (formatum != MentesFormatum::Ismeretlen && formatum != MotorFormatuma(motor))
        masik = MotorMegnevezes(formatum == MentesFormatum::Sqlite ? Motor::Sqlite : Motor::Postgres);
    if (!masik.isEmpty()) {
        Figyelmeztetes(masMotor(fajl, masik));
        return std::nullopt;
    }
    VisszatoltesTerv t;
    t.info = *info;
    // Without a target the name comes from the file, so it is checked: a system backup must carry
    // RendszerAdatbazisNev(), and a company backup must not, or it would be swapped in over the
    // system database.
    if (rendszer || !cel) {
        t.adatbazis = info->eredetiNev;
        if (t.adatbazis.isEmpty()) {
            Figyelmeztetes(hianyosNev(fajl));
            return std::nullopt;
        }
        // The name becomes a database name: only one the program could have made.
        if (!ErvenyesAdatbazisNev(t.adatbazis) || (rendszer != (t.adatbazis == RendszerAdatbazisNev()))) {
            Figyelmeztetes(nemKompatibilis(fajl));
            return std::nullopt;
        }
    } else {
        // The chosen company's database is the target, not the original name in the file, so one
        // company's backup can be loaded into another. The user has to confirm that when the two
        // company names differ.
        t.adatbazis = cel->adatbazis;
        if (info->cegnev != cel->cegnev
            && !Kerdes(QStringLiteral("Figyelem! A mentésállomány ") + u'"' + info->cegnev + u'"' + QStringLiteral(" adatait tartalmazza!") + u'\r'
                           + QStringLiteral("Biztos folytatni kívánja az adatok visszatöltését?"),
                       QStringLiteral("Figyelem")))
            return std::nullopt;
    }
    // A system restore removes present companies that are not in the set. With an empty list it
    // would remove them and bring none back.
    if (rendszer && info->cegFajlok.isEmpty()) {
        Figyelmeztetes(QStringLiteral("A mentésállomány (") + fajl
                       + QStringLiteral(") nem tölthető be, mert a cégmentés fájlneveinek felsorolására vonatkozó bejegyzés hiányos!"));
        return std::nullopt;
    }
    return t;
}

QString VisszatoltesHibaSzoveg(const QString &fajl, const QString &mentesVerzio, const QString &szerverVerzio, const QString &reszlet)
{
    QString verzioSor = QStringLiteral("- a mentésállomány SQL verziója újabb, mint a jelenleg használt SQL szerver verziója");
    if (!mentesVerzio.isEmpty() && !szerverVerzio.isEmpty()) {
        if (verzioSzam(mentesVerzio) > verzioSzam(szerverVerzio))
            verzioSor = QStringLiteral("- a mentésállomány SQL verziója újabb (") + mentesVerzio
                + QStringLiteral("), mint a jelenleg használt SQL szerver verziója (") + szerverVerzio + u')';
        else
            verzioSor.clear();
    }
    QString t = QStringLiteral("A fájl (") + fajl + QStringLiteral(") visszatöltése során hiba lépett fel!") + QStringLiteral("\r\r")
        + QStringLiteral("Lehetséges okok:") + u'\r' + QStringLiteral("- más felhasználó is használja a felülírni kívánt adatbázist") + u'\r'
        + QStringLiteral("- a mentésállomány megsérült");
    if (!verzioSor.isEmpty()) t += u'\r' + verzioSor;
    // What was actually found, after the possible causes.
    return t + reszletek(reszlet);
}

bool AdatbazisVisszatoltes(AdatModul &m, const QString &fajl, const CegSor &cel, bool hasznalatban)
{
    const auto terv = VisszatoltesEllenorzes(fajl, m.adatok.szerver.motor, &cel, false);
    if (!terv) return false;
    Homokora h;
    Kapcsolat &sz = m.szerver();
    if (!SzerverKapcsolodas(m, sz, m.adatok.jelszo, m.adatok.felhasznalo, false, QStringLiteral("master"))) return false;
    const QString szerverVerzio = MotorVerzio(sz);
    MasokKilepese masok(m, sz);
    if (!masok.kerdes({terv->adatbazis})) {
        sz.bontas();
        return false;
    }
    BetoltottMentes betoltott;
    QString reszlet;
    bool ok = MentesBetoltes(sz, fajl, QStringLiteral("PENZMOZGASOK"), terv->info.ellenorzoOsszeg, betoltott, &reszlet)
        && visszatoltesNaplozasa(sz, m.adatok, betoltott, fajl, terv->adatbazis, &reszlet);
    bool elutasitva = false;
    if (ok) {
        // The company in use lets go of its database only for the swap itself.
        if (hasznalatban) m.ceges().bontas();
        elutasitva = !masok.bontas({terv->adatbazis});
        std::vector<CsereTetel> tetelek{{terv->adatbazis, &betoltott}};
        ok = !elutasitva && AdatbazisCsere(sz, tetelek, &reszlet);
        if (!ok && hasznalatban) m.ceges().ujrakapcsolodas();
    }
    // Nothing half-made stays behind while the message waits for the user.
    betoltott.eldobas();
    sz.bontas();
    if (!ok && !elutasitva) Figyelmeztetes(VisszatoltesHibaSzoveg(fajl, terv->info.masterVerzio, szerverVerzio, reszlet));
    if (ok && m.szerepkorModban()) {
        // A restored database comes without the server's privileges: the users reach it again only through them.
        Kapcsolat k(KapcsolatSzerep::Ceges, EgyediKapcsolatNev(QStringLiteral("visszatoltes_jogok")));
        if (SzerverKapcsolodas(m, k, m.adatok.jelszo, m.adatok.felhasznalo, false, terv->adatbazis))
            CegesJogokFrissitese(k, m.szerepkorok.elotag, cel.id, true);
    }
    return ok;
}

bool RendszerVisszatoltes(AdatModul &m, const QString &grs, const AllapotSor &l, const Folyamat &folyamat)
{
    const Motor motor = m.adatok.szerver.motor;
    const auto rendszerTerv = VisszatoltesEllenorzes(grs, motor, nullptr, true);
    if (!rendszerTerv) return false;
    // Every listed company file is checked before anything else happens.
    const QDir mappa(QFileInfo(grs).absolutePath());
    std::vector<std::pair<QString, VisszatoltesTerv>> cegek;
    std::set<QString> celok{RendszerAdatbazisNev().toCaseFolded()};
    for (const QString &f : rendszerTerv->info.cegFajlok) {
        const QString p = mappa.filePath(f);
        if (!QFileInfo(p).isFile()) {
            Figyelmeztetes(QStringLiteral("A mentésállomány (") + p + QStringLiteral(") nem található!"));
            return false;
        }
        auto t = VisszatoltesEllenorzes(p, motor, nullptr, false);
        if (!t) return false;
        if (!celok.insert(t->adatbazis.toCaseFolded()).second) {
            Figyelmeztetes(nemKompatibilis(p));
            return false;
        }
        cegek.emplace_back(p, std::move(*t));
    }

    Homokora h;
    AllapotIras(l, QStringLiteral("Kapcsolódás a kiszolgálóhoz"));
    Kapcsolat &sz = m.szerver();
    if (!SzerverKapcsolodas(m, sz, m.adatok.jelszo, m.adatok.felhasznalo, false, QStringLiteral("master"))) return false;
    const QString szerverVerzio = MotorVerzio(sz);
    MasokKilepese masok(m, sz);
    {
        QStringList nevek = masok.jelenlegiek();
        nevek << RendszerAdatbazisNev();
        for (const auto &c : cegek)
            if (!nevek.contains(c.second.adatbazis, Qt::CaseInsensitive)) nevek << c.second.adatbazis;
        if (!masok.kerdes(nevek)) {
            sz.bontas();
            return false;
        }
    }
    BetoltottMentes rendszerDb;
    std::vector<BetoltottMentes> betoltottak(cegek.size());
    QString reszlet;
    // Nothing half-made stays behind while a message waits for the user.
    const auto eldobas = [&] {
        rendszerDb.eldobas();
        for (BetoltottMentes &b : betoltottak) b.eldobas();
    };
    auto hiba = [&](const QString &fajl, const QString &mentesVerzio) {
        eldobas();
        sz.bontas();
        Figyelmeztetes(VisszatoltesHibaSzoveg(fajl, mentesVerzio, szerverVerzio, reszlet));
        return false;
    };

    // Everything is loaded under temporary names first; the current data stay untouched meanwhile.
    AllapotIras(l, QStringLiteral("Rendszeradatbázis visszatöltése"));
    if (!MentesBetoltes(sz, grs, QStringLiteral("CEGEK"), rendszerTerv->info.ellenorzoOsszeg, rendszerDb, &reszlet)
        || !visszatoltesNaplozasa(sz, m.adatok, rendszerDb, grs, RendszerAdatbazisNev(), &reszlet))
        return hiba(grs, rendszerTerv->info.masterVerzio);
    AllapotIras(l, QStringLiteral("Cégadatok visszatöltése..."));
    for (size_t n = 0; n < cegek.size(); ++n) {
        if (folyamat) folyamat(int(n), int(cegek.size()));
        if (!MentesBetoltes(sz, cegek[n].first, QStringLiteral("PENZMOZGASOK"), cegek[n].second.info.ellenorzoOsszeg, betoltottak[n], &reszlet)
            || !visszatoltesNaplozasa(sz, m.adatok, betoltottak[n], cegek[n].first, cegek[n].second.adatbazis, &reszlet))
            return hiba(cegek[n].first, cegek[n].second.info.masterVerzio);
    }
    if (folyamat) folyamat(int(cegek.size()), int(cegek.size()));

    AllapotIras(l, QStringLiteral("Jelenlegi cégek törlése..."));
    // Without the current list the companies left out of the backup could not be
    // removed: the restore stops while nothing has changed yet.
    QStringList jelenlegi;
    try {
        QSqlQuery q = m.rendszer().lekerdezes(QStringLiteral("SELECT ADATBAZIS FROM CEGEK"));
        while (q.next()) jelenlegi << q.value(0).toString();
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        eldobas();
        sz.bontas();
        Figyelmeztetes(QStringLiteral("A jelenlegi cégek listája (CEGEK tábla) nem olvasható, ezért a visszatöltés nem folytatható!") + u'\r'
                       + QStringLiteral("A jelenlegi adatok változatlanok maradtak."));
        return false;
    }
    m.ceges().bontas();
    m.rendszer().bontas();
    std::vector<CsereTetel> tetelek{{RendszerAdatbazisNev(), &rendszerDb}};
    for (size_t n = 0; n < cegek.size(); ++n) tetelek.push_back({cegek[n].second.adatbazis, &betoltottak[n]});
    for (const QString &j : jelenlegi)
        if (ErvenyesAdatbazisNev(j) && !celok.count(j.toCaseFolded())) tetelek.push_back({j, nullptr});
    QStringList nevek;
    for (const CsereTetel &t : tetelek) nevek << t.adatbazis;
    if (!masok.bontas(nevek)) {
        m.rendszer().ujrakapcsolodas();
        m.ceges().ujrakapcsolodas();
        eldobas();
        sz.bontas();
        return false;
    }
    AllapotIras(l, QStringLiteral("Rendszeradatbázis eltávolítása"));
    if (!AdatbazisCsere(sz, tetelek, &reszlet)) {
        m.rendszer().ujrakapcsolodas();
        m.ceges().ujrakapcsolodas();
        return hiba(grs, rendszerTerv->info.masterVerzio);
    }
    sz.bontas();
    if (m.szerepkorModban()) {
        // The accounts of the backup get their roles, the databases the server's privileges.
        AllapotIras(l, QStringLiteral("Kiszolgálói jogosultságok beállítása"));
        const KiszolgaloiJogokEredmeny j = SzerepkorokFrissitese(m);
        if (!j.ok) Figyelmeztetes(j.uzenet);
    }
    return true;
}

} // namespace zsk
