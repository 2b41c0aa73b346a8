#pragma once
// The state of a run that every subsystem reads: who is signed in, which
// company and which cash desk are current, and the connections.

#include "adatbazis.h"

#include <QString>
#include <utility>
#include <vector>

namespace zsk {

struct Bejelentkezes {
    int felhasznaloId = 0;
    QString login;
    QString teljesNev;
    int cegId = 0;
    QString cegnev;
    QString adatbazis;
    int penztarId = 0;
    QString penztarNev;
    QString penznem;
    int tizedesek = 0;

    bool bejelentkezve() const { return felhasznaloId != 0; }
    // The administrator by full name: administration links, first company, voucher recorder.
    bool rendszergazda() const { return teljesNev.toUpper() == u"RENDSZERGAZDA"; }
};

struct Munkamenet {
    explicit Munkamenet(AdatModul &m) : modul(m) {}
    AdatModul &modul;
    Bejelentkezes be;
    bool enterNavigacio = true;
    QString programMappa; // help pages, the download helper (SSL/), pictures
    Kapcsolat &rendszer() { return modul.rendszer(); }
    Kapcsolat &ceges() { return modul.ceges(); }
};

// Who works where, for the change log of every connection: the signed-in
// user, this workstation, and `ceg` (the company in use when empty).
void NaploKornyezetFrissites(const Munkamenet &m, const QString &ceg = QString());

// The user list of the filters: (key, display text); the administrator's key is "NULL".
// `nezoRendszergazda`: the viewer is the administrator (login and full name shown).
std::vector<std::pair<QString, QString>> FelhasznaloLista(Kapcsolat &rendszer, bool nezoRendszergazda);

} // namespace zsk
