#include "szulo.h"
#include "allapot.h"
#include "ellenorzes.h"
#include "kozos.h"

#include "admin/cegmentes.h"
#include "bench/generator.h"
#include "cashbook/regiszter.h"
#include "cashbook/sorszam.h"
#include "cashbook/zaras.h"
#include "db/adatbazis.h"
#include "db/mentes.h"
#include "db/ora.h"
#include "db/sema.h"
#include "db/uzenet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTextStream>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zsk::hibaproba {

namespace {

QTextStream &ki()
{
    static QTextStream s(stdout);
    return s;
}

bool rootKent() { return ::geteuid() == 0; }

// Runs a system command; as root the server's commands run as its owner.
struct Kimenet {
    int kod = -1;
    QString szoveg;
};
Kimenet parancs(QStringList argv, bool postgresKent = false, int ms = 120000)
{
    if (postgresKent && rootKent()) argv = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + argv;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(argv.first(), argv.mid(1));
    Kimenet k;
    if (!p.waitForStarted(10000)) {
        k.szoveg = argv.first() + QStringLiteral(": ") + p.errorString();
        return k;
    }
    p.waitForFinished(ms);
    k.szoveg = QString::fromLocal8Bit(p.readAll()).trimmed();
    k.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return k;
}

QString rendszerProgram(const QString &nev)
{
    QString p = QStandardPaths::findExecutable(nev);
    if (p.isEmpty()) p = QStandardPaths::findExecutable(nev, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return p;
}

int szabadPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// --- The faults found ---

struct Talalatok {
    int olesek = 0, leallitasok = 0, bontasok = 0;
    int elveszett = 0, tobblet = 0, hezag = 0, elteres = 0, serult = 0;
    int teleKorok = 0, teleTalalt = 0, teleUtan = 0, roKorok = 0, roTalalt = 0, roUtan = 0;
    int muveletKozben = 0, jovahagyasKozben = 0; // kills between two commits of an operation, with a commit under way
    int ujraStop = 0, ujraBontas = 0;             // server stops and cuts after which the program worked again
    int atsorszamozasok = 0;                      // desks the register renumbered after a kill
    int kiirva = 0;

    void jelez(int &szamlalo, const char *fajta, const QString &reszlet)
    {
        ++szamlalo;
        // Enough lines to see what broke; the counts go on.
        if (++kiirva <= 200) ki() << "FAULT " << fajta << ": " << reszlet << Qt::endl;
    }
    int osszes() const { return elveszett + tobblet + hezag + elteres + serult; }
};

// --- The server engine's cluster of the harness ---

class PgKlaszter {
public:
    ~PgKlaszter() { leallitas(); }

    bool inditas(const QString &mappa, QString *hiba)
    {
        QDir d(QStringLiteral("/usr/lib/postgresql"));
        QStringList valtozatok = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(valtozatok.begin(), valtozatok.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &v : valtozatok)
            if (QFileInfo(d.filePath(v + QStringLiteral("/bin/pg_ctl"))).isExecutable()) {
                m_bin = d.filePath(v + QStringLiteral("/bin"));
                break;
            }
        if (m_bin.isEmpty()) {
            *hiba = QStringLiteral("no PostgreSQL server binaries under /usr/lib/postgresql");
            return false;
        }
        m_mappa = mappa;
        QDir().mkpath(mappa);
        if (rootKent()) parancs({QStringLiteral("chown"), QStringLiteral("postgres:"), mappa});
        m_port = szabadPort();
        const Kimenet i = parancs({m_bin + QStringLiteral("/initdb"), QStringLiteral("-D"), adat(), QStringLiteral("-U"), QStringLiteral("postgres"),
                                   QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth=trust")},
                                  true);
        if (i.kod != 0) {
            *hiba = QStringLiteral("initdb: ") + i.szoveg;
            return false;
        }
        if (!start()) {
            *hiba = QStringLiteral("pg_ctl start failed, see ") + m_mappa + QStringLiteral("/server.log");
            return false;
        }
        return true;
    }
    bool start()
    {
        // Durable commits as the server is installed; fsync is not needed, the
        // machine itself never goes down here.
        const Kimenet k = parancs({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), adat(), QStringLiteral("-l"), m_mappa + QStringLiteral("/server.log"),
                                   QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                                   QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off "
                                                  "-c autovacuum=off -c max_connections=100").arg(m_port).arg(m_mappa),
                                   QStringLiteral("start")},
                                  true);
        m_fut = k.kod == 0;
        return m_fut;
    }
    // "immediate": as a server that went down, with no shutdown of its own.
    void leallitas(bool azonnali = false)
    {
        if (!m_fut) return;
        parancs({m_bin + QStringLiteral("/pg_ctl"), QStringLiteral("-D"), adat(), QStringLiteral("-m"),
                 azonnali ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
                true);
        m_fut = false;
    }
    int port() const { return m_port; }

private:
    QString adat() const { return m_mappa + QStringLiteral("/data"); }
    QString m_bin, m_mappa;
    int m_port = 0;
    bool m_fut = false;
};

// --- The small file system of the embedded engine's data (root only) ---

class KisLemez {
public:
    ~KisLemez()
    {
        if (m_felcsatolva) parancs({QStringLiteral("umount"), m_pont});
    }
    bool letrehozas(const QString &kep, const QString &pont, QString *hiba)
    {
        m_kep = kep;
        m_pont = pont;
        QDir().mkpath(pont);
        if (!rootKent()) {
            *hiba = QStringLiteral("needs root (a loop-mounted file system)");
            return false;
        }
        for (const char *p : {"mkfs.ext4", "e2fsck", "mount", "umount", "losetup", "chattr"})
            if (rendszerProgram(QString::fromLatin1(p)).isEmpty()) {
                *hiba = QString::fromLatin1(p) + QStringLiteral(" is missing");
                return false;
            }
        QFile f(kep);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(64LL * 1024 * 1024)) {
            *hiba = QStringLiteral("cannot make ") + kep;
            return false;
        }
        f.close();
        // No blocks kept for root: the disk is full for the program too.
        const Kimenet m = parancs({rendszerProgram(QStringLiteral("mkfs.ext4")), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"), QStringLiteral("0"), kep});
        if (m.kod != 0) {
            *hiba = QStringLiteral("mkfs.ext4: ") + m.szoveg;
            return false;
        }
        return felcsatolas(hiba);
    }
    bool felcsatolas(QString *hiba)
    {
        const Kimenet m = parancs({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("loop,errors=remount-ro"), m_kep, m_pont});
        m_felcsatolva = m.kod == 0;
        if (!m_felcsatolva && hiba) *hiba = QStringLiteral("mount: ") + m.szoveg;
        return m_felcsatolva;
    }
    // Takes up every free block; the file goes with `felszabaditas`.
    void megtoltes()
    {
        QFile f(toltelek());
        if (!f.open(QIODevice::WriteOnly)) return;
        const QByteArray blokk(1 << 20, '\0');
        for (qsizetype n = blokk.size(); n >= 512; n /= 2)
            while (f.write(blokk.constData(), n) == n && f.flush()) {}
        f.close();
        ::sync();
    }
    void felszabaditas() { QFile::remove(toltelek()); }
    // The file system turns read-only under the running program, as the kernel
    // turns it after a disk error.
    bool csakOlvashatova() { return parancs({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,abort"), m_pont}).kod == 0; }
    // The database files in `mappa` (with their write-ahead logs) turn
    // read-only under the running program, or writable again: the immutable
    // flag, which binds root as well and the descriptors already open.
    bool fajlokCsakOlvashatova(const QString &mappa, bool be)
    {
        QStringList argv{rendszerProgram(QStringLiteral("chattr")), be ? QStringLiteral("+i") : QStringLiteral("-i")};
        for (const QFileInfo &f : QDir(mappa).entryInfoList({QStringLiteral("*.zskdb"), QStringLiteral("*.zskdb-wal")}, QDir::Files))
            argv << f.filePath();
        return argv.size() > 2 && parancs(argv).kod == 0;
    }
    // Unmounts, repairs what the abort left and mounts again; false when it
    // cannot be mounted again.
    bool helyreallitas(QString *hiba)
    {
        for (int i = 0; i < 50; ++i) {
            if (parancs({QStringLiteral("umount"), m_pont}).kod == 0) break;
            QThread::msleep(100);
        }
        m_felcsatolva = false;
        const Kimenet f = parancs({rendszerProgram(QStringLiteral("e2fsck")), QStringLiteral("-f"), QStringLiteral("-y"), m_kep});
        if (f.kod >= 4) {
            *hiba = QStringLiteral("e2fsck: ") + f.szoveg;
            return false;
        }
        return felcsatolas(hiba);
    }

private:
    QString toltelek() const { return m_pont + QStringLiteral("/toltelek"); }
    QString m_kep, m_pont;
    bool m_felcsatolva = false;
};

// --- What the program shows in the parent's own checks ---

class CsendesFelulet : public UzenetFelulet {
public:
    void figyelmeztetes(const QString &s, const QString &) override { uzenetek << s; }
    void tajekoztatas(const QString &, const QString &) override {}
    void hibauzenet(const QString &s, const QString &) override { uzenetek << s; }
    bool kerdes(const QString &s, const QString &, bool) override
    {
        uzenetek << s;
        return false;
    }
    QStringList uzenetek;
};

// The parent's own connections for one look at the databases, and what the
// program says meanwhile.
struct SajatModul {
    CsendesFelulet felulet;
    AdatModul modul;
    explicit SajatModul(const KapcsolatAdatok &a)
    {
        modul.adatok = a;
        UzenetFeluletBeallitas(&felulet);
    }
    ~SajatModul() { UzenetFeluletBeallitas(nullptr); }
    SajatModul(const SajatModul &) = delete;
    SajatModul &operator=(const SajatModul &) = delete;
};

class HibaprobaOra : public Ora {
public:
    QDateTime most() const override { return QDateTime(Ma(), QTime::currentTime()); }
};

enum class Kor { Oles, Leallitas, Bontas, Tele, CsakOlvashato };

// A backup the child reported, with what it must hold.
struct Mentes {
    QString fajl;
    QString osszeg;
    Allapot tartalom;       // the company's tables when the backup began
    bool ellenorizve = false;
};

// One engine's run: the company, the state the child reported, the rounds.
class MotorFutas {
public:
    MotorFutas(const SzuloBeallitas &b, const QString &program, Motor motor, Talalatok &t)
        : m_b(b), m_program(program), m_motor(motor), m_t(t), m_rnd(b.mag + (motor == Motor::Postgres ? 7919u : 0u))
    {
    }
    bool elokeszites(const KapcsolatAdatok &a, const QString &munka, const QString &mentesMappa);
    void kor(Kor k);
    // The operations by kind: begun, and how many changed anything; the backups checked.
    QString osszegzes() const;

    PgKlaszter *klaszter = nullptr;
    KisLemez *lemez = nullptr;

private:
    struct Gyerek {
        pid_t pid = -1;
        int cso = -1;
        QByteArray puffer;
        bool indult = false;
        bool vege = false;
        int kilepes = -1;
        QElapsedTimer ido;
        qint64 indulasMs = -1;
    };
    int veletlen(int n) { return n <= 0 ? 0 : int(m_rnd() % quint32(n)); }
    QString nev() const { return m_motor == Motor::Sqlite ? QStringLiteral("embedded") : QStringLiteral("server"); }

    // Four desks and their vouchers, the master lists, the state as it is then.
    bool cegLetrehozas();
    Gyerek inditas(const QString &pont);
    // Reads what arrived within `ms` and handles each whole line; false once the child is gone.
    bool olvasas(Gyerek &g, int ms);
    void sor(const QJsonObject &o);
    void olesVarakozas(Gyerek &g, int ms, const std::function<bool()> &felt = {});
    // Ends the child; true when it had killed itself at its point.
    bool oles(Gyerek &g);
    void ellenorzes();
    void uzenetekEllenorzese(const QJsonArray &uzenetek);
    // Counts and prints what a comparison with the child's reports found.
    void jelzes(const QString &hol, const std::vector<Elteres> &l);
    void mentesekEllenorzese(Kapcsolat &szerver);
    void cegAllapot(Allapot &a) const;
    QString veletlenPont();

    const SzuloBeallitas &m_b;
    QString m_program;
    Motor m_motor;
    Talalatok &m_t;
    std::mt19937 m_rnd;
    KapcsolatAdatok m_adatok;
    QString m_munka, m_mentesMappa;
    int m_cegId = 0;
    int m_futas = 0;
    Kor m_kor = Kor::Oles;
    bool m_fajlSzinten = false; // a read-only round of the database files, not of the file system

    // What the child has reported as lasting, and what it had in hand.
    Allapot m_modell;
    std::optional<Valtozas> m_fuggo;
    bool m_folyamatban = false;
    int m_n = 0;
    QString m_muvelet;
    QStringList m_szabad;
    QString m_mentesFajl;   // the in-flight backup's file
    Allapot m_mentesTartalom;
    bool m_mentesJelentve = false; // the in-flight backup reported its file written
    // Files of backups that broke off or failed since the last check, with the
    // company's tables as each of them began.
    std::map<QString, std::vector<Allapot>> m_felbeMentesek;
    std::map<QString, Mentes> m_mentesek; // by file: the last one reported
    int m_taroloUzenetek = 0; // storage messages in this round
    int m_vegek = 0;          // operations ended in this round
    int m_valtozottVegek = 0; // of them those that changed anything
    // The program reconnected in this round: the count of changing operations
    // then; -1: it did not.
    int m_ujrakapcsolodas = -1;
    bool ujraDolgozik() const { return m_ujrakapcsolodas >= 0 && m_valtozottVegek > m_ujrakapcsolodas; }
    // The desk whose first year moved and the register has not renumbered yet.
    int m_atsorszamozando = 0;
    bool m_visszatertFuggo = false; // the commit under way had returned
    std::map<QString, std::pair<int, int>> m_muveletek;
    bool m_valtozott = false;
    int m_ellenorzottMentesek = 0;
    QSet<QString> m_latott;   // messages shown once with --reszletes
};

void MotorFutas::cegAllapot(Allapot &a) const
{
    for (auto it = a.tablak.begin(); it != a.tablak.end();)
        it = it->first.startsWith(QStringLiteral("rendszer.")) ? a.tablak.erase(it) : std::next(it);
}

bool MotorFutas::cegLetrehozas()
{
    SajatModul s(m_adatok);
    AdatModul &m = s.modul;
    Kapcsolat &r = m.rendszer();
    Kapcsolat &c = m.ceges();
    if (!AdatbazisMegnyitas(m, r, RendszerAdatbazisNev()) || !RendszerTablakEllenorzese(r) || !AdatbazisMegnyitas(m, c, CegAdatbazis())
        || !CegesTablakEllenorzese(c, {}, true)) {
        ki() << "cannot create the databases: " << s.felulet.uzenetek.join(QStringLiteral(" | ")) << Qt::endl;
        return false;
    }
    m_cegId = int(r.beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)"), {CegNev(), CegAdatbazis()}));

    // Four desks over six years: forint numbered apart with start numbers and
    // a closed period, euro and forint in one sequence (the forint one from
    // 100), and dollars in strict mode.
    GeneralasBeallitas g;
    g.bizonylatok = 1200;
    g.evek = 6;
    g.kezdoEv = 2019;
    g.penztarak = 4;
    g.kiindulas = m_b.mag;
    const std::vector<GeneraltPenztar> p = BizonylatGeneralas(c, g);
    c.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET INDSORSZAMBEV = 50, INDSORSZAMKIA = 70 WHERE ID = ?"), {p[0].id});
    c.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET INDSORSZAMBEV = 100 WHERE ID = ?"), {p[2].id});
    c.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {p[3].id});
    for (const GeneraltPenztar &d : p)
        if (!Atsorszamozas(c, d.id)) m_t.jelez(m_t.serult, "setup", nev() + QStringLiteral(": renumbering desk %1 failed").arg(d.id));
    if (PenztarZaras(c, p[0].id, QDate(2020, 12, 31)).allapot != ZarasEredmeny::Rendben)
        m_t.jelez(m_t.serult, "setup", nev() + QStringLiteral(": closing desk %1 failed").arg(p[0].id));
    for (const char *devizanem : {"EUR", "USD"})
        c.vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(devizanem), QDate(2018, 12, 31), 390.25});
    // Every name the vouchers carry and the child types is in the master
    // lists for both types, so that the saves add nothing to them on their own.
    QStringList nevek = Partnerek();
    QStringList jogcimek = Jogcimek(true) + Jogcimek(false);
    QStringList szovegek = Szovegek();
    {
        QSqlQuery q = c.lekerdezes(QStringLiteral("SELECT DISTINCT UGYFELNEV, JOGCIM1, SZOVEG1 FROM PENZMOZGASOK"));
        while (q.next()) {
            nevek << q.value(0).toString();
            jogcimek << q.value(1).toString();
            szovegek << q.value(2).toString();
        }
    }
    const std::pair<const char *, QStringList *> torzsek[] = {{"UGYFEL", &nevek}, {"JOGCIM", &jogcimek}, {"SZOVEGTORZS", &szovegek}};
    for (const auto &[tabla, l] : torzsek) {
        l->removeDuplicates();
        for (const QString &n : *l) {
            if (n.isEmpty()) continue;
            const QString t = QString::fromLatin1(tabla);
            if (c.egyErtek(QStringLiteral("SELECT ID FROM %1 WHERE MEGNEVEZES = ?").arg(t), {n}).isValid())
                c.vegrehajtas(QStringLiteral("UPDATE %1 SET TIPUS = 'M' WHERE MEGNEVEZES = ?").arg(t), {n});
            else
                c.vegrehajtas(QStringLiteral("INSERT INTO %1 (TIPUS, MEGNEVEZES) VALUES ('M', ?)").arg(t), {n});
        }
    }
    m_modell = AllapotOlvasas(c, r);
    ki() << nev() << ": company with " << m_modell.tablak[QStringLiteral("PENZMOZGASOK")].size() << " vouchers on " << p.size() << " desks"
         << Qt::endl;
    return true;
}

bool MotorFutas::elokeszites(const KapcsolatAdatok &a, const QString &munka, const QString &mentesMappa)
{
    m_adatok = a;
    m_munka = munka;
    m_mentesMappa = mentesMappa;
    QDir().mkpath(mentesMappa);
    QDir().mkpath(munka + QStringLiteral("/munka"));
    if (!cegLetrehozas()) return false;
    // The company as made passes every check before the first child starts.
    ellenorzes();
    return true;
}

MotorFutas::Gyerek MotorFutas::inditas(const QString &pont)
{
    int cso[2];
    if (::pipe(cso) != 0) qFatal("pipe");
    ++m_futas;
    GyerekBeallitas b;
    b.adatok = m_adatok;
    b.cegId = m_cegId;
    b.mentesMappa = m_mentesMappa;
    b.munkaMappa = m_munka + QStringLiteral("/munka");
    b.tablazatolvaso = m_b.tablazatolvaso;
    b.mag = m_b.mag * 31u + quint32(m_futas) * 7u + (m_motor == Motor::Postgres ? 1u : 0u);
    b.futas = m_futas;
    b.cso = cso[1];
    b.pont = pont;
    const QByteArray json = QJsonDocument(BeallitasJson(b)).toJson(QJsonDocument::Compact);
    const QByteArray program = QFile::encodeName(m_program);
    const QByteArray naplo = QFile::encodeName(m_munka + QStringLiteral("/gyerek.log"));
    Gyerek g;
    g.pid = ::fork();
    if (g.pid == 0) {
        ::setpgid(0, 0);
        ::close(cso[0]);
        const int n = ::open(naplo.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (n >= 0) {
            ::dup2(n, 1);
            ::dup2(n, 2);
            ::close(n);
        }
        const char *argv[] = {program.constData(), "--gyerek", json.constData(), nullptr};
        ::execv(program.constData(), const_cast<char **>(argv));
        ::_exit(127);
    }
    ::setpgid(g.pid, g.pid);
    ::close(cso[1]);
    g.cso = cso[0];
    g.ido.start();
    m_fuggo.reset();
    m_folyamatban = false;
    return g;
}

bool MotorFutas::olvasas(Gyerek &g, int ms)
{
    if (g.vege) return false;
    pollfd p{g.cso, POLLIN, 0};
    const int r = ::poll(&p, 1, std::max(0, ms));
    if (r > 0) {
        char buf[65536];
        const ssize_t n = ::read(g.cso, buf, sizeof buf);
        if (n > 0) {
            g.puffer.append(buf, n);
            qsizetype veg;
            while ((veg = g.puffer.indexOf('\n')) >= 0) {
                const QJsonObject o = QJsonDocument::fromJson(g.puffer.left(veg)).object();
                g.puffer.remove(0, veg + 1);
                if (o.value(QStringLiteral("t")).toString() == u"indul") {
                    g.indult = true;
                    g.indulasMs = g.ido.elapsed();
                }
                sor(o);
            }
        } else if (n == 0) {
            // Every writer is gone: the child ended. A line cut short was never
            // reported. Whatever it started goes too before the files are looked
            // at (the group lives on while the child is not yet reaped).
            ::kill(-g.pid, SIGKILL);
            int st = 0;
            ::waitpid(g.pid, &st, 0);
            g.kilepes = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
            ::close(g.cso);
            g.vege = true;
            return false;
        }
    }
    return true;
}

void MotorFutas::olesVarakozas(Gyerek &g, int ms, const std::function<bool()> &felt)
{
    QElapsedTimer t;
    t.start();
    while (!g.vege && t.elapsed() < ms) {
        olvasas(g, int(std::min<qint64>(50, ms - t.elapsed())));
        if (felt && felt()) return;
    }
}

bool MotorFutas::oles(Gyerek &g)
{
    bool sajat = false;
    if (!g.vege) {
        // The whole group: the workbook reader or pg_dump it started go too.
        ::kill(-g.pid, SIGKILL);
        ::kill(g.pid, SIGKILL);
        ++m_t.olesek;
    } else if (g.kilepes == -SIGKILL) {
        // A point of its own.
        ++m_t.olesek;
        sajat = true;
    } else if (g.kilepes != 3) {
        ki() << nev() << " run " << m_futas << ": the child ended with " << g.kilepes << " (see gyerek.log)" << Qt::endl;
    }
    while (!g.vege) olvasas(g, 1000);
    if (g.kilepes == -SIGKILL) {
        // Where the kill fell, as far as the child had reported.
        if (m_folyamatban && m_valtozott) ++m_t.muveletKozben;
        if (m_fuggo) ++m_t.jovahagyasKozben;
    }
    return sajat;
}

QString MotorFutas::veletlenPont()
{
    switch (veletlen(4)) {
    case 0: return QStringLiteral("utasitas:%1").arg(1 + veletlen(400));
    case 1: return QStringLiteral("jovahagyas:%1").arg(1 + veletlen(20));
    case 2: return QStringLiteral("jovahagyas-utan:%1").arg(1 + veletlen(20));
    default: {
        // The last one is the renumbering's, after a first year moved.
        static const char *const szovegek[] = {"UPDATE PENZMOZGASOK SET SORSZAM", "INSERT INTO PENZMOZGASOK", "DELETE FROM PENZMOZGASOK",
                                               "UPDATE PENZTARAK SET BUILDNO", "INSERT INTO UGYFEL", "UPDATE CEGEK", "SET SORSZAM = u.UJ"};
        return QStringLiteral("szoveg:%1:%2").arg(QString::fromLatin1(szovegek[veletlen(7)])).arg(1 + veletlen(3));
    }
    }
}

void MotorFutas::sor(const QJsonObject &o)
{
    const QString t = o.value(QStringLiteral("t")).toString();
    const QString hol = QStringLiteral("%1 run %2 op %3 (%4)").arg(nev()).arg(m_futas).arg(m_n).arg(m_muvelet);
    if (t == u"kezd") {
        m_folyamatban = true;
        m_n = o.value(QStringLiteral("n")).toInt();
        m_muvelet = o.value(QStringLiteral("muvelet")).toString();
        m_szabad.clear();
        for (const QJsonValue &v : o.value(QStringLiteral("szabad")).toArray()) m_szabad << v.toString();
        m_mentesFajl = o.value(QStringLiteral("fajl")).toString();
        m_mentesJelentve = false;
        ++m_muveletek[m_muvelet].first;
        m_valtozott = false;
        if (!m_mentesFajl.isEmpty()) {
            m_mentesTartalom = m_modell;
            cegAllapot(m_mentesTartalom);
        }
    } else if (t == u"elo") {
        m_fuggo = ValtozasJsonbol(o.value(QStringLiteral("valt")).toObject());
    } else if (t == u"jova") {
        if (m_fuggo && !Ures(*m_fuggo)) m_valtozott = true;
        if (m_fuggo) Alkalmaz(m_modell, *m_fuggo);
        m_fuggo.reset();
    } else if (t == u"vissza") {
        m_fuggo.reset();
    } else if (t == u"idegen") {
        m_t.jelez(m_t.elteres, "commit", hol + QStringLiteral(": a commit on a connection the harness cannot read before it is sent"));
    } else if (t == u"atsorszamozando") {
        m_atsorszamozando = o.value(QStringLiteral("penztar")).toInt();
    } else if (t == u"mentes") {
        Mentes m;
        m.fajl = o.value(QStringLiteral("fajl")).toString();
        m.osszeg = o.value(QStringLiteral("osszeg")).toString();
        m.tartalom = m_mentesTartalom;
        m_mentesJelentve = true;
        m_mentesek[m.fajl] = std::move(m);
    } else if (t == u"vege") {
        const Valtozas v = ValtozasJsonbol(o.value(QStringLiteral("valt")).toObject());
        const bool bizonytalan = o.value(QStringLiteral("bizonytalan")).toBool();
        // Besides the commits the child confirmed, an operation may have
        // changed only the tables it names (single statements, best effort);
        // a commit whose outcome it could not know is there whole or not at all.
        Allapot utana = m_modell;
        Alkalmaz(utana, v);
        jelzes(hol + QStringLiteral(", outside its commits"),
               Osszevetes(m_modell, bizonytalan && m_fuggo ? *m_fuggo : Valtozas(), false, m_szabad, utana));
        Alkalmaz(m_modell, v);
        if (m_valtozott || !Ures(v)) {
            ++m_muveletek[m_muvelet].second;
            ++m_valtozottVegek;
        }
        m_fuggo.reset();
        m_folyamatban = false;
        ++m_vegek;
        if (!m_mentesFajl.isEmpty() && !m_mentesJelentve) m_felbeMentesek[m_mentesFajl].push_back(m_mentesTartalom);
        m_mentesFajl.clear();
        uzenetekEllenorzese(o.value(QStringLiteral("uzenetek")).toArray());
    } else if (t == u"leall") {
        uzenetekEllenorzese(o.value(QStringLiteral("uzenetek")).toArray());
    }
}

void MotorFutas::jelzes(const QString &hol, const std::vector<Elteres> &l)
{
    for (const Elteres &e : l) {
        switch (e.fajta) {
        case Elteres::Elveszett: m_t.jelez(m_t.elveszett, "lost", hol + QStringLiteral(": ") + e.leiras); break;
        case Elteres::Tobblet: m_t.jelez(m_t.tobblet, "extra", hol + QStringLiteral(": ") + e.leiras); break;
        case Elteres::Mas: m_t.jelez(m_t.elteres, "mismatch", hol + QStringLiteral(": ") + e.leiras); break;
        case Elteres::Reszleges: m_t.jelez(m_t.elteres, "partial", hol + QStringLiteral(": ") + e.leiras); break;
        }
    }
}

void MotorFutas::uzenetekEllenorzese(const QJsonArray &uzenetek)
{
    const QString hol = QStringLiteral("%1 run %2 op %3 (%4)").arg(nev()).arg(m_futas).arg(m_n).arg(m_muvelet);
    const bool szerverKor = m_kor == Kor::Leallitas || m_kor == Kor::Bontas;
    const bool taroloKor = m_kor == Kor::Tele || m_kor == Kor::CsakOlvashato;
    static const QStringList vesztes = {
        QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval ("),
        QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!"),
        QStringLiteral("A kapcsolat megszakadásakor folyamatban lévő művelet nem fejeződött be"),
        QStringLiteral("A munka folytatásához kérem, feltétlen zárja be a program minden ablakát"),
        QStringLiteral("A hálózati kapcsolat helyreállítása nem sikerült, a program leáll!"),
    };
    for (const QJsonValue &v : uzenetek) {
        const QString s = v.toObject().value(QStringLiteral("szoveg")).toString();
        const QString tipus = v.toObject().value(QStringLiteral("tipus")).toString();
        if (m_b.reszletes && tipus != u"I" && tipus != u"K" && !m_latott.contains(s)) {
            m_latott.insert(s);
            ki() << "  " << m_muvelet << " said: " << QString(s).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(u'\r', QStringLiteral(" / ")) << Qt::endl;
        }
        const auto rossz = [&](const QString &miert) { m_t.jelez(m_t.elteres, "message", hol + QStringLiteral(": ") + miert + QStringLiteral(": ") + s); };
        if (s.startsWith(QStringLiteral("Az adatbázisfájl nem használható:\r\n"))) {
            // The file and the cause of the round, in the program's words.
            const QString fajl = s.section(QStringLiteral("\r\n"), 1, 1);
            const QString ok = m_kor == Kor::Tele ? QStringLiteral("A hiba oka: betelt a lemez") : QStringLiteral("A hiba oka: a fájl vagy a fájlrendszer csak olvasható");
            if (!taroloKor) rossz(QStringLiteral("a storage failure outside a storage round"));
            else if (!fajl.startsWith(QDir::toNativeSeparators(m_adatok.adatmappa)) || !fajl.endsWith(QStringLiteral(".zskdb"))) rossz(QStringLiteral("not naming the database file"));
            // A file system turned read-only fails some writes as a disk error.
            else if (!s.contains(ok) && !(m_kor == Kor::CsakOlvashato && !m_fajlSzinten && s.contains(QStringLiteral("A hiba oka: a lemez írási vagy olvasási hibát jelzett"))))
                rossz(QStringLiteral("not the cause of the round"));
            else ++m_taroloUzenetek;
            continue;
        }
        if (s.startsWith(vesztes[1])) m_ujrakapcsolodas = m_valtozottVegek;
        if (std::any_of(vesztes.begin(), vesztes.end(), [&](const QString &e) { return s.startsWith(e); })) {
            if (!szerverKor) rossz(QStringLiteral("a lost connection outside a server round"));
            continue;
        }
        // A backup's own file on the full disk is the backup's failure, with the system's reason.
        if (taroloKor && m_muvelet == u"mentes" && s.startsWith(QStringLiteral("A ") + CegNev() + QStringLiteral(" adatainak mentése során hiba lépett fel"))
            && s.contains(QStringLiteral("Részletek: "))) {
            ++m_taroloUzenetek;
            continue;
        }
        if (tipus == u"H" || s.contains(QStringLiteral("hiba lépett fel")) || s.contains(QStringLiteral("hiba történt"))
            || s.contains(QStringLiteral("nem sikerült")) || s.contains(QStringLiteral("nem tudta")))
            rossz(QStringLiteral("a failure the situation does not explain"));
    }
}

void MotorFutas::mentesekEllenorzese(Kapcsolat &szerver)
{
    // The company's tables as the backup holds them; nullopt (and why) when it does not load.
    const auto betoltes = [&](const QString &fajl, const QString &osszeg, QString *hiba) -> std::optional<Allapot> {
        BetoltottMentes b;
        QString h;
        if (!MentesBetoltes(szerver, fajl, QStringLiteral("PENZMOZGASOK"), osszeg, b, &h)) {
            *hiba = QStringLiteral("does not load: ") + h;
            return std::nullopt;
        }
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_hibaproba_mentes"));
        if (!k.kapcsolodas(m_adatok, b.nev(), &h)) {
            *hiba = QStringLiteral("loaded copy does not open: ") + h;
            return std::nullopt;
        }
        Allapot a;
        TablakOlvasasa(k, QString(), a);
        k.bontas();
        return a;
    };
    const auto mas = [](const Allapot &tartalom, const Allapot &a) {
        return QStringLiteral("holds other rows than the company had when it began (%1 rows differ)").arg(SorDarab(Kulonbseg(tartalom, a)));
    };
    // A backup broken off by the kill, or one that failed after all: under its
    // name either the one before or a whole new one of one of those
    // operations; its information file may still be the earlier one.
    if (m_folyamatban && !m_mentesFajl.isEmpty()) m_felbeMentesek[m_mentesFajl].push_back(m_mentesTartalom);
    for (const auto &[fajl, tartalmak] : m_felbeMentesek) {
        if (!QFileInfo::exists(fajl)) continue;
        const auto elozo = m_mentesek.find(fajl);
        const QString most = FajlEllenorzoOsszeg(fajl);
        if (elozo != m_mentesek.end() && most == elozo->second.osszeg) continue;
        QString hiba;
        const std::optional<Allapot> a = betoltes(fajl, QString(), &hiba);
        const auto egyezo = a ? std::find(tartalmak.rbegin(), tartalmak.rend(), *a) : tartalmak.rend();
        if (!a) m_t.jelez(m_t.serult, "backup", fajl + QStringLiteral(" (broken off): ") + hiba);
        else if (egyezo == tartalmak.rend()) m_t.jelez(m_t.serult, "backup", fajl + QStringLiteral(" (broken off): ") + mas(tartalmak.back(), *a));
        // Whole: it counts from now on as this one.
        m_mentesek[fajl] = Mentes{fajl, most, a.value_or(tartalmak.back()), true};
        if (const auto info = MentesInfoOlvasas(InfoFajlUt(fajl)); !info || info->ellenorzoOsszeg != most) QFile::remove(InfoFajlUt(fajl));
    }
    m_felbeMentesek.clear();
    for (auto it = m_mentesek.begin(); it != m_mentesek.end();) {
        Mentes &m = it->second;
        const auto info = MentesInfoOlvasas(InfoFajlUt(m.fajl));
        const bool infoVan = QFileInfo::exists(InfoFajlUt(m.fajl));
        if (!QFileInfo::exists(m.fajl)) m_t.jelez(m_t.elveszett, "backup", m.fajl + QStringLiteral(": reported written, gone"));
        else if (FajlEllenorzoOsszeg(m.fajl) != m.osszeg) m_t.jelez(m_t.serult, "backup", m.fajl + QStringLiteral(": not the file reported written"));
        else if (infoVan && (!info || info->ellenorzoOsszeg != m.osszeg)) m_t.jelez(m_t.serult, "backup", m.fajl + QStringLiteral(": its information file describes another backup"));
        else if (!m.ellenorizve) {
            QString hiba;
            const std::optional<Allapot> a = betoltes(m.fajl, infoVan ? m.osszeg : QString(), &hiba);
            if (!a) m_t.jelez(m_t.serult, "backup", m.fajl + QStringLiteral(": ") + hiba);
            else if (*a != m.tartalom) m_t.jelez(m_t.serult, "backup", m.fajl + QStringLiteral(": ") + mas(m.tartalom, *a));
            m.ellenorizve = true;
            ++m_ellenorzottMentesek;
        }
        // Checked once; the files of their own names make room for the next ones.
        if (!m.fajl.endsWith(QStringLiteral("mentes_allando.grm"))) {
            QFile::remove(m.fajl);
            QFile::remove(InfoFajlUt(m.fajl));
            it = m_mentesek.erase(it);
        } else {
            ++it;
        }
    }
    // What a kill left under a temporary name never took a backup's name.
    for (const QString &n : QDir(m_mentesMappa).entryList(QDir::Files | QDir::Hidden))
        if (n.startsWith(u'.')) QFile::remove(QDir(m_mentesMappa).filePath(n));
}

void MotorFutas::ellenorzes()
{
    const QString hol = QStringLiteral("%1 run %2").arg(nev()).arg(m_futas);
    SajatModul s(m_adatok);
    AdatModul &m = s.modul;
    Kapcsolat &szerver = m.szerver();
    Kapcsolat &r = m.rendszer();
    Kapcsolat &c = m.ceges();
    QString hiba;
    if (!szerver.kapcsolodas(m_adatok, QStringLiteral("master"), &hiba) || !r.kapcsolodas(m_adatok, RendszerAdatbazisNev(), &hiba)
        || !c.kapcsolodas(m_adatok, CegAdatbazis(), &hiba)) {
        m_t.jelez(m_t.serult, "damaged", hol + QStringLiteral(": the databases do not open: ") + hiba);
        return;
    }
    try {
        for (const QString &h : FajlEpsege(r) + FajlEpsege(c)) m_t.jelez(m_t.serult, "damaged", hol + QStringLiteral(": ") + h);

        // The state against what the child reported; the operation under way
        // at the kill may be there whole or not at all.
        const Allapot most = AllapotOlvasas(c, r);
        const QString muvelet = m_folyamatban ? QStringLiteral(" op %1 (%2)").arg(m_n).arg(m_muvelet) : QString();
        jelzes(hol + muvelet, Osszevetes(m_modell, m_fuggo.value_or(Valtozas()), m_visszatertFuggo,
                                         m_folyamatban ? m_szabad : QStringList(), most));
        m_modell = most;
        // Broken off while a desk's first year moved: what the bookkeeper sees
        // next is the register, which renumbers the desk as it lists it.
        if (m_atsorszamozando) {
            Regiszter reg(c, m_atsorszamozando);
            bool figyelmeztetes = false;
            if (!reg.epites(RegiszterSzures(), [](int) {}, &figyelmeztetes) || figyelmeztetes)
                m_t.jelez(m_t.hezag, "gap", hol + muvelet + QStringLiteral(": the register cannot renumber desk %1").arg(m_atsorszamozando));
            m_modell = AllapotOlvasas(c, r);
            if (m_modell != most) ++m_t.atsorszamozasok;
            m_atsorszamozando = 0;
        }

        for (const QString &h : SorszamHezagok(c)) m_t.jelez(m_t.hezag, "gap", hol + QStringLiteral(": ") + h);
        for (const QString &h : EvesOsszegElteresek(c)) m_t.jelez(m_t.elteres, "totals", hol + QStringLiteral(": ") + h);
        for (const QString &h : NaploLancHibak(c) + NaploLancHibak(r)) m_t.jelez(m_t.serult, "change log", hol + QStringLiteral(": ") + h);
        mentesekEllenorzese(szerver);

        // The program's own check of the tables finds nothing to mend.
        if (!RendszerTablakEllenorzese(r) || !CegesTablakEllenorzese(c, {}, false))
            m_t.jelez(m_t.serult, "damaged", hol + QStringLiteral(": the schema check fails: ") + s.felulet.uzenetek.join(QStringLiteral(" | ")));
        else if (const Allapot utana = AllapotOlvasas(c, r); utana != m_modell) {
            QStringList tablak;
            for (const auto &[tabla, sorok] : Kulonbseg(m_modell, utana)) tablak << QStringLiteral("%1 %2").arg(tabla).arg(sorok.size());
            m_t.jelez(m_t.serult, "damaged", hol + QStringLiteral(": the schema check had to mend rows: ") + tablak.join(QStringLiteral(", ")));
            m_modell = utana;
        }
    } catch (const ZskHiba &e) {
        m_t.jelez(m_t.serult, "damaged", hol + QStringLiteral(": reading the databases failed: ") + e.szoveg());
        m_modell = Allapot();
        try {
            m_modell = AllapotOlvasas(c, r);
        } catch (...) {
        }
    }
    m_fuggo.reset();
    m_folyamatban = false;
    m_mentesFajl.clear();
}

QString MotorFutas::osszegzes() const
{
    QStringList r;
    for (const auto &[nev, db] : m_muveletek) r << QStringLiteral("%1 %2 (%3 changed)").arg(nev).arg(db.first).arg(db.second);
    return QStringLiteral("%1 operations: %2; %3 backups loaded and compared").arg(nev()).arg(r.join(QStringLiteral(", "))).arg(m_ellenorzottMentesek);
}

void MotorFutas::kor(Kor k)
{
    m_kor = k;
    m_taroloUzenetek = 0;
    m_vegek = 0;
    m_ujrakapcsolodas = -1;
    const bool pontos = k == Kor::Oles && (!m_b.pont.isEmpty() || veletlen(100) < m_b.pontArany);
    const QString pont = !m_b.pont.isEmpty() ? m_b.pont : pontos ? veletlenPont() : QString();
    Gyerek g = inditas(pont);
    // Until it is connected and has read the state; a kill now and then falls into the start itself.
    const bool indulaskor = k == Kor::Oles && !pontos && veletlen(100) < 10;
    if (indulaskor) {
        olesVarakozas(g, 50 + veletlen(400));
    } else {
        olesVarakozas(g, 60000, [&] { return g.indult; });
    }
    const int varas = veletlen(m_b.kesleltetes);
    // Every other read-only round the database files alone turn read-only.
    m_fajlSzinten = k == Kor::CsakOlvashato && m_t.roKorok % 2 == 0;
    const bool fajlSzinten = m_fajlSzinten;
    switch (k) {
    case Kor::Oles:
        // A point the child does not reach in a while ends like any other kill.
        if (!indulaskor) olesVarakozas(g, pontos ? 8000 : varas);
        break;
    case Kor::Leallitas:
        olesVarakozas(g, 50 + varas / 2);
        if (!g.vege) {
            klaszter->leallitas(true);
            ++m_t.leallitasok;
            QThread::msleep(unsigned(veletlen(500)));
            if (!klaszter->start()) m_t.jelez(m_t.serult, "damaged", QStringLiteral("server run %1: the server does not start again").arg(m_futas));
            // The child gives up (its recovery met the stopped server) or
            // reconnects and goes on working.
            olesVarakozas(g, 10000 + varas, [&] { return ujraDolgozik(); });
            if (ujraDolgozik()) {
                ++m_t.ujraStop;
                olesVarakozas(g, 300 + varas / 2);
            }
        }
        break;
    case Kor::Bontas: {
        olesVarakozas(g, 50 + varas / 2);
        if (!g.vege) {
            Kapcsolat v(KapcsolatSzerep::Szerver, QStringLiteral("zsk_hibaproba_vago"));
            if (v.kapcsolodas(m_adatok, QStringLiteral("master"))) {
                v.lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                            "WHERE application_name LIKE 'Zsebkassza%' AND pid <> pg_backend_pid()"));
                ++m_t.bontasok;
            }
            // The program finds the loss at its next statement and reconnects.
            olesVarakozas(g, 8000 + varas, [&] { return ujraDolgozik(); });
            if (ujraDolgozik()) {
                ++m_t.ujraBontas;
                olesVarakozas(g, 300 + varas / 2);
            }
        }
        break;
    }
    case Kor::Tele:
        ++m_t.teleKorok;
        olesVarakozas(g, 100 + varas / 3);
        if (!g.vege) {
            lemez->megtoltes();
            olesVarakozas(g, 8000, [&] { return m_taroloUzenetek > 0; });
            if (m_taroloUzenetek > 0) ++m_t.teleTalalt;
            // Room again: the program goes on working.
            lemez->felszabaditas();
            const int elotte = m_valtozottVegek;
            olesVarakozas(g, 5000, [&] { return m_valtozottVegek > elotte; });
            if (m_valtozottVegek > elotte) ++m_t.teleUtan;
            olesVarakozas(g, 300 + varas / 2);
        }
        lemez->felszabaditas();
        break;
    case Kor::CsakOlvashato:
        ++m_t.roKorok;
        olesVarakozas(g, 100 + varas / 3);
        if (!g.vege && (fajlSzinten ? lemez->fajlokCsakOlvashatova(m_adatok.adatmappa, true) : lemez->csakOlvashatova())) {
            olesVarakozas(g, 5000, [&] { return m_taroloUzenetek > 0; });
            if (m_taroloUzenetek > 0) ++m_t.roTalalt;
            if (fajlSzinten) {
                // Writable again: the program goes on working.
                lemez->fajlokCsakOlvashatova(m_adatok.adatmappa, false);
                const int elotte = m_valtozottVegek;
                olesVarakozas(g, 5000, [&] { return m_valtozottVegek > elotte; });
                if (m_valtozottVegek > elotte) ++m_t.roUtan;
                olesVarakozas(g, 300 + varas / 2);
            }
        }
        if (fajlSzinten) lemez->fajlokCsakOlvashatova(m_adatok.adatmappa, false);
        break;
    }
    // Killed right after a COMMIT returned: that commit is there, reported or not.
    m_visszatertFuggo = oles(g) && PontOlvasas(pont)->fajta == Pont::JovahagyasUtan;
    const qint64 eletMs = g.ido.elapsed();
    if (k == Kor::CsakOlvashato && !fajlSzinten) {
        QString hiba;
        if (!lemez->helyreallitas(&hiba)) {
            m_t.jelez(m_t.serult, "damaged", QStringLiteral("embedded run %1: the file system does not mount again: ").arg(m_futas) + hiba);
            return;
        }
    }
    QElapsedTimer e;
    e.start();
    ellenorzes();
    if (m_b.reszletes) {
        static const char *const nevek[] = {"kill", "server stop", "connection cut", "disk full", "read-only"};
        ki() << nev() << " run " << m_futas << " " << nevek[int(k)] << (pont.isEmpty() ? QString() : u' ' + pont) << ": started in " << g.indulasMs
             << " ms, " << m_vegek << " operations in " << eletMs << " ms, exit " << g.kilepes << ", check " << e.elapsed() << " ms" << Qt::endl;
    }
}

} // namespace

int SzuloFuttatas(const SzuloBeallitas &b, const QString &program)
{
    HibaprobaOra ora;
    OraBeallitas(&ora);
    std::unique_ptr<QTemporaryDir> ideiglenes;
    QString munka = b.munkaMappa;
    if (munka.isEmpty()) {
        ideiglenes = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zsk-hibaproba-XXXXXX"));
        munka = ideiglenes->path();
    }
    QDir().mkpath(munka);
    // The children's local settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(munka + QStringLiteral("/helyi/felhasznalo")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(munka + QStringLiteral("/helyi/gep")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(munka + QStringLiteral("/helyi/adat")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (rootKent()) parancs({QStringLiteral("chmod"), QStringLiteral("755"), munka});

    Talalatok t;
    std::mt19937 rnd(b.mag);
    // The rounds of an engine in an order of the seed, on a company made first.
    const auto futtatas = [&](MotorFutas &f, std::vector<Kor> korok, const KapcsolatAdatok &a, const QString &mappa, const QString &mentesek) {
        std::shuffle(korok.begin(), korok.end(), rnd);
        if (f.elokeszites(a, mappa, mentesek)) {
            for (Kor k : korok) f.kor(k);
        } else {
            t.jelez(t.serult, "setup", QStringLiteral("the company could not be made"));
        }
        ki() << f.osszegzes() << Qt::endl;
    };
    // An engine's kills since `elotte`, and where they fell.
    const auto olesek = [&t](const Talalatok &elotte) {
        return QStringLiteral("%1 kills (%3 with a commit under way, %2 between two commits of an operation; the register renumbered a desk after %4)")
            .arg(t.olesek - elotte.olesek).arg(t.muveletKozben - elotte.muveletKozben).arg(t.jovahagyasKozben - elotte.jovahagyasKozben)
            .arg(t.atsorszamozasok - elotte.atsorszamozasok);
    };
    ki() << "fault harness, seed " << b.mag << Qt::endl;
    if (!VanNaplo()) ki() << "change log: not in this build, its chain check is left out" << Qt::endl;

    if (b.beagyazott) {
        KisLemez lemez;
        QString hiba;
        const bool kicsi = lemez.letrehozas(munka + QStringLiteral("/lemez.img"), munka + QStringLiteral("/lemez"), &hiba);
        if (!kicsi) ki() << "embedded: storage faults skipped: " << hiba << Qt::endl;
        const QString hely = kicsi ? munka + QStringLiteral("/lemez") : munka;
        KapcsolatAdatok a;
        a.szamitogep = QStringLiteral("HIBAPROBA");
        a.szerver = SzerverNormalizalas(QString(), a.szamitogep);
        a.adatmappa = hely + QStringLiteral("/adatok");
        MotorFutas f(b, program, Motor::Sqlite, t);
        f.lemez = &lemez;
        std::vector<Kor> korok(size_t(b.olesek), Kor::Oles);
        if (kicsi) {
            korok.insert(korok.end(), size_t(b.teleLemez), Kor::Tele);
            korok.insert(korok.end(), size_t(b.csakOlvashato), Kor::CsakOlvashato);
        }
        futtatas(f, korok, a, munka + QStringLiteral("/beagyazott"), hely + QStringLiteral("/mentesek"));
        ki() << "embedded: " << olesek(Talalatok());
        if (t.teleKorok + t.roKorok > 0)
            ki() << ", disk full " << t.teleKorok << " rounds (met in " << t.teleTalalt << ", worked again after in " << t.teleUtan << "), read-only "
                 << t.roKorok << " rounds, the files in " << (t.roKorok + 1) / 2 << " and the file system in " << t.roKorok / 2 << " (met in "
                 << t.roTalalt << ", worked again after the files' in " << t.roUtan << ")";
        ki() << Qt::endl;
    }
    const Talalatok beagyazott = t;

    if (b.szerver) {
        PgKlaszter k;
        QString hiba;
        if (!k.inditas(munka + QStringLiteral("/pg"), &hiba)) {
            ki() << "server: skipped: " << hiba << Qt::endl;
        } else {
            KapcsolatAdatok a;
            a.szamitogep = QStringLiteral("HIBAPROBA");
            a.szerver = SzerverNormalizalas(QStringLiteral("127.0.0.1\\%1").arg(k.port()), a.szamitogep);
            a.felhasznalo = QStringLiteral("postgres");
            a.adatmappa = munka + QStringLiteral("/pgadat");
            MotorFutas f(b, program, Motor::Postgres, t);
            f.klaszter = &k;
            std::vector<Kor> korok(size_t(b.szerverOlesek), Kor::Oles);
            korok.insert(korok.end(), size_t(b.leallitasok), Kor::Leallitas);
            korok.insert(korok.end(), size_t(b.bontasok), Kor::Bontas);
            futtatas(f, korok, a, munka + QStringLiteral("/szerver"), munka + QStringLiteral("/szerver/mentesek"));
            ki() << "server: " << olesek(beagyazott) << ", " << t.leallitasok << " server stops (worked again after " << t.ujraStop << "), "
                 << t.bontasok << " connections cut (worked again after " << t.ujraBontas << ")" << Qt::endl;
        }
    }
    if (!b.munkaMappa.isEmpty()) ki() << "files kept in " << munka << Qt::endl;
    ki() << "kills=" << t.olesek << " server_stops=" << t.leallitasok << " lost=" << t.elveszett << " extra=" << t.tobblet << " gaps=" << t.hezag
         << " mismatches=" << t.elteres << " damaged=" << t.serult << Qt::endl;
    OraBeallitas(nullptr);
    return t.osszes() == 0 ? 0 : 1;
}

} // namespace zsk::hibaproba
