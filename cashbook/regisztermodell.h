#pragma once
// The list model of the register: the rows of a built `Regiszter` in their
// display order, formatted in the desk's display, with the row colours.

#include "regiszter.h"

#include <QAbstractTableModel>

namespace zsk {

class RegiszterModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RegiszterModell(Regiszter &r, QObject *szulo = nullptr) : QAbstractTableModel(szulo), m_r(r) {}

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_r.darab(); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : RegiszterOszlopDarab; }
    QVariant data(const QModelIndex &i, int szerep = Qt::DisplayRole) const override;
    QVariant headerData(int oszlop, Qt::Orientation o, int szerep = Qt::DisplayRole) const override;

    // After the register was built or sorted.
    void ujratoltes();
    // The voucher painted in the current-row colour (0: none).
    void aktualisBeallitas(qint64 id);
    // "3 soros" captions ("Jogcím (1)") in the full variants.
    void valtozatBeallitas(const QString &valtozat) { m_valtozat = valtozat; }
    // The display text of a cell.
    QString szoveg(const RegiszterSor &s, RO o) const;
    // The export's number format of a column.
    QString formatum(RO o) const;
    // The first displayed row whose text in `oszlop` starts with `minta`; -1 when none.
    int kereses(RO oszlop, const QString &minta) const;
    // The totals row of the export, one value per column.
    QVariantList osszesenSor() const;

private:
    Regiszter &m_r;
    qint64 m_aktualis = 0;
    QString m_valtozat;
};

} // namespace zsk
