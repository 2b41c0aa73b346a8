#pragma once
// The download of the central bank's exchange rates into ARFOLYAM: the page is
// fetched by the download helper into a file, read, and the rates not stored
// yet are inserted.

#include "db/munkamenet.h"

#include <QStringList>

namespace zsk {

// Fetches one address into one file; the file's existence afterwards is the result.
class Letolto {
public:
    virtual ~Letolto() = default;
    virtual void letoltes(const QString &cim, const QString &fajl) = 0;
};

// The download helper program, started hidden and waited for while the
// windows keep painting. Its time limits come from the installation values
// "Letöltés kapcsolódási időkorlát" and "Letöltés időkorlát" (seconds).
class NetkapoLetolto : public Letolto {
public:
    explicit NetkapoLetolto(QString programMappa);
    void letoltes(const QString &cim, const QString &fajl) override;
    QString program() const { return m_program; }
    QStringList tovabbiArgumentumok; // e.g. an extra trusted certificate for tests

private:
    QString m_program;
};

// The bank's server address: the installation value "MNB cím".
QString MnbSzerver();
// The folder of the page file: "Mentés helye" (section ArfolyamImport), else the
// program folder when it is writable, else the temporary folder.
QString ArfolyamMentesHelye(const QString &programMappa);

// The currencies of the company's desks, upper-cased, forint left out.
QStringList ArfolyamDevizak(Kapcsolat &ceges);

// Downloads and stores the rates of `ev`. True when a new rate was stored.
// Silent runs show nothing.
bool ArfolyamLetoltes(Munkamenet &m, int ev, bool csendes, Letolto &letolto, const AllapotSor &l = {});
// Stores the rates of a page; the number of new rows. -1 for a unit cell that is no whole number.
int ArfolyamTarolas(Kapcsolat &ceges, const QByteArray &oldal);

// The manual start from the master data browser: the checks, the download and
// its success message. `ev` 0: no year chosen.
bool ArfolyamLetoltesKezi(Munkamenet &m, int ev, Letolto &letolto, const AllapotSor &l = {});

} // namespace zsk
