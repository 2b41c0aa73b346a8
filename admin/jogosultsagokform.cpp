/*
 * Shows the rights editor as a dialog: the company chooser, the group for copying rights, two tabs
 * of boxes generated from JogCsoportok, and the list of cash desks. The widgets only mirror
 * m_szerk: a click is passed to it, and megjelenites() copies its state back after a load, a copy
 * or a bulk change. m_frissul is raised during that copying so the widgets' own signals are not
 * taken for user edits. The constructor connects the company chooser only after the first company
 * has been loaded.
 */
#include "jogosultsagokform.h"

#include "felhasznalok.h"

#include "db/munkamenet.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

TJogosultsagokForm::TJogosultsagokForm(Munkamenet &m, int felhasznaloId, const QString &teljesNev, QWidget *szulo)
    : AlapDialog(QStringLiteral("Jogosultságok"), SugoTema(Sugo::FelhasznalokJogosultsag), szulo)
    , m_m(m)
    , m_szerk(m.modul, felhasznaloId, m.be.cegId)
{
    setObjectName(QStringLiteral("JogosultsagokForm"));
    cimBeallitas(QStringLiteral("Jogosultságok (") + teljesNev + u')');
    setWindowTitle(QStringLiteral("Jogosultságok"));
    // The early return leaves the widgets below uncreated and their signals unconnected.
    // m_megnyithato is set to true only at the end of the constructor, and rendben checks it
    // before saving.
    if (!FelhasznaloKezelesEngedelyezett(m.be)) {
        // Shown by mistake all the same, it closes at once without having read anything.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    rendbenGomb()->setText(QStringLiteral("&Mentés"));
    auto *teljes = new QPushButton(QStringLiteral("&Teljes jog"), this);
    teljes->setObjectName(QStringLiteral("TeljesJogGomb"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one and grant
    // everything. The other extra buttons switch it off for the same reason.
    teljes->setAutoDefault(false);
    gombsor()->insertWidget(0, teljes);
    gombsor()->insertWidget(1, new QLabel(QStringLiteral("[ Alt+T ]"), this));

    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(14, 10, 14, 10);
    // Makes a box and registers it under its code, the key megjelenites uses to set its tick. A
    // code must therefore appear once only: a second box would replace the first in the map, and
    // the first would no longer be refreshed.
    auto doboz = [this](const QString &kod, const QString &felirat, QWidget *szulo) {
        auto *d = new QCheckBox(felirat, szulo);
        d->setObjectName(kod);
        m_dobozok.insert(kod, d);
        // toggled also fires on setChecked, hence the m_frissul test.
        connect(d, &QCheckBox::toggled, this, [this, kod](bool be) {
            if (!m_frissul) m_szerk.beallitas(kod, be);
        });
        return d;
    };

    // Company and copy groups side by side.
    auto *felso = new QHBoxLayout;
    auto *cegCsoport = new QGroupBox(QStringLiteral("Cég kiválasztása"), torzs());
    cegCsoport->setObjectName(QStringLiteral("CegCsoport"));
    auto *cf = new QFormLayout(cegCsoport);
    m_ceg = new QComboBox(cegCsoport);
    m_ceg->setObjectName(QStringLiteral("CegCombo"));
    m_ceg->setMinimumWidth(220);
    cf->addRow(QStringLiteral("Cégnév:"), m_ceg);
    // This code is in no JogCsoport, so its box is made here; through m_dobozok it is refreshed
    // like the others.
    cf->addRow(doboz(QStringLiteral("CEG_BELEPES"), QStringLiteral("Belépés engedélyezve"), cegCsoport));
    felso->addWidget(cegCsoport, 1);
    m_masolasCsoport = new QGroupBox(QStringLiteral("Beállítások átvétele felhasználó és cégnév alapján"), torzs());
    m_masolasCsoport->setObjectName(QStringLiteral("MasolasCsoport"));
    auto *mf = new QGridLayout(m_masolasCsoport);
    m_forrasFelhasznalo = new QComboBox(m_masolasCsoport);
    m_forrasFelhasznalo->setObjectName(QStringLiteral("ForrasFelhasznaloCombo"));
    m_forrasCeg = new QComboBox(m_masolasCsoport);
    m_forrasCeg->setObjectName(QStringLiteral("ForrasCegCombo"));
    auto *atvet = new QPushButton(QStringLiteral("&Átvét"), m_masolasCsoport);
    atvet->setObjectName(QStringLiteral("AtvetGomb"));
    atvet->setAutoDefault(false);
    mf->addWidget(new QLabel(QStringLiteral("Felhasználó:"), m_masolasCsoport), 0, 0);
    mf->addWidget(m_forrasFelhasznalo, 0, 1);
    mf->addWidget(new QLabel(QStringLiteral("Cégnév:"), m_masolasCsoport), 1, 0);
    mf->addWidget(m_forrasCeg, 1, 1);
    mf->addWidget(atvet, 1, 2);
    mf->setColumnStretch(1, 1);
    felso->addWidget(m_masolasCsoport, 1);
    l->addLayout(felso);

    m_fulek = new QTabWidget(torzs());
    m_fulek->setObjectName(QStringLiteral("Fulek"));
    auto *fo = new QWidget(m_fulek);
    auto *torzsadat = new QWidget(m_fulek);
    m_fulek->addTab(fo, QStringLiteral("Főbb funkciók [ Alt+F ]"));
    m_fulek->addTab(torzsadat, QStringLiteral("Törzsadatok, beállítások [ Alt+B ]"));
    l->addWidget(m_fulek, 1);

    auto *foL = new QHBoxLayout(fo);
    auto *bal = new QVBoxLayout;
    auto *tdL = new QGridLayout(torzsadat);
    int tdSzam = 0;
    for (const JogCsoport &cs : JogCsoportok()) {
        auto *g = new QGroupBox(cs.nev, cs.ful == 0 ? fo : torzsadat);
        auto *gl = new QGridLayout(g);
        int sor = 0;
        if (!cs.dobozok.empty() && !cs.dobozok.front().racsSor.isEmpty()) {
            // Column 0 is kept for the row captions, so the headings start at column 1 and the
            // boxes begin in row 1.
            for (int o = 0; o < int(ZsebkasszaRacsOszlopok().size()); ++o) {
                auto *c = new QLabel(ZsebkasszaRacsOszlopok()[o], g);
                c->setAlignment(Qt::AlignCenter);
                gl->addWidget(c, 0, o + 1);
            }
            sor = 1;
        }
        // Remembers which grid row is being filled. In the voucher group the five grid rows take
        // layout rows 1 to 5, with "B" in column 1 and "K" in column 2; the first captioned box
        // then moves to row 6 and the next to row 7.
        QString utolsoRacsSor;
        for (const JogDoboz &d : cs.dobozok) {
            if (d.racsSor.isEmpty()) {
                // The captioned boxes after the grid start on a row of their own.
                if (!utolsoRacsSor.isEmpty()) {
                    ++sor;
                    utolsoRacsSor.clear();
                }
                gl->addWidget(doboz(d.kod, d.felirat, g), sor++, 0, 1, 3);
                continue;
            }
            // A changed caption opens a new layout row; the second box of the same row finds it
            // unchanged and lands beside the first.
            if (d.racsSor != utolsoRacsSor) {
                if (!utolsoRacsSor.isEmpty()) ++sor;
                utolsoRacsSor = d.racsSor;
                gl->addWidget(new QLabel(d.racsSor, g), sor, 0);
            }
            QCheckBox *c = doboz(d.kod, QString(), g);
            c->setToolTip(d.racsSor + QStringLiteral(" – ") + ZsebkasszaRacsOszlopok()[d.racsOszlop]);
            gl->addWidget(c, sor, d.racsOszlop + 1, Qt::AlignCenter);
        }
        // The empty row after the last one takes the spare height, which keeps the boxes together
        // at the top.
        gl->setRowStretch(gl->rowCount(), 1);
        if (cs.ful == 0) {
            bal->addWidget(g);
        } else {
            // Three groups to a row: the fourth, with tdSzam = 3, goes to row 1, column 0.
            tdL->addWidget(g, tdSzam / 3, tdSzam % 3);
            ++tdSzam;
        }
    }
    bal->addStretch();
    foL->addLayout(bal, 3);

    auto *penztarCsoport = new QGroupBox(QStringLiteral("Engedélyezett pénztárak"), fo);
    penztarCsoport->setObjectName(QStringLiteral("PenztarCsoport"));
    auto *pl = new QVBoxLayout(penztarCsoport);
    m_penztarak = new QListWidget(penztarCsoport);
    m_penztarak->setObjectName(QStringLiteral("PenztarLista"));
    pl->addWidget(m_penztarak, 1);
    auto *pg = new QHBoxLayout;
    auto *mind = new QPushButton(QStringLiteral("Mind kijelöl"), penztarCsoport);
    mind->setObjectName(QStringLiteral("MindKijelolGomb"));
    mind->setAutoDefault(false);
    auto *inverz = new QPushButton(QStringLiteral("Inverz"), penztarCsoport);
    inverz->setObjectName(QStringLiteral("InverzGomb"));
    inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
    inverz->setAutoDefault(false);
    pg->addWidget(mind);
    pg->addWidget(inverz);
    pl->addLayout(pg);
    foL->addWidget(penztarCsoport, 2);

    connect(m_penztarak, &QListWidget::itemChanged, this, [this](QListWidgetItem *e) {
        // The list row doubles as the index into the editor's desk vector. That holds because
        // megjelenites adds the items in vector order; sorting the widget would tick the wrong
        // desks.
        if (!m_frissul) m_szerk.penztarBeallitas(size_t(m_penztarak->row(e)), e->checkState() == Qt::Checked);
    });
    // The editor sends no signals, so each bulk change has to be followed by megjelenites().
    connect(mind, &QPushButton::clicked, this, [this] {
        m_szerk.mindKijelol();
        megjelenites();
    });
    connect(inverz, &QPushButton::clicked, this, [this] {
        m_szerk.inverz();
        megjelenites();
    });
    connect(teljes, &QPushButton::clicked, this, [this] {
        m_szerk.teljesJog();
        megjelenites();
    });
    connect(atvet, &QPushButton::clicked, this, [this] { atvetel(); });
    // The tab captions contain no mnemonic, so the keys they advertise are set up here. The
    // init-capture i = i copies the value, since C++17 lambdas cannot capture a structured binding
    // by name.
    for (auto [k, i] : {std::pair{Qt::ALT | Qt::Key_F, 0}, std::pair{Qt::ALT | Qt::Key_B, 1}}) {
        auto *s = new QShortcut(QKeySequence(k), this);
        connect(s, &QShortcut::activated, this, [this, i = i] { m_fulek->setCurrentIndex(i); });
    }

    // Opening: the current company (or the first), then the copy lists.
    const auto cegek = m_szerk.cegek();
    m_frissul = true;
    for (const auto &c : cegek) {
        m_ceg->addItem(c.nev, c.id);
        m_forrasCeg->addItem(c.nev, c.id);
    }
    for (const auto &f : m_szerk.forrasFelhasznalok()) m_forrasFelhasznalo->addItem(f.nev, f.id);
    const int i = m_ceg->findData(m.be.cegId);
    // findData gives -1 when the current company is not in the list; the first one is taken then,
    // or none if the list is empty.
    m_ceg->setCurrentIndex(i >= 0 ? i : (cegek.empty() ? -1 : 0));
    // A single choice is preselected and locked. Otherwise the selection is cleared, because a
    // combo box selects its first item by itself, and the source should be picked on purpose.
    for (QComboBox *c : {m_forrasFelhasznalo, m_forrasCeg}) {
        const bool egy = c->count() == 1;
        c->setCurrentIndex(egy ? 0 : -1);
        c->setEnabled(!egy);
    }
    // With one user and one company there is nothing to choose, so the whole group is hidden.
    m_masolasCsoport->setVisible(m_forrasFelhasznalo->isEnabled() || m_forrasCeg->isEnabled());
    m_frissul = false;
    if (m_ceg->currentIndex() >= 0) m_szerk.betoltes(m_ceg->currentData().toInt());
    // No company at all (all deleted meanwhile): nothing that could be saved.
    rendbenGomb()->setEnabled(m_szerk.cegId() != 0);
    megjelenites();
    // Connected only now, so that filling the box and selecting the first company above do not run
    // cegValtozott.
    connect(m_ceg, &QComboBox::currentIndexChanged, this, [this] { cegValtozott(); });

    enterNavigacioBeallitas(m.enterNavigacio);
    m_fulek->setCurrentIndex(0);
    m_ceg->setFocus();
    m_megnyithato = true;
}

void TJogosultsagokForm::megjelenites()
{
    // Without the flag, setChecked and the new list items would report back as edits and mark
    // freshly loaded rights as changed, and the next company switch would ask about saving them.
    m_frissul = true;
    for (auto it = m_dobozok.cbegin(); it != m_dobozok.cend(); ++it) it.value()->setChecked(m_szerk.engedelyezett(it.key()));
    m_penztarak->clear();
    for (const JogPenztar &p : m_szerk.penztarak()) {
        auto *e = new QListWidgetItem(p.nev, m_penztarak);
        e->setData(Qt::UserRole, p.kulcs);
        e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
        // A list item shows a check box only once a check state has been set, so unticked desks
        // need an explicit value too.
        e->setCheckState(p.kijelolt ? Qt::Checked : Qt::Unchecked);
    }
    m_frissul = false;
}

void TJogosultsagokForm::cegValtozott()
{
    if (m_frissul) return;
    // The combo box has already moved when this runs, so a refusal has to be undone by selecting
    // the loaded company again. The ticks on screen are left alone, since megjelenites is skipped.
    if (!m_szerk.cegValasztas(m_ceg->currentData().toInt())) {
        // The changes could not be saved: the chooser stays on the loaded company.
        m_frissul = true;
        m_ceg->setCurrentIndex(m_ceg->findData(m_szerk.cegId()));
        m_frissul = false;
        return;
    }
    megjelenites();
}

void TJogosultsagokForm::atvetel()
{
    // No selection becomes 0, which masolas answers with its own message and false; the screen
    // then stays as it is.
    const int felh = m_forrasFelhasznalo->currentIndex() >= 0 ? m_forrasFelhasznalo->currentData().toInt() : 0;
    const int ceg = m_forrasCeg->currentIndex() >= 0 ? m_forrasCeg->currentData().toInt() : 0;
    if (m_szerk.masolas(felh, ceg)) megjelenites();
}

void TJogosultsagokForm::rendben()
{
    if (!m_megnyithato) return;
    rendbenGomb()->setFocus();
    // After a failed save the dialog stays open with its ticks, and mentes has already told the
    // user why.
    if (m_szerk.mentes()) accept();
}

} // namespace zsk
