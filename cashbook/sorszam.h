#pragma once
// Voucher numbering: every desk keeps a gap-free sequence per calendar year in
// date order (per type as well when receipts and expenses are numbered apart).

#include <QChar>
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace zsk {

class Kapcsolat;
struct Penztar;

// The start number: INDSORSZAMKIA for expenses of a desk numbering apart, else INDSORSZAMBEV.
int KezdoSorszam(Kapcsolat &k, const QString &tipus, int penztarId);
// The number a voucher of `tipus` dated `datum` gets when placed after every
// voucher of that date.
int KovetkezoSorszam(Kapcsolat &k, const QString &tipus, int penztarId, const QDate &datum);

// The number of a voucher being saved. For a modification `regiDatum` and
// `regiSzam` are the stored date and number (null date for a new voucher).
int MentendoSorszam(Kapcsolat &k, const QString &tipus, int penztarId, const QDate &datum,
                    const QDate &regiDatum = QDate(), int regiSzam = 0);

// Shifts the other vouchers after voucher `id` was stored under `ujSzam`
// (new voucher: `modositas` false). Throws on a database error; the caller
// holds the transaction.
void SorszamEltolas(Kapcsolat &k, bool modositas, qint64 id, int ujSzam, int penztarId, const QString &tipus,
                    const QDate &regiDatum, const QDate &ujDatum, int regiSzam);

// Renumbers every voucher of the desk after its closed-until date in one
// statement and one transaction. False when it failed (nothing changed then).
bool Atsorszamozas(Kapcsolat &k, int penztarId);

// One listed voucher for the continuity check, in list order
// (date, number; date, type, number when numbered apart).
struct SorszamSor {
    QDate datum;
    QChar tipus;
    int sorszam = 0;
};
// True when the listed numbers run on without a gap. `vanKezdoDatum`: the
// list was filtered from a date (the first listed numbers are the expected ones);
// else the start numbers are expected.
bool FolytonossagEllenorzes(const std::vector<SorszamSor> &sorok, bool kulonSorszam, bool vanKezdoDatum,
                            int kezdoBev, int kezdoKia);

// The exchange of a voucher with its neighbour within the day. `jogEllenorzes`
// checks the modification right of the voucher's type and shows its own message.
// Returns the refusal or failure message to show; empty on success, or when the
// right was denied (`ok` tells which).
struct CsereEredmeny {
    bool ok = false;
    QString uzenet;
};
CsereEredmeny SorszamCsere(Kapcsolat &k, int penztarId, qint64 id, int listazottBuildno, bool korabbra,
                           const std::function<bool(const QString &tipus)> &jogEllenorzes, bool csakDatumSzures);

// "2024-PT-K00017": year, prefix and "-", the type letter when numbered apart,
// the number padded to 5 digits (longer numbers are not cut).
QString SorszamFormatum(const QString &tipus, int szam, const QString &elotag, bool kulon, const QDate &datum);
// The same form as an SQL column CALCSORSZAM over the voucher table aliased `alias`.
QString CalcSorszamKifejezes(const Kapcsolat &k, const QString &elotag, bool kulon, const QString &alias = QStringLiteral("zk"));

} // namespace zsk
