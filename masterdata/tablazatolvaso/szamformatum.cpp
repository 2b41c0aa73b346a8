// A format code is up to four sections divided by ';' (positive; negative;
// zero; text), each a run of placeholders and literal text. The forms of
// LibreOffice in Hungarian are followed where it differs from Excel: the
// short month names are Roman numerals ("III."), a '/' of a date is its '.',
// a decimal separator with no decimals after it is left out, a value shown
// as zero has no minus sign.

#include "szamformatum.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace tablazatolvaso {

namespace {

// The forms of a language.
struct Nyelv {
    std::string_view tizedes, ezres, datumJel;
    // The month names of mmmm, mmm and mmmmm; the days of dddd and ddd.
    const char *honapok[12], *honapok3[12], *honapok5[12], *napok[7], *napokRovid[7];
    std::string_view de, du;
};

constexpr Nyelv kMagyar{",",
                        "\xC2\xA0",
                        ".",
                        {"január", "február", "március", "április", "május", "június", "július", "augusztus", "szeptember", "október", "november",
                         "december"},
                        {"I.", "II.", "III.", "IV.", "V.", "VI.", "VII.", "VIII.", "IX.", "X.", "XI.", "XII."},
                        {"jan.", "febr.", "márc.", "ápr.", "máj.", "jún.", "júl.", "aug.", "szept.", "okt.", "nov.", "dec."},
                        {"vasárnap", "hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat"},
                        {"V", "H", "K", "Sze", "Cs", "P", "Szo"},
                        "de.",
                        "du."};

constexpr Nyelv kAngol{".",
                       ",",
                       "/",
                       {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"},
                       {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
                       {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"},
                       {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
                       {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
                       "AM",
                       "PM"};

enum class E {
    Szoveg,     // literal text
    Jegy,       // a digit: '0', '#' or '?' in `jel`
    Tizedes,    // the decimal separator
    Szazalek,   // '%'
    Kitevo,     // E+ or E- (`jel` '+' or '-')
    Tortjel,    // '/' of a fraction
    Altalanos,  // General
    Kukac,      // '@'
    Ev,         // `db` 2 or 4
    Ho,         // `db` 1 to 5 (a month; 1 and 2 may turn out minutes)
    Nap,        // `db` 1 to 4
    Ora,        // `db` 1 or 2
    Perc,       // `db` 1 or 2
    Mp,         // `db` 1 or 2
    MpTort,     // `db` decimals of the second
    Eltelt,     // [h], [m], [s]: `jel` 'h', 'm', 's', `db` digits at the least
    DeDu,       // AM/PM
    AP,         // A/P
};

struct Elem {
    E e;
    std::string szoveg;
    char jel = 0;
    int db = 0;
};

} // namespace

struct SzamFormatum::Resz {
    std::vector<Elem> elemek;
    const Nyelv *nyelv = &kMagyar;
    bool ismeretlen = false; // asks for what is not made here
    bool feltetel = false;
    std::string muvelet;
    double hatar = 0;
    bool datum = false, ido = false, eltelt = false, szam = false, csoportositas = false;
    int osztas = 0; // thousands divided by: commas after the last digit
};

namespace {

using Resz = SzamFormatum::Resz;

// The bytes of the UTF-8 character at `i`.
std::size_t karakterHossz(std::string_view s, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

bool kezdodik(std::string_view s, std::size_t i, std::string_view mivel)
{
    if (s.size() - i < mivel.size()) return false;
    for (std::size_t k = 0; k < mivel.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != std::tolower(static_cast<unsigned char>(mivel[k]))) return false;
    return true;
}

void szovegHozza(std::vector<Elem> &v, std::string_view s)
{
    if (!v.empty() && v.back().e == E::Szoveg && v.back().jel == 0) v.back().szoveg += s;
    else v.push_back({E::Szoveg, std::string(s)});
}

// The long date and the time of the system ([$-F800], [$-F400]) in Hungarian.
constexpr std::string_view kHosszuDatum = "yyyy\". \"mmmm\" \"d\"., \"dddd";
constexpr std::string_view kRendszerIdo = "h:mm:ss";

Resz reszOlvasas(std::string_view k)
{
    Resz r;
    std::vector<Elem> &v = r.elemek;
    bool naptar = false;
    for (std::size_t i = 0; i < k.size();) {
        const char c = k[i];
        const char kis = char(std::tolower(static_cast<unsigned char>(c)));
        auto futas = [&](char mi) {
            std::size_t n = 0;
            while (i + n < k.size() && std::tolower(static_cast<unsigned char>(k[i + n])) == mi) ++n;
            return n;
        };
        if (c == '"') {
            const std::size_t veg = k.find('"', i + 1);
            szovegHozza(v, k.substr(i + 1, veg == std::string_view::npos ? std::string_view::npos : veg - i - 1));
            i = veg == std::string_view::npos ? k.size() : veg + 1;
        } else if (c == '\\') {
            if (i + 1 < k.size()) szovegHozza(v, k.substr(i + 1, karakterHossz(k, i + 1)));
            i += 1 + (i + 1 < k.size() ? karakterHossz(k, i + 1) : 0);
        } else if (c == '_') {
            // The room of the next character: a blank.
            szovegHozza(v, " ");
            i += 1 + (i + 1 < k.size() ? karakterHossz(k, i + 1) : 0);
        } else if (c == '*') {
            // A fill to the cell's width: nothing in a text.
            i += 1 + (i + 1 < k.size() ? karakterHossz(k, i + 1) : 0);
        } else if (c == '[') {
            const std::size_t veg = k.find(']', i + 1);
            const std::string_view b = k.substr(i + 1, veg == std::string_view::npos ? std::string_view::npos : veg - i - 1);
            i = veg == std::string_view::npos ? k.size() : veg + 1;
            if (!b.empty() && b[0] == '$') {
                // [$symbol-language]: the symbol is shown; a language without a symbol is the section's language.
                const std::size_t kotojel = b.find('-');
                const std::string_view jel = b.substr(1, kotojel == std::string_view::npos ? std::string_view::npos : kotojel - 1);
                if (!jel.empty()) {
                    szovegHozza(v, jel);
                } else if (kotojel != std::string_view::npos) {
                    const unsigned long nyelv = std::strtoul(std::string(b.substr(kotojel + 1)).c_str(), nullptr, 16) & 0xFFFF;
                    if (nyelv == 0xF800 || nyelv == 0xF400) {
                        Resz x = reszOlvasas(nyelv == 0xF800 ? kHosszuDatum : kRendszerIdo);
                        x.feltetel = r.feltetel, x.muvelet = r.muvelet, x.hatar = r.hatar;
                        return x;
                    }
                    if (nyelv == 0x409) r.nyelv = &kAngol;
                    else if (nyelv != 0x40E && nyelv != 0 && nyelv != 0x400) r.ismeretlen = true;
                }
            } else if (!b.empty() && std::string_view("hHmMsS").find(b[0]) != std::string_view::npos &&
                       b.find_first_not_of(b.substr(0, 1)) == std::string_view::npos) {
                v.push_back({E::Eltelt, {}, char(std::tolower(static_cast<unsigned char>(b[0]))), int(b.size())});
            } else if (!b.empty() && (b[0] == '<' || b[0] == '>' || b[0] == '=')) {
                std::size_t n = 1;
                if (b.size() > 1 && (b[1] == '=' || b[1] == '>')) n = 2;
                r.feltetel = true;
                r.muvelet = std::string(b.substr(0, n));
                r.hatar = std::strtod(std::string(b.substr(n)).c_str(), nullptr);
            } else if (kezdodik(b, 0, "dbnum") || kezdodik(b, 0, "natnum") || (!b.empty() && b[0] == '~')) {
                r.ismeretlen = true; // other digits or another calendar
            }
            // Colours ([Red], [Color10]) show nothing in a text.
        } else if (kezdodik(k, i, "general")) {
            v.push_back({E::Altalanos});
            i += 7;
        } else if (kezdodik(k, i, "standard")) {
            v.push_back({E::Altalanos});
            i += 8;
        } else if (c == '0' || c == '#' || c == '?') {
            v.push_back({E::Jegy, {}, c});
            ++i;
        } else if (c == '.') {
            v.push_back({E::Tizedes});
            ++i;
        } else if (c == ',') {
            v.push_back({E::Szoveg, ","});
            v.back().jel = ','; // a thousands separator or a divisor by a thousand, or in a day a comma
            ++i;
        } else if (c == '%') {
            v.push_back({E::Szazalek});
            ++i;
        } else if ((c == 'E' || c == 'e') && i + 1 < k.size() && (k[i + 1] == '+' || k[i + 1] == '-')) {
            v.push_back({E::Kitevo, {}, k[i + 1]});
            i += 2;
        } else if (c == '/') {
            v.push_back({E::Tortjel});
            ++i;
        } else if (c == '@') {
            v.push_back({E::Kukac});
            ++i;
        } else if (kis == 'y') {
            const std::size_t n = futas('y');
            // yyyy and yy; a y left over is a letter.
            std::size_t m = n;
            while (m >= 4) v.push_back({E::Ev, {}, 0, 4}), m -= 4;
            if (m >= 2) v.push_back({E::Ev, {}, 0, 2}), m -= 2;
            if (m == 1) szovegHozza(v, "y");
            i += n;
        } else if (kis == 'e') {
            // The year of the era: yy as LibreOffice shows it, ee the whole year.
            const std::size_t n = futas('e');
            v.push_back({E::Ev, {}, 0, n >= 2 ? 4 : 2});
            i += n;
        } else if (kis == 'm' || kis == 'd' || kis == 'h' || kis == 's') {
            // A run longer than the longest code is cut into codes: "mmmmmm" is mmmmm and m.
            const E e = kis == 'm' ? E::Ho : kis == 'd' ? E::Nap : kis == 'h' ? E::Ora : E::Mp;
            const std::size_t leghosszabb = kis == 'm' ? 5 : kis == 'd' ? 4 : 2;
            std::size_t n = futas(kis);
            i += n;
            while (n > leghosszabb) v.push_back({e, {}, 0, int(leghosszabb)}), n -= leghosszabb;
            v.push_back({e, {}, 0, int(n)});
        } else if (kezdodik(k, i, "am/pm")) {
            v.push_back({E::DeDu});
            i += 5;
        } else if (kezdodik(k, i, "a/p")) {
            v.push_back({E::AP});
            i += 3;
        } else if (kis == 'b' || kis == 'g') {
            naptar = true; // the Buddhist year, eras (in a number, letters)
            szovegHozza(v, k.substr(i, 1));
            ++i;
        } else {
            szovegHozza(v, k.substr(i, karakterHossz(k, i)));
            i += karakterHossz(k, i);
        }
    }

    // What the section is: a day, a time, a number.
    for (const Elem &x : v) {
        if (x.e == E::Ev || x.e == E::Nap || (x.e == E::Ho && x.db >= 3)) r.datum = true;
        if (x.e == E::Ora || x.e == E::Mp || x.e == E::DeDu || x.e == E::AP) r.ido = true;
        if (x.e == E::Eltelt) r.ido = r.eltelt = true;
    }
    // m and mm are minutes beside hours or seconds, the month otherwise.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].e != E::Ho || v[i].db > 2) continue;
        bool perc = false;
        for (std::size_t j = i; j-- > 0;) {
            if (v[j].e == E::Szoveg) continue;
            perc = v[j].e == E::Ora || (v[j].e == E::Eltelt && v[j].jel == 'h');
            break;
        }
        for (std::size_t j = i + 1; !perc && j < v.size(); ++j) {
            if (v[j].e == E::Szoveg) continue;
            perc = v[j].e == E::Mp || (v[j].e == E::Eltelt && v[j].jel == 's');
            break;
        }
        if (perc) {
            v[i].e = E::Perc;
            r.ido = true;
        } else {
            r.datum = true;
        }
    }
    if (r.datum || r.ido) {
        if (naptar) r.ismeretlen = true;
        // In a day or a time: decimals of the second after the seconds, the rest is text ('/' the day's separator).
        for (std::size_t i = 0; i < v.size(); ++i) {
            Elem &x = v[i];
            if (x.e == E::Tizedes && i > 0 && (v[i - 1].e == E::Mp || (v[i - 1].e == E::Eltelt && v[i - 1].jel == 's')) && i + 1 < v.size() &&
                v[i + 1].e == E::Jegy && v[i + 1].jel == '0') {
                int n = 0;
                while (i + 1 + std::size_t(n) < v.size() && v[i + 1 + std::size_t(n)].e == E::Jegy && v[i + 1 + std::size_t(n)].jel == '0') ++n;
                v.erase(v.begin() + std::ptrdiff_t(i) + 1, v.begin() + std::ptrdiff_t(i) + 1 + n);
                x = {E::MpTort, {}, 0, n};
            } else if (x.e == E::Tizedes) {
                x = {E::Szoveg, "."};
            } else if (x.e == E::Tortjel) {
                x = {E::Szoveg, std::string(r.nyelv->datumJel)};
            } else if (x.e == E::Jegy) {
                x = {E::Szoveg, std::string(1, x.jel)};
            } else if (x.e == E::Szazalek) {
                x = {E::Szoveg, "%"};
            } else if (x.e == E::Kitevo) {
                x = {E::Szoveg, std::string("E") + x.jel};
            }
        }
    } else {
        std::size_t utolsoJegy = v.size(), tizedes = v.size();
        bool tort = false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].e == E::Jegy) {
                utolsoJegy = i;
                r.szam = true;
            }
            if (v[i].e == E::Tizedes && tizedes == v.size()) tizedes = i;
            if (v[i].e == E::Tortjel) tort = true;
        }
        // A second '.', a '/' that is no fraction: text.
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].e == E::Tizedes && (i != tizedes || !r.szam)) v[i] = {E::Szoveg, "."};
            if (v[i].e == E::Tortjel && !(tort && r.szam)) v[i] = {E::Szoveg, "/"};
        }
        // Commas: between digits they group the thousands; right after the last
        // digit of the whole part (or of the number) each divides it by a thousand.
        const std::size_t egeszVege = tizedes < v.size() ? tizedes : v.size();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i].e != E::Szoveg || v[i].jel != ',') continue;
            if (!r.szam) continue;
            bool jegyElotte = false, jegyUtana = false;
            for (std::size_t j = 0; j < i; ++j) jegyElotte = jegyElotte || v[j].e == E::Jegy;
            for (std::size_t j = i + 1; j < egeszVege; ++j) jegyUtana = jegyUtana || v[j].e == E::Jegy;
            if (i < egeszVege && jegyElotte && jegyUtana) {
                r.csoportositas = true;
                v[i].szoveg.clear();
            } else if (jegyElotte && (i < egeszVege || i > utolsoJegy)) {
                bool csakVesszo = true; // commas right after a digit, before the end or the decimals
                for (std::size_t j = i; j > 0 && v[j - 1].e != E::Jegy; --j) csakVesszo = csakVesszo && v[j - 1].e == E::Szoveg && v[j - 1].jel == ',';
                if (csakVesszo) {
                    ++r.osztas;
                    v[i].szoveg.clear();
                }
            }
        }
    }
    for (Elem &x : v)
        if (x.e == E::Szoveg) x.jel = 0;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Elem &x) { return x.e == E::Szoveg && x.szoveg.empty(); }), v.end());
    return r;
}

// The first 16 significant digits of v > 0 and the power of ten of the first.
// Numbers are rounded from these (as spreadsheet programs do, so that 1.005
// gives 1,01 and 0.1 + 0.2 gives 0,3).
void jegyei(double v, std::string &jegyek, int &kitevo)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.15e", v);
    jegyek.clear();
    for (const char *p = b; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') jegyek += *p;
    kitevo = std::atoi(std::strchr(b, 'e') + 1);
}

// The digits of v >= 0 rounded to `tizedes` decimals: the whole part without
// leading zeros ("0" for none) and the decimals.
void kerekites(double v, int tizedes, std::string &egesz, std::string &tort)
{
    egesz = "0";
    tort.assign(std::size_t(std::max(tizedes, 0)), '0');
    if (!(v > 0)) return;
    std::string jegyek;
    int kitevo = 0;
    jegyei(v, jegyek, kitevo);
    // Digit k of `jegyek` is worth 10^(kitevo - k); kept from 10^max(kitevo, 0) down to 10^-tizedes.
    const int felso = std::max(kitevo, 0);
    std::string x;
    for (int h = felso; h >= -tizedes; --h) {
        const int k = kitevo - h;
        x += k >= 0 && k < int(jegyek.size()) ? jegyek[std::size_t(k)] : '0';
    }
    const int kovetkezo = kitevo + tizedes + 1;
    if (kovetkezo >= 0 && kovetkezo < int(jegyek.size()) && jegyek[std::size_t(kovetkezo)] >= '5') {
        int i = int(x.size()) - 1;
        while (i >= 0 && x[std::size_t(i)] == '9') x[std::size_t(i--)] = '0';
        if (i >= 0) ++x[std::size_t(i)];
        else x.insert(x.begin(), '1');
    }
    egesz = x.substr(0, x.size() - std::size_t(tizedes));
    tort = x.substr(x.size() - std::size_t(tizedes));
    const std::size_t nemNulla = egesz.find_first_not_of('0');
    egesz = nemNulla == std::string::npos ? "0" : egesz.substr(nemNulla);
}

std::string csoportositott(const std::string &jegyek, std::string_view jel)
{
    std::string ki;
    for (std::size_t i = 0; i < jegyek.size(); ++i) {
        if (i > 0 && (jegyek.size() - i) % 3 == 0 && jegyek[i - 1] != ' ') ki += jel;
        ki += jegyek[i];
    }
    return ki;
}

std::string altalanos(double v, std::string_view tizedesJel)
{
    if (v == 0 || !std::isfinite(v)) return "0";
    const double a = std::fabs(v);
    const std::string elojel = v < 0 ? "-" : "";
    if (a == std::floor(a) && a < 9007199254740992.0) {
        char b[32];
        std::snprintf(b, sizeof b, "%.0f", a);
        return elojel + b;
    }
    char b[64];
    std::snprintf(b, sizeof b, "%.20e", a);
    const int kitevo = std::atoi(std::strchr(b, 'e') + 1);
    auto vegeNelkul = [](std::string s) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        return s;
    };
    if (kitevo >= 15 || kitevo <= -10) {
        // 15 significant digits: "1,23456789012346E+016", "1,5E-12".
        std::string jegyek;
        int e = 0;
        jegyei(a, jegyek, e);
        std::string egesz, tort;
        kerekites(std::stod(jegyek.substr(0, 1) + "." + jegyek.substr(1)), 14, egesz, tort);
        if (egesz.size() > 1) ++e, tort = egesz.substr(1) + tort, egesz = egesz.substr(0, 1), tort.resize(14);
        tort = vegeNelkul(tort);
        std::snprintf(b, sizeof b, e < 0 ? "E-%02d" : "E+%03d", std::abs(e));
        return elojel + egesz + (tort.empty() ? "" : std::string(tizedesJel) + tort) + b;
    }
    std::string egesz, tort;
    kerekites(a, std::max(0, 14 - kitevo), egesz, tort);
    tort = vegeNelkul(tort);
    return elojel + egesz + (tort.empty() ? "" : std::string(tizedesJel) + tort);
}

std::string ketJegy(long long v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%02lld", v);
    return b;
}

std::optional<std::string> datumSzoveg(const Resz &r, double v, long long nulla)
{
    const Nyelv &ny = *r.nyelv;
    int tizedesMp = 0;
    for (const Elem &x : r.elemek)
        if (x.e == E::MpTort) tizedesMp = std::max(tizedesMp, x.db);
    const double egyseg = std::pow(10.0, tizedesMp); // parts of a second shown
    std::string ki;
    if (r.eltelt) {
        // A duration, rounded to what it shows of the second.
        const double osszes = std::round(std::fabs(v) * 86400.0 * egyseg);
        if (osszes > 9.0e15) return std::nullopt;
        const long long egeszMp = (long long)(osszes / egyseg);
        const long long tortResz = (long long)(osszes - double(egeszMp) * egyseg);
        if (v < 0 && osszes > 0) ki += '-';
        bool voltOra = false, voltPerc = false;
        for (const Elem &x : r.elemek) voltOra = voltOra || (x.e == E::Eltelt && x.jel == 'h');
        for (const Elem &x : r.elemek) voltPerc = voltPerc || (x.e == E::Eltelt && x.jel == 'm') || x.e == E::Perc;
        for (const Elem &x : r.elemek) {
            switch (x.e) {
            case E::Eltelt: {
                const long long n = x.jel == 'h' ? egeszMp / 3600 : x.jel == 'm' ? (voltOra ? egeszMp / 60 % 60 : egeszMp / 60) : (voltOra || voltPerc ? egeszMp % 60 : egeszMp);
                std::string s = std::to_string(n);
                if (int(s.size()) < x.db) s.insert(0, std::size_t(x.db) - s.size(), '0');
                ki += s;
                break;
            }
            case E::Perc: ki += x.db >= 2 ? ketJegy(voltOra ? egeszMp / 60 % 60 : egeszMp / 60) : std::to_string(voltOra ? egeszMp / 60 % 60 : egeszMp / 60); break;
            case E::Mp: ki += x.db >= 2 ? ketJegy(egeszMp % 60) : std::to_string(egeszMp % 60); break;
            case E::MpTort: {
                std::string t = std::to_string(tortResz);
                t.insert(0, std::size_t(tizedesMp) - std::min(t.size(), std::size_t(tizedesMp)), '0');
                ki += std::string(ny.tizedes) + t.substr(0, std::size_t(x.db));
                break;
            }
            case E::Szoveg: ki += x.szoveg; break;
            default: return std::nullopt;
            }
        }
        return ki;
    }
    // A day and its time: with a day it is rounded to what it shows of the
    // second; a time alone is a clock that shows the time passed (a day alone is its day).
    long long nap = 0;
    double napon = 0; // parts of a second shown, in the day
    if (r.datum && !r.ido) {
        nap = (long long)std::floor(v);
    } else if (r.datum) {
        const double osszes = std::round(v * 86400.0 * egyseg);
        const double egeszNap = std::floor(osszes / (86400.0 * egyseg));
        nap = (long long)egeszNap;
        napon = osszes - egeszNap * 86400.0 * egyseg;
    } else {
        const double resz = v - std::floor(v);
        napon = std::floor(std::round(resz * 86400.0 * 1e4) / 1e4 * egyseg);
        if (napon >= 86400.0 * egyseg) napon = 86400.0 * egyseg - 1;
    }
    if (std::fabs(double(nap)) > 4.0e6) return std::nullopt;
    const long long egeszMp = (long long)(napon / egyseg);
    const long long tortResz = (long long)(napon - double(egeszMp) * egyseg);
    int ev = 0, ho = 0, n = 0;
    NapDatuma(nulla + nap, ev, ho, n);
    if (ev < 1 || ev > 9999) return std::nullopt;
    const long long ora = egeszMp / 3600, perc = egeszMp / 60 % 60, masodperc = egeszMp % 60;
    const int hetNapja = int(((nulla + nap) % 7 + 7 + 4) % 7); // 1 January 1970 was a Thursday
    bool dedu = false;
    for (const Elem &x : r.elemek) dedu = dedu || x.e == E::DeDu || x.e == E::AP;
    for (const Elem &x : r.elemek) {
        switch (x.e) {
        case E::Szoveg: ki += x.szoveg; break;
        case E::Ev: ki += x.db == 4 ? std::to_string(ev) : ketJegy(ev % 100); break;
        case E::Ho:
            if (x.db == 1) ki += std::to_string(ho);
            else if (x.db == 2) ki += ketJegy(ho);
            else if (x.db == 3) ki += ny.honapok3[ho - 1];
            else if (x.db == 4) ki += ny.honapok[ho - 1];
            else ki += ny.honapok5[ho - 1];
            break;
        case E::Nap:
            if (x.db == 1) ki += std::to_string(n);
            else if (x.db == 2) ki += ketJegy(n);
            else if (x.db == 3) ki += ny.napokRovid[hetNapja];
            else ki += ny.napok[hetNapja];
            break;
        case E::Ora: {
            const long long h = dedu ? (ora % 12 == 0 ? 12 : ora % 12) : ora;
            ki += x.db >= 2 ? ketJegy(h) : std::to_string(h);
            break;
        }
        case E::Perc: ki += x.db >= 2 ? ketJegy(perc) : std::to_string(perc); break;
        case E::Mp: ki += x.db >= 2 ? ketJegy(masodperc) : std::to_string(masodperc); break;
        case E::MpTort: {
            std::string t = std::to_string(tortResz);
            t.insert(0, std::size_t(tizedesMp) - std::min(t.size(), std::size_t(tizedesMp)), '0');
            ki += std::string(ny.tizedes) + t.substr(0, std::size_t(x.db));
            break;
        }
        case E::DeDu: ki += ora < 12 ? ny.de : ny.du; break;
        case E::AP: ki += ora < 12 ? "a" : "p"; break;
        default: return std::nullopt;
        }
    }
    return ki;
}

// The nearest fraction of `v` (0 <= v < 1) with a denominator of at most `max`, or of exactly `fix`.
void tort(double v, int max, int fix, long long &szamlalo, long long &nevezo)
{
    if (fix > 0) {
        nevezo = fix;
        szamlalo = std::llround(v * fix);
        return;
    }
    szamlalo = 0;
    nevezo = 1;
    double legjobb = v;
    for (int d = 1; d <= max; ++d) {
        const long long s = std::llround(v * d);
        const double elteres = std::fabs(v - double(s) / d);
        if (elteres < legjobb - 1e-12) {
            legjobb = elteres;
            szamlalo = s;
            nevezo = d;
        }
    }
}

// The digits of `jegyek` put into the placeholders `helyek` ('0', '#', '?'),
// from the right; the first takes what is left ("" for a placeholder that shows nothing).
std::vector<std::string> egeszHelyekre(const std::string &jegyek, const std::vector<char> &helyek)
{
    std::vector<std::string> ki(helyek.size());
    if (helyek.empty()) return ki;
    std::size_t j = jegyek.size();
    for (std::size_t i = helyek.size(); i-- > 0;) {
        if (i == 0) {
            ki[0] = jegyek.substr(0, j);
            if (ki[0].empty()) ki[0] = helyek[0] == '0' ? "0" : helyek[0] == '?' ? " " : "";
        } else if (j > 0) {
            ki[i] = jegyek.substr(--j, 1);
        } else {
            ki[i] = helyek[i] == '0' ? "0" : helyek[i] == '?' ? " " : "";
        }
    }
    return ki;
}

// The digits of a whole number into placeholders ('0' zero, '?' blank, '#' nothing when there is no digit).
std::string kitoltve(const std::string &jegyek, const std::vector<char> &helyek, bool balra)
{
    std::string ki = jegyek;
    for (std::size_t i = jegyek.size(); i < helyek.size(); ++i) {
        const char h = balra ? helyek[helyek.size() - 1 - i] : helyek[i];
        const std::string t = h == '0' ? "0" : h == '?' ? " " : "";
        ki = balra ? t + ki : ki + t;
    }
    return ki;
}

// A section of digits: `a` >= 0, already as it is shown (percent, divided by thousands).
std::optional<std::string> szamSzoveg(const Resz &r, double a, bool minusz)
{
    const Nyelv &ny = *r.nyelv;
    const std::vector<Elem> &el = r.elemek;
    if (!r.szam) {
        // Text only, or the General number (the text placeholder shows it so too).
        std::string ki = minusz && a != 0 ? "-" : "";
        for (const Elem &x : el) {
            if (x.e == E::Szoveg) ki += x.szoveg;
            else if (x.e == E::Szazalek) ki += '%';
            else if (x.e == E::Altalanos || x.e == E::Kukac) ki += altalanos(a, ny.tizedes);
        }
        return ki;
    }
    std::size_t tizedesHely = el.size(), kitevoHely = el.size(), tortHely = el.size();
    for (std::size_t i = 0; i < el.size(); ++i) {
        if (el[i].e == E::Tizedes) tizedesHely = std::min(tizedesHely, i);
        if (el[i].e == E::Kitevo) kitevoHely = std::min(kitevoHely, i);
        if (el[i].e == E::Tortjel) tortHely = std::min(tortHely, i);
    }
    const std::size_t egeszVege = std::min({tizedesHely, kitevoHely, tortHely});
    std::string ki;

    if (tortHely < el.size()) {
        // A fraction: [whole] numerator/denominator; the numerator is the run of digits right before '/'.
        std::size_t szamlaloEleje = tortHely;
        while (szamlaloEleje > 0 && el[szamlaloEleje - 1].e == E::Jegy) --szamlaloEleje;
        std::vector<char> egeszHelyek, szamlaloHelyek, nevezoHelyek;
        for (std::size_t i = 0; i < szamlaloEleje; ++i)
            if (el[i].e == E::Jegy) egeszHelyek.push_back(el[i].jel);
        for (std::size_t i = szamlaloEleje; i < tortHely; ++i) szamlaloHelyek.push_back(el[i].jel);
        int fix = 0;
        std::size_t nevezoVege = tortHely + 1;
        while (nevezoVege < el.size() && el[nevezoVege].e == E::Jegy) nevezoHelyek.push_back(el[nevezoVege++].jel);
        if (nevezoHelyek.empty() && nevezoVege < el.size() && el[nevezoVege].e == E::Szoveg && std::isdigit(static_cast<unsigned char>(el[nevezoVege].szoveg[0]))) {
            fix = std::atoi(el[nevezoVege].szoveg.c_str());
        }
        if (szamlaloHelyek.empty() || (nevezoHelyek.empty() && fix <= 0) || nevezoHelyek.size() > 6) return std::nullopt;
        const bool vanEgesz = !egeszHelyek.empty();
        const double egesz = vanEgesz ? std::floor(a) : 0;
        if (egesz > 9.0e15) return std::nullopt;
        long long sz = 0, nev = 1;
        tort(a - egesz, int(std::pow(10.0, double(nevezoHelyek.size()))) - 1, fix, sz, nev);
        long long egeszSzam = (long long)egesz;
        if (vanEgesz && sz == nev) ++egeszSzam, sz = 0;
        if (minusz && (egeszSzam != 0 || sz != 0)) ki += '-';
        const std::string egeszJegyek = egeszSzam != 0 || sz == 0 ? std::to_string(egeszSzam) : "";
        bool egeszKiirva = false;
        for (std::size_t i = 0; i < el.size(); ++i) {
            const Elem &x = el[i];
            if (i < szamlaloEleje) {
                if (x.e == E::Szoveg) ki += x.szoveg;
                else if (x.e == E::Jegy && !egeszKiirva) ki += kitoltve(egeszJegyek, egeszHelyek, true), egeszKiirva = true;
            } else if (i == szamlaloEleje) {
                // No fraction: blanks in its place.
                const std::string s = kitoltve(std::to_string(sz), szamlaloHelyek, true);
                const std::string n = fix > 0 ? std::to_string(fix) : kitoltve(std::to_string(nev), nevezoHelyek, false);
                if (vanEgesz && sz == 0) ki += std::string(s.size() + 1 + n.size(), ' ');
                else ki += s + "/" + n;
                i = fix > 0 ? nevezoVege : nevezoVege - 1;
            } else if (x.e == E::Szoveg) {
                ki += x.szoveg;
            } else if (x.e == E::Szazalek) {
                ki += '%';
            }
        }
        return ki;
    }

    // The whole part and the decimals (of the mantissa, with an exponent).
    std::vector<char> egeszHelyek, tizedesHelyek, kitevoHelyek;
    bool vanHash = false;
    for (std::size_t i = 0; i < el.size(); ++i) {
        if (el[i].e != E::Jegy) continue;
        if (i < egeszVege) egeszHelyek.push_back(el[i].jel), vanHash = vanHash || el[i].jel == '#';
        else if (i < kitevoHely) tizedesHelyek.push_back(el[i].jel);
        else kitevoHelyek.push_back(el[i].jel);
    }
    int kitevo = 0;
    std::string egesz, tizedesek;
    if (kitevoHely < el.size()) {
        const int lepes = vanHash && egeszHelyek.size() > 1 ? int(egeszHelyek.size()) : 1;
        const int jegyek = lepes > 1 ? 1 : std::max<int>(1, int(egeszHelyek.size()));
        if (a > 0) {
            std::string j;
            int e10 = 0;
            jegyei(a, j, e10);
            kitevo = lepes > 1 ? int(std::floor(double(e10) / lepes)) * lepes : e10 - (jegyek - 1);
        }
        for (int proba = 0; proba < 2; ++proba) {
            kerekites(a / std::pow(10.0, kitevo), int(tizedesHelyek.size()), egesz, tizedesek);
            if (int(egesz.size()) <= std::max(lepes, jegyek) || a == 0) break;
            kitevo += lepes; // 9,99 rounded to 10,0
        }
    } else {
        kerekites(a, int(tizedesHelyek.size()), egesz, tizedesek);
    }
    if (egesz.size() > 400) return std::nullopt;
    const bool nulla = egesz == "0" && tizedesek.find_first_not_of('0') == std::string::npos && kitevoHely == el.size();
    if (minusz && !nulla) ki += '-';
    const std::string egeszJegyek = egesz == "0" ? std::string() : egesz;

    // The whole part: with grouping it goes in one piece where the last run of placeholders starts.
    std::vector<std::size_t> helyIndexek;
    for (std::size_t i = 0; i < egeszVege; ++i)
        if (el[i].e == E::Jegy) helyIndexek.push_back(i);
    std::vector<std::string> helyre(el.size());
    if (!helyIndexek.empty()) {
        if (r.csoportositas) {
            std::size_t futasEleje = helyIndexek.size() - 1;
            while (futasEleje > 0 && helyIndexek[futasEleje - 1] + 1 == helyIndexek[futasEleje]) --futasEleje;
            helyre[helyIndexek[futasEleje]] = csoportositott(kitoltve(egeszJegyek, egeszHelyek, true), ny.ezres);
        } else {
            const std::vector<std::string> d = egeszHelyekre(egeszJegyek, egeszHelyek);
            for (std::size_t k = 0; k < helyIndexek.size(); ++k) helyre[helyIndexek[k]] = d[k];
        }
    }
    // The decimals: '0' always, '#' and '?' up to the last digit that is not 0 (after it nothing, or a blank).
    const std::size_t utolsoJegy = tizedesek.find_last_not_of('0');
    std::string tizedesSzoveg;
    for (std::size_t k = 0; k < tizedesHelyek.size(); ++k) {
        const char h = tizedesHelyek[k];
        if (h == '0' || (utolsoJegy != std::string::npos && k <= utolsoJegy)) tizedesSzoveg += tizedesek[k];
        else if (h == '?') tizedesSzoveg += ' ';
    }
    std::size_t tizedesIndex = 0;
    for (std::size_t i = 0; i < el.size(); ++i) {
        const Elem &x = el[i];
        switch (x.e) {
        case E::Szoveg: ki += x.szoveg; break;
        case E::Szazalek: ki += '%'; break;
        case E::Tizedes:
            if (!tizedesSzoveg.empty()) ki += ny.tizedes;
            break;
        case E::Jegy:
            if (i < egeszVege) ki += helyre[i];
            else if (i < kitevoHely) {
                if (tizedesIndex < tizedesSzoveg.size()) ki += tizedesSzoveg[tizedesIndex];
                ++tizedesIndex;
            }
            break;
        case E::Kitevo: {
            ki += 'E';
            if (kitevo < 0) ki += '-';
            else if (x.jel == '+') ki += '+';
            std::string k = kitoltve(std::to_string(std::abs(kitevo)), kitevoHelyek, true);
            ki += k;
            // The exponent's placeholders are written here at once.
            while (i + 1 < el.size() && el[i + 1].e == E::Jegy) ++i;
            break;
        }
        case E::Altalanos:
        case E::Kukac: ki += altalanos(a, ny.tizedes); break;
        default: return std::nullopt;
        }
    }
    return ki;
}

bool teljesul(const Resz &r, double v)
{
    const std::string &m = r.muvelet;
    if (m == "<") return v < r.hatar;
    if (m == "<=") return v <= r.hatar;
    if (m == ">") return v > r.hatar;
    if (m == ">=") return v >= r.hatar;
    if (m == "<>") return v != r.hatar;
    return v == r.hatar;
}

// A section of text only, as LibreOffice keeps a logical value: "IGAZ";"IGAZ";"HAMIS".
std::string csakSzoveg(const Resz &r)
{
    std::string s;
    for (const Elem &x : r.elemek) {
        if (x.e != E::Szoveg) return {};
        s += x.szoveg;
    }
    return s;
}

// Splits a code into its sections at the ';' outside quotes, escapes and brackets.
std::vector<std::string_view> reszekre(std::string_view k)
{
    std::vector<std::string_view> ki;
    std::size_t eleje = 0;
    for (std::size_t i = 0; i < k.size(); ++i) {
        const char c = k[i];
        if (c == '"') {
            const std::size_t z = k.find('"', i + 1);
            i = z == std::string_view::npos ? k.size() : z;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == '[') {
            const std::size_t z = k.find(']', i + 1);
            i = z == std::string_view::npos ? k.size() : z;
        } else if (c == ';') {
            ki.push_back(k.substr(eleje, i - eleje));
            eleje = i + 1;
        }
    }
    ki.push_back(k.substr(std::min(eleje, k.size())));
    return ki;
}

} // namespace

SzamFormatum::SzamFormatum(std::string_view kod)
{
    for (std::string_view r : reszekre(kod)) m_reszek.push_back(reszOlvasas(r));
    const Resz &elso = m_reszek.front();
    if (m_reszek.size() == 3 && !csakSzoveg(m_reszek[0]).empty() && csakSzoveg(m_reszek[0]) == csakSzoveg(m_reszek[1]) &&
        !csakSzoveg(m_reszek[2]).empty() && csakSzoveg(m_reszek[2]) != csakSzoveg(m_reszek[0]))
        m_fajta = Formatum::Logikai;
    else if (elso.datum) m_fajta = elso.ido ? Formatum::DatumIdo : Formatum::Datum;
    else if (elso.ido) m_fajta = Formatum::Ido;
}

SzamFormatum::~SzamFormatum() = default;

std::optional<std::string> SzamFormatum::szoveg(double v, long long nulla) const
{
    if (!std::isfinite(v)) return std::nullopt;
    // The sections for numbers: a last one with '@' and no digits is for texts.
    std::size_t db = m_reszek.size();
    if (db > 1) {
        const Resz &u = m_reszek[db - 1];
        bool kukac = false;
        for (const Elem &x : u.elemek) kukac = kukac || x.e == E::Kukac;
        if (kukac && !u.szam && !u.datum && !u.ido) --db;
    }
    db = std::min<std::size_t>(db, 3);
    std::size_t melyik = 0;
    bool abszolut = false; // a section of the negatives shows the number without its sign
    if (m_reszek[0].feltetel || (db > 1 && m_reszek[1].feltetel)) {
        if (m_reszek[0].feltetel && teljesul(m_reszek[0], v)) melyik = 0;
        else if (db > 1 && m_reszek[1].feltetel && teljesul(m_reszek[1], v)) melyik = 1;
        else melyik = db > 2 ? 2 : db - 1;
        const Resz &r = m_reszek[melyik];
        abszolut = v < 0 && (melyik > 0 || (r.feltetel && (r.muvelet == "<" || r.muvelet == "<=") && r.hatar <= 0));
    } else if (db == 2) {
        melyik = v < 0 ? 1 : 0;
        abszolut = v < 0;
    } else if (db >= 3) {
        melyik = v > 0 ? 0 : v < 0 ? 1 : 2;
        abszolut = v < 0;
    }
    const Resz &r = m_reszek[melyik];
    if (r.ismeretlen) return std::nullopt;
    if (r.datum || r.ido) return datumSzoveg(r, v, nulla);
    double a = std::fabs(v);
    for (const Elem &x : r.elemek)
        if (x.e == E::Szazalek) a *= 100;
    for (int k = 0; k < r.osztas; ++k) a /= 1000;
    return szamSzoveg(r, a, v < 0 && !abszolut);
}

const SzamFormatum &SzamFormatum::Altalanos()
{
    static const SzamFormatum f("General");
    return f;
}

std::shared_ptr<const SzamFormatum> SzamFormatum::Beepitett(unsigned azonosito, bool xls)
{
    // The codes LibreOffice gives these in Hungarian, which differ in part
    // between the two formats (5 to 8 and 37 to 44 as it shows them).
    static const std::map<unsigned, std::string_view> kozos = {
        {1, "0"},          {2, "0.00"},         {3, "#,##0"},        {4, "#,##0.00"},   {9, "0%"},         {10, "0.00%"},
        {11, "0.00E+00"},  {12, "# ?/?"},       {13, "# ?\?/?\?"},   {20, "h:mm"},      {21, "h:mm:ss"},   {32, "h:mm:ss"},
        {33, "h:mm:ss"},   {34, "h:mm:ss"},     {35, "h:mm:ss"},     {45, "mm:ss"},     {46, "[h]:mm:ss"}, {47, "mm:ss.0"},
        {48, "##0.0E+0"},  {59, "0"},
    };
    static const std::map<unsigned, std::string_view> xlsx = {
        {5, "#,##0\\ \"Ft\""},
        {6, "#,##0\\ \"Ft\""},
        {7, "#,##0.00\\ \"Ft\""},
        {8, "#,##0.00\\ \"Ft\""},
        {14, "yyyy.mm.dd"},
        {15, "dd.mmm.yy"},
        {16, "dd.mmm"},
        {17, "mmm.yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {22, "yyyy.mm.dd h:mm"},
        {37, "#,##0\"    \""},
        {38, "#,##0\"    \""},
        {39, "#,##0.00\"    \""},
        {40, "#,##0.00\"    \""},
        {41, "\" \"#,##0\"     \";\"-\"#,##0\"     \""},
        {42, "\" \"#,##0\" Ft \";\"-\"#,##0\" Ft \""},
        {43, "\" \"#,##0.00\"     \";\"-\"#,##0.00\"     \""},
        {44, "\" \"#,##0.00\" Ft \";\"-\"#,##0.00\" Ft \""},
    };
    static const std::map<unsigned, std::string_view> biff = {
        {14, "yyyy.mm.dd."}, {15, "yy. mmm d."},       {16, "mmm d."},      {17, "yyyy-mm"},  {18, "hh:mm AM/PM"},
        {19, "hh:mm:ss AM/PM"}, {22, "yy-mm-dd hh:mm"}, {37, "#,##0"},      {38, "#,##0"},    {39, "#,##0.00"},
        {40, "#,##0.00"},
    };
    static std::mutex zar;
    static std::map<std::pair<unsigned, bool>, std::shared_ptr<const SzamFormatum>> kesz;
    std::string_view kod = "General";
    const auto &sajat = xls ? biff : xlsx;
    if (const auto it = sajat.find(azonosito); it != sajat.end()) kod = it->second;
    else if (const auto k = kozos.find(azonosito); k != kozos.end()) kod = k->second;
    else if ((azonosito >= 27 && azonosito <= 31) || azonosito == 36 || (azonosito >= 50 && azonosito <= 58)) kod = xls ? "yyyy.mm.dd." : "yyyy.mm.dd";
    const std::lock_guard<std::mutex> l(zar);
    auto &f = kesz[{azonosito, xls}];
    if (!f) f = std::make_shared<const SzamFormatum>(kod);
    return f;
}

long long NapSorszam(int ev, int ho, int nap)
{
    ev -= ho <= 2;
    const long long era = (ev >= 0 ? ev : ev - 399) / 400;
    const unsigned yoe = unsigned(ev - era * 400);
    const unsigned doy = unsigned((153 * (ho + (ho > 2 ? -3 : 9)) + 2) / 5 + nap - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void NapDatuma(long long z, int &ev, int &ho, int &nap)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    nap = int(doy - (153 * mp + 2) / 5 + 1);
    ho = int(mp < 10 ? mp + 3 : mp - 9);
    ev = int(yoe + era * 400 + (ho <= 2));
}

} // namespace tablazatolvaso
