/*
 * Converts Qt item models into list descriptions or row sources, and renders single cell values as
 * Hungarian text. ListaFejModellbol builds the columns and ListaSorokModellbol delivers rows on
 * demand; ListaLeirasModellbol combines the two into a list held in memory. They share
 * modellOszlopok, which keeps headings and row values in the same order. CellaSzoveg picks the
 * rendering by the value's type: number formats are parsed by mintaBontas and printed by
 * szamKiiras, date formats are translated for Qt.
 */
#include "listaleiras.h"

#include "db/penz.h"
#include "db/szoveg.h"
#include "settings/ablakmeret.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QDateTime>
#include <QFont>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

#include <cstdlib>

namespace zsk {

QList<int> ListaLeiras::lathatoOszlopok() const
{
    QList<int> r;
    for (int i = 0; i < oszlopok.size(); ++i)
        if (oszlopok[i].lathato) r << i;
    return r;
}

namespace {

// Returns model column numbers, not screen positions. With a view, the header is walked in visual
// order, so columns the user has moved come out as seen and hidden ones are left out; without one,
// every model column is taken in model order.
QList<int> modellOszlopok(const QAbstractItemModel &m, const QTableView *nezet)
{
    QList<int> oszlopok;
    if (nezet) {
        const QHeaderView *h = nezet->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!h->isSectionHidden(c)) oszlopok << c;
        }
    } else {
        for (int c = 0; c < m.columnCount(); ++c) oszlopok << c;
    }
    return oszlopok;
}

// A background role may hold a brush or a plain colour, so both are tried. An empty variant gives
// an invalid QColor, which callers read as "no colour".
QColor hatterSzin(const QVariant &hatter)
{
    QColor szin;
    if (hatter.canConvert<QBrush>()) szin = hatter.value<QBrush>().color();
    if (hatter.canConvert<QColor>() && !szin.isValid()) szin = hatter.value<QColor>();
    return szin;
}

} // namespace

ListaLeiras ListaFejModellbol(const QAbstractItemModel &m, const QTableView *nezet, const QString &cim)
{
    ListaLeiras l;
    l.cim = cim;
    for (int c : modellOszlopok(m, nezet)) {
        ListaOszlop o;
        o.cim = m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const QVariant mezo = m.headerData(c, Qt::Horizontal, MezoNevSzerep);
        // A model that supplies no field name is identified by its heading instead.
        o.mezo = mezo.isValid() ? mezo.toString() : o.cim;
        o.formatum = m.headerData(c, Qt::Horizontal, FormatumSzerep).toString();
        o.szamitott = m.headerData(c, Qt::Horizontal, SzamitottSzerep).toBool();
        bool ok = false;
        const int sz = m.headerData(c, Qt::Horizontal, SzelessegSzerep).toInt(&ok);
        if (ok && sz > 0) o.szelesseg = sz;
        else o.szelesseg = std::max(4, int(o.cim.size()));
        // The first row stands for the whole column, as alignment is a cell property in the model;
        // an empty model is asked for its header alignment.
        const QVariant ig = m.rowCount() > 0 ? m.data(m.index(0, c), Qt::TextAlignmentRole)
                                             : m.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        // The mask drops the vertical part, so AlignRight | AlignVCenter is stored as AlignRight.
        // With no alignment given, the column keeps its default.
        if (ig.isValid()) o.igazitas = Qt::Alignment(ig.toInt()) & Qt::AlignHorizontal_Mask;
        l.oszlopok << o;
    }
    return l;
}

// The source holds the model by reference, so the model must outlive it. The column list and row
// count are fixed here: later changes to the view do not affect the source, and the model must not
// lose rows while it is being read.
ListaSorForras ListaSorokModellbol(const QAbstractItemModel &m, const QTableView *nezet)
{
    const QList<int> oszlopok = modellOszlopok(m, nezet);
    ListaSorForras f;
    f.darab = size_t(std::max(0, m.rowCount()));
    f.sor = [&m, oszlopok](size_t index, QVariantList &sor, QColor &szin) {
        const int r = int(index);
        sor.clear();
        sor.reserve(oszlopok.size());
        for (int c : oszlopok) {
            // The edit role comes first because it can carry the typed value, such as a number or
            // date, where the display role often has finished text.
            QVariant v = m.data(m.index(r, c), Qt::EditRole);
            if (!v.isValid()) v = m.data(m.index(r, c), Qt::DisplayRole);
            sor << v;
        }
        // The colour of the first exported column stands for the whole row.
        szin = oszlopok.isEmpty() ? QColor() : hatterSzin(m.data(m.index(r, oszlopok.first()), Qt::BackgroundRole));
    };
    return f;
}

// Adapts a list already in memory to the row source interface. It refers to `l` without copying
// it, so the list must outlive the source.
ListaSorForras ListaSorai(const ListaLeiras &l)
{
    ListaSorForras f;
    f.darab = l.sorok.size();
    f.sor = [&l](size_t index, QVariantList &sor, QColor &szin) {
        sor = l.sorok[index];
        szin = l.sorSzin(index);
    };
    return f;
}

ListaLeiras ListaLeirasModellbol(const QAbstractItemModel &m, const QTableView *nezet, const QString &cim)
{
    ListaLeiras l = ListaFejModellbol(m, nezet, cim);
    // Needed again here because the row source passes on values and colour but not the strike-out,
    // which is read from the first column's font.
    const QList<int> oszlopok = modellOszlopok(m, nezet);
    const ListaSorForras forras = ListaSorokModellbol(m, nezet);
    l.sorok.reserve(forras.darab);
    bool vanSzin = false, vanAthuzas = false;
    std::vector<QColor> szinek;
    std::vector<bool> athuzott;
    for (size_t r = 0; r < forras.darab; ++r) {
        QVariantList sor;
        QColor szin;
        forras.sor(r, sor, szin);
        l.sorok.push_back(std::move(sor));
        vanSzin = vanSzin || szin.isValid();
        szinek.push_back(szin);
        const QVariant betu = oszlopok.isEmpty() ? QVariant() : m.data(m.index(int(r), oszlopok.first()), Qt::FontRole);
        const bool at = betu.canConvert<QFont>() && betu.value<QFont>().strikeOut();
        vanAthuzas = vanAthuzas || at;
        athuzott.push_back(at);
    }
    // The two vectors run parallel to the rows and are stored only when at least one row has a
    // colour or strike-out; otherwise the list's own stay empty.
    if (vanSzin) l.sorSzinek = std::move(szinek);
    if (vanAthuzas) l.athuzott = std::move(athuzott);
    return l;
}

namespace {

// A number format taken apart: literal text before and after the number,
// grouping, decimals.
struct SzamMinta {
    QString elotag, utotag;
    bool csoportositas = false;
    bool egeszKotelezo = false;  // a "0" in the whole part
    int tizedesek = 0;           // "0" and "#" after the point
    int kotelezoTizedesek = 0;   // "0" after the point
    bool szazalek = false;
};

// Reads the format one character at a time through three states: before, inside and after the
// number. "#,###0.00 Ft" gives grouping, a mandatory whole digit, two mandatory decimals and the
// suffix " Ft".
SzamMinta mintaBontas(const QString &formatum)
{
    SzamMinta m;
    // Only the first section (positive numbers) describes the layout.
    QString f;
    bool idezet = false;
    for (QChar c : formatum) {
        // Tracks quotes so that a semicolon inside quoted text does not end the section.
        if (c == u'"') idezet = !idezet;
        if (c == u';' && !idezet) break;
        f += c;
    }
    bool szamban = false, szamUtan = false, tort = false;
    // Text before the number goes to the prefix. The first text after a digit closes the number,
    // so any later "#" or "0" is printed as plain text.
    auto literal = [&](const QString &s) { (szamban || szamUtan ? m.utotag : m.elotag) += s; if (szamban) { szamban = false; szamUtan = true; } };
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'"') {
            const qsizetype vege = f.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the format.
            const qsizetype v = vege < 0 ? f.size() : vege;
            literal(f.mid(i + 1, v - i - 1));
            i = v;
        } else if (c == u'[') {
            const qsizetype vege = f.indexOf(u']', i + 1);
            const qsizetype v = vege < 0 ? f.size() : vege;
            const QString belso = f.mid(i + 1, v - i - 1);
            // [$EUR] or [$EUR-40E] is a currency text; colours and conditions print nothing.
            if (belso.startsWith(u'$')) literal(belso.mid(1).section(u'-', 0, 0));
            i = v;
        } else if (c == u'\\' && i + 1 < f.size()) {
            literal(QString(f[++i]));
        } else if (!szamUtan && (c == u'#' || c == u'0')) {
            szamban = true;
            if (tort) {
                ++m.tizedesek;
                if (c == u'0') ++m.kotelezoTizedesek;
            } else if (c == u'0') {
                m.egeszKotelezo = true;
            }
        } else if (szamban && c == u',' && !tort) {
            // The comma only switches grouping on; its position does not matter, as csoportos
            // always groups by three.
            m.csoportositas = true;
        } else if (!szamUtan && c == u'.' && (szamban || (i + 1 < f.size() && (f[i + 1] == u'0' || f[i + 1] == u'#')))) {
            // A point may open the number, as in ".00", but only when a digit placeholder follows;
            // otherwise it is literal text.
            szamban = true;
            tort = true;
        } else if (c == u'%') {
            // The flag tells CellaSzoveg to multiply by 100; the sign itself is printed as
            // ordinary text.
            m.szazalek = true;
            literal(QStringLiteral("%"));
        } else {
            literal(QString(c));
        }
    }
    return m;
}

// Expects bare digits without a sign. A space goes in wherever the number of digits left is a
// multiple of three: "1234567" becomes "1 234 567".
QString csoportos(const QString &egesz)
{
    QString r;
    const qsizetype n = egesz.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += u' ';
        r += egesz[i];
    }
    return r;
}

// `gepi`: the absolute value as "123.4500" with the wanted decimals.
QString szamKiiras(bool negativ, const QString &gepi, const SzamMinta &m)
{
    QString egesz = gepi.section(u'.', 0, 0);
    QString tort = gepi.section(u'.', 1, 1);
    while (tort.size() > m.kotelezoTizedesek && tort.endsWith(u'0')) tort.chop(1);
    // With "#.##", 0.5 prints as ",5". A plain zero keeps its "0", because no decimals are left
    // and the cell would otherwise be blank.
    if (egesz == QLatin1String("0") && !m.egeszKotelezo && !tort.isEmpty()) egesz.clear();
    if (m.csoportositas) egesz = csoportos(egesz);
    QString s = egesz;
    if (!tort.isEmpty()) s += u',' + tort;
    // Checked on the rounded digits, so -0.004 with two decimals prints "0,00" without a minus. A
    // real minus goes before the prefix.
    const bool nulla = !gepi.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negativ && !nulla ? QStringLiteral("-") : QString()) + m.elotag + s + m.utotag;
}

QString datumFormatumQt(const QString &f)
{
    // Delphi and workbook date formats: m is the month (minutes after h), n the minutes.
    QString r;
    bool oraUtan = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        const QChar k = c.toLower();
        if (c == u'"') {
            const qsizetype vege = f.indexOf(u'"', i + 1);
            const qsizetype v = vege < 0 ? f.size() : vege;
            r += u'\'' + f.mid(i + 1, v - i - 1) + u'\'';
            i = v;
        } else if (k == u'y' || k == u'd' || k == u's') {
            r += k;
            // A year or day ends the time part, so a following "m" is a month again; seconds leave
            // the state alone.
            if (k != u's') oraUtan = false;
        } else if (k == u'h') {
            r += k;
            oraUtan = true;
        } else if (k == u'm') {
            // Qt uses "M" for months and "m" for minutes: "yyyy.mm.dd hh:mm" becomes "yyyy.MM.dd
            // hh:mm".
            r += oraUtan ? u'm' : u'M';
        } else if (k == u'n') {
            r += u'm';
        } else if (c.isLetter()) {
            r += u'\'' + QString(c) + u'\'';
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace

// Null and invalid values give an empty text whatever the format. Types without a branch of their
// own, such as strings, ignore `formatum`.
QString CellaSzoveg(const QVariant &ertek, const QString &formatum)
{
    if (!ertek.isValid() || ertek.isNull()) return {};
    const int tipus = ertek.metaType().id();
    if (tipus == QMetaType::QDate) {
        return ertek.toDate().toString(formatum.isEmpty() ? RovidDatumFormatum() : datumFormatumQt(formatum));
    }
    if (tipus == QMetaType::QDateTime) {
        return ertek.toDateTime().toString(formatum.isEmpty() ? RovidDatumFormatum() + QStringLiteral(" hh:mm")
                                                              : datumFormatumQt(formatum));
    }
    if (tipus == QMetaType::Bool) return ertek.toBool() ? QStringLiteral("Igen") : QStringLiteral("Nem");
    // The exact type id is required, so a value merely convertible to Penz is not treated as
    // money.
    if (ertek.canConvert<Penz>() && tipus == qMetaTypeId<Penz>()) {
        const Penz p = ertek.value<Penz>();
        if (formatum.isEmpty()) return p.gepiSzoveg().replace(u'.', u',');
        const SzamMinta m = mintaBontas(formatum);
        Penz abs = p.negativ() ? -p : p;
        // Scales the amount in its own units rather than going through a double.
        if (m.szazalek) abs = Penz::egysegekbol(abs.egysegek() * 100);
        const int tiz = std::min(m.tizedesek, 4);
        return szamKiiras(p.negativ(), abs.formazott(tiz, u'.'), m);
    }
    const bool egesz = tipus == QMetaType::Int || tipus == QMetaType::LongLong || tipus == QMetaType::UInt
                    || tipus == QMetaType::ULongLong || tipus == QMetaType::Short || tipus == QMetaType::Long;
    if (egesz || tipus == QMetaType::Double || tipus == QMetaType::Float) {
        if (formatum.isEmpty()) {
            if (egesz) return ertek.toString();
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0,3".
            return QString::number(ertek.toDouble(), 'g', 15).replace(u'.', u',');
        }
        const SzamMinta m = mintaBontas(formatum);
        double v = ertek.toDouble();
        if (m.szazalek) v *= 100;
        const bool negativ = v < 0;
        // Whole numbers skip the double, which cannot hold every integer above 2^53 exactly.
        QString gepi = egesz && !m.szazalek ? QString::number(std::llabs(ertek.toLongLong()))
                                            : QString::number(std::abs(v), 'f', m.tizedesek);
        // Adds the decimals the format asks for: 5 with "0.00" becomes "5.00" here and "5,00" in
        // szamKiiras.
        if (egesz && m.tizedesek > 0 && !m.szazalek) gepi += u'.' + QString(m.tizedesek, u'0');
        return szamKiiras(negativ, gepi, m);
    }
    return ertek.toString();
}

// The result is a format that mintaBontas can read: two decimals with forint give #,###0.00" Ft",
// the quoted part becoming the suffix.
QString PenzFormatum(int tizedesek, bool forint)
{
    QString f = QStringLiteral("#,###0");
    if (tizedesek > 0) f += u'.' + QString(tizedesek, u'0');
    if (forint) f += QStringLiteral("\" Ft\"");
    return f;
}

} // namespace zsk
