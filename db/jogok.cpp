/*
 * Decides what a user may do in a company from the JOGOSULTSAGOK table, whose rows are denials: no
 * matching row means allowed. The Munkamenet variants take company and user from the session, the
 * others take them as arguments. Forbidden cash desks are rows of the same table, with the id
 * after a bar in the code.
 */
#include "jogok.h"
#include "kapcsolat.h"
#include "munkamenet.h"
#include "rekord.h"
#include "szoveg.h"
#include "uzenet.h"

#include <QSqlQuery>

namespace zsk {

bool JogEllenorzesCeggel(Kapcsolat &rendszer, const QString &kod, int cegId, int felhasznaloId, bool csendes)
{
    if (felhasznaloId == 1) return true;
    const qint64 db = RekordokSzama(rendszer, QStringLiteral("ID"), QStringLiteral("JOGOSULTSAGOK"),
                                    QStringLiteral("LETILTOTTFUNKCIO = ? AND CEGID = ? AND FELHASZNALOID = ?"),
                                    {kod, cegId, felhasznaloId});
    if (db == 0) return true;
    if (!csendes) {
        // The added bar gives a code without one something to be cut at.
        if (SzovegElott(kod + u'|', u'|').toUpper() == u"TILTOTT_PENZTARID")
            Figyelmeztetes(QStringLiteral("Nincs jogosultsága a kiválasztott pénztár kezeléséhez!"));
        else
            Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
    }
    return false;
}

bool JogEllenorzes(Munkamenet &m, const QString &kod)
{
    return JogEllenorzesCeggel(m.rendszer(), kod, m.be.cegId, m.be.felhasznaloId, false);
}

bool JogCsendes(Munkamenet &m, const QString &kod)
{
    return JogEllenorzesCeggel(m.rendszer(), kod, m.be.cegId, m.be.felhasznaloId, true);
}

QList<int> TiltottPenztarLista(Kapcsolat &rendszer, int cegId, int felhasznaloId)
{
    QList<int> r;
    // The backslash is meant to keep the underscore from acting as a one-character wildcard.
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT LETILTOTTFUNKCIO FROM JOGOSULTSAGOK WHERE CEGID = ? AND FELHASZNALOID = ? AND ")
                                          + rendszer.like(QStringLiteral("LETILTOTTFUNKCIO")) + QStringLiteral(" ORDER BY ID"),
                                      {cegId, felhasznaloId, QStringLiteral("TILTOTT\\_PENZTARID%")});
    while (q.next()) {
        bool ok = false;
        const int id = SzovegUtan(q.value(0).toString(), u'|').toInt(&ok);
        // "TILTOTT_PENZTARID|3" yields 3; a code whose tail is no number is skipped.
        if (ok) r << id;
    }
    return r;
}

QString TiltottPenztarak(Munkamenet &m)
{
    const QList<int> l = TiltottPenztarLista(m.rendszer(), m.be.cegId, m.be.felhasznaloId);
    // No ids give empty text rather than "()", so callers must test for it before building a
    // condition; 3 and 7 give "(3,7)".
    if (l.isEmpty()) return QString();
    QStringList s;
    for (int id : l) s << QString::number(id);
    return u'(' + s.join(u',') + u')';
}

} // namespace zsk
