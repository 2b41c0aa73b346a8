#pragma once
// The frame the import wizards share: four pages with "&Tovább", "&Vissza" and
// "Mégse"; page 1 takes the workbook and the row range and reads the file
// (busy strip with cancel); page 3 shows the log of the read; page 4 the
// preview; the import itself. A wizard fills page 2 and the preview, and
// supplies its rules through the hooks below.

#include "settings/ablakkeret.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QVBoxLayout;

namespace zsk {

class TablazatOlvasas;
class TablazatOlvasasSav;

class TImportVarazslo : public AlapDialog {
    Q_OBJECT
public:
    using Haladas = std::function<void(const QString &)>;

    int lap() const;
    // The file chosen on page 1 (the browse dialog sets it; tests may too).
    void fajlBeallitas(const QString &ut);
    // The strip shown while the workbook is read.
    TablazatOlvasasSav *olvasasSav() const { return m_sav; }

protected:
    TImportVarazslo(const QString &cim, const QString &sugoTema, QWidget *szulo);

    // Page 2 below its title, and page 4 below its progress line.
    QVBoxLayout *masodikLap() const { return m_lap2; }
    QVBoxLayout *negyedikLap() const { return m_lap4; }
    QWidget *lapWidget(int lap) const;
    // Page 1's fields.
    QString fajl() const;
    int elsoSor() const;
    int utolsoSor() const;
    void sorokBeallitasa(int elso, int utolso);
    // Shows the first page; call at the end of the subclass's constructor.
    void inditas();

    // Page 1: reads the workbook through `o`; the message, empty when it may go on.
    virtual QString fajlOlvasas(const QString &ut, TablazatOlvasas &o) = 0;
    virtual QString utolsoMappa() const = 0;
    virtual void mappaMentes(const QString &fajl) = 0;
    // Page 2 shown: the control that takes the focus.
    virtual QWidget *masodikLapFokusz() = 0;
    // Page 2 "&Tovább": checks (message shown, focus set, false) and stores the settings.
    virtual bool beallitasokMentese() = 0;
    // Reads the rows; false when the file cannot be read (message shown).
    virtual bool beolvasas(const Haladas &haladas) = 0;
    virtual QStringList naplo() const = 0;
    // Fills the preview; the number of rows to import.
    virtual int elonezetFrissites() = 0;
    virtual QString beemelesKerdes() const = 0;
    // Imports the preview; false after its own message.
    virtual bool beemeles(const Haladas &haladas) = 0;
    // A page was shown.
    virtual void lapValtas(int /*lap*/) {}

    void rendben() override; // "&Tovább"
    void reject() override;

private:
    void vissza();
    void tallozas();
    void lapra(int lap);
    void elonezetre();

    bool m_elfoglalt = false;
    int m_elonezetDarab = 0;
    QStackedWidget *m_lapok = nullptr;
    QPushButton *m_vissza = nullptr;
    QPushButton *m_tallozas = nullptr;
    TablazatOlvasasSav *m_sav = nullptr;
    QLineEdit *m_fajl = nullptr;
    QLineEdit *m_elso = nullptr;
    QLineEdit *m_utolso = nullptr;
    QVBoxLayout *m_lap2 = nullptr;
    QVBoxLayout *m_lap4 = nullptr;
    QPlainTextEdit *m_naplo = nullptr;
    QLabel *m_haladas3 = nullptr;
    QLabel *m_haladas4 = nullptr;
};

} // namespace zsk
