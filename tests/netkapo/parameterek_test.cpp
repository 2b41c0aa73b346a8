// Argument rules of the download helper.
#include <gtest/gtest.h>

#include "parameterek.h"

using namespace netkapo;

namespace {
// Checks how NAME:value arguments become a Parameterek, and how its raw strings are then judged.
// Parsing stores text and refuses nothing; HibasParameterezes, TlsValasztas and Idokorlat
// interpret it afterwards. An unusable value therefore shows up as an error or a default in that
// second step.
Parameterek P(std::vector<std::string> a) { return ArgumentumokFeldolgozasa(a); }
}  // namespace

TEST(NetkapoParameterek, NameBeforeFirstColonInAnyCase)
{
    // The split is at the first colon, so the port, the query and the drive letter keep theirs.
    const auto p = P({"url:http://127.0.0.1:8080/a?b=c:d", "File:C:\\Temp\\a.htm", "tLs:1_2"});
    EXPECT_EQ(p.url, "http://127.0.0.1:8080/a?b=c:d");
    EXPECT_EQ(p.fajl, "C:\\Temp\\a.htm");
    EXPECT_EQ(p.tls, "1_2");

    const auto q = P({"CAFILE:/tmp/x y/ca.pem", "CONNECTTIMEOUT:3", "TimeOut:9"});
    EXPECT_EQ(q.caFajl, "/tmp/x y/ca.pem");
    EXPECT_EQ(q.kapcsolodasiIdokorlat, "3");
    EXPECT_EQ(q.teljesIdokorlat, "9");
}

TEST(NetkapoParameterek, IgnoredArguments)
{
    // Apart from letter case the name must match exactly: a blank beside it, a longer name or no
    // colon at all makes the argument count for nothing.
    const auto p = P({"URL", "", "-v", "XURL:a", " URL:b", "URL :c", "FILE_:d", ":e", "URLFILE:f"});
    EXPECT_EQ(p.url, "");
    EXPECT_EQ(p.fajl, "");
    EXPECT_TRUE(HibasParameterezes(p));
}

TEST(NetkapoParameterek, LastOneWinsEvenWhenEmpty)
{
    // The final "FILE:" wipes out "y". The url alone is enough to avoid the error.
    const auto p = P({"URL:a", "FILE:x", "url:b", "FILE:y", "FILE:"});
    EXPECT_EQ(p.url, "b");
    EXPECT_EQ(p.fajl, "");
    EXPECT_FALSE(HibasParameterezes(p));
}

TEST(NetkapoParameterek, EnclosingQuotesRemovedOnce)
{
    struct Eset { const char* arg; const char* fajl; };
    // A pair needs two characters, so a lone quote stays, and a doubled pair loses just its outer
    // one.
    const Eset esetek[] = {
        {"FILE:\"C:\\Program Files\\a b.htm\"", "C:\\Program Files\\a b.htm"},
        {"FILE:\"\"", ""},
        {"FILE:\"", "\""},
        {"FILE:\"a\"b\"", "a\"b"},
        {"FILE:a\"b", "a\"b"},
        {"FILE:\"\"x\"\"", "\"x\""},
    };
    for (const auto& e : esetek)
        EXPECT_EQ(P({e.arg}).fajl, e.fajl) << e.arg;
}

TEST(NetkapoParameterek, ParameterErrorOnlyWhenBothBlank)
{
    EXPECT_TRUE(HibasParameterezes(P({})));
    // Blanks count as empty, and a TLS value does not make up for them.
    EXPECT_TRUE(HibasParameterezes(P({"URL:  ", "FILE:\t", "TLS:1.2"})));
    EXPECT_TRUE(HibasParameterezes(P({"URL:\"\"", "FILE:\" \""})));
    EXPECT_FALSE(HibasParameterezes(P({"URL:http://x"})));
    EXPECT_FALSE(HibasParameterezes(P({"FILE:/tmp/a"})));
}

TEST(NetkapoParameterek, TlsChoice)
{
    struct Eset { const char* ertek; TlsVerzio v; };
    // Blank text means the default; text that names neither 1.2 nor 1.1 gives Tls10.
    const Eset esetek[] = {
        {"1.2", TlsVerzio::Tls12}, {"1_2", TlsVerzio::Tls12}, {" 1.2 ", TlsVerzio::Tls12},
        {"1.1", TlsVerzio::Tls11}, {"1_1", TlsVerzio::Tls11},
        {"3", TlsVerzio::Tls10}, {"1.0", TlsVerzio::Tls10}, {"1.3", TlsVerzio::Tls10},
        {"12", TlsVerzio::Tls10}, {"1,2", TlsVerzio::Tls10},
        {"", TlsVerzio::Alapertelmezett}, {"  ", TlsVerzio::Alapertelmezett},
    };
    for (const auto& e : esetek)
        EXPECT_EQ(TlsValasztas(e.ertek), e.v) << '"' << e.ertek << '"';
    EXPECT_EQ(TlsValasztas(P({"URL:x"}).tls), TlsVerzio::Alapertelmezett);
}

TEST(NetkapoParameterek, TimeLimits)
{
    EXPECT_EQ(Idokorlat(P({}).kapcsolodasiIdokorlat, AlapKapcsolodasiIdokorlat), 15);
    EXPECT_EQ(Idokorlat(P({}).teljesIdokorlat, AlapTeljesIdokorlat), 60);

    struct Eset { const char* ertek; int vart; };
    // Whole numbers from 1 to 3600 are taken, with blanks around them allowed. Anything else,
    // including a number too long for an int, gives the fallback, here 60.
    const Eset esetek[] = {
        {"1", 1}, {" 30 ", 30}, {"3600", 3600},
        {"0", 60}, {"-5", 60}, {"3601", 60}, {"99999999999", 60},
        {"1.5", 60}, {"5s", 60}, {"abc", 60}, {"", 60},
    };
    for (const auto& e : esetek)
        EXPECT_EQ(Idokorlat(e.ertek, 60), e.vart) << '"' << e.ertek << '"';
}
