#include "hiba.h"

#include <QRegularExpression>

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
    // The first line of the server's answer, without its severity word ("ERROR:  ", in the server's language).
    static const QRegularExpression sulyossag(QStringLiteral("^\\w+:\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString sajat = szoveg().section(u'\n', 0, 0).trimmed();
    sajat.remove(sulyossag);
    if (m_sajatUzenet || sajat.startsWith(QStringLiteral("Nincs jogosultsága"))) return sajat;
    return QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!");
}

} // namespace zsk
