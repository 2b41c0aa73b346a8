#pragma once
// The start-up sequence up to a ready system database: installation values,
// switches, colour scheme, the system database opened (created when missing)
// and checked, the administrator row in place.

#include "bejelentkezes.h"
#include "cegbelepes.h"
#include "kapcsolok.h"

#include "db/uzenet.h"

#include <QString>

namespace zsk {

class AdatModul;

// The run-wide values the start-up fills.
struct FutasiAdatok {
    QString programMappa;   // help pages, the download helper, pictures
    QString sugoMappa;      // program folder + "/help"
    QString verzio;         // four dot-separated numbers
    bool enterNavigacio = true;
    int listaBetumeret = 8;
};

// Where the parts of the program lie, from the folder of the running program.
// Installed (the program in <prefix>/bin, its data in <prefix>/share/zsebkassza):
// the program folder is <prefix>/share/zsebkassza, the helpers lie in
// <prefix>/lib/zsebkassza. Otherwise, as in the build folder, everything lies
// beside the program, the download helper in its SSL sub-folder.
struct ProgramElrendezes {
    QString programMappa;   // help pages, pictures: the default of "Program útvonala"
    QString netkapo;        // the download helper
    QString tablazatolvaso; // the spreadsheet reader
    bool telepitett = false;
};
ProgramElrendezes ElrendezesFutoMappabol(const QString &futoProgramMappa);

// The program folder: the installation value "Program útvonala", else the
// one of the layout the program runs from.
QString ProgramMappa(const QString &futoProgramMappa);

// The windows the start-up opens, so tests can answer in their place.
struct InditasAblakok {
    // The login screen in a mode; true for OK.
    std::function<bool(Munkamenet &, BejelentkezesMod)> bejelentkezes;
    // The company editor for the first company; the new company's ID, 0 for cancel.
    std::function<int(Munkamenet &)> elsoCeg;
};

class Inditas {
public:
    Inditas(AdatModul &modul, AllapotSor allapot, QString futoProgramMappa, QString szamitogep);

    // Steps up to the checked system database. False: the message has been shown
    // and the program ends.
    bool rendszerElokeszites(const Kapcsolok &kapcsolok);

    // Signing in, choosing (or, on an empty installation, creating) the company
    // and entering it. False: the message has been shown and the program ends.
    bool belepes(Munkamenet &m, const InditasAblakok &ablakok, ArfolyamIdozito *idozito, CegbelepesEredmeny *eredmeny);
    // The link "Cég kiválasztása" is shown: the user may enter several companies.
    bool cegValasztasLathato() const { return m_cegValasztas; }

    const FutasiAdatok &adatok() const { return m_adatok; }

private:
    AdatModul &m_modul;
    AllapotSor m_allapot;
    QString m_futoMappa;
    QString m_szamitogep;
    FutasiAdatok m_adatok;
    bool m_cegValasztas = false;
};

} // namespace zsk
