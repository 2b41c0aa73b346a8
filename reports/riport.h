#pragma once
// The report layer every printout uses: a report lays its pages out once, in
// millimetres from the paper's top left corner, as a list of drawing elements;
// the same pages then go to the preview, to a printer or into a PDF file.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <functional>
#include <QPair>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

namespace zsk {

enum class Tajolas { Allo, Fekvo };
// "(ALLO)" / "(FEKVO)": the suffix of the settings kept per orientation.
QString TajolasKulcs(Tajolas t);

struct Margok {
    int felso = 8, also = 8, bal = 7, jobb = 7;   // whole millimetres
    friend bool operator==(const Margok &, const Margok &) = default;
};

// The printer setup of one printout; nothing here is stored.
struct NyomtatoBeallitas {
    QString nyomtato = QStringLiteral("Default");  // a printer of the machine or "Default"
    QString talca = QStringLiteral("Default");     // a paper source of that printer or "Default"
    int peldany = 1;                               // 1 to 999
    bool duplex = false;                           // long-edge duplex
    Margok margok;
    QString dokumentumNev;                         // print queue name, proposed PDF name
};

enum class Papir { A4, A5 };
// The paper in millimetres in the orientation.
QSizeF PapirMeret(Tajolas t, Papir papir = Papir::A4);

inline QString PalatinoNev() { return QStringLiteral("Palatino Linotype"); }

// One drawing element of a page, in millimetres.
struct RiportElem {
    enum Fajta : quint8 { Szoveg, Vonal, Kitoltes, Kep };
    Fajta fajta = Szoveg;
    QRectF hely;                       // text box, filled area, or a line from topLeft to bottomRight
    QString szoveg;
    QFont betu;
    int igazitas = Qt::AlignLeft | Qt::AlignVCenter;
    bool tordeles = false;             // word-wrapped text
    QColor szin = Qt::black;
    qreal vastagsag = 0.2;             // line width, mm
    Qt::PenStyle stilus = Qt::SolidLine; // lines: solid, dashed (cutting lines) or dotted
    qreal forgatas = 0;                // text turned counter-clockwise about the box centre, degrees
    QImage kep;                        // a picture stretched over `hely`
};

struct RiportOldal {
    std::vector<RiportElem> elemek;
    RiportElem &szoveg(const QRectF &hely, const QString &s, const QFont &betu, int igazitas = Qt::AlignLeft | Qt::AlignVCenter);
    RiportElem &vonal(const QPointF &a, const QPointF &b, qreal vastagsag = 0.2, const QColor &szin = Qt::black);
    // The outline of a box.
    void keret(const QRectF &hely, qreal vastagsag = 0.2, const QColor &szin = Qt::black, Qt::PenStyle stilus = Qt::SolidLine);
    void kitoltes(const QRectF &hely, const QColor &szin);
    void kepElem(const QRectF &hely, const QImage &kep);
    // The texts of the page in order, for tests and searches.
    QStringList szovegek() const;
};

// Text measures in millimetres, taken at print resolution.
qreal SzovegSzelesseg(const QFont &betu, const QString &s);
qreal SorMagassag(const QFont &betu);
qreal AtlagKarakter(const QFont &betu);
// `s` cut with "…" to fit `szelesseg`; unchanged when it fits.
QString Rovidites(const QFont &betu, const QString &s, qreal szelesseg);
// `s` broken into lines of at most `szelesseg` at blanks (and at its own line
// breaks); a word wider than a line is cut where it fills one.
QStringList Tordeles(const QFont &betu, const QString &s, qreal szelesseg);
// `betu` made smaller, half a point at a time down to `minPont`, until `s`
// fits `szelesseg` on one line; `minPont` when even that does not fit.
QFont IllesztettBetu(const QFont &betu, const QString &s, qreal szelesseg, qreal minPont);
// `betu` for a code read sign by sign (a hash): no two of its letters are
// drawn joined as one ("ff"), so the paper and the file's text give it back as it is.
QFont KodBetu(QFont betu);
// Dash and gap of a line style, mm; {0, 0} for a solid line.
QPair<qreal, qreal> Szaggatas(Qt::PenStyle stilus);

// A printout. The layout reads `beallitas.margok` and `betutipus` when it
// makes its pages.
class Riport {
public:
    virtual ~Riport() = default;
    virtual Tajolas tajolas() const = 0;
    virtual Papir papir() const { return Papir::A4; }
    // Margins the layout fixes itself, put over the stored ones (the bands of
    // a voucher sit at fixed places of the paper).
    virtual void elrendezesMargok(Margok &m) const { Q_UNUSED(m); }
    // Voucher layouts take the company's voucher font instead of the list font.
    virtual bool bizonylat() const { return false; }
    virtual std::vector<RiportOldal> oldalak() const = 0;

    // A font of the report's family.
    QFont betu(qreal pont, bool felkover = false) const;

    NyomtatoBeallitas beallitas;
    QString betutipus = PalatinoNev();
    // Called each time the report leaves the program: printed ("nyomtatás") or
    // written into a PDF file ("PDF fájl: " and the file's path).
    std::function<void(const QString &)> kiadva;
    // Set by the font rule: "FontName" when the report uses another font than designed.
    QMap<QString, QString> parameterek;
};

// Makes "Palatino Linotype" fall back to TeX Gyre Pagella where it is not
// installed, without asking anyone. Runs once.
void BetukeszletBeallitas();

// Draws a page on a painter whose device has `pontPerMm` pixels per millimetre.
void OldalRajzolas(QPainter &p, const RiportOldal &oldal, qreal pontPerMm);
// A page as a picture at `dpi`, white paper.
QImage OldalKep(const RiportOldal &oldal, Tajolas t, qreal dpi, Papir papir = Papir::A4);
// Sets up `nyomtato` for the paper and orientation (full page) and draws the pages
// numbered in `oldalSzamok` (1-based; empty = all). False when the device
// cannot be painted on.
bool OldalakNyomtatasa(QPrinter &nyomtato, const std::vector<RiportOldal> &oldalak, Tajolas t,
                       const QList<int> &oldalSzamok = {}, Papir papir = Papir::A4);
// Writes the pages into a PDF file; fonts embedded or only named.
bool PdfIras(const std::vector<RiportOldal> &oldalak, Tajolas t, const QString &fajl, bool beagyazas,
             const QString &dokumentumNev, Papir papir = Papir::A4);

// A page selection: "" all, "4" one page, "3-5", "3-" (to the end), "-5".
// Pages outside 1..oldalakSzama are dropped.
QList<int> OldalValasztasLista(const QString &valasztas, int oldalakSzama);
// Why a page selection cannot be printed (no page of the document in it, or
// reversed); empty when it can.
QString OldalValasztasHiba(const QString &valasztas, int oldalakSzama);
// "2/5 oldal"
QString OldalSzamSzoveg(int oldal, int oldalak);

} // namespace zsk
