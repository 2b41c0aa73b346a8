/*
 * Reads SQL scripts from the program's resources and runs them batch by batch on a connection.
 * Szkript picks the folder by engine and gives the lines; ScriptFuttatas joins them into batches
 * at the "GO" lines. TablaLetrehozas runs a table's script and its fill script under one
 * transaction guard.
 */
#include "szkriptek.h"
#include "uzenet.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace zsk {

namespace {

QString motorMappa(Motor m)
{
    return m == Motor::Sqlite ? QStringLiteral(":/szkriptek/sqlite/") : QStringLiteral(":/szkriptek/postgres/");
}

} // namespace

// The final newline is chopped before the split, so it makes no empty last line.
QStringList Szkript(Motor motor, const QString &nev)
{
    QFile f(motorMappa(motor) + nev + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString s = QString::fromUtf8(f.readAll());
    if (s.endsWith(u'\n')) s.chop(1);
    s.remove(u'\r');
    return s.split(u'\n');
}

// Lists the SQLite folder only; a script kept for the other engine alone is not named.
QStringList SzkriptNevek()
{
    QStringList r;
    for (const QString &f : QDir(motorMappa(Motor::Sqlite)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        r << f.chopped(4);
    return r;
}

bool ScriptFuttatas(Kapcsolat &k, const QStringList &sorok, bool tranzakcioban, QString *hiba)
{
    // Inside a transaction the caller holds, the batches join it and a failure
    // reaches the caller as it is: its guard rolls back, never a half of it here.
    const bool kulso = k.tranzakcioban();
    try {
        // `kulso` is read before this guard opens, or the function's own transaction would pass
        // for the caller's.
        std::optional<Tranzakcio> t;
        if (tranzakcioban) t.emplace(k);
        QString koteg;
        for (const QString &sor : sorok) {
            if (sor.trimmed() == u"GO") {
                // A batch of nothing but blanks is dropped, not sent.
                if (!koteg.trimmed().isEmpty()) k.koteg(koteg);
                koteg.clear();
            } else {
                koteg += sor;
                koteg += QStringLiteral("\r\n");
            }
        }
        if (t) t->jovahagyas();
        return true;
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        if (kulso) throw;
        if (hiba) *hiba = e.szoveg();
        return false;
    }
}

bool TablaLetrehozas(Kapcsolat &k, const QString &tabla, const QStringList &sorok, const QStringList &feltoltes)
{
    bool ok = false;
    try {
        Tranzakcio t(k);
        // `t` is already open, so a failing batch throws out of ScriptFuttatas and the fill script
        // is not reached.
        ok = ScriptFuttatas(k, sorok, true) && (feltoltes.isEmpty() || ScriptFuttatas(k, feltoltes, true));
        if (ok) t.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        ok = false;
    } catch (const ZskHiba &) {
        ok = false;
    }
    if (ok) return true;
    Figyelmeztetes(QStringLiteral("Nem sikerült a ") + tabla + QStringLiteral(" tábla létrehozása!"));
    return false;
}

} // namespace zsk
