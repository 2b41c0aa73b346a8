/*
 * Finds or inserts the desks, plans every voucher in memory, then writes the plan desk by desk in
 * multi-row INSERTs before one commit. Planning comes first because a voucher's type and number
 * depend on those dated before it, so a desk's list must be complete and sorted. One seeded
 * generator feeds the random choices, so adding or reordering a draw changes the data that
 * follows.
 */
#include "generator.h"

#include "db/kapcsolat.h"
#include "db/penz.h"

#include <QSqlQuery>
#include <QSqlError>
#include <algorithm>
#include <map>
#include <random>

namespace zsk {

namespace {

const char *const kUgyfelek[] = {
    "Kovács és Társa Kft.", "Nagy Péter", "Szabó Ilona e.v.", "Tóth Bt.", "Horváth Gáborné", "Varga Zrt.",
    "Kiss Áron", "Molnár Építő Kft.", "Németh Anna", "Farkas és Fia Bt.", "Balogh Irodaszer Kft.",
    "Papp Zsuzsanna", "Takács Autó Kft.", "Juhász Lajos", "Lakatos Ödön", "Mészáros Pékség Bt.",
    "Oláh Ügyvédi Iroda", "Simon Csaba", "Rácz Gyöngyi", "Fekete Szerviz Kft.",
};
const char *const kBevetelJogcimek[] = {"Egyéb kp. bevét", "Kp. felvét bankból", "Kimenő számla kiegy.", "Kölcsön", "Előleg"};
const char *const kKiadasJogcimek[] = {"Egyéb kp. kiadás", "Bérfizetés", "Bejövő számla kiegy.", "Kölcsön", "Előleg"};
const char *const kSzovegek[] = {"Irodaszer", "Posta költség", "Üzemanyag", "Tisztítószer", "Javítás", "Ebéd meghívás",
                                 "Parkolás", "Kávé, tea", "Nyomtatvány", "Bérleti díj"};

// A voucher before it is written. The three indexes point into the text tables above; jogcim
// belongs to kBevetelJogcimek when tipus is 'B', otherwise to kKiadasJogcimek. sorszam stays 0
// until the numbering step.
struct Terv {
    QDate datum;
    char tipus;
    qint64 osszeg;
    int ugyfel, jogcim, szoveg;
    int sorszam = 0;
};

} // namespace

std::vector<GeneraltPenztar> BizonylatGeneralas(Kapcsolat &k, const GeneralasBeallitas &b)
{
    std::mt19937 rnd(b.kiindulas);
    std::vector<GeneraltPenztar> penztarak;
    Tranzakcio t(k);

    // The desks: the default forint desk, then a foreign one and a second forint one.
    const struct { const char *nev; const char *penznem; int tizedes; int kulon; } minta[] = {
        {"Főpénztár", "Ft", 0, 1}, {"Valuta pénztár", "EUR", 2, 0}, {"Fiók pénztár", "Ft", 0, 0},
        {"Dollár pénztár", "USD", 2, 1},
    };
    // Beyond the four named desks: "Pénztár 5" and on, in forint, euro and dollar by turns.
    const char *tobbiPenznem[] = {"Ft", "EUR", "USD"};
    for (int i = 0; i < std::clamp(b.penztarak, 1, 99); ++i) {
        const bool nevesitett = i < int(std::size(minta));
        // The struct of minta has no name, so its type is taken from an element. For i = 4, 4 % 3
        // = 1 gives EUR with two decimals, and 4 % 2 = 0 gives one shared number sequence.
        const auto m = nevesitett ? minta[i] : std::remove_cvref_t<decltype(minta[0])>{nullptr, tobbiPenznem[i % 3], i % 3 == 0 ? 0 : 2, i % 2};
        GeneraltPenztar p;
        p.nev = nevesitett ? QString::fromUtf8(m.nev) : QStringLiteral("Pénztár %1").arg(i + 1);
        p.penznem = QString::fromUtf8(m.penznem);
        // A desk found by name keeps the numbering mode stored in the database, and the numbering
        // below follows that mode, not the template's.
        const QVariant van = k.egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = ?"), {p.nev});
        if (van.isValid()) {
            p.id = van.toInt();
            p.kulonSorszam = k.egyErtek(QStringLiteral("SELECT BKKULONSORSZAM FROM PENZTARAK WHERE ID = ?"), {p.id}).toInt() == 1;
        } else {
            p.kulonSorszam = m.kulon == 1;
            p.id = int(k.beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, BKKULONSORSZAM, CIMLETEK) "
                                                 "VALUES (?, ?, ?, ?, ?)"),
                                  {p.nev, p.penznem, m.tizedes, m.kulon,
                                   QStringLiteral("20000,10000,5000,2000,1000,500,200,100,50,20,10,5")}));
        }
        penztarak.push_back(p);
    }

    // Vouchers per desk: the first desk takes the most.
    const QDate elso(b.kezdoEv, 1, 1);
    // The defaults, 2015 and 10 years, give 3653 days, so offsets run from 0 to 3652 and the last
    // date is 2024-12-31. evek must be at least 1, or the distribution's range is invalid.
    const int napok = int(elso.daysTo(QDate(b.kezdoEv + b.evek, 1, 1)));
    std::uniform_int_distribution<int> napEl(0, napok - 1);
    std::map<int, std::vector<Terv>> tervek;
    for (int i = 0; i < b.bizonylatok; ++i) {
        // Six draws in ten go to the first desk and the rest are shared evenly: 60, 20 and 20
        // percent with three desks. A single desk is handled apart because the modulus would be
        // zero.
        const int pi = penztarak.size() == 1 ? 0 : (rnd() % 10 < 6 ? 0 : 1 + int(rnd() % (penztarak.size() - 1)));
        Terv v;
        v.datum = elso.addDays(napEl(rnd));
        v.tipus = 'K';
        v.osszeg = Penz::egeszbol(500 + std::int64_t(rnd() % 300) * 100).egysegek();
        v.ugyfel = int(rnd() % std::size(kUgyfelek));
        v.jogcim = int(rnd() % std::size(kKiadasJogcimek));
        v.szoveg = int(rnd() % std::size(kSzovegek));
        tervek[pi].push_back(v);
    }

    QSqlQuery q(k.db());
    const QString oszlopok = QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, "
                                            "BIZONYLATSZAM1, JOGCIM1, SZOVEG1, OSSZEG1, PENZTARID, ARFOLYAM, FELHASZNALONEV) VALUES ");
    constexpr int kOszlop = 13;
    constexpr int kCsomag = 200;
    // Thirteen placeholders, one for each column named in oszlopok; the addBindValue calls below
    // must keep that same order.
    QString egySor = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");

    for (auto &[pi, lista] : tervek) {
        GeneraltPenztar &p = penztarak[size_t(pi)];
        std::sort(lista.begin(), lista.end(), [](const Terv &a, const Terv &c) { return a.datum < c.datum; });
        // Receipts keep the balance above zero: every expense that would take it
        // below becomes a receipt from the bank.
        qint64 egyenleg = 0;
        for (Terv &v : lista) {
            // The balance starts at 0, so a desk's first voucher becomes a receipt. An expense
            // that leaves exactly 0 stays; of those the balance covers, about a quarter still turn
            // into receipts, of 20 000 to 210 000. The title is drawn again because its index
            // pointed into the expense table.
            if (egyenleg - v.osszeg < 0 || rnd() % 100 < 25) {
                v.tipus = 'B';
                v.osszeg = Penz::egeszbol(20000 + std::int64_t(rnd() % 20) * 10000).egysegek();
                v.jogcim = int(rnd() % std::size(kBevetelJogcimek));
                egyenleg += v.osszeg;
            } else {
                egyenleg -= v.osszeg;
            }
        }
        // Numbers: by date, per year, and per type on desks that number them apart.
        std::map<std::pair<int, char>, int> szamlalo;
        // Puts receipts before expenses within a day, as 'B' sorts before 'K'. That can only raise
        // the running balance, so it still never drops below zero.
        if (p.kulonSorszam) {
            std::stable_sort(lista.begin(), lista.end(), [](const Terv &a, const Terv &c) {
                return a.datum != c.datum ? a.datum < c.datum : a.tipus < c.tipus;
            });
        }
        // A new key starts at 0, so each sequence begins with 1 and restarts every year. Receipt,
        // expense, receipt become 1, 1, 2 on a desk that numbers them apart, and 1, 2, 3 where
        // both share the 'X' key.
        for (Terv &v : lista) v.sorszam = ++szamlalo[{v.datum.year(), p.kulonSorszam ? v.tipus : 'X'}];

        const double arfolyam = p.penznem == u"EUR" ? 391.25 : p.penznem == u"USD" ? 352.4 : 1.0;
        for (size_t kezd = 0; kezd < lista.size(); kezd += kCsomag) {
            // The last batch may be shorter: 450 vouchers go out as 200, 200 and 50, so the
            // statement is prepared anew for its row count.
            const size_t db = std::min<size_t>(kCsomag, lista.size() - kezd);
            QStringList sorok;
            for (size_t i = 0; i < db; ++i) sorok << egySor;
            if (!q.prepare(oszlopok + sorok.join(u','))) throw AdatbazisHiba(q.lastError().text(), -1, false);
            for (size_t i = kezd; i < kezd + db; ++i) {
                const Terv &v = lista[i];
                const bool bev = v.tipus == 'B';
                q.addBindValue(QString(QChar::fromLatin1(v.tipus)));
                q.addBindValue(v.sorszam);
                q.addBindValue(bev ? v.osszeg : qint64(0));
                q.addBindValue(bev ? qint64(0) : v.osszeg);
                q.addBindValue(v.datum);
                q.addBindValue(QString::fromUtf8(kUgyfelek[v.ugyfel]));
                q.addBindValue(QStringLiteral("SZ-%1/%2").arg(v.datum.year()).arg(v.sorszam));
                q.addBindValue(QString::fromUtf8(bev ? kBevetelJogcimek[v.jogcim] : kKiadasJogcimek[v.jogcim]));
                q.addBindValue(QString::fromUtf8(kSzovegek[v.szoveg]));
                q.addBindValue(v.osszeg);
                q.addBindValue(p.id);
                q.addBindValue(arfolyam);
                q.addBindValue(SqlNull());
            }
            Q_UNUSED(kOszlop);
            if (!q.exec()) throw AdatbazisHiba(q.lastError().text(), -1, false);
        }
        p.bizonylatok = int(lista.size());
    }
    // Lets go of the last prepared statement before the commit. A failed prepare or exec throws
    // earlier, so the commit is not reached.
    q.finish();
    q = QSqlQuery();
    t.jovahagyas();
    return penztarak;
}

} // namespace zsk
