#pragma once
// Closing: the desk is declared closed up to a date once the period after its
// old closed-until date never went below zero nor closed a day above the daily
// limit, and its open vouchers are renumbered; without a date the whole
// history is reopened. No widgets here.

#include "penztar.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace zsk {

class Kapcsolat;
struct Munkamenet;

// The dates of the closing screen lie between this day and today.
inline QDate ZarasLegkorabbiDatum() { return QDate(1980, 1, 1); }

// What the closing screen holds.
struct ZarasUrlap {
    QDate zaras;          // null: reopening
    bool jelentes = true; // "Zárás után pénztárjelentés nyomtatása"
    QDate tol, ig;        // the report's period
};
enum class ZarasMezo { Nincs, Zaras, Tol, Ig };

// Leaving the closing date: the report ends on it and starts on the first of
// its month; an empty closing date empties the period and switches the report off.
void ZarasDatumElhagyas(ZarasUrlap &u);

// The report period check of "&Rendben" (only with the report switched on):
// the refusal and the field it points at; no field when the period is good.
struct ZarasHiba {
    ZarasMezo mezo = ZarasMezo::Nincs;
    QString uzenet;
};
ZarasHiba JelentesIdoszakEllenorzes(const ZarasUrlap &u);

// The walk over the period being closed, voucher by voucher in chronological
// order, from the rounded balance at the old closed-until date.
class ZarasBejaras {
public:
    enum Allapot { Folyik, Minusz, Limit };
    ZarasBejaras(Penz kezdo, Penz limit, int tizedesek) : m_q(kezdo), m_limit(limit), m_tizedesek(tizedesek) {}
    // Takes the next voucher; false once the walk has stopped with a refusal.
    bool lepes(const QDate &datum, Penz bevetel, Penz kiadas, bool rontott);
    // After the last voucher: the final refusal, if any.
    Allapot vege();
    Allapot allapot() const { return m_allapot; }
    QDate minuszNap() const { return m_minuszNap; }
    Penz egyenleg() const { return m_q; }

private:
    Penz m_q, m_limit;
    int m_tizedesek;
    QDate m_p;
    QDate m_minuszNap;
    Allapot m_allapot = Folyik;
};

struct ZarasEredmeny {
    enum Allapot { Rendben, PenztarTorolve, Minusz, Limit, Atsorszamozas, Tarolas } allapot = Rendben;
    bool feloldas = false; // reopening
    QDate minuszNap;
    // The warning to show; empty for Rendben.
    QString uzenet() const;
};

// Closes the desk up to `datum`, or reopens it (null date, no checks). The
// desk is read, the period walked, the vouchers renumbered and the new
// closed-until date stored in one transaction under the desk's numbering lock,
// so a voucher stored at the same time either is part of the walk or is
// refused as falling into the closed period. Any refusal leaves everything as it was.
ZarasEredmeny PenztarZaras(Kapcsolat &k, int penztarId, const QDate &datum);

// The texts of the screen.
QString ZarasKerdes();
QString FeloldasKerdes();
QString ZarasSikerUzenet(bool feloldas);

// The rules of the closing screen: its start values and every step of
// "&Rendben" with its questions and messages.
class ZarasFolyamat {
public:
    explicit ZarasFolyamat(Munkamenet &m);

    // Loads the desk; false (warned) when it is gone.
    bool megnyitas();
    const Penztar &penztar() const { return *m_penztar; }
    // Closing date today, report on for the month up to today.
    ZarasUrlap kezdoUrlap(const QDate &ma) const;

    // "&Rendben": true when the screen closes with OK; otherwise `mezo` tells
    // which field a refusal pointed at.
    bool rendben(const ZarasUrlap &u, ZarasMezo *mezo = nullptr);

    // The cash report of a period after closing; the window sets it.
    std::function<void(const QDate &tol, const QDate &ig)> jelentes;

private:
    Munkamenet &m_m;
    std::optional<Penztar> m_penztar;
};

} // namespace zsk
