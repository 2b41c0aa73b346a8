#pragma once
// The printed cash voucher: the company settings it follows, the report that
// lays out its 99 mm bands (three to an A4 page, one stretched A4 band, or
// one centred on A5 landscape) in as many copies as its type asks, and the
// rules of who may print which vouchers. No widgets here.

#include "bizonylat.h"
#include "regiszterszures.h"
#include "reports/riport.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <vector>

namespace zsk {

class Kapcsolat;
struct Bejelentkezes;
struct Penztar;
struct RegiszterSor;

// The company settings read each time a voucher print is prepared.
struct BizonylatNyomtatasBeallitas {
    Papir papir = Papir::A4;        // "Zsebkassza papírtípus": "A4", anything else A5
    int bevetelPeldany = 3;         // "Zsebkassza bevételi példány"
    int kiadasPeldany = 2;          // "Zsebkassza kiadási példány"
    bool arfolyam = true;           // "Árfolyamok nyomtatása"
    bool koltsegvetesi = false;     // "Költségvetési szerv formátum"
    bool keszito = false;           // "Keszito nyomtatása a bizonylaton"
    bool egyLapon = false;          // "Bizonylatok száma egy lapon" = "1": one stretched band per A4 page

    static BizonylatNyomtatasBeallitas betoltes(Kapcsolat &ceges);
};

// A copy count as the settings keep it: one digit 1..9; `alap` for anything else.
int PeldanySzam(const QString &s, int alap);

// One voucher as the band prints it.
struct NyomtatottBizonylat {
    Bizonylat b;
    QString sorszam;        // the displayed number; empty when it cannot be formed
    QString keszito;        // the recording user's full name, when it is printed
};

// The voucher of a register row.
Bizonylat BizonylatRegiszterSorbol(const RegiszterSor &s, int penztarId);

class BizonylatRiport : public Riport {
public:
    static constexpr qreal SavMagassag = 99.0;  // mm

    Tajolas tajolas() const override { return nyomtatas.papir == Papir::A5 ? Tajolas::Fekvo : Tajolas::Allo; }
    Papir papir() const override { return nyomtatas.papir; }
    bool bizonylat() const override { return true; }
    // A4: bands from the top edge; A5: the band centred, 24 mm from the top.
    void elrendezesMargok(Margok &m) const override;
    std::vector<RiportOldal> oldalak() const override;

    // Bands on a page with the margins of the printer setup.
    int savokOldalankent() const;
    // The band of one voucher copy at `hely` (99 mm high, or stretched).
    void savRajzolas(RiportOldal &o, const QRectF &hely, const NyomtatottBizonylat &v, bool vagovonal) const;

    BizonylatNyomtatasBeallitas nyomtatas;
    QString cegnev;
    QString programSor;     // "ORBIVANTEX Zsebkassza Standard " + version
    QString penztarNev;
    QString penznem = QStringLiteral("Ft");
    int tizedesek = 0;
    bool forint = true;
    QColor bevetelSzin = Qt::black;   // "Bevétel bizonylat brush"
    QColor kiadasSzin = Qt::black;    // "Kiadás bizonylat brush"
    std::vector<NyomtatottBizonylat> bizonylatok;
};

// The program name line of every voucher.
QString ProgramNevSor();

// Fills the report's settings, desk, company, colours and program line for
// the desk `penztar` (`BeallitasBetoltese`, `EgyediReportElokeszites`).
void BizonylatRiportElokeszites(BizonylatRiport &r, Kapcsolat &ceges, const Bejelentkezes &be, const Penztar &penztar);

// Adds a voucher: its number formed for the desk and, when the settings ask,
// the full name of its recording user (looked up once per login name).
class BizonylatGyujto {
public:
    BizonylatGyujto(BizonylatRiport &r, Kapcsolat &rendszer, const Penztar &p) : m_r(r), m_rendszer(rendszer), m_p(p) {}
    void hozzaad(const Bizonylat &b);

private:
    BizonylatRiport &m_r;
    Kapcsolat &m_rendszer;
    const Penztar &m_p;
    QHash<QString, QString> m_nevek;
};

// "Bevételi pénztárbizonylat (2024-B00017)"; the bare title without a number.
QString BizonylatDokumentumNev(const Bizonylat &b, const QString &sorszam);

// Printing every listed voucher: both type rights, except that the filter's
// "csak a kiadások" needs only the expense right and "csak a bevételek" only
// the receipt right. The refusal to show; empty when allowed.
QString ListaBizonylatNyomtatasAkadaly(bool bevetelJog, bool kiadasJog, const RegiszterSzures &sz);

} // namespace zsk
