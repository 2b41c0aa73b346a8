/*
 * Passes the signed-in user, the workstation and the company on to the change log, and reads the
 * user list that filters offer.
 */
#include "munkamenet.h"
#include "naplo.h"

#include <QSqlQuery>

namespace zsk {

void NaploKornyezetFrissites(const Munkamenet &m, const QString &ceg)
{
    NaploKornyezetBeallitas({m.be.login, m.modul.adatok.szamitogep, ceg.isEmpty() ? m.be.cegnev : ceg});
}

std::vector<std::pair<QString, QString>> FelhasznaloLista(Kapcsolat &rendszer, bool nezoRendszergazda)
{
    std::vector<std::pair<QString, QString>> r;
    try {
        QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT LOGINNAME, FULLNAME FROM FELHASZNALOK WHERE NOT ")
                                          + rendszer.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" ORDER BY LOGINNAME"),
                                          {QStringLiteral("%-DELETED-%")});
        while (q.next()) {
            const QString login = q.value(0).toString();
            const QString teljes = q.value(1).toString();
            // The administrator is found by login, whatever its case, and gets the text NULL as
            // key instead of that login.
            if (login.compare(QStringLiteral("Rendszergazda"), Qt::CaseInsensitive) == 0) r.emplace_back(QStringLiteral("NULL"), login);
            else r.emplace_back(login, nezoRendszergazda ? login + QStringLiteral(" (") + teljes + u')' : teljes);
        }
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        // Rows read before the error are dropped too, so the caller gets the whole list or an
        // empty one.
        r.clear();
    }
    return r;
}

} // namespace zsk
