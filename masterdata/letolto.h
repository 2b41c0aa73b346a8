#pragma once
// Fetching one web address through the download helper (netkapo): the
// exchange-rate page and the update list both come this way.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QEventLoop;
class QProcess;

namespace zsk {

struct LetoltesEredmeny {
    enum Hiba {
        Nincs,
        Mappa,    // no private folder could be made for the file
        Letoltes, // the helper could not start, failed, or left no file
        Olvasas,  // the file the helper wrote cannot be read
        Megszakitva, // ended by `megszakitas` before the helper was done
    };
    Hiba hiba = Nincs;
    QByteArray tartalom; // the response body as the helper saved it
    QString mappa;       // the folder the private folder was made in
    QString fajl;        // where the helper was to write (gone by now)
    bool ok() const { return hiba == Nincs; }
};

// Fetches one address; the body, or why not.
class Letolto {
public:
    virtual ~Letolto() = default;
    // `fajlNev` names the file the helper writes (a name only); `mappa` is where
    // the run's private folder is made, empty for the system's temporary folder.
    virtual LetoltesEredmeny letoltes(const QString &cim, const QString &fajlNev, const QString &mappa = {}) = 0;
    // Ends a download under way (a "Mégse" pressed while it waits); it then
    // returns Megszakitva. Nothing when none runs.
    virtual void megszakitas() {}
};

// The download helper program, started hidden and waited for while the
// windows keep painting. Every run gets a folder of its own that only this
// user can enter; the helper creates its file there and refuses one that
// exists, and only its exit code 0 counts as a download. Its time limits come
// from the installation values "Letöltés kapcsolódási időkorlát" and
// "Letöltés időkorlát" (seconds), or the lower `idokorlat` of the caller.
class NetkapoLetolto : public Letolto {
public:
    // The helper set by `NetkapoProgramBeallitas`, else SSL/netkapo in the program folder.
    explicit NetkapoLetolto(QString programMappa);
    LetoltesEredmeny letoltes(const QString &cim, const QString &fajlNev, const QString &mappa = {}) override;
    void megszakitas() override;
    QString program() const { return m_program; }
    QStringList tovabbiArgumentumok; // e.g. an extra trusted certificate for tests
    // Seconds the whole download may take at most; 0: the installation's limits.
    int idokorlat = 0;
    // The wait takes the user's input too, so a modal window's "Mégse" can call
    // `megszakitas`; otherwise input waits until the download is over.
    bool bemenetVarakozaskor = false;

private:
    QString m_program;
    QProcess *m_folyamat = nullptr;
    QEventLoop *m_hurok = nullptr;
    bool m_megszakitva = false;
};

// The download helper of this run: the start-up sets it from where the program
// is installed. Empty: SSL/netkapo in the program folder.
void NetkapoProgramBeallitas(const QString &program);

// The largest file taken from the helper (it refuses bigger bodies itself).
inline constexpr qint64 LetoltesMaxMeret = 32LL * 1024 * 1024;

} // namespace zsk
