#pragma once
// The turnover summary: "Pénztár forgalom összesítő" and its filter screen
// "Pénztárforgalom szűrése".

#include "kimutatas.h"
#include "kimutatasablak.h"

#include "settings/ablakkeret.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;

namespace zsk {

class DatumEdit;
class GyorsIdoszakMenu;
class TorzsKereso;

// The two check lists "Pénztárak" and "Pénznemek" of the summary filters,
// each with "Mind kijelöl" and "Inverz"; the desks' box is locked for a user
// with denied desks.
class PenztarPenznemListak : public QObject {
    Q_OBJECT
public:
    PenztarPenznemListak(Munkamenet &m, PenztarPenznemSzures &sz, QWidget *szulo, const QString &penztarCim,
                         const QString &penznemCim);
    QGroupBox *penztarDoboz() const { return m_penztarDoboz; }
    QGroupBox *penznemDoboz() const { return m_penznemDoboz; }
    QListWidget *penztarLista() const { return m_penztarak; }
    QListWidget *penznemLista() const { return m_penznemek; }
    // On show: the lists filled the first time, the ticks from the entries.
    void mutatas();
    void mentes();
    void visszatoltes();

private:
    Munkamenet &m_m;
    PenztarPenznemSzures &m_sz;
    QGroupBox *m_penztarDoboz, *m_penznemDoboz;
    QListWidget *m_penztarak, *m_penznemek;
};

class TKimutForgalomSzuresForm : public AlapDialog {
    Q_OBJECT
public:
    TKimutForgalomSzuresForm(Munkamenet &m, ForgalomSzures &sz, QWidget *szulo = nullptr);
    ~TKimutForgalomSzuresForm() override;
    // Every field cleared, every tick removed.
    void SzuresTorlese();
    // The dates of the setting "Szűrés dátum intervallum" around today.
    void InduloElsoalaphelyzet();
    PenztarPenznemListak &listak() { return *m_listak; }

protected:
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    void betoltes();
    void kiiras();

    Munkamenet &m_m;
    ForgalomSzures &m_sz;
    DatumEdit *m_tol, *m_ig;
    GyorsIdoszakMenu *m_idoszakMenu;
    QComboBox *m_nevMod, *m_bizszamMod, *m_jogcimMod, *m_szovegMod;
    TorzsKereso *m_nev, *m_jogcim, *m_szoveg;
    QLineEdit *m_bizszam;
    PenztarPenznemListak *m_listak;
};

class TKimutForgalomForm : public KimutatasAblak {
    Q_OBJECT
public:
    // The filter is cleared and gets the default period.
    explicit TKimutForgalomForm(Munkamenet &m, QWidget *szulo = nullptr);

    ForgalomSzures &szuresAllapot() { return m_sz; }
    const ForgalomOsszesito &osszesito() const { return m_o; }
    TKimutForgalomSzuresForm *szuresForm() const { return m_szuresForm; }
    // The printout as the report shows it.
    ListaLeiras nyomtatasLeiras() const;

protected:
    Eredmeny epites() override;
    bool szuresAblak() override;
    void szuresTorles() override;
    void nyomtatasFuttatas() override;
    void excelFuttatas() override;

private:
    ForgalomSzures m_sz;
    ForgalomOsszesito m_o;
    TKimutForgalomSzuresForm *m_szuresForm;
};

} // namespace zsk
