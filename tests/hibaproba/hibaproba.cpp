// The fault harness: kills the program while it writes, stops the server and
// cuts its connection under it, fills its disk and turns it read-only, and
// checks after each fault that nothing committed was lost, nothing
// uncommitted stayed, the numbering has no gap and the totals agree.
//
//   hibaproba [--rovid | --hosszu] [--motor beagyazott|szerver|mind]
//             [--olesek N] [--szerver-olesek N] [--leallitasok N] [--bontasok N]
//             [--tele-lemez N] [--csak-olvashato N] [--kesleltetes MS]
//             [--pont PONT] [--pont-arany SZAZALEK] [--mag N] [--munkamappa MAPPA] [--reszletes]
//
// PONT (also from ZSK_HIBAPROBA_PONT) makes every child kill itself at that
// point instead of at a random moment; see kozos.h for the forms.

#include "gyerek.h"
#include "szulo.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace zsk::hibaproba;

namespace {

int hasznalat(const QString &hiba)
{
    QTextStream(stderr) << hiba << "\nusage: hibaproba [--rovid | --hosszu] [--motor beagyazott|szerver|mind] [--olesek N] "
                                   "[--szerver-olesek N] [--leallitasok N] [--bontasok N] [--tele-lemez N] [--csak-olvashato N] "
                                   "[--kesleltetes MS] [--pont PONT] [--pont-arany SZAZALEK] [--mag N] [--munkamappa MAPPA] [--reszletes]\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 3 && a[1] == u"--gyerek")
        return GyerekFuttatas(BeallitasJsonbol(QJsonDocument::fromJson(a[2].toUtf8()).object()));

    SzuloBeallitas b;
#ifdef ZSK_TABLAZATOLVASO_UT
    b.tablazatolvaso = QStringLiteral(ZSK_TABLAZATOLVASO_UT);
#endif
    b.pont = qEnvironmentVariable("ZSK_HIBAPROBA_PONT");
    int mag = int(b.mag);
    // The options that take a count.
    const std::pair<QLatin1StringView, int *> szamok[] = {
        {QLatin1StringView("--olesek"), &b.olesek},         {QLatin1StringView("--szerver-olesek"), &b.szerverOlesek},
        {QLatin1StringView("--leallitasok"), &b.leallitasok}, {QLatin1StringView("--bontasok"), &b.bontasok},
        {QLatin1StringView("--tele-lemez"), &b.teleLemez},   {QLatin1StringView("--csak-olvashato"), &b.csakOlvashato},
        {QLatin1StringView("--kesleltetes"), &b.kesleltetes}, {QLatin1StringView("--pont-arany"), &b.pontArany},
        {QLatin1StringView("--mag"), &mag},
    };
    for (int i = 1; i < a.size(); ++i) {
        const QString &k = a[i];
        const bool vanErtek = i + 1 < a.size();
        const auto szam = std::find_if(std::begin(szamok), std::end(szamok), [&](const auto &s) { return k == s.first; });
        if (szam != std::end(szamok)) {
            bool ok = false;
            if (vanErtek) *szam->second = a[++i].toInt(&ok);
            if (!ok || *szam->second < 0) return hasznalat(k);
        } else if (k == u"--rovid") {
            b.olesek = 50; b.szerverOlesek = 25; b.leallitasok = 6; b.bontasok = 6; b.teleLemez = 3; b.csakOlvashato = 3;
        } else if (k == u"--hosszu") {
            b.olesek = 300; b.szerverOlesek = 100; b.leallitasok = 30; b.bontasok = 20; b.teleLemez = 10; b.csakOlvashato = 10;
        } else if (k == u"--motor" && vanErtek) {
            const QString m = a[++i];
            b.beagyazott = m == u"beagyazott" || m == u"mind";
            b.szerver = m == u"szerver" || m == u"mind";
            if (!b.beagyazott && !b.szerver) return hasznalat(QStringLiteral("unknown engine: ") + m);
        } else if (k == u"--reszletes") {
            b.reszletes = true;
        } else if (k == u"--pont" && vanErtek) {
            b.pont = a[++i];
        } else if (k == u"--munkamappa" && vanErtek) {
            b.munkaMappa = a[++i];
        } else {
            return hasznalat(QStringLiteral("unknown argument: ") + k);
        }
    }
    b.mag = quint32(mag);
    if (b.kesleltetes < 1) return hasznalat(QStringLiteral("--kesleltetes"));
    if (!PontOlvasas(b.pont)) return hasznalat(QStringLiteral("not a kill point: ") + b.pont);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return SzuloFuttatas(b, QCoreApplication::applicationFilePath());
}
