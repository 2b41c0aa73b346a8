#pragma once
// The user accounts' rules, without widgets: the account list with its
// client-side sorting and search, deleting an account with its rights, and the
// account editor's opening, validation and saving. The administrator's account
// (login "Rendszergazda") cannot be deleted, its rights cannot be restricted,
// and no other account may take the full name "Rendszergazda".

#include "db/adatbazis.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace zsk {

// "Rendszergazda", letter case ignored as the database compares.
bool RendszergazdaLogin(const QString &login);

struct FelhasznaloSor {
    int id = 0;
    QString login;
    QString teljesNev;
};

// The accounts that are not retired, sorted on the client like the master data lists.
class FelhasznaloModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FelhasznaloModell(QObject *szulo = nullptr) : QAbstractTableModel(szulo) {}
    // Reads the list in the current order (FULLNAME ascending at first).
    void betoltes(Kapcsolat &rendszer);
    const FelhasznaloSor *sor(int i) const { return i >= 0 && i < rowCount() ? &m_sorok[size_t(i)] : nullptr; }
    int sorAzonositobol(int id) const;
    // The first row whose value in `oszlop` begins with `szoveg` (letter case ignored); -1 for none.
    int kereses(int oszlop, const QString &szoveg) const;
    QString rendezoMezo() const { return m_rendezo; }
    bool csokkeno() const { return m_csokkeno; }
    QString mezo(int oszlop) const;
    QString oszlopCim(int oszlop) const;
    int oszlopSzelesseg(int oszlop) const;

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_sorok.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int szerep) const override;
    QVariant headerData(int s, Qt::Orientation o, int szerep) const override;
    // A click on a title: a new column sorts ascending, the sort column toggles its direction.
    void sort(int oszlop, Qt::SortOrder = Qt::AscendingOrder) override;
    // The account whose row is drawn in the current-row colour; 0 for none.
    void aktualisBeallitas(int id);
    // Sorts by `oszlop` in the given direction (the search field's column).
    void rendezesOszlopra(int oszlop, bool csokkeno);

private:
    void rendezes();
    std::vector<FelhasznaloSor> m_sorok;
    int m_aktualis = 0;
    QString m_rendezo = QStringLiteral("FULLNAME");
    bool m_csokkeno = false;
};

// The account list and the rights editor are the administrator's alone (user 1,
// full name "Rendszergazda"). False for anyone else, after the permission message.
bool FelhasznaloKezelesEngedelyezett(const Bejelentkezes &be);

// Deletes the account and all of its denied functions in one transaction,
// after the administrator check and the question; on a server of per-user
// roles (`szerepkorok`) its role goes in the same transaction. True when it was deleted.
bool FelhasznaloTorles(Kapcsolat &rendszer, const FelhasznaloSor &sor, bool szerepkorok = false);
// The rights of this account may be opened; false after the warning for the administrator.
bool JogosultsagNyithato(const FelhasznaloSor &sor);

// After the account `ujId` was made: whether it is the first one beside the
// administrator while the administrator's password is still empty. Until now
// the program started without signing in; from now on the login window shows,
// and anyone can sign in there as the administrator without a password.
bool RendszergazdaJelszoNelkul(Kapcsolat &rendszer, int ujId);
// The question offering to set the administrator's password now.
QString RendszergazdaJelszoKerdes();

// What the account editor's fields hold. A password field still showing the
// placeholder of the stored password is nullopt.
struct FelhasznaloBevitel {
    QString login;
    QString teljesNev;
    std::optional<QString> jelszo;
    std::optional<QString> jelszoIsmet;
    bool szabadonModosithat = true;
};

class FelhasznaloSzerkeszto {
public:
    // `aktualisFelhasznaloId`: the signed-in user (1 = the administrator).
    FelhasznaloSzerkeszto(Kapcsolat &rendszer, int aktualisFelhasznaloId) : m_k(rendszer), m_aktualis(aktualisFelhasznaloId) {}
    // The run's data module: on a server of per-user roles the accounts' roles
    // follow their rows, a user changes their own password through the
    // server, and the run's connections take a new password of their own.
    void kiszolgalo(AdatModul &m) { m_modul = &m; }

    // `id` 0: a new account. For an existing one a missing row warns "Ezt a
    // felhasználói fiókot egy másik felhasználó törölte a rendszerből!" and gives false.
    bool betoltes(int id);

    int id() const { return m_id; }
    bool uj() const { return m_id == 0; }
    QString cim() const;
    // The values the fields start with; the password fields show the placeholder
    // for an existing account and are empty for a new one.
    const FelhasznaloBevitel &kezdo() const { return m_kezdo; }
    // Login and full name can be changed, and the password right is shown, only
    // by the administrator and never on the administrator's own account.
    bool nevekSzerkeszthetok() const;
    bool jogLathato() const { return nevekSzerkeszthetok(); }

    enum class Mezo { Nincs, Login, TeljesNev, Jelszo, JelszoIsmet };
    struct Eredmeny {
        bool ok = false;
        Mezo fokusz = Mezo::Nincs; // the field to focus after a refused save
    };
    // The checks in order, then the row (own change counter) and, when shown,
    // the password right in a transaction of its own. `ok`: the editor closes with OK.
    Eredmeny mentes(const FelhasznaloBevitel &b);

private:
    bool szerepkoros() const { return m_modul && m_modul->szerepkorModban(); }
    // A user's own password on the server: the stored forms through the
    // server's function that checks the right, the role's password through
    // the user's own connection, both in one transaction.
    Eredmeny sajatJelszoSzerveren(const std::optional<QString> &jelszo);
    void sajatJelszoAtvetel(const QString &jelszo);

    Kapcsolat &m_k;
    AdatModul *m_modul = nullptr;
    int m_aktualis;
    int m_id = 0;
    int m_buildno = 0;
    QString m_tartLogin; // the stored login name of the edited account
    FelhasznaloBevitel m_kezdo;
};

} // namespace zsk
