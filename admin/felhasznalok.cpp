/*
 * Lists the user accounts for a table view, deletes them, and checks and saves a single account
 * for the editor. FelhasznaloModell reads the rows in betoltes and afterwards sorts, searches and
 * highlights them in memory. FelhasznaloSzerkeszto is loaded with betoltes before mentes, since
 * the ID, names and change counter kept from there decide which row is written and whether the
 * save is still accepted. Where the server keeps a role for each user, the account row and its
 * role change in one transaction, and a user's own password goes through a database function
 * instead. The right to change one's password is stored last, in a transaction of its own.
 */
#include "felhasznalok.h"

#include "db/jelszo.h"
#include "db/jogok.h"
#include "db/magyar.h"
#include "db/rekord.h"
#include "db/szerepkorok.h"
#include "db/uzenet.h"
#include "settings/ablakmeret.h"
#include "settings/szinsema.h"

#include <QFont>
#include <QSqlQuery>
#include <algorithm>

namespace zsk {

namespace {
// The mark carried in the login name of a retired account. The list and RendszergazdaJelszoNelkul
// leave out names containing it, and mentes refuses it in a typed name, since such an account
// would vanish from the list.
const QString kTorolt = QStringLiteral("-DELETED-");

// mezo is the database field and also the sort key kept in m_rendezo; cim is the heading shown to
// the user.
struct Oszlop {
    const char *mezo;
    const char *cim;
    int szelesseg;
};
// The position in this array is the model's column number. A further column also needs the bound 2
// in the three accessors below changed, and a case of its own in ertek, which gives the full name
// for anything but LOGINNAME.
constexpr Oszlop kOszlopok[] = {{"LOGINNAME", "Bejelentkezési név", 30}, {"FULLNAME", "Teljes név", 59}};

QString ertek(const FelhasznaloSor &s, const QString &mezo) { return mezo == u"LOGINNAME" ? s.login : s.teljesNev; }
} // namespace

// Recognises the administrator by login name in any letter case, while other checks here go by ID
// 1.
bool RendszergazdaLogin(const QString &login) { return login.compare(QStringLiteral("Rendszergazda"), Qt::CaseInsensitive) == 0; }

QString FelhasznaloModell::mezo(int oszlop) const
{
    return oszlop >= 0 && oszlop < 2 ? QString::fromLatin1(kOszlopok[oszlop].mezo) : QString();
}

QString FelhasznaloModell::oszlopCim(int oszlop) const
{
    // Headings contain accented letters and are decoded as UTF-8; the field names above are plain
    // ASCII, for which Latin-1 is enough.
    return oszlop >= 0 && oszlop < 2 ? QString::fromUtf8(kOszlopok[oszlop].cim) : QString();
}

int FelhasznaloModell::oszlopSzelesseg(int oszlop) const { return oszlop >= 0 && oszlop < 2 ? kOszlopok[oszlop].szelesseg : 0; }

// Replaces all rows with the accounts that are not retired, in the current sort order. The field
// name goes into the SQL text through Azonosito because ORDER BY cannot take it as a parameter;
// the mark is bound as the pattern %-DELETED-%.
void FelhasznaloModell::betoltes(Kapcsolat &rendszer)
{
    beginResetModel();
    m_sorok.clear();
    try {
        QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, FULLNAME FROM FELHASZNALOK WHERE NOT ")
                                              + rendszer.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" ORDER BY ")
                                              + Azonosito(m_rendezo) + (m_csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC")),
                                          {u'%' + kTorolt + u'%'});
        while (q.next()) m_sorok.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    } catch (...) {
        // beginResetModel must be matched by endResetModel even when the query throws, or attached
        // views would stay in the middle of a reset. The caller still gets the exception, and the
        // model holds just the rows read so far.
        endResetModel();
        throw;
    }
    endResetModel();
}

int FelhasznaloModell::sorAzonositobol(int id) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (m_sorok[size_t(i)].id == id) return i;
    return -1;
}

// Finds the first row, in the order now shown, whose text in that column begins with the given
// text, ignoring letter case: "kov" finds "Kovács". Empty text is turned away at the start because
// every name begins with it.
int FelhasznaloModell::kereses(int oszlop, const QString &szoveg) const
{
    if (oszlop < 0 || oszlop >= columnCount() || szoveg.isEmpty()) return -1;
    const QString keresett = szoveg.toCaseFolded();
    for (int i = 0; i < rowCount(); ++i)
        if (ertek(m_sorok[size_t(i)], mezo(oszlop)).toCaseFolded().startsWith(keresett)) return i;
    return -1;
}

QVariant FelhasznaloModell::data(const QModelIndex &i, int szerep) const
{
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    if (szerep == Qt::DisplayRole || szerep == Qt::EditRole) return ertek(m_sorok[size_t(i.row())], mezo(i.column()));
    // m_aktualis 0 means that no account is current, so no row is coloured. Other rows return an
    // empty value, which leaves the view its default colours.
    if (szerep == Qt::BackgroundRole || szerep == Qt::ForegroundRole)
        return m_aktualis != 0 && m_sorok[size_t(i.row())].id == m_aktualis ? AktualisSorAdat(szerep) : QVariant();
    return {};
}

QVariant FelhasznaloModell::headerData(int s, Qt::Orientation o, int szerep) const
{
    if (o != Qt::Horizontal || s < 0 || s >= columnCount()) return QAbstractTableModel::headerData(s, o, szerep);
    switch (szerep) {
    case Qt::DisplayRole: return oszlopCim(s);
    // Gives the database field behind a column, so a caller can identify it without relying on the
    // translated heading or the position.
    case MezoNevSzerep: return mezo(s);
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

// The requested direction is ignored, as the model keeps its own. Sorting again by the same column
// turns the order round, and another column starts ascending: login, login, full name gives
// descending, then ascending by full name if login was ascending at first. rendezesOszlopra is the
// way to set a direction outright.
void FelhasznaloModell::sort(int oszlop, Qt::SortOrder)
{
    if (oszlop < 0 || oszlop >= columnCount()) return;
    if (mezo(oszlop) == m_rendezo) {
        m_csokkeno = !m_csokkeno;
    } else {
        m_rendezo = mezo(oszlop);
        m_csokkeno = false;
    }
    rendezes();
}

void FelhasznaloModell::aktualisBeallitas(int id)
{
    if (id == m_aktualis) return;
    // The old row has to be looked up before m_aktualis is overwritten. Then only the two rows
    // concerned are repainted; an account not in the list gives -1 and is passed over.
    const int regi = sorAzonositobol(m_aktualis);
    m_aktualis = id;
    for (int sor : {regi, sorAzonositobol(id)})
        if (sor >= 0) Q_EMIT dataChanged(index(sor, 0), index(sor, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void FelhasznaloModell::rendezesOszlopra(int oszlop, bool csokkeno)
{
    if (oszlop < 0 || oszlop >= columnCount()) return;
    m_rendezo = mezo(oszlop);
    m_csokkeno = csokkeno;
    rendezes();
}

void FelhasznaloModell::rendezes()
{
    Q_EMIT layoutAboutToBeChanged();
    // The sort is stable, so rows with equal names keep their earlier order: sorting by login and
    // then by full name leaves namesakes in login order.
    std::stable_sort(m_sorok.begin(), m_sorok.end(), [this](const FelhasznaloSor &a, const FelhasznaloSor &b) {
        const int c = MagyarOsszehasonlitas(ertek(a, m_rendezo), ertek(b, m_rendezo));
        // Descending order asks for c > 0 instead of negating c < 0. The negation would be true
        // for equal names in both directions, which std::stable_sort does not allow in a
        // comparison.
        return m_csokkeno ? c > 0 : c < 0;
    });
    Q_EMIT layoutChanged();
}

bool FelhasznaloKezelesEngedelyezett(const Bejelentkezes &be)
{
    // The main window shows the link only to the administrator; this holds whoever calls.
    if (be.felhasznaloId == 1 && be.rendszergazda()) return true;
    Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
    return false;
}

// The administrator's account is refused before the question is asked. Role, account row and
// denials then go in one transaction, so a failure at any of them keeps the account whole.
bool FelhasznaloTorles(Kapcsolat &rendszer, const FelhasznaloSor &sor, bool szerepkorok)
{
    if (RendszergazdaLogin(sor.login)) {
        Figyelmeztetes(QStringLiteral("A Rendszergazda felhasználói fiók nem törölhető!"));
        return false;
    }
    if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné ezt a felhasználói fiókot?"), QStringLiteral("Törlés"))) return false;
    try {
        // The account goes with every denial it had, in every company and the company-independent ones.
        Tranzakcio t(rendszer);
        if (szerepkorok) {
            // The function answers with an empty text on success and with the reason otherwise.
            // Thrown as a plain ZskHiba, the reason skips the commit and is told apart below from
            // a failed statement, which arrives as AdatbazisHiba.
            if (const QString ok = FelhasznaloSzerepkorTorlese(rendszer, sor.id); !ok.isEmpty()) throw ZskHiba(ok);
        }
        rendszer.vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE ID = ?"), {sor.id});
        rendszer.vegrehajtas(QStringLiteral("DELETE FROM JOGOSULTSAGOK WHERE FELHASZNALOID = ?"), {sor.id});
        t.jovahagyas();
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        // A role the server keeps is told with its reason; a failed statement is not the user's to read.
        const bool szerepkor = dynamic_cast<const AdatbazisHiba *>(&e) == nullptr;
        Figyelmeztetes(QStringLiteral("Hiba történt a felhasználói fiók eltávolítása közben! A felhasználói fiók törlése nem sikerült!")
                       + (szerepkor ? QStringLiteral("\r\n") + e.szoveg() : QString()));
        return false;
    }
    return true;
}

bool JogosultsagNyithato(const FelhasznaloSor &sor)
{
    if (RendszergazdaLogin(sor.login)) {
        Figyelmeztetes(QStringLiteral("A Rendszergazda jogosultságai nem korlátozhatóak!"));
        return false;
    }
    return true;
}

// Fills the starting values of the editor; ID 0 stands for a new account. What an earlier load
// left behind is cleared first, so nothing of it remains when the row turns out to be missing.
bool FelhasznaloSzerkeszto::betoltes(int id)
{
    m_id = id;
    m_kezdo = {};
    m_tartLogin.clear();
    m_buildno = 0;
    if (id == 0) {
        // An empty text and no value differ here. A new account starts with empty passwords, while
        // for an existing one the password stays without a value, which mentes takes as "not
        // changed".
        m_kezdo.jelszo = QString();
        m_kezdo.jelszoIsmet = QString();
        return true;
    }
    QSqlQuery q = m_k.lekerdezes(QStringLiteral("SELECT LOGINNAME, FULLNAME, BUILDNO FROM FELHASZNALOK WHERE ID = ?"), {id});
    if (!q.next()) {
        Figyelmeztetes(QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!"));
        return false;
    }
    m_tartLogin = q.value(0).toString();
    m_kezdo.login = m_tartLogin;
    m_kezdo.teljesNev = q.value(1).toString();
    m_buildno = q.value(2).toInt();
    q.finish();
    // The administrator always counts as allowed; others unless denied for company 0.
    m_kezdo.szabadonModosithat = id == 1 || JogEllenorzesCeggel(m_k, Jog::JelszoModositas(), 0, id, true);
    return true;
}

// Called after the user's own role password has changed. The old one would fail at the next
// sign-in, so both open connections and the stored login data take the new one; the latter is also
// what CegSzerkeszto uses to connect to a source company.
void FelhasznaloSzerkeszto::sajatJelszoAtvetel(const QString &jelszo)
{
    if (!szerepkoros()) return;
    m_modul->adatok.jelszo = jelszo;
    m_modul->rendszer().jelszoFrissites(jelszo);
    m_modul->ceges().jelszoFrissites(jelszo);
}

// Saves the user's own password where users have server roles. The right to do so is asked again
// at this point, and the stored password and the role's password change together or not at all.
FelhasznaloSzerkeszto::Eredmeny FelhasznaloSzerkeszto::sajatJelszoSzerveren(const std::optional<QString> &jelszo)
{
    // The names stay as they are; nothing else of the account is the user's to change.
    if (!jelszo) return {true, Mezo::Nincs};
    if (!JogEllenorzesCeggel(m_k, Jog::JelszoModositas(), 0, m_id, false)) return {false, Mezo::Nincs};
    const char *elutasitas = nullptr;
    try {
        Tranzakcio t(m_k);
        const QString szerverJelszo = SzerverJelszoKivonat(*jelszo);
        // The answer is the new change counter, or a negative number for a refusal: -1 when the
        // account is gone, any other when it was changed since m_buildno was read.
        const int uj = m_k.egyErtek(QStringLiteral("SELECT ZSK_SAJAT_JELSZO(?, ?, ?)"), {m_buildno, JelszoTarolt(*jelszo), szerverJelszo}).toInt();
        if (uj == -1) elutasitas = "Ezt a felhasználói fiókot egy másik felhasználó kitörölte, így a mentés nem lehetséges!";
        else if (uj < 0) elutasitas = "A felhasználói fiók adatait egy másik felhasználó módosította, így a mentés nem lehetséges!";
        if (elutasitas) {
            t.visszavonas();
        } else {
            // Only the verifier travels: no clear password reaches the server's logs.
            m_k.koteg(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'").arg(szerverJelszo));
            t.jovahagyas();
            m_buildno = uj;
        }
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
        return {false, Mezo::Nincs};
    }
    if (elutasitas) {
        Figyelmeztetes(QString::fromUtf8(elutasitas));
        return {false, Mezo::Nincs};
    }
    sajatJelszoAtvetel(*jelszo);
    return {true, Mezo::Nincs};
}

// Tells whether saving account ujId has just ended the time when the administrator, still without
// a password, was the only account. With accounts 1 and 5 and ujId 5 nothing else is counted and
// the answer is true; an account 3 besides them makes it false. Retired accounts do not count.
bool RendszergazdaJelszoNelkul(Kapcsolat &rendszer, int ujId)
{
    if (ujId == 1) return false;
    const QVariant jelszo = rendszer.egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = 1"));
    if (!jelszo.isValid() || !jelszo.toString().isEmpty()) return false;
    return RekordokSzama(rendszer, QStringLiteral("ID"), QStringLiteral("FELHASZNALOK"),
                         QStringLiteral("ID <> 1 AND ID <> ? AND NOT ") + rendszer.like(QStringLiteral("LOGINNAME")), {ujId, u'%' + kTorolt + u'%'})
        == 0;
}

QString RendszergazdaJelszoKerdes()
{
    return QStringLiteral("A Rendszergazda felhasználói fiókjának nincs jelszava!\r\r"
                          "Eddig a program bejelentkezés nélkül indult; mostantól bejelentkező ablak jelenik meg, ahol bárki jelszó nélkül "
                          "beléphet Rendszergazdaként, és minden adathoz hozzáférhet.\r\r"
                          "Szeretné most megadni a Rendszergazda jelszavát?");
}

QString FelhasznaloSzerkeszto::cim() const
{
    return uj() ? QStringLiteral("Új felhasználói fiók rögzítése") : QStringLiteral("Felhasználói fiók módosítása");
}

// Goes by the stored login name, not the typed one, so the administrator's own account cannot be
// renamed. For a new account the stored name is empty and both names can be edited.
bool FelhasznaloSzerkeszto::nevekSzerkeszthetok() const { return m_aktualis == 1 && !RendszergazdaLogin(m_tartLogin); }

// Input is checked first, without the database, and the first failure returns the field to
// correct. The database checks and the write follow in one transaction, then the password right.
// m_id and m_buildno are brought up to date, so the same editor can save again.
FelhasznaloSzerkeszto::Eredmeny FelhasznaloSzerkeszto::mentes(const FelhasznaloBevitel &b)
{
    // Only the administrator names accounts; everyone else keeps the stored names.
    const QString login = nevekSzerkeszthetok() ? b.login.trimmed() : m_kezdo.login;
    const QString teljesNev = nevekSzerkeszthetok() ? b.teljesNev.trimmed() : m_kezdo.teljesNev;
    auto hiba = [](const char *szoveg, Mezo m) {
        Figyelmeztetes(QString::fromUtf8(szoveg));
        return Eredmeny{false, m};
    };
    if (login.isEmpty()) return hiba("Kérem, adja meg a felhasználó bejelentkezési nevét!", Mezo::Login);
    // Retired accounts are recognised by this mark wherever the database compares, so in any letter case.
    if (login.contains(kTorolt, Qt::CaseInsensitive)) return hiba("A megadott felhasználónév nem megengedett!", Mezo::Login);
    if (teljesNev.isEmpty()) return hiba("Kérem, adja meg a felhasználó teljes nevét (vezeték- és keresztnév)!", Mezo::TeljesNev);
    if (login.toUpper() != u"RENDSZERGAZDA" && teljesNev.toUpper() == u"RENDSZERGAZDA")
        return hiba("A teljes névhez nem adhatja meg a Rendszergazda szót!", Mezo::TeljesNev);
    if (b.jelszo != b.jelszoIsmet) return hiba("A két jelszó mező tartalma nem egyezik!", Mezo::JelszoIsmet);
    // A role without a password cannot sign in, and one anybody may use is no check at all.
    if (szerepkoros() && (uj() || b.jelszo) && b.jelszo.value_or(QString()).isEmpty())
        return hiba("Kiszolgálón tárolt adatokhoz csak jelszóval lehet belépni, ezért a jelszó nem lehet üres!", Mezo::Jelszo);

    // Both fields equal here: either both still hold the placeholder or both the same typed text.
    const std::optional<QString> jelszo = b.jelszo;
    // A user changing their own password may have been denied it since the editor opened.
    const bool sajatJelszo = !uj() && m_id == m_aktualis && m_id != 1;
    // With server roles, a user other than the administrator leaves here; the names typed by such
    // a user are not looked at further.
    if (sajatJelszo && szerepkoros()) return sajatJelszoSzerveren(jelszo);
    const std::optional<QString> szerverJelszo = jelszo ? std::optional<QString>(SzerverJelszoKivonat(*jelszo)) : std::nullopt;
    // The refusal found inside the transaction, shown once it has been rolled back.
    const char *elutasitas = nullptr;
    Mezo elutasitasMezo = Mezo::Nincs;
    // The insert sets m_id before the role is made and the transaction committed. If a later step
    // fails, m_id goes back from, say, 12 to 0; otherwise the next attempt would try to update an
    // account that was never kept.
    const int regiId = m_id, regiBuildno = m_buildno;
    try {
        Tranzakcio t(m_k);
        auto tilt = [&](const char *szoveg, Mezo m) {
            elutasitas = szoveg;
            elutasitasMezo = m;
        };
        // The row locked first: a denial saved by the rights editor (which locks
        // the same row) is either read below or comes after this save.
        if (!uj()) m_k.egyErtek(QStringLiteral("SELECT ID FROM FELHASZNALOK WHERE ID = ?") + m_k.zarolas(), {m_id});
        int ujBuildno = 0;
        if (sajatJelszo && !JogEllenorzesCeggel(m_k, Jog::JelszoModositas(), 0, m_id, true))
            tilt("Nincs jogosultsága ehhez a funkcióhoz!", Mezo::Nincs);
        else if (RekordokSzama(m_k, QStringLiteral("ID"), QStringLiteral("FELHASZNALOK"), QStringLiteral("LOGINNAME = ? AND ID <> ?"), {login, m_id}) > 0)
            tilt("Ilyen felhasználónév már szerepel a nyilvántartásban!", Mezo::Login);
        else if (!uj()) {
            // On success the check gives the next counter in ujBuildno. A refusal is only noted by
            // tilt, and the steps below are then passed over.
            switch (ValtozasEllenorzes(m_k, QStringLiteral("FELHASZNALOK"), m_id, m_buildno, &ujBuildno)) {
            case Valtozas::Torolve: tilt("Ezt a felhasználói fiókot egy másik felhasználó kitörölte, így a mentés nem lehetséges!", Mezo::Nincs); break;
            case Valtozas::Modositva: tilt("A felhasználói fiók adatait egy másik felhasználó módosította, így a mentés nem lehetséges!", Mezo::Nincs); break;
            case Valtozas::Rendben: break;
            }
        }
        // Without a verifier the column gets NULL, not an empty text.
        const QVariant szerverJelszoErtek = szerverJelszo && !szerverJelszo->isEmpty() ? QVariant(*szerverJelszo) : SqlNull();
        if (!elutasitas && uj()) {
            m_id = int(m_k.beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME, SZERVERJELSZO) VALUES (?, ?, ?, ?)"),
                                    {login, JelszoTarolt(jelszo.value_or(QString())), teljesNev, szerverJelszoErtek}));
            m_buildno = 0;
        } else if (!elutasitas) {
            // The counter read by the check must still be the row's, or another save came in between.
            const QString sql = jelszo ? QStringLiteral("UPDATE FELHASZNALOK SET LOGINNAME = ?, FULLNAME = ?, PASSWORD = ?, SZERVERJELSZO = ?, BUILDNO = ? "
                                                        "WHERE ID = ? AND BUILDNO = ?")
                                       : QStringLiteral("UPDATE FELHASZNALOK SET LOGINNAME = ?, FULLNAME = ?, BUILDNO = ? WHERE ID = ? AND BUILDNO = ?");
            // The values must follow the order of the ? marks in whichever statement was chosen;
            // the two password values belong to the longer one alone.
            QVariantList ertekek{login, teljesNev};
            if (jelszo) ertekek << JelszoTarolt(*jelszo) << szerverJelszoErtek;
            // With a stored counter of 4 the check gives 5: the statement writes 5 and matches
            // only a row that still has 4.
            ertekek << ujBuildno << m_id << ujBuildno - 1;
            if (m_k.vegrehajtas(sql, ertekek) != 1) tilt("A felhasználói fiók adatait egy másik felhasználó módosította, így a mentés nem lehetséges!", Mezo::Nincs);
            else m_buildno = ujBuildno;
        }
        if (!elutasitas && szerepkoros()) {
            // The role follows the row in the same transaction: created, renamed, its password set.
            const QString elotag = m_modul->szerepkorok.elotag;
            const bool ujFiok = regiId == 0;
            FelhasznaloSzerepkorBeallitasa(m_k, elotag, m_id, login, szerverJelszo);
            // A new account needs its memberships in every existing company, the counterpart of
            // what CegSzerkeszto does for a new company. The IDs are collected first, so the query
            // has been read to its end before other statements use the connection.
            if (ujFiok) {
                QList<int> cegek;
                QSqlQuery q = m_k.lekerdezes(QStringLiteral("SELECT ID FROM CEGEK ORDER BY ID"));
                while (q.next()) cegek << q.value(0).toInt();
                for (const int c : cegek) TagsagokSzinkronizalasa(m_k, elotag, c, m_id);
            }
        }
        // After a refusal the block is left without a commit, and the message is shown further
        // down, outside the transaction.
        if (!elutasitas) t.jovahagyas();
        if (!elutasitas && jelszo && m_id == m_aktualis) sajatJelszoAtvetel(*jelszo);
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        m_id = regiId;
        m_buildno = regiBuildno;
        return hiba("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!", Mezo::Nincs);
    }
    if (elutasitas) {
        m_id = regiId;
        m_buildno = regiBuildno;
        return hiba(elutasitas, elutasitasMezo);
    }
    // From here on the saved name is the one nevekSzerkeszthetok judges by.
    m_tartLogin = login;

    if (jogLathato()) {
        try {
            Tranzakcio t(m_k);
            // A row in this table means the right is denied. Deleting first and inserting only for
            // a denial leaves at most one such row, however often the account is saved.
            m_k.vegrehajtas(QStringLiteral("DELETE FROM JOGOSULTSAGOK WHERE CEGID = 0 AND FELHASZNALOID = ? AND LETILTOTTFUNKCIO = ?"),
                            {m_id, Jog::JelszoModositas()});
            if (!b.szabadonModosithat)
                m_k.vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (0, ?, ?)"),
                                {m_id, Jog::JelszoModositas()});
            t.jovahagyas();
        } catch (const AdatbazisHiba &e) {
            KapcsolatVesztesTovabb();
            // The account itself stays saved.
            Figyelmeztetes(QStringLiteral("A jelszó módosításra vonatkozó jogosultság elmentése nem sikerült!"));
        }
    }
    return {true, Mezo::Nincs};
}

} // namespace zsk
