#pragma once
// The company list's rules, without widgets: the list with its sorting,
// search and current-row mark, and deleting a company with its database.

#include "cegmentes.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <vector>

namespace zsk {

// A timestamp column's value: the server engine gives a timestamp, the
// embedded one ISO text. Invalid for NULL.
QDateTime IdopontErtek(const QVariant &v);
// "2024.03.07. 10:00:00"; empty for an invalid time.
QString IdopontSzoveg(const QDateTime &t);

class CegekModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CegekModell(QObject *szulo = nullptr) : QAbstractTableModel(szulo) {}

    struct Sor {
        CegSor ceg;
        int buildno = 0;
        QDateTime utolsoMentes;
    };
    // "select * from cegek order by" the sort column and direction.
    void betoltes(Kapcsolat &rendszer);

    const Sor *sor(int n) const { return n >= 0 && n < rowCount() ? &m_sorok[size_t(n)] : nullptr; }
    int id(int n) const { return sor(n) ? sor(n)->ceg.id : 0; }
    int sorAzonositobol(int id) const;
    std::vector<CegSor> cegek() const;
    // The first row whose value in `oszlop` begins with `szoveg` (letter case ignored); -1 for none.
    int kereses(int oszlop, const QString &szoveg) const;
    QString rendezoMezo() const { return m_rendezo; }
    bool csokkeno() const { return m_csokkeno; }
    static QString mezo(int oszlop);
    static QString cim(int oszlop);
    static int szelesseg(int oszlop);
    // The row last made current is drawn in the current-row colour.
    void aktualisBeallitas(int id);

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_sorok.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &i, int szerep) const override;
    QVariant headerData(int s, Qt::Orientation o, int szerep) const override;
    // A click on a title: another column sorts ascending, the sort column toggles.
    void sort(int oszlop, Qt::SortOrder = Qt::AscendingOrder) override;

private:
    void rendezes();
    std::vector<Sor> m_sorok;
    QString m_rendezo = QStringLiteral("CEGNEV");
    bool m_csokkeno = false;
    int m_aktualis = 0;
};

// Deletes a company with its database. `hasznaltCegId`: the company in use,
// which cannot be deleted. False when refused, declined or failed (the message
// has been shown).
bool CegTorles(AdatModul &m, const CegSor &ceg, int hasznaltCegId);

} // namespace zsk
