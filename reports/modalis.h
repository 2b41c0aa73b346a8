#pragma once
// Everything modal the print output does (file dialogs, running a dialog,
// printing on paper, opening a file with its application) goes through one
// replaceable surface, so tests run the screens offscreen and answer in the
// user's place.

#include "riport.h"

#include <QString>
#include <vector>

class QDialog;

namespace zsk {

struct MentesKerdes {
    QString cim;            // dialog title
    QString mappa;          // starting folder
    QString javasoltNev;    // proposed file name
    QString szuro;          // Qt filter text: "PDF fájlok (*.pdf);;Minden fájl (*)"
    QString kiterjesztes;   // default suffix without the dot
    bool felulirasKerdes = true;
};

// One printing job on paper.
struct NyomtatasiFeladat {
    const std::vector<RiportOldal> *oldalak = nullptr;
    Tajolas tajolas = Tajolas::Allo;
    Papir papir = Papir::A4;
    NyomtatoBeallitas beallitas;
    QList<int> oldalSzamok;  // 1-based; all pages when empty
};

class ModalisFelulet {
public:
    virtual ~ModalisFelulet() = default;
    // The chosen file, empty when cancelled. The folder must exist.
    virtual QString mentesFajlnev(const MentesKerdes &k);
    // Runs a dialog modally and returns its result.
    virtual int dialogusFuttatas(QDialog &d);
    // Prints on paper; false with the reason in `hiba`.
    virtual bool nyomtatas(const NyomtatasiFeladat &f, QString *hiba);
    // Opens a file with the application the system associates with it.
    virtual bool megnyitas(const QString &fajl, QString *hiba);
};

// The surface in use: real dialogs until something else is installed.
ModalisFelulet &modalisFelulet();
// Installs `f` (not owned); nullptr restores the real dialogs.
void ModalisFeluletBeallitas(ModalisFelulet *f);

// The printers of the machine by name; empty on a computer without printers.
QStringList NyomtatokListaja();
// The paper sources a printer offers, "Default" first.
QStringList TalcakListaja(const QString &nyomtato);

// The folder a stored path names, or the home folder when it does not exist
// (the stored default "C:\" names nothing here).
QString LetezoMappa(const QString &tarolt);

} // namespace zsk
