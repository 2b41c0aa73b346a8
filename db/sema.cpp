/*
 * Brings the tables of the system database and of a company database to the layout the program
 * expects when they are opened. Each check looks at what is there, creates a table from its script
 * when it is absent, and otherwise adds or widens single columns in a transaction. The change log
 * is checked after the tables, against a picture of them taken at the start; for a company, the
 * yearly totals come before it, and the indexes and the stored build after it. Failures are mostly
 * told to the user here and come back as false. The order matters, because a rebuilt table loses
 * its triggers and indexes and later steps put them back.
 */
#include "sema.h"
#include "kapcsolat.h"
#include "naplo.h"
#include "penz.h"
#include "rekord.h"
#include "szkriptek.h"
#include "szoveg.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zsk {

namespace {

// Rebuilds a table of the embedded engine from its current creation script,
// keeping the rows (columns present in both) and the key counter. The caller
// holds the transaction. Used where the engine cannot alter a column in place.
void sqliteAtepites(Kapcsolat &k, const QString &tabla, const QString &szkriptNev)
{
    // Old and new table must exist side by side for the copy, so the new one is first made under a
    // working name.
    const QString uj = tabla + QStringLiteral("_UJ");
    QStringList sorok = Szkript(Motor::Sqlite, szkriptNev);
    const QString fej = QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (");
    // The whole line is replaced, so the script must have its opening line end at the bracket,
    // with the columns on the lines below.
    for (QString &s : sorok)
        if (s.startsWith(fej)) { s = QStringLiteral("CREATE TABLE ") + uj + QStringLiteral(" ("); break; }
    // Only the batch before the first GO is run, the one that must hold the CREATE TABLE; later
    // batches of the script are left out.
    const int go = int(sorok.indexOf(QStringLiteral("GO")));
    const QStringList elso = go < 0 ? sorok : sorok.mid(0, go);
    k.koteg(elso.join(u'\n'));

    const QStringList regiMezok = k.mezok(tabla);
    QStringList kozos;
    // A column only in the old table is dropped with its data, and one only in the new table takes
    // its default. The same list serves INSERT and SELECT, so a different column order does no
    // harm.
    for (const QString &m : k.mezok(uj))
        if (regiMezok.contains(m)) kozos << Azonosito(m);
    const QString lista = kozos.join(u',');
    // Read before the drop, because SQLite removes a table's sqlite_sequence row together with the
    // table.
    const QVariant sorszam = k.egyErtek(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {tabla});
    k.koteg(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(uj, lista, tabla));
    // Dropping the table also drops its indexes and triggers. The caller must see that they are
    // made again.
    k.koteg(QStringLiteral("DROP TABLE ") + tabla);
    k.koteg(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(uj, tabla));
    // The copy sets the counter only from the ids it inserts. If the old counter stood at 120 and
    // the highest remaining row is 100, this puts back 120, so ids of deleted rows are not given
    // out again.
    if (sorszam.isValid())
        k.vegrehajtas(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {sorszam, tabla});
}

bool letrehoz(Kapcsolat &k, const QString &tabla, const QString &szkript)
{
    return TablaLetrehozas(k, tabla, Szkript(k.motor(), szkript));
}

// Runs `munka` in a transaction; false (rolled back) when it throws. A lock
// that did not come in time goes on to the check's own message.
template<typename F>
bool tranzakcioban(Kapcsolat &k, F munka)
{
    try {
        Tranzakcio t(k);
        munka();
        // Must stay the last step: when `munka` throws, this line is skipped and the transaction
        // ends without being confirmed.
        t.jovahagyas();
        return true;
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        // The timeout passes over the caller's "update failed" message and reaches the outer
        // handler of the table check, which words it as a lock problem. This handler has to stand
        // before the wider ZskHiba one, which would turn the timeout into a plain false.
        if (ZarolasIdotullepes(e)) throw;
        return false;
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return false;
    }
}

// The change log with its triggers, and its check when the database was just
// restored. `tablakElotte`: the followed tables as the check found them.
bool naploEllenorzes(Kapcsolat &k, const AllapotSor &l, bool rendszer, const QString &tablakElotte)
{
    AllapotIras(l, QStringLiteral("Változásnapló ellenőrzése"));
    try {
        // The state is read again here and compared with the one from before the table checks, so
        // the log check learns whether a table was created or altered in between.
        const NaploJavitas j = NaploEllenorzes(k, rendszer, NaploTablaAllapot(k, rendszer) != tablakElotte);
        // A log gone or not followed: the one who opens the database is told, the log says so too.
        if (const QString uzenet = NaploJavitasSzoveg(j, k.adatbazis()); !uzenet.isEmpty()) Figyelmeztetes(uzenet);
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        // The handler takes every ZskHiba, but only a database error can be a lock timeout, so the
        // type is tested before the wording is chosen.
        const auto *a = dynamic_cast<const AdatbazisHiba *>(&e);
        Figyelmeztetes(a && ZarolasIdotullepes(*a) ? ZarolasIdotullepesUzenet(k.adatbazis(), QStringLiteral("változásnaplójának elkészítéséhez"))
                                                   : QStringLiteral("A változásnapló (NAPLO tábla) elkészítése nem sikerült!\r") + e.szoveg());
        return false;
    }
    // A separate block, so that a failure here gets its own message and is not reported as a
    // failure to create the log.
    try {
        NaploVisszatoltesUtan(k);
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("A visszatöltött adatbázis naplójának ellenőrzése nem sikerült!\r") + e.szoveg());
        return false;
    }
    return true;
}

// A failed statement of a table check, told to the administrator.
void tablaHibaUzenet(Kapcsolat &k, const AdatbazisHiba &e)
{
    Figyelmeztetes(ZarolasIdotullepes(e) ? ZarolasIdotullepesUzenet(k.adatbazis(), QStringLiteral("tábláinak frissítéséhez")) : e.szoveg());
}

// The indexes of the company tables, in one transaction. On the server engine
// only the missing ones are made: CREATE INDEX IF NOT EXISTS takes its table's
// lock before it looks, and would wait behind any session holding the table.
void indexekEllenorzese(Kapcsolat &k)
{
    // On SQLite this list is run whole at each check; the filtering below is for the server engine
    // alone.
    QStringList sorok = Szkript(k.motor(), QStringLiteral("IndexekUpgrade"));
    if (k.motor() == Motor::Postgres) {
        QSet<QString> meglevo;
        // Names are compared in lower case, since PostgreSQL folds unquoted names to lower case
        // while the script may write them in capitals.
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'public'"));
        while (q.next()) meglevo.insert(q.value(0).toString().toLower());
        static const QRegularExpression nev(QStringLiteral("CREATE\\s+INDEX\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
        QStringList maradt, koteg;
        // Decides on one finished batch: it is dropped only if it creates an index that already
        // exists. A batch without such a statement is kept. Only the first index name in a batch
        // is looked at, so the script must not put two indexes in one batch.
        const auto lezaras = [&] {
            const QRegularExpressionMatch m = nev.match(koteg.join(u'\n'));
            if (!m.hasMatch() || !meglevo.contains(m.captured(1).toLower())) maradt << koteg;
            koteg.clear();
        };
        for (const QString &sor : sorok) {
            // The GO line is added before the batch is closed, so the kept batches stay separated
            // from each other.
            koteg << sor;
            if (sor.trimmed() == u"GO") lezaras();
        }
        // The last batch may end without a GO and would otherwise be lost.
        if (!koteg.isEmpty()) lezaras();
        sorok = maradt;
    }
    // When each index is already there, no transaction is opened and no table lock is asked for.
    if (sorok.isEmpty()) return;
    // Inside the transaction a failing batch throws as it is.
    Tranzakcio t(k);
    ScriptFuttatas(k, sorok, false);
    t.jovahagyas();
}

} // namespace

// Makes sure the yearly totals of the money movements and the triggers that maintain them are
// present. One missing trigger is enough to run the whole script again, so the script must be able
// to run over the parts that still exist.
void EvOsszegEllenorzes(Kapcsolat &k)
{
    const bool sqlite = k.motor() == Motor::Sqlite;
    // The SQLite query counts only triggers on PENZMOZGASOK itself, so after a rebuild of that
    // table the count is 0 and the script runs. On PostgreSQL a disabled trigger does not count,
    // and to_regclass gives NULL for an absent table, which also makes the count 0.
    const QVariant triggerek = sqlite
        ? k.egyErtek(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'PENZMOZGASOK' AND name IN "
                                    "('TR_PENZMOZGAS_EVOSSZEG_BE', 'TR_PENZMOZGAS_EVOSSZEG_MOD', 'TR_PENZMOZGAS_EVOSSZEG_KI')"))
        : k.egyErtek(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = to_regclass('penzmozgasok') AND tgenabled <> 'D' "
                                    "AND tgname IN ('tr_penzmozgas_evosszeg', 'tr_penzmozgas_evosszeg_urites')"));
    if (triggerek.toInt() == (sqlite ? 3 : 2) && k.tablaLetezik(QStringLiteral("PENZMOZGAS_EVOSSZEG"))) return;
    // Inside the transaction a failing batch throws as it is.
    Tranzakcio t(k);
    ScriptFuttatas(k, Szkript(k.motor(), QStringLiteral("EvOsszegUpgrade")), false);
    t.jovahagyas();
}

int ProgramBuild() { return VerzioBuild(ProgramVerzio()); }
QString ProgramVerzio() { return QStringLiteral(ZSK_VERZIO); }

bool TablaLetezik(Kapcsolat &k, const QString &tabla) { return k.tablaLetezik(tabla); }
bool MezoLetezik(Kapcsolat &k, const QString &tabla, const QString &mezo) { return k.mezoLetezik(tabla, mezo); }
int MezoHossz(Kapcsolat &k, const QString &tabla, const QString &mezo) { return k.mezoHossz(tabla, mezo); }

// Checks the system database table by table and stops at the first failure. A new table comes from
// its current script, so the column upgrades are tried only on tables that already existed. Only
// AdatbazisHiba is caught at this level; another exception goes on to the caller.
bool RendszerTablakEllenorzese(Kapcsolat &k, const AllapotSor &l)
{
    AllapotIras(l, QStringLiteral("Rendszeradatbázis tábláinak ellenőrzése"));
    Homokora h;
    try {
        ZarolasVarakozas varakozas(k);
        // Has to be taken before the first change, or naploEllenorzes would compare the altered
        // tables with themselves and see no difference.
        const QString tablakElotte = NaploTablaAllapot(k, true);
        if (!TablaLetezik(k, QStringLiteral("CEGEK"))) {
            if (!letrehoz(k, QStringLiteral("CEGEK"), QStringLiteral("CreateTableRendszerCegek"))) return false;
        } else if (!MezoLetezik(k, QStringLiteral("CEGEK"), QStringLiteral("UTOLSOMENTES"))) {
            AllapotIras(l, QStringLiteral("CEGEK tábla frissítése"));
            if (!tranzakcioban(k, [&] { k.koteg(QStringLiteral("ALTER TABLE CEGEK ADD UTOLSOMENTES timestamp NULL")); })) {
                Figyelmeztetes(QStringLiteral("A CEGEK tábla frissítése (UTOLSOMENTES mező hozzáadása) nem sikerült!"));
                return false;
            }
        }
        if (!TablaLetezik(k, QStringLiteral("JOGOSULTSAGOK"))
            && !letrehoz(k, QStringLiteral("JOGOSULTSAGOK"), QStringLiteral("CreateTableRendszerJogosultsagok")))
            return false;
        if (!TablaLetezik(k, QStringLiteral("FELHASZNALOK"))) {
            if (!letrehoz(k, QStringLiteral("FELHASZNALOK"), QStringLiteral("CreateTableRendszerFelhasznalok"))) return false;
        } else if (MezoHossz(k, QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD")) < JelszoMezoHossz) {
            // The stored password form needs a wider column than older installations have.
            AllapotIras(l, QStringLiteral("FELHASZNALOK tábla frissítése"));
            const bool ok = tranzakcioban(k, [&] {
                if (k.motor() == Motor::Sqlite)
                    sqliteAtepites(k, QStringLiteral("FELHASZNALOK"), QStringLiteral("CreateTableRendszerFelhasznalok"));
                else
                    k.koteg(QStringLiteral("ALTER TABLE FELHASZNALOK ALTER COLUMN PASSWORD TYPE varchar(%1) COLLATE hu_ci").arg(JelszoMezoHossz));
            });
            if (!ok) {
                Figyelmeztetes(QStringLiteral("A FELHASZNALOK tábla frissítése (PASSWORD mező szélesítése) nem sikerült!"));
                return false;
            }
        }
        // Asked after the widening, so columns that a rebuild has already brought from the current
        // script are not added twice.
        if (!MezoLetezik(k, QStringLiteral("FELHASZNALOK"), QStringLiteral("SZERVERJELSZO"))) {
            // The server role of each account and its password in the server's form.
            AllapotIras(l, QStringLiteral("FELHASZNALOK tábla frissítése"));
            const bool ok = tranzakcioban(k, [&] {
                // SQLite adds one column per ALTER TABLE, hence two statements. The transaction
                // lets both come or neither, which is why testing for SZERVERJELSZO alone is
                // enough. The CHECKs are there because SQLite does not enforce the length of a
                // VARCHAR.
                if (k.motor() == Motor::Sqlite) {
                    k.koteg(QStringLiteral("ALTER TABLE FELHASZNALOK ADD COLUMN SZEREPKOR VARCHAR(63) COLLATE HU NULL CHECK (length(SZEREPKOR) <= 63)"));
                    k.koteg(QStringLiteral("ALTER TABLE FELHASZNALOK ADD COLUMN SZERVERJELSZO VARCHAR(255) NULL CHECK (length(SZERVERJELSZO) <= 255)"));
                } else {
                    k.koteg(QStringLiteral("ALTER TABLE FELHASZNALOK ADD SZEREPKOR varchar(63) COLLATE hu_ci NULL, ADD SZERVERJELSZO varchar(255) NULL"));
                }
            });
            if (!ok) {
                Figyelmeztetes(QStringLiteral("A FELHASZNALOK tábla frissítése (SZEREPKOR és SZERVERJELSZO mezők hozzáadása) nem sikerült!"));
                return false;
            }
        }
        // The initial user goes in only when the table has no rows at all, which covers both a new
        // table and one left empty by an earlier stop.
        if (RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("FELHASZNALOK")) == 0) {
            AllapotIras(l, QStringLiteral("Rendszergazda felhasználó rögzítése"));
            if (!ScriptFuttatas(k, Szkript(k.motor(), QStringLiteral("FeltoltesFelhasznalok")), true)) {
                Figyelmeztetes(QStringLiteral("A Rendszergazda felhasználó rögzítése nem sikerült!"));
                return false;
            }
        }
        // Comes after the last table change, so that the log and its triggers are made for the
        // final columns.
        if (!naploEllenorzes(k, l, true, tablakElotte)) return false;
        // Reached only when no check has returned early or thrown. It stands inside the block so
        // that a database error from it would be reported like the others.
        varakozas.vege();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        tablaHibaUzenet(k, e);
        return false;
    }
    return true;
}

// Adds the first cash desk, with no daily closing limit and no decimals. It does not look for
// existing desks, so the caller checks that the table is empty; a failure is thrown to the caller.
void AlapPenztarBeszurasa(Kapcsolat &k)
{
    k.vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES,PENZNEM,TIZEDESEKSZAMA,MAXNAPIZARO,BKKULONSORSZAM,CIMLETEK,ALAPERTELMEZETT) "
                                 "VALUES (?,?,?,?,?,?,?)"),
                  {QStringLiteral("Főpénztár"), QStringLiteral("Ft"), 0, qint64(0), 1,
                   QStringLiteral("20000,10000,5000,2000,1000,500,200,100,50,20,10,5"), QStringLiteral("T")});
}

bool CegesTablakEllenorzese(Kapcsolat &k, const AllapotSor &l, bool feltoltes, int programBuild)
{
    AllapotIras(l, QStringLiteral("Céges adatbázis tábláinak ellenőrzése"));
    Homokora h;
    // Each step runs only while this is still true. A failed step clears it and does not return,
    // so the code still arrives at the closing vege() call.
    bool ok = true;
    bool buildFrissites = false;
    int b = 0;
    try {
        ZarolasVarakozas varakozas(k);
        const QString tablakElotte = NaploTablaAllapot(k, false);
        if (!TablaLetezik(k, QStringLiteral("BEALLITASOK")))
            ok = letrehoz(k, QStringLiteral("BEALLITASOK"), QStringLiteral("CreateTableBeallitasok"));
        if (ok) {
            // A new database gives -1 and an unreadable value gives 0; both are below a positive
            // program build and so lead to the number being written at the end.
            b = BuildnoLekerdezes(k, 0, QStringLiteral("BEALLITASOK"));
            if (b < programBuild) buildFrissites = true;
        }
        // Stands before the changes to the other tables, so an older program does not alter a
        // newer database. With program build 20, a stored 21 is refused, 20 passes without a write
        // and 12 is upgraded.
        if (ok && programBuild < b) {
            Figyelmeztetes(QStringLiteral("Az adatbázis verziója frissebb, mint a program verziója, ezért a belépés nem lehetséges!\r"
                                          "Kérem, frissítse a programot!"));
            ok = false;
        }
        if (ok) {
            if (TablaLetezik(k, QStringLiteral("PENZTARAK"))) {
                // Both opening balance columns are added in one transaction, so the presence of
                // the first one stands for both.
                if (!MezoLetezik(k, QStringLiteral("PENZTARAK"), QStringLiteral("NYITOEGYENLEG"))) {
                    AllapotIras(l, QStringLiteral("PENZTARAK tábla frissítése"));
                    const bool sikerult = tranzakcioban(k, [&] {
                        if (k.motor() == Motor::Sqlite) {
                            k.koteg(QStringLiteral("ALTER TABLE PENZTARAK ADD COLUMN NYITOEGYENLEG BIGINT NOT NULL CONSTRAINT DF_PENZTARAK_NYITOEGYENLEG DEFAULT 0 CHECK (typeof(NYITOEGYENLEG) = 'integer')"));
                            k.koteg(QStringLiteral("ALTER TABLE PENZTARAK ADD COLUMN NYITOEGYENLEGBASE BIGINT NOT NULL CONSTRAINT DF_PENZTARAK_NYITOEGYENLEGBASE DEFAULT 0 CHECK (typeof(NYITOEGYENLEGBASE) = 'integer')"));
                        } else {
                            k.koteg(QStringLiteral("ALTER TABLE PENZTARAK ADD NYITOEGYENLEG bigint NOT NULL CONSTRAINT DF_PENZTARAK_NYITOEGYENLEG DEFAULT 0, "
                                                   "ADD NYITOEGYENLEGBASE bigint NOT NULL CONSTRAINT DF_PENZTARAK_NYITOEGYENLEGBASE DEFAULT 0"));
                        }
                    });
                    if (!sikerult) {
                        Figyelmeztetes(QStringLiteral("A PENZTARAK tábla frissítése (NYITOEGYENLEG mező hozzáadása) nem sikerült!"));
                        ok = false;
                    }
                }
                // The lower bound leaves out new databases (-1) and unreadable builds (0), for
                // which it is not known that the old limit was set by the program.
                if (ok && b > 0 && b < 15) {
                    // Builds before 15 gave every desk a daily limit of 500000; 0 means no limit.
                    AllapotIras(l, QStringLiteral("Maximum napi záró egyenleg kikapcsolása"));
                    // The limit is compared in stored units, 500000 * 10000 = 5000000000, so desks
                    // with another limit keep it. Raising BUILDNO makes an editor that still shows
                    // the old row find it modified when it saves.
                    k.probal(QStringLiteral("UPDATE PENZTARAK SET MAXNAPIZARO = 0, BUILDNO = BUILDNO + 1 WHERE MAXNAPIZARO = ?"),
                             {qint64(Penz::egeszbol(500000).egysegek())});
                }
            } else {
                ok = letrehoz(k, QStringLiteral("PENZTARAK"), QStringLiteral("CreateTablePenztarak"));
            }
        }
        // Also fills a table that already existed but is empty. Without `feltoltes` an empty table
        // is left as it is.
        if (ok && feltoltes && RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZTARAK")) == 0) {
            AllapotIras(l, QStringLiteral("Pénztárak feltöltése"));
            try {
                AlapPenztarBeszurasa(k);
            } catch (const AdatbazisHiba &e) {
                KapcsolatVesztesTovabb();
                Figyelmeztetes(QStringLiteral("A Pénztárak feltöltése nem sikerült!"));
                ok = false;
            }
        }
        if (ok && !TablaLetezik(k, QStringLiteral("ARFOLYAM")))
            ok = letrehoz(k, QStringLiteral("ARFOLYAM"), QStringLiteral("CreateTableArfolyam"));
        if (ok && !TablaLetezik(k, QStringLiteral("SZOVEGTORZS")))
            ok = letrehoz(k, QStringLiteral("SZOVEGTORZS"), QStringLiteral("CreateTableSzovegtorzs"));
        if (ok && !TablaLetezik(k, QStringLiteral("UGYFEL")))
            ok = letrehoz(k, QStringLiteral("UGYFEL"), QStringLiteral("CreateTableUgyfel"));
        if (ok) {
            if (TablaLetezik(k, QStringLiteral("PENZMOZGASOK"))) {
                // 20 is the old width. The new one is 22, so a successful change makes this test
                // fail at the next entry and the work is not repeated.
                if (MezoHossz(k, QStringLiteral("PENZMOZGASOK"), QStringLiteral("BIZONYLATSZAM1")) == 20) {
                    AllapotIras(l, QStringLiteral("PENZMOZGASOK tábla frissítése"));
                    const bool sikerult = tranzakcioban(k, [&] {
                        if (k.motor() == Motor::Sqlite) {
                            // The rebuild takes the triggers and indexes of PENZMOZGASOK with it.
                            // EvOsszegEllenorzes and indexekEllenorzese below restore what their
                            // scripts define, so they must stay after this step.
                            sqliteAtepites(k, QStringLiteral("PENZMOZGASOK"), QStringLiteral("CreateTablePenzmozgasok"));
                        } else {
                            // A new type without COLLATE would fall back to the database's byte order.
                            k.koteg(QStringLiteral("ALTER TABLE PENZMOZGASOK ALTER COLUMN BIZONYLATSZAM1 TYPE varchar(22) COLLATE hu_ci, "
                                                   "ALTER COLUMN BIZONYLATSZAM2 TYPE varchar(22) COLLATE hu_ci, "
                                                   "ALTER COLUMN BIZONYLATSZAM3 TYPE varchar(22) COLLATE hu_ci"));
                        }
                    });
                    if (!sikerult) {
                        Figyelmeztetes(QStringLiteral("A PENZMOZGASOK tábla frissítése (BIZONYLATSZÁM mezők hosszának változtatása) nem sikerült!"));
                        ok = false;
                    }
                }
                // Looks at the table as it is after a possible rebuild, which may already have
                // brought this column.
                if (ok && !MezoLetezik(k, QStringLiteral("PENZMOZGASOK"), QStringLiteral("FELHASZNALONEV"))) {
                    AllapotIras(l, QStringLiteral("PENZMOZGASOK tábla frissítése"));
                    const QString sql = k.motor() == Motor::Sqlite
                        ? QStringLiteral("ALTER TABLE PENZMOZGASOK ADD COLUMN FELHASZNALONEV VARCHAR(30) COLLATE HU NULL CHECK (length(FELHASZNALONEV) <= 30)")
                        : QStringLiteral("ALTER TABLE PENZMOZGASOK ADD FELHASZNALONEV varchar(30) COLLATE hu_ci NULL");
                    if (!tranzakcioban(k, [&] { k.koteg(sql); })) {
                        Figyelmeztetes(QStringLiteral("A PENZMOZGASOK tábla frissítése (FELHASZNALONEV mező hozzáadása) nem sikerült!"));
                        ok = false;
                    }
                }
            } else {
                ok = letrehoz(k, QStringLiteral("PENZMOZGASOK"), QStringLiteral("CreateTablePenzmozgasok"));
            }
        }
        if (ok && !TablaLetezik(k, QStringLiteral("JOGCIM"))) {
            // The table and its initial titles come together: a stop in between
            // must not leave an empty table that no later check would fill.
            if (feltoltes) AllapotIras(l, QStringLiteral("Jogcímek feltöltése"));
            // Without `feltoltes` an empty list is passed and the table stays empty for good,
            // since later entries only ask whether it exists.
            ok = TablaLetrehozas(k, QStringLiteral("JOGCIM"), Szkript(k.motor(), QStringLiteral("CreateTableJogcim")),
                                 feltoltes ? Szkript(k.motor(), QStringLiteral("FeltoltesJogcim")) : QStringList());
        }
        if (ok) {
            try {
                // Needs PENZMOZGASOK in its final form, because its triggers hang on that table.
                EvOsszegEllenorzes(k);
            } catch (const AdatbazisHiba &e) {
                KapcsolatVesztesTovabb();
                Figyelmeztetes(QStringLiteral("A pénzmozgások éves összesítőjének elkészítése nem sikerült!\r")
                               + (ZarolasIdotullepes(e) ? ZarolasIdotullepesUzenet(k.adatbazis(), QStringLiteral("tábláinak frissítéséhez")) : e.szoveg()));
                ok = false;
            }
        }
        // Runs after the yearly totals, so the comparison with `tablakElotte` takes in each table
        // change made above.
        if (ok) ok = naploEllenorzes(k, l, false, tablakElotte);
        if (ok) {
            AllapotIras(l, QStringLiteral("Indexállományok ellenőrzése"));
            try {
                // A database error here leaves `ok` as it is, so the build number below is still
                // written and the missing indexes are tried again at the next entry.
                indexekEllenorzese(k);
            } catch (const AdatbazisHiba &e) {
                KapcsolatVesztesTovabb();
                // The indexes make the lists fast; the entry goes on without one that could not be made.
                Figyelmeztetes(ZarolasIdotullepes(e) ? ZarolasIdotullepesUzenet(k.adatbazis(), QStringLiteral("indexeinek elkészítéséhez"))
                                                     : QStringLiteral("Az indexállományok elkészítése nem sikerült, a listák lassabbak lehetnek!\r") + e.szoveg());
            }
        }
        // Written last on purpose: if an earlier step fails, the old number stays and the next
        // entry goes through the build-dependent steps again. With 12 stored and program build 20,
        // the limit reset above is repeated until the whole check succeeds.
        if (ok && buildFrissites) {
            // Deleting and inserting, in place of an update, also works when there is no Build row
            // yet.
            const QStringList memo = {
                QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM='Build'"),
                QStringLiteral("GO"),
                QStringLiteral("INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Build','%1')").arg(programBuild),
                QStringLiteral("GO"),
            };
            ok = ScriptFuttatas(k, memo, true);
            if (!ok) Figyelmeztetes(QStringLiteral("Az adatbázis verziószámának elmentése nem sikerült!"));
        }
        varakozas.vege();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        // Gets the database errors not handled further in, among them the lock timeouts that
        // tranzakcioban passes on.
        tablaHibaUzenet(k, e);
        ok = false;
    }
    return ok;
}

} // namespace zsk
