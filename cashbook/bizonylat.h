#pragma once
// A voucher row and the operations that store and delete it together with the
// numbering of the others, each in one transaction.

#include "db/penz.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zsk {

class Kapcsolat;

struct BizonylatTetel {
    QString bizonylatszam;
    QString jogcim;
    QString szoveg;
    Penz osszeg;
    bool ures() const { return osszeg.nulla() && bizonylatszam.trimmed().isEmpty() && jogcim.trimmed().isEmpty() && szoveg.trimmed().isEmpty(); }
};

struct Bizonylat {
    qint64 id = 0;
    QString tipus = QStringLiteral("B"); // "B" receipt, "K" expense
    int sorszam = 0;
    QDate datum;
    QString ugyfelnev;
    std::array<BizonylatTetel, 3> tetelek;
    Penz osszesen;                       // the total after cash rounding: BEVETEL or KIADAS
    int melleklet = 0;
    bool rontott = false;
    QString felhasznalonev;              // empty: stored as NULL (the administrator)
    int buildno = 0;
    int penztarId = 0;
    double arfolyam = 0;

    bool bevetel() const { return tipus == u"B"; }
};

std::optional<Bizonylat> BizonylatOlvasas(Kapcsolat &k, qint64 id);

// What a modification loaded: the stored date, number and change counter.
struct Eredeti {
    QDate datum;
    int sorszam = 0;
    int buildno = 0;
};

enum class MentesEredmeny { Rendben, PenztarTorolve, Torolve, Modositva, Elutasitva };

// Stores a new voucher (`eredeti` empty) or a modification: takes the number,
// writes the row and shifts the other numbers in one transaction, with the
// desk's numbering held by one writer at a time. Under that lock the change
// counter of a modification is compared and the desk's closed period and strict
// mode are checked again as they are now (Elutasitva, with the message in
// `elutasitas`). Fills `b.id`, `b.sorszam`, `b.buildno`. Database errors throw
// (nothing is left half-done).
MentesEredmeny BizonylatMentes(Kapcsolat &k, Bizonylat &b, const std::optional<Eredeti> &eredeti = std::nullopt,
                               QString *elutasitas = nullptr);

// Inserts new vouchers whose numbers the caller gave them, the others already
// shifted to make room, in their order and many a statement; `haladas` hears
// how many are in. The caller holds the desk's lock and the transaction.
void UjBizonylatokBeszurasa(Kapcsolat &k, const std::vector<Bizonylat> &bizonylatok, const std::function<void(int kesz)> &haladas = {});

// Deletes a voucher and closes the gap in its sequence in one transaction, the
// voucher and the desk's closed period read again under the desk's lock. False
// (and nothing changed) when the voucher is gone or closed, or a statement failed.
bool BizonylatTorles(Kapcsolat &k, qint64 id);

// Takes the numbering lock of a desk for the open transaction: every change of
// voucher numbers takes it first, before it reads or locks any voucher. False
// when the desk is gone.
bool PenztarZarolas(Kapcsolat &k, int penztarId);

} // namespace zsk
