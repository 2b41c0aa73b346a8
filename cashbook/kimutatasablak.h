#pragma once
// The frame the summary lists share ("Pénztár forgalom összesítő", "Pénztár
// egyenlegek"): the list of typed rows with client-side sorting and search,
// the sort caption and menu, the "( Szűrt lista! )" marker with its link, the
// footers under the columns, the button band and its keys.

#include "reports/listaleiras.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QMap>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zsk {

class ListaKereses;
struct Munkamenet;

// Rows of typed cells shown in their display formats; the current row painted
// in the colour "Aktuális sor".
class KimutatasModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KimutatasModell(QList<ListaOszlop> oszlopok, int kulcsOszlop, QObject *szulo = nullptr);

    void betoltes(std::vector<QVariantList> sorok);
    void rendezes(int oszlop, bool csokkeno);
    const std::vector<QVariantList> &sorok() const { return m_sorok; }
    const QList<ListaOszlop> &oszlopok() const { return m_oszlopok; }
    qint64 kulcs(int sor) const;
    int sorKulcsbol(qint64 kulcs) const;
    int kereses(int oszlop, const QString &minta) const;
    void aktualisBeallitas(int sor);

    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_sorok.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_oszlopok.size()); }
    QVariant data(const QModelIndex &i, int szerep = Qt::DisplayRole) const override;
    QVariant headerData(int oszlop, Qt::Orientation o, int szerep = Qt::DisplayRole) const override;

private:
    QList<ListaOszlop> m_oszlopok;
    int m_kulcsOszlop;
    std::vector<QVariantList> m_sorok;
    int m_aktualis = -1;
};

class KimutatasAblak : public QDialog {
    Q_OBJECT
public:
    KimutatasAblak(Munkamenet &m, const QString &cim, const QString &sugoTema, const QString &listaNev,
                   QList<ListaOszlop> oszlopok, int kulcsOszlop, QWidget *szulo = nullptr);
    ~KimutatasAblak() override;

    // "Frissítés": the current row's key is kept and found again.
    void frissites();
    // "Szűrés": the filter screen; on confirmation the list starts from its first row.
    void szures();
    // "Szűrés kikapcsolása"
    void szuresKikapcsolas();
    // Shows the filter screen before the first build; false when cancelled.
    bool szuresElore();
    void nyomtatas();
    void excelbe();
    void rendezes(int oszlop, bool csokkeno);

    QTableView *lista() const { return m_lista; }
    KimutatasModell &modell() const { return *m_modell; }
    int rendezoOszlop() const { return m_rendezo; }
    bool csokkeno() const { return m_csokkeno; }
    // The text under a column.
    QString lablec(int oszlop) const;

protected:
    // The summary builds its rows and tells what to show.
    struct Eredmeny {
        std::vector<QVariantList> sorok;
        QStringList leiras;
        bool szurt = false;
        QString cim;
        QMap<int, QString> lablecek;
    };
    virtual Eredmeny epites() = 0;
    virtual bool szuresAblak() = 0;     // exec of the filter screen: true on confirmation
    virtual void szuresTorles() = 0;
    virtual void nyomtatasFuttatas() = 0;
    virtual void excelFuttatas() = 0;
    // Before "Frissítés", "Nyomtatás" and "Excelbe ment": true when a pending
    // change of the screen's own fields asks for a new build.
    virtual bool muveletElott() { return false; }
    // The screen's own fields hold accepted values; otherwise the field says
    // why and the action does not run.
    virtual bool mezokRendben() { return true; }

    Munkamenet &m_m;
    QHBoxLayout *felsoSor() const { return m_felso; }
    QLineEdit *keresoMezo() const { return m_kereses; }
    QStringList leiras() const { return m_leiras; }
    bool szurt() const { return m_szurt; }
    // The rows in screen order.
    const std::vector<QVariantList> &sorok() const;
    // The visible columns in their display order.
    QList<int> lathatoSorrend() const;

    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void done(int r) override;

private:
    void felepites(const QString &cim);
    void keresesBelepes();
    void sorrendMenu();
    void lablecIgazitas();
    void betoltes(qint64 kulcs);

    QString m_sugoTema;
    QString m_listaNev;
    KimutatasModell *m_modell;
    ListaKereses *m_keresesKezelo = nullptr;
    int m_rendezo;
    bool m_csokkeno = false;
    bool m_elrendezesKesz = false;
    QStringList m_leiras;
    bool m_szurt = false;

    QLabel *m_cim = nullptr;
    QHBoxLayout *m_felso = nullptr;
    QLabel *m_sorrend = nullptr;
    QLabel *m_szurtJel = nullptr;
    QLabel *m_szuresKiLink = nullptr;
    QLineEdit *m_kereses = nullptr;
    QLabel *m_keresesInfo = nullptr;
    QTableView *m_lista = nullptr;
    QWidget *m_lablec = nullptr;
    QMap<int, QLabel *> m_lablecek;
};

} // namespace zsk
