#pragma once
// The update check and the remote messages: the maker's update list fetched
// through the download helper, a newer version offered, the messages meant for
// this build shown until the user asks not to see them again, the switches of
// the version menu and the daily contact of the start-up.

#include "db/munkamenet.h"
#include "masterdata/letolto.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

namespace zsk {

// This program's number in the maker's list.
inline constexpr int ProgramAzonosito = 7;

// The largest part of the update list that is read, and its most lines; the
// rest is left unread.
inline constexpr qint64 FrissitesListaMaxMeret = 1024 * 1024;
inline constexpr int FrissitesListaMaxSor = 1000;
// Longer lines are skipped.
inline constexpr int FrissitesSorMaxHossz = 4096;

// Installation values (machine-wide, no section). No address is built in:
// without "Frissítés webcím" nothing is contacted.
namespace FrissitesTelepites {
inline QString Webcim() { return QStringLiteral("Frissítés webcím"); }           // scheme and host of the maker's site
inline QString LetoltoOldal() { return QStringLiteral("Frissítés letöltőoldal"); } // where frissites.php lives; the site when empty
} // namespace FrissitesTelepites

// The maker's site when it is an http or https address; empty otherwise.
QString FrissitesWebcim();
// Site + "/letoltes/frissitesek/!fajlinfo.txt"; empty without a site.
QString FrissitesListaCim();
// The download page: + "/frissites.php?programid=7"; empty without an address.
QString LetoltoOldalCim();

// Only http and https addresses with a host are ever opened.
bool WebCimMegnyithato(const QString &cim);

// One line of the update list.
struct FrissitesSor {
    enum Tipus {
        Egyeb,   // another kind, another program's line, or fields missing: skipped
        Verzio,  // "7|3.0.0.1500"
        Uzenet,  // "SYSMSG:7|1400-1500|NAVBEKOT_1|12|https://...|text|"
        Hibas,   // a field that should be a number is not: the reading ends
    } tipus = Egyeb;
    QString verzio;
    int build = 0;
    int minBuild = 0, maxBuild = 0;
    QString feltetelek;
    int szam = 0;
    QString link;
    QString szoveg;
};
FrissitesSor FrissitesSorErtelmezes(const QString &sor);

// The conditions field of a message: NAVBEKOT_1 needs a NAV online user of the
// company, NAVBEKOT_0 its absence; any other token keeps the message back.
bool UzenetFeltetelek(const QString &feltetelek, bool navOnlineFelhasznalo);

// The lines of the list: UTF-8, else Windows-1250; at most
// FrissitesListaMaxSor lines; `csonka`: the last line was cut by the size limit.
QStringList FrissitesListaSorai(const QByteArray &tartalom, bool csonka = false);

// The whole fetch of the update list may take this long at most, seconds. The
// list is a few kilobytes that a working server sends at once; a server that
// takes the connection and never answers holds the user no longer than this,
// and "Mégse" ends the wait at any moment.
inline constexpr int FrissitesIdokorlat = 10;
// The links of the messages opened after one check at most; the others stay
// readable in the message window.
inline constexpr int FrissitesLinkMax = 3;

// A message of the list that is new to this user.
struct Rendszeruzenet {
    int szam = 0;
    QString szoveg;
    QString link;            // an http or https address; empty otherwise
    bool megnyilik = false;  // the program opens the link after the window
};
// The links opened after the window: the first FrissitesLinkMax distinct ones.
// Marks the messages that carry them.
QStringList MegnyitandoLinkek(std::vector<Rendszeruzenet> &uzenetek);
// What the message window shows of a message: its text, then its address with
// what becomes of it: opened by the program, or left to a click in the window.
QString RendszeruzenetSzoveg(const Rendszeruzenet &u);
// The line over the messages when some of their pages are left to a click;
// empty when every page opens.
QString RendszeruzenetLinkTajekoztatas(const std::vector<Rendszeruzenet> &uzenetek);
// Opens the pages in order; at the first the browser does not open, one
// warning names that one and the rest. False then.
bool LinkekMegnyitasa(const std::function<bool(const QUrl &)> &bongeszo, const QStringList &linkek);
// The choice under every message.
inline QString RendszeruzenetKerdes() { return QStringLiteral("Szeretné, hogy ez az üzenet legközelebb is megjelenjen?"); }

// What the check works with; the program's own windows by default, tests put
// in their own helper, browser and windows.
struct FrissitesKornyezet {
    // Fetches the list; the download helper of the program folder when null.
    Letolto *letolto = nullptr;
    // Opens a page in the system's browser; false when that failed.
    std::function<bool(const QUrl &)> bongeszo;
    // Runs `letoltes` while a wait with "Mégse" is shown; "Mégse" calls
    // `megszakitas` of the helper. `szoveg` names what is awaited.
    std::function<LetoltesEredmeny(Letolto &, const QString &szoveg, const std::function<LetoltesEredmeny()> &letoltes)> varakozas;
    // Shows the new messages together; for each, whether it is to come again.
    // A link clicked in it opens through `bongeszo`.
    std::function<std::vector<bool>(const std::vector<Rendszeruzenet> &, const std::function<bool(const QUrl &)> &bongeszo)> uzenetAblak;
    int programBuild;
    FrissitesKornyezet();
};

// automatic: the daily contact (silent on failure); by hand from the version
// menu: automata = false, frissitesek = true, uzenetek = false. True when the
// list was read. A wait ended with "Mégse" ends the check without a word.
bool FrissitesKeresese(Munkamenet &m, const FrissitesKornyezet &k, bool automata, bool frissitesek, bool uzenetek);
// The warning to leave the program first, then the download page in the browser.
void LetoltoOldalMegnyitas(Munkamenet &m, const FrissitesKornyezet &k);

// The switches of the version menu ("Frissítések keresése", "Rendszeruzenetek engedelyezese").
bool FrissitesekKeresesKikapcsolva();   // the item that switches it on shows
bool RendszeruzenetekLetiltva();        // the item that enables them shows
void FrissitesekKereseseBeallitas(bool be);
void RendszeruzenetekBeallitas(bool be);

// The daily contact of the start-up: when either switch is on and the stored
// day is before today, today is stored, the status line names the site and the
// check runs automatically. True when it ran.
bool NapiFrissitesKapcsolat(Munkamenet &m, const FrissitesKornyezet &k, const AllapotSor &l = {});

} // namespace zsk
