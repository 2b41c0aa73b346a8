#include "frissites.h"

#include "db/beallitasok.h"
#include "db/ora.h"
#include "db/sema.h"
#include "db/szoveg.h"
#include "db/uzenet.h"
#include "masterdata/letolto.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace zsk {

namespace {

QString gepiErtek(const QString &nev) { return RegOlvasas(Hatokor::Gep, QString(), nev).trimmed(); }

// Paths that begin with a slash are appended to the result, so all trailing slashes are removed
// first. An address that cannot be opened becomes empty, which the callers take as not configured.
QString alapCim(QString cim)
{
    while (cim.endsWith(u'/')) cim.chop(1);
    return WebCimMegnyithato(cim) ? cim : QString();
}

// A whole number and nothing else.
std::optional<int> egesz(const QString &s)
{
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString sajatSzakasz() { return Szakasz::Rendszeruzenet(); }
// Message 12 is remembered under "Olvasott uzenet_12", so a number used again for a new message
// stays hidden from those who dismissed the old one.
QString olvasottKulcs(int szam) { return QStringLiteral("Olvasott uzenet_") + QString::number(szam); }

} // namespace

QString FrissitesWebcim() { return alapCim(gepiErtek(FrissitesTelepites::Webcim())); }

QString FrissitesListaCim()
{
    const QString w = FrissitesWebcim();
    return w.isEmpty() ? QString() : w + QStringLiteral("/letoltes/frissitesek") + u'/' + QStringLiteral("!fajlinfo.txt");
}

QString LetoltoOldalCim()
{
    QString alap = alapCim(gepiErtek(FrissitesTelepites::LetoltoOldal()));
    if (alap.isEmpty()) alap = FrissitesWebcim();
    return alap.isEmpty() ? QString() : alap + QStringLiteral("/frissites.php?programid=") + QString::number(ProgramAzonosito);
}

bool WebCimMegnyithato(const QString &cim)
{
    // The check is made on the trimmed text, so a caller must trim the address as well before
    // opening it. Strict parsing rejects a malformed address instead of repairing it.
    const QUrl u(cim.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return false;
    const QString sema = u.scheme().toLower();
    return sema == u"http" || sema == u"https";
}

// Returning r untouched means Egyeb, and the line is skipped. Hibas is kept for this program's own
// message lines: the program number is tested before the other numbers, so a faulty line meant for
// another program does not end the reading.
FrissitesSor FrissitesSorErtelmezes(const QString &sor)
{
    FrissitesSor r;
    const QString uzenetJel = QStringLiteral("SYSMSG:");
    if (sor.startsWith(uzenetJel)) {
        // Every field ends with a bar; the text without its bar reads as empty.
        QStringList mezok = sor.mid(uzenetJel.size()).split(u'|');
        if (mezok.size() < 6) return r;
        if (mezok[0].trimmed() != QString::number(ProgramAzonosito)) return r;
        const QString tartomany = mezok[1].trimmed();
        // The search starts at the second character so that a leading minus stays with the lower
        // bound: "1400-1500" splits at 4 into 1400 and 1500, and "-5-10" splits at 2 into -5 and
        // 10.
        const qsizetype kotojel = tartomany.indexOf(u'-', 1);
        const auto also = egesz(tartomany.left(kotojel));
        const auto felso = egesz(kotojel < 0 ? QString() : tartomany.mid(kotojel + 1));
        const auto szam = egesz(mezok[3]);
        if (kotojel < 0 || !also || !felso || !szam) {
            r.tipus = FrissitesSor::Hibas;
            return r;
        }
        r.tipus = FrissitesSor::Uzenet;
        r.minBuild = *also;
        r.maxBuild = *felso;
        r.feltetelek = mezok[2].trimmed();
        r.szam = *szam;
        r.link = mezok[4].trimmed();
        // With the closing bar the split gives at least seven parts, and part 5 is the text; a bar
        // inside the text ends it there.
        r.szoveg = mezok.size() >= 7 ? mezok[5] : QString();
        return r;
    }
    const qsizetype bar = sor.indexOf(u'|');
    if (bar < 0 || sor.left(bar).trimmed() != QString::number(ProgramAzonosito)) return r;
    QString v = sor.mid(bar + 1);
    if (const qsizetype masik = v.indexOf(u'|'); masik >= 0) v.truncate(masik);
    v = v.trimmed();
    if (v.isEmpty()) return r;
    // A build that is no number counts as 0, as everywhere a version is compared.
    r.tipus = FrissitesSor::Verzio;
    r.verzio = v;
    r.build = VerzioBuild(v);
    return r;
}

// Every token has to hold, so an empty field lets the message through, and both tokens together
// never do.
bool UzenetFeltetelek(const QString &feltetelek, bool navOnlineFelhasznalo)
{
    static const QRegularExpression elvalaszto(QStringLiteral("[\\s,;]+"));
    for (const QString &t : feltetelek.split(elvalaszto, Qt::SkipEmptyParts)) {
        if (t == u"NAVBEKOT_1") {
            if (!navOnlineFelhasznalo) return false;
        } else if (t == u"NAVBEKOT_0") {
            if (navOnlineFelhasznalo) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Cuts first, then decodes, then splits. When `csonka` is set and there is no line feed at all,
// lastIndexOf gives -1, the buffer is cut to 0 bytes and no line is returned.
QStringList FrissitesListaSorai(const QByteArray &tartalom, bool csonka)
{
    QByteArray b = tartalom;
    // A line cut by the size limit is not read.
    if (csonka) b.truncate(b.lastIndexOf('\n') + 1);
    QString szoveg;
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        szoveg = utf8.decode(b);
        // The error state is known only after decoding, so the whole text is then decoded again
        // from the bytes. Latin-1 is the last resort where no Windows-1250 decoder is available.
        if (utf8.hasError()) {
            QStringDecoder cp1250("windows-1250");
            szoveg = cp1250.isValid() ? QString(cp1250.decode(b)) : QString::fromLatin1(b);
        }
    }
    QStringList sorok = szoveg.split(u'\n');
    if (!sorok.isEmpty() && sorok.constLast().isEmpty()) sorok.removeLast();
    if (sorok.size() > FrissitesListaMaxSor) sorok.resize(FrissitesListaMaxSor);
    for (QString &s : sorok)
        if (s.endsWith(u'\r')) s.chop(1);
    return sorok;
}

QStringList MegnyitandoLinkek(std::vector<Rendszeruzenet> &uzenetek)
{
    QStringList linkek;
    for (Rendszeruzenet &u : uzenetek) {
        if (!u.link.isEmpty() && !linkek.contains(u.link) && linkek.size() < FrissitesLinkMax) linkek << u.link;
        u.megnyilik = !u.link.isEmpty() && linkek.contains(u.link);
    }
    return linkek;
}

QString RendszeruzenetSzoveg(const Rendszeruzenet &u)
{
    if (u.link.isEmpty()) return u.szoveg;
    if (u.megnyilik) return u.szoveg + QStringLiteral("\r\rAz üzenet elolvasása után a program fel fogja navigálni erre az oldalra:\r") + u.link;
    return u.szoveg + QStringLiteral("\r\rEzt az oldalt a program nem nyitja meg, a linkre kattintva nyithatja meg:\r") + u.link;
}

QString RendszeruzenetLinkTajekoztatas(const std::vector<Rendszeruzenet> &uzenetek)
{
    QStringList linkek;
    qsizetype megnyilo = 0;
    for (const Rendszeruzenet &u : uzenetek)
        if (!u.link.isEmpty() && !linkek.contains(u.link)) {
            linkek << u.link;
            if (u.megnyilik) ++megnyilo;
        }
    if (megnyilo == linkek.size()) return {};
    return QStringLiteral("Az üzenetek %1 különböző oldalra hivatkoznak. Az üzenetek elolvasása után a program ezek közül az első %2 "
                          "oldalt nyitja meg, a többit az üzenetnél lévő linkre kattintva nyithatja meg.")
        .arg(linkek.size())
        .arg(megnyilo);
}

bool LinkekMegnyitasa(const std::function<bool(const QUrl &)> &bongeszo, const QStringList &linkek)
{
    // A browser that does not start will not start for the next link either.
    for (qsizetype i = 0; i < linkek.size(); ++i)
        if (!(bongeszo && bongeszo(QUrl(linkek[i])))) {
            Figyelmeztetes(QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r"
                                          "Látogassa meg az alábbi linket:\r")
                           + linkek.mid(i).join(u'\r'));
            return false;
        }
    return true;
}

void LetoltoOldalMegnyitas(Munkamenet &m, const FrissitesKornyezet &k)
{
    Figyelmeztetes(QStringLiteral("A frissítés telepítése előtt feltétlen lépjen ki a programból!"));
    const QString cim = LetoltoOldalCim();
    // A browser that is not set or reports failure leads to the message below, just like an
    // unusable address.
    if (WebCimMegnyithato(cim) && k.bongeszo && k.bongeszo(QUrl(cim))) return;
    Figyelmeztetes(QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r"
                                  "A frissítés letöltéséhez látogasson el honlapunkra:\r")
                   + m.modul.weboldal);
}

namespace {

// The new messages shown together; those the user does not want again are
// marked read, then the first few distinct links open in the browser.
void UzenetekMegjelenitese(const FrissitesKornyezet &k, std::vector<Rendszeruzenet> uj)
{
    const QStringList linkek = MegnyitandoLinkek(uj);
    const std::vector<bool> ujra = k.uzenetAblak ? k.uzenetAblak(uj, k.bongeszo) : std::vector<bool>(uj.size(), true);
    std::vector<std::pair<QString, QString>> olvasottak;
    for (size_t i = 0; i < uj.size() && i < ujra.size(); ++i)
        if (!ujra[i]) olvasottak.emplace_back(olvasottKulcs(uj[i].szam), QStringLiteral("1"));
    // All the marks in one write of the settings.
    RegIrasok(Hatokor::Felhasznalo, sajatSzakasz(), olvasottak);
    LinkekMegnyitasa(k.bongeszo, linkek);
}

} // namespace

bool FrissitesKeresese(Munkamenet &m, const FrissitesKornyezet &k, bool automata, bool frissitesek, bool uzenetek)
{
    Homokora h;
    const QString cim = FrissitesListaCim();
    std::optional<QByteArray> tartalom;
    bool csonka = false;
    if (!cim.isEmpty()) {
        NetkapoLetolto sajat(m.programMappa);
        sajat.idokorlat = FrissitesIdokorlat;
        // The wait window is modal: its "Mégse" is the only input that can come.
        sajat.bemenetVarakozaskor = static_cast<bool>(k.varakozas);
        Letolto &l = k.letolto ? *k.letolto : sajat;
        // The helper writes into a private folder of this run and only its success counts.
        const auto letoltes = [&l, &cim] { return l.letoltes(cim, QStringLiteral("!fajlinfo.txt")); };
        const LetoltesEredmeny e =
            k.varakozas ? k.varakozas(l, QStringLiteral("Kapcsolódás (") + FrissitesWebcim() + u')', letoltes) : letoltes();
        // The user stopped the wait: nothing more to say.
        if (e.hiba == LetoltesEredmeny::Megszakitva) return false;
        if (e.ok()) {
            tartalom = e.tartalom;
            csonka = tartalom->size() > FrissitesListaMaxMeret;
            if (csonka) tartalom->truncate(FrissitesListaMaxMeret);
        }
    }
    bool sikeres = false;
    bool verzioSor = false;
    if (tartalom) {
        sikeres = true;
        QSet<int> mutatott;
        std::vector<Rendszeruzenet> uj;
        std::optional<bool> navOnline;
        for (const QString &sor : FrissitesListaSorai(*tartalom, csonka)) {
            if (sor.size() > FrissitesSorMaxHossz) continue;
            const FrissitesSor s = FrissitesSorErtelmezes(sor);
            if (s.tipus == FrissitesSor::Hibas) {
                // A number field that is no number: the list cannot be trusted further.
                if ((frissitesek && !sor.startsWith(QStringLiteral("SYSMSG:"))) || (uzenetek && sor.startsWith(QStringLiteral("SYSMSG:")))) {
                    sikeres = false;
                    break;
                }
                continue;
            }
            if (s.tipus == FrissitesSor::Verzio && frissitesek) {
                // The first version line of this program decides; repeats are not asked again.
                if (verzioSor) continue;
                verzioSor = true;
                if (s.build > k.programBuild) {
                    if (Kerdes(QStringLiteral("Figyelem!\r\rAz Internetről már letölthető a program új verziója (verziószám: ") + s.verzio
                                   + QStringLiteral(")!\r\rKívánja most megnyitni a frissítés letöltésére szolgáló weboldalt?"),
                               QStringLiteral("Frissítés"))) {
                        LetoltoOldalMegnyitas(m, k);
                        if (!uzenetek) break;
                    }
                } else if (!automata) {
                    Tajekoztatas(QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!"));
                }
                continue;
            }
            if (s.tipus != FrissitesSor::Uzenet || !uzenetek) continue;
            if (k.programBuild < s.minBuild || k.programBuild > s.maxBuild || mutatott.contains(s.szam)) continue;
            if (s.feltetelek.contains(QStringLiteral("NAVBEKOT")) && !navOnline)
                navOnline = !BeallitasOlvasas(m.ceges(), QStringLiteral("NAVONLINE-USER")).trimmed().isEmpty();
            if (!UzenetFeltetelek(s.feltetelek, navOnline.value_or(false))) continue;
            if (RegOlvasas(Hatokor::Felhasznalo, sajatSzakasz(), olvasottKulcs(s.szam), QStringLiteral("0")) != u"0") continue;
            mutatott.insert(s.szam);
            // Only web pages are offered and opened.
            uj.push_back({s.szam, s.szoveg, WebCimMegnyithato(s.link) ? s.link.trimmed() : QString()});
        }
        // The messages read before a faulty line are shown all the same.
        if (!uj.empty()) UzenetekMegjelenitese(k, std::move(uj));
    }
    if (!automata && frissitesek) {
        const QString oldal = QStringLiteral("\r\rKívánja megnyitni a frissítés letöltésére szolgáló weboldalt?");
        if (!tartalom) {
            if (Kerdes(QStringLiteral("Nem sikerült az Interneten keresztül történő kapcsolódás!") + oldal, QStringLiteral("Frissítés")))
                LetoltoOldalMegnyitas(m, k);
        } else if (!sikeres || !verzioSor) {
            // The list came but says nothing readable about this program.
            if (Kerdes(QStringLiteral("A letöltött frissítési lista nem olvasható, ezért nem állapítható meg, hogy elérhető-e "
                                      "a program újabb verziója!")
                           + oldal,
                       QStringLiteral("Frissítés")))
                LetoltoOldalMegnyitas(m, k);
        }
    }
    return sikeres;
}

bool FrissitesekKeresesKikapcsolva()
{
    return HelyiBeallitas(QStringLiteral("Frissítések keresése"), QStringLiteral("0")) == u"0";
}

// Messages are on until they are switched off, while the update search above is off until it is
// switched on.
bool RendszeruzenetekLetiltva()
{
    return RegOlvasas(Hatokor::Felhasznalo, sajatSzakasz(), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("1")) == u"0";
}

void FrissitesekKereseseBeallitas(bool be)
{
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Frissítések keresése"), be ? QStringLiteral("1") : QStringLiteral("0"));
    Tajekoztatas(be ? QStringLiteral("Frissítések automatikus keresése bekapcsolva!\rA program induláskor ellenőrizni fogja, hogy "
                                     "biztosan a legfrissebb verzióval dolgozik-e.")
                    : QStringLiteral("Frissítések automatikus keresése kikapcsolva!\rA program frissen tartásához rendszeresen "
                                     "látogasson el honlapunkra!"));
}

void RendszeruzenetekBeallitas(bool be)
{
    RegIras(Hatokor::Felhasznalo, sajatSzakasz(), QStringLiteral("Rendszeruzenetek engedelyezese"), be ? QStringLiteral("1") : QStringLiteral("0"));
    Tajekoztatas(be ? QStringLiteral("Távoli rendszerüzenetek engedélyezve!\rA program induláskor ellenőrizni fogja, hogy van-e fontos "
                                     "rendszerüzenet (pl. jogszabályváltozás) az Ön által használt verzióra vonatkozóan.")
                    : QStringLiteral("Távoli rendszerüzenetek letiltva!\rFIGYELEM! A funkció letiltása miatt nem tudjuk majd "
                                     "értesíteni, ha fontos jogszabályváltozás történne az Ön által használt verzióban!"));
}

bool NapiFrissitesKapcsolat(Munkamenet &m, const FrissitesKornyezet &k, const AllapotSor &l)
{
    const bool frissitesek = HelyiBeallitas(QStringLiteral("Frissítések keresése"), QStringLiteral("0")) == u"1";
    const bool uzenetek =
        RegOlvasas(Hatokor::Felhasznalo, sajatSzakasz(), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("1")) == u"1";
    if (!frissitesek && !uzenetek) return false;
    // Without the maker's address there is nothing to contact, and the day stays as it was.
    const QString webcim = FrissitesWebcim();
    if (webcim.isEmpty()) return false;
    const int ma = NapSzam(ora().ma());
    const QString tarolt = HelyiBeallitas(QStringLiteral("LastTryConnectToOrbivantex"), QStringLiteral("0"));
    bool ok = false;
    const int nap = tarolt.trimmed().toInt(&ok);
    // A stored text that is no number counts as never contacted, and a day equal to or after today
    // stops the contact: when today is 100, a stored 99 goes on and 100 stops.
    if (ok && nap >= ma) return false;
    // The day is stored before the contact, so a failed or aborted check is not tried again on the
    // same day.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("LastTryConnectToOrbivantex"), QString::number(ma));
    AllapotIras(l, QStringLiteral("Kapcsolódás (") + webcim + u')');
    FrissitesKeresese(m, k, true, frissitesek, uzenetek);
    return true;
}

} // namespace zsk
