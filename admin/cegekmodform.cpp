/*
 * Edits a company's name in a dialog and, for a new company, offers to copy chosen kinds of data
 * from another one. The ID decides the use: 0 builds the copy group if there is a company to copy
 * from, other values load the stored record into m_adatok. On OK the fields go into m_adatok and a
 * CegMasolas, and m_szerk saves them. The window closes on success and stays open on failure.
 */
#include "cegekmodform.h"

#include "settings/letiltas.h"
#include "settings/varakozo.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

TCegekModForm::TCegekModForm(AdatModul &m, int id, bool enterNavigacio, QWidget *szulo)
    : AlapDialog(id == 0 ? QStringLiteral("Új cég rögzítése") : QStringLiteral("Cég módosítása"), SugoTema(Sugo::CegekRogzites), szulo)
    , m_szerk(m)
{
    setObjectName(QStringLiteral("CegekModForm"));
    rendbenGomb()->setText(QStringLiteral("&Mentés"));
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(20, 16, 20, 16);
    auto *nevSor = new QFormLayout;
    m_nev = new QLineEdit(torzs());
    m_nev->setObjectName(QStringLiteral("CegnevEdit"));
    m_nev->setMaxLength(100);
    m_nev->setMinimumWidth(360);
    nevSor->addRow(QStringLiteral("Cég neve:"), m_nev);
    l->addLayout(nevSor);

    if (id != 0) {
        const auto c = m_szerk.betoltes(id);
        if (!c) {
            m_betoltve = false;
            // The constructor runs before the dialog is shown, so a reject() made here would have
            // nothing to close. The timer delays it until an event loop runs; m_betoltve already
            // tells the caller.
            QTimer::singleShot(1, this, &QDialog::reject);
        } else {
            m_adatok = *c;
            m_nev->setText(c->cegnev);
        }
    } else {
        const auto cegek = m_szerk.cegek();
        // With no company to copy from, the group is not built and m_atvetel and its companions
        // stay null. The same holds when modifying, so code using them must test m_atvetel first.
        if (!cegek.empty()) {
            m_csoport = new QGroupBox(torzs());
            m_csoport->setObjectName(QStringLiteral("MasolasCsoport"));
            auto *g = new QVBoxLayout(m_csoport);
            m_atvetel = new QCheckBox(QStringLiteral("Adatok átvétele másik cégből"), m_csoport);
            m_atvetel->setObjectName(QStringLiteral("AtvetelCheck"));
            g->addWidget(m_atvetel);
            auto *fs = new QFormLayout;
            m_forras = new QComboBox(m_csoport);
            m_forras->setObjectName(QStringLiteral("ForrasCombo"));
            for (const auto &c : cegek) m_forras->addItem(c.cegnev, c.id);
            fs->addRow(QStringLiteral("Cég neve:"), m_forras);
            g->addLayout(fs);
            g->addWidget(new QLabel(QStringLiteral("Átvenni kívánt adatok"), m_csoport));
            auto doboz = [&](const char *felirat, const char *nev) {
                auto *c = new QCheckBox(QString::fromUtf8(felirat), m_csoport);
                c->setObjectName(QString::fromLatin1(nev));
                g->addWidget(c);
                return c;
            };
            m_penztarak = doboz("Pénztárak", "PenztarakCheck");
            m_arfolyamok = doboz("Árfolyamok", "ArfolyamokCheck");
            m_ugyfel = doboz("Törzsadatok - Nevek", "UgyfelCheck");
            m_jogcim = doboz("Törzsadatok - Jogcímek", "JogcimCheck");
            m_szoveg = doboz("Törzsadatok - Szövegtörzs", "SzovegtorzsCheck");
            m_beallitasok = doboz("Beállítások", "BeallitasokCheck");
            l->addWidget(m_csoport);
            connect(m_atvetel, &QCheckBox::toggled, this, [this] { engedelyezes(); });
            // toggled is emitted on a change, so the starting unticked state has to be applied by
            // hand.
            engedelyezes();
        }
    }
    l->addStretch();
    enterNavigacioBeallitas(enterNavigacio);
    m_nev->setFocus();
}

void TCegekModForm::engedelyezes()
{
    const bool be = m_atvetel && m_atvetel->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_forras, m_penztarak, m_arfolyamok, m_ugyfel, m_jogcim, m_szoveg, m_beallitasok})
        if (w) w->setEnabled(be);
}

void TCegekModForm::rendben()
{
    rendbenGomb()->setFocus();
    m_adatok.cegnev = m_nev->text();
    CegMasolas masolas;
    if (m_atvetel && m_atvetel->isChecked()) {
        masolas.be = true;
        masolas.forrasCegId = m_forras->currentData().toInt();
        masolas.penztarak = m_penztarak->isChecked();
        masolas.arfolyamok = m_arfolyamok->isChecked();
        masolas.ugyfel = m_ugyfel->isChecked();
        masolas.jogcim = m_jogcim->isChecked();
        masolas.szovegtorzs = m_szoveg->isChecked();
        masolas.beallitasok = m_beallitasok->isChecked();
    }
    bool ok;
    {
        // Locals are destroyed in reverse order, so the inner block ends varakozo and then l
        // before the result is handled. The progress function refers to varakozo and is valid only
        // inside this block.
        Letiltas l(this);
        TVarakozoForm varakozo(this);
        ok = m_szerk.mentes(m_adatok, masolas, varakozo.allapotSor(), [&varakozo](int e, int max) { varakozo.folyamat(e, max); });
    }
    // The name is read back from m_adatok, so the field shows what was passed through mentes(),
    // also when saving failed and the window stays open.
    m_nev->setText(m_adatok.cegnev);
    if (ok) accept();
}

} // namespace zsk
