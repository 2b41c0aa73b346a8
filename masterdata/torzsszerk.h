#pragma once
// The master record editor's rules, without widgets: one row of a cash desk,
// an exchange rate, a partner, a title or a standard text; its input rules,
// the validation in its order, the change counter and the saving with the
// default-flag rule, in one transaction.

#include "db/munkamenet.h"
#include "db/penz.h"

#include <QDate>
#include <optional>

namespace zsk {

enum class TorzsTabla { Penztarak, Arfolyam, Ugyfel, Jogcim, Szovegtorzs };
// "Penztarak", "Arfolyam", "Ugyfel", "Jogcim", "Szovegtorzs" in any letter case.
std::optional<TorzsTabla> TorzsTablaNevbol(const QString &nev);
QString TorzsTablaNev(TorzsTabla t); // PENZTARAK, ...
// The help topic of the table's editor panel.
QString TorzsSugoTema(TorzsTabla t);

// The fields of the editor; which of them count depends on the table.
struct TorzsAdat {
    QString megnevezes;
    bool alapertelmezett = false;
    int felajanlas = 0;            // 0 "M", 1 "B", 2 "K"
    QDate datum;                   // rate
    QString devizanem;             // rate
    double ertek = 0;              // rate
    QString penznem = QStringLiteral("Ft");
    bool valtopenz = false;        // 2 decimals
    QString cimletek;
    QString elotag;
    bool kulonSorszam = true;
    QString indSorszamBev = QStringLiteral("1");
    QString indSorszamKia = QStringLiteral("1");
    bool szigoru = false;
    Penz nyito;
    Penz nyitoBase;
    Penz maxNapiZaro;
};

enum class TorzsMezo { Nincs, Megnevezes, Penznem, Cimletek, IndBev, IndKia, Nyito, NyitoBase, MaxNapiZaro, Ertek, Datum, Devizanem };

// The place of a currency in the desks' currency list, compared as the
// database compares texts (Hungarian, without letter case); -1 when absent.
int DevizaHelye(const QStringList &devizak, const QString &devizanem);

// The offering place of an item: 0 both, 1 receipts, 2 expenses.
QString FelajanlasTipus(int felajanlas);
// A name as it is stored: line breaks and tabs become a blank, blanks at both ends go.
QString MegnevezesTisztitas(const QString &nev);
int FelajanlasIndex(const QString &tipus);

class TorzsSzerkeszto {
public:
    struct Bemenet {
        TorzsTabla tabla = TorzsTabla::Ugyfel;
        qint64 id = 0;
        QString egyesNev;        // "Pénztár", "Partner", ... or "árfolyam" from a voucher
        bool bizonylatbol = false;
        QDate datum;             // a voucher's date, currency and rate
        QString devizanem;
        double ertek = 0;
    };
    TorzsSzerkeszto(Munkamenet &m, Bemenet be);

    // Reads the row; false when the editor must close at once (message shown).
    bool megnyitas(TorzsAdat &a);
    const Bemenet &bemenet() const { return m_be; }
    bool uj() const { return m_be.id == 0; }
    QString cim() const;
    QString sugoTema() const;
    QStringList devizak() const { return m_devizak; }
    // Focus the save button first (a voucher handed over a rate).
    bool mentesGombraFokusz() const { return m_be.bizonylatbol && m_be.ertek != 0; }

    // A desk that vouchers refer to keeps its currency, prefix, numbering mode and start numbers.
    bool zarolt() const { return m_zarolt; }
    bool forint(const TorzsAdat &a) const;
    bool baseLathato(const TorzsAdat &a) const { return !forint(a); }
    bool valtopenzSzerkesztheto(const TorzsAdat &a) const;
    int tizedesek(const TorzsAdat &a) const { return a.valtopenz ? 2 : 0; }
    // The currency changed: change handling, denominations of a new desk, rounding.
    void penznemValtozott(TorzsAdat &a) const;
    void valtopenzValtozott(TorzsAdat &a) const;

    // The checks in their order; the field of the first refusal (already shown).
    TorzsMezo ellenorzes(TorzsAdat &a);
    // Saves in one transaction; false after its message. `id()` then gives the row.
    bool mentes(const TorzsAdat &a);
    qint64 id() const { return m_be.id; }

private:
    TorzsMezo penztarEllenorzes(TorzsAdat &a);
    TorzsMezo arfolyamEllenorzes(TorzsAdat &a);
    TorzsMezo szovegEllenorzes(TorzsAdat &a);
    bool penztarZarolt();

    Munkamenet &m_m;
    Bemenet m_be;
    QStringList m_devizak;
    bool m_zarolt = false;
    int m_buildno = 0;
    std::optional<TorzsAdat> m_eredeti;
    int m_eredetiTizedesek = 0;
    QDate m_lezart;
};

} // namespace zsk
