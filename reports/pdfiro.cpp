/*
 * Writes a report as a PDF 1.4 file whose fonts are named but not embedded. Each page's elements
 * become a compressed stream of drawing operators, with millimetres turned into points and the
 * vertical axis flipped. Text is reduced to one byte per character in a Windows Latin 1 encoding
 * with four places given to Hungarian letters, and the same table serves for text and for glyph
 * widths. Fonts are collected while the pages are drawn, so their objects follow the pages, and
 * the numbers of objects referred to earlier are reserved at the start. The file is assembled in
 * memory and saved in one go.
 */
#include "pdfiro.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QtMath>

#include <cmath>

namespace zsk {

namespace {

// A page 210 mm wide becomes about 595.276 points.
constexpr qreal kPtPerMm = 72.0 / 25.4;
// At this resolution one measured pixel is 0.06 point, so rounding in the font metrics hardly
// shows.
constexpr qreal kMeroDpi = 1200.0;

// Windows Latin 1 positions 0x80..0x9F, and the Hungarian letters.
const QHash<char16_t, uchar> &kulonlegesek()
{
    // Read in both directions, so every byte may appear only once. The last four pairs take the
    // places that Latin 1 gives to Õ, Û, õ and û.
    static const QHash<char16_t, uchar> t = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
        {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
        {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
        {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
        {0x0150, 0xD5}, {0x0170, 0xDB}, {0x0151, 0xF5}, {0x0171, 0xFB},
    };
    return t;
}

// The reverse of PdfKarakter, needed for the width table. The four Hungarian places come first,
// because the last line would turn them into the Latin 1 letters.
QChar unicodeBajtbol(uchar b)
{
    if (b == 0xD5) return QChar(0x0150);
    if (b == 0xDB) return QChar(0x0170);
    if (b == 0xF5) return QChar(0x0151);
    if (b == 0xFB) return QChar(0x0171);
    if (b >= 0x80 && b <= 0x9F) {
        for (auto it = kulonlegesek().cbegin(); it != kulonlegesek().cend(); ++it)
            if (it.value() == b) return QChar(it.key());
        // Positions without an entry, such as 0x81, are measured as a question mark.
        return QChar(u'?');
    }
    return QChar(char16_t(b));
}

// Nothing is painted on this image; it only gives the font metrics a device with a known
// resolution, independent of the screen. It is built on first use and shared.
const QImage &meroEszkoz()
{
    static const QImage kep = [] {
        QImage k(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeroDpi / 25.4 * 1000.0);
        k.setDotsPerMeterX(dpm);
        k.setDotsPerMeterY(dpm);
        return k;
    }();
    return kep;
}

// Fixed notation with a decimal point whatever the locale; a PDF number may have neither a comma
// nor an exponent.
QByteArray szam(qreal v) { return QByteArray::number(v, 'f', 3); }

// Brackets and the backslash get a backslash, and bytes outside printable ASCII become octal: ő is
// 0xF5 and is written as \365. The code always has three digits, so a digit following it in the
// text is not taken as part of it.
QByteArray pdfSzoveg(const QString &s)
{
    QByteArray r = "(";
    for (QChar c : s) {
        const uchar b = uchar(PdfKarakter(c));
        if (b == '(' || b == ')' || b == '\\') {
            r += '\\';
            r += char(b);
        } else if (b < 0x20 || b > 0x7E) {
            r += '\\';
            r += QByteArray::number(b, 8).rightJustified(3, '0');
        } else {
            r += char(b);
        }
    }
    return r + ')';
}

// `op` chooses what is coloured: "rg" sets the fill, which text uses too, and "RG" the stroke.
QByteArray szin(const QColor &c, const char *op)
{
    return szam(c.redF()) + ' ' + szam(c.greenF()) + ' ' + szam(c.blueF()) + ' ' + op + '\n';
}

// One font of the file: a family in regular, bold, italic or bold italic.
struct Betu {
    QString csalad;
    bool felkover = false;
    bool dolt = false;
    // Held without the slash, which is added where the name is written.
    QByteArray nev;  // /F1 ...
};

// Collects the numbered objects and builds the file from them. A number is the position in the
// list plus one, so objects are never removed or reordered.
class Iro {
public:
    int objektum(const QByteArray &tartalom)
    {
        m_objektumok << tartalom;
        return int(m_objektumok.size());
    }
    // `szam` must be a number already given out by objektum or foglal.
    void csere(int szam, const QByteArray &tartalom) { m_objektumok[szam - 1] = tartalom; }
    // Hands out a number before the content is known. Each one must get its content through csere
    // before fajl is called.
    int foglal() { return objektum(QByteArray()); }
    QByteArray fajl(int katalogus, int info) const
    {
        // The second line is a comment with bytes above 127, which tells transfer programs that
        // the file is binary.
        QByteArray r = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        QList<qsizetype> helyek;
        for (int i = 0; i < m_objektumok.size(); ++i) {
            // The offset is taken just before the object is appended; the reference table needs
            // the exact byte where each one starts.
            helyek << r.size();
            r += QByteArray::number(i + 1) + " 0 obj\n" + m_objektumok[i] + "\nendobj\n";
        }
        const qsizetype xref = r.size();
        // One more than the objects, because entry 0 is the head of the free list.
        r += "xref\n0 " + QByteArray::number(m_objektumok.size() + 1) + "\n0000000000 65535 f \n";
        // Every entry must be exactly 20 bytes long: ten digits, the generation, the letter and a
        // two-character ending. The space before the line break is part of that.
        for (qsizetype h : helyek) r += QByteArray::number(h).rightJustified(10, '0') + " 00000 n \n";
        r += "trailer\n<< /Size " + QByteArray::number(m_objektumok.size() + 1) + " /Root " + QByteArray::number(katalogus)
           + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return r;
    }

private:
    QList<QByteArray> m_objektumok;
};

QByteArray folyam(const QByteArray &adat)
{
    // qCompress puts a four-byte length before the zlib data. FlateDecode expects the zlib data
    // alone, so the prefix is cut off.
    const QByteArray z = qCompress(adat, 6).mid(4);
    return "<< /Length " + QByteArray::number(z.size()) + " /Filter /FlateDecode >>\nstream\n" + z + "\nendstream";
}

} // namespace

// Characters with no place in the encoding become a question mark, one byte for one character, so
// the text keeps its length.
char PdfKarakter(QChar c)
{
    const char16_t u = c.unicode();
    if (const auto it = kulonlegesek().constFind(u); it != kulonlegesek().cend()) return char(it.value());
    // Without this, õ would pass the next line as 0xF5 and be shown as ő.
    if (u == 0xD5 || u == 0xDB || u == 0xF5 || u == 0xFB) return '?';  // their places hold ő, ű, Ő, Ű
    if (u >= 0x20 && u <= 0xFF && !(u >= 0x7F && u <= 0x9F)) return char(u);
    return '?';
}

bool PdfIrasBeagyazasNelkul(const std::vector<RiportOldal> &oldalak, Tajolas t, const QString &fajl,
                            const QString &dokumentumNev, Papir papirFajta)
{
    Iro iro;
    // Pages refer to their parent and to the shared resources before either can be written, so
    // these numbers are reserved first.
    const int katalogus = iro.foglal();
    const int lapok = iro.foglal();
    const int eroforras = iro.foglal();
    const QSizeF papir = PapirMeret(t, papirFajta);
    const qreal magassag = papir.height() * kPtPerMm;

    QList<Betu> betuk;
    // Gives each combination of family, bold and italic one name and adds it on first use. The
    // size is left out, because the text operator carries it.
    auto betuNev = [&](const QFont &f) -> QByteArray {
        for (const Betu &b : betuk)
            if (b.csalad == f.family() && b.felkover == f.bold() && b.dolt == f.italic()) return b.nev;
        betuk.push_back({f.family(), f.bold(), f.italic(), "F" + QByteArray::number(betuk.size() + 1)});
        return betuk.last().nev;
    };

    QList<int> lapObjektumok;
    for (const RiportOldal &o : oldalak) {
        QByteArray c;
        for (const RiportElem &e : o.elemek) {
            // Still measured from the top of the page; each branch subtracts from `magassag` when
            // it writes a vertical position.
            const QRectF r(e.hely.left() * kPtPerMm, e.hely.top() * kPtPerMm, e.hely.width() * kPtPerMm, e.hely.height() * kPtPerMm);
            switch (e.fajta) {
            case RiportElem::Kep:
                // Pictures go only into the embedding writer's files.
                break;
            case RiportElem::Kitoltes:
                // The PDF rectangle starts at its lower left corner, hence the bottom edge: on a
                // page 842 points high, a box ending 100 points from the top starts at 742.
                c += szin(e.szin, "rg") + szam(r.left()) + ' ' + szam(magassag - r.bottom()) + ' ' + szam(r.width()) + ' '
                   + szam(r.height()) + " re f\n";
                break;
            case RiportElem::Vonal: {
                const auto [vonas, kihagyas] = Szaggatas(e.stilus);
                if (vonas > 0) c += '[' + szam(vonas * kPtPerMm) + ' ' + szam(kihagyas * kPtPerMm) + "] 0 d ";
                // A line thinner than 0.1 point is drawn at 0.1, so hairlines stay visible.
                c += szin(e.szin, "RG") + szam(std::max(e.vastagsag * kPtPerMm, 0.1)) + " w " + szam(r.left()) + ' '
                   + szam(magassag - r.top()) + " m " + szam(r.right()) + ' ' + szam(magassag - r.bottom()) + " l S\n";
                // The dash pattern stays in force until it is changed, so later lines would be
                // dashed as well.
                if (vonas > 0) c += "[] 0 d\n";
                break;
            }
            case RiportElem::Szoveg: {
                const QFontMetricsF fm(e.betu, &meroEszkoz());
                const qreal k = 72.0 / kMeroDpi;  // measuring pixels to points
                const qreal meret = e.betu.pointSizeF();
                const qreal fel = fm.ascent() * k, le = fm.descent() * k, sor = fm.lineSpacing() * k;
                const QStringList sorok = e.tordeles ? Tordeles(e.betu, e.szoveg, e.hely.width()) : QStringList{e.szoveg};
                // Height from the top of the first line to the bottom of the last, without the
                // extra gap after it. With ascent 8, descent 2 and spacing 11, one line gives 10
                // and two lines give 21.
                const qreal blokk = sorok.size() * sor - (sor - fel - le);
                qreal y;
                // `y` is the baseline of the first line. In that example a single line aligned to
                // the bottom has its baseline 2 points above the edge, just room for the descent.
                if (e.igazitas & Qt::AlignBottom) y = r.bottom() - blokk + fel;
                else if (e.igazitas & Qt::AlignVCenter) y = r.top() + (r.height() - blokk) / 2 + fel;
                else y = r.top() + fel;
                const QByteArray nev = betuNev(e.betu);
                c += szin(e.szin, "rg");
                // A turned text: every point goes round the box centre (page
                // coordinates grow downwards, the file's upwards).
                const qreal szog = qDegreesToRadians(e.forgatas), cs = std::cos(szog), sn = std::sin(szog);
                const QPointF kp = r.center();
                // Turns a point counter-clockwise and flips it to the file's axis in one step. At
                // 90 degrees a point 10 to the right of the centre ends up 10 above it.
                auto pont = [&](qreal px, qreal py) {
                    const qreal dx = px - kp.x(), dy = py - kp.y();
                    return QPointF(kp.x() + dx * cs + dy * sn, magassag - (kp.y() - dx * sn + dy * cs));
                };
                // Each line is measured and aligned on its own, and the turn is applied to its
                // finished starting point.
                for (const QString &s : sorok) {
                    const qreal w = fm.horizontalAdvance(s) * k;
                    qreal x = r.left();
                    if (e.igazitas & Qt::AlignRight) x = r.right() - w;
                    else if (e.igazitas & Qt::AlignHCenter) x = r.left() + (r.width() - w) / 2;
                    const QPointF a = pont(x, y);
                    // Td only moves the text position; turned text needs the full matrix of Tm,
                    // with the same sine and cosine as `pont`.
                    if (e.forgatas != 0)
                        c += "BT /" + nev + ' ' + szam(meret) + " Tf " + szam(cs) + ' ' + szam(sn) + ' ' + szam(-sn) + ' ' + szam(cs) + ' '
                           + szam(a.x()) + ' ' + szam(a.y()) + " Tm " + pdfSzoveg(s) + " Tj ET\n";
                    else
                        c += "BT /" + nev + ' ' + szam(meret) + " Tf " + szam(a.x()) + ' ' + szam(a.y()) + " Td " + pdfSzoveg(s) + " Tj ET\n";
                    if (e.betu.strikeOut()) {
                        // The position is measured upwards from the baseline, so it is subtracted.
                        // Both ends go through `pont`, which keeps the line on turned text.
                        const qreal ay = y - fm.strikeOutPos() * k;
                        const QPointF v1 = pont(x, ay), v2 = pont(x + w, ay);
                        c += szin(e.szin, "RG") + szam(std::max(fm.lineWidth() * k, 0.3)) + " w " + szam(v1.x()) + ' ' + szam(v1.y()) + " m "
                           + szam(v2.x()) + ' ' + szam(v2.y()) + " l S\n";
                    }
                    y += sor;
                }
                break;
            }
            }
        }
        const int tartalom = iro.objektum(folyam(c));
        lapObjektumok << iro.foglal();
        iro.csere(lapObjektumok.last(), "<< /Type /Page /Parent " + QByteArray::number(lapok) + " 0 R /MediaBox [0 0 "
                                            + szam(papir.width() * kPtPerMm) + ' ' + szam(magassag) + "] /Contents "
                                            + QByteArray::number(tartalom) + " 0 R /Resources " + QByteArray::number(eroforras) + " 0 R >>");
    }

    // Fonts named, not embedded: widths of the codes 32..255 and a descriptor.
    QByteArray betuSzotar = "<< ";
    // Runs after the page loop, because the list is complete only then.
    for (const Betu &b : betuk) {
        QFont f(b.csalad);
        f.setBold(b.felkover);
        f.setItalic(b.dolt);
        // The size is large so that widths keep their precision. At 1200 dpi, 100 points are about
        // 1666.7 pixels, which `k` = 0.6 turns into the 1000 units of a PDF em.
        f.setPointSizeF(100.0);
        f.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF fm(f, &meroEszkoz());
        const qreal k = 72.0 / kMeroDpi * 10.0;  // 100 pt in pixels -> 1000 units
        QByteArray szelessegek = "[";
        // Exactly 224 widths, matching FirstChar and LastChar below; a viewer that substitutes the
        // font still spaces the text by them.
        for (int kod = 32; kod <= 255; ++kod)
            szelessegek += QByteArray::number(qRound(fm.horizontalAdvance(unicodeBajtbol(uchar(kod))) * k)) + ' ';
        szelessegek += ']';
        QByteArray alapNev = b.csalad.toLatin1();
        alapNev.replace(' ', "");
        // The style follows a comma, as in "TimesNewRoman,BoldItalic".
        if (b.felkover || b.dolt) alapNev += QByteArray(",") + (b.felkover ? "Bold" : "") + (b.dolt ? "Italic" : "");
        // Descent is negative here because it lies below the baseline, while Qt reports it as
        // positive. The italic flag value is the upright one plus 64.
        const int leiro = iro.objektum(
            "<< /Type /FontDescriptor /FontName /" + alapNev + " /Flags " + QByteArray(b.dolt ? "98" : "34") + " /FontBBox [-200 "
            + QByteArray::number(qRound(-fm.descent() * k)) + " 1200 " + QByteArray::number(qRound(fm.ascent() * k)) + "] /ItalicAngle "
            + QByteArray(b.dolt ? "-12" : "0") + " /Ascent " + QByteArray::number(qRound(fm.ascent() * k))
            + " /Descent " + QByteArray::number(qRound(-fm.descent() * k)) + " /CapHeight " + QByteArray::number(qRound(fm.capHeight() * k))
            + " /StemV " + QByteArray(b.felkover ? "140" : "80") + " >>");
        // The four codes in Differences are 0xD5, 0xDB, 0xF5 and 0xFB in decimal. They must agree
        // with kulonlegesek, or the Hungarian letters would appear as the Latin 1 ones.
        const int betuObj = iro.objektum(
            "<< /Type /Font /Subtype /TrueType /BaseFont /" + alapNev + " /FirstChar 32 /LastChar 255 /Widths " + szelessegek
            + " /FontDescriptor " + QByteArray::number(leiro) + " 0 R /Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding "
            "/Differences [213 /Ohungarumlaut 219 /Uhungarumlaut 245 /ohungarumlaut 251 /uhungarumlaut] >> >>");
        betuSzotar += '/' + b.nev + ' ' + QByteArray::number(betuObj) + " 0 R ";
    }
    betuSzotar += ">>";
    iro.csere(eroforras, "<< /Font " + betuSzotar + " /ProcSet [/PDF /Text] >>");

    QByteArray gyerekek = "[";
    // The order of the references is the order of the pages in the document.
    for (int l : lapObjektumok) gyerekek += QByteArray::number(l) + " 0 R ";
    gyerekek += ']';
    iro.csere(lapok, "<< /Type /Pages /Kids " + gyerekek + " /Count " + QByteArray::number(lapObjektumok.size()) + " >>");
    iro.csere(katalogus, "<< /Type /Catalog /Pages " + QByteArray::number(lapok) + " 0 R >>");
    // The document name in UTF-16 with its byte order mark.
    QByteArray cim = "<FEFF";
    // Works on UTF-16 units, so a character outside the basic plane is written as its two halves
    // in order; Ő becomes 0150.
    for (QChar ch : dokumentumNev) cim += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    cim += '>';
    const int info = iro.objektum("<< /Title " + cim + " /Creator (Zsebkassza) /Producer (Zsebkassza) >>");

    // All reserved numbers have their content by now.
    const QByteArray tartalom = iro.fajl(katalogus, info);
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed export
    // leaves an existing file intact. A write error also makes commit return false.
    QSaveFile f(fajl);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(tartalom);
    return f.commit();
}

} // namespace zsk
