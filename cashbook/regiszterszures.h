#pragma once
// The conditions of the register: what the filter screen holds and how the
// register turns them into SQL conditions and a description.

#include "db/penz.h"
#include "reports/szures.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zsk {

class Kapcsolat;

// "Bizonylat állapota szerint:" / "Árfolyam megadása szerint:", in the order of the choices.
enum class RontottAllapot { CsakRontott = 0, CsakErvenyes = 1, Mind = 2 };
enum class ArfolyamAllapot { CsakArfolyammal = 0, CsakArfolyamNelkul = 1, Mind = 2 };

struct RegiszterSzures {
    QDate tol, ig;                     // null: no bound
    QString sorszamTol, sorszamIg;     // digits, empty: no bound
    int nevMod = Pontosan;
    QString nev;
    int bizonylatszamMod = Kezdodik;
    QString bizonylatszam;
    int jogcimMod = Pontosan;
    QString jogcim;
    int szovegMod = Pontosan;
    QString szoveg;
    int mellekletTol = 0, mellekletIg = 0; // 0: no bound
    bool bevetel = false;              // "Bevétel:" switch and its range (0: no bound)
    Penz bevetelTol, bevetelIg;
    bool kiadas = false;               // "Kiadás:" switch and its range
    Penz kiadasTol, kiadasIg;
    RontottAllapot rontott = RontottAllapot::Mind;
    ArfolyamAllapot arfolyam = ArfolyamAllapot::Mind;
    TSzuresCsopArray felhasznalok;     // key "NULL": vouchers without a user name
    bool egyNapos = false;             // shown for the daily cash report

    // Every field back to its cleared value; the users unticked.
    void torles();
    // The choice texts of the two states.
    static const QStringList &RontottValasztek();
    static const QStringList &ArfolyamValasztek();
};

// The conditions of the register over the voucher table aliased "zk", in the
// register's order with the date range last. `csakDatum` tells whether nothing
// but the dates restricts the list.
struct RegiszterFeltetel {
    Feltetelek feltetelek;
    QStringList leiras;
    bool csakDatum = true;
    bool szurt = false; // the "( Szűrt lista! )" mark
    explicit RegiszterFeltetel(const Kapcsolat &k) : feltetelek(k) {}
};
RegiszterFeltetel RegiszterFeltetelek(const Kapcsolat &k, const RegiszterSzures &sz, int tizedesek);

} // namespace zsk
