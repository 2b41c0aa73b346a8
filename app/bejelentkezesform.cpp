/*
 * Shows one of two screens, chosen by the mode given to the constructor: login fields or a company
 * list. rendben() passes the input to BejelentkezesLogika, which shows the messages and fills the
 * session, and the dialog is accepted only when that returns true.
 */
#include "bejelentkezesform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zsk {

BejelentkezesForm::BejelentkezesForm(Munkamenet &m, BejelentkezesMod mod, QWidget *szulo)
    : AlapDialog(mod == BejelentkezesMod::Felhasznalo ? QStringLiteral("Bejelentkezés") : QStringLiteral("Cég kiválasztása"),
                 QString(), szulo)
    , m_m(m)
    , m_logika(m, mod)
{
    setObjectName(QStringLiteral("BejelentkezesForm"));
    auto *l = new QFormLayout(torzs());
    l->setContentsMargins(24, 18, 24, 18);
    l->setVerticalSpacing(10);
    if (mod == BejelentkezesMod::Felhasznalo) {
        m_login = new QLineEdit(m_logika.kezdoLogin(), torzs());
        m_login->setObjectName(QStringLiteral("FelhasznaloEdit"));
        m_login->setMaxLength(30);
        m_jelszo = new QLineEdit(torzs());
        m_jelszo->setObjectName(QStringLiteral("JelszoEdit"));
        m_jelszo->setMaxLength(30);
        m_jelszo->setEchoMode(QLineEdit::Password);
        l->addRow(QStringLiteral("Felhasználónév:"), m_login);
        l->addRow(QStringLiteral("Jelszó:"), m_jelszo);
        setMinimumWidth(420);
        // The login name is already filled in, so typing starts at the password.
        m_jelszo->setFocus();
    } else {
        m_cegek = new QListWidget(torzs());
        m_cegek->setObjectName(QStringLiteral("CegekLista"));
        const auto cegek = BelephetoCegek(m.rendszer(), m.be.felhasznaloId);
        const int kezdo = m_logika.kezdoCeg(cegek);
        for (const auto &[id, nev] : cegek) {
            auto *e = new QListWidgetItem(nev, m_cegek);
            // rendben() reads the company ID from the row, so the shown name plays no part in the
            // choice.
            e->setData(Qt::UserRole, id);
            if (id == kezdo) m_cegek->setCurrentItem(e);
        }
        // With nothing remembered no row stays selected; OK then sends 0 and cegRendben() asks for
        // a choice.
        if (kezdo == 0) m_cegek->clearSelection();
        l->addRow(new QLabel(QStringLiteral("Cégek listája:"), torzs()));
        l->addRow(m_cegek);
        connect(m_cegek, &QListWidget::itemDoubleClicked, this, [this] { rendben(); });
        setMinimumSize(460, 380);
        m_cegek->setFocus();
    }
    enterNavigacioBeallitas(m.enterNavigacio);
}

void BejelentkezesForm::rendben()
{
    rendbenGomb()->setFocus();
    // m_login is created in user mode alone, so a null pointer here means the company list is
    // showing.
    if (m_login) {
        if (m_logika.felhasznaloRendben(m_login->text(), m_jelszo->text())) {
            accept();
        } else {
            m_login->setFocus();
        }
        return;
    }
    const QList<QListWidgetItem *> kivalasztott = m_cegek->selectedItems();
    if (m_logika.cegRendben(kivalasztott.isEmpty() ? 0 : kivalasztott.first()->data(Qt::UserRole).toInt())) accept();
}

} // namespace zsk
