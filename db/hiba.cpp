/*
 * Lets a catch block pass on a lost connection or failed database file by rethrowing the current
 * exception.
 */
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
        if (e.kapcsolatMegszakadt()) throw;
    } catch (...) {
    }
}

} // namespace zsk
