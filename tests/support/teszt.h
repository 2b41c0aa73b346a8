#pragma once
// Test harness: every test gets a fresh data folder and settings files, a
// message surface that records what the program shows and answers its
// questions from a script, and, on the server engine, a clean cluster.

#include "db/adatbazis.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/uzenet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace zsk::teszt {

struct Uzenet {
    enum Tipus { Figyelmeztetes, Tajekoztatas, Hiba, Kerdes } tipus;
    QString szoveg;
    QString cim;
    bool igenAlap = false;
};

class UzenetRogzito : public UzenetFelulet {
public:
    void figyelmeztetes(const QString &s, const QString &c) override { rogzites({Uzenet::Figyelmeztetes, s, c}); }
    void tajekoztatas(const QString &s, const QString &c) override { rogzites({Uzenet::Tajekoztatas, s, c}); }
    void hibauzenet(const QString &s, const QString &c) override { rogzites({Uzenet::Hiba, s, c}); }
    bool kerdes(const QString &s, const QString &c, bool igen) override
    {
        rogzites({Uzenet::Kerdes, s, c, igen});
        if (valaszok.empty()) {
            ADD_FAILURE() << "Unexpected question: " << s.toStdString();
            return igen;
        }
        const bool v = valaszok.front();
        valaszok.pop_front();
        return v;
    }
    void homokora(bool be) override { homokoraSzint += be ? 1 : -1; }

    // The texts shown so far, in order.
    QStringList szovegek() const
    {
        QStringList r;
        for (const auto &u : uzenetek) r << u.szoveg;
        return r;
    }
    void torles() { uzenetek.clear(); }

    std::vector<Uzenet> uzenetek;
    std::deque<bool> valaszok;
    int homokoraSzint = 0;
    // Called as each message appears, for what the screen shows at that moment.
    std::function<void(const Uzenet &)> megjelenes;

private:
    void rogzites(const Uzenet &u)
    {
        uzenetek.push_back(u);
        if (megjelenes) megjelenes(u);
    }
};

// A clock the test sets.
class TesztOra : public Ora {
public:
    QDateTime most() const override { return ido; }
    QDateTime ido = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
};

// A test program that needs the program's own application object sets this
// from a static initialiser; the test main then creates the application with it.
extern QApplication *(*alkalmazasKeszito)(int &argc, char **argv);

// Server engine: `munka` in one transaction as the log's own role, the way
// whoever administers that role could act (the log's owner, the installation's
// owner taking it).
void NaploSzerepkent(Kapcsolat &k, const std::function<void()> &munka);
// Runs `sql` on the change log the way someone holding the database file or
// the owner's password could: past the guards that keep its rows as written.
void NaplotKezzelIr(Kapcsolat &k, const QString &sql, const QVariantList &ertekek = {});
// The change log dropped and begun anew for the data as they stand, as a new
// database's first log: it accounts for every row again, its history is gone.
void NaploUjrakezdes(Kapcsolat &k, bool rendszer);

// Whether the server engine is configured for this test run (ZSK_TESZT_PG_*).
bool PgBeallitva();
// The server text ("HOST\PORT") of the PostgreSQL test cluster this program
// works on: the one CTest's resource allocation gave its entry, else
// ZSK_TESZT_PG_PORT. The first call waits until no other test program holds
// that cluster, and keeps it for the program's life.
QString PgSzerverSzoveg();
QString MotorNev(Motor m);

// The permission bits of a file or folder (0644...), -1 when it is missing.
int FajlMod(const QString &ut);
// The embedded data folder 0700, each database file there and its -wal and
// -shm files 0600; a failure per file that is not.
void SajatFajlok(const QString &adatmappa);

// Fresh local store and message surface; no database.
class AlapTeszt : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString ut(const QString &rel) const { return m_dir->filePath(rel); }
    UzenetRogzito uzenetek;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs on both engines; a data module whose parameters point at the engine.
class MotorTeszt : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override;
    void TearDown() override;

    Motor motor() const { return GetParam(); }
    QString ut(const QString &rel) const { return m_dir->filePath(rel); }
    // Connection parameters of this engine (computer name "TESZTGEP").
    KapcsolatAdatok adatok() const;
    // Opens and checks the system database on `m` (creating it).
    void rendszerNyitas(AdatModul &m);
    // Creates, opens and checks a company database on the company connection of `m`.
    void cegNyitas(AdatModul &m, const QString &nev = QStringLiteral("zs_kasszak_Teszt"), bool feltoltes = true);
    // The role prefix of this test ("zskt" + six letters), also the machine-wide
    // setting: server roles belong to the whole cluster, so the roles any test
    // makes carry a prefix of its own and go with the test.
    const QString &szerepkorElotag() const { return m_elotag; }

    UzenetRogzito uzenetek;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AdatModul> modul;
    QString m_elotag;
};

// An account with both stored forms of its password; its ID.
int TesztFiok(Kapcsolat &rendszer, const QString &login, const QString &teljesNev, const QString &jelszo);
// The connection parameters of `a` signing in as the role of `login`.
KapcsolatAdatok SzerepkorosAdatok(KapcsolatAdatok a, const QString &elotag, const QString &login, const QString &jelszo);

// A checked system database and company database, and the administrator
// signed in to company 1 (`mm`).
class CegTeszt : public MotorTeszt {
protected:
    void SetUp() override;
    Kapcsolat &c() { return modul->ceges(); }
    std::unique_ptr<Munkamenet> mm;
};

// Name printer for INSTANTIATE_TEST_SUITE_P over the engines.
struct MotorNevado {
    std::string operator()(const ::testing::TestParamInfo<Motor> &i) const { return MotorNev(i.param).toStdString(); }
};

} // namespace zsk::teszt

#define ZSK_MINDKET_MOTORON(Suite) \
    INSTANTIATE_TEST_SUITE_P(Motorok, Suite, ::testing::Values(::zsk::Motor::Sqlite, ::zsk::Motor::Postgres), \
                             ::zsk::teszt::MotorNevado())

// Streams QString into gtest messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
