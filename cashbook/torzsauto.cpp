/*
 * Records a text typed on a voucher in the given master table: an unknown text is inserted, and a
 * known one of another type is turned into 'M', each only with the matching right.
 */
#include "torzsauto.h"

#include "db/jogok.h"
#include "db/munkamenet.h"

#include <QSqlQuery>

namespace zsk {

void TorzsAutomatikusFelvitel(Munkamenet &m, const QString &tabla, const QString &szoveg, const QString &tipus)
{
    if (szoveg.trimmed().isEmpty()) return;
    try {
        Kapcsolat &k = m.ceges();
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, TIPUS FROM %1 WHERE MEGNEVEZES = ? LIMIT 1").arg(Azonosito(tabla)), {szoveg});
        if (!q.next()) {
            q.finish();
            if (JogCsendes(m, Jog::Torzs(tabla, QStringLiteral("UJ"))))
                k.vegrehajtas(QStringLiteral("INSERT INTO %1 (TIPUS, MEGNEVEZES) VALUES (?, ?)").arg(tabla), {tipus, szoveg});
            return;
        }
        const qint64 id = q.value(0).toLongLong();
        const QString t = q.value(1).toString();
        q.finish();
        // An entry that is already 'M' or has the wanted type is left alone, so saving the same
        // text again doesn't raise its BUILDNO.
        if (t != u"M" && t != tipus && JogCsendes(m, Jog::Torzs(tabla, QStringLiteral("MODOSIT"))))
            k.vegrehajtas(QStringLiteral("UPDATE %1 SET TIPUS = 'M', BUILDNO = BUILDNO + 1 WHERE ID = ?").arg(tabla), {id});
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
    }
}

} // namespace zsk
