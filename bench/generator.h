#pragma once
// Fills a company database with realistic vouchers for measurements: several
// desks, several years, gap-free numbering per desk, year (and type where the
// desk numbers receipts and expenses apart), partners, titles and amounts.

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace zsk {

class Kapcsolat;

struct GeneralasBeallitas {
    int bizonylatok = 10000;      // vouchers in all
    int evek = 10;                // spread over this many years
    int kezdoEv = 2015;
    int penztarak = 3;            // 1: every voucher on "Főpénztár"; at most 99
    std::uint32_t kiindulas = 20240307; // starting value of the pseudo-random sequence
};

struct GeneraltPenztar {
    int id = 0;
    QString nev;
    QString penznem;
    bool kulonSorszam = false;
    int bizonylatok = 0;
};

// Creates the desks (the default desk first, reusing it when it exists) and
// the vouchers in one transaction. The database must have been checked
// (its tables exist). Returns the desks with their voucher counts.
std::vector<GeneraltPenztar> BizonylatGeneralas(Kapcsolat &ceges, const GeneralasBeallitas &b);

} // namespace zsk
