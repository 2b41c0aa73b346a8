#include "letoltes.h"

#include <cstdio>
#include <memory>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace netkapo {

namespace {

constexpr const char* AcceptFejlec =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr const char* Bongeszo = "Mozilla/3.0 (compatible; Indy Library)";

struct CurlTorlo {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListaTorlo {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

size_t TorzsGyujtes(char* adat, size_t meret, size_t darab, void* cel)
{
    auto* torzs = static_cast<std::string*>(cel);
    const size_t hossz = meret * darab;
    // Returning less than offered makes libcurl abort the transfer.
    if (hossz > LegnagyobbTorzs - torzs->size())
        return 0;
    torzs->append(adat, hossz);
    return hossz;
}

// Adds the authorities of CAFILE to the ones libcurl already loaded, so verification
// keeps the system store and still checks the host name.
CURLcode TovabbiTanusitvanyok(CURL*, void* sslCtx, void* fajl)
{
    X509_STORE* tar = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslCtx));
    const char* utvonal = static_cast<const char*>(fajl);
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
    const int rendben = X509_STORE_load_file(tar, utvonal);
#else
    const int rendben = X509_STORE_load_locations(tar, utvonal, nullptr);
#endif
    return rendben == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

long CurlTls(TlsVerzio v)
{
    // The chosen version is the lowest one accepted; newer versions stay allowed, so the
    // argument can reach an old server but never forces a modern one down.
    switch (v) {
    case TlsVerzio::Tls12: return CURL_SSLVERSION_TLSv1_2;
    case TlsVerzio::Tls11: return CURL_SSLVERSION_TLSv1_1;
    case TlsVerzio::Tls10: return CURL_SSLVERSION_TLSv1_0;
    case TlsVerzio::Alapertelmezett: break;
    }
    return CURL_SSLVERSION_DEFAULT;
}

bool Beallitas(CURL* c, const Parameterek& p, const std::string& url, curl_slist* fejlecek,
               std::string& torzs)
{
    bool ok = true;
    auto be = [&ok](CURLcode eredmeny) { ok = ok && eredmeny == CURLE_OK; };

    be(curl_easy_setopt(c, CURLOPT_URL, url.c_str()));
#if CURL_AT_LEAST_VERSION(7, 85, 0)
    be(curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https"));
#else
    be(curl_easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
    be(curl_easy_setopt(c, CURLOPT_HTTPGET, 1L));
    be(curl_easy_setopt(c, CURLOPT_HTTPHEADER, fejlecek));
    be(curl_easy_setopt(c, CURLOPT_USERAGENT, Bongeszo));
    be(curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L));
    // An empty proxy switches proxies off, also those named in the environment.
    be(curl_easy_setopt(c, CURLOPT_PROXY, ""));
    // Cookie engine on, in memory only: cookies live for this one request.
    be(curl_easy_setopt(c, CURLOPT_COOKIEFILE, ""));

    be(curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT,
                        long(Idokorlat(p.kapcsolodasiIdokorlat, AlapKapcsolodasiIdokorlat))));
    be(curl_easy_setopt(c, CURLOPT_TIMEOUT,
                        long(Idokorlat(p.teljesIdokorlat, AlapTeljesIdokorlat))));
    be(curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(LegnagyobbTorzs)));
    be(curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, TorzsGyujtes));
    be(curl_easy_setopt(c, CURLOPT_WRITEDATA, &torzs));

    be(curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L));
    be(curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L));
    be(curl_easy_setopt(c, CURLOPT_SSLVERSION, CurlTls(TlsValasztas(p.tls))));
#ifdef _WIN32
    // OpenSSL does not see the Windows certificate store by itself.
    be(curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA)));
#endif
    if (!p.caFajl.empty()) {
        be(curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, TovabbiTanusitvanyok));
        be(curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, const_cast<char*>(p.caFajl.c_str())));
    }
    return ok;
}

// Creates the file for this run only: a file or link already at the path (planted
// by someone else, or left over) is refused, never followed or overwritten.
std::FILE* Megnyitas(const std::string& utvonal)
{
#ifdef _WIN32
    // Arguments arrive as UTF-8 (see main.cpp); Windows wants the path in UTF-16.
    const int hossz = MultiByteToWideChar(CP_UTF8, 0, utvonal.c_str(), -1, nullptr, 0);
    if (hossz <= 0)
        return nullptr;
    std::wstring szeles(static_cast<size_t>(hossz), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utvonal.c_str(), -1, szeles.data(), hossz);
    // CREATE_NEW semantics: an existing file or link fails.
    const int fd = _wopen(szeles.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f)
        _close(fd);
    return f;
#else
    const int fd = open(utvonal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (!f)
        close(fd);
    return f;
#endif
}

void Torles(const std::string& utvonal)
{
#ifdef _WIN32
    const int hossz = MultiByteToWideChar(CP_UTF8, 0, utvonal.c_str(), -1, nullptr, 0);
    if (hossz <= 0)
        return;
    std::wstring szeles(static_cast<size_t>(hossz), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utvonal.c_str(), -1, szeles.data(), hossz);
    _wremove(szeles.c_str());
#else
    std::remove(utvonal.c_str());
#endif
}

}  // namespace

bool Letoltes(const Parameterek& p, std::string& torzs)
{
    torzs.clear();
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return false;

    bool siker = false;
    {
        std::unique_ptr<CURL, CurlTorlo> c(curl_easy_init());
        std::unique_ptr<curl_slist, ListaTorlo> fejlecek(curl_slist_append(nullptr, AcceptFejlec));
        const std::string url = Levagas(p.url);
        if (c && fejlecek && Beallitas(c.get(), p, url, fejlecek.get(), torzs)
            && curl_easy_perform(c.get()) == CURLE_OK) {
            long allapot = 0;
            curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &allapot);
            // Redirects and error pages are not the page we asked for.
            siker = allapot >= 200 && allapot <= 299;
        }
    }
    curl_global_cleanup();
    if (!siker)
        torzs.clear();
    return siker;
}

bool FajlIras(const std::string& utvonal, const std::string& torzs)
{
    if (Levagas(utvonal).empty())
        return false;
    std::FILE* f = Megnyitas(utvonal);
    if (!f)
        return false;
    bool ok = std::fwrite(torzs.data(), 1, torzs.size(), f) == torzs.size();
    ok = std::fwrite("\r\n", 1, 2, f) == 2 && ok;
    ok = std::fclose(f) == 0 && ok;
    // A half-written file must not stay; this run created it, so it is ours to remove.
    if (!ok)
        Torles(utvonal);
    return ok;
}

}  // namespace netkapo
