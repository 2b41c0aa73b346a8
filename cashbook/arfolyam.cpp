/*
 * Looks up stored exchange rates and decides how a voucher's rate field behaves. The field's state
 * is fixed when it is constructed; afterwards the caller passes in the rate and date, and gets
 * back a rate, a text or a yes or no. A rate of 0 stands for "none" throughout, which the dialog,
 * the equivalent and the check before saving all rely on.
 */
#include "arfolyam.h"
#include "penztar.h"

#include "db/beallitasok.h"
#include "db/hiba.h"
#include "db/kapcsolat.h"

#include <QSqlQuery>
#include <cmath>

namespace zsk {

double ArfolyamLekeres(Kapcsolat &k, const QString &devizanem, bool legkesobbEddig, const QDate &datum)
{
    if (ForintPenznem(devizanem)) return 1.0;
    QString sql = QStringLiteral("SELECT ERTEK FROM ARFOLYAM WHERE DEVIZANEM = ?");
    QVariantList e{devizanem};
    if (datum.isValid()) {
        sql += legkesobbEddig ? QStringLiteral(" AND DATUM <= ?") : QStringLiteral(" AND DATUM = ?");
        e << datum;
    }
    // Newest first, so the single row kept is the latest one the date condition lets through.
    sql += QStringLiteral(" ORDER BY DATUM DESC LIMIT 1");
    const QVariant v = k.egyErtek(sql, e);
    return v.isValid() ? Kerekites(v.toDouble(), 4) : 0.0;
}

bool ArfolyamRogzitesBekapcsolva(Kapcsolat &k)
{
    // Any stored value other than "1" counts as switched off.
    return BeallitasOlvasas(k, QStringLiteral("Árfolyamok rögzítése"), QStringLiteral("1")) == u"1";
}

// m_lathato is computed from m_forint, so m_forint must stay declared before it in the class.
ArfolyamMezo::ArfolyamMezo(const QString &penznem, bool rogzitesBekapcsolva, bool ujArfolyamJog)
    : m_penznem(penznem), m_forint(ForintPenznem(penznem)), m_lathato(rogzitesBekapcsolva && !m_forint), m_jog(ujArfolyamJog)
{
}

QString ArfolyamMezo::cimke() const { return m_penznem + QStringLiteral(" árfolyam:"); }

double ArfolyamMezo::datumValtozott(Kapcsolat &k, const QDate &datum) const
{
    if (m_forint) return 1.0;
    if (m_lathato) return ArfolyamLekeres(k, m_penznem, false, datum);
    return 0.0;
}

bool ArfolyamMezo::dialogusKell(double belepeskor, double most) const
{
    // Only a field that was empty on entry leads to the dialog: 0 to 385 opens it, 380 to 385 does
    // not.
    return m_jog && belepeskor == 0.0 && most != belepeskor;
}

QString ArfolyamMezo::forintEgyenertek(double arfolyam, Penz osszesen) const
{
    if (arfolyam == 0.0) return QString();
    try {
        return u'(' + ForintSzoveg(osszesen.szorozva(arfolyam)) + u')';
    } catch (const TulcsordulasHiba &) {
        // Said so, never left blank: the amount times the rate does not fit.
        return u'(' + TulNagyOsszegSzoveg() + u')';
    }
}

QString ArfolyamMezo::mentesElottiHiba(double arfolyam) const
{
    // Written as a negation so that a NaN is refused too, which a test for <= 0 would let pass.
    if (m_lathato && !(arfolyam > 0.0)) return QStringLiteral("Kérem, adja meg az árfolyamot!");
    return QString();
}

} // namespace zsk
