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

#include <cstdio>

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
    for (int i = 1; i < a.size(); ++i) {
        const QString &k = a[i];
        auto ertek = [&](int &cel) {
            bool ok = false;
            if (i + 1 < a.size()) cel = a[++i].toInt(&ok);
            return ok && cel >= 0;
        };
        if (k == u"--rovid") {
            b.olesek = 50; b.szerverOlesek = 25; b.leallitasok = 6; b.bontasok = 6; b.teleLemez = 3; b.csakOlvashato = 3;
        } else if (k == u"--hosszu") {
            b.olesek = 300; b.szerverOlesek = 100; b.leallitasok = 30; b.bontasok = 20; b.teleLemez = 10; b.csakOlvashato = 10;
        } else if (k == u"--motor" && i + 1 < a.size()) {
            const QString m = a[++i];
            b.beagyazott = m == u"beagyazott" || m == u"mind";
            b.szerver = m == u"szerver" || m == u"mind";
            if (!b.beagyazott && !b.szerver) return hasznalat(QStringLiteral("unknown engine: ") + m);
        } else if (k == u"--olesek") {
            if (!ertek(b.olesek)) return hasznalat(k);
        } else if (k == u"--szerver-olesek") {
            if (!ertek(b.szerverOlesek)) return hasznalat(k);
        } else if (k == u"--leallitasok") {
            if (!ertek(b.leallitasok)) return hasznalat(k);
        } else if (k == u"--bontasok") {
            if (!ertek(b.bontasok)) return hasznalat(k);
        } else if (k == u"--tele-lemez") {
            if (!ertek(b.teleLemez)) return hasznalat(k);
        } else if (k == u"--csak-olvashato") {
            if (!ertek(b.csakOlvashato)) return hasznalat(k);
        } else if (k == u"--kesleltetes") {
            if (!ertek(b.kesleltetes) || b.kesleltetes < 1) return hasznalat(k);
        } else if (k == u"--pont-arany") {
            if (!ertek(b.pontArany)) return hasznalat(k);
        } else if (k == u"--mag") {
            int m = 0;
            if (!ertek(m)) return hasznalat(k);
            b.mag = quint32(m);
        } else if (k == u"--reszletes") {
            b.reszletes = true;
        } else if (k == u"--pont" && i + 1 < a.size()) {
            b.pont = a[++i];
        } else if (k == u"--munkamappa" && i + 1 < a.size()) {
            b.munkaMappa = a[++i];
        } else {
            return hasznalat(QStringLiteral("unknown argument: ") + k);
        }
    }
    if (!PontOlvasas(b.pont)) return hasznalat(QStringLiteral("not a kill point: ") + b.pont);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    return SzuloFuttatas(b, QCoreApplication::applicationFilePath());
}
