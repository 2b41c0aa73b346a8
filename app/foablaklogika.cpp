/*
 * Works out the balance text, permission checks, exit question and background path around the
 * login state `m.be`. PenztarValasztas writes the desk's id, name, currency and decimals there;
 * EgyenlegSor and PenztarFunkcioEngedelyezett read the desk from it, so switch desks before
 * calling them.
 */
#include "foablaklogika.h"
#include "cegbelepes.h"

#include "cashbook/egyenleg.h"
#include "cashbook/penztar.h"
#include "db/beallitasok.h"
#include "db/jogok.h"

#include <QDir>

namespace zsk {

QString EgyenlegSor(Munkamenet &m)
{
    if (!JogEllenorzesCeggel(m.rendszer(), Jog::TiltottPenztar(m.be.penztarId), m.be.cegId, m.be.felhasznaloId, true))
        return QStringLiteral("Nincs jogosultsága");
    Homokora h;
    return OsszegSzoveg(EgyenlegDatumig(m.ceges(), m.be.penztarId, Eddig::mind()), m.be.tizedesek, m.be.penznem);
}

bool PenztarFunkcioEngedelyezett(Munkamenet &m, const QString &kod)
{
    // The desk check comes first and short-circuits: on a denied desk the function's own code is
    // not checked.
    return JogEllenorzes(m, Jog::TiltottPenztar(m.be.penztarId)) && JogEllenorzes(m, kod);
}

bool SzuresElobb()
{
    // Any value but "0" turns this on, so "2" counts as yes.
    return HelyiBeallitas(QStringLiteral("Kimutatások előtt mindig legyen szűrés"), QStringLiteral("0")) != u"0";
}

bool KilepesJovahagyva()
{
    // Only exactly "1" asks; "2" leaves without a question.
    if (HelyiBeallitas(QStringLiteral("Program kilépéskor üzenet"), QStringLiteral("1")) != u"1") return true;
    return Kerdes(QStringLiteral("Biztos benne, hogy ki szeretne lépni a programból?"), QStringLiteral("Kilépés"));
}

QString HatterkepUtvonal(const QString &programMappa, const std::function<bool(const QString &)> &betoltheto)
{
    const QString tarolt = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Háttérkép"));
    // The empty test comes first, so `betoltheto` is not called with an unset path.
    if (!tarolt.isEmpty() && betoltheto(tarolt)) return tarolt;
    const QString alap = QDir(programMappa).filePath(QStringLiteral("hatter.jpg"));
    return betoltheto(alap) ? alap : QString();
}

bool PenztarValasztas(Munkamenet &m, int id)
{
    // An id not in the list returns false and leaves the current desk unchanged.
    for (const PenztarListaElem &p : PenztarLista(m.ceges())) {
        if (p.id != id) continue;
        m.be.penztarId = p.id;
        m.be.penztarNev = p.megnevezes;
        m.be.penznem = p.penznem;
        m.be.tizedesek = p.tizedesek;
        return true;
    }
    return false;
}

} // namespace zsk
