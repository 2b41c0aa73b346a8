#include "bejelentkezes.h"

#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/jogok.h"
#include "db/naplo.h"

#include <QSqlQuery>

namespace zsk {

namespace {
const QString kTorolt = QStringLiteral("%-DELETED-%");
} // namespace

std::vector<Fiok> AktivFiokok(Kapcsolat &rendszer)
{
    std::vector<Fiok> r;
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, FULLNAME, PASSWORD FROM FELHASZNALOK WHERE NOT ")
                                          + rendszer.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" ORDER BY ID"),
                                      {kTorolt});
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

std::optional<Fiok> KepernyoNelkuliFiok(const std::vector<Fiok> &fiokok)
{
    if (fiokok.size() == 1 && fiokok.front().jelszo.isEmpty()) return fiokok.front();
    return std::nullopt;
}

std::optional<Fiok> FiokEllenorzes(Kapcsolat &rendszer, const QString &login, const QString &jelszo)
{
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, FULLNAME, PASSWORD FROM FELHASZNALOK WHERE NOT ")
                                          + rendszer.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" AND LOGINNAME = ?"),
                                      {kTorolt, login});
    if (!q.next()) {
        JelszoUresEllenorzes(jelszo);
        return std::nullopt;
    }
    Fiok f{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    q.finish();
    const JelszoEgyezes e = JelszoEllenorzes(f.jelszo, jelszo);
    if (e == JelszoEgyezes::Nem) return std::nullopt;
    if (e == JelszoEgyezes::IgenCsere) {
        // The plain value of an earlier installation gives way to the hash form; a failure keeps the old one.
        try {
            const QString uj = JelszoTarolt(jelszo);
            rendszer.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = ?, BUILDNO = BUILDNO + 1 WHERE ID = ?"), {uj, f.id});
            f.jelszo = uj;
        } catch (const ZskHiba &) {
            KapcsolatVesztesTovabb();
        }
    }
    return f;
}

std::vector<std::pair<int, QString>> BelephetoCegek(Kapcsolat &rendszer, int felhasznaloId)
{
    std::vector<std::pair<int, QString>> r;
    // The administrator (ID 1) is never denied anything, whatever rows the rights table holds.
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT c.ID, c.CEGNEV FROM CEGEK c WHERE ? = 1 OR c.ID NOT IN "
                                                     "(SELECT j.CEGID FROM JOGOSULTSAGOK j WHERE j.FELHASZNALOID = ? AND j.LETILTOTTFUNKCIO = ?) "
                                                     "ORDER BY c.CEGNEV"),
                                      {felhasznaloId, felhasznaloId, Jog::CegBelepes()});
    while (q.next()) r.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return r;
}

QString BejelentkezesLogika::cim() const
{
    return m_mod == BejelentkezesMod::Felhasznalo ? QStringLiteral("Bejelentkezés") : QStringLiteral("Cég kiválasztása");
}

QString BejelentkezesLogika::kezdoLogin() const
{
    return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó felhasználó"), QStringLiteral("Rendszergazda"));
}

int BejelentkezesLogika::kezdoCeg(const std::vector<std::pair<int, QString>> &cegek) const
{
    const int utolso = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó cég"), QStringLiteral("0")).toInt();
    for (const auto &c : cegek)
        if (c.first == utolso) return utolso;
    return 0;
}

bool BejelentkezesLogika::felhasznaloRendben(const QString &login, const QString &jelszo)
{
    const auto f = FiokEllenorzes(m_m.rendszer(), login, jelszo);
    if (!f) {
        // The refusal goes into the system's log with the name as typed (the password never).
        try {
            NaploIras(m_m.rendszer(), {NaploEsemeny::SikertelenBejelentkezes(), QStringLiteral("Megadott felhasználónév: ") + login.left(30),
                                       QString(), QStringLiteral("FELHASZNALOK")});
        } catch (const ZskHiba &) {
            KapcsolatVesztesTovabb();
        }
        Figyelmeztetes(QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!"));
        return false;
    }
    m_m.be.felhasznaloId = f->id;
    m_m.be.login = f->login;
    m_m.be.teljesNev = f->teljesNev;
    NaploKornyezetFrissites(m_m);
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó felhasználó"), login);
    return true;
}

bool BejelentkezesLogika::cegRendben(int cegId)
{
    if (cegId == 0) {
        Figyelmeztetes(QStringLiteral("Kérem, válasszon ki egy céget!"));
        return false;
    }
    if (!JogEllenorzesCeggel(m_m.rendszer(), Jog::CegBelepes(), cegId, m_m.be.felhasznaloId, false)) return false;
    m_m.be.cegId = cegId;
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó cég"), QString::number(cegId));
    return true;
}

} // namespace zsk
