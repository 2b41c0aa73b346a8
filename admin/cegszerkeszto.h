#pragma once
// The company editor's rules: naming a company, saving its row and, for a new
// company, creating its database empty or with tables copied from another company.

#include "db/adatbazis.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zsk {

struct CegAdatok {
    int id = 0;        // 0: new company
    QString cegnev;
    QString adatbazis;
    int buildno = 0;
};

// What a new company takes over from another one.
struct CegMasolas {
    bool be = false;
    int forrasCegId = 0;
    bool penztarak = false;
    bool arfolyamok = false;
    bool ugyfel = false;
    bool jogcim = false;
    bool szovegtorzs = false;
    bool beallitasok = false;
};

using Folyamat = std::function<void(int ertek, int maximum)>;

class CegSzerkeszto {
public:
    explicit CegSzerkeszto(AdatModul &m) : m_m(m) {}

    // Reads the company row; a missing row warns "Ezt a céget egy másik
    // felhasználó törölte a rendszerből!" and gives nullopt.
    std::optional<CegAdatok> betoltes(int id);
    // All companies: (ID, CEGNEV, ADATBAZIS) by name.
    struct Forras {
        int id;
        QString cegnev;
        QString adatbazis;
    };
    std::vector<Forras> cegek();

    // Validates and saves; for a new company also creates its database. False
    // when validation or the save failed (the message has been shown); the
    // creation reports its own failures and still returns true.
    bool mentes(CegAdatok &c, const CegMasolas &masolas, const AllapotSor &l = {}, const Folyamat &folyamat = {});

private:
    void letrehozas(const CegAdatok &c, const CegMasolas &masolas, const AllapotSor &l, const Folyamat &folyamat);
    AdatModul &m_m;
};

// Clears the closed periods of the desks copied into a new company. On a
// failure the copied desks are removed again, with a warning; false then.
bool LezartIdoszakokTorlese(Kapcsolat &uj);

// Copies table `tabla` from `forras` to `cel`: the target is emptied, the two
// structures must agree, every row is copied with BUILDNO 0; with `kulcs` the
// rows keep that key, otherwise they get new ones. A failure leaves the target empty.
bool CopySQLTable(Kapcsolat &forras, Kapcsolat &cel, const QString &kulcs, const QString &tabla, const QString &felirat,
                  const AllapotSor &l = {}, const Folyamat &folyamat = {});

} // namespace zsk
