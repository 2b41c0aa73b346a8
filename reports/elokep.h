#pragma once
// The print preview shared by every printout of the run.

#include "nyomtatas.h"
#include "riport.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zsk {

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(QWidget *szulo = nullptr);

    // Prepares the report (zoom of its orientation, pages, empty page
    // selection) and shows it modally. Accepted when it was printed.
    int megjelenites(Riport &r, int mod = 0);

    Riport *riport() const { return m_riport; }
    int aktualisOldal() const { return m_oldal; }
    int oldalakSzama() const { return int(m_oldalak.size()); }
    const std::vector<RiportOldal> &oldalak() const { return m_oldalak; }
    const QString &oldalValasztas() const { return m_oldalValasztas; }
    const Nagyitas &nagyitasAllapot() const { return m_nagyitas; }
    int tenylegesNagyitas() const;
    // The page as it is shown.
    const QImage &oldalKep() const { return m_kep; }

    // The buttons' actions.
    void elsoOldal();
    void elozoOldal();
    void kovetkezoOldal();
    void utolsoOldal();
    void igazitHossz();
    void igazitSzel();
    void nagyitas();
    void kicsinyites();
    void beallitasok();
    void pdfKeszites();
    void nyomtatas();

    void done(int r) override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void generalas();
    void lapozas(int oldal);
    void megjelenitesFrissites();
    QPushButton *gomb(const QString &nev, const QString &felirat, const QString &tipp);

    Riport *m_riport = nullptr;
    std::vector<RiportOldal> m_oldalak;
    int m_oldal = 1;
    QString m_oldalValasztas;
    Nagyitas m_nagyitas;
    QImage m_kep;
    int m_kepNagyitas = 0;
    int m_kepOldal = 0;

    QScrollArea *m_terulet = nullptr;
    QLabel *m_lap = nullptr;
    QLabel *m_oldalJelzo = nullptr;
    QLabel *m_nagyitasJelzo = nullptr;
    QPushButton *m_nyomtatas = nullptr;
};

// The one preview of the run, made on first use.
TPreviewForm &Elokep();
// Frees the preview; the program calls it before it ends.
void ElokepTorles();

// The end of every printout: the stored printer settings go onto the report
// and the preview shows it. True when the report was printed.
bool RiportElokep(Riport &r);

} // namespace zsk
