#pragma once
// Errors that no window handles travel as exceptions to the program-wide handler.

#include <QString>
#include <stdexcept>

namespace zsk {

class ZskHiba : public std::runtime_error {
public:
    explicit ZskHiba(const QString &szoveg)
        : std::runtime_error(szoveg.toStdString()), m_szoveg(szoveg) {}
    const QString &szoveg() const { return m_szoveg; }
private:
    QString m_szoveg;
};

// A statement failed. `kapcsolatMegszakadt` marks a failure that is not the
// statement's own but the database's as a whole: a server connection that was
// lost (the program-wide handler reconnects), or, with `taroloHiba`, an
// embedded database whose file vanished, turned unwritable or whose disk is
// full (the text then names the file and the cause).
class AdatbazisHiba : public ZskHiba {
public:
    AdatbazisHiba(const QString &szoveg, int kod, bool kapcsolatMegszakadt, bool taroloHiba = false)
        : ZskHiba(szoveg), m_kod(kod), m_megszakadt(kapcsolatMegszakadt || taroloHiba), m_tarolo(taroloHiba) {}
    int kod() const { return m_kod; }
    // The server engine's SQLSTATE of the failure; empty on the embedded engine.
    const QString &allapot() const { return m_allapot; }
    void allapotBeallitas(const QString &allapot) { m_allapot = allapot; }
    bool kapcsolatMegszakadt() const { return m_megszakadt; }
    bool taroloHiba() const { return m_tarolo; }
    // The server refused the statement because the signed-in user's own login
    // lacks the right to it: the user is told "Nincs jogosultsága…", never the
    // database's text, and the transaction is rolled back.
    bool jogosultsagHiany() const { return m_elutasitva; }
    // `sajatUzenet`: a rule of the program kept by the server (a closed period,
    // strict mode, the numbering) refused it, and its text is the message.
    void jogosultsagHianyJelzes(bool sajatUzenet = false)
    {
        m_elutasitva = true;
        m_sajatUzenet = sajatUzenet;
    }
    // The message for a refusal: the server's own text when it is one of the
    // program's (the rules on the server word them so), else the general one.
    QString jogosultsagUzenet() const;
private:
    int m_kod;
    bool m_megszakadt;
    bool m_tarolo;
    bool m_elutasitva = false;
    bool m_sajatUzenet = false;
    QString m_allapot;
};

class TulcsordulasHiba : public ZskHiba {
public:
    TulcsordulasHiba() : ZskHiba(QStringLiteral("Az összeg túl nagy, nem ábrázolható!")) {}
};

// The first statement of every catch block around database work: a lost
// connection or a failed database file is never the operation's own failure,
// and neither is a statement the server refused for want of the user's right,
// so they go on to the program-wide handler instead of the operation's
// message or fallback. Anything else returns and the block handles it.
// Works for any catch clause, `catch (...)` included.
void KapcsolatVesztesTovabb();

} // namespace zsk
