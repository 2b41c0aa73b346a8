/*
 * Brings a year's exchange rates from the bank's web page into the ARFOLYAM table.
 * ArfolyamLetoltes() collects the desks' foreign currencies, builds the request from them, has the
 * page fetched and hands its bytes to ArfolyamTarolas(), which parses them and inserts the missing
 * rates in one transaction. The manual start wraps this with a permission check, input checks and
 * a success message. Parsing problems travel back in the result struct, and only a run that is not
 * silent turns them into messages.
 */
#include "arfolyamletoltes.h"
#include "arfolyamoldal.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/rekord.h"

#include <QDir>
#include <QSqlQuery>

namespace zsk {

// The address may end with slashes, since ArfolyamKeres() cuts them off.
QString MnbSzerver()
{
    return RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("MNB cím"), QStringLiteral("https://www.mnb.hu"));
}

QString ArfolyamMentesHelye()
{
    // Trimmed, so that a setting of nothing but spaces also falls back to the temporary folder.
    const QString beallitott = RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), QStringLiteral("Mentés helye")).trimmed();
    return beallitott.isEmpty() ? QDir::tempPath() : beallitott;
}

QStringList ArfolyamDevizak(Kapcsolat &ceges)
{
    QStringList r;
    QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT DISTINCT PENZNEM FROM PENZTARAK ORDER BY PENZNEM"));
    while (q.next()) {
        const QString d = q.value(0).toString().trimmed().toUpper();
        // DISTINCT compares the raw column text, so "EUR" and "eur " may arrive as two rows; after
        // trimming and upper-casing the second is dropped here. The forint is left out under both
        // of its spellings.
        if (d.isEmpty() || d == u"FT" || d == u"HUF" || r.contains(d)) continue;
        r << d;
    }
    return r;
}

ArfolyamTarolasEredmeny ArfolyamTarolas(Kapcsolat &ceges, const QByteArray &oldal)
{
    const ArfolyamTabla t = ArfolyamOldalErtelmezes(oldal);
    ArfolyamTarolasEredmeny e;
    e.hiba = t.hiba;
    e.hibasCella = t.hibasCella;
    e.kihagyasok = t.kihagyasok;
    // An error of the whole page ends here, before a transaction is opened, with uj still 0.
    if (t.hiba != ArfolyamOldalHiba::Nincs) return e;
    Tranzakcio tr(ceges);
    for (const ArfolyamNap &nap : t.napok) {
        // The parser keeps rows whose date it could not read; they are dropped here.
        if (!nap.datum.isValid()) continue;
        for (size_t c = 0; c < t.oszlopok.size(); ++c) {
            const ArfolyamOszlop &o = t.oszlopok[c];
            // An empty code marks a column the parser rejected, and 0 a day without a usable rate.
            // What passes is stored per single unit: 250 quoted for 100 units becomes 2.5.
            if (o.kod.isEmpty() || !(nap.ertekek[c] > 0)) continue;
            // A rate already stored for that day is left as it is, so repeating a year adds the
            // missing days and changes nothing else.
            if (RekordokSzama(ceges, QStringLiteral("ID"), QStringLiteral("ARFOLYAM"), QStringLiteral("DEVIZANEM = ? AND DATUM = ?"),
                              {o.kod, nap.datum}) > 0)
                continue;
            // Another workstation may store the same rate meanwhile: the unique index keeps one.
            e.uj += ceges.vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"),
                                      {o.kod, nap.datum, nap.ertekek[c] / o.egyseg});
        }
    }
    tr.jovahagyas();
    return e;
}

// Gives an empty text for Nincs; hibasCella is used only for the faulty unit.
QString ArfolyamOldalHibaSzoveg(ArfolyamOldalHiba hiba, const QString &hibasCella)
{
    switch (hiba) {
    case ArfolyamOldalHiba::Nincs: break;
    case ArfolyamOldalHiba::NincsTabla:
        return QStringLiteral("A letöltött oldal formátuma nem ismerhető fel: nem található rajta az árfolyamtáblázat!");
    case ArfolyamOldalHiba::NemZart:
        return QStringLiteral("A letöltött árfolyamtáblázat csonka (az oldal a táblázat vége előtt megszakad), "
                              "ezért a program egyetlen árfolyamot sem rögzített!");
    case ArfolyamOldalHiba::NincsEgyseg:
        return QStringLiteral("A letöltött árfolyamtáblázatból hiányzik az egységek sora, vagy kevesebb egységet tartalmaz, "
                              "mint ahány pénznem szerepel benne, ezért a program egyetlen árfolyamot sem rögzített!");
    case ArfolyamOldalHiba::HibasEgyseg:
        return QStringLiteral("A letöltött árfolyamtáblázat egységei között hibás érték szerepel (\"%1\"), "
                              "ezért a program egyetlen árfolyamot sem rögzített!")
            .arg(hibasCella);
    }
    return QString();
}

namespace {

QString kihagyasokSzovege(const QStringList &k)
{
    // Keeps the message box to a readable size: with 13 entries, 10 are listed and the last line
    // says 3 more.
    constexpr int legfeljebb = 10;
    QString s = QStringLiteral("Az árfolyamtáblázat egyes adatai hibásak, ezeket a program nem rögzítette:");
    for (int i = 0; i < k.size() && i < legfeljebb; ++i) s += QStringLiteral("\r- ") + k[i];
    if (k.size() > legfeljebb) s += QStringLiteral("\r(és további %1 hiba)").arg(k.size() - legfeljebb);
    return s;
}

} // namespace

// False covers more than failure: no foreign currency, a failed download, a rejected page, or a
// page whose rates were all stored before.
bool ArfolyamLetoltes(Munkamenet &m, int ev, bool csendes, Letolto &letolto, const AllapotSor &l)
{
    Homokora h;
    AllapotIras(l, QStringLiteral("MNB árfolyamok letöltése internetről..."));
    const QStringList devizak = ArfolyamDevizak(m.ceges());
    // No message even in a run that is not silent; the manual start makes its own check of the
    // currencies beforehand.
    if (devizak.isEmpty()) return false;
    const QString cim = ArfolyamKeres(MnbSzerver(), ev, devizak);
    const LetoltesEredmeny le = letolto.letoltes(cim, QStringLiteral("arfolyam%1.htm").arg(ev), ArfolyamMentesHelye());
    const QString nemLehetseges = QStringLiteral("Az árfolyam frissítés a letöltött táblázat alapján nem lehetséges!\r");
    if (le.hiba == LetoltesEredmeny::Mappa || le.hiba == LetoltesEredmeny::Letoltes) {
        if (!csendes)
            Figyelmeztetes(QStringLiteral("Az árfolyam frissítéshez szükséges fájl letöltése nem sikerült!\r\rLehetséges okok:\r"
                                          "- nincs aktív internetkapcsolat\r- a számítógép tűzfala blokkolja a kapcsolódást\r"
                                          "- a weboldal (")
                           + cim + QStringLiteral(") nem elérhető\r- a ") + le.mappa
                           + QStringLiteral(" könyvtárba nem rendelkezik írási jogosultsággal\r"
                                            "- az Internet Explorer böngésző Kapcsolat nélküli módba van állítva"));
        return false;
    }
    if (le.hiba == LetoltesEredmeny::Olvasas) {
        if (!csendes) Figyelmeztetes(nemLehetseges + QStringLiteral("A ") + le.fajl + QStringLiteral(" fájl sérült, vagy formátuma nem megfelelő!"));
        return false;
    }
    ArfolyamTarolasEredmeny e;
    try {
        e = ArfolyamTarolas(m.ceges(), le.tartalom);
    } catch (const AdatbazisHiba &hiba) {
        // A silent run gives up quietly on a database error, except for a lost connection, which
        // the caller must learn of. A manual run passes on both.
        if (csendes && !hiba.kapcsolatMegszakadt()) return false;
        throw;
    }
    // An error of the whole page takes precedence; skipped cells are listed only when the rest of
    // the page could be used.
    if (!csendes) {
        if (e.hiba != ArfolyamOldalHiba::Nincs) Figyelmeztetes(nemLehetseges + ArfolyamOldalHibaSzoveg(e.hiba, e.hibasCella));
        else if (!e.kihagyasok.isEmpty()) Figyelmeztetes(kihagyasokSzovege(e.kihagyasok));
    }
    return e.uj > 0;
}

bool ArfolyamLetoltesKezi(Munkamenet &m, int ev, Letolto &letolto, const AllapotSor &l)
{
    if (!JogEllenorzes(m, Jog::ArfolyamUj())) return false;
    if (RekordokSzama(m.ceges(), QStringLiteral("ID"), QStringLiteral("PENZTARAK"), QStringLiteral("PENZNEM <> 'Ft' AND PENZNEM <> 'HUF'")) == 0) {
        Figyelmeztetes(QStringLiteral("A pénztárakhoz rendelt pénznemek között nem található külföldi valutanem, így az árfolyamok frissítése nem lehetséges!"));
        return false;
    }
    if (ev <= 0) {
        Figyelmeztetes(QStringLiteral("Kérem, válassza ki a tárgyévet!"));
        return false;
    }
    // Run with csendes false, so problems found in the download or the page have been reported by
    // then, and nothing is added here.
    if (!ArfolyamLetoltes(m, ev, false, letolto, l)) return false;
    Tajekoztatas(QStringLiteral("Az árfolyamok frissítése sikeresen befejeződött!"));
    return true;
}

} // namespace zsk
