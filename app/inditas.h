#pragma once
// The start-up sequence up to a ready system database: installation values,
// switches, colour scheme, the system database opened (created when missing)
// and checked, the administrator row in place.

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

// The program folder: the installation value "Program útvonala", else the
// folder of the running program.
QString ProgramMappa(const QString &futoProgramMappa);

class Inditas {
public:
    Inditas(AdatModul &modul, AllapotSor allapot, QString futoProgramMappa, QString szamitogep);

    // Steps up to the checked system database. False: the message has been shown
    // and the program ends.
    bool rendszerElokeszites(const Kapcsolok &kapcsolok);

    const FutasiAdatok &adatok() const { return m_adatok; }

private:
    AdatModul &m_modul;
    AllapotSor m_allapot;
    QString m_futoMappa;
    QString m_szamitogep;
    FutasiAdatok m_adatok;
};

} // namespace zsk
