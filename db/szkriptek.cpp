#include "szkriptek.h"
#include "uzenet.h"

#include <QDir>
#include <QFile>

namespace zsk {

namespace {

QString motorMappa(Motor m)
{
    return m == Motor::Sqlite ? QStringLiteral(":/szkriptek/sqlite/") : QStringLiteral(":/szkriptek/postgres/");
}

} // namespace

QStringList Szkript(Motor motor, const QString &nev)
{
    QFile f(motorMappa(motor) + nev + QStringLiteral(".sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString s = QString::fromUtf8(f.readAll());
    if (s.endsWith(u'\n')) s.chop(1);
    s.remove(u'\r');
    return s.split(u'\n');
}

QStringList SzkriptNevek()
{
    QStringList r;
    for (const QString &f : QDir(motorMappa(Motor::Sqlite)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        r << f.chopped(4);
    return r;
}

bool ScriptFuttatas(Kapcsolat &k, const QStringList &sorok, bool tranzakcioban, QString *hiba)
{
    try {
        if (tranzakcioban) k.tranzakcioKezdes();
        QString koteg;
        for (const QString &sor : sorok) {
            if (sor.trimmed() == u"GO") {
                if (!koteg.trimmed().isEmpty()) k.koteg(koteg);
                koteg.clear();
            } else {
                koteg += sor;
                koteg += QStringLiteral("\r\n");
            }
        }
        if (tranzakcioban) k.jovahagyas();
        return true;
    } catch (const AdatbazisHiba &e) {
        if (tranzakcioban) k.visszavonas();
        if (hiba) *hiba = e.szoveg();
        return false;
    } catch (const ZskHiba &e) {
        if (tranzakcioban) k.visszavonas();
        if (hiba) *hiba = e.szoveg();
        return false;
    }
}

bool TablaLetrehozas(Kapcsolat &k, const QString &tabla, const QStringList &sorok)
{
    if (ScriptFuttatas(k, sorok, true)) return true;
    Figyelmeztetes(QStringLiteral("Nem sikerült a ") + tabla + QStringLiteral(" tábla létrehozása!"));
    return false;
}

} // namespace zsk
