/*
 * Keeps the list of settings behind the window and moves their values between the stores and a map
 * of texts. BeallitasKulcsok() is the list from which loading, saving and the table of guarded
 * company keys are all derived, so a key added there takes part in each of them. Loading reads the
 * keys of one category and replaces values its fields could not show. The drop-down tables
 * translate between a stored text and a line. Saving checks the edited map first, then writes the
 * company keys, then the per-user ones, and finally brings the running program up to date.
 */
#include "beallitaslogika.h"
#include "sugotemak.h"
#include "szinsema.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/munkamenet.h"
#include "db/uzenet.h"

#include <QRegularExpression>

namespace zsk {

namespace {

using K = BeallitasKategoria;

const QString &palatino()
{
    static const QString p = QStringLiteral("Palatino Linotype");
    return p;
}

// Shown and stored text are the same; `ismeretlen` is a line index, not a value.
Valasztek azonos(const QStringList &l, int ismeretlen = 0) { return {l, l, ismeretlen}; }

// Stores the position of each caption as text, so the order of the captions is part of the stored
// format: putting a new one anywhere but at the end changes the meaning of values already saved.
Valasztek indexes(const QStringList &feliratok, int ismeretlen = 0)
{
    QStringList ertekek;
    for (int i = 0; i < feliratok.size(); ++i) ertekek << QString::number(i);
    return {feliratok, ertekek, ismeretlen};
}

// The names hold accented letters, hence fromUtf8. The section stays empty because company keys
// are found by name alone.
BeallitasKulcs ceges(K k, const char *kulcs, const char *alap, int hossz = 0)
{
    return {k, QString::fromUtf8(kulcs), true, QString(), QString::fromUtf8(alap), hossz};
}

BeallitasKulcs sajat(K k, const QString &szakasz, const char *kulcs, const QString &alap, int hossz = 0)
{
    return {k, QString::fromUtf8(kulcs), false, szakasz, alap, hossz};
}

// Gives the default as decimal text, the form in which KategoriaBetoltes hands out colours; a
// colour missing from the scheme's table counts as "0".
QString szinAlap(Szin sz)
{
    for (const SzinKulcs &k : SzinKulcsok())
        if (k.szin == sz) return QString::number(k.alap);
    return QStringLiteral("0");
}

// Takes the key's name from the colour scheme's table. A colour without a row there yields an
// entry with an empty name, so each colour listed in BeallitasKulcsok needs its row in
// SzinKulcsok.
BeallitasKulcs szin(K k, Szin sz)
{
    for (const SzinKulcs &s : SzinKulcsok())
        if (s.szin == sz) return {k, QString::fromUtf8(s.kulcs), false, Szakasz::Szinek(), szinAlap(sz), 0};
    return {};
}

// The flag makes KategoriaBetoltes check the stored text against `hossz`, so a number field needs
// a length above 0; with 0 no stored value would pass.
BeallitasKulcs szam(K k, const QString &szakasz, const char *kulcs, const QString &alap, int hossz)
{
    BeallitasKulcs b = sajat(k, szakasz, kulcs, alap, hossz);
    b.szamjegyek = true;
    return b;
}

// Colours are told by their section. "Táblázat betűméret" is kept under Szakasz::Beallitasok,
// which is why KategoriaMentes asks for it by name.
bool szinKulcs(const BeallitasKulcs &k) { return !k.ceges && k.szakasz == Szakasz::Szinek(); }

} // namespace

// The rows must stand in the order of the enum, because KategoriaAdatai uses the enum value as the
// index: Kezeles is 3 and finds the fourth row.
const std::array<KategoriaAdat, 6> &BeallitasKategoriak()
{
    static const std::array<KategoriaAdat, 6> t = {{
        {K::Cimadatok, QStringLiteral("Céges címadatok"), Jog::BeallitCegescimadatok(), SugoTema(Sugo::BeallitasokCimadatok), true},
        {K::Altalanos, QStringLiteral("Általános beállítások"), Jog::BeallitAltalanos(), SugoTema(Sugo::BeallitasokAltalanos), true},
        {K::Bizonylat, QStringLiteral("Bizonylat beállításai"), Jog::BeallitBizonylat(), SugoTema(Sugo::BeallitasokBizonylat), true},
        {K::Kezeles, QStringLiteral("Kezelési beállítások"), Jog::BeallitKezeles(), SugoTema(Sugo::BeallitasokKezeles), false},
        {K::Nyomtato, QStringLiteral("Nyomtató beállítások"), Jog::BeallitNyomtato(), SugoTema(Sugo::BeallitasokNyomtato), false},
        {K::Szinek, QStringLiteral("Színek testre szabása"), Jog::BeallitSzinek(), SugoTema(Sugo::BeallitasokSzinek), false},
    }};
    return t;
}

QString BeallitasokSugoTema() { return SugoTema(Sugo::Beallitasok); }

const KategoriaAdat &KategoriaAdatai(BeallitasKategoria k) { return BeallitasKategoriak()[size_t(k)]; }

// Built anew on each call, so callers may move from the result. Names must differ within a
// category, since BeallitasErtekek is keyed by name without the section. The order here is also
// the order of writing in KategoriaMentes.
std::vector<BeallitasKulcs> BeallitasKulcsok()
{
    const QString b = Szakasz::Beallitasok();
    return {
        ceges(K::Cimadatok, "CEG_ORSZAG", "Magyarország", 40),
        ceges(K::Cimadatok, "CEG_IRSZ", "", 10),
        ceges(K::Cimadatok, "CEG_VAROS", "", 40),
        ceges(K::Cimadatok, "CEG_CIM", "", 100),
        ceges(K::Cimadatok, "CEG_ADOSZAM", "", 13),
        ceges(K::Cimadatok, "Lista 1.sor", "", 80),
        ceges(K::Cimadatok, "Lista 2.sor", "", 35),
        ceges(K::Cimadatok, "Keszito nyomtatása a bizonylaton", "0"),

        ceges(K::Altalanos, "Árfolyamok rögzítése", "1"),
        ceges(K::Altalanos, "Árfolyamok nyomtatása", "1"),
        ceges(K::Altalanos, "Automata törzsfelvitel", "NEV;JOGCIM;SZOVEG;"),

        ceges(K::Bizonylat, "Zsebkassza papírtípus", "A4"),
        ceges(K::Bizonylat, "Bizonylatok száma egy lapon", "3"),
        ceges(K::Bizonylat, "Zsebkassza bevételi példány", "3"),
        ceges(K::Bizonylat, "Zsebkassza kiadási példány", "2"),
        ceges(K::Bizonylat, "Bizonylat font name", "Palatino Linotype"),
        ceges(K::Bizonylat, "Költségvetési szerv formátum", "0"),
        szin(K::Bizonylat, Szin::BevetelBizonylatBrush),
        szin(K::Bizonylat, Szin::KiadasBizonylatBrush),

        sajat(K::Kezeles, b, "Navigálás", QStringLiteral("Enter")),
        sajat(K::Kezeles, b, "Szűrés dátum intervallum", QStringLiteral("EV")),
        sajat(K::Kezeles, b, "Program kilépéskor üzenet", QStringLiteral("1")),
        sajat(K::Kezeles, b, "Kimutatások előtt mindig legyen szűrés", QStringLiteral("0")),
        sajat(K::Kezeles, b, "Mentés figyelmeztetés nap", QStringLiteral("7")),
        sajat(K::Kezeles, b, "Automatamentés programból", QStringLiteral("1")),
        sajat(K::Kezeles, b, "Automatamentés max fájlok", QStringLiteral("5")),
        sajat(K::Kezeles, b, "Automatamentés útvonal", AutomataMentesAlapMappa()),
        sajat(K::Kezeles, b, "Dátum felajánlás", QStringLiteral("Aktuális")),
        sajat(K::Kezeles, b, "Figyelmeztetés eltérő tárgyév esetén", QStringLiteral("1")),
        sajat(K::Kezeles, b, "3 soros rögzítés", QStringLiteral("0")),
        sajat(K::Kezeles, b, "Törzs keresés módja", QStringLiteral("AUTO+POPUP")),
        sajat(K::Kezeles, b, "Nyomtatási előkép", QStringLiteral("1")),
        sajat(K::Kezeles, b, "Folyamatos rögzítés", QStringLiteral("0")),
        sajat(K::Kezeles, b, "Folyamatos rögzítés közben üzenet", QStringLiteral("0")),
        sajat(K::Kezeles, b, "Bizonylatnyomtatás kérdés", QStringLiteral("1")),

        szin(K::Nyomtato, Szin::ListaNyomtatasBrush),
        sajat(K::Nyomtato, Szakasz::Nyomtatas(), "Lista font name", palatino()),
        sajat(K::Nyomtato, b, "Nyomtató", QStringLiteral("Default")),
        sajat(K::Nyomtato, b, "Tálca", QStringLiteral("Default")),
        sajat(K::Nyomtato, b, "PDF AutoEmbedFonts", QStringLiteral("1")),
        sajat(K::Nyomtato, b, "Duplex", QStringLiteral("0")),
        szam(K::Nyomtato, b, "Margó felső", QStringLiteral("8"), 2),
        szam(K::Nyomtato, b, "Margó alsó", QStringLiteral("8"), 2),

        szin(K::Szinek, Szin::Ablak),
        szin(K::Szinek, Szin::Ablakfej),
        szin(K::Szinek, Szin::Ablakfejfelirat),
        szin(K::Szinek, Szin::Link),
        szin(K::Szinek, Szin::Ablakfejcsik),
        szin(K::Szinek, Szin::Gombsor),
        szin(K::Szinek, Szin::Gomb),
        szin(K::Szinek, Szin::Figyelemszin),
        szam(K::Szinek, b, "Táblázat betűméret", QStringLiteral("8"), 2),
        szin(K::Szinek, Szin::ZsebkasszaFigyelmeztetes),
        szin(K::Szinek, Szin::ZsebkasszaZaras),
        szin(K::Szinek, Szin::ZsebkasszaRontott),
        szin(K::Szinek, Szin::AktualisSor),
    };
}

// The loop keeps the temporary list alive until it ends, and nobody else sees it, so its entries
// can be moved out instead of copied.
std::vector<BeallitasKulcs> KategoriaKulcsai(BeallitasKategoria k)
{
    std::vector<BeallitasKulcs> r;
    for (BeallitasKulcs &b : BeallitasKulcsok())
        if (b.kategoria == k) r.push_back(std::move(b));
    return r;
}

std::vector<std::pair<QString, QStringList>> CegesBeallitasokJogai()
{
    std::vector<std::pair<QString, QStringList>> r;
    for (const KategoriaAdat &k : BeallitasKategoriak()) {
        if (!k.ceges) continue;
        QStringList kulcsok;
        // A company category may hold per-user keys too: the two voucher colours of Bizonylat are
        // dropped here, since its right guards only what lies in the company database.
        for (const BeallitasKulcs &b : KategoriaKulcsai(k.kategoria))
            if (b.ceges) kulcsok << b.kulcs;
        r.emplace_back(k.jog, kulcsok);
    }
    return r;
}

// An exact match wins; only then are numbers compared. With the lines "3", "5", "7" a stored "05"
// has no exact match, reads as 5 and selects the second line.
int Valasztek::index(const QString &tarolt) const
{
    const int i = int(ertekek.indexOf(tarolt));
    if (i >= 0) return i;
    bool ok = false;
    const int n = tarolt.trimmed().toInt(&ok);
    if (ok)
        for (int j = 0; j < ertekek.size(); ++j) {
            // toInt gives 0 for a text that is no number, so without `jo` a stored "0" would match
            // "A4".
            bool jo = false;
            if (ertekek[j].toInt(&jo) == n && jo) return j;
        }
    return ismeretlen;
}

// An index outside the list, such as the -1 of a drop-down with nothing selected, gives the value
// of the `ismeretlen` line.
QString Valasztek::ertek(int i) const { return i >= 0 && i < ertekek.size() ? ertekek[i] : ertekek.value(ismeretlen); }

// The default font has to stay in this list, because Betutipus() looks up its position here.
const QStringList &BizonylatBetutipusok()
{
    static const QStringList l{QStringLiteral("Arial Narrow"), QStringLiteral("Book Antiqua"), QStringLiteral("Calibri"),
                               QStringLiteral("Garamond"),     QStringLiteral("Helvetica Narrow"), palatino(),
                               QStringLiteral("Times New Roman")};
    return l;
}

namespace Valasztekok {

const Valasztek &LapTipus()
{
    static const Valasztek v = azonos({QStringLiteral("A4"), QStringLiteral("A5")});
    return v;
}
const Valasztek &BizonylatokEgyLapon()
{
    static const Valasztek v = azonos({QStringLiteral("1"), QStringLiteral("3")});
    return v;
}
const Valasztek &Peldanyszam()
{
    static const Valasztek v = [] {
        QStringList l;
        for (int i = 1; i <= 9; ++i) l << QString::number(i);
        return azonos(l);
    }();
    return v;
}
const Valasztek &Betutipus()
{
    // The fallback line is searched for rather than written as a number, so it stays right when
    // fonts are added; at present it is 5.
    static const Valasztek v = azonos(BizonylatBetutipusok(), int(BizonylatBetutipusok().indexOf(palatino())));
    return v;
}
const Valasztek &BizonylatFormatum()
{
    static const Valasztek v = indexes({QStringLiteral("Hagyományos"), QStringLiteral("Költségvetési szervek részére")});
    return v;
}
const Valasztek &SzuresIdoszak()
{
    static const Valasztek v{{QStringLiteral("Nincs dátum szűrés"), QStringLiteral("Aktuális év"), QStringLiteral("Aktuális hónap"),
                              QStringLiteral("Aktuális hét"), QStringLiteral("Aktuális nap")},
                             {QStringLiteral("-"), QStringLiteral("EV"), QStringLiteral("HO"), QStringLiteral("HET"), QStringLiteral("NAP")},
                             0};
    return v;
}
const Valasztek &MentesFigyelmeztetes()
{
    static const Valasztek v = [] {
        QStringList l{QStringLiteral("Kikapcsolva")};
        for (int n = 1; n <= 31; ++n) l << QString::number(n) + QStringLiteral(" naponta");
        return indexes(l);
    }();
    return v;
}
const Valasztek &AutomataMentes()
{
    // An unreadable value selects "Napi egyszer", the same as the key's default "1", and so does
    // not switch the backup off.
    static const Valasztek v =
        indexes({QStringLiteral("Kikapcsolva"), QStringLiteral("Napi egyszer"), QStringLiteral("Minden kilépéskor")}, 1);
    return v;
}
const Valasztek &MentesMegtartas()
{
    static const Valasztek v{{QStringLiteral("Utolsó 3 mentés"), QStringLiteral("Utolsó 5 mentés"), QStringLiteral("Utolsó 7 mentés"),
                              QStringLiteral("Utolsó 10 mentés"), QStringLiteral("Utolsó 14 mentés"), QStringLiteral("Utolsó 30 mentés"),
                              QStringLiteral("Minden megtartása")},
                             {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("14"),
                              QStringLiteral("30"), QStringLiteral("0")},
                             1};
    return v;
}
const Valasztek &DatumFelajanlas()
{
    static const Valasztek v{{QStringLiteral("Aktuális dátum"), QStringLiteral("Időben utolsó bizonylat dátuma"),
                              QStringLiteral("Utoljára rögzített bizonylat dátuma")},
                             {QStringLiteral("Aktuális"), QStringLiteral("Utolsó dátum"), QStringLiteral("Utolsó rögzítés")},
                             0};
    return v;
}
const Valasztek &RogzitesiMod()
{
    static const Valasztek v = indexes({QStringLiteral("Egyszerű (1 soros bizonylat)"), QStringLiteral("Klasszikus (3 soros bizonylat)")});
    return v;
}
const Valasztek &TorzsKereses()
{
    // The fallback for an unknown value is "OFF", whereas a key that was never stored gets
    // "AUTO+POPUP" from BeallitasKulcsok.
    static const Valasztek v{{QStringLiteral("Kikapcsolva"), QStringLiteral("Automatikus kiegészítés"), QStringLiteral("Lenyíló ablak megnyitásával")},
                             {QStringLiteral("OFF"), QStringLiteral("AUTO"), QStringLiteral("AUTO+POPUP")},
                             0};
    return v;
}
const Valasztek &PdfExport()
{
    static const Valasztek v =
        indexes({QStringLiteral("Beágyazott betűk nélkül (kis fájlméret)"), QStringLiteral("Beágyazott betűkkel (nagy fájlméret)")});
    return v;
}
const Valasztek &Duplex()
{
    static const Valasztek v = indexes({QStringLiteral("Letiltva"), QStringLiteral("Engedélyezve")});
    return v;
}

} // namespace Valasztekok

// Ticking the first and third box gives "NEV;SZOVEG;", ticking none an empty text.
// AutomataTorzsfelvitelben searches for a part of this text, so no element may be contained in
// another.
QString AutomataTorzsfelvitel(bool nev, bool jogcim, bool szoveg)
{
    QString r;
    if (nev) r += QStringLiteral("NEV;");
    if (jogcim) r += QStringLiteral("JOGCIM;");
    if (szoveg) r += QStringLiteral("SZOVEG;");
    return r;
}

QString SzamMezoErtek(const QString &szoveg)
{
    const QString s = szoveg.trimmed();
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// The result holds an entry for each key of the category, whatever the stores contain.
BeallitasErtekek KategoriaBetoltes(Munkamenet &m, BeallitasKategoria k)
{
    BeallitasErtekek r;
    for (const BeallitasKulcs &b : KategoriaKulcsai(k)) {
        QString v = b.ceges ? BeallitasOlvasas(m.ceges(), b.kulcs, b.alap)
                            : RegOlvasas(Hatokor::Felhasznalo, b.szakasz, b.kulcs, b.alap);
        if (szinKulcs(b)) {
            // A colour that is no number shows its default, as the scheme reads it.
            bool ok = false;
            // Only the low 24 bits are kept: a stored 16777221 becomes 5.
            const uint n = v.trimmed().toUInt(&ok);
            v = ok ? QString::number(n & 0xFFFFFF) : b.alap;
        } else if (b.szamjegyek) {
            static const QRegularExpression szamjegyek(QStringLiteral("^[0-9]+$"));
            const QString t = v.trimmed();
            // The trimmed text is returned as typed, so " 08" comes back as "08" with its leading
            // zero.
            v = t.size() <= b.hossz && szamjegyek.match(t).hasMatch() ? t : b.alap;
        }
        r.insert(b.kulcs, v);
    }
    return r;
}

// The map is taken by value, so the corrections below reach the stores but not the caller's copy.
// All checks come before the first write; a refused check therefore leaves everything stored as it
// was.
BeallitasMentesEredmeny KategoriaMentes(Munkamenet &m, BeallitasKategoria k, BeallitasErtekek e)
{
    const auto ertek = [&e](const char *kulcs) { return e.value(QString::fromUtf8(kulcs)); };
    switch (k) {
    case K::Bizonylat:
        // Done here as well as in the stored pair's sense: whatever count the panel sent along
        // with A5, "1" is written.
        if (ertek("Zsebkassza papírtípus") == u"A5") e.insert(QStringLiteral("Bizonylatok száma egy lapon"), QStringLiteral("1"));
        break;
    case K::Nyomtato: {
        for (const char *kulcs : {"Margó felső", "Margó alsó"}) e.insert(QString::fromUtf8(kulcs), SzamMezoErtek(ertek(kulcs)));
        // Both margins were normalised above, so an empty one counts as 0. 50 and 50 pass without
        // a question, 50 and 51 make 101 and ask; a refusal leads back to the upper margin.
        if (ertek("Margó felső").toInt() + ertek("Margó alsó").toInt() >= 101
            && !Kerdes(QStringLiteral("A szélsőséges margó beállítás hibás nyomtatáshoz vezethet! Biztos benne, hogy elmenti a megadott "
                                      "margó beállításokat?"),
                       QStringLiteral("Figyelmeztetés"), false))
            return {false, QStringLiteral("Margó felső")};
        break;
    }
    case K::Szinek: {
        const QString meret = SzamMezoErtek(ertek("Táblázat betűméret"));
        e.insert(QStringLiteral("Táblázat betűméret"), meret);
        bool ok = false;
        const int n = meret.toInt(&ok);
        // Both ends are allowed. An empty field has become "0" by now and is refused here like any
        // other size that is too small.
        if (!ok || n < 7 || n > 14) {
            Figyelmeztetes(QStringLiteral("A táblázat betűméretének 7 és 14 között kell lennie!"));
            return {false, QStringLiteral("Táblázat betűméret")};
        }
        break;
    }
    default:
        break;
    }

    const std::vector<BeallitasKulcs> kulcsok = KategoriaKulcsai(k);
    std::vector<std::pair<QString, QString>> cegesErtekek;
    // A key missing from the map is written with its default, not skipped.
    for (const BeallitasKulcs &b : kulcsok)
        if (b.ceges) cegesErtekek.emplace_back(b.kulcs, e.value(b.kulcs, b.alap));
    // The company keys go first because their write can be refused: on failure the per-user values
    // are still untouched. The focus key stays empty, as no single field is to blame. Categories
    // without company keys skip this step.
    if (!cegesErtekek.empty() && !BeallitasokMentese(m.ceges(), cegesErtekek)) return {false, QString()};
    bool szinek = false;
    for (const BeallitasKulcs &b : kulcsok) {
        if (b.ceges) continue;
        RegIras(Hatokor::Felhasznalo, b.szakasz, b.kulcs, e.value(b.kulcs, b.alap));
        szinek = szinek || szinKulcs(b) || b.kulcs == u"Táblázat betűméret";
    }
    // Runs once after the loop, when all colours of the category and the font size have been
    // written; refreshing earlier would take in a mix of old and new values.
    if (szinek) SzinsemaFrissites();
    // The session keeps its own copy of this choice, so it has to be set along with the stored
    // value.
    if (k == K::Kezeles) m.enterNavigacio = e.value(QStringLiteral("Navigálás"), QStringLiteral("Enter")) == u"Enter";
    return {true, QString()};
}

} // namespace zsk
