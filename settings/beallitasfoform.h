#pragma once
// The settings window "Beállítások": a start panel with the six categories and
// one panel per category, each behind its right, saved with "&Mentés".

#include "beallitaslogika.h"
#include "ablakkeret.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zsk {

// A colour swatch: shows its colour; a click or the space bar asks for another.
class SzinMezo : public QFrame {
    Q_OBJECT
public:
    explicit SzinMezo(QWidget *szulo = nullptr);
    quint32 szam() const { return m_szam; }
    void setSzam(quint32 szam);

Q_SIGNALS:
    void valasztas();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    quint32 m_szam = 0;
};

class TBeallitasFoForm : public AlapDialog {
    Q_OBJECT
public:
    explicit TBeallitasFoForm(Munkamenet &m, QWidget *szulo = nullptr);

    // Opens a category after its right; false when denied (the start panel stays).
    bool kategoriaMegnyitas(BeallitasKategoria k);
    // The category on show; empty on the start panel.
    std::optional<BeallitasKategoria> aktualisKategoria() const { return m_aktualis; }
    // The values of the panel on show, as they would be stored.
    BeallitasErtekek panelErtekek() const;

    // The colour chooser; a test may answer in its place. Empty: cancelled.
    std::function<std::optional<QColor>(const QColor &, QWidget *)> szinValaszto;
    // The file dialog of the backup folder, started in `mappa`; the chosen file or empty.
    std::function<QString(const QString &mappa)> mentesFajlValaszto;

    // Esc, "Mégse": back to the categories; "Bezárás" on the start panel closes.
    void reject() override;

protected:
    void rendben() override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *startPanel();
    QWidget *cimadatokPanel();
    QWidget *altalanosPanel();
    QWidget *bizonylatPanel();
    QWidget *kezelesPanel();
    QWidget *nyomtatoPanel();
    QWidget *szinekPanel();

    QLineEdit *szovegMezo(const QString &kulcs, QWidget *szulo);
    QLineEdit *szamMezo(const QString &kulcs, QWidget *szulo);
    QComboBox *valasztoMezo(const QString &kulcs, const Valasztek &v, QWidget *szulo);
    QComboBox *betuMezo(const QString &kulcs, QWidget *szulo);
    QCheckBox *jeloloMezo(const QString &kulcs, const QString &felirat, QWidget *szulo);
    SzinMezo *szinMezo(const QString &kulcs, QWidget *szulo);

    void panelMutatas(std::optional<BeallitasKategoria> k);
    void kozepre();
    void betoltes(BeallitasKategoria k);
    void lapTipusValtas();
    void automataMentesValtas();
    void talcakToltese(const QString &kivalasztott);
    void mentesHelyValasztas();
    void szinValasztas(SzinMezo *mezo);
    void elonezet();
    QWidget *kulcsMezo(const QString &kulcs) const;

    Munkamenet &m_m;
    std::optional<BeallitasKategoria> m_aktualis;
    QWidget *m_start = nullptr;
    std::array<QWidget *, 6> m_panelek{};
    QRadioButton *m_enterNavigal = nullptr;
    QRadioButton *m_enterElfogad = nullptr;
    QCheckBox *m_automataNev = nullptr;
    QCheckBox *m_automataJogcim = nullptr;
    QCheckBox *m_automataSzoveg = nullptr;
    QLineEdit *m_mentesHely = nullptr;
    QHash<QComboBox *, const Valasztek *> m_valasztekok;
    bool m_betoltes = false;
};

} // namespace zsk
