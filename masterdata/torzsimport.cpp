/*
 * Carries names from one spreadsheet column into a master data table in two stages. fajlEllenorzes
 * opens the workbook into m_forras, beolvasas takes the table from there and fills the preview and
 * the log, and beemeles stores that preview, so it has to run after a successful beolvasas.
 * betoltes and mentes keep the wizard's choices per table, while the last folder is shared by the
 * tables.
 */
#include "torzsimport.h"
#include "tablazat.h"

#include "db/beallitasok.h"
#include "db/magyar.h"
#include "db/rekord.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

namespace zsk {

namespace {
// betoltes and mentes must use the same section; a changed text here would lose the values users
// have already stored.
QString tablaSzakasz(TorzsTabla t)
{
    switch (t) {
    case TorzsTabla::Ugyfel: return QStringLiteral("Törzsimport Ugyfel");
    case TorzsTabla::Jogcim: return QStringLiteral("Törzsimport Jogcim");
    default: return QStringLiteral("Törzsimport Szovegtorzs");
    }
}
} // namespace

TorzsImport::TorzsImport(Munkamenet &m, TorzsTabla tabla) : m_m(m), m_tabla(tabla) {}

TorzsImport::~TorzsImport() = default;

QString TorzsImport::cim() const
{
    switch (m_tabla) {
    case TorzsTabla::Ugyfel: return QStringLiteral("Partnerek beemelése Excel-ből");
    case TorzsTabla::Jogcim: return QStringLiteral("Jogcímek beemelése Excel-ből");
    default: return QStringLiteral("Szövegtörzs beemelése Excel-ből");
    }
}

QString TorzsImport::oszlopCimke() const
{
    switch (m_tabla) {
    case TorzsTabla::Ugyfel: return QStringLiteral("Partner neve:");
    case TorzsTabla::Jogcim: return QStringLiteral("Jogcím neve:");
    default: return QStringLiteral("Megnevezés:");
    }
}

// Cuts the closing colon, so each label in oszlopCimke has to end with one.
QString TorzsImport::elonezetCim() const { return oszlopCimke().chopped(1); }

// Longer names are cut to this by beolvasas; the name field of TTorzsModForm has the same limits
// and must change together with it.
int TorzsImport::szelesseg() const { return m_tabla == TorzsTabla::Jogcim ? 20 : 100; }

// The leading empty entry means no column chosen, so "A" is at index 1 and the list has 257
// entries.
QStringList TorzsImport::oszlopBetuk()
{
    QStringList r{QString()};
    for (int i = 0; i < 256; ++i) r << OszlopBetu(i);
    return r;
}

// Stored values are not taken on trust: a row number such as "abc" or "0" becomes 2, an offer type
// of 3 becomes 0, and an unknown column becomes empty, which oszlopEllenorzes then asks for. The
// path is not remembered, so `ut` stays empty.
TorzsImport::Beallitasok TorzsImport::betoltes() const
{
    const QString sz = tablaSzakasz(m_tabla);
    Beallitasok b;
    bool ok = false;
    const int e = RegOlvasas(Hatokor::Felhasznalo, sz, QStringLiteral("Indulosor"), QStringLiteral("2")).toInt(&ok);
    b.elsoSor = ok && e > 0 ? e : 2;
    const int u = RegOlvasas(Hatokor::Felhasznalo, sz, QStringLiteral("Zarosor"), QStringLiteral("2")).toInt(&ok);
    b.utolsoSor = ok && u > 0 ? u : 2;
    const QString o = RegOlvasas(Hatokor::Felhasznalo, sz, QStringLiteral("OszlopNev"));
    b.oszlop = oszlopBetuk().contains(o) ? o : QString();
    const int f = RegOlvasas(Hatokor::Felhasznalo, sz, QStringLiteral("Felajanlastipus"), QStringLiteral("0")).toInt(&ok);
    b.felajanlas = ok && f >= 0 && f <= 2 ? f : 0;
    return b;
}

void TorzsImport::mentes(const Beallitasok &b) const
{
    const QString sz = tablaSzakasz(m_tabla);
    RegIras(Hatokor::Felhasznalo, sz, QStringLiteral("Indulosor"), QString::number(b.elsoSor));
    RegIras(Hatokor::Felhasznalo, sz, QStringLiteral("Zarosor"), QString::number(b.utolsoSor));
    RegIras(Hatokor::Felhasznalo, sz, QStringLiteral("OszlopNev"), b.oszlop);
    RegIras(Hatokor::Felhasznalo, sz, QStringLiteral("Felajanlastipus"), QString::number(b.felajanlas));
}

QString TorzsImport::utolsoMappa() const
{
    return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Törzsimport"), QStringLiteral("XLSutvonal"), QString());
}

void TorzsImport::mappaMentes(const QString &fajl) const
{
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Törzsimport"), QStringLiteral("XLSutvonal"), QFileInfo(fajl).absolutePath());
}

QString TorzsImport::fajlEllenorzes(const QString &ut, TablazatOlvasas *olvasas) { return m_forras.megnyitas(ut, olvasas); }

QString TorzsImport::oszlopEllenorzes(const QString &oszlop) const
{
    return oszlop.trimmed().isEmpty() ? QStringLiteral("Kérem, adja meg az oszlop betűjelét!") : QString();
}

// The log and the preview are emptied first, so after a failed read no rows of an earlier file can
// be imported.
bool TorzsImport::beolvasas(const Beallitasok &b, const Haladas &haladas)
{
    m_naplo.clear();
    m_elonezet.clear();
    QString hiba;
    const Tablazat *tablazat = m_forras.tablazat(b.ut, &hiba);
    if (!tablazat) {
        Figyelmeztetes(hiba);
        return false;
    }
    Homokora h;
    // A row number is added because CellaCim reads a whole cell address: column "C" is passed as
    // "C1". A letter it cannot read falls back to column 0.
    const auto cim = CellaCim(b.oszlop + QStringLiteral("1"));
    const int oszlop = cim ? cim->second : 0;
    // Only for the progress text: rows 2 to 10 give 9, and a reversed range gives 0 while the loop
    // below does not run.
    const int n = std::max(0, b.utolsoSor - b.elsoSor + 1);
    const QString tipus = FelajanlasTipus(b.felajanlas);
    // One sort key per name: the same key is the same name for the database
    // (letter case ignored, accents kept), so a set finds the repeats.
    std::vector<std::pair<QByteArray, Sor>> sorok;
    QSet<QByteArray> kulcsok;
    QElapsedTimer ora;
    ora.start();
    // Far enough in the past that the first row reports at once; later reports come at least 100
    // ms apart, except for the last row, which is always reported.
    qint64 utolsoHaladas = -1000;
    for (int r = b.elsoSor; r <= b.utolsoSor; ++r) {
        if (haladas && (ora.elapsed() - utolsoHaladas >= 100 || r == b.utolsoSor)) {
            haladas(QStringLiteral("Sorok beolvasása folyamatban (%1/%2)").arg(r - b.elsoSor + 1).arg(n));
            utolsoHaladas = ora.elapsed();
        }
        const QString cella = b.oszlop + QString::number(r);
        // An error value (or a formula without its result), or a number whose shown form is not known, reads as no name.
        const Cella c = tablazat->cella(r, oszlop);
        const QString eredeti = c.tipus == Cella::Hiba || !c.mutatott ? QString() : c.szoveg;
        QString nev = MegnevezesTisztitas(eredeti);
        if (nev != eredeti && !nev.isEmpty())
            m_naplo << QStringLiteral("Javított cella (%1): a megnevezés széléről a szóközök, belsejéből a sortörések és tabulátorok eltávolítva!")
                           .arg(cella);
        // The cut can leave a space at the end, hence the second trim. It comes before the search
        // for repeats, so two titles that differ only after their 20th letter count as the same
        // name and the second is skipped.
        if (nev.size() > szelesseg()) {
            m_naplo << QStringLiteral("Csonkított cella (%1): %2 betűnél hosszabb megnevezés!").arg(cella).arg(szelesseg());
            nev = nev.left(szelesseg()).trimmed();
        }
        if (nev.isEmpty()) {
            m_naplo << QStringLiteral("Hibás cella (%1): hiányzó/érvénytelen megnevezés!").arg(cella);
            // An empty name is refused like the table refuses it.
            m_naplo << QStringLiteral("A táblázat %1. sora hiba miatt kihagyva!").arg(r);
            continue;
        }
        QByteArray kulcs = MagyarKulcs(nev);
        if (kulcsok.contains(kulcs)) {
            m_naplo << QStringLiteral("Kihagyott cella (%1): a tartományban duplán szereplő megnevezés!").arg(cella);
            continue;
        }
        // The set takes its copy before the key is moved into the row; the other way round it
        // would store an emptied key.
        kulcsok.insert(kulcs);
        sorok.push_back({std::move(kulcs), {nev, tipus}});
    }
    // Orders the preview by the Hungarian key. The keys are unique by now, so the result does not
    // depend on how the sort treats equal items.
    std::sort(sorok.begin(), sorok.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    m_elonezet.reserve(sorok.size());
    for (auto &s : sorok) m_elonezet.push_back(std::move(s.second));
    if (haladas) haladas(QStringLiteral("Sorok beolvasása kész (%1 db)").arg(n));
    return true;
}

// The result counts rows really inserted: names already stored add nothing, so a second run over
// the same preview gives 0, not an error. A database error ends the loop before the commit and
// gives -1.
int TorzsImport::beemeles(const Haladas &haladas)
{
    if (m_elonezet.empty()) {
        Figyelmeztetes(QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
        return -1;
    }
    Homokora h;
    Kapcsolat &k = m_m.ceges();
    const QString tabla = TorzsTablaNev(m_tabla);
    int db = 0;
    try {
        Tranzakcio t(k);
        const int n = int(m_elonezet.size());
        for (int i = 0; i < n; ++i) {
            // With 120 rows this reports at 1, 51, 101 and 120.
            if (haladas && (i % 50 == 0 || i == n - 1)) haladas(QStringLiteral("Új adatok rögzítése folyamatban (%1/%2)").arg(i + 1).arg(n));
            const Sor &s = m_elonezet[size_t(i)];
            if (RekordokSzama(k, QStringLiteral("ID"), tabla, QStringLiteral("MEGNEVEZES = ?"), {s.megnevezes}) > 0) continue;
            db += k.vegrehajtas(QStringLiteral("INSERT INTO %1 (MEGNEVEZES, TIPUS, BUILDNO) VALUES (?, ?, 0) ON CONFLICT DO NOTHING").arg(tabla),
                                {s.megnevezes, s.tipus});
        }
        t.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Az adatok beemelése során hiba lépett fel, a művelet megszakítva!"));
        return -1;
    }
    return db;
}

} // namespace zsk
