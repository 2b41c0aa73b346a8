/*
 * Turns stored settings into what printing, PDF export and the preview work with, and writes
 * changes back. Printer, margins and font are put into the report first; PdfKeszites then relies
 * on the font name that BetutipusBeallitas left in the report's parameters. Nagyitas keeps a zoom
 * mode for each paper orientation and works out the percentage from the space available.
 * NyomtBeall holds the printer settings screen as text fields: betoltes fills it, the change and
 * leave handlers correct it, megerosites checks it and eredmeny turns it back into settings.
 */
#include "nyomtatas.h"

#include "db/beallitasok.h"
#include "db/szoveg.h"
#include "db/uzenet.h"
#include "modalis.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

namespace zsk {

// Returns the name unchanged when it is empty, "Default" or an existing printer, and also when
// there is no default printer to fall back on. Otherwise the result is "Default" with an
// explanation in `uzenet`: stored "A", existing only "B", default "B" gives "Default". The stored
// setting is not touched.
QString NyomtatoFeloldas(const QString &tarolt, const QStringList &letezok, const QString &alapertelmezett, QString *uzenet)
{
    if (tarolt.isEmpty() || tarolt == u"Default" || letezok.contains(tarolt) || alapertelmezett.isEmpty()) return tarolt;
    // Written only when the printer is replaced, so the caller can tell by a still empty text that
    // nothing happened.
    if (uzenet)
        *uzenet = QStringLiteral("A beállításokban megadott „") + tarolt + QStringLiteral("” nyomtató nem található ezen a gépen, ezért a nyomtatás az "
                                                                                    "alapértelmezett nyomtatóra („")
                  + alapertelmezett + QStringLiteral("”) történik.");
    return QStringLiteral("Default");
}

namespace {

QString beallitas(const QString &nev, const QString &alap)
{
    return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), nev, alap);
}

// Text that is not a whole number gives the default: " 12 " is 12, but "7,5" falls back to `alap`.
// Negative numbers pass through.
int egeszMm(const QString &nev, int alap)
{
    bool ok = false;
    const int v = beallitas(nev, QString::number(alap)).trimmed().toInt(&ok);
    return ok ? v : alap;
}

} // namespace

// Its own inverse: the same call gives the caption for a stored name and the stored name for a
// caption. Other names pass unchanged.
QString AlapertelmezettNev(const QString &nev)
{
    if (nev == QLatin1String("Default")) return QStringLiteral("Alapértelmezett");
    if (nev == QStringLiteral("Alapértelmezett")) return QStringLiteral("Default");
    return nev;
}

void NyomtatoBeallitasBetoltes(Riport &r)
{
    NyomtatoBeallitas &b = r.beallitas;
    // The number of copies is not a stored setting; each load starts from one.
    b.peldany = 1;
    b.nyomtato = beallitas(QStringLiteral("Nyomtató"), QStringLiteral("Default"));
    b.talca = beallitas(QStringLiteral("Tálca"), QStringLiteral("Default"));
    b.duplex = beallitas(QStringLiteral("Duplex"), QStringLiteral("0")) == QLatin1String("1");
    b.margok.felso = egeszMm(QStringLiteral("Margó felső"), 8);
    b.margok.also = egeszMm(QStringLiteral("Margó alsó"), 8);
    // Left and right margins have a key for each orientation, while top and bottom share one for
    // both.
    const bool fekvo = r.tajolas() == Tajolas::Fekvo;
    const QString t = TajolasKulcs(r.tajolas());
    b.margok.bal = egeszMm(QStringLiteral("Margó bal ") + t, fekvo ? 8 : 7);
    b.margok.jobb = egeszMm(QStringLiteral("Margó jobb ") + t, fekvo ? 8 : 7);
    // Comes last, when all four margins hold their stored values.
    r.elrendezesMargok(b.margok);
}

bool BetutipusTelepitve(const QString &nev)
{
    if (nev.trimmed().isEmpty()) return false;
    if (QFontDatabase::hasFamily(nev)) return true;
    // A name the font system maps to a metric-compatible face ("Times New
    // Roman" -> Nimbus Roman) counts as installed; one that only reaches a
    // general fallback face does not.
    auto csalad = [](const QString &n) {
        QFont f(n);
        f.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
        return QFontInfo(f).family();
    };
    const QString talalt = csalad(nev);
    if (talalt.isEmpty()) return false;
    // The first name shows which face an unknown family ends up with, the others are the general
    // families. A font resolving to the same face as one of these has merely fallen back.
    for (const char *altalanos : {"Zsk Nem Letezo Betu", "serif", "sans-serif", "monospace"})
        if (talalt == csalad(QString::fromLatin1(altalanos))) return false;
    return true;
}

// A blank setting means PalatinoNev() and gives no warning. That name is returned without checking
// whether it is installed, as it is also the substitute for fonts that are not.
QString BetutipusValasztas(const QString &beallitott, bool *figyelmeztetes)
{
    if (figyelmeztetes) *figyelmeztetes = false;
    const QString nev = beallitott.trimmed().isEmpty() ? PalatinoNev() : beallitott;
    if (nev == PalatinoNev()) return nev;
    if (!BetutipusTelepitve(nev)) {
        if (figyelmeztetes) *figyelmeztetes = true;
        return PalatinoNev();
    }
    return nev;
}

void BetutipusBeallitas(Riport &r, Kapcsolat *ceges)
{
    // A voucher takes its font from the company settings, or PalatinoNev() without a connection; a
    // list takes it from the user's own settings.
    const QString beallitott = r.bizonylat()
        ? (ceges ? BeallitasOlvasas(*ceges, QStringLiteral("Bizonylat font name"), PalatinoNev()) : PalatinoNev())
        : RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), QStringLiteral("Lista font name"), PalatinoNev());
    bool figyelmeztetes = false;
    const QString nev = BetutipusValasztas(beallitott, &figyelmeztetes);
    if (figyelmeztetes) {
        Figyelmeztetes(QStringLiteral("A beállításokban megadott ") + beallitott
                       + QStringLiteral(" betűtípus nincs telepítve ezen a gépen!\r"
                                        "A nyomtatáshoz használt helyettesítő betűtípus: Palatino Linotype"));
    }
    if (nev == PalatinoNev()) {
        r.betutipus = PalatinoNev();
        return;
    }
    r.betutipus = nev;
    // "FontName" is set only for a font other than PalatinoNev(); PdfKeszites reads it to decide
    // whether fonts must be embedded. Earlier parameters are dropped.
    r.parameterek.clear();
    r.parameterek.insert(QStringLiteral("FontName"), nev);
}

QString PdfJavasoltNev(const QString &dokumentumNev)
{
    QString n = FajlnevTisztitas(dokumentumNev);
    // Dots go before the suffix is added, so the only one left is that of ".pdf": "Lista 1.2."
    // becomes "Lista 12.pdf".
    n.remove(u'.');
    return n + QStringLiteral(".pdf");
}

// True once the file is written, whatever the answer about opening it and whether or not that
// succeeds; false on cancel or a failed write.
bool PdfKeszites(Riport &r, const QString &javasoltNev)
{
    // Once the check below has stored "1", every later export of the run embeds too.
    bool beagyazas = beallitas(QStringLiteral("PDF AutoEmbedFonts"), QStringLiteral("1")) == QLatin1String("1");
    // Only concerns exports without embedding. Empty parameters mean that no special font was set,
    // so there is nothing to override.
    if (!beagyazas && !r.parameterek.isEmpty()) {
        const QString betu = r.parameterek.value(QStringLiteral("FontName"));
        if (betu != PalatinoNev() && betu != QLatin1String("Times New Roman")) {
            Figyelmeztetes(QStringLiteral("Figyelem! A beágyazott betűk nélküli PDF készítés csak Palatino Linotype és "
                                          "Times New Roman betűk esetén engedélyezett!\r"
                                          "A megadott beállítás automatikusan felülbírálására került!"));
            RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("PDF AutoEmbedFonts"), QStringLiteral("1"));
            beagyazas = true;
        }
    }

    MentesKerdes k;
    k.cim = QStringLiteral("PDF fájl nevének megadása");
    k.mappa = LetezoMappa(beallitas(QStringLiteral("PDF path"), QStringLiteral("C:\\")));
    k.javasoltNev = PdfJavasoltNev(javasoltNev);
    k.szuro = QStringLiteral("PDF fájlok (*.pdf);;Minden fájl (*)");
    k.kiterjesztes = QStringLiteral("pdf");
    k.felulirasKerdes = true;
    const QString fajl = modalisFelulet().mentesFajlnev(k);
    if (fajl.isEmpty()) return false;
    // The folder is remembered before writing, so the next dialog starts there even if this export
    // fails.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("PDF path"), MappaResz(fajl));

    bool ok = false;
    {
        // Lives only for this block, so it is gone before a message or question appears.
        Homokora h;
        ok = PdfIras(r.oldalak(), r.tajolas(), fajl, beagyazas, r.beallitas.dokumentumNev, r.papir());
    }
    if (!ok) {
        Figyelmeztetes(QStringLiteral("A PDF fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik "
                                      "a fájlhoz, vagy nincs jogosultsága a mentéshez!"));
        return false;
    }
    // A report saved as a file has left the program as a printed one has.
    if (r.kiadva) r.kiadva(QStringLiteral("PDF fájl: ") + QDir::toNativeSeparators(fajl));
    if (Kerdes(QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?"), QStringLiteral("Kérdés"))) {
        QString hiba;
        if (!modalisFelulet().megnyitas(fajl, &hiba)) Figyelmeztetes(hiba);
    }
    return true;
}

// These names are the stored form of the mode; changing one makes settings saved earlier
// unreadable to NagyitasModNevbol.
QString NagyitasModNev(NagyitasMod m)
{
    switch (m) {
    case NagyitasMod::EgeszOldal: return QStringLiteral("zsWholePage");
    case NagyitasMod::OldalSzelesseg: return QStringLiteral("zsPageWidth");
    case NagyitasMod::Szaz: return QStringLiteral("zs100Percent");
    case NagyitasMod::Szazalek: return QStringLiteral("zsPercentage");
    }
    return QStringLiteral("zs100Percent");
}

std::optional<NagyitasMod> NagyitasModNevbol(const QString &nev)
{
    // Searches through NagyitasModNev, so the names exist in one place only. A new mode must be
    // added to this list as well, or its stored name is not recognised.
    for (NagyitasMod m : {NagyitasMod::EgeszOldal, NagyitasMod::OldalSzelesseg, NagyitasMod::Szaz, NagyitasMod::Szazalek})
        if (NagyitasModNev(m) == nev) return m;
    return std::nullopt;
}

// Steps from the percentage now shown, not from the stored one, so it also works from the fitted
// modes: a page width shown at 83 % becomes a fixed 93 %. When it returns false, both fields are
// unchanged.
bool Nagyitas::nagyit(int aktualis)
{
    if (aktualis >= 500) return false;
    mod = NagyitasMod::Szazalek;
    szazalek = aktualis + 10;
    return true;
}

bool Nagyitas::kicsinyit(int aktualis)
{
    if (aktualis <= 10) return false;
    mod = NagyitasMod::Szazalek;
    szazalek = aktualis - 10;
    return true;
}

// With A4 upright at 96 dpi the page is about 794 x 1123 pixels at 100 %. An area of 1000 x 700
// gives 125 for page width and 62 for the whole page, the smaller ratio deciding. Fractions are
// cut off so the page does not outgrow the area, and the result is at least 1.
int Nagyitas::tenyleges(const QSizeF &papir, const QSize &terulet, qreal dpi) const
{
    const qreal szaz = dpi / 25.4;  // pixels per mm at 100 %
    switch (mod) {
    case NagyitasMod::Szaz: return 100;
    case NagyitasMod::Szazalek: return szazalek;
    case NagyitasMod::OldalSzelesseg:
        return std::max(1, int(terulet.width() / (papir.width() * szaz) * 100));
    case NagyitasMod::EgeszOldal:
        return std::max(1, int(std::min(terulet.width() / (papir.width() * szaz), terulet.height() / (papir.height() * szaz)) * 100));
    }
    return 100;
}

Nagyitas Nagyitas::betoltes(Tajolas t)
{
    Nagyitas n;
    // An unknown stored mode falls back to 100 %, as does a percentage that is unreadable or not
    // positive.
    n.mod = NagyitasModNevbol(beallitas(QStringLiteral("PreviewForm Zoomsetting ") + TajolasKulcs(t),
                                        QStringLiteral("zs100Percent")))
                .value_or(NagyitasMod::Szaz);
    bool ok = false;
    const int sz = beallitas(QStringLiteral("PreviewForm ZoomPercentage ") + TajolasKulcs(t), QStringLiteral("100")).toInt(&ok);
    n.szazalek = ok && sz > 0 ? sz : 100;
    return n;
}

void Nagyitas::mentes(Tajolas t) const
{
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("PreviewForm Zoomsetting ") + TajolasKulcs(t),
            NagyitasModNev(mod));
    // In the other modes the percentage saved earlier stays in the settings.
    if (mod == NagyitasMod::Szazalek)
        RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("PreviewForm ZoomPercentage ") + TajolasKulcs(t),
                QString::number(szazalek));
}

NyomtBeall NyomtBeall::betoltes(const NyomtatoBeallitas &b, const QString &oldalValasztas)
{
    NyomtBeall n;
    n.nyomtato = b.nyomtato;
    n.talca = b.talca;
    n.peldany = QString::number(b.peldany);
    n.duplex = b.duplex;
    n.felso = QString::number(b.margok.felso);
    n.also = QString::number(b.margok.also);
    // Must follow the setting of peldany, which it overwrites with "1" and locks.
    if (n.duplex) n.duplexValtas(true);
    // Empty means all pages, and a dash means a range with either end open: "3-7" gives 3 and 7,
    // "-5" only an upper end. A single number selects the current page mode and is itself not
    // kept.
    const QString v = oldalValasztas.trimmed();
    if (v.isEmpty()) {
        n.oldalMod = Osszes;
    } else if (v.contains(u'-')) {
        n.oldalMod = Resz;
        n.tol = v.section(u'-', 0, 0).trimmed();
        n.ig = v.section(u'-', 1).trimmed();
    } else {
        n.oldalMod = Aktualis;
    }
    return n;
}

// Two-sided printing allows one copy only. Switching it off unlocks the field but does not bring
// back the earlier number.
void NyomtBeall::duplexValtas(bool be)
{
    duplex = be;
    if (be) peldany = QStringLiteral("1");
    peldanyEngedelyezett = !be;
}

// New margins can move the page breaks, so page numbers chosen before may no longer fit; the
// choice returns to all pages and is locked.
void NyomtBeall::margoValtozas()
{
    oldalMod = Osszes;
    oldalValasztasEngedelyezett = false;
}

// Unreadable, zero or negative input becomes "1", and "007" becomes "7". The upper limit is
// applied later, in eredmeny.
QString NyomtBeall::peldanyElhagyas(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return !ok || v <= 0 ? QStringLiteral("1") : QString::number(v);
}

// Unreadable text stays in the field as typed, unlike in peldanyElhagyas; a negative number
// becomes "0".
QString NyomtBeall::margoElhagyas(const QString &s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok) return s;
    return v < 0 ? QStringLiteral("0") : QString::number(v);
}

// A blank field stays blank, because it stands for an open end of the range; "0" or unreadable
// text becomes "1".
QString NyomtBeall::oldalElhagyas(const QString &s)
{
    if (s.trimmed().isEmpty()) return {};
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return !ok || v <= 0 ? QStringLiteral("1") : QString::number(v);
}

namespace {
// A page field's number; "0" and blanks count as empty.
QString oldalSzam(const QString &s)
{
    const QString t = s.trimmed();
    return t == QLatin1String("0") ? QString() : t;
}
} // namespace

bool NyomtBeall::megerosites()
{
    // A range with both ends open is the same as all pages. This change stays even if the question
    // below is answered with no.
    if (oldalMod == Resz && oldalSzam(tol).isEmpty() && oldalSzam(ig).isEmpty()) oldalMod = Osszes;
    // Asks only above 100 mm in total: 60 + 40 passes, 60 + 41 asks. Unreadable text counts as 0.
    if (felso.trimmed().toInt() + also.trimmed().toInt() > 100) {
        return Kerdes(QStringLiteral("A szélsőséges margó beállítás hibás nyomtatáshoz vezethet! Biztos benne, hogy "
                                     "elfogadja a beállításokat?"),
                      QStringLiteral("Figyelmeztetés"), false);
    }
    return true;
}

NyomtBeall::Eredmeny NyomtBeall::eredmeny(const NyomtatoBeallitas &eredeti, int aktualisOldal) const
{
    Eredmeny e;
    // Starts from a copy, so what the screen does not show, such as the left and right margins, is
    // carried over.
    e.beallitas = eredeti;
    bool ok = false;
    const int db = peldany.trimmed().toInt(&ok);
    // Unreadable text counts as 1 and the number is held between 1 and 999, so "1500" gives 999;
    // two-sided printing makes it 1 regardless.
    e.beallitas.peldany = duplex ? 1 : std::clamp(ok ? db : 1, 1, 999);
    e.beallitas.nyomtato = nyomtato;
    e.beallitas.talca = talca;
    e.beallitas.duplex = duplex;
    switch (oldalMod) {
    case Osszes: break;
    case Aktualis: e.oldalValasztas = QString::number(aktualisOldal); break;
    // An open end leaves its side of the dash empty, as in "3-" or "-5", the form betoltes takes
    // apart again.
    case Resz: e.oldalValasztas = oldalSzam(tol) + u'-' + oldalSzam(ig); break;
    }
    const int f = std::max(0, felso.trimmed().toInt());
    const int a = std::max(0, also.trimmed().toInt());
    // Compared as numbers, so retyping the same margin does not count as a change and
    // margoValtozott is not set.
    if (f != eredeti.margok.felso || a != eredeti.margok.also) {
        e.beallitas.margok.felso = f;
        e.beallitas.margok.also = a;
        e.margoValtozott = true;
    }
    return e;
}

} // namespace zsk
