#pragma once
// The master data browser's rules, without widgets: the categories, their
// columns and list queries, the list model with client-side sorting and
// search, and deleting with all its checks.

#include "torzsszerk.h"

#include <QAbstractTableModel>
#include <vector>

namespace zsk {

struct TorzsKategoria {
    QString nev;       // "Partnerek"
    QString egyes;     // "Partner"
    TorzsTabla tabla;
    QString komponens; // "UgyfelQ": the key of its column layout
    bool excel;        // export and import exist
};
const std::vector<TorzsKategoria> &TorzsKategoriak();

struct TorzsOszlop {
    QString mezo;
    QString cim;
    int szelesseg;
    Qt::Alignment igazitas;
    bool szamitott;
    QString formatum;
};
std::vector<TorzsOszlop> TorzsOszlopok(TorzsTabla t);

// The list of a category, in the order given (the column must be one of the table's own).
class TorzsModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TorzsModell(QObject *szulo = nullptr) : QAbstractTableModel(szulo) {}
    void betoltes(Kapcsolat &k, TorzsTabla t, const QString &rendezo, bool csokkeno);
    TorzsTabla tabla() const { return m_tabla; }
    const std::vector<TorzsOszlop> &oszlopok() const { return m_oszlopok; }
    qint64 azonosito(int sor) const;
    bool alapertelmezett(int sor) const;
    QString penznem(int sor) const;
    int sorAzonositobol(qint64 id) const;
    // The first row whose value in `oszlop` begins with `szoveg` (letter case ignored); -1 for none.
    int kereses(int oszlop, const QString &szoveg) const;
    QString rendezoMezo() const { return m_rendezo; }
    // The row last made current, drawn in the current-row colour (0: none).
    void aktualisBeallitas(qint64 id);
    bool csokkeno() const { return m_csokkeno; }

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_sorok.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_oszlopok.size()); }
    QVariant data(const QModelIndex &i, int szerep) const override;
    QVariant headerData(int s, Qt::Orientation o, int szerep) const override;
    // A click on a title: calculated columns do not sort; the sort column toggles its direction.
    void sort(int oszlop, Qt::SortOrder = Qt::AscendingOrder) override;

private:
    void rendezes();
    TorzsTabla m_tabla = TorzsTabla::Penztarak;
    std::vector<TorzsOszlop> m_oszlopok;
    std::vector<QVariantMap> m_sorok;
    QString m_rendezo;
    bool m_csokkeno = false;
    qint64 m_aktualis = 0;
};

// Deleting the row `sor` of the model with every check of its category; true when it was deleted.
bool TorzsTorles(Munkamenet &m, const TorzsModell &modell, int sor);

} // namespace zsk
