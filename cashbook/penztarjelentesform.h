#pragma once
// The cash report window: "Napi/Időszaki pénztárjelentés nyomtatása", with the
// cash count by denomination.

#include "penztarjelentes.h"

#include "settings/ablakkeret.h"

#include <QAbstractTableModel>
#include <memory>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTableView;

namespace zsk {

struct Munkamenet;

// The count grid: "Címlet", "Darab", "Összeg" over the screen's rules.
class CimletModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CimletModell(PenztarJelentes &j, QObject *szulo = nullptr) : QAbstractTableModel(szulo), m_j(j) {}
    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant data(const QModelIndex &i, int szerep) const override;
    bool setData(const QModelIndex &i, const QVariant &ertek, int szerep) override;
    Qt::ItemFlags flags(const QModelIndex &i) const override;
    QVariant headerData(int s, Qt::Orientation o, int szerep) const override;
    void ujratoltes();

Q_SIGNALS:
    void darabValtozott();

private:
    PenztarJelentes &m_j;
};

class TPenztarjelentesForm : public AlapDialog {
    Q_OBJECT
public:
    TPenztarjelentesForm(Munkamenet &m, PenztarJelentesAdat adat, QWidget *szulo = nullptr);
    ~TPenztarjelentesForm() override;
    // False when the desk is gone (warned).
    bool megnyithato() const { return m_megnyithato; }

    PenztarJelentes &jelentes() { return *m_j; }
    QTableView *lista() const { return m_lista; }
    // The random source of the automatic fill; tests fix it.
    static void veletlenForrasBeallitas(VeletlenForras f);

protected:
    void rendben() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void felepites();
    void lablecFrissites();
    void automatikusValtas(bool be);
    void kapcsolokBeolvasasa();

    Munkamenet &m_m;
    std::unique_ptr<PenztarJelentes> m_j;
    bool m_megnyithato = false;
    CimletModell *m_modell = nullptr;

    QTableView *m_lista = nullptr;
    QStackedWidget *m_racs = nullptr;
    QLabel *m_osszesen = nullptr;
    QCheckBox *m_automatikus = nullptr;
    QCheckBox *m_nelkul = nullptr;
    QCheckBox *m_racsozas = nullptr;
    QCheckBox *m_satirozas = nullptr;
};

} // namespace zsk
