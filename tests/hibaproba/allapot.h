#pragma once
// The content of the company and the system database as the fault harness
// compares it: every table, every row, every column, read through the
// program's connections. The child reports what it changed as the difference
// of two such states; the parent keeps its own copy and compares it with what
// the database holds after each kill.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace zsk {
class Kapcsolat;
}

namespace zsk::hibaproba {

// One table: its rows by key, the fields of its primary key (the whole row
// where it has none).
using Tabla = std::map<QString, QString>;

// The tables by name; those of the system database carry the prefix "rendszer.".
struct Allapot {
    std::map<QString, Tabla> tablak;
    bool operator==(const Allapot &) const = default;
};

// What changed: per table and key the new row, or nothing for a row that went.
using Valtozas = std::map<QString, std::map<QString, std::optional<QString>>>;

// Reads every table of both databases. Throws what the statements throw.
Allapot AllapotOlvasas(Kapcsolat &ceges, Kapcsolat &rendszer);
// Reads every table of one database into `a`, the names with `elotag`.
void TablakOlvasasa(Kapcsolat &k, const QString &elotag, Allapot &a);

Valtozas Kulonbseg(const Allapot &regi, const Allapot &uj);
void Alkalmaz(Allapot &a, const Valtozas &v);
bool Ures(const Valtozas &v);
int SorDarab(const Valtozas &v);

// One difference between what the child reported and what the database holds.
struct Elteres {
    enum Fajta { Elveszett, Tobblet, Mas, Reszleges } fajta;
    QString leiras;
};

// Compares `most`, what the database holds, with `modell`, what the child
// reported as lasting. `fuggo` is the commit under way: it may be there wholly
// or not at all, and must be there when `visszatert` (it had returned).
// `szabad` names the tables the operation under way may change outside a
// transaction: a row added or changed there is taken, a row gone is not.
std::vector<Elteres> Osszevetes(const Allapot &modell, const Valtozas &fuggo, bool visszatert, const QStringList &szabad,
                                const Allapot &most);

QJsonObject ValtozasJson(const Valtozas &v);
Valtozas ValtozasJsonbol(const QJsonObject &o);

// A row as it is shown in a fault's report.
QString SorSzoveg(const QString &sor);

} // namespace zsk::hibaproba
