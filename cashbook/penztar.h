#pragma once
// The rules of a cash desk: its settings row, the home-currency test, rounding,
// the display of amounts, the denomination list and strict mode.

#include "db/penz.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace zsk {

class Kapcsolat;

// One desk row, typed.
struct Penztar {
    int id = 0;
    QString megnevezes;
    QString penznem = QStringLiteral("Ft");
    int tizedesek = 0;
    Penz maxNapiZaro;
    QString elotag;
    bool kulonSorszam = true;
    int indSorszamBev = 1;
    int indSorszamKia = 1;
    bool szigoru = false;
    QDate lezartIdoszak;            // null: nothing closed
    QString cimletek;
    bool alapertelmezett = false;
    int buildno = 0;
    Penz nyitoEgyenleg;
    Penz nyitoEgyenlegBase;
};

// The settings of the desk a screen works with. `betoltes` reads the row
// again; the readers give their default while no row is loaded.
class PenztarBeallitas {
public:
    // False when the desk is gone; unless `csendes`, warns that another user deleted it.
    bool betoltes(Kapcsolat &k, int penztarId, bool csendes);
    bool betoltve() const { return m_sor.has_value(); }
    const std::optional<Penztar> &sor() const { return m_sor; }

    QString szoveg(const QString &oszlop, const QString &alap = QString()) const;
    int egesz(const QString &oszlop, int alap = 0) const;
    double valos(const QString &oszlop, double alap = 0) const;
    bool logikai(const QString &oszlop, bool alap = false) const;
    QDate datum(const QString &oszlop, const QDate &alap = QDate()) const;
    Penz penz(const QString &oszlop, Penz alap = Penz()) const;

private:
    std::optional<Penztar> m_sor;
    QVariantMap m_ertekek;
};

// Reads a desk; nullopt when there is no such desk (no message).
std::optional<Penztar> PenztarOlvasas(Kapcsolat &k, int penztarId);

// "Ft" or "HUF" in any letter case; nothing else (not even with a blank).
bool ForintPenznem(const QString &kod);

// Rounds to `tizedesek` decimals, halves away from zero.
double Kerekites(double x, int tizedesek);
inline Penz Kerekites(Penz x, int tizedesek) { return x.kerekitve(tizedesek); }
// Forint cash rounding: whole forints, then the last digit to 0 or 5.
Penz KeszpenzKerekites(Penz x);

// Amounts of a desk: grouped, exactly `tizedesek` decimals, a blank and the currency.
QString OsszegSzoveg(Penz osszeg, int tizedesek, const QString &penznem);
// Amount without the currency.
QString SzamSzoveg(Penz osszeg, int tizedesek);
// Forint equivalents: whole forints, grouped, " Ft".
QString ForintSzoveg(Penz osszeg);
// Shown in place of a forint equivalent that lies beyond the money range.
inline QString TulNagyOsszegSzoveg() { return QStringLiteral("túl nagy összeg"); }
// Exchange rates: 4 decimals.
QString ArfolyamSzoveg(double arfolyam);

// The denomination list proposed for a new desk of the currency.
QString AlapCimletek(const QString &penznem);
// Checks a denomination list (trimmed, blanks removed into `tisztitott`);
// the messages in the order the desk editor shows them, empty when the list is good.
QStringList CimletEllenorzes(const QString &lista, bool valtopenz, QString *tisztitott = nullptr);

// The warning when the desk was deleted by another user meanwhile.
QString PenztarTorolveUzenet();

// Strict mode.
QString SzigoruModFunkcioUzenet();
QString SzigoruModBeemelesUzenet();
QString SzigoruModBeallitasUzenet();
// Whether a desk may be put into strict mode with `ujNyito` as its opening
// balance: the balance must never go negative.
bool SzigoruModBeallithato(Kapcsolat &k, const Penztar &p, Penz ujNyito);
// The check of a new voucher in strict mode (date and balance); empty when allowed.
QString SzigoruUjBizonylatEllenorzes(Kapcsolat &k, const Penztar &p, const QDate &datum, Penz utanaEgyenleg,
                                     const QDate &ma);

} // namespace zsk
