#pragma once
// The voucher entry window: new receipt, new expense, copy and modification.

#include "bizonylatszerk.h"

#include "settings/ablakkeret.h"

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace zsk {

class ArfolyamEdit;
class DatumEdit;
class PenzEdit;
class TorzsKereso;

class TZsebkasszaszerkForm : public AlapDialog {
    Q_OBJECT
public:
    TZsebkasszaszerkForm(Munkamenet &m, BizonylatSzerkeszto::Mod mod, QWidget *szulo = nullptr);
    ~TZsebkasszaszerkForm() override;
    // False when the screen could not open (desk or voucher gone); exec() then returns Rejected at once.
    bool megnyithato() const { return m_megnyithato; }
    qint64 utolsoMentett() const { return m_szerk.utolsoMentett(); }

    // The exchange-rate editor of the master data, opened for a new rate of the
    // voucher's day: (date, currency, proposed rate) -> the rate saved, if any.
    using ArfolyamSzerkeszto = std::function<std::optional<double>(const QDate &, const QString &, double)>;
    static void arfolyamSzerkesztoBeallitas(ArfolyamSzerkeszto sz);
    // Run after every save, e.g. to refresh the main window's balance.
    std::function<void()> mentesUtan;

    bool haromSoros() const { return m_harom; }

protected:
    void rendben() override;
    void reject() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void felepites();
    void betoltes();
    void urlapba(const BizonylatUrlap &u);
    BizonylatUrlap urlapbol() const;
    void nezetBeallitas(bool harom);
    void nezetValtas();
    void osszegFrissites();
    void datumElhagyva();
    void arfolyamElhagyva();
    void arfolyamRogzites();
    void fokusz(BizMezo m);
    QWidget *mezo(BizMezo m) const;

    Munkamenet &m_m;
    BizonylatSzerkeszto m_szerk;
    bool m_megnyithato = false;
    bool m_harom = false;
    QDate m_belepesiDatum;
    double m_belepesiArfolyam = 0;

    QLabel *m_penztarNev = nullptr;
    QLabel *m_sorszam = nullptr;
    QLabel *m_datumCimke = nullptr;
    DatumEdit *m_datum = nullptr;
    QLabel *m_egyenleg = nullptr;
    QLabel *m_ugyfelCimke = nullptr;
    TorzsKereso *m_ugyfel = nullptr;
    QStackedWidget *m_nezetek = nullptr;
    // [line][0 title, 1 document number, 2 text, 3 amount]; line 0 has two sets (one-line and three-line view).
    TorzsKereso *m_jogcim[3] = {};
    QLineEdit *m_bizszam[3] = {};
    TorzsKereso *m_szoveg[3] = {};
    PenzEdit *m_osszeg[3] = {};
    TorzsKereso *m_jogcimE = nullptr;
    QLineEdit *m_bizszamE = nullptr;
    TorzsKereso *m_szovegE = nullptr;
    PenzEdit *m_osszegE = nullptr;
    QLabel *m_kerekitesE = nullptr;
    QLabel *m_kerekites = nullptr;
    QLabel *m_kerekitesCimke = nullptr;
    QLabel *m_osszesen = nullptr;
    QLabel *m_arfolyamCimke = nullptr;
    ArfolyamEdit *m_arfolyam = nullptr;
    QPushButton *m_arfolyamGomb = nullptr;
    QLabel *m_forint = nullptr;
    QSpinBox *m_melleklet = nullptr;
    QPushButton *m_nezetGomb = nullptr;
};

} // namespace zsk
