/*
 * Turns cash vouchers into printed pages, one band for each copy of a voucher.
 * BizonylatRiportElokeszites() loads the company settings and the desk's data into the report,
 * then BizonylatGyujto::hozzaad() appends vouchers with their formed numbers; the settings must
 * come first, because the collector reads them to decide on the recorder's name. oldalak() works
 * out how many bands a page holds, keeps the copies of a voucher together where they fit and has
 * savRajzolas() draw each band. Texts of varying length go through illesztett(), which shrinks,
 * wraps or shortens them to their box.
 */
#include "bizonylatnyomtatas.h"

#include "penztar.h"
#include "regiszter.h"
#include "sorszam.h"
#include "szambetuvel.h"

#include "db/beallitasok.h"
#include "db/munkamenet.h"
#include "db/rekord.h"
#include "db/sema.h"
#include "db/szoveg.h"
#include "settings/szinsema.h"

#include <cmath>

namespace zsk {

namespace {

// The setting is on when its trimmed text is exactly "1"; "true" or "01" counts as off. The key is
// decoded as UTF-8 because the setting names carry accented letters, while the defaults are plain
// digits.
bool flag(Kapcsolat &k, const char *kulcs, const char *alap)
{
    return BeallitasOlvasas(k, QString::fromUtf8(kulcs), QString::fromLatin1(alap)).trimmed() == u"1";
}

constexpr qreal kMinPont = 5.0;      // below this nothing is legible on paper
constexpr qreal kCimkeMag = 3.0;     // caption strip at the top of a box

// Break opportunities: after a blank (dropped) and after a hyphen (kept), so
// the amount in words breaks between its groups.
QStringList sorokra(const QFont &f, const QString &s, qreal szel)
{
    // Each piece keeps its closing blank or hyphen, so joining the pieces gives back the text
    // unchanged: "száz-két forint" becomes "száz-", "két " and "forint".
    QStringList darabok;
    QString d;
    for (QChar c : s) {
        d += c;
        if (c == u' ' || c == u'-') {
            darabok << d;
            d.clear();
        }
    }
    if (!d.isEmpty()) darabok << d;
    QStringList sorok;
    QString sor;
    for (const QString &darab : darabok) {
        const QString proba = sor + darab;
        // Measured without the trailing blank, which is dropped at the line's end. A single piece
        // wider than the limit still gets a line of its own, so the caller has to check the widths
        // again.
        if (!sor.isEmpty() && SzovegSzelesseg(f, proba.trimmed()) > szel) {
            sorok << sor.trimmed();
            sor = darab;
        } else {
            sor = proba;
        }
    }
    // The result holds at least one line, an empty one when the text is blank.
    if (!sor.trimmed().isEmpty() || sorok.isEmpty()) sorok << sor.trimmed();
    return sorok;
}

// A value in its box: one line, made smaller down to `minEgy` points when
// needed; then wrapped onto as many lines as the box holds, again smaller
// step by step. What does not fit even at the smallest size ends in "…", so
// nothing is cut off unseen.
void illesztett(RiportOldal &o, const QRectF &doboz, const QString &s, const QFont &betu, int igazitas, const QColor &szin,
                qreal minEgy)
{
    if (s.isEmpty()) return;
    // The shrinking on one line stops at minEgy, so the text may still be too wide; the
    // measurement below decides whether it has to wrap.
    const QFont egy = IllesztettBetu(betu, s, doboz.width(), minEgy);
    if (SzovegSzelesseg(egy, s) <= doboz.width()) {
        o.szoveg(doboz, s, egy, igazitas).szin = szin;
        return;
    }
    QFont f = betu;
    // Wrapping starts again from the full size, since two larger lines may fit where a single line
    // would have to go below minEgy. From 9.5 points the loop tries 9.5, 9.0 and so on down to
    // 5.0, and takes the first size that fits.
    for (qreal pont = betu.pointSizeF(); pont >= kMinPont; pont -= 0.5) {
        f.setPointSizeF(pont);
        const qreal sorMag = SorMagassag(f);
        // The extra 0.01 mm keeps a box of exactly two line heights from being counted as one
        // after the floating-point division.
        const int fer = int((doboz.height() + 0.01) / sorMag);
        // With room for one line this size cannot wrap; a smaller one may make room for two.
        if (fer < 2) continue;
        const QStringList sorok = sorokra(f, s, doboz.width());
        if (sorok.size() > fer) continue;
        // The line count alone is not enough: a long word without a blank or hyphen can overrun
        // the width even on its own line.
        bool mind = true;
        for (const QString &sor : sorok) mind = mind && SzovegSzelesseg(f, sor) <= doboz.width();
        if (!mind) continue;
        const qreal blokk = sorok.size() * sorMag;
        // The block of lines is centred vertically here. Each line then gets its own strip, so
        // only the horizontal part of the requested alignment is passed on.
        qreal y = doboz.top() + (doboz.height() - blokk) / 2;
        const int vizszintes = igazitas & Qt::AlignHorizontal_Mask;
        for (const QString &sor : sorok) {
            o.szoveg({doboz.left(), y, doboz.width(), sorMag}, sor, f, vizszintes | Qt::AlignVCenter).szin = szin;
            y += sorMag;
        }
        return;
    }
    // The smallest size and still too long: as many lines as the box holds, the last one cut with "…".
    f.setPointSizeF(kMinPont);
    const qreal sorMag = SorMagassag(f);
    // A box lower than one line still counts as one, which keeps fer - 1 below from going
    // negative.
    const int fer = std::max(1, int((doboz.height() + 0.01) / sorMag));
    QStringList sorok = sorokra(f, s, doboz.width());
    if (sorok.size() > fer) {
        // With room for two lines and four wrapped ones, the first stays and the other three are
        // joined into the second, which Rovidites() then cuts to the width.
        QStringList maradek = sorok.mid(fer - 1);
        sorok = sorok.mid(0, fer - 1);
        sorok << maradek.join(u' ');
    }
    const qreal blokk = sorok.size() * sorMag;
    qreal y = doboz.top() + (doboz.height() - blokk) / 2;
    for (const QString &sor : sorok) {
        o.szoveg({doboz.left(), y, doboz.width(), sorMag}, Rovidites(f, sor, doboz.width()), f,
                 (igazitas & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter)
            .szin = szin;
        y += sorMag;
    }
}

} // namespace

// " 2 " gives 2, while "0", "12", "x" and an empty text give alap. The same limits are applied
// again in oldalak(), because the report's fields can also be set directly.
int PeldanySzam(const QString &s, int alap)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 9 ? v : alap;
}

BizonylatNyomtatasBeallitas BizonylatNyomtatasBeallitas::betoltes(Kapcsolat &k)
{
    BizonylatNyomtatasBeallitas b;
    b.papir = BeallitasOlvasas(k, QStringLiteral("Zsebkassza papírtípus"), QStringLiteral("A4")).trimmed() == u"A4" ? Papir::A4
                                                                                                              : Papir::A5;
    b.bevetelPeldany = PeldanySzam(BeallitasOlvasas(k, QStringLiteral("Zsebkassza bevételi példány"), QStringLiteral("3")), 3);
    b.kiadasPeldany = PeldanySzam(BeallitasOlvasas(k, QStringLiteral("Zsebkassza kiadási példány"), QStringLiteral("2")), 2);
    b.arfolyam = flag(k, "Árfolyamok nyomtatása", "1");
    b.koltsegvetesi = flag(k, "Költségvetési szerv formátum", "0");
    b.keszito = flag(k, "Keszito nyomtatása a bizonylaton", "0");
    // The default "3" leaves the stretched layout off. Values other than "1" are not used as a
    // number: the bands per page then follow from the paper and margins in savokOldalankent().
    b.egyLapon = BeallitasOlvasas(k, QStringLiteral("Bizonylatok száma egy lapon"), QStringLiteral("3")).trimmed() == u"1";
    return b;
}

Bizonylat BizonylatRegiszterSorbol(const RegiszterSor &s, int penztarId)
{
    Bizonylat b;
    b.id = s.id;
    b.tipus = QString(s.tipus);
    b.sorszam = s.sorszam;
    b.datum = s.datum;
    b.ugyfelnev = s.ugyfelnev;
    // The register row keeps its items in parallel arrays, so the same index has to be used in all
    // four. The braces fill the item by position: voucher number, title, text, amount.
    for (size_t i = 0; i < 3; ++i) b.tetelek[i] = {s.bizonylatszam[i], s.jogcim[i], s.szoveg[i], s.osszeg[i]};
    // The row has separate amounts for receipts and expenses; the voucher's type picks the one
    // that becomes its total.
    b.osszesen = b.bevetel() ? s.bevetel : s.kiadas;
    b.melleklet = s.melleklet;
    b.rontott = s.rontott;
    b.felhasznalonev = s.felhasznalonev;
    b.buildno = s.buildno;
    b.penztarId = penztarId;
    b.arfolyam = s.arfolyam;
    return b;
}

QString ProgramNevSor() { return QStringLiteral("ORBIVANTEX Zsebkassza Standard ") + ProgramVerzio(); }

void BizonylatRiportElokeszites(BizonylatRiport &r, Kapcsolat &ceges, const Bejelentkezes &be, const Penztar &p)
{
    r.nyomtatas = BizonylatNyomtatasBeallitas::betoltes(ceges);
    r.penztarNev = p.megnevezes.trimmed();
    r.penznem = p.penznem;
    r.tizedesek = p.tizedesek;
    // Decides what the band shows under the item table: the cash rounding for forint, the exchange
    // rate for other currencies.
    r.forint = ForintPenznem(p.penznem);
    r.cegnev = be.cegnev;
    r.programSor = ProgramNevSor();
    r.bevetelSzin = AktualisSzinsema().szin(Szin::BevetelBizonylatBrush);
    r.kiadasSzin = AktualisSzinsema().szin(Szin::KiadasBizonylatBrush);
    // The copies are laid out as bands of their own by oldalak(), with a count for each voucher
    // type, so the report's general copy count is put to one and does not multiply them.
    r.beallitas.peldany = 1;
}

void BizonylatGyujto::hozzaad(const Bizonylat &b)
{
    NyomtatottBizonylat v;
    v.b = b;
    // Without a positive number and a valid date the displayed number stays empty: the band then
    // prints a bare "No. " and BizonylatDokumentumNev() leaves out the brackets.
    if (b.sorszam > 0 && b.datum.isValid()) v.sorszam = SorszamFormatum(b.tipus, b.sorszam, m_p.elotag, m_p.kulonSorszam, b.datum);
    if (m_r.nyomtatas.keszito && !b.felhasznalonev.trimmed().isEmpty()) {
        // A list usually repeats a few login names, so each name is looked up in the system
        // database once and then taken from the hash. An empty answer is remembered as well.
        auto it = m_nevek.constFind(b.felhasznalonev);
        if (it == m_nevek.cend()) it = m_nevek.insert(b.felhasznalonev, TeljesNev(m_rendszer, b.felhasznalonev));
        v.keszito = *it;
    }
    m_r.bizonylatok.push_back(std::move(v));
}

QString BizonylatDokumentumNev(const Bizonylat &b, const QString &sorszam)
{
    const QString cim = b.bevetel() ? QStringLiteral("Bevételi pénztárbizonylat") : QStringLiteral("Kiadási pénztárbizonylat");
    return sorszam.isEmpty() ? cim : cim + QStringLiteral(" (") + sorszam + u')';
}

QString ListaBizonylatNyomtatasAkadaly(bool bevetelJog, bool kiadasJog, const RegiszterSzures &sz)
{
    const bool csakKiadas = sz.kiadas && !sz.bevetel;
    const bool csakBevetel = sz.bevetel && !sz.kiadas;
    // Each half asks for one right or for a filter that excludes the other type. With only the
    // receipt right, a filter for receipts alone passes; with both types or neither selected the
    // second half fails and the refusal is returned.
    if ((bevetelJog || csakKiadas) && (kiadasJog || csakBevetel)) return {};
    return QStringLiteral("A megadott szűrőfeltételek alapján a nyomtatáshoz nincs jogosultsága!");
}

void BizonylatRiport::elrendezesMargok(Margok &m) const
{
    // Only the vertical margins are replaced; the left and right ones stay as they were and set
    // the band's width in oldalak(). A4 needs the full height, since three bands of 99 mm are
    // exactly 297 mm.
    m.also = 0;
    m.felso = nyomtatas.papir == Papir::A5
        // round((148 - 99) / 2) with halves to the even neighbour: 24
        ? int(std::nearbyint((PapirMeret(Tajolas::Fekvo, Papir::A5).height() - SavMagassag) / 2))
        : 0;
}

int BizonylatRiport::savokOldalankent() const
{
    if (nyomtatas.papir == Papir::A5 || nyomtatas.egyLapon) return 1;
    // With zero margins 297 / 99 gives three bands, and the 0.01 mm below guards that exact fit
    // against rounding. Even 1 mm of vertical margin leaves 296 mm and so two bands.
    const qreal hasznos = PapirMeret(tajolas(), papir()).height() - beallitas.margok.felso - beallitas.margok.also;
    return std::max(1, int((hasznos + 0.01) / SavMagassag));
}

std::vector<RiportOldal> BizonylatRiport::oldalak() const
{
    const QSizeF lap = PapirMeret(tajolas(), papir());
    const Margok &m = beallitas.margok;
    // Wide side margins cannot press the band below 60 mm.
    const qreal bal = m.bal, szel = std::max(60.0, lap.width() - m.bal - m.jobb);
    const int savok = savokOldalankent();
    const bool nyujtott = nyomtatas.papir == Papir::A4 && nyomtatas.egyLapon;
    // A stretched band takes the height between the margins but is never lower than a normal one,
    // which its fixed layout needs.
    const qreal magassag = nyujtott ? std::max(SavMagassag, lap.height() - m.felso - m.also) : SavMagassag;
    // The cutting line belongs to A4 bands; a stretched band ends at the paper's edge.
    const bool vago = nyomtatas.papir == Papir::A4 && !nyujtott;

    std::vector<RiportOldal> oldalak;
    // Starting at "page full" makes the first copy open the first page, with no special case for
    // it. Without vouchers the loop does not run and the result has no pages.
    int sav = savok;  // the next band's place on the page
    for (const NyomtatottBizonylat &v : bizonylatok) {
        // The clamp guarantees at least one band for each voucher, whatever the settings fields
        // hold.
        const int peldany = std::clamp(v.b.bevetel() ? nyomtatas.bevetelPeldany : nyomtatas.kiadasPeldany, 1, 9);
        // The copies of one voucher go on one sheet: those that do not fit in
        // the rest of this page start on the next one (more copies than a page
        // holds start on a page of their own).
        if (sav > 0 && savok - sav < peldany) sav = savok;
        // With three bands to a page and two copies each, the first voucher fills bands 0 and 1;
        // one band is left, too few for the next voucher, which starts a new page. Five copies on
        // an empty page run on as three and two, and a following single copy may take the band
        // left over.
        for (int i = 0; i < peldany; ++i) {
            if (sav == savok) {
                oldalak.emplace_back();
                // Only an estimate of the elements a band needs, to spare reallocations; a band
                // may add more.
                oldalak.back().elemek.reserve(size_t(savok) * 90);
                sav = 0;
            }
            // On A4 without margins the bands start at 0, 99 and 198 mm. The third one ends at 297
            // mm, the paper's edge, so it gets no cutting line, while the first two do.
            const QRectF hely(bal, m.felso + sav * magassag, szel, magassag);
            // No cutting line on the paper's edge.
            savRajzolas(oldalak.back(), hely, v, vago && hely.bottom() < lap.height() - 1.0);
            ++sav;
        }
    }
    return oldalak;
}

void BizonylatRiport::savRajzolas(RiportOldal &o, const QRectF &sav, const NyomtatottBizonylat &v, bool vagovonal) const
{
    const Bizonylat &b = v.b;
    const bool bev = b.bevetel();
    const bool kv = nyomtatas.koltsegvetesi;
    const QColor szin = bev ? bevetelSzin : kiadasSzin;
    const QColor fekete = Qt::black;
    const qreal x0 = sav.left(), y0 = sav.top(), w = sav.width();
    const qreal jobb = x0 + w;

    const QFont cegBetu = betu(10.5, true);
    const QFont cimke = betu(7);
    const QFont ertek = betu(9.5);
    const QFont ertekF = betu(10, true);
    const QFont fejBetu = betu(7.5, true);
    const QFont sorBetu = betu(8.5);
    const QFont aprob = betu(6);
    QFont dolt = betu(9.5);
    dolt.setItalic(true);

    auto szoveg = [&](const QRectF &r, const QString &s, const QFont &f, int ig, const QColor &c) { o.szoveg(r, s, f, ig).szin = c; };
    auto vonal = [&](QPointF a, QPointF bp, qreal vast = 0.2) { o.vonal(a, bp, vast, szin); };
    // A box with its caption at the top left; the value area below it.
    auto doboz = [&](const QRectF &r, const QString &felirat) {
        o.keret(r, 0.25, szin);
        // From the top: the accents of capitals stay clear of the frame.
        szoveg({r.left() + 1.2, r.top() + 0.65, r.width() - 2.4, kCimkeMag - 0.65}, felirat, cimke, Qt::AlignLeft | Qt::AlignTop, szin);
        // The value area leaves out the 3 mm caption strip and 0.4 mm at the bottom: a box 8.6 mm
        // high keeps 5.2 mm for its value.
        return QRectF(r.left() + 1.5, r.top() + kCimkeMag, r.width() - 3.0, r.height() - kCimkeMag - 0.4);
    };
    const QString osszeg = SzamSzoveg(b.osszesen, tizedesek);

    // Spoiled: underneath everything, so the texts stay readable through it.
    if (b.rontott) {
        QFont nagy = betu(72, true);
        RiportElem &e = o.szoveg({x0, y0 + 30, w, 40}, QStringLiteral("LERONTVA"), nagy, Qt::AlignCenter);
        e.szin = QColor(0xC0, 0xC0, 0xC0);
        e.forgatas = 8;
    }

    // Company, desk, number and currency. Printers leave the outer 4-5 mm of
    // the paper blank: the band's contents keep 5 mm from its top and bottom.
    qreal y = y0 + 5.0;
    illesztett(o, {x0, y, w * 0.64, 5.0}, cegnev, cegBetu, Qt::AlignLeft | Qt::AlignVCenter, szin, 7);
    const QString szam = QStringLiteral("No. ") + v.sorszam;
    illesztett(o, {x0 + w * 0.64, y, w * 0.36, 5.0}, szam, betu(11, true), Qt::AlignRight | Qt::AlignVCenter, szin, 6);
    y += 5.0;
    const QString penznemCimke = QStringLiteral("Pénznem: ");
    // The currency block at the right is measured first, so that the desk's name can use the rest
    // of the line, less a gap of 6 mm.
    const qreal pnSzel = SzovegSzelesseg(ertek, penznem) + 0.5;
    const qreal pcSzel = SzovegSzelesseg(sorBetu, penznemCimke);
    illesztett(o, {x0, y, w - pnSzel - pcSzel - 6, 4.2}, penztarNev, sorBetu, Qt::AlignLeft | Qt::AlignVCenter, szin, 6);
    // The label's width was measured with its trailing blank but is drawn without it; the blank's
    // width becomes the gap before the currency.
    szoveg({jobb - pnSzel - pcSzel, y, pcSzel, 4.2}, penznemCimke.trimmed(), sorBetu, Qt::AlignLeft | Qt::AlignVCenter, szin);
    szoveg({jobb - pnSzel, y, pnSzel, 4.2}, penznem, betu(9.5, true), Qt::AlignRight | Qt::AlignVCenter, fekete);
    y += 4.2;

    // The title.
    const QString cim = bev ? (kv ? QStringLiteral("Bevételi pénztárbizonylat költségvetési szervek részére")
                                  : QStringLiteral("BEVÉTELI PÉNZTÁRBIZONYLAT"))
                            : (kv ? QStringLiteral("Kiadási pénztárbizonylat költségvetési szervek részére")
                                  : QStringLiteral("KIADÁSI PÉNZTÁRBIZONYLAT"));
    const QFont cimBetu = betu(kv ? 11 : 14, true);
    szoveg({x0, y + 0.3, w, 7.0}, cim, cimBetu, Qt::AlignCenter, szin);
    y += 7.5;

    // Partner and date; total and the amount in words.
    const qreal keltSzel = 44.0;
    QRectF ertekHely = doboz({x0, y, w - keltSzel, 8.6},
                             bev ? QStringLiteral("Összeg befizetőjének neve:") : QStringLiteral("Összeg átvevőjének neve:"));
    illesztett(o, ertekHely, b.ugyfelnev, ertekF, Qt::AlignLeft | Qt::AlignVCenter, szin, 7.5);
    ertekHely = doboz({jobb - keltSzel, y, keltSzel, 8.6}, QStringLiteral("Kelt:"));
    szoveg(ertekHely, b.datum.toString(RovidDatumFormatum()), ertekF, Qt::AlignCenter, szin);
    y += 8.6;
    const qreal osszegSzel = 56.0;
    ertekHely = doboz({x0, y, osszegSzel, 9.6}, bev ? QStringLiteral("Befizetett összeg:") : QStringLiteral("Átvett összeg:"));
    illesztett(o, ertekHely, osszeg, betu(12, true), Qt::AlignRight | Qt::AlignVCenter, szin, 7);
    ertekHely = doboz({x0 + osszegSzel, y, w - osszegSzel, 9.6}, QStringLiteral("Összeg szöveggel:"));
    illesztett(o, ertekHely, u'*' + SzamBetuvel(b.osszesen) + u'*', dolt, Qt::AlignLeft | Qt::AlignVCenter, fekete, 7.5);
    y += 9.6 + 1.3;

    // The item table.
    const QString osszegFej = QStringLiteral("Összeg (") + penznem + u')';
    // The 0.0 is a placeholder: the text column gets what the fixed columns leave. They take 126
    // mm, so a band 190 mm wide has 64 mm for the text.
    const qreal oszlop[] = {40.0, 34.0, 19.0, 0.0, 33.0};
    qreal szelek[5];
    for (int i = 0; i < 5; ++i) szelek[i] = oszlop[i];
    szelek[3] = w - (oszlop[0] + oszlop[1] + oszlop[2] + oszlop[4]);
    qreal xs[6];
    xs[0] = x0;
    for (int i = 0; i < 5; ++i) xs[i + 1] = xs[i] + szelek[i];
    const QString fejek[] = {QStringLiteral("Kp. forg. jogcím"), QStringLiteral("Bizonylatszám"), QStringLiteral("Kontírsz."),
                             QStringLiteral("Szöveg"), osszegFej};
    const qreal fejMag = 4.6, sorMag = 5.2;
    // The height is fixed at 4.6 + 3 * 5.2 = 20.2 mm, since the three rows are drawn even when
    // items are empty.
    const qreal tablaTeteje = y, tablaAlja = y + fejMag + 3 * sorMag;
    for (int i = 0; i < 5; ++i)
        illesztett(o, {xs[i] + 1.0, y, szelek[i] - 2.0, fejMag}, fejek[i], fejBetu, Qt::AlignCenter, szin, 5.5);
    o.keret({x0, tablaTeteje, w, tablaAlja - tablaTeteje}, 0.25, szin);
    vonal({x0, y + fejMag}, {jobb, y + fejMag}, 0.25);
    for (int i = 1; i < 5; ++i) vonal({xs[i], tablaTeteje}, {xs[i], tablaAlja});
    y += fejMag;
    for (size_t t = 0; t < 3; ++t) {
        if (t > 0) o.vonal({x0, y}, {jobb, y}, 0.1, szin).stilus = Qt::DotLine;
        const BizonylatTetel &tt = b.tetelek[t];
        // An empty item leaves its row blank, so the other items keep their places. The
        // "Kontírsz." column gets no value in any row.
        if (!tt.ures()) {
            const int bal = Qt::AlignLeft | Qt::AlignVCenter;
            illesztett(o, {xs[0] + 1.2, y, szelek[0] - 2.4, sorMag}, tt.jogcim, sorBetu, bal, szin, 6);
            illesztett(o, {xs[1] + 1.2, y, szelek[1] - 2.4, sorMag}, tt.bizonylatszam, sorBetu, bal, szin, 6);
            illesztett(o, {xs[3] + 1.2, y, szelek[3] - 2.4, sorMag}, tt.szoveg, sorBetu, bal, szin, 6.5);
            illesztett(o, {xs[4] + 1.2, y, szelek[4] - 2.4, sorMag}, SzamSzoveg(tt.osszeg, tizedesek), sorBetu,
                       Qt::AlignRight | Qt::AlignVCenter, szin, 6);
        }
        y += sorMag;
    }

    // Total, rounding or rate, attachments.
    y = tablaAlja;
    const qreal osszRes = 5.2;
    szoveg({xs[3], y, szelek[3] - 1.5, osszRes}, QStringLiteral("Összesen:"), betu(9, true), Qt::AlignRight | Qt::AlignVCenter, szin);
    illesztett(o, {xs[4] + 1.2, y, szelek[4] - 2.4, osszRes}, osszeg, betu(9.5, true), Qt::AlignRight | Qt::AlignVCenter, szin, 6);
    vonal({xs[4], y + osszRes}, {jobb, y + osszRes}, 0.25);
    vonal({xs[4], y + osszRes + 0.6}, {jobb, y + osszRes + 0.6}, 0.25);
    // The stored total may differ from the sum of the items by the cash rounding, which is worked
    // out again from the two.
    const Penz tetelek = b.tetelek[0].osszeg + b.tetelek[1].osszeg + b.tetelek[2].osszeg;
    QString kiegCimke, kiegErtek;
    QColor kiegSzin = szin;
    if (forint) {
        // Items of 1232 with a total of 1230 give -2, printed in black. A difference below one
        // unit is cut to zero and nothing is shown.
        const Penz kerekites = Penz::egeszbol((b.osszesen - tetelek).egeszResz());
        if (!kerekites.nulla()) {
            kiegCimke = QStringLiteral("Kerekítés:");
            kiegErtek = SzamSzoveg(kerekites, tizedesek);
            kiegSzin = fekete;
        }
    } else if (nyomtatas.arfolyam && b.arfolyam > 0) {
        kiegCimke = QStringLiteral("Árfolyam:");
        kiegErtek = ArfolyamSzoveg(b.arfolyam);
    }
    if (!kiegCimke.isEmpty()) {
        // The two middle columns are 53 mm wide together: the label ends at 29 mm and the value
        // starts at 30, which leaves 1 mm between them.
        const qreal kx = xs[1];
        szoveg({kx, y, szelek[1] + szelek[2] - 24.0, osszRes}, kiegCimke, sorBetu, Qt::AlignRight | Qt::AlignVCenter, szin);
        szoveg({kx + szelek[1] + szelek[2] - 23.0, y, 23.0, osszRes}, kiegErtek, betu(8.5, true), Qt::AlignLeft | Qt::AlignVCenter, kiegSzin);
    }
    // Label and count stay within the first column: the count's field ends at 39.5 mm of its 40.
    szoveg({x0 + 1.2, y, 26.0, osszRes}, QStringLiteral("Melléklet (db):"), sorBetu, Qt::AlignLeft | Qt::AlignVCenter, szin);
    szoveg({x0 + 27.5, y, 12.0, osszRes}, QString::number(b.melleklet), betu(9, true), Qt::AlignLeft | Qt::AlignVCenter, szin);
    y += osszRes + 1.3;

    // Signatures of the office.
    const QString alairasok[] = {kv ? QStringLiteral("Érvényesítő:") : QStringLiteral("Kiállító:"), QStringLiteral("Könyvelő:"),
                                 kv ? QStringLiteral("Ellenőr (ellenjegyző:)") : QStringLiteral("Ellenőr:"),
                                 QStringLiteral("Pénztáros:"), QStringLiteral("Utalványozó:")};
    const qreal alairasMag = 10.0;
    for (int i = 0; i < 5; ++i) {
        const QRectF r(x0 + w * i / 5, y, w / 5, alairasMag);
        o.keret(r, 0.25, szin);
        illesztett(o, {r.left() + 1.2, r.top() + 0.35, r.width() - 2.4, kCimkeMag - 0.35}, alairasok[i], cimke, Qt::AlignLeft | Qt::AlignTop,
                   szin, 5.5);
    }
    y += alairasMag + 1.2;

    // The place of the stamp and the partner's signature.
    const qreal lent = y0 + SavMagassag - 8.4;   // the program line's strip
    const QRectF belyegzo(x0 + w * 0.06, y, 34.0, lent - y - 0.8);
    o.keret(belyegzo, 0.2, szin, Qt::DotLine);
    szoveg(belyegzo, QStringLiteral("bélyegző helye"), betu(7), Qt::AlignCenter, szin);
    const QString partnerAlairas = bev ? QStringLiteral("Befizető aláírása, személyi azonosító száma")
                                       : QStringLiteral("Átvevő aláírása, személyi azonosító száma");
    const qreal ax = x0 + w * 0.48;
    // The line is 4.6 mm above the strip, so the caption below it ends 0.9 mm before the program
    // line.
    const qreal ay = lent - 4.6;
    vonal({ax, ay}, {jobb - 2.0, ay}, 0.25);
    szoveg({ax, ay + 0.3, jobb - 2.0 - ax, 3.4}, partnerAlairas, betu(7.5), Qt::AlignHCenter | Qt::AlignTop, szin);

    // Who recorded it; the program.
    if (!v.keszito.isEmpty()) illesztett(o, {x0, lent, w * 0.55, 3.2}, v.keszito, betu(7), Qt::AlignLeft | Qt::AlignVCenter, fekete, 5);
    szoveg({x0 + w * 0.55, lent, w * 0.45, 3.2}, programSor, aprob, Qt::AlignRight | Qt::AlignVCenter, szin);

    // The cutting line runs 3 mm past the contents on both sides.
    if (vagovonal) o.vonal({x0 - 3.0, sav.bottom()}, {jobb + 3.0, sav.bottom()}, 0.2, szin).stilus = Qt::DashLine;
}

} // namespace zsk
