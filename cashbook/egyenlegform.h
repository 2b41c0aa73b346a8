#pragma once
// The balances overview: "Pénztár egyenlegek áttekintése" with its reference
// day, and its filter screen "Pénztárkészlet lista szűrése".

#include "kimutatas.h"
#include "kimutatasablak.h"

#include "settings/ablakkeret.h"

namespace zsk {

class DatumEdit;
class PenztarPenznemListak;

class TEgyenlegSzuresForm : public AlapDialog {
    Q_OBJECT
public:
    TEgyenlegSzuresForm(Munkamenet &m, EgyenlegSzures &sz, QWidget *szulo = nullptr);
    void SzuresTorlese();
    PenztarPenznemListak &listak() { return *m_listak; }

protected:
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    EgyenlegSzures &m_sz;
    PenztarPenznemListak *m_listak;
};

class TEgyenlegForm : public KimutatasAblak {
    Q_OBJECT
public:
    explicit TEgyenlegForm(Munkamenet &m, QWidget *szulo = nullptr);
    ~TEgyenlegForm() override;

    EgyenlegSzures &szuresAllapot() { return m_sz; }
    const EgyenlegAttekintes &attekintes() const { return m_e; }
    TEgyenlegSzuresForm *szuresForm() const { return m_szuresForm; }
    DatumEdit *fordulonapMezo() const { return m_fordulonap; }
    QDate fordulonap() const { return m_nap; }
    ListaLeiras nyomtatasLeiras() const;
    // The workbook's totals row for the columns as they are shown.
    QVariantList excelOsszesen() const;

protected:
    Eredmeny epites() override;
    bool szuresAblak() override;
    void szuresTorles() override;
    void nyomtatasFuttatas() override;
    void excelFuttatas() override;
    bool muveletElott() override;
    bool mezokRendben() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // Leaving the reference day: empty becomes today; a new day rebuilds.
    void fordulonapElhagyas();

    EgyenlegSzures m_sz;
    EgyenlegAttekintes m_e;
    TEgyenlegSzuresForm *m_szuresForm;
    DatumEdit *m_fordulonap;
    QDate m_nap;
    QDate m_belepeskor;
};

} // namespace zsk
