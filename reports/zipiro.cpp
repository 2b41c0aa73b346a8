/*
 * Writes a zip package to a seekable device while its data is being produced. Data given to
 * ZipIro::iras passes through the open entry's Tomorito, which deflates it and hands the
 * compressed pieces to kiiras, where the running position m_hely is kept. An entry's header goes
 * out first with zero sizes and is patched when the entry closes; lezaras then repeats the
 * collected details in the central directory. The first failed write or exceeded limit sets
 * m_hiba, after which further calls are refused.
 */
#include "zipiro.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

namespace zsk {

namespace {

// The output buffer of one compressor, and so the largest piece its sink receives in one call.
constexpr size_t KiPuffer = 256 * 1024;

void le16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

// Lowest byte first, whatever the machine's own order: 0x04034b50 becomes the bytes 50 4B 03 04.
void le32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

// The zeroed stream makes zlib use its own allocator; `el` records that deflateInit2 succeeded, so
// that the destructor ends only a stream that was started.
struct Tomorito::Allapot {
    z_stream z{};
    bool el = false;
};

Tomorito::Tomorito(Kimenet kimenet, int szint) : m_z(std::make_unique<Allapot>()), m_kimenet(std::move(kimenet)), m_ki(KiPuffer)
{
    m_crc = quint32(crc32(0, nullptr, 0));
    // Raw deflate (negative window bits): the zip headers carry the checksum.
    m_z->el = deflateInit2(&m_z->z, szint, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    m_hiba = !m_z->el;
}

Tomorito::~Tomorito()
{
    if (m_z->el) deflateEnd(&m_z->z);
}

// Each pass offers deflate an empty buffer. Without `utolso` the loop ends when room is left in
// it, which means the input is used up; with it, only at Z_STREAM_END. If the output exactly fills
// the buffer, one more pass follows that may produce nothing, and the Z_BUF_ERROR it then returns
// is no failure.
bool Tomorito::futtatas(const char *be, size_t hossz, bool utolso)
{
    z_stream &z = m_z->z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(be));
    z.avail_in = uInt(hossz);
    int r;
    do {
        z.next_out = reinterpret_cast<Bytef *>(m_ki.data());
        z.avail_out = uInt(m_ki.size());
        r = deflate(&z, utolso ? Z_FINISH : Z_NO_FLUSH);
        if (r == Z_STREAM_ERROR) return false;
        const size_t n = m_ki.size() - z.avail_out;
        if (n) {
            if (!m_kimenet(m_ki.data(), n)) return false;
            m_tomoritett += n;
        }
    } while (utolso ? r != Z_STREAM_END : z.avail_out == 0);
    return true;
}

bool Tomorito::iras(std::string_view adat)
{
    if (m_hiba) return false;
    // zlib counts in 32 bits; a view this long never comes, but cut it anyway.
    while (!adat.empty()) {
        const size_t n = std::min<size_t>(adat.size(), 1u << 30);
        // The checksum covers the data before compression, as the zip format requires.
        m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef *>(adat.data()), uInt(n)));
        m_eredeti += n;
        if (!futtatas(adat.data(), n, false)) {
            m_hiba = true;
            return false;
        }
        adat.remove_prefix(n);
    }
    return true;
}

bool Tomorito::vege()
{
    if (m_hiba) return false;
    m_hiba = !futtatas(nullptr, 0, true);
    return !m_hiba;
}

ZipIro::ZipIro(QIODevice &fajl, int szint) : m_fajl(fajl), m_szint(szint)
{
    // MS-DOS time of the entries: local time, two-second steps, from 1980.
    const QDateTime most = QDateTime::currentDateTime();
    const QDate d = most.date();
    const QTime t = most.time();
    m_datum = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    // Hours, minutes and half seconds share 16 bits: 13:45:31 gives 13, 45 and 15, that is 0x6DAF.
    // The entries all carry the time at which the writer was created.
    m_ido = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

ZipIro::~ZipIro() = default;

bool ZipIro::kiiras(const char *adat, size_t hossz)
{
    if (m_hiba) return false;
    if (m_fajl.write(adat, qint64(hossz)) != qint64(hossz)) m_hiba = true;
    // Offsets are counted from zero here and later used in absolute seeks, so the device must
    // stand at its beginning when the writer is created.
    m_hely += hossz;
    return !m_hiba;
}

bool ZipIro::fejlec(const Bejegyzes &b)
{
    char h[30];
    le32(h, 0x04034b50);
    le16(h + 4, 20);  // version needed: deflate
    le16(h + 6, 0);   // flags
    le16(h + 8, 8);   // deflate
    le16(h + 10, m_ido);
    le16(h + 12, m_datum);
    // These three fields, bytes 14 to 25, are still zero for a streamed entry; bejegyzesVege
    // overwrites exactly this stretch.
    le32(h + 14, b.crc);
    le32(h + 18, quint32(b.tomoritett));
    le32(h + 22, quint32(b.eredeti));
    le16(h + 26, quint16(b.nev.size()));
    le16(h + 28, 0);
    return kiiras(h, sizeof h) && kiiras(b.nev.constData(), size_t(b.nev.size()));
}

bool ZipIro::bejegyzes(const QByteArray &nev)
{
    if (m_hiba || m_nyitott) return false;
    Bejegyzes b;
    b.nev = nev;
    b.hely = m_hely;
    m_bejegyzesek.push_back(b);
    // The sizes and checksum are filled in when the entry is closed.
    if (!fejlec(b)) return false;
    m_nyitott = std::make_unique<Tomorito>([this](const char *p, size_t n) { return kiiras(p, n); }, m_szint);
    return true;
}

bool ZipIro::iras(std::string_view adat) { return !m_hiba && m_nyitott && m_nyitott->iras(adat); }

// Stores the final figures in the last entry, so the entry must already be in the list. Sizes and
// position have to fit the 32-bit fields of the format.
bool ZipIro::lezarBejegyzes(const Tomorito &t)
{
    Bejegyzes &b = m_bejegyzesek.back();
    b.crc = t.crc();
    b.eredeti = t.eredeti();
    b.tomoritett = t.tomoritett();
    if (b.eredeti > Hatar || b.tomoritett > Hatar || m_hely > Hatar) m_hiba = true;
    return !m_hiba;
}

bool ZipIro::bejegyzesVege()
{
    if (m_hiba || !m_nyitott) return false;
    const bool ok = m_nyitott->vege();
    // The compressor is taken out of the member before the result is checked, so no entry remains
    // open even on failure, while its totals can still be read.
    const std::unique_ptr<Tomorito> t = std::move(m_nyitott);
    if (!ok || !lezarBejegyzes(*t)) return m_hiba = true, false;
    const Bejegyzes &b = m_bejegyzesek.back();
    char h[12];
    le32(h, b.crc);
    le32(h + 4, quint32(b.tomoritett));
    le32(h + 8, quint32(b.eredeti));
    // For an entry at offset 1000 the 12 bytes go to 1014, then the device returns to the end of
    // the data. The write bypasses kiiras because it must not advance m_hely.
    if (!m_fajl.seek(qint64(b.hely + 14)) || m_fajl.write(h, sizeof h) != qint64(sizeof h) || !m_fajl.seek(qint64(m_hely)))
        m_hiba = true;
    return !m_hiba;
}

bool ZipIro::teljes(const QByteArray &nev, std::string_view adat)
{
    return bejegyzes(nev) && iras(adat) && bejegyzesVege();
}

// The totals are known beforehand, so the header is written complete and needs no patching. The
// length check catches output that does not belong to `t`.
bool ZipIro::tomoritett(const QByteArray &nev, const Tomorito &t, const QByteArray &adat)
{
    if (m_hiba || m_nyitott || quint64(adat.size()) != t.tomoritett()) return false;
    Bejegyzes b;
    b.nev = nev;
    b.hely = m_hely;
    m_bejegyzesek.push_back(b);
    if (!lezarBejegyzes(t)) return false;
    return fejlec(m_bejegyzesek.back()) && kiiras(adat.constData(), size_t(adat.size()));
}

bool ZipIro::lezaras()
{
    // The closing record holds the number of entries in 16 bits, hence the limit of 65535.
    if (m_hiba || m_nyitott || m_bejegyzesek.size() > 0xFFFF) return false;
    const quint64 kezdet = m_hely;
    for (const Bejegyzes &b : m_bejegyzesek) {
        char h[46];
        le32(h, 0x02014b50);
        le16(h + 4, 20);  // made by: MS-DOS attributes, version 2.0
        le16(h + 6, 20);
        le16(h + 8, 0);
        le16(h + 10, 8);
        le16(h + 12, m_ido);
        le16(h + 14, m_datum);
        le32(h + 16, b.crc);
        le32(h + 20, quint32(b.tomoritett));
        le32(h + 24, quint32(b.eredeti));
        le16(h + 28, quint16(b.nev.size()));
        le16(h + 30, 0);
        le16(h + 32, 0);
        le16(h + 34, 0);
        le16(h + 36, 0);
        le32(h + 38, 0);
        le32(h + 42, quint32(b.hely));
        if (!kiiras(h, sizeof h) || !kiiras(b.nev.constData(), size_t(b.nev.size()))) return false;
    }
    // Checked after the directory is written: its start and length are both at most m_hely, so
    // this one test covers the two 32-bit fields below.
    if (m_hely > Hatar) return m_hiba = true, false;
    char v[22];
    le32(v, 0x06054b50);
    le16(v + 4, 0);
    le16(v + 6, 0);
    le16(v + 8, quint16(m_bejegyzesek.size()));
    le16(v + 10, quint16(m_bejegyzesek.size()));
    // With the directory starting at 5000 and one entry with a 12-character name, its length is 46
    // + 12 = 58.
    le32(v + 12, quint32(m_hely - kezdet));
    le32(v + 16, quint32(kezdet));
    le16(v + 20, 0);
    return kiiras(v, sizeof v);
}

} // namespace zsk
