#pragma once
// The cash report ("pénztárjelentés") of a desk for a day or a period: the
// vouchers with their running balance, the cash count by denomination with
// its check against the closing balance, and the printed report. No widgets here.

#include "penztar.h"

#include "reports/riport.h"

#include <QChar>
#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zsk {

class Kapcsolat;
class Regiszter;

// One voucher of the report, in chronological order.
struct JelentesSor {
    QDate datum;
    QChar tipus;
    int sorszam = 0;
    QString calcSorszam;   // "2024-PT-K00017"
    QString ugyfelnev;
    std::array<QString, 3> szoveg;
    Penz bevetel, kiadas;
    Penz egyenleg;         // the running balance after the voucher
    bool rontott = false;
};

// What the callers hand over: the period, its vouchers with running balances,
// whether a periodic report was asked for, and the opening balance.
struct PenztarJelentesAdat {
    QDate tol, ig;
    bool idoszaki = false;
    Penz nyito;
    std::vector<JelentesSor> sorok;
};

// The vouchers of the desk dated `tol` to `ig`, the running balance starting
// from the rounded balance of the day before `tol`.
PenztarJelentesAdat JelentesAdatOlvasas(Kapcsolat &k, const Penztar &p, const QDate &tol, const QDate &ig, bool idoszaki);
// The same from the register's list as it stands.
PenztarJelentesAdat JelentesAdatRegiszterbol(const Regiszter &r, const QDate &tol, const QDate &ig, bool idoszaki);

// A daily report: one day, and no periodic report asked for.
bool NapiJelentes(const PenztarJelentesAdat &a);
// "Napi pénztárjelentés" / "Időszaki pénztárjelentés"
QString JelentesCim(bool napi);
// "2024-3-31-N31": the to date without leading zeros and the days of the period.
QString JelentesAzonosito(const QDate &tol, const QDate &ig);
// "( 2024.01.05. )" or "( 2024.03.01. - 2024.03.31. )"
QString JelentesIdoszakSzoveg(bool napi, const QDate &tol, const QDate &ig);

// The denominations of a desk's list, largest first: pieces between commas,
// blanks removed, read as numbers; pieces that do not read, are not above 0 or
// not below 1 000 000 001, or come to 0 after rounding to the desk's decimals,
// are left out, and so is a denomination listed twice.
std::vector<Penz> CimletekOlvasas(const QString &cimletek, int tizedesek);

// denomination × count; nullopt when it lies beyond the money range.
std::optional<Penz> CimletSzorzat(Penz cimlet, int darab);

struct Cimlet {
    Penz cimlet;
    int darab = 0;
};

// The four switches of the screen, kept in the section "Nyomtatás".
struct JelentesBeallitasok {
    bool cimletezesNelkul = false; // "Pénztárjelentés címletezés nélkül"
    bool racsozas = false;         // "Pénztárjelentés_rácsozás"
    bool satirozas = true;         // "Pénztárjelentés_satírozás"
    bool automatikus = false;      // "Pénztárjelentés automatikus címletezés"

    static JelentesBeallitasok betoltes();
    void mentes() const;
    friend bool operator==(const JelentesBeallitasok &, const JelentesBeallitasok &) = default;
};

// Counts and sums of the vouchers that are not spoiled.
struct JelentesOsszesites {
    int bevetelDb = 0, kiadasDb = 0;
    Penz bevetel, kiadas;
};

// A random whole number from 0 to 99.
using VeletlenForras = std::function<int()>;
// The program's source: seeded from the clock.
VeletlenForras OraVeletlen();

// The rules of the cash report screen.
class PenztarJelentes {
public:
    PenztarJelentes(const Penztar &p, PenztarJelentesAdat adat);

    const Penztar &penztar() const { return m_p; }
    const PenztarJelentesAdat &adat() const { return m_adat; }
    bool napi() const { return NapiJelentes(m_adat); }
    // "Napi pénztárjelentés nyomtatása" / "Időszaki pénztárjelentés nyomtatása"
    QString ablakCim() const;
    // The balance after the chronologically last voucher; the opening balance without vouchers.
    Penz zaro() const { return m_zaro; }
    // "Záró egyenleg (2024.03.31.): 25 000 Ft"
    QString zaroSor() const;
    JelentesOsszesites osszesites() const;

    // The count grid.
    const std::vector<Cimlet> &cimletek() const { return m_cimletek; }
    bool vanCimlet() const { return !m_cimletek.empty(); }
    // A count as typed: digits only; empty, or 8 characters or more, count 0.
    static int darabErtelmezes(const QString &szoveg);
    void darabBeallitas(int sor, int darab);
    // The counted total rounded to the desk's decimals; nullopt beyond the money range.
    std::optional<Penz> osszesen() const;
    bool egyezik() const;
    // "25 000 Ft" (or "túl nagy összeg").
    QString osszesenSzoveg() const;
    // A plausible mix of notes and coins for the closing balance. The rest that
    // no denomination can take stays uncounted, so the count then does not match.
    void automatikusKitoltes(const VeletlenForras &veletlen);

    JelentesBeallitasok beallitasok;
    // The denomination part is left out (no denominations, or chosen so).
    bool cimletezesNelkul() const { return !vanCimlet() || beallitasok.cimletezesNelkul; }

    // "&Rendben": true when the report may be printed (the switches are stored
    // then); otherwise the mismatch warning has been shown.
    bool rendben();
    static QString elteresUzenet();

private:
    Penztar m_p;
    PenztarJelentesAdat m_adat;
    Penz m_zaro;
    std::vector<Cimlet> m_cimletek;
};

// The printed cash report.
class PenztarjelentesRiport : public Riport {
public:
    explicit PenztarjelentesRiport(const PenztarJelentes &j);

    Tajolas tajolas() const override { return Tajolas::Allo; }
    std::vector<RiportOldal> oldalak() const override;

    QString sor1, sor2;      // "Lista 1.sor", "Lista 2.sor"
    QString verzio;          // the program version of the footer
    QColor satirozasSzin;    // "Lista nyomtatás brush" of the scheme when invalid
    QString naploFej;        // the change log's head as printed under the notes; none when empty

private:
    const PenztarJelentes &m_j;
};

// The report's document name: title, desk name and the period text.
QString JelentesDokumentumNev(const PenztarJelentes &j);

struct NaploFej;
// "Változásnapló: 1 234. sor, 9f86d0…": the head as the report prints it.
QString JelentesNaploFejSzoveg(const NaploFej &f);
// A report printed or saved as PDF (`hogyan`: "nyomtatás", "PDF fájl: ...")
// with the head `f`: its event in the company's log, and the head kept on
// this computer, for the check of the log later.
void JelentesNyomtatasNaplozas(Kapcsolat &k, const PenztarJelentes &j, const NaploFej &f, const QString &hogyan);

} // namespace zsk
