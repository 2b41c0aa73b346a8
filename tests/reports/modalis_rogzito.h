/*
 * Serves as the modal surface of the print code while an object of it lives: the constructor
 * registers it and the destructor sets the surface back to null. A test fills the queues and flags
 * first, runs the code, then reads what was asked. No earlier surface is restored, so keep one
 * object alive at a time.
 */
#pragma once
// Answers the modal things of the print output in the user's place: scripted
// file names, a handler for each dialog run, printing and opening recorded.

#include "reports/modalis.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace zsk::teszt {

class ModalisRogzito : public ModalisFelulet {
public:
    ModalisRogzito() { ModalisFeluletBeallitas(this); }
    ~ModalisRogzito() override { ModalisFeluletBeallitas(nullptr); }

    QString mentesFajlnev(const MentesKerdes &k) override
    {
        mentesek.push_back(k);
        // An empty queue answers with a null name, which the PDF export takes as Cancel.
        if (fajlnevek.empty()) return {};
        const QString f = fajlnevek.front();
        fajlnevek.pop_front();
        return f;
    }
    int dialogusFuttatas(QDialog &d) override
    {
        dialogusok << d.objectName();
        if (dialogusKezelok.empty()) return QDialog::Rejected;
        // The handler leaves the queue before it runs, so a dialog it opens in turn gets the next
        // handler.
        auto k = std::move(dialogusKezelok.front());
        dialogusKezelok.pop_front();
        return k(d);
    }
    bool nyomtatas(const NyomtatasiFeladat &f, QString *hiba) override
    {
        // Of the pages just their number is kept, 0 when the job carries no page list.
        nyomtatasok.push_back({f.beallitas, f.oldalSzamok, f.oldalak ? int(f.oldalak->size()) : 0});
        if (!nyomtatoVan && hiba) *hiba = QStringLiteral("nincs nyomtató");
        return nyomtatoVan;
    }
    bool megnyitas(const QString &fajl, QString *hiba) override
    {
        megnyitott << fajl;
        if (!megnyithato && hiba) *hiba = QStringLiteral("nem nyitható meg");
        return megnyithato;
    }

    struct Nyomtatas {
        NyomtatoBeallitas beallitas;
        QList<int> oldalak;
        int oldalakSzama = 0;
    };

    std::deque<QString> fajlnevek;
    std::vector<MentesKerdes> mentesek;
    std::deque<std::function<int(QDialog &)>> dialogusKezelok;
    QStringList dialogusok;
    std::vector<Nyomtatas> nyomtatasok;
    bool nyomtatoVan = true;
    QStringList megnyitott;
    bool megnyithato = true;
};

} // namespace zsk::teszt
