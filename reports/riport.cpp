/*
 * Turns report pages, held as lists of drawing elements in millimetres, into preview pictures,
 * printer jobs and PDF files. A layout measures, shortens and wraps its texts, then adds elements
 * to a page; one drawing routine replays them in the order they were added, so a fill added after
 * a text covers it. Between picture and printer only the scale from millimetres to pixels differs.
 * Text measures come from one shared high-resolution image, not from the target device. A PDF
 * without embedded fonts leaves this path and goes to a separate writer.
 */
#include "riport.h"

#include "pdfiro.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

namespace zsk {

namespace {

constexpr qreal kMeroDpi = 1200.0;
constexpr qreal kMmPerHuvelyk = 25.4;

// Text is measured on a device of print resolution, so the preview and the
// paper break lines alike.
const QPaintDevice *meroEszkoz()
{
    // Only the resolution of this image matters: 1200 / 25.4 * 1000 rounds to 47244 dots per
    // metre, so font metrics taken on it come out in 1/1200 inch. It is static because the
    // returned pointer must outlive the call.
    static QImage kep = [] {
        QImage k(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(kMeroDpi / kMmPerHuvelyk * 1000.0);
        k.setDotsPerMeterX(dpm);
        k.setDotsPerMeterY(dpm);
        return k;
    }();
    return &kep;
}

// 600 units give 600 * 25.4 / 1200 = 12.7 mm.
inline qreal pontbolMm(qreal pont) { return pont * kMmPerHuvelyk / kMeroDpi; }
inline qreal mmbolPont(qreal mm) { return mm * kMeroDpi / kMmPerHuvelyk; }

} // namespace

QString TajolasKulcs(Tajolas t)
{
    return t == Tajolas::Fekvo ? QStringLiteral("(FEKVO)") : QStringLiteral("(ALLO)");
}

QSizeF PapirMeret(Tajolas t, Papir papir)
{
    const QSizeF allo = papir == Papir::A5 ? QSizeF(148.0, 210.0) : QSizeF(210.0, 297.0);
    return t == Tajolas::Fekvo ? allo.transposed() : allo;
}

// The returned reference lets the caller set further fields, such as wrapping or rotation. It
// points into the vector, so it is valid only until the next element is added.
RiportElem &RiportOldal::szoveg(const QRectF &hely, const QString &s, const QFont &betu, int igazitas)
{
    RiportElem e;
    e.fajta = RiportElem::Szoveg;
    e.hely = hely;
    e.szoveg = s;
    e.betu = betu;
    e.igazitas = igazitas;
    elemek.push_back(std::move(e));
    return elemek.back();
}

RiportElem &RiportOldal::vonal(const QPointF &a, const QPointF &b, qreal vastagsag, const QColor &szin)
{
    RiportElem e;
    e.fajta = RiportElem::Vonal;
    // The rectangle is not normalised: a line running up or to the left has a negative height or
    // width, and topLeft and bottomRight still give back a and b. Normalising it would flip some
    // slanted lines.
    e.hely = QRectF(a, b);
    e.vastagsag = vastagsag;
    e.szin = szin;
    elemek.push_back(std::move(e));
    return elemek.back();
}

void RiportOldal::keret(const QRectF &h, qreal vastagsag, const QColor &szin, Qt::PenStyle stilus)
{
    // The corners are closed by running the sides half a line width further.
    const qreal f = vastagsag / 2;
    // With a 0.4 mm line, a box from 10 to 60 gets horizontal sides from 9.8 to 60.2, which fill
    // the corners beside the vertical ones.
    vonal({h.left() - f, h.top()}, {h.right() + f, h.top()}, vastagsag, szin).stilus = stilus;
    vonal({h.left() - f, h.bottom()}, {h.right() + f, h.bottom()}, vastagsag, szin).stilus = stilus;
    vonal(h.topLeft(), h.bottomLeft(), vastagsag, szin).stilus = stilus;
    vonal(h.topRight(), h.bottomRight(), vastagsag, szin).stilus = stilus;
}

void RiportOldal::kitoltes(const QRectF &hely, const QColor &szin)
{
    RiportElem e;
    e.fajta = RiportElem::Kitoltes;
    e.hely = hely;
    e.szin = szin;
    elemek.push_back(std::move(e));
}

void RiportOldal::kepElem(const QRectF &hely, const QImage &kep)
{
    RiportElem e;
    e.fajta = RiportElem::Kep;
    e.hely = hely;
    e.kep = kep;
    elemek.push_back(std::move(e));
}

QStringList RiportOldal::szovegek() const
{
    QStringList r;
    for (const RiportElem &e : elemek)
        if (e.fajta == RiportElem::Szoveg) r << e.szoveg;
    return r;
}

qreal SzovegSzelesseg(const QFont &betu, const QString &s)
{
    return pontbolMm(QFontMetricsF(betu, meroEszkoz()).horizontalAdvance(s));
}

qreal SorMagassag(const QFont &betu)
{
    return pontbolMm(QFontMetricsF(betu, meroEszkoz()).lineSpacing());
}

qreal AtlagKarakter(const QFont &betu)
{
    return pontbolMm(QFontMetricsF(betu, meroEszkoz()).averageCharWidth());
}

QString Rovidites(const QFont &betu, const QString &s, qreal szelesseg)
{
    const QFontMetricsF fm(betu, meroEszkoz());
    const qreal w = mmbolPont(szelesseg);
    if (fm.horizontalAdvance(s) <= w) return s;
    return fm.elidedText(s, Qt::ElideRight, w);
}

QStringList Tordeles(const QFont &betu, const QString &s, qreal szelesseg)
{
    QStringList r;
    const QFontMetricsF fm(betu, meroEszkoz());
    const qreal w = mmbolPont(szelesseg);
    const auto elfer = [&](const QString &t) { return fm.horizontalAdvance(t) <= w; };
    for (const QString &bekezdes : s.split(u'\n')) {
        QString sor;
        for (QString szo : bekezdes.split(u' ')) {
            const QString proba = sor.isEmpty() ? szo : sor + u' ' + szo;
            // On an empty line a single character is accepted even when it is too wide, as it
            // cannot be cut further.
            if (sor.isEmpty() ? elfer(szo) || szo.size() < 2 : elfer(proba)) {
                sor = proba;
                continue;
            }
            if (!sor.isEmpty()) r << sor;
            // A word wider than the line goes on over the next lines, cut where it fills one.
            while (szo.size() > 1 && !elfer(szo)) {
                // Binary search for the longest prefix that fits. If 4 of 10 characters fit, the
                // bounds go 1..9, 1..4, 3..4, 4..4. Rounding the middle up is needed: at 3..4
                // rounding down would test 3 forever. The lower bound of 1 takes at least one
                // character each round, so the loop ends.
                qsizetype also = 1, felso = szo.size() - 1;
                while (also < felso) {
                    const qsizetype kozep = (also + felso + 1) / 2;
                    if (elfer(szo.left(kozep))) also = kozep;
                    else felso = kozep - 1;
                }
                // A cut after a high surrogate would split a character stored as two units, so it
                // moves back by one.
                if (also > 1 && szo[also - 1].isHighSurrogate()) --also;
                r << szo.left(also);
                szo.remove(0, also);
            }
            // The rest of a cut word opens the next line, and the following words may still join
            // it.
            sor = szo;
        }
        // Runs for empty paragraphs too, so blank lines of the text are kept and even an empty
        // text gives one line.
        r << sor;
    }
    return r;
}

QFont IllesztettBetu(const QFont &betu, const QString &s, qreal szelesseg, qreal minPont)
{
    QFont f = betu;
    qreal pont = betu.pointSizeF();
    // From 10 pt with a minimum of 8.7 the sizes tried are 9.5, 9.0 and 8.7. A font already at or
    // below the minimum comes back unchanged.
    while (pont > minPont && SzovegSzelesseg(f, s) > szelesseg) {
        pont = std::max(minPont, pont - 0.5);
        f.setPointSizeF(pont);
    }
    return f;
}

QFont KodBetu(QFont betu)
{
    betu.setStyleStrategy(QFont::StyleStrategy(betu.styleStrategy() | QFont::PreferNoShaping));
    return betu;
}

QPair<qreal, qreal> Szaggatas(Qt::PenStyle stilus)
{
    switch (stilus) {
    case Qt::DashLine: return {2.0, 1.2};
    case Qt::DotLine: return {0.3, 0.9};
    default: return {0.0, 0.0};
    }
}

QFont Riport::betu(qreal pont, bool felkover) const
{
    // The substitution has to be in place before the font is resolved by its family name.
    BetukeszletBeallitas();
    QFont f(betutipus);
    f.setPointSizeF(pont);
    f.setBold(felkover);
    f.setStyleHint(QFont::Serif);
    // Unhinted outlines keep widths the same on screen and paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void BetukeszletBeallitas()
{
    // The static initialiser does the work on the first call; later calls only pass over it.
    static const bool kesz = [] {
        const QString palatino = PalatinoNev();
        const QString pagella = QStringLiteral("TeX Gyre Pagella");
        if (!QFontDatabase::hasFamily(palatino) && QFontDatabase::hasFamily(pagella))
            QFont::insertSubstitution(palatino, pagella);
        return true;
    }();
    Q_UNUSED(kesz);
}

void OldalRajzolas(QPainter &p, const RiportOldal &oldal, qreal k)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont *utolsoBetu = nullptr;
    QColor tollSzin;
    for (const RiportElem &e : oldal.elemek) {
        // Width and height keep their sign here, which lines depend on.
        const QRectF r(e.hely.left() * k, e.hely.top() * k, e.hely.width() * k, e.hely.height() * k);
        switch (e.fajta) {
        case RiportElem::Kitoltes:
            p.fillRect(r, e.szin);
            break;
        case RiportElem::Kep:
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(r, e.kep);
            p.restore();
            break;
        case RiportElem::Vonal: {
            QPen toll(e.szin);
            // Thin lines stay visible at small scales: 0.2 mm at 2 pixels per mm would be 0.4
            // pixels and is raised to 0.5.
            toll.setWidthF(std::max(e.vastagsag * k, 0.5));
            // Flat caps end a line exactly at its coordinates; the box outline adds its own corner
            // extension, and wider caps would also eat into the dash gaps.
            toll.setCapStyle(Qt::FlatCap);
            if (const auto [vonas, kihagyas] = Szaggatas(e.stilus); vonas > 0) {
                // Qt counts dashes in line widths.
                const qreal w = toll.widthF();
                // A 2 mm dash at 4 pixels per mm with a 0.8 pixel pen is 2 * 4 / 0.8 = 10 widths.
                // Dividing by the pen's real width keeps the length right when the minimum
                // applied.
                toll.setDashPattern({vonas * k / w, kihagyas * k / w});
            }
            p.setPen(toll);
            p.drawLine(r.topLeft(), r.bottomRight());
            // The line left its own pen on the painter, so the remembered text colour is dropped
            // and the next text sets its pen again.
            tollSzin = QColor();
            break;
        }
        case RiportElem::Szoveg:
            if (!utolsoBetu || !(*utolsoBetu == e.betu)) {
                p.setFont(e.betu);
                utolsoBetu = &e.betu;
            }
            if (tollSzin != e.szin) {
                p.setPen(e.szin);
                tollSzin = e.szin;
            }
            if (e.forgatas != 0) {
                p.save();
                p.translate(r.center());
                // QPainter turns clockwise for positive angles, hence the minus sign. The origin
                // is at the box centre now, so the text box is laid around zero.
                p.rotate(-e.forgatas);
                p.drawText(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()),
                           e.igazitas | (e.tordeles ? Qt::TextWordWrap : Qt::TextSingleLine), e.szoveg);
                p.restore();
            } else {
                p.drawText(r, e.igazitas | (e.tordeles ? Qt::TextWordWrap : Qt::TextSingleLine), e.szoveg);
            }
            break;
        }
    }
    p.restore();
}

QImage OldalKep(const RiportOldal &oldal, Tajolas t, qreal dpi, Papir papir)
{
    const QSizeF mm = PapirMeret(t, papir);
    const qreal k = dpi / kMmPerHuvelyk;
    QImage kep(qMax(1, qRound(mm.width() * k)), qMax(1, qRound(mm.height() * k)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / kMmPerHuvelyk * 1000.0);
    // Fonts are sized in points, so the picture must carry the same resolution as the scale k, or
    // texts would not match their boxes.
    kep.setDotsPerMeterX(dpm);
    kep.setDotsPerMeterY(dpm);
    kep.fill(Qt::white);
    QPainter p(&kep);
    OldalRajzolas(p, oldal, k);
    return kep;
}

namespace {

void papirBeallitas(QPrinter &ny, Tajolas t, Papir papir)
{
    ny.setFullPage(true);
    ny.setPageLayout(QPageLayout(QPageSize(papir == Papir::A5 ? QPageSize::A5 : QPageSize::A4),
                                 t == Tajolas::Fekvo ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

bool OldalakNyomtatasa(QPrinter &ny, const std::vector<RiportOldal> &oldalak, Tajolas t, const QList<int> &oldalSzamok,
                       Papir papir)
{
    papirBeallitas(ny, t, papir);
    QList<int> sorrend = oldalSzamok;
    // An empty list means all pages. A selection that matches no page also yields an empty list,
    // so it must be caught with OldalValasztasHiba beforehand.
    if (sorrend.isEmpty())
        for (int i = 1; i <= int(oldalak.size()); ++i) sorrend << i;
    QPainter p;
    if (!p.begin(&ny)) return false;
    const qreal k = ny.resolution() / kMmPerHuvelyk;
    bool elso = true;
    for (int szam : sorrend) {
        if (szam < 1 || szam > int(oldalak.size())) continue;
        // A new page starts only between drawn pages; numbers out of range are skipped without
        // leaving a blank sheet.
        if (!elso && !ny.newPage()) {
            p.end();
            return false;
        }
        elso = false;
        OldalRajzolas(p, oldalak[size_t(szam - 1)], k);
    }
    return p.end();
}

bool PdfIras(const std::vector<RiportOldal> &oldalak, Tajolas t, const QString &fajl, bool beagyazas,
             const QString &dokumentumNev, Papir papir)
{
    if (!beagyazas) return PdfIrasBeagyazasNelkul(oldalak, t, fajl, dokumentumNev, papir);
    QPrinter ny(QPrinter::HighResolution);
    ny.setOutputFormat(QPrinter::PdfFormat);
    ny.setOutputFileName(fajl);
    ny.setDocName(dokumentumNev);
    ny.setCreator(QStringLiteral("Zsebkassza"));
    return OldalakNyomtatasa(ny, oldalak, t, {}, papir);
}

QList<int> OldalValasztasLista(const QString &valasztas, int oldalakSzama)
{
    QList<int> r;
    const QString v = valasztas.trimmed();
    if (v.isEmpty()) {
        for (int i = 1; i <= oldalakSzama; ++i) r << i;
        return r;
    }
    int tol = 1, ig = oldalakSzama;
    bool ok = true;
    if (const qsizetype p = v.indexOf(u'-'); p >= 0) {
        const QString a = v.left(p).trimmed();
        const QString b = v.mid(p + 1).trimmed();
        if (!a.isEmpty()) tol = a.toInt(&ok);
        // The second bound is read only if the first was a number, as toInt would otherwise
        // overwrite the failure in ok.
        if (ok && !b.isEmpty()) ig = b.toInt(&ok);
    } else {
        tol = ig = v.toInt(&ok);
    }
    if (!ok) return r;
    // In a document of 4 pages "3-5" gives 3 and 4, while "5-3" gives nothing. A missing bound
    // keeps its default, so "-" selects all pages.
    for (int i = std::max(1, tol); i <= std::min(ig, oldalakSzama); ++i) r << i;
    return r;
}

QString OldalValasztasHiba(const QString &valasztas, int oldalakSzama)
{
    // A blank selection means all pages and is never an error, even for a document without pages.
    if (valasztas.trimmed().isEmpty() || !OldalValasztasLista(valasztas, oldalakSzama).isEmpty()) return {};
    return QStringLiteral("A megadott nyomtatandó oldalak (") + valasztas.trimmed() + QStringLiteral(") nem szerepelnek a dokumentumban, amely ")
        + QString::number(oldalakSzama) + QStringLiteral(" oldalból áll!\nKérem, adjon meg érvényes oldaltartományt a Beállítások ablakban!");
}

QString OldalSzamSzoveg(int oldal, int oldalak)
{
    return QString::number(oldal) + u'/' + QString::number(oldalak) + QStringLiteral(" oldal");
}

} // namespace zsk
