#pragma once
// Number formats in Excel's notation (as .xls and .xlsx keep them): what kind
// of value a format shows (a number, a day, a time...) and the text it makes
// of a number, as LibreOffice Calc shows it in Hungarian: "000123",
// "1 234,50 Ft" (a no-break space between the thousands), "15,5%",
// "2026. március 2.", "36:00".

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablazatolvaso {

// How a number format shows a number: as it is, as a day, a day and a time, a
// time of day, or as a logical value (how LibreOffice keeps one outside .ods).
enum class Formatum { Szam, Datum, DatumIdo, Ido, Logikai };

class SzamFormatum {
public:
    explicit SzamFormatum(std::string_view kod);
    ~SzamFormatum();
    SzamFormatum(const SzamFormatum &) = delete;
    SzamFormatum &operator=(const SzamFormatum &) = delete;

    // What its first section shows.
    Formatum fajta() const { return m_fajta; }
    // The text of `v`; `nulla` is the day that day number 0 is, in days from
    // 1 January 1970. Nothing when the format asks for what is not made here
    // (a language other than Hungarian and English, another calendar).
    std::optional<std::string> szoveg(double v, long long nulla) const;

    // The General format.
    static const SzamFormatum &Altalanos();
    // Excel's built-in format of that number (not written into the file), as
    // LibreOffice shows it in Hungarian from an .xls or an .xlsx; General for others.
    static std::shared_ptr<const SzamFormatum> Beepitett(unsigned azonosito, bool xls);

    struct Resz;

private:
    std::vector<Resz> m_reszek;
    Formatum m_fajta = Formatum::Szam;
};

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar, and back.
long long NapSorszam(int ev, int ho, int nap);
void NapDatuma(long long napok, int &ev, int &ho, int &nap);

} // namespace tablazatolvaso
