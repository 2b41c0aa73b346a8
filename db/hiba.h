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

// A statement failed on the server. `kapcsolatMegszakadt` marks a lost connection,
// which the program-wide handler answers by reconnecting.
class AdatbazisHiba : public ZskHiba {
public:
    AdatbazisHiba(const QString &szoveg, int kod, bool kapcsolatMegszakadt)
        : ZskHiba(szoveg), m_kod(kod), m_megszakadt(kapcsolatMegszakadt) {}
    int kod() const { return m_kod; }
    bool kapcsolatMegszakadt() const { return m_megszakadt; }
private:
    int m_kod;
    bool m_megszakadt;
};

class TulcsordulasHiba : public ZskHiba {
public:
    TulcsordulasHiba() : ZskHiba(QStringLiteral("Az összeg túl nagy, nem ábrázolható!")) {}
};

} // namespace zsk
