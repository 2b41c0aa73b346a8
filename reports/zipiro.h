#pragma once
// Writing a zip package (the container of .xlsx files) as it is produced:
// entries are deflated on the fly and never held whole in memory. One entry
// is open at a time; an entry that has to grow alongside another one is
// compressed aside with a Tomorito and copied in when its turn comes.

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QIODevice;

namespace zsk {

// Raw deflate of one entry's data with its CRC-32 and sizes; the compressed
// bytes go to `kimenet` as they come.
class Tomorito {
public:
    using Kimenet = std::function<bool(const char *adat, size_t hossz)>;
    Tomorito(Kimenet kimenet, int szint);
    ~Tomorito();
    Tomorito(const Tomorito &) = delete;
    Tomorito &operator=(const Tomorito &) = delete;

    bool iras(std::string_view adat);
    // Flushes the rest; nothing may be written after it.
    bool vege();

    quint32 crc() const { return m_crc; }
    quint64 eredeti() const { return m_eredeti; }
    quint64 tomoritett() const { return m_tomoritett; }

private:
    bool futtatas(const char *be, size_t hossz, bool utolso);

    struct Allapot;
    std::unique_ptr<Allapot> m_z;
    Kimenet m_kimenet;
    std::vector<char> m_ki;
    quint32 m_crc = 0;
    quint64 m_eredeti = 0, m_tomoritett = 0;
    bool m_hiba = false;
};

class ZipIro {
public:
    // `szint`: the deflate level (1 is fastest).
    ZipIro(QIODevice &fajl, int szint);
    ~ZipIro();
    ZipIro(const ZipIro &) = delete;
    ZipIro &operator=(const ZipIro &) = delete;

    // Starts an entry (names in ASCII); its data through `iras`, closed by `bejegyzesVege`.
    bool bejegyzes(const QByteArray &nev);
    bool iras(std::string_view adat);
    bool bejegyzesVege();
    // A whole small entry at once.
    bool teljes(const QByteArray &nev, std::string_view adat);
    // An entry compressed aside: `t` has finished, `adat` holds its output.
    bool tomoritett(const QByteArray &nev, const Tomorito &t, const QByteArray &adat);
    // The central directory; the package is complete when this returns true.
    bool lezaras();

    // The classic format reaches this far; a larger package is refused.
    static constexpr quint64 Hatar = 0xFFFFFFFFu;

private:
    struct Bejegyzes {
        QByteArray nev;
        quint32 crc = 0;
        quint64 eredeti = 0, tomoritett = 0, hely = 0;
    };
    bool fejlec(const Bejegyzes &b);
    bool kiiras(const char *adat, size_t hossz);
    bool lezarBejegyzes(const Tomorito &t);

    QIODevice &m_fajl;
    int m_szint;
    quint16 m_ido = 0, m_datum = 0;
    std::vector<Bejegyzes> m_bejegyzesek;
    std::unique_ptr<Tomorito> m_nyitott;
    quint64 m_hely = 0;
    bool m_hiba = false;
};

} // namespace zsk
