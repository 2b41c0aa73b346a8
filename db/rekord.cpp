/*
 * Builds and sends the small SQL statements the rest of the program shares: existence and count
 * queries, name lookups, bulk inserts and the change-counter check. Values travel as bound
 * parameters, while table and column names are put into the text through Azonosito. Bulk inserts
 * are cut up by Darabolas and get their placeholders from Helyek; ValtozasEllenorzes rests on the
 * -1 that BuildnoLekerdezes gives for an absent row.
 */
#include "rekord.h"
#include "kapcsolat.h"

namespace zsk {

// For n = 350 the pieces are 256, 64, 16, 4, 4, 4, 1 and 1. The final size 1 ensures that nothing
// is left over; n = 0 makes no call.
void Darabolas(int n, const std::function<void(int, int)> &darab)
{
    int tol = 0;
    for (const int meret : {256, 64, 16, 4, 1})
        for (; n - tol >= meret; tol += meret) darab(tol, meret);
}

QString Helyek(int n)
{
    QString s;
    s.reserve(n * 3);
    for (int i = 0; i < n; ++i) s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

void TobbSorosBeszuras(Kapcsolat &k, const QString &eleje, const std::vector<QVariantList> &sorok, const QString &vege,
                       const std::function<void(int)> &haladas)
{
    if (sorok.empty()) return;
    const QString sor = u'(' + Helyek(int(sorok.front().size())) + u')';
    QString sql;
    int elozoMeret = 0;
    Darabolas(int(sorok.size()), [&](int tol, int meret) {
        // The text depends only on the piece size, so it is rebuilt just when that changes; 0
        // matches no size and forces the first build.
        if (meret != elozoMeret) {
            sql = eleje + QStringLiteral(" VALUES ") + QStringList(meret, sor).join(QStringLiteral(", ")) + vege;
            elozoMeret = meret;
        }
        QVariantList e;
        e.reserve(qsizetype(meret) * sorok.front().size());
        // Values are laid out row after row, the order in which the placeholders of the joined
        // groups expect them.
        for (int i = tol; i < tol + meret; ++i) e += sorok[size_t(i)];
        k.vegrehajtas(sql, e);
        if (haladas) haladas(tol + meret);
    });
}

bool RekordLetezik(Kapcsolat &k, qint64 n, const QString &tabla, const QString &mezo)
{
    if (n == 0) return false;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? LIMIT 1").arg(Azonosito(mezo), Azonosito(tabla));
    return k.egyErtek(sql, {n}).isValid();
}

qint64 RekordokSzama(Kapcsolat &k, const QString &mezo, const QString &tabla, const QString &feltetel,
                     const QVariantList &ertekek)
{
    QString sql = QStringLiteral("SELECT count(%1) AS temprecordszam FROM %2 ").arg(Azonosito(mezo), Azonosito(tabla));
    if (!feltetel.trimmed().isEmpty()) sql += QStringLiteral("\nWHERE ") + feltetel;
    return k.egyErtek(sql, ertekek).toLongLong();
}

int BuildnoLekerdezes(Kapcsolat &k, qint64 azonosito, const QString &tabla)
{
    QVariant v;
    // The settings table holds its build as a text value under a title, so `azonosito` plays no
    // part here.
    if (tabla.compare(QStringLiteral("BEALLITASOK"), Qt::CaseInsensitive) == 0) {
        v = k.egyErtek(QStringLiteral("SELECT ERTEK AS BUILDNO FROM BEALLITASOK WHERE CIM = 'Build'"));
    } else {
        v = k.egyErtek(QStringLiteral("SELECT BUILDNO FROM %1 WHERE ID = ?").arg(Azonosito(tabla)), {azonosito});
    }
    if (!v.isValid()) return -1;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    // A value that is not a number counts as 0, which keeps it apart from the -1 of an absent row.
    return ok ? n : 0;
}

void TempTablaTorles(Kapcsolat &k, const QString &nev)
{
    const QString n = nev.trimmed();
    if (n.isEmpty()) return;
    QString t = n;
    if (t.startsWith(u'#')) t.remove(0, 1);
    // The temporary schema is named explicitly so that a permanent table of the same name is not
    // dropped.
    k.koteg(QStringLiteral("DROP TABLE IF EXISTS %1").arg(k.motor() == Motor::Sqlite ? QStringLiteral("temp.") + Azonosito(t)
                                                                                      : QStringLiteral("pg_temp.") + Azonosito(t)));
}

QString CegnevLekerdezes(Kapcsolat &rendszer, qint64 cegId)
{
    const QVariant v = rendszer.egyErtek(QStringLiteral("SELECT CEGNEV FROM CEGEK WHERE ID = ?"), {cegId});
    return v.isValid() ? v.toString() : QString();
}

QString TeljesNev(Kapcsolat &rendszer, const QString &login)
{
    try {
        const QVariant v = rendszer.egyErtek(QStringLiteral("SELECT FULLNAME FROM FELHASZNALOK WHERE LOGINNAME = ?"), {login});
        return v.isValid() ? v.toString() : login;
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return login;
    }
}

Valtozas ValtozasEllenorzes(Kapcsolat &k, const QString &tabla, qint64 azonosito, int masolatBuildno, int *ujBuildno)
{
    if (azonosito == 0) {
        if (ujBuildno) *ujBuildno = 0;
        return Valtozas::Rendben;
    }
    const int most = BuildnoLekerdezes(k, azonosito, tabla);
    if (most == -1) return Valtozas::Torolve;
    // With a copy at 7 and the row at 8, someone has saved in between. With both at 8 the caller
    // gets 9 to store. `ujBuildno` is left untouched on Torolve and Modositva.
    if (masolatBuildno < most) return Valtozas::Modositva;
    if (ujBuildno) *ujBuildno = most + 1;
    return Valtozas::Rendben;
}

} // namespace zsk
