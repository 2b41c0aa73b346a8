#pragma once
// The change log's windows: the administrator's "Változásnapló" with its
// filter screen and its check, and "A bizonylat változástörténete" that the
// register opens for the current voucher.

#include "kimutatasablak.h"
#include "naplolista.h"

#include "settings/ablakkeret.h"

class QListWidget;
class QPlainTextEdit;
class QGroupBox;
class QRadioButton;
class QTableWidget;

namespace zsk {

class DatumEdit;
class GyorsIdoszakMenu;

class TNaploSzuresForm : public AlapDialog {
    Q_OBJECT
public:
    TNaploSzuresForm(Munkamenet &m, NaploSzures &sz, QWidget *szulo = nullptr);
    ~TNaploSzuresForm() override;
    // Every field cleared, every tick removed; the log chosen stays.
    void SzuresTorlese();
    // The dates of the setting "Szűrés dátum intervallum" around today.
    void InduloElsoalaphelyzet();

protected:
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    void betoltes();
    void kiiras();
    // The check lists of the log chosen.
    void listakToltese();

    Munkamenet &m_m;
    NaploSzures &m_sz;
    QRadioButton *m_ceg, *m_rendszer;
    DatumEdit *m_tol, *m_ig;
    GyorsIdoszakMenu *m_idoszakMenu;
    QGroupBox *m_penztarDoboz;
    QListWidget *m_felhasznalok, *m_esemenyek, *m_penztarak;
    bool m_listakRendszer = false;
    bool m_listakKeszek = false;
};

// Before "Napló ellenőrzése": heads typed in from printed cash reports (none
// is needed); F10 checks, Esc leaves without a check.
class TNaploFejekForm : public AlapDialog {
    Q_OBJECT
public:
    explicit TNaploFejekForm(QWidget *szulo = nullptr);
    const std::vector<IsmertFej> &fejek() const { return m_fejek; }

protected:
    void rendben() override;

private:
    QPlainTextEdit *m_mezo;
    std::vector<IsmertFej> m_fejek;
};

class TNaploForm : public KimutatasAblak {
    Q_OBJECT
public:
    // The company's log of the current period at first.
    explicit TNaploForm(Munkamenet &m, QWidget *szulo = nullptr);

    NaploSzures &szuresAllapot() { return m_sz; }
    const NaploLista &naplo() const { return m_lista; }
    TNaploSzuresForm *szuresForm() const { return m_szuresForm; }
    // "Napló ellenőrzése": heads from paper asked for, then the chain of the
    // log shown checked against them and every head known, and its data
    // against its rows, the outcome told; the check itself becomes a row of the log.
    void ellenorzes();
    // The printout as the list shows it.
    ListaLeiras nyomtatasLeiras() const;

protected:
    Eredmeny epites() override;
    bool szuresAblak() override;
    void szuresTorles() override;
    void nyomtatasFuttatas() override;
    void excelFuttatas() override;

private:
    Kapcsolat &kapcsolat();

    NaploSzures m_sz;
    NaploLista m_lista;
    TNaploSzuresForm *m_szuresForm;
};

class TBizonylatTortenetForm : public AlapDialog {
    Q_OBJECT
public:
    // `sorszam`: the voucher's number as the register shows it.
    TBizonylatTortenetForm(Munkamenet &m, qint64 id, const QString &sorszam, QWidget *szulo = nullptr);
    QTableWidget *lista() const { return m_lista; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QTableWidget *m_lista;
};

} // namespace zsk
