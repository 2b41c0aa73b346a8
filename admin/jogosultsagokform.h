#pragma once
// The rights editor: "Jogosultságok" of one account, one company at a time.

#include "jogosultsagok.h"

#include "settings/ablakkeret.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QTabWidget;

namespace zsk {

struct Munkamenet;

class TJogosultsagokForm : public AlapDialog {
    Q_OBJECT
public:
    // Refused (not to be shown) unless the administrator is signed in.
    TJogosultsagokForm(Munkamenet &m, int felhasznaloId, const QString &teljesNev, QWidget *szulo = nullptr);
    bool megnyithato() const { return m_megnyithato; }
    JogosultsagSzerkeszto &szerkeszto() { return m_szerk; }
    // The box of a permission code ("CEG_BELEPES" included).
    QCheckBox *doboz(const QString &kod) const { return m_dobozok.value(kod); }

protected:
    void rendben() override;

private:
    void megjelenites();
    void cegValtozott();
    void atvetel();

    Munkamenet &m_m;
    JogosultsagSzerkeszto m_szerk;
    QMap<QString, QCheckBox *> m_dobozok;
    QComboBox *m_ceg = nullptr;
    QComboBox *m_forrasFelhasznalo = nullptr;
    QComboBox *m_forrasCeg = nullptr;
    QGroupBox *m_masolasCsoport = nullptr;
    QListWidget *m_penztarak = nullptr;
    QTabWidget *m_fulek = nullptr;
    bool m_frissul = false;
    bool m_megnyithato = false;
};

} // namespace zsk
