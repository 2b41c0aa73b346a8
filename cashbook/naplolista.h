#pragma once
// The change log as the program shows it: the history of one voucher, the
// administrator's list of a log with its filter (period, user, event, desk),
// and the change of a row told in words. No widgets here.

#include "db/naplo.h"
#include "reports/listaleiras.h"
#include "reports/szures.h"

#include <QDate>
#include <QMap>
#include <vector>

namespace zsk {

class Kapcsolat;

// The filter of the log window.
struct NaploSzures {
    bool rendszer = false;          // the system's log (companies, users, rights, sign-ins) instead of the company's
    QDate tol, ig;                  // null: no bound
    TSzuresCsopArray felhasznalok;  // key: the login name as logged
    TSzuresCsopArray esemenyek;     // key: the event's name
    TSzuresCsopArray penztarak;     // key: the desk's ID; the company's log only
    // Dates cleared, ticks removed (the lists themselves stay).
    void torles();
};

// The logins the log names, and its events, as check-list entries; the desks come from the company.
TSzuresCsopArray NaploFelhasznalok(Kapcsolat &k);
TSzuresCsopArray NaploEsemenyek(bool rendszer);

// What a desk's ID stands for in the log's rows.
struct NaploPenztar {
    QString nev;
    int tizedesek = 0;
};
using NaploPenztarak = QMap<int, NaploPenztar>;
NaploPenztarak NaploPenztarakOlvasas(Kapcsolat &ceges);

// The change a row records, in words. A change of a row: each column that
// changed, "Név: Kovács → Kovács Kft."; a new or deleted row: its values; an
// event of the program: its description. Money in the desk's decimals.
QString NaploValtozas(const NaploSor &s, const NaploPenztarak &penztarak);

// The fields of the list in their order; the values of a row in the same order.
enum class NO { Sorszam, Ido, Felhasznalo, Gep, Szerep, Cim, Esemeny, Penztar, Azonosito, Valtozas, Hash, Darab };
QList<ListaOszlop> NaploOszlopok();

class NaploLista {
public:
    // The rows of the log of `k` that pass the filter, in the log's order.
    void epites(Kapcsolat &k, const NaploSzures &sz, const NaploPenztarak &penztarak);

    const std::vector<NaploSor> &sorok() const { return m_sorok; }
    std::vector<QVariantList> ertekek() const;
    const QStringList &leiras() const { return m_leiras; }
    bool szurt() const { return m_szurt; }
    // "A cég változásnaplója (12 sor)" / "A rendszer változásnaplója (3 sor)"
    QString cim() const;

private:
    std::vector<NaploSor> m_sorok;
    NaploPenztarak m_penztarak;
    QStringList m_leiras;
    bool m_szurt = false;
    bool m_rendszer = false;
};

// "Napló ellenőrzése" with its outcome told (information when whole, a
// warning naming the first broken row otherwise); `mentesMappa` holds backups
// to compare with too, `kezi` heads typed in from paper. True when the log is whole.
bool NaploEllenorzesUzenettel(Kapcsolat &k, const QString &mentesMappa, const QString &cim, const std::vector<IsmertFej> &kezi = {});

// The rows of one voucher, oldest first.
std::vector<NaploSor> BizonylatTortenet(Kapcsolat &ceges, qint64 id);

} // namespace zsk
