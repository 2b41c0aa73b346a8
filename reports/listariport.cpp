/*
 * Lays a list out as finished pages, and loads and stores the print options and company lines that
 * go on them. oldalak() first measures columns and bands, then walks the rows downwards with one
 * cursor, y, which its local functions share and move, opening a new page when the next block
 * would reach into the foot. The public fields (options, header lines, filter, margins) have to be
 * filled beforehand, since oldalak() reads them as they stand and works everything out afresh on
 * each call. The feet are drawn in a second pass.
 */
#include "listariport.h"

#include "db/beallitasok.h"
#include "db/ora.h"
#include "db/szoveg.h"
#include "settings/szinsema.h"

namespace zsk {

// A box counts as ticked only when the text read is exactly "1"; the default is passed in as text
// too, so it goes through the same comparison.
ListaNyomtatasOpciok ListaNyomtatasOpciok::betoltes(const QString &torzs)
{
    auto olvas = [&](const char *utotag, bool alap) {
        return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), torzs + QString::fromUtf8(utotag), FlagSzoveg(alap))
            == QLatin1String("1");
    };
    ListaNyomtatasOpciok o;
    o.datum = olvas("_dátum", true);
    o.racsozas = olvas("_rácsozás", false);
    o.satirozas = olvas("_satírozás", true);
    return o;
}

// The three key endings must stay the same as in betoltes, or a saved choice is not found again.
void ListaNyomtatasOpciok::mentes(const QString &torzs) const
{
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), torzs + QStringLiteral("_dátum"), FlagSzoveg(datum));
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), torzs + QStringLiteral("_rácsozás"), FlagSzoveg(racsozas));
    RegIras(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), torzs + QStringLiteral("_satírozás"), FlagSzoveg(satirozas));
}

// Has to run before oldalak(), which prints sor1 and sor2 as they are at that moment.
void ListaFejlecBetoltes(Kapcsolat &ceges, ListaRiport &r)
{
    r.sor1 = BeallitasOlvasas(ceges, QStringLiteral("Lista 1.sor"));
    r.sor2 = BeallitasOlvasas(ceges, QStringLiteral("Lista 2.sor"));
}

ListaRiport::ListaRiport(ListaLeiras l, Tajolas t) : lista(std::move(l)), m_tajolas(t)
{
    // Taken from the member, because the parameter has already been moved from.
    beallitas.dokumentumNev = lista.cim;
}

namespace {

// Applied on both sides, so a column is wider than its text by twice this amount.
constexpr qreal kCellaBelso = 0.8;   // text inset within a cell, mm
constexpr qreal kSorTavolsag = 1.3;  // detail row height / line spacing

// Reduces an alignment to right, centre or left, in that order of testing; anything else, such as
// justified, becomes left. Vertical centring is added in each case.
int igazitasJelzo(Qt::Alignment a)
{
    const Qt::Alignment v = a & Qt::AlignHorizontal_Mask;
    const int h = v.testFlag(Qt::AlignRight) ? Qt::AlignRight : v.testFlag(Qt::AlignHCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

} // namespace

std::vector<RiportOldal> ListaRiport::oldalak() const
{
    const QSizeF papir = PapirMeret(m_tajolas);
    const Margok &m = beallitas.margok;
    const qreal bal = m.bal, jobb = papir.width() - m.jobb;
    const qreal felso = m.felso, also = papir.height() - m.also;
    // At least 10 mm, so the column scale stays positive even when the margins leave less.
    const qreal szel = std::max(10.0, jobb - bal);

    const QFont sorBetu = betu(betuMeret);
    const QFont fejBetu = betu(betuMeret, true);
    const QFont cimBetu = betu(14, true);
    const QFont cegBetu = betu(10, true);
    const QFont kisBetu = betu(8);
    const qreal sorMag = SorMagassag(sorBetu) * kSorTavolsag;
    const QColor satir = satirozasSzin.isValid() ? satirozasSzin : AktualisSzinsema().szin(Szin::ListaNyomtatasBrush);

    // Column positions: widths in characters, stretched or shrunk to the line.
    const QList<int> lathato = lista.lathatoOszlopok();
    const qreal karakter = AtlagKarakter(sorBetu);
    std::vector<qreal> xs, ws;
    qreal osszes = 0;
    // A width below one character counts as one. With 2 mm characters, columns of 10 and 30 give
    // 21.6 + 61.6 = 83.2 mm; on a 190 mm line the factor is about 2.28 and they become 49.3 and
    // 140.7 mm.
    for (int c : lathato) osszes += std::max(1, lista.oszlopok[c].szelesseg) * karakter + 2 * kCellaBelso;
    // Without visible columns the sum is 0, and the fixed factor avoids dividing by it.
    const qreal arany = osszes > 0 ? szel / osszes : 1.0;
    qreal x = bal;
    for (int c : lathato) {
        const qreal w = (std::max(1, lista.oszlopok[c].szelesseg) * karakter + 2 * kCellaBelso) * arany;
        xs.push_back(x);
        ws.push_back(w);
        x += w;
    }

    // Heights of the bands.
    const qreal fejMag = SorMagassag(cegBetu) + SorMagassag(sorBetu) + SorMagassag(cimBetu) * 1.2
                       + (darabFelirat.isEmpty() ? 0.0 : SorMagassag(sorBetu)) + 1.5;
    // Wrapped in advance, so a page break can fall between any two lines; the 4 mm taken off is
    // the indent they are drawn with.
    QStringList szuresSorok;
    if (szurt) {
        for (const QString &t : szuresLeiras) szuresSorok += Tordeles(kisBetu, t, szel - 4);
    }
    const qreal oszlopFejMag = SorMagassag(fejBetu) * kSorTavolsag + 0.5;
    const qreal labMag = SorMagassag(kisBetu) + 2.0;
    // Lower limit for everything but the foot; the page breaks below all compare against it.
    const qreal torzsAlja = also - labMag;

    std::vector<RiportOldal> oldalak;
    // Index of the next filter line to print. It lives outside ujOldal so that the following page
    // continues where the last one stopped.
    qsizetype szuresKovetkezo = 0;
    bool szuresKesz = !szurt;
    qreal y = 0;
    int sorSzamlalo = 0;
    const QDate nap = datum.isValid() ? datum : ora().ma();

    auto oszlopFejlec = [&](RiportOldal &o) {
        for (size_t i = 0; i < xs.size(); ++i) {
            const ListaOszlop &osz = lista.oszlopok[lathato[int(i)]];
            const QRectF r(xs[i] + kCellaBelso, y, ws[i] - 2 * kCellaBelso, oszlopFejMag - 0.5);
            // Vertical centring is swapped for bottom alignment, so the captions stand just above
            // the line drawn under them.
            o.szoveg(r, Rovidites(fejBetu, osz.cim, r.width()), fejBetu, (igazitasJelzo(osz.igazitas) & ~int(Qt::AlignVCenter)) | Qt::AlignBottom);
        }
        y += oszlopFejMag;
        o.vonal({bal, y}, {jobb, y}, 0.3);
        y += 0.3;
    };
    // Starts a page and leaves y where its first row goes. The reference points into a growing
    // vector and is invalid after the next call, so the caller must take the new one each time.
    auto ujOldal = [&]() -> RiportOldal & {
        oldalak.emplace_back();
        RiportOldal &o = oldalak.back();
        y = felso;
        // Shading starts again on each page: its first row is plain, the second shaded.
        sorSzamlalo = 0;
        const qreal h1 = SorMagassag(cegBetu);
        o.szoveg({bal, y, szel * 0.7, h1}, sor1, cegBetu);
        if (opciok.datum) o.szoveg({bal, y, szel, h1}, nap.toString(RovidDatumFormatum()), sorBetu, Qt::AlignRight | Qt::AlignVCenter);
        y += h1;
        const qreal h2 = SorMagassag(sorBetu);
        o.szoveg({bal, y, szel * 0.7, h2}, sor2, sorBetu);
        y += h2;
        const qreal h3 = SorMagassag(cimBetu) * 1.2;
        o.szoveg({bal, y, szel, h3}, lista.cim, cimBetu, Qt::AlignHCenter | Qt::AlignVCenter);
        y += h3;
        if (!darabFelirat.isEmpty()) {
            o.szoveg({bal, y, szel, h2}, darabFelirat, sorBetu, Qt::AlignLeft | Qt::AlignVCenter);
            y += h2;
        }
        y = felso + fejMag;
        o.vonal({bal, y - 0.8}, {jobb, y - 0.8}, 0.4);
        y += 1.0;
        if (!szuresKesz) {
            // A long description goes on over as many pages as it needs, above the footer.
            if (szuresKovetkezo == 0) {
                const qreal hf = SorMagassag(fejBetu);
                o.szoveg({bal, y, szel, hf}, QStringLiteral("Szűrőfeltételek:"), fejBetu);
                y += hf;
            }
            const qreal hk = SorMagassag(kisBetu);
            while (szuresKovetkezo < szuresSorok.size() && y + hk <= torzsAlja) {
                o.szoveg({bal + 4, y, szel - 4, hk}, szuresSorok[szuresKovetkezo++], kisBetu);
                y += hk;
            }
            // More filter lines remain: the page ends without column headings, and szuresKesz
            // stays false so that the caller opens another.
            if (szuresKovetkezo < szuresSorok.size()) return o;
            szuresKesz = true;
            y += 2.0;
            // The column headings go with the first rows.
            if (y + oszlopFejMag + sorMag > torzsAlja) {
                // Marks the page as full. The loop after the first call then opens another, which
                // goes straight to the column headings because szuresKesz is already true.
                y = torzsAlja;
                return o;
            }
        }
        oszlopFejlec(o);
        return o;
    };

    // Pages that hold only filter text are passed over here, until one is open with its column
    // headings drawn and room below them.
    RiportOldal *o = &ujOldal();
    while (!szuresKesz || y >= torzsAlja) o = &ujOldal();
    // A text too wide for its column wraps within it and its row grows; other
    // values keep their one line.
    const qreal sorKoz = SorMagassag(sorBetu);
    using CellaSorok = std::vector<QStringList>;
    // A code read sign by sign (a hash) is drawn with no letters joined.
    auto betu = [&](size_t i, const QFont &f) { return lista.oszlopok[lathato[int(i)]].kod ? KodBetu(f) : f; };
    // Splits one row into the text lines of its cells, measured with the same font they are drawn
    // in. A row shorter than the column list gives empty cells, and an empty cell has no lines.
    auto tordeles = [&](const QVariantList &sor, const QFont &sorFont) {
        CellaSorok r(xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            const QFont f = betu(i, sorFont);
            const int c = lathato[int(i)];
            const QVariant ertek = c < sor.size() ? sor[c] : QVariant();
            const QString t = CellaSzoveg(ertek, lista.oszlopok[c].formatum);
            if (t.isEmpty()) continue;
            const qreal w = ws[i] - 2 * kCellaBelso;
            r[i] = ertek.typeId() == QMetaType::QString && SzovegSzelesseg(f, t) > w ? Tordeles(f, t, w) : QStringList{Rovidites(f, t, w)};
        }
        return r;
    };
    // The cell with the most lines sets the height; extra lines add only the plain line height. At
    // 4 mm a line, one line takes 5.2 mm and three take 5.2 + 2 * 4 = 13.2 mm.
    auto magassag = [&](const CellaSorok &cs) {
        qsizetype n = 1;
        for (const QStringList &l : cs) n = std::max(n, l.size());
        return sorMag + qreal(n - 1) * sorKoz;
    };
    const size_t n = lista.sorok.size();
    for (size_t s = 0; s < n; ++s) {
        QFont betuSor = sorBetu;
        if (lista.athuzva(s)) betuSor.setStrikeOut(true);
        // The row and the lines under it are measured together before anything is drawn, so the
        // page break below moves them as one block.
        std::vector<CellaSorok> reszek{tordeles(lista.sorok[s], betuSor)};
        for (size_t a = 0; a < lista.alsoSorDarab(s); ++a) reszek.push_back(tordeles(lista.alsoSorok[s][a], betuSor));
        qreal teljes = 0;
        for (const CellaSorok &cs : reszek) teljes += magassag(cs);
        if (y + teljes > torzsAlja) o = &ujOldal();
        // Counted after the possible page break, because ujOldal sets the counter back to 0.
        ++sorSzamlalo;
        const QRectF sorHely(bal, y, szel, teljes);
        const QColor sajat = lista.sorSzin(s);
        // The row's own colour takes precedence over the shading. The fill is added before the
        // texts that lie on it.
        if (sajat.isValid()) o->kitoltes(sorHely, sajat);
        else if (opciok.satirozas && sorSzamlalo % 2 == 0) o->kitoltes(sorHely, satir);
        for (const CellaSorok &cs : reszek) {
            for (size_t i = 0; i < xs.size(); ++i)
                for (qsizetype k = 0; k < cs[i].size(); ++k)
                    o->szoveg({xs[i] + kCellaBelso, y + qreal(k) * sorKoz, ws[i] - 2 * kCellaBelso, sorMag}, cs[i][k], betu(i, betuSor),
                              igazitasJelzo(lista.oszlopok[lathato[int(i)]].igazitas));
            y += magassag(cs);
        }
        if (opciok.racsozas) o->vonal({bal, y}, {jobb, y}, 0.1, QColor(0x80, 0x80, 0x80));
    }

    if (lista.osszesen) {
        // The 1.0 mm covers the 0.5 mm gap and the 0.3 mm line above the totals, so the line never
        // parts from its row.
        if (y + sorMag + 1.0 > torzsAlja) o = &ujOldal();
        y += 0.5;
        o->vonal({bal, y}, {jobb, y}, 0.3);
        y += 0.3;
        const QVariantList &sor = *lista.osszesen;
        for (size_t i = 0; i < xs.size(); ++i) {
            const int c = lathato[int(i)];
            const QString t = CellaSzoveg(c < sor.size() ? sor[c] : QVariant(), lista.oszlopok[c].formatum);
            if (t.isEmpty()) continue;
            const QRectF r(xs[i] + kCellaBelso, y, ws[i] - 2 * kCellaBelso, sorMag);
            o->szoveg(r, Rovidites(fejBetu, t, r.width()), fejBetu, igazitasJelzo(lista.oszlopok[c].igazitas));
        }
        y += sorMag;
    }

    // The foot of every page, once the number of pages is known.
    const int db = int(oldalak.size());
    for (int i = 0; i < db; ++i) {
        RiportOldal &lap = oldalak[size_t(i)];
        // also - labMag is the limit the rows were checked against, so the foot line lies 0.5 mm
        // beneath it.
        lap.vonal({bal, also - labMag + 0.5}, {jobb, also - labMag + 0.5}, 0.2);
        lap.szoveg({bal, also - labMag + 1.0, szel, labMag - 1.0}, OldalSzamSzoveg(i + 1, db), kisBetu,
                   Qt::AlignRight | Qt::AlignVCenter);
        // The foot may carry a code (the change log's head).
        if (!labSzoveg.isEmpty())
            lap.szoveg({bal, also - labMag + 1.0, szel * 0.7, labMag - 1.0}, Rovidites(KodBetu(kisBetu), labSzoveg, szel * 0.7), KodBetu(kisBetu),
                       Qt::AlignLeft | Qt::AlignVCenter);
    }
    return oldalak;
}

} // namespace zsk
