#pragma once
// The common output path of every printout: stored printer settings, the
// report font rule, the PDF export, the preview's zoom rules and the rules of
// the printer settings dialog.

#include "riport.h"

#include <QString>
#include <optional>

namespace zsk {

class Kapcsolat;

// "Default" <-> "Alapértelmezett"; any other text passes unchanged.
QString AlapertelmezettNev(const QString &nev);

// Copies 1; printer "Nyomtató", bin "Tálca", duplex "Duplex"; top and bottom
// margins "Margó felső"/"Margó alsó"; left and right from the keys of the
// report's orientation. A margin text that is not a whole number keeps its default.
void NyomtatoBeallitasBetoltes(Riport &r);

// Whether a font family is available under that name on this machine (also
// through a metric-compatible alias of the font system).
bool BetutipusTelepitve(const QString &nev);
// The font name the rule settles on for a configured name; `figyelmeztetes`
// tells whether the "not installed" warning is due.
QString BetutipusValasztas(const QString &beallitott, bool *figyelmeztetes);
// The report font rule: "Bizonylat font name" of the company settings for
// voucher layouts (needs `ceges`), "Lista font name" of "Nyomtatás" otherwise.
// A missing font is warned about and "Palatino Linotype" is used; for
// Palatino the layout stays as designed, any other font goes on every text and
// into the single parameter "FontName".
void BetutipusBeallitas(Riport &r, Kapcsolat *ceges = nullptr);

// The document name cleaned for a file name, points removed, ".pdf" appended.
QString PdfJavasoltNev(const QString &dokumentumNev);
// The PDF export with its font check, save dialog, messages and the question
// whether to open the file. True when the file was written.
bool PdfKeszites(Riport &r, const QString &javasoltNev);

// The printer a job goes to: the stored one while the machine has it; one that
// is gone gives way to the default printer, when there is one, and `uzenet`
// says so. "Default" stays "Default".
QString NyomtatoFeloldas(const QString &tarolt, const QStringList &letezok, const QString &alapertelmezett, QString *uzenet);

// Zoom of the preview.
enum class NagyitasMod { EgeszOldal, OldalSzelesseg, Szaz, Szazalek };
QString NagyitasModNev(NagyitasMod m);                  // "zsWholePage", "zsPageWidth", "zs100Percent", "zsPercentage"
std::optional<NagyitasMod> NagyitasModNevbol(const QString &nev);

struct Nagyitas {
    NagyitasMod mod = NagyitasMod::Szaz;
    int szazalek = 100;

    // Percentage zoom plus 10 unless `aktualis` is 500 or more. False when nothing changed.
    bool nagyit(int aktualis);
    // Percentage zoom minus 10 unless `aktualis` is 10 or less.
    bool kicsinyit(int aktualis);
    // The zoom that shows a page of `papir` mm in a view of `terulet` pixels at `dpi`.
    int tenyleges(const QSizeF &papir, const QSize &terulet, qreal dpi) const;

    // "PreviewForm Zoomsetting (ALLO)" and "PreviewForm ZoomPercentage (ALLO)" ...
    static Nagyitas betoltes(Tajolas t);
    void mentes(Tajolas t) const;
};

// The rules of the printer settings dialog on plain values.
struct NyomtBeall {
    enum OldalMod { Osszes, Aktualis, Resz };

    QString nyomtato = QStringLiteral("Default");  // stored form
    QString talca = QStringLiteral("Default");
    QString peldany = QStringLiteral("1");
    bool duplex = false;
    OldalMod oldalMod = Osszes;
    QString tol, ig;                               // "oldaltól", "oldalig"
    QString felso, also;                           // margins, mm
    bool peldanyEngedelyezett = true;
    bool oldalValasztasEngedelyezett = true;       // "Aktuális oldal" and "Rész:"

    // The fields on show: the report's setup and the preview's page selection.
    static NyomtBeall betoltes(const NyomtatoBeallitas &b, const QString &oldalValasztas);
    // "Engedélyezve" forces one copy and locks the copies field.
    void duplexValtas(bool be);
    // New margins re-paginate: only "Összes oldal" remains.
    void margoValtozas();
    // What a field becomes when it is left.
    static QString peldanyElhagyas(const QString &s);
    static QString margoElhagyas(const QString &s);
    static QString oldalElhagyas(const QString &s);
    // "&Rendben": an empty "Rész:" falls back to all pages; margins over
    // 100 mm together ask first. False keeps the dialog open.
    bool megerosites();

    struct Eredmeny {
        NyomtatoBeallitas beallitas;
        QString oldalValasztas;
        bool margoValtozott = false;
    };
    // The choices applied to the report's setup; `aktualisOldal` for "Aktuális oldal".
    Eredmeny eredmeny(const NyomtatoBeallitas &eredeti, int aktualisOldal) const;
};

} // namespace zsk
