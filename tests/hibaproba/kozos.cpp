/*
 * Holds what both processes of the harness must agree on. The word lists give the names that the
 * parent puts into the master lists. The parent turns a child's settings into JSON, which goes to
 * the new process as one command line argument and is read back there into the same structure.
 * Kill points travel in it as plain text; one parser checks that text and splits it into kind,
 * text and count.
 */
#include "kozos.h"

namespace zsk::hibaproba {

const QStringList &Partnerek()
{
    static const QStringList l = {QStringLiteral("Kovács és Társa Kft."), QStringLiteral("Nagy Péter"), QStringLiteral("Szabó Ilona e.v."),
                                  QStringLiteral("Tóth Bt."), QStringLiteral("Horváth Gáborné"), QStringLiteral("Varga Zrt."),
                                  QStringLiteral("Kiss Áron"), QStringLiteral("Őri Ügynökség")};
    return l;
}

const QStringList &Jogcimek(bool bevetel)
{
    static const QStringList b = {QStringLiteral("Egyéb kp. bevét"), QStringLiteral("Kp. felvét bankból"), QStringLiteral("Kimenő számla kiegy.")};
    static const QStringList k = {QStringLiteral("Egyéb kp. kiadás"), QStringLiteral("Bérfizetés"), QStringLiteral("Bejövő számla kiegy.")};
    return bevetel ? b : k;
}

const QStringList &Szovegek()
{
    static const QStringList l = {QStringLiteral("Irodaszer"), QStringLiteral("Posta költség"), QStringLiteral("Üzemanyag"),
                                  QStringLiteral("Javítás"), QStringLiteral("kimenő számla kiegyenlítése"),
                                  QStringLiteral("bejövő számla kiegyenlítése")};
    return l;
}

// The keys must match those in BeallitasJsonbol exactly: a key missing there raises no error, the
// field just gets its default.
QJsonObject BeallitasJson(const GyerekBeallitas &b)
{
    const KapcsolatAdatok &a = b.adatok;
    return {
        {QStringLiteral("szamitogep"), a.szamitogep},
        {QStringLiteral("szerver"), a.szerver.szoveg},
        {QStringLiteral("felhasznalo"), a.felhasznalo},
        {QStringLiteral("jelszo"), a.jelszo},
        {QStringLiteral("adatmappa"), a.adatmappa},
        {QStringLiteral("cegId"), b.cegId},
        {QStringLiteral("mentesMappa"), b.mentesMappa},
        {QStringLiteral("munkaMappa"), b.munkaMappa},
        {QStringLiteral("tablazatolvaso"), b.tablazatolvaso},
        {QStringLiteral("mag"), qint64(b.mag)},
        {QStringLiteral("futas"), b.futas},
        {QStringLiteral("cso"), b.cso},
        {QStringLiteral("pont"), b.pont},
    };
}

GyerekBeallitas BeallitasJsonbol(const QJsonObject &o)
{
    GyerekBeallitas b;
    KapcsolatAdatok &a = b.adatok;
    a.szamitogep = o.value(QStringLiteral("szamitogep")).toString();
    // Normalising needs the computer name, so szamitogep has to be read before this.
    a.szerver = SzerverNormalizalas(o.value(QStringLiteral("szerver")).toString(), a.szamitogep);
    a.felhasznalo = o.value(QStringLiteral("felhasznalo")).toString();
    a.jelszo = o.value(QStringLiteral("jelszo")).toString();
    a.adatmappa = o.value(QStringLiteral("adatmappa")).toString();
    b.cegId = o.value(QStringLiteral("cegId")).toInt();
    b.mentesMappa = o.value(QStringLiteral("mentesMappa")).toString();
    b.munkaMappa = o.value(QStringLiteral("munkaMappa")).toString();
    b.tablazatolvaso = o.value(QStringLiteral("tablazatolvaso")).toString();
    b.mag = quint32(o.value(QStringLiteral("mag")).toInteger());
    b.futas = o.value(QStringLiteral("futas")).toInt();
    // Without the key this gives -1, since 0 would be a valid descriptor.
    b.cso = o.value(QStringLiteral("cso")).toInt(-1);
    b.pont = o.value(QStringLiteral("pont")).toString();
    return b;
}

// Empty text is valid and gives Nincs with n 0; nullopt is kept for malformed text, so callers can
// tell no point from a bad one.
std::optional<Pont> PontOlvasas(const QString &s)
{
    if (s.isEmpty()) return Pont{};
    const qsizetype elso = s.indexOf(u':');
    const qsizetype utolso = s.lastIndexOf(u':');
    // Catches both a missing colon (-1) and an empty kind (0).
    if (elso <= 0) return std::nullopt;
    const QString fajta = s.left(elso);
    bool ok = false;
    const int n = s.mid(utolso + 1).toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    Pont p;
    p.n = n;
    // Equal positions mean a single colon, so utasitas:5:3 is refused.
    if (fajta == u"utasitas" && elso == utolso) p.fajta = Pont::Utasitas;
    else if (fajta == u"jovahagyas" && elso == utolso) p.fajta = Pont::Jovahagyas;
    else if (fajta == u"jovahagyas-utan" && elso == utolso) p.fajta = Pont::JovahagyasUtan;
    else if (fajta == u"szoveg" && utolso > elso + 1) {
        p.fajta = Pont::Szoveg;
        // The text may hold colons itself: szoveg:a:b:2 has its first colon at 6 and last at 10,
        // which gives a:b and n 2.
        p.szoveg = s.mid(elso + 1, utolso - elso - 1);
    } else {
        return std::nullopt;
    }
    return p;
}

} // namespace zsk::hibaproba
