#pragma once
// Period codes shared by every filter with a date pair, the quick-period menu
// items and the Hungarian month and weekday names.

#include <QDate>
#include <QString>
#include <array>

namespace zsk {

// Replaces `tol` and `ig` with the bounds of the period `kod` ("EV", "F1", "F2",
// "N1".."N4", "HO01".."HO12", "HO", "HET", "NAP"; anything up to and including
// the first "_" is dropped, so a menu item name works too). The reference date
// is the incoming `tol`, today when it is null. An unknown code (also "-")
// changes nothing and returns false.
bool IdoszakHatarok(QDate &tol, QDate &ig, const QString &kod);

// One item of the quick-period menu: its object name and caption.
struct GyorsIdoszak {
    const char *nev;      // "DatumPopup_HO01"
    const char *felirat;  // "Január" (UTF-8)
};
// The 19 items in menu order: months, quarters, halves, the whole year.
const std::array<GyorsIdoszak, 19> &GyorsIdoszakok();
inline constexpr const char *GyorsIdoszakTipp = "Gyakran használt időszakok";

// The setting "Szűrés dátum intervallum" (default "EV") and the choices of the
// settings screen in their stored order.
QString SzuresDatumIntervallum();
struct IdoszakValasztek {
    const char *kod;
    const char *felirat;
};
const std::array<IdoszakValasztek, 5> &SzuresDatumIntervallumok();
// The period a report puts into its filter when it opens: the setting applied
// to today.
void AlapIdoszak(QDate &tol, QDate &ig);

// "január".."december", abbreviated "jan.", "febr.", "márc.", "szept." ...;
// empty for any other number.
QString HonapNev(int honap, bool rovid = false);
// Sunday = 1 (and 8) to Saturday = 7: "vasárnap", "hétfő" ...; empty otherwise.
QString NapNev(int nap);

} // namespace zsk
