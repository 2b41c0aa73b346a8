#include "jelszo.h"
#include "hiba.h"
#include "magyar.h"

#include <QRegularExpression>
#include <libpq-fe.h>
#include <sodium.h>

#include <atomic>

namespace zsk {

namespace {

void inicializalas()
{
    static const bool kesz = [] { return sodium_init() >= 0; }();
    if (!kesz) throw ZskHiba(QStringLiteral("A titkosító könyvtár nem indítható el."));
}

// Interactive limits: a sign-in stays well under a second.
constexpr unsigned long long kMuvelet = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemoria = crypto_pwhash_MEMLIMIT_INTERACTIVE;

} // namespace

QString JelszoTarolt(const QString &jelszo)
{
    if (jelszo.isEmpty()) return QString();
    inicializalas();
    const QByteArray be = jelszo.toUtf8();
    char ki[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(ki, be.constData(), static_cast<unsigned long long>(be.size()), kMuvelet, kMemoria) != 0)
        throw ZskHiba(QStringLiteral("A jelszó titkosítása nem sikerült (kevés a memória)."));
    return QString::fromLatin1(ki);
}

bool JelszoHashForma(const QString &tarolt)
{
    return tarolt.startsWith(QStringLiteral("$argon2id$"));
}

namespace {

std::atomic<quint64> g_ellenorzesek{0};

bool hashEgyezik(const QString &tarolt, const QString &megadott)
{
    inicializalas();
    ++g_ellenorzesek;
    const QByteArray h = tarolt.toLatin1();
    const QByteArray be = megadott.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), be.constData(), static_cast<unsigned long long>(be.size())) == 0;
}

// A hash of the program's own limits that matches nothing a user can type.
const QString &mintaHash()
{
    static const QString minta = JelszoTarolt(QStringLiteral("nincs ilyen fiók"));
    return minta;
}

} // namespace

JelszoEgyezes JelszoEllenorzes(const QString &tarolt, const QString &megadott)
{
    if (JelszoHashForma(tarolt)) return hashEgyezik(tarolt, megadott) ? JelszoEgyezes::Igen : JelszoEgyezes::Nem;
    // An empty or plain stored value is compared at once, but only after one
    // verification as slow as a real one: the answer time never tells which
    // logins still have an empty or plain password.
    hashEgyezik(mintaHash(), megadott);
    if (tarolt.isEmpty()) return megadott.isEmpty() ? JelszoEgyezes::Igen : JelszoEgyezes::Nem;
    // Plain text of an earlier installation, compared as the database compares texts.
    return MagyarOsszehasonlitas(tarolt, megadott) == 0 ? JelszoEgyezes::IgenCsere : JelszoEgyezes::Nem;
}

void JelszoUresEllenorzes(const QString &megadott)
{
    hashEgyezik(mintaHash(), megadott);
}

quint64 JelszoEllenorzesekSzama() { return g_ellenorzesek.load(); }

QString SzerverJelszoKivonat(const QString &jelszo)
{
    if (jelszo.isEmpty()) return QString();
    // The library wants a connection object only to ask a server for its
    // default method; one that never connects (an option it does not know)
    // serves when the method is named.
    PGconn *c = PQconnectStart("zsk_nem_kapcsolodik=1");
    if (!c) throw ZskHiba(QStringLiteral("A jelszó titkosítása nem sikerült (kevés a memória)."));
    const QByteArray be = jelszo.toUtf8();
    char *k = PQencryptPasswordConn(c, be.constData(), "", "scram-sha-256");
    PQfinish(c);
    if (!k) throw ZskHiba(QStringLiteral("A jelszó titkosítása nem sikerült."));
    const QString r = QString::fromLatin1(k);
    PQfreemem(k);
    return r;
}

bool SzerverJelszoForma(const QString &kivonat)
{
    // SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>, in base64; the server's function checks the same.
    static const QRegularExpression forma(
        QStringLiteral("^SCRAM-SHA-256\\$[1-9][0-9]{0,9}:[A-Za-z0-9+/]{4,}={0,2}\\$[A-Za-z0-9+/]{4,}={0,2}:[A-Za-z0-9+/]{4,}={0,2}$"));
    return kivonat.size() <= 255 && forma.match(kivonat).hasMatch();
}

} // namespace zsk
