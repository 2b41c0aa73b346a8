#include "csomag.h"

namespace tablazatolvaso {

bool XmlEgesz(std::string_view x)
{
    constexpr std::size_t nincs = std::string_view::npos;
    // Just past the first `vege` from `tol`; quoted values skipped when `idezetek`.
    auto zaras = [&](std::size_t tol, std::string_view vege, bool idezetek) {
        if (!idezetek) {
            const std::size_t z = x.find(vege, tol);
            return z == nincs ? nincs : z + vege.size();
        }
        for (std::size_t k = tol; k < x.size();) {
            const char c = x[k];
            if (c == '"' || c == '\'') {
                const std::size_t z = x.find(c, k + 1);
                if (z == nincs) return nincs;
                k = z + 1;
            } else if (x.compare(k, vege.size(), vege) == 0) {
                return k + vege.size();
            } else {
                ++k;
            }
        }
        return nincs;
    };
    auto ures = [&](std::size_t tol, std::size_t ig) {
        for (std::size_t k = tol; k < ig; ++k)
            if (uint8_t(x[k]) > ' ') return false;
        return true;
    };
    std::size_t i = x.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    long long melyseg = 0;
    bool voltGyoker = false;
    for (std::size_t kov; (kov = x.find('<', i)) != nincs;) {
        // Text only inside the root element.
        if (melyseg == 0 && !ures(i, kov)) return false;
        std::size_t veg;
        if (x.compare(kov, 4, "<!--") == 0) {
            veg = zaras(kov + 4, "-->", false);
        } else if (x.compare(kov, 9, "<![CDATA[") == 0) {
            if (melyseg == 0) return false;
            veg = zaras(kov + 9, "]]>", false);
        } else if (x.compare(kov, 2, "<?") == 0) {
            veg = zaras(kov + 2, "?>", true);
        } else if (x.compare(kov, 2, "<!") == 0) {
            if (voltGyoker) return false;
            veg = zaras(kov + 2, ">", true);
        } else {
            veg = zaras(kov + 1, ">", true);
            if (veg == nincs) return false;
            if (x[kov + 1] == '/') {
                if (--melyseg < 0) return false;
            } else if (x[veg - 2] != '/') {
                if (melyseg++ == 0 && voltGyoker) return false;
                voltGyoker = true;
            } else {
                if (melyseg == 0 && voltGyoker) return false;
                voltGyoker = true;
            }
        }
        if (veg == nincs) return false;
        i = veg;
    }
    return voltGyoker && melyseg == 0 && ures(i, x.size());
}

} // namespace tablazatolvaso
