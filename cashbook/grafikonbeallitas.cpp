/*
 * Keeps the chart's display choices as text values in the user's settings and does the small
 * calculations behind the marks and the printed page. Loading starts from the constructor's
 * defaults and overwrites a field when a usable stored value is found, and saving writes the same
 * keys back, so both sides must spell names and values alike. Most keys end in a space and the
 * mode name, while the four series colours have no mode and are shared by the modes. The last
 * three functions keep no state: the base from GrafikonJelAlap goes into GrafikonJelSzoveg as the
 * whole of a percentage.
 */
#include "grafikonbeallitas.h"

#include "db/beallitasok.h"
#include "settings/szinsema.h"

#include <QLocale>

#include <cmath>

namespace zsk {

namespace {

const QString kSzakasz = QStringLiteral("Grafikon");
constexpr std::array<quint32, 4> kAlapSzinek = {32768, 65535, 16711935, 8388736};

// Slot 3 gives "Targyev", slot 2 "Targyev-1" and slot 0 "Targyev-3", so a key counts back from the
// chosen year.
QString slotNev(int slot)
{
    return slot == 3 ? QStringLiteral("Targyev") : QStringLiteral("Targyev-") + QString::number(3 - slot);
}

QString olvas(const QString &nev, const QString &alap) { return RegOlvasas(Hatokor::Felhasznalo, kSzakasz, nev, alap); }
void ir(const QString &nev, const QString &ertek) { RegIras(Hatokor::Felhasznalo, kSzakasz, nev, ertek); }
QString jelzo(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

QString GrafikonStilusKulcs(GrafikonStilus s)
{
    switch (s) {
    case GrafikonStilus::Vonal: return QStringLiteral("VONAL");
    case GrafikonStilus::Terulet: return QStringLiteral("TERULET");
    case GrafikonStilus::Kor: return QStringLiteral("KOR");
    case GrafikonStilus::Oszlop: break;
    }
    return QStringLiteral("OSZLOP");
}

GrafikonStilus GrafikonStilusKulcsbol(const QString &kulcs)
{
    if (kulcs == QLatin1String("VONAL")) return GrafikonStilus::Vonal;
    if (kulcs == QLatin1String("TERULET")) return GrafikonStilus::Terulet;
    if (kulcs == QLatin1String("KOR")) return GrafikonStilus::Kor;
    return GrafikonStilus::Oszlop;
}

GrafikonBeallitas::GrafikonBeallitas()
{
    for (int i = 0; i < 4; ++i) szinek[i] = SzinSzambol(kAlapSzinek[i]);
}

GrafikonBeallitas GrafikonBeallitas::betoltes(const QString &mod)
{
    GrafikonBeallitas b;
    const QString m = u' ' + mod;
    // The choice is stored by its displayed name. indexOf gives -1 for a missing or unknown name,
    // which leaves the default; the name list and the enum must stay in the same order.
    const int lista = GrafikonListaNevek().indexOf(olvas(QStringLiteral("Lista") + m, QString()));
    if (lista >= 0) b.lista = GrafikonLista(lista);
    const int bontas = GrafikonBontasNevek().indexOf(olvas(QStringLiteral("Bontás") + m, QString()));
    if (bontas >= 0) b.bontas = GrafikonBontas(bontas);
    b.haromD = olvas(QStringLiteral("3D") + m, QStringLiteral("1")) == u"1";
    b.ertekJel = olvas(QStringLiteral("Mark") + m, QStringLiteral("smsValue")) == u"smsValue";
    b.stilus = GrafikonStilusKulcsbol(olvas(QStringLiteral("Stilus") + m, QStringLiteral("OSZLOP")));
    b.pontonkentSzin = olvas(QStringLiteral("ColorEachPoint") + m, QStringLiteral("1")) == u"1";
    b.villam = VillamTipusKulcsbol(olvas(QStringLiteral("Villamszures") + m, QStringLiteral("JOGCIM")));
    const QString h = olvas(QStringLiteral("Hason targyevek") + m, QStringLiteral("Targyev"));
    b.osszehasonlitas = h == u"Targyev-1" ? 1 : h == u"Targyev-2" ? 2 : h == u"Targyev-3" ? 3 : 0;
    for (int s = 0; s < 4; ++s) {
        bool ok = false;
        // An absent key reads as an empty text, which toUInt rejects, so the default colour stays.
        const quint32 szam = olvas(slotNev(s) + QStringLiteral(" Color"), QString()).toUInt(&ok);
        if (ok && szam <= 0xFFFFFF) b.szinek[s] = SzinSzambol(szam);
        b.jelek[s] = olvas(slotNev(s) + QStringLiteral(" MarkOn") + m, QStringLiteral("1")) == u"1";
    }
    return b;
}

void GrafikonBeallitas::mentes(const QString &mod) const
{
    const QString m = u' ' + mod;
    ir(QStringLiteral("Lista") + m, GrafikonListaNevek().at(int(lista)));
    ir(QStringLiteral("Bontás") + m, GrafikonBontasNevek().at(int(bontas)));
    ir(QStringLiteral("3D") + m, jelzo(haromD));
    ir(QStringLiteral("Mark") + m, ertekJel ? QStringLiteral("smsValue") : QStringLiteral("smsPercent"));
    ir(QStringLiteral("Stilus") + m, GrafikonStilusKulcs(stilus));
    ir(QStringLiteral("ColorEachPoint") + m, jelzo(pontonkentSzin));
    ir(QStringLiteral("Villamszures") + m, VillamTipusKulcs(villam));
    ir(QStringLiteral("Hason targyevek") + m,
       osszehasonlitas > 0 ? QStringLiteral("Targyev-") + QString::number(osszehasonlitas) : QStringLiteral("Targyev"));
    for (int s = 0; s < 4; ++s) {
        ir(slotNev(s) + QStringLiteral(" Color"), QString::number(SzinSzamma(szinek[s])));
        ir(slotNev(s) + QStringLiteral(" MarkOn") + m, jelzo(jelek[s]));
    }
}

QString GrafikonJelSzoveg(Penz ertek, Penz osszes, bool ertekJel, const QString &egyseg, bool kor)
{
    if (ertekJel) return GrafikonErtekSzoveg(ertek, egyseg, kor);
    if (osszes.egysegek() == 0) return QStringLiteral("0%");
    // With 10000 as the whole, 4 is 0.04 % and reads "<0,1%", and 9996 is 99.96 % and reads
    // ">99,9%", where plain rounding would show 0,0 and 100,0.
    const double arany = double(ertek.egysegek()) * 100.0 / double(osszes.egysegek());
    const QLocale hu(QLocale::Hungarian, QLocale::Hungary);
    // A share that is there but rounds to nothing, or short of the whole but rounds to it, says so.
    if (ertek.egysegek() != 0 && std::abs(arany) < 0.05) return (arany > 0 ? QStringLiteral("<") : QStringLiteral(">-")) + hu.toString(0.1, 'f', 1) + u'%';
    if (ertek != osszes && arany >= 99.95 && arany < 100) return QStringLiteral(">") + hu.toString(99.9, 'f', 1) + u'%';
    return hu.toString(arany, 'f', 1) + u'%';
}

Penz GrafikonJelAlap(const GrafikonSorozat &s, bool kor)
{
    Penz o;
    for (const GrafikonPont &p : s.pontok) {
        // For the points 30 and -10 the pie's base is 30, that of the other styles 40.
        if (!p.ertek.negativ()) o += p.ertek;
        else if (!kor) o -= p.ertek;
    }
    return o;
}

QRectF GrafikonKepHelye(const QSizeF &papir, double bal, double jobb, double felso, double also, const QSizeF &kep, bool kozepre)
{
    // Paper 210 wide with side margins of 10 leaves 210 - 10 - 10 - 1 = 189; margins larger than
    // the paper give 0, not a negative size.
    const QRectF terulet(bal, felso, std::max(0.0, papir.width() - bal - jobb - 1), std::max(0.0, papir.height() - felso - also - 1));
    // Without a picture or an area the result is a zero-sized rectangle at the margin corner.
    if (kep.isEmpty() || terulet.isEmpty()) return {terulet.topLeft(), QSizeF()};
    const QSizeF meret = kep.scaled(terulet.size(), Qt::KeepAspectRatio);
    QRectF r(terulet.topLeft(), meret);
    if (kozepre) r.moveCenter(terulet.center());
    return r;
}

} // namespace zsk
