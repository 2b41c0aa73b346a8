#pragma once
// Exact money amount: a signed 64-bit count of 1/10000 units, the range of
// SQL Server's money type. Stored, summed and compared exactly; never a double.

#include <QString>
#include <QMetaType>
#include <compare>
#include <cstdint>
#include <optional>

namespace zsk {

class Penz {
public:
    static constexpr std::int64_t Skala = 10000;

    constexpr Penz() = default;
    static constexpr Penz egysegekbol(std::int64_t tizezredek) { Penz p; p.m_e = tizezredek; return p; }
    static constexpr Penz egeszbol(std::int64_t egesz) { return egysegekbol(egesz * Skala); }

    // Reads "1232", "-1 232,50", "1232.5", "1.232,5" is refused (ambiguous grouping).
    // Spaces (also no-break) are group separators; "," or "." is the decimal mark.
    // More than four decimals or an overflow gives nullopt.
    static std::optional<Penz> szovegbol(const QString &szoveg);

    // Product with a double factor (an exchange rate), rounded half away from zero
    // to the fourth decimal. Throws TulcsordulasHiba when the product does not fit
    // or the factor is not finite.
    Penz szorozva(double tenyezo) const;

    constexpr std::int64_t egysegek() const { return m_e; }
    // Whole part, truncated towards zero.
    constexpr std::int64_t egeszResz() const { return m_e / Skala; }
    double kozelitoErtek() const { return static_cast<double>(m_e) / Skala; }

    // Rounded half away from zero to `tizedesek` decimals (0..4). Throws
    // TulcsordulasHiba when the rounded value lies beyond the range.
    Penz kerekitve(int tizedesek) const;

    // Plain machine form: "-1232.5", no grouping, only the decimals needed.
    QString gepiSzoveg() const;
    // With a fixed number of decimals (0..4), decimal mark `jel`, grouped by
    // `csoport` every three digits when it is not null. Rounds half away from zero.
    QString formazott(int tizedesek, QChar jel = u',', QChar csoport = QChar()) const;

    constexpr bool nulla() const { return m_e == 0; }
    constexpr bool negativ() const { return m_e < 0; }

    Penz operator-() const;
    Penz &operator+=(Penz p);
    Penz &operator-=(Penz p);
    friend Penz operator+(Penz a, Penz b) { a += b; return a; }
    friend Penz operator-(Penz a, Penz b) { a -= b; return a; }
    friend constexpr bool operator==(Penz a, Penz b) = default;
    friend constexpr auto operator<=>(Penz a, Penz b) = default;

private:
    std::int64_t m_e = 0;
};

} // namespace zsk

Q_DECLARE_METATYPE(zsk::Penz)
