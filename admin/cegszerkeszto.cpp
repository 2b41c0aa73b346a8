/*
 * Saves a company's row in the system database and, once that is committed, sets up the new
 * company's own database. mentes checks the input, the name and the row's change counter, writes
 * in one transaction and hands a new company on to letrehozas. That opens the source and the new
 * database on two separate connections, has the tables checked, then copies the chosen ones
 * through CopySQLTable. The CegAdatok passed in is updated on the way, and its buildno must still
 * be the one betoltes read, or the save is refused. Failures after the commit are shown to the
 * user but leave the company row in place.
 */
#include "cegszerkeszto.h"

#include "db/rekord.h"
#include "db/sema.h"
#include "db/szerepkorok.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zsk {

std::optional<CegAdatok> CegSzerkeszto::betoltes(int id)
{
    QSqlQuery q = m_m.rendszer().lekerdezes(QStringLiteral("SELECT ID, CEGNEV, ADATBAZIS, BUILDNO FROM CEGEK WHERE ID = ?"), {id});
    if (!q.next()) {
        Figyelmeztetes(QStringLiteral("Ezt a céget egy másik felhasználó törölte a rendszerből!"));
        return std::nullopt;
    }
    return CegAdatok{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
}

std::vector<CegSzerkeszto::Forras> CegSzerkeszto::cegek()
{
    std::vector<Forras> r;
    QSqlQuery q = m_m.rendszer().lekerdezes(QStringLiteral("SELECT ID, CEGNEV, ADATBAZIS FROM CEGEK ORDER BY CEGNEV"));
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return r;
}

bool CegSzerkeszto::mentes(CegAdatok &c, const CegMasolas &masolas, const AllapotSor &l, const Folyamat &folyamat)
{
    Kapcsolat &r = m_m.rendszer();
    // c belongs to the caller, so the trimmed name, and later the new ID, database name and
    // counter, are seen there too.
    c.cegnev = c.cegnev.trimmed();
    if (c.cegnev.isEmpty()) {
        Figyelmeztetes(QStringLiteral("Kérem, adja meg a cég nevét!"));
        return false;
    }
    const bool uj = c.id == 0;
    if (uj && masolas.be && masolas.arfolyamok && !masolas.penztarak) {
        Figyelmeztetes(QStringLiteral("Az árfolyamok átvétele csak a pénztárak átvételével együtt lehetséges!"));
        return false;
    }
    // A new company has ID 0, so no stored row is left out of the comparison. For company 7 its
    // own row is left out, otherwise saving it without renaming would be refused as a duplicate.
    if (RekordokSzama(r, QStringLiteral("ID"), QStringLiteral("CEGEK"), QStringLiteral("CEGNEV = ? AND ID <> ?"), {c.cegnev, c.id}) > 0) {
        Figyelmeztetes(QStringLiteral("Ilyen cégnév már szerepel a nyilvántartásban!"));
        return false;
    }
    int ujBuildno = 0;
    if (!uj) {
        // The counter read by betoltes is compared with the stored one before anything is written,
        // which tells a deleted row from a changed one. The UPDATE below repeats the comparison,
        // because another save can still come in between. With buildno 4 the UPDATE needs a stored
        // 4 and leaves 5.
        switch (ValtozasEllenorzes(r, QStringLiteral("CEGEK"), c.id, c.buildno, &ujBuildno)) {
        case Valtozas::Torolve:
            Figyelmeztetes(QStringLiteral("Ezt a céget egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
            return false;
        case Valtozas::Modositva:
            Figyelmeztetes(QStringLiteral("A cég adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
            return false;
        case Valtozas::Rendben:
            break;
        }
    }
    try {
        Tranzakcio t(r);
        if (uj) {
            // The database name is made once, from the name at creation, and stored with the row.
            // The UPDATE branch leaves ADATBAZIS alone, so renaming a company does not detach it
            // from its database.
            c.adatbazis = AdatbazisNevKepzes(r, c.cegnev);
            c.id = int(r.beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)"), {c.cegnev, c.adatbazis}));
            c.buildno = 0;
            // The company's roles and every user's memberships come with its row.
            if (m_m.szerepkorModban()) CegSzerepkorei(r, m_m.szerepkorok.elotag, c.id);
        } else {
            // Only the row as it was read: a save or a deletion since the check updates nothing.
            if (r.vegrehajtas(QStringLiteral("UPDATE CEGEK SET CEGNEV = ?, BUILDNO = BUILDNO + 1 WHERE ID = ? AND BUILDNO = ?"),
                              {c.cegnev, c.id, c.buildno})
                != 1) {
                // Zero updated rows can mean a deletion or another save, so the row is looked up
                // once more to choose the message. The transaction is ended before the message is
                // shown.
                const bool torolve = !RekordLetezik(r, c.id, QStringLiteral("CEGEK"), QStringLiteral("ID"));
                t.visszavonas();
                Figyelmeztetes(torolve ? QStringLiteral("Ezt a céget egy másik felhasználó kitörölte, így a mentés nem lehetséges!")
                                       : QStringLiteral("A cég adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
                return false;
            }
            c.buildno = ujBuildno;
        }
        t.jovahagyas();
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        // The insert may already have filled in an ID. Without putting back 0, a second attempt
        // would take the UPDATE branch for a row that was not kept.
        if (uj) c.id = 0;
        Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
        return false;
    }
    if (uj) letrehozas(c, masolas, l, folyamat);
    return true;
}

// Expects the company row to be committed, with its ID and database name filled in. Each early
// return leaves that row as it is. The order matters: the source is found and connected before the
// new database is opened, and the tables must be in place before rights are set or rows copied.
void CegSzerkeszto::letrehozas(const CegAdatok &c, const CegMasolas &masolas, const AllapotSor &l, const Folyamat &folyamat)
{
    // The company ID in the connection name keeps it apart from the connections made for other
    // companies.
    Kapcsolat forras(KapcsolatSzerep::Ceges, QStringLiteral("zsk_ceg_forras_%1").arg(c.id));
    if (masolas.be) {
        QString forrasDb;
        // The list is read again here, since the source was chosen earlier and may have been
        // deleted meanwhile. No match leaves forrasDb empty.
        for (const Forras &f : cegek())
            if (f.id == masolas.forrasCegId) forrasDb = f.adatbazis;
        // Without the source the database is made at the company's first entry.
        if (forrasDb.isEmpty()) {
            Figyelmeztetes(QStringLiteral("Az adatok átvételének forrásául választott céget időközben egy másik felhasználó törölte, "
                                          "így az adatok átvétele nem lehetséges!\rAz új cég adatbázisa az első belépéskor jön létre."));
            return;
        }
        if (!SzerverKapcsolodas(m_m, forras, m_m.adatok.jelszo, m_m.adatok.felhasznalo, false, forrasDb)) return;
    }
    Kapcsolat uj(KapcsolatSzerep::Ceges, QStringLiteral("zsk_ceg_uj_%1").arg(c.id));
    if (!AdatbazisMegnyitas(m_m, uj, c.adatbazis, l)) return;
    if (!CegesTablakEllenorzese(uj, l, !masolas.be)) return;
    if (m_m.szerepkorModban()) CegesJogokFrissitese(uj, m_m.szerepkorok.elotag, c.id);
    if (!masolas.be) return;

    // A table and the change that must follow it are one transaction: a copy
    // broken off between them would leave desks closed by another company's
    // periods, or another database's build stamp.
    if (masolas.penztarak) {
        bool ok = false;
        {
            Tranzakcio t(uj);
            // The desks are copied with ID as the key, so they keep their numbers; the other
            // tables are copied without a key and get new ones. The && runs the clearing of closed
            // periods only after a successful copy.
            ok = CopySQLTable(forras, uj, QStringLiteral("ID"), QStringLiteral("PENZTARAK"), QStringLiteral("Pénztárak"), l, folyamat)
                && LezartIdoszakokTorlese(uj);
            if (ok) t.jovahagyas();
        }
        // Rates are copied only once the desks are committed, in line with the check in mentes
        // that refuses rates without desks.
        if (ok && masolas.arfolyamok) CopySQLTable(forras, uj, QString(), QStringLiteral("ARFOLYAM"), QStringLiteral("Árfolyamok"), l, folyamat);
    }
    // The results of these copies are not used: CopySQLTable shows its own warning, and a table
    // that fails does not hold back the next.
    if (masolas.ugyfel) CopySQLTable(forras, uj, QString(), QStringLiteral("UGYFEL"), QStringLiteral("Törzsadatok - Nevek"), l, folyamat);
    if (masolas.jogcim) CopySQLTable(forras, uj, QString(), QStringLiteral("JOGCIM"), QStringLiteral("Törzsadatok - Jogcímek"), l, folyamat);
    if (masolas.szovegtorzs)
        CopySQLTable(forras, uj, QString(), QStringLiteral("SZOVEGTORZS"), QStringLiteral("Törzsadatok - Szövegtörzs"), l, folyamat);
    if (masolas.beallitasok) {
        Tranzakcio t(uj);
        if (CopySQLTable(forras, uj, QString(), QStringLiteral("BEALLITASOK"), QStringLiteral("Beállítások"), l, folyamat)) {
            // The new database takes its build stamp at its next check.
            if (uj.probal(QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM = 'Build'"))) t.jovahagyas();
            else Figyelmeztetes(QStringLiteral("A(z) Beállítások átvétele során hiba lépett fel!"));
        }
    }
}

namespace {

// Empties a table and restarts its numbering, so rows inserted without an ID count from the
// beginning again. SQLite has no TRUNCATE, and a DELETE leaves the AUTOINCREMENT counter where it
// was, so the counter's row is deleted separately.
void kiurites(Kapcsolat &k, const QString &tabla)
{
    if (k.motor() == Motor::Sqlite) {
        Tranzakcio t(k);
        k.koteg(QStringLiteral("DELETE FROM ") + tabla);
        // SQLite creates sqlite_sequence only when the database has had a table with
        // AUTOINCREMENT; naming it in a DELETE before that would be an error.
        if (k.tablaLetezik(QStringLiteral("sqlite_sequence")))
            k.vegrehajtas(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {tabla});
        t.jovahagyas();
    } else {
        k.koteg(QStringLiteral("TRUNCATE TABLE %1 RESTART IDENTITY").arg(tabla));
    }
}

} // namespace

bool LezartIdoszakokTorlese(Kapcsolat &uj)
{
    if (uj.probal(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = NULL"))) return true;
    // Desks that kept a closed period of another company must not stay.
    try {
        kiurites(uj, QStringLiteral("PENZTARAK"));
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
    }
    Figyelmeztetes(QStringLiteral("A pénztárak lezárt időszakának törlése az új cégben nem sikerült, ezért a pénztárak (és az árfolyamok) "
                                  "nem lettek átvéve!"));
    return false;
}

bool CopySQLTable(Kapcsolat &forras, Kapcsolat &cel, const QString &kulcs, const QString &tabla, const QString &felirat,
                  const AllapotSor &l, const Folyamat &folyamat)
{
    AllapotIras(l, felirat + QStringLiteral(" átvétele"));
    Homokora h;
    // Table and key names cannot be bound as ? parameters and are joined into the SQL text below,
    // so they pass through Azonosito first. Its result is not needed here.
    Azonosito(tabla);
    if (!kulcs.isEmpty()) Azonosito(kulcs);
    QStringList forrasMezok;
    qint64 sorok = 0;
    try {
        forrasMezok = forras.mezok(tabla);
        sorok = forras.egyErtek(QStringLiteral("SELECT count(*) FROM ") + tabla).toLongLong();
        // A table without fields is treated like one that cannot be opened: the throw goes
        // straight to the handler below.
        if (forrasMezok.isEmpty()) throw ZskHiba(QString());
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Az átvenni kívánt ") + tabla + QStringLiteral(" tábla megnyitása nem sikerült!"));
        return false;
    }
    try {
        kiurites(cel, tabla);
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Az új céghez létrehozott adatbázis ") + tabla + QStringLiteral(" táblájának kiürítése nem sikerült!"));
        return false;
    }
    QStringList celMezok;
    try {
        celMezok = cel.mezok(tabla);
        if (celMezok.isEmpty()) throw ZskHiba(QString());
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Az új cég ") + tabla + QStringLiteral(" táblájának megnyitása nem sikerült!"));
        return false;
    }
    // Equal counts plus every target field found in the source mean the same set of fields. Their
    // order may differ, because the SELECT and the INSERT both use the list irando.
    bool egyezik = celMezok.size() == forrasMezok.size();
    for (const QString &m : celMezok) egyezik = egyezik && forrasMezok.contains(m);
    if (!egyezik) {
        Figyelmeztetes(QStringLiteral("Az átvenni kívánt ") + tabla
                       + QStringLiteral(" tábla adatstruktúrája elavult vagy nem megfelelő, ezért annak tartalma nem vehető át!"));
        return false;
    }

    // The identity column takes new values unless it is the key to keep.
    QStringList irando;
    for (const QString &m : celMezok)
        if (m != u"ID" || kulcs.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0) irando << Azonosito(m);
    QStringList helyek;
    for (qsizetype i = 0; i < irando.size(); ++i) helyek << QStringLiteral("?");
    const QString beszuras = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, irando.join(u','), helyek.join(u','));
    try {
        Tranzakcio t(cel);
        const QString olvasas = QStringLiteral("SELECT %1 FROM %2%3")
                                    .arg(irando.join(u','), tabla, kulcs.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + kulcs);
        QSqlQuery q = forras.lekerdezes(olvasas);
        QSqlQuery be = cel.elokeszites(beszuras);
        int n = 0;
        QVariantList ertekek;
        while (q.next()) {
            ertekek.clear();
            // Column i of the SELECT is field i of irando, so values and placeholders line up.
            // Only the change counter is replaced: a row read as ('Kiss', 7) for NEV and BUILDNO
            // is written as ('Kiss', 0).
            for (qsizetype i = 0; i < irando.size(); ++i) ertekek << (irando[i] == u"BUILDNO" ? QVariant(0) : q.value(int(i)));
            cel.futtatas(be, ertekek);
            ++n;
            // Progress is reported at every 50th row and at the row count taken before the copy:
            // 120 rows give calls at 50, 100 and 120.
            if (folyamat && (n % 50 == 0 || n == sorok)) folyamat(n, int(sorok));
        }
        // A source read that failed halfway is no end of the rows.
        if (q.lastError().isValid()) forras.hibaDobas(q.lastError(), olvasas);
        be.finish();
        be = QSqlQuery();
        // PostgreSQL does not advance a sequence when IDs are given explicitly. If the highest
        // copied key is 12, setval makes the next insert take 13. With no rows max would be NULL,
        // so the step is skipped. The names are lowered because unquoted names are stored in lower
        // case and the column argument is taken literally.
        if (!kulcs.isEmpty() && cel.motor() == Motor::Postgres && n > 0) {
            // Later inserts continue after the copied keys.
            cel.egyErtek(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), (SELECT max(%1) FROM %2))").arg(kulcs, tabla),
                         {tabla.toLower(), kulcs.toLower()});
        }
        t.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("A(z) ") + felirat + QStringLiteral(" átvétele során hiba lépett fel!"));
        // The transaction object has already been destroyed when this handler runs, so the
        // emptying is a step of its own. A failure here adds no second message.
        try {
            kiurites(cel, tabla);
        } catch (const AdatbazisHiba &) {
            KapcsolatVesztesTovabb();
        }
        return false;
    }
    return true;
}

} // namespace zsk
