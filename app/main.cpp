// Zsebkassza: petty-cash book. Program entry.
#include "alkalmazas.h"
#include "bejelentkezesform.h"
#include "foablak.h"
#include "frissites.h"
#include "hibakezelo.h"
#include "inditas.h"
#include "kilepes.h"
#include "kepernyo.h"
#include "splash.h"
#include "sugo.h"
#include "uzenetablak.h"

#include "admin/cegekmodform.h"
#include "db/adatbazis.h"
#include "db/beallitasok.h"
#include "db/ora.h"
#include "db/szerepkorok.h"
#include "db/szoveg.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "masterdata/arfolyamletoltes.h"
#include "masterdata/letolto.h"
#include "masterdata/tablazat.h"
#include "masterdata/torzsmodform.h"
#include "reports/elokep.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/beallitaslogika.h"
#include "settings/varakozo.h"

#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QTextStream>
#include <QTranslator>

using namespace zsk;

namespace {

// The checks when the main window is first shown.
void kornyezetEllenorzes(QWidget *ablak)
{
    const QScreen *s = ablak->screen();
    // Without a screen all the checks are skipped, the one of the date format too.
    if (!s) return;
    const auto kapcsolo = [](const char *k) {
        return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QString::fromUtf8(k), QStringLiteral("1")) == u"1";
    };
    for (const QString &f : KepernyoFigyelmeztetesek(s->size(), s->logicalDotsPerInch(), kapcsolo("Felbontás ellenőrzés"), kapcsolo("DPI ellenőrzés")))
        Figyelmeztetes(f);
    // The program shows every date as yyyy.MM.dd.; its own format always begins with the year.
    const QString formatum = RovidDatumFormatumHelyi();
    // The order of the conditions matters: the question comes only when the format differs and the
    // check is still switched on. Answering no stores "0", which keeps the question away at later
    // starts.
    if (DatumFormatumEltero(formatum) && kapcsolo("Dátumformátum vizsgálat induláskor")
        && !Kerdes(DatumFormatumKerdes(formatum), QStringLiteral("Figyelem")))
        RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Dátumformátum vizsgálat induláskor"), QStringLiteral("0"));
}

} // namespace

int main(int argc, char **argv)
{
    ZskAlkalmazas app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORBIVANTEX"));
    QCoreApplication::setApplicationName(QStringLiteral("Zsebkassza"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ORBIVANTEX Zsebkassza Standard"));
    // The menu entry and its icon: desktops match the windows to them by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.orbivantex.zsebkassza"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/ikon/zsebkassza.svg")));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QTranslator qtForditas;
    QtForditasTelepites(app, qtForditas);

    AblakFelulet felulet;
    UzenetFeluletBeallitas(&felulet);

    // The password comes from the environment, never from the command line.
    const Kapcsolok kapcsolok = KapcsolokErtelmezese(QCoreApplication::arguments().mid(1), KornyezetiJelszoAtvetele());
    if (kapcsolok.parancssoriJelszo) {
        const QString uzenet = ParancssoriJelszoUzenet(TitokFajl(Hatokor::Gep));
        QTextStream(stderr) << uzenet << Qt::endl;
        Figyelmeztetes(uzenet);
        return 2;
    }

    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    QCoreApplication::processEvents();

    // The company settings each right guards, also on the server.
    CegesBeallitasJogokBeallitas(CegesBeallitasokJogai());
    AdatModul modul;
    Munkamenet munkamenet(modul);
    ProgramHibaKezelo hibakezelo(modul);
    hibakezelo.leallitas = [] { QCoreApplication::exit(1); };
    hibakezelo.inditas = true;
    HibakezelesBeallitas(app, hibakezelo);

    // The helpers come with the program, wherever the program folder is set.
    const ProgramElrendezes elrendezes = ElrendezesFutoMappabol(QCoreApplication::applicationDirPath());
    NetkapoProgramBeallitas(elrendezes.netkapo);
    TablazatOlvasoBeallitas(elrendezes.tablazatolvaso);

    Inditas inditas(modul, [&splash](const QString &s) { if (splash) splash->uzenet(s); },
                    QCoreApplication::applicationDirPath(), QSysInfo::machineHostName());
    InditasAblakok ablakok;
    ablakok.bejelentkezes = [&splash](Munkamenet &m, BejelentkezesMod mod) {
        if (splash) splash->hide();
        BejelentkezesForm f(m, mod);
        return f.exec() == QDialog::Accepted;
    };
    ablakok.elsoCeg = [&splash](Munkamenet &m) {
        if (splash) splash->hide();
        TCegekModForm f(m.modul, 0, m.enterNavigacio);
        return f.exec() == QDialog::Accepted ? f.cegId() : 0;
    };
    // The day's exchange rates, fetched silently for the current year.
    ArfolyamIdozito idozito([](Munkamenet &m) {
        NetkapoLetolto letolto(m.programMappa);
        TVarakozoForm varakozo;
        ArfolyamLetoltes(m, ora().ma().year(), true, letolto, varakozo.allapotSor());
    });
    CegbelepesEredmeny belepes;
    bool ok = false;
    try {
        ok = inditas.rendszerElokeszites(kapcsolok);
        if (ok) {
            const QString sugoMappa = inditas.adatok().sugoMappa;
            SugoKezeloBeallitas([sugoMappa](const QString &tema) { SugoAblak(sugoMappa, tema); });
            ok = inditas.belepes(munkamenet, ablakok, &idozito, &belepes);
        }
    } catch (...) {
        hibakezelo.inditasiHiba(std::current_exception());
        ok = false;
    }
    // Once a day the maker's update list: a newer version and the remote messages.
    // Whatever goes wrong there, the program starts.
    if (ok) {
        try {
            NapiFrissitesKapcsolat(munkamenet, FrissitesKornyezet(), [&splash](const QString &s) { if (splash) splash->uzenet(s); });
        } catch (...) {
            hibakezelo.kezel(std::current_exception());
        }
    }
    splash.reset();
    if (!ok) return 1;

    // Voucher entry records a missing rate through the master record editor.
    TZsebkasszaszerkForm::arfolyamSzerkesztoBeallitas([&munkamenet](const QDate &d, const QString &penznem, double javasolt) -> std::optional<double> {
        TTorzsModForm f(munkamenet, {TorzsTabla::Arfolyam, 0, QStringLiteral("árfolyam"), true, d, penznem, javasolt});
        if (!f.megnyithato() || f.exec() != QDialog::Accepted) return std::nullopt;
        return f.arfolyam();
    });
    TMainForm foablak(munkamenet, idozito);
    foablak.cegValaszto = [](Munkamenet &m) {
        BejelentkezesForm f(m, BejelentkezesMod::Ceg);
        return f.exec() == QDialog::Accepted;
    };
    foablak.kilepesMentes = [&foablak](Munkamenet &m) { return KilepesMentes(m, [&foablak] { foablak.cegekKarbantartasa(); }); };
    foablak.cegBeallitas(belepes, inditas.cegValasztasLathato(), inditas.adatok().verzio);
    hibakezelo.helyreallitasUtan = [&foablak] { foablak.frissites(); };
    hibakezelo.inditas = false;
    // Maximised unless a size is remembered.
    foablak.setWindowState(Qt::WindowMaximized);
    AblakMeretBetoltes(&foablak);
    foablak.show();
    kornyezetEllenorzes(&foablak);
    const int kilepes = app.exec();
    // Preview files of this run are removed on the way out.
    ElokepTorles();
    KapcsolatHelyreallitoBeallitas({});
    return kilepes;
}
