#include "excel.h"

#include "db/beallitasok.h"
#include "db/penz.h"
#include "db/szoveg.h"
#include "db/uzenet.h"
#include "modalis.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QTableView>

#include <xlsxwriter.h>

namespace zsk {

namespace {

bool datumFormatum(const QString &f)
{
    bool idezet = false, zarojel = false;
    for (QChar c : f) {
        if (c == u'"') idezet = !idezet;
        else if (c == u'[') zarojel = true;
        else if (c == u']') zarojel = false;
        else if (!idezet && !zarojel && (c.toLower() == u'y' || c.toLower() == u'd')) return true;
    }
    return false;
}

lxw_datetime datumIdo(const QDate &d, const QTime &t = QTime(0, 0))
{
    lxw_datetime r{};
    r.year = d.year();
    r.month = d.month();
    r.day = d.day();
    r.hour = t.hour();
    r.min = t.minute();
    r.sec = t.second() + t.msec() / 1000.0;
    return r;
}

enum class Sor { Fejlec, Adat, Osszesen };

// Formats are made once per column, kind of row and background colour.
class Formatumok {
public:
    Formatumok(lxw_workbook *wb, const ListaLeiras &l, const QList<int> &oszlopok) : m_wb(wb), m_l(l), m_o(oszlopok) {}

    lxw_format *formatum(int i, Sor sor, const QColor &szin, bool datum)
    {
        // Asked for every cell: a number key, no text built.
        const quint64 kulcs = (quint64(quint32(i)) << 32) | (quint64(sor) << 28) | (quint64(datum) << 26)
                            | (quint64(szin.isValid()) << 25) | (szin.isValid() ? quint64(szin.rgb() & 0xFFFFFF) : 0);
        if (lxw_format *f = m_cache.value(kulcs)) return f;
        const ListaOszlop &o = m_l.oszlopok[m_o[i]];
        const Qt::Alignment a = o.igazitas & Qt::AlignHorizontal_Mask;
        const lxw_format_alignments igazitas = a.testFlag(Qt::AlignRight) ? LXW_ALIGN_RIGHT : a.testFlag(Qt::AlignHCenter) ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT;
        QString nf;
        if (sor != Sor::Fejlec) {
            nf = ExcelFormatum(o.formatum);
            if (datum && !datumFormatum(nf)) nf = QStringLiteral("yyyy.mm.dd.");
        }
        // One format object per distinct look: the writer keeps the index of a
        // format only for the first of equal ones and hashes the others at every cell.
        const QString tulajdonsag = QStringLiteral("%1|%2|%3|%4").arg(int(igazitas)).arg(int(sor)).arg(szin.isValid() ? QString::number(szin.rgb() & 0xFFFFFF) : QString(), nf);
        lxw_format *f = m_egyedi.value(tulajdonsag);
        if (!f) {
            f = workbook_add_format(m_wb);
            format_set_align(f, igazitas);
            if (!nf.isEmpty()) format_set_num_format(f, nf.toUtf8().constData());
            if (sor != Sor::Adat) format_set_bold(f);
            if (sor == Sor::Osszesen) format_set_top(f, LXW_BORDER_THIN);
            if (sor == Sor::Fejlec) format_set_bottom(f, LXW_BORDER_THIN);
            if (szin.isValid()) format_set_bg_color(f, lxw_color_t(szin.rgb() & 0xFFFFFF));
            m_egyedi.insert(tulajdonsag, f);
        }
        m_cache.insert(kulcs, f);
        return f;
    }

private:
    lxw_workbook *m_wb;
    const ListaLeiras &m_l;
    const QList<int> &m_o;
    QHash<quint64, lxw_format *> m_cache;
    QHash<QString, lxw_format *> m_egyedi;
};

lxw_error cellaIras(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, const QVariant &v, Formatumok &f, int i, Sor sor,
                    const QColor &szin)
{
    if (!v.isValid() || v.isNull()) {
        if (szin.isValid() || sor == Sor::Osszesen) return worksheet_write_blank(ws, r, c, f.formatum(i, sor, szin, false));
        return LXW_NO_ERROR;
    }
    const int t = v.metaType().id();
    if (t == QMetaType::QDate) {
        lxw_datetime d = datumIdo(v.toDate());
        return worksheet_write_datetime(ws, r, c, &d, f.formatum(i, sor, szin, true));
    }
    if (t == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        lxw_datetime d = datumIdo(dt.date(), dt.time());
        return worksheet_write_datetime(ws, r, c, &d, f.formatum(i, sor, szin, true));
    }
    if (t == QMetaType::Bool) return worksheet_write_boolean(ws, r, c, v.toBool(), f.formatum(i, sor, szin, false));
    if (t == qMetaTypeId<Penz>()) return worksheet_write_number(ws, r, c, v.value<Penz>().kozelitoErtek(), f.formatum(i, sor, szin, false));
    if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong
        || t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Short || t == QMetaType::Long)
        return worksheet_write_number(ws, r, c, v.toDouble(), f.formatum(i, sor, szin, false));
    if (t == qMetaTypeId<ExcelKeplet>()) {
        const ExcelKeplet k = v.value<ExcelKeplet>();
        return worksheet_write_formula_num(ws, r, c, k.keplet.toUtf8().constData(), f.formatum(i, sor, szin, false), k.eredmeny.kozelitoErtek());
    }
    // The totals row is the program's own: a text beginning with "=" there is a formula.
    if (sor == Sor::Osszesen && v.toString().startsWith(u'='))
        return worksheet_write_formula(ws, r, c, v.toString().toUtf8().constData(), f.formatum(i, sor, szin, false));
    return worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), f.formatum(i, sor, szin, false));
}

} // namespace

QString ExcelFormatum(const QString &m)
{
    if (m.isEmpty() || datumFormatum(m)) return m;
    QString r;
    QString szo;
    auto lezar = [&] {
        if (!szo.isEmpty()) r += u'"' + szo + u'"';
        szo.clear();
    };
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'"' || c == u'[') {
            lezar();
            const QChar zaro = c == u'"' ? u'"' : u']';
            const qsizetype vege = m.indexOf(zaro, i + 1);
            const qsizetype v = vege < 0 ? m.size() - 1 : vege;
            r += m.mid(i, v - i + 1);
            i = v;
        } else if (c == u'\\' && i + 1 < m.size()) {
            lezar();
            r += m.mid(i, 2);
            ++i;
        } else if (c.isLetter()) {
            szo += c;
        } else {
            lezar();
            r += c;
        }
    }
    lezar();
    return r;
}

ExcelEredmeny ListaExcelIras(const ListaLeiras &l, const QString &fajl) { return ListaExcelIras(l, ListaSorai(l), fajl); }

ExcelEredmeny ListaExcelIras(const ListaLeiras &l, const ListaSorForras &forras, const QString &fajl)
{
    const QByteArray ut = QFile::encodeName(fajl);
    // Rows go out in order, so a long list writes each row to a temporary file
    // at once instead of keeping the whole sheet until the workbook closes.
    // That mode writes texts into the cells instead of the shared string table,
    // which some readers skip (liborcus, and with it our own import): short
    // lists, the master data among them, keep the table.
    lxw_workbook_options opciok{};
    opciok.constant_memory = forras.darab >= ExcelAllandoMemoriaSorok ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *wb = workbook_new_opt(ut.constData(), &opciok);
    if (!wb) return ExcelEredmeny::KeszitesiHiba;
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Munka1");
    if (!ws) {
        lxw_workbook_free(wb);
        return ExcelEredmeny::KeszitesiHiba;
    }
    const QList<int> oszlopok = l.lathatoOszlopok();
    Formatumok f(wb, l, oszlopok);
    lxw_error hiba = LXW_NO_ERROR;
    auto ir = [&](lxw_error e) { if (hiba == LXW_NO_ERROR) hiba = e; };

    for (int i = 0; i < oszlopok.size(); ++i) {
        const ListaOszlop &o = l.oszlopok[oszlopok[i]];
        ir(worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), std::max(4, o.szelesseg) + 2, nullptr));
        ir(worksheet_write_string(ws, 0, lxw_col_t(i), o.cim.toUtf8().constData(), f.formatum(i, Sor::Fejlec, QColor(), false)));
    }
    lxw_row_t r = 1;
    QVariantList sor;
    QColor szin;
    for (size_t s = 0; s < forras.darab && hiba == LXW_NO_ERROR; ++s, ++r) {
        forras.sor(s, sor, szin);
        for (int i = 0; i < oszlopok.size(); ++i) {
            const int c = oszlopok[i];
            ir(cellaIras(ws, r, lxw_col_t(i), c < sor.size() ? sor[c] : QVariant(), f, i, Sor::Adat, szin));
        }
    }
    if (l.osszesen && hiba == LXW_NO_ERROR) {
        for (int i = 0; i < oszlopok.size(); ++i) {
            const int c = oszlopok[i];
            ir(cellaIras(ws, r, lxw_col_t(i), c < l.osszesen->size() ? l.osszesen->at(c) : QVariant(), f, i, Sor::Osszesen, QColor()));
        }
    }
    if (hiba != LXW_NO_ERROR) {
        lxw_workbook_free(wb);
        return ExcelEredmeny::KeszitesiHiba;
    }
    const lxw_error zaras = workbook_close(wb);
    if (zaras == LXW_NO_ERROR) return ExcelEredmeny::Rendben;
    return zaras == LXW_ERROR_CREATING_XLSX_FILE || zaras == LXW_ERROR_ZIP_FILE_OPERATION || zaras == LXW_ERROR_ZIP_CLOSE
        ? ExcelEredmeny::MentesiHiba
        : ExcelEredmeny::KeszitesiHiba;
}

bool ListaExcelbe(const ListaLeiras &l, QWidget *keresoPanel) { return ListaExcelbe(l, ListaSorai(l), keresoPanel); }

bool ListaExcelbe(const ListaLeiras &l, const ListaSorForras &forras, QWidget *keresoPanel)
{
    if (forras.darab == 0) return false;
    MentesKerdes k;
    k.cim = QStringLiteral("Fájlnév megadása");
    k.mappa = LetezoMappa(RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("XLS path"), QStringLiteral("C:\\")));
    k.javasoltNev = FajlnevTisztitas(l.cim) + QStringLiteral(".xlsx");
    k.szuro = QStringLiteral("Excel fájlok (*.xlsx)");
    k.kiterjesztes = QStringLiteral("xlsx");
    k.felulirasKerdes = false;
    const QString fajl = modalisFelulet().mentesFajlnev(k);
    if (fajl.isEmpty()) return false;
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("XLS path"), MappaResz(fajl));

    ExcelEredmeny e;
    {
        const bool panel = keresoPanel && keresoPanel->isEnabled();
        if (panel) keresoPanel->setEnabled(false);
        Homokora h;
        e = ListaExcelIras(l, forras, fajl);
        if (panel) keresoPanel->setEnabled(true);
    }
    switch (e) {
    case ExcelEredmeny::MentesiHiba:
        Figyelmeztetes(QStringLiteral("Az Excel fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik "
                                      "a fájlhoz, vagy nincs jogosultsága a mentéshez!"));
        return false;
    case ExcelEredmeny::KeszitesiHiba:
        Figyelmeztetes(QStringLiteral("Hiba történt az Excel fájl elkészítése közben!"));
        return false;
    case ExcelEredmeny::Rendben:
        break;
    }
    if (Kerdes(QStringLiteral("Szeretné most megnyitni az XLS táblázatot?"), QStringLiteral("Kérdés"))) {
        QString hiba;
        if (!modalisFelulet().megnyitas(fajl, &hiba)) Figyelmeztetes(hiba);
    }
    return true;
}

bool ListaExcelbe(QTableView *nezet, const QString &cim, const std::optional<QVariantList> &osszesen, QWidget *keresoPanel)
{
    if (!nezet || !nezet->model()) return false;
    // The rows are read from the model while the file is written.
    ListaLeiras l = ListaFejModellbol(*nezet->model(), nezet, cim);
    if (osszesen) {
        // The totals come per model column; the list holds the visible ones in display order.
        const QHeaderView *h = nezet->horizontalHeader();
        QVariantList sor;
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!h->isSectionHidden(c)) sor << (c < osszesen->size() ? osszesen->at(c) : QVariant());
        }
        l.osszesen = sor;
    }
    const bool ok = ListaExcelbe(l, ListaSorokModellbol(*nezet->model(), nezet), keresoPanel);
    if (nezet->model()->rowCount() > 0)
        nezet->setCurrentIndex(nezet->model()->index(0, std::max(0, nezet->currentIndex().column())));
    return ok;
}

} // namespace zsk
