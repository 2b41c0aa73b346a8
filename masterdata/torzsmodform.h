/*
 * Declares the editor window for one master record. The caller opens it with the table and row to
 * edit, can ask megnyithato whether the record was loaded, and reads id and arfolyam after OK.
 * m_szerk holds the rules and the database work, m_adat the values that urlapba and urlapbol carry
 * to and from the widgets.
 */
#pragma once
// The master record editor window: one panel per master table.

#include "torzsszerk.h"

#include "settings/ablakkeret.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace zsk {

class ArfolyamEdit;
class DatumEdit;
class PenzEdit;

class TTorzsModForm : public AlapDialog {
    Q_OBJECT
public:
    TTorzsModForm(Munkamenet &m, TorzsSzerkeszto::Bemenet be, QWidget *szulo = nullptr);
    // False when the record could not be loaded; the window then closes itself soon after the
    // event loop runs.
    bool megnyithato() const { return m_megnyithato; }
    // After OK: the saved row and, for a rate, its value.
    qint64 id() const { return m_szerk.id(); }
    double arfolyam() const { return m_adat.ertek; }

protected:
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    void penztarPanel(QWidget *p);
    void arfolyamPanel(QWidget *p);
    void szovegPanel(QWidget *p);
    void urlapba();
    void urlapbol();
    void penznemFrissites();
    void sorszamozasFrissites();
    void fokusz(TorzsMezo m);

    Munkamenet &m_m;
    TorzsSzerkeszto m_szerk;
    TorzsAdat m_adat;
    bool m_megnyithato = false;
    // The widget pointers from here on stay null unless their own panel was built; Qt parents own
    // the widgets.
    QStackedWidget *m_panelek = nullptr;
    // Desk
    QLineEdit *m_pNev = nullptr;
    QCheckBox *m_pAlap = nullptr;
    QLineEdit *m_elotag = nullptr;
    QComboBox *m_sorszamozas = nullptr;
    QLabel *m_indBevCimke = nullptr;
    QLineEdit *m_indBev = nullptr;
    QLabel *m_indKiaCimke = nullptr;
    QLabel *m_indKiaJegy = nullptr;
    QLineEdit *m_indKia = nullptr;
    QComboBox *m_mod = nullptr;
    PenzEdit *m_maxNapi = nullptr;
    PenzEdit *m_nyito = nullptr;
    QLabel *m_baseCimke = nullptr;
    PenzEdit *m_base = nullptr;
    QLineEdit *m_penznem = nullptr;
    std::array<QLabel *, 2> m_penznemJelek{};  // the currency beside the desk's amounts
    QLabel *m_baseJel = nullptr;
    QCheckBox *m_valto = nullptr;
    QLineEdit *m_cimletek = nullptr;
    // Rate
    DatumEdit *m_datum = nullptr;
    QComboBox *m_deviza = nullptr;
    // The index urlapba selected, -1 before that; while it is unchanged urlapbol keeps the stored
    // currency text.
    int m_betoltottDeviza = -1;
    ArfolyamEdit *m_ertek = nullptr;
    // Partner, title, text
    QLabel *m_sNevCimke = nullptr;
    QLineEdit *m_sNev = nullptr;
    QCheckBox *m_sAlap = nullptr;
    QComboBox *m_felajanlas = nullptr;
};

} // namespace zsk
