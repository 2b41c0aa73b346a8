#pragma once
// "Grafikonos kimutatások": one statistic of a year as a chart, beside up to
// three earlier years, with its filter screen "Szűrés", the quick filter, the
// display settings kept per user, printing, image export and the clipboard.

#include "grafikon.h"
#include "grafikonbeallitas.h"
#include "kimutforgalomform.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QChart;
class QChartView;
class QComboBox;
class QGraphicsItem;
class QGraphicsSimpleTextItem;
class QPieSlice;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace zsk {

struct Munkamenet;
class TorzsKereso;

// The turnover filter's fields under the caption "Szűrés".
class TGrafikonSzuresForm : public TKimutForgalomSzuresForm {
    Q_OBJECT
public:
    TGrafikonSzuresForm(Munkamenet &m, ForgalomSzures &sz, bool penztarValasztas, QWidget *szulo = nullptr);
};

class TGrafikonKimutForm : public QDialog {
    Q_OBJECT
public:
    // `hivo` "MainForm" charts every desk the filter lets through, converted
    // to forint by the unit rule; any other caller charts the current desk in
    // its own currency. `mod` is appended to the stored setting keys.
    TGrafikonKimutForm(Munkamenet &m, const QString &mod, const QString &hivo, QWidget *szulo = nullptr);
    ~TGrafikonKimutForm() override;

    // "Frissítés": the series read again and drawn.
    void frissites();
    void szures();
    void szuresKikapcsolas();
    void nyomtatas();
    // "Grafikon mentése képként": PNG or SVG by the file name's ending.
    void exportalas();
    bool kepMentes(const QString &fajl);
    void masolas();
    void alapertelmezes();
    void stilusBeallitas(GrafikonStilus s);
    void osszehasonlitasBeallitas(int evek);
    void villamTipusBeallitas(VillamTipus t);
    // The chart as a picture; `feherHatter` paints it on white.
    QImage kep(bool feherHatter = false, const QSize &meret = {}) const;
    // The picture for printing: the view's shape at about 1600 pixels, so the
    // page placement centres the chart itself and not a white band beside it.
    QImage nyomtatasiKep(bool feherHatter) const;

    const GrafikonAdat &adat() const { return m_adat; }
    const GrafikonBeallitas &beallitas() const { return m_b; }
    const ForgalomSzures &szuresAllapot() const { return m_sz; }
    QChart *grafikon() const { return m_grafikon; }
    // The texts of the marks on show.
    QStringList jelek() const;
    // The legend's entries on show, and the pie rings' year tags.
    QStringList jelmagyarazat() const;
    QStringList gyuruFeliratok() const;
    QComboBox *evCombo() const { return m_ev; }
    QComboBox *bontasCombo() const { return m_bontas; }
    QComboBox *listaCombo() const { return m_lista; }
    TorzsKereso *villamMezo() const { return m_villam; }
    TGrafikonSzuresForm *szuresForm() const { return m_szuresForm; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void felepites(const QString &cim);
    QMenu *beallitasMenu(QWidget *szulo, bool teljes);
    void vezerlokBeallitas();
    void rajzolas();
    void korRajzolas(const QFont &jelBetu);
    void jelekIgazitas();
    void kulsoJelekIgazitas(QPointF kozep, double sugar);
    void elrendezes() const;
    void villamToltes();
    void villamValasztas(const QString &nev);
    void menuAllapot();

    Munkamenet &m_m;
    QString m_mod;
    std::optional<int> m_penztarId;
    GrafikonBeallitas m_b;
    ForgalomSzures m_sz;
    GrafikonAdat m_adat;
    TGrafikonSzuresForm *m_szuresForm = nullptr;
    bool m_tolt = false;                  // controls being filled: no rebuild
    QString m_villamNev;                  // the quick filter's chosen name
    VillamTipus m_villamListaTipus = VillamTipus::Jogcim;
    QStringList m_villamNevek;

    QComboBox *m_ev = nullptr, *m_bontas = nullptr, *m_lista = nullptr;
    TorzsKereso *m_villam = nullptr;
    QLabel *m_villamCimke = nullptr;
    QToolButton *m_villamTipusGomb = nullptr, *m_villamTorles = nullptr, *m_evGomb = nullptr;
    QMenu *m_villamMenu = nullptr, *m_evMenu = nullptr;
    QLabel *m_szurtJel = nullptr, *m_szuresKiLink = nullptr;
    QChartView *m_nezet = nullptr;
    QChart *m_grafikon = nullptr;
    struct Jel {
        QGraphicsSimpleTextItem *elem;
        QObject *sorozat;
        QPointF pont;
    };
    std::vector<Jel> m_jelek;
    // The bars, in the axes' values: left edge, width, height.
    struct Oszlop {
        QObject *sorozat;
        double x, szel, ertek;
    };
    std::vector<Oszlop> m_oszlopok;
    // The pie's year tags at the top of each ring and the marks inside the
    // inner rings' slices, placed by the ring's radii (share of the largest pie).
    struct GyuruCimke {
        QGraphicsItem *elem;
        double sugar;
    };
    std::vector<GyuruCimke> m_gyuruCimkek;
    struct SzeletJel {
        QGraphicsSimpleTextItem *elem;
        QPieSlice *szelet;
        double belso, kulso;
        QStringList szovegek;             // the first that fits is shown
    };
    std::vector<SzeletJel> m_szeletJelek;
    // The outer ring's slices with their marks outside, and the ring's radius
    // (share of the largest pie): their arms are lengthened where marks would meet.
    std::vector<QPieSlice *> m_kulsoJelek;
    double m_kulsoSugar = 0;
    std::vector<QGraphicsItem *> m_kulsoPotlok;   // stacked marks with their lines
    QList<QAction *> m_villamAkciok, m_evAkciok;
};

} // namespace zsk
