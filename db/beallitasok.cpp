/*
 * Settings are kept in two places here: INI files opened through QSettings, and rows of the
 * BEALLITASOK table reached through a Kapcsolat. For the files, the scope picks the folder and the
 * value's name picks the plain or the secret file, so reading, writing and removing must all agree
 * on TitkosKulcs and kulcs. Each call opens the file anew and keeps nothing in memory. File
 * failures come back as a return value, while the table writers run in a transaction and warn the
 * user themselves.
 */
#include "beallitasok.h"
#include "kapcsolat.h"
#include "uzenet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zsk {

namespace {

// An empty variable counts as an unset one. With XDG_CONFIG_DIRS "/a:/b" the machine-wide folder
// is "/a"; with ":/b" the first entry is empty, so it is /etc/xdg.
QString konfigMappa(Hatokor h)
{
    if (h == Hatokor::Felhasznalo) {
        QString d = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (d.isEmpty()) d = QDir::homePath() + QStringLiteral("/.config");
        return d;
    }
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QString elso = dirs.section(u':', 0, 0);
    return elso.isEmpty() ? QStringLiteral("/etc/xdg") : elso;
}

// Section and value names go into QSettings as one key; slashes would open sub-groups.
QString kulcs(const QString &szakasz, const QString &nev)
{
    // Trailing backslashes are dropped before the replacement below, which would turn them into
    // underscores: section "X\" and name "a/b" give "X/a_b". Names differing only in a slash and
    // an underscore therefore share one entry.
    QString sz = szakasz;
    while (sz.endsWith(u'\\')) sz.chop(1);
    QString n = nev;
    n.replace(u'/', u'_').replace(u'\\', u'_');
    sz.replace(u'/', u'_').replace(u'\\', u'_');
    return sz.isEmpty() ? n : sz + u'/' + n;
}

QString fajlFor(Hatokor h, const QString &nev)
{
    return TitkosKulcs(nev) ? TitokFajl(h) : BeallitasFajl(h);
}

} // namespace

QString BeallitasFajl(Hatokor h)
{
    return konfigMappa(h) + QStringLiteral("/ORBIVANTEX/KasszaKonyv.conf");
}

QString TitokFajl(Hatokor h)
{
    return konfigMappa(h) + QStringLiteral("/ORBIVANTEX/KasszaKonyv.titok.conf");
}

// The name alone decides, whatever the section. Changing this list moves where a value is looked
// for, so one already stored in the other file would no longer be found.
bool TitkosKulcs(const QString &nev)
{
    return nev.compare(QStringLiteral("SQLPASS"), Qt::CaseInsensitive) == 0
        || nev.compare(QStringLiteral("Alapértelmezett SQL jelszó"), Qt::CaseInsensitive) == 0
        || nev.compare(QStringLiteral("Korábbi SQL jelszó"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> RegErtek(Hatokor h, const QString &szakasz, const QString &nev)
{
    const QString f = fajlFor(h, nev);
    if (!QFileInfo::exists(f)) return std::nullopt;
    QSettings s(f, QSettings::IniFormat);
    const QVariant v = s.value(kulcs(szakasz, nev));
    // Only a missing key ends here; a value stored as empty text is returned as such, so
    // RegOlvasas does not replace it with `alap`.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

QString RegOlvasas(Hatokor h, const QString &szakasz, const QString &nev, const QString &alap)
{
    return RegErtek(h, szakasz, nev).value_or(alap);
}

bool RegIras(Hatokor h, const QString &szakasz, const QString &nev, const QString &ertek)
{
    return RegIrasok(h, szakasz, {{nev, ertek}});
}

bool RegTorles(Hatokor h, const QString &szakasz, const QString &nev)
{
    const QString f = fajlFor(h, nev);
    if (!QFileInfo::exists(f)) return true;
    QSettings s(f, QSettings::IniFormat);
    if (!s.contains(kulcs(szakasz, nev))) return true;
    s.remove(kulcs(szakasz, nev));
    // Writing out now lets status() below tell whether the file took the removal.
    s.sync();
    return s.status() == QSettings::NoError && !s.contains(kulcs(szakasz, nev));
}

bool RegIrasok(Hatokor h, const QString &szakasz, const std::vector<std::pair<QString, QString>> &ertekek)
{
    // The plain values, then the secret ones: each file is written once.
    bool ok = true;
    for (const bool titok : {false, true}) {
        // These point into `ertekek`, which outlives the loop.
        std::vector<const std::pair<QString, QString> *> ide;
        for (const auto &e : ertekek)
            if (TitkosKulcs(e.first) == titok) ide.push_back(&e);
        if (ide.empty()) continue;
        const QString f = titok ? TitokFajl(h) : BeallitasFajl(h);
        // A failure in the secret round returns after the plain values have already been written.
        if (!QDir().mkpath(QFileInfo(f).absolutePath())) return false;
        if (titok && !QFileInfo::exists(f)) {
            // Create the secret file owner-only before anything is written into it.
            QFile u(f);
            if (!u.open(QIODevice::WriteOnly)) return false;
            u.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            u.close();
        }
        {
            QSettings s(f, QSettings::IniFormat);
            for (const auto *e : ide) s.setValue(kulcs(szakasz, e->first), e->second);
            s.sync();
            ok = ok && s.status() == QSettings::NoError;
        }
        // Repeated after every save, so a secret file that already existed with wider rights is
        // narrowed too.
        if (titok) QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return ok;
}

QString BeallitasOlvasas(Kapcsolat &k, const QString &kulcsNev, const QString &alap)
{
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ERTEK FROM BEALLITASOK WHERE CIM = ?"), {kulcsNev});
    if (!q.next()) return alap;
    return q.value(0).isNull() ? QString() : q.value(0).toString();
}

namespace {
void beallitasIras(Kapcsolat &k, const QString &kulcsNev, const QString &ertek)
{
    // No row changed means the key is new. Both callers hold a transaction around the two
    // statements.
    if (k.vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = ? WHERE CIM = ?"), {ertek, kulcsNev}) == 0)
        k.vegrehajtas(QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES (?, ?)"), {kulcsNev, ertek});
}

void mentesiHiba(const QString &kulcsNev)
{
    Figyelmeztetes(QStringLiteral("A beállítást (") + kulcsNev + QStringLiteral(") nem sikerült elmenteni!"));
}
} // namespace

bool BeallitasMentes(Kapcsolat &k, const QString &kulcsNev, const QString &ertek)
{
    // Writing a value again is harmless, so after a lost connection is
    // recovered it is written once more instead of being dropped.
    for (bool ismetles = false;; ismetles = true) {
        try {
            Tranzakcio t(k);
            beallitasIras(k, kulcsNev, ertek);
            t.jovahagyas();
            return true;
        } catch (const AdatbazisHiba &e) {
            // Only the first round may recover: `continue` runs the loop's step, which sets
            // `ismetles`, so there are at most two attempts. A failed recovery returns without the
            // warning below.
            if (!ismetles && e.kapcsolatMegszakadt() && !e.taroloHiba()) {
                const Helyreallitas h = KapcsolatHelyreallitas(k);
                if (h == Helyreallitas::Sikerult) continue;
                if (h == Helyreallitas::Sikertelen) return false;
            }
            KapcsolatVesztesTovabb();
        } catch (const ZskHiba &) {
        }
        mentesiHiba(kulcsNev);
        return false;
    }
}

bool BeallitasokMentese(Kapcsolat &k, const std::vector<std::pair<QString, QString>> &ertekek)
{
    QString aktualis;
    try {
        Tranzakcio t(k);
        for (const auto &[kulcsNev, ertek] : ertekek) {
            // Set before the write, so the warning names the key that failed; if the commit fails,
            // it names the last one.
            aktualis = kulcsNev;
            beallitasIras(k, kulcsNev, ertek);
        }
        t.jovahagyas();
        return true;
    } catch (const ZskHiba &) {
        // Comes before the warning, so if it throws, no warning is shown.
        KapcsolatVesztesTovabb();
        mentesiHiba(aktualis);
        return false;
    }
}

QString FelhasznaloiAdatmappa()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (d.isEmpty()) d = QDir::homePath() + QStringLiteral("/.local/share");
    return d + QStringLiteral("/ORBIVANTEX/Zsebkassza");
}

QString AutomataMentesAlapMappa()
{
    // Only puts the path together; the folder is not created here.
    return FelhasznaloiAdatmappa() + QStringLiteral("/Automatikus mentés");
}

} // namespace zsk
