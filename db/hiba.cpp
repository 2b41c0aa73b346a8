#include "hiba.h"

#include <exception>

namespace zsk {

void KapcsolatVesztesTovabb()
{
    const std::exception_ptr most = std::current_exception();
    if (!most) return;
    try {
        std::rethrow_exception(most);
    } catch (const AdatbazisHiba &e) {
        if (e.kapcsolatMegszakadt() || e.jogosultsagHiany()) throw;
    } catch (...) {
    }
}

QString AdatbazisHiba::jogosultsagUzenet() const
{
    const QString sajat = szoveg().section(u'\n', 0, 0).trimmed();
    if (sajat.startsWith(QStringLiteral("Nincs jogosultsága"))) return sajat;
    return QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!");
}

} // namespace zsk
