#pragma once
// The condition builders every filter screen shares. Each builder appends SQL
// lines (with "?" placeholders) and their bound values to a condition list,
// and one Hungarian item to the description list; the user's text reaches the
// database only as a bound value.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace zsk {

class Kapcsolat;
struct Munkamenet;

// The condition list: lines that each begin with " AND " (a bracketed group
// with " AND (" and continuation lines), appended after the report's own
// where clause, and the values of their placeholders in order.
class Feltetelek {
public:
    // The connection gives the engine's LIKE form; it need not be open.
    explicit Feltetelek(const Kapcsolat &k) : m_k(&k) {}

    const QStringList &sorok() const { return m_sorok; }
    const QVariantList &ertekek() const { return m_ertekek; }
    bool ures() const { return m_sorok.isEmpty(); }
    // The lines joined by line breaks.
    QString sql() const { return m_sorok.join(u'\n'); }
    void torles() { m_sorok.clear(); m_ertekek.clear(); }

    // A line written by the program, with its values.
    void hozzaad(const QString &sor, const QVariantList &ertekek = {});
    // Changes the last line (the group builder trims its final "OR").
    QString &utolsoSor() { return m_sorok.last(); }
    // "column LIKE ? ESCAPE '\'" in the engine's form.
    QString like(const QString &oszlop) const;

private:
    const Kapcsolat *m_k;
    QStringList m_sorok;
    QVariantList m_ertekek;
};

// A column written by the program ("PENZTARID", "p.id"); anything else throws.
const QString &OszlopNev(const QString &oszlop);

// How a number range binds its bounds: plain numbers (counts, serial numbers)
// or money columns, which hold 1/10000 units.
enum class SzamFajta { Szam, Penz };

// Text-filter mode, the index of "kezdődik:", "pontosan:", "tartalmazza:".
enum SzovegMod { Kezdodik = 0, Pontosan = 1, Tartalmazza = 2 };
inline const QStringList &SzovegModok()
{
    static const QStringList m = {QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:")};
    return m;
}

// The builders return true when they appended a condition.
// A bound is used when its trimmed text reads as a number ("5", "1 234,5").
bool SzamTartomanySzures(Feltetelek &feltetelek, QStringList &leiras, const QString &tol, const QString &cimke,
                         const QString &oszlop, const QString &ig, SzamFajta fajta = SzamFajta::Szam);
// A null date is no bound. The description shows dates as "yyyy.MM.dd.".
bool DatumTartomanySzures(Feltetelek &feltetelek, QStringList &leiras, const QString &oszlop, const QString &cimke,
                          const QDate &ig, const QDate &tol);
// In begins and contains mode "*" is any text, "?" one character, "**" an asterisk.
bool SzovegSzures(Feltetelek &feltetelek, QStringList &leiras, const QString &szoveg, const QString &cimke,
                  const QString &oszlop, int mod);
// The same over the columns stem + "1", "2" and "3" (the three item lines of a voucher).
bool HaromOszlopSzovegSzures(Feltetelek &feltetelek, QStringList &leiras, const QString &szoveg,
                             const QString &cimke, const QString &oszlopToredek, int mod);

// One row of a multi-select filter list. The key "NULL" selects rows whose
// column is NULL.
struct TSzuresCsopRecord {
    QString kulcs;
    QString nev;
    bool kijelolt = false;
};
using TSzuresCsopArray = std::vector<TSzuresCsopRecord>;

// The label that makes the group builder honour the denied cash desks.
inline QString PenztarCimke() { return QStringLiteral("a pénztár neve"); }

// The selected entries as " AND (" / "col = ? OR" ... / ")". When the label is
// "a pénztár neve" and `tiltottPenztarak` is not empty, the entries are ignored
// and those desks are left out instead.
bool CsoportSzures(Feltetelek &feltetelek, QStringList &leiras, const TSzuresCsopArray &tomb, const QString &cimke,
                   const QString &oszlop, const QList<qint64> &tiltottPenztarak = {});
// The form filter screens use: for "a pénztár neve" the desks denied to the
// signed-in user in the current company are fetched first.
bool CsoportSzures(Munkamenet &m, Feltetelek &feltetelek, QStringList &leiras, const TSzuresCsopArray &tomb,
                   const QString &cimke, const QString &oszlop);
// The ids of a denied-desk list in its SQL text form "(3,7)"; empty text gives none.
QList<qint64> PenztarAzonositok(const QString &lista);
// Clearing a filter unticks every entry.
void CsoportTorles(TSzuresCsopArray &tomb);

// The last item loses its comma and ends with a full stop.
void SzuresLeirasLezaras(QStringList &leiras);
// The hint of the "( Szűrt lista! )" marker.
QString SzuresJelzoTipp(const QStringList &leiras);
inline QString SzurtListaFelirat() { return QStringLiteral("( Szűrt lista! )"); }

} // namespace zsk
