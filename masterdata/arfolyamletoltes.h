#pragma once
// The download of the central bank's exchange rates into ARFOLYAM: the page is
// fetched by the download helper, read, and the rates not stored yet are
// inserted.

#include "arfolyamoldal.h"
#include "letolto.h"

#include "db/munkamenet.h"

#include <QStringList>

namespace zsk {

// The bank's server address: the installation value "MNB cím".
QString MnbSzerver();
// The folder where each download makes its private folder: "Mentés helye"
// (section ArfolyamImport), else the system's temporary folder.
QString ArfolyamMentesHelye();

// The currencies of the company's desks, upper-cased, forint left out.
QStringList ArfolyamDevizak(Kapcsolat &ceges);

struct ArfolyamTarolasEredmeny {
    int uj = 0; // new rows
    ArfolyamOldalHiba hiba = ArfolyamOldalHiba::Nincs;
    QString hibasCella;
    QStringList kihagyasok;
};

// Downloads and stores the rates of `ev`. True when a new rate was stored.
// Silent runs show nothing.
bool ArfolyamLetoltes(Munkamenet &m, int ev, bool csendes, Letolto &letolto, const AllapotSor &l = {});
// Stores the rates of a page in one transaction; a page that fails stores nothing.
ArfolyamTarolasEredmeny ArfolyamTarolas(Kapcsolat &ceges, const QByteArray &oldal);
// Why a page gave nothing, as the manual run says it (after the common first line).
QString ArfolyamOldalHibaSzoveg(ArfolyamOldalHiba hiba, const QString &hibasCella);

// The manual start from the master data browser: the checks, the download and
// its success message. `ev` 0: no year chosen.
bool ArfolyamLetoltesKezi(Munkamenet &m, int ev, Letolto &letolto, const AllapotSor &l = {});

} // namespace zsk
