#include "torzsimportform.h"
#include "tablazatsav.h"

#include "settings/szinsema.h"
#include "settings/sugotemak.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zsk {

namespace {
QLabel *figyelem(const QString &szoveg, QWidget *sz)
{
    auto *l = new QLabel(QStringLiteral("<b>FIGYELMEZTETÉS!</b><br>") + szoveg.toHtmlEscaped(), sz);
    l->setWordWrap(true);
    l->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    return l;
}
QLabel *cimke(const QString &szoveg, QWidget *sz)
{
    auto *l = new QLabel(szoveg, sz);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    return l;
}
} // namespace

TTorzsImportForm::TTorzsImportForm(Munkamenet &m, TorzsTabla tabla, QWidget *szulo)
    : AlapDialog(QString(), SugoTema(Sugo::TorzsadatImport), szulo), m_imp(m, tabla)
{
    setObjectName(QStringLiteral("TorzsImportForm"));
    cimBeallitas(m_imp.cim());
    rendbenGomb()->setText(QStringLiteral("&Tovább"));
    m_vissza = new QPushButton(QStringLiteral("&Vissza"), this);
    m_vissza->setObjectName(QStringLiteral("VisszaGomb"));
    gombsor()->insertWidget(1, m_vissza);
    connect(m_vissza, &QPushButton::clicked, this, [this] { vissza(); });

    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(18, 12, 18, 12);
    m_lapok = new QStackedWidget(torzs());
    l->addWidget(m_lapok);

    // 1. The file and the rows.
    auto *l1 = new QWidget(m_lapok);
    auto *v1 = new QVBoxLayout(l1);
    v1->addWidget(cimke(QStringLiteral("1. lépés: Táblázat megadása"), l1));
    v1->addWidget(figyelem(QStringLiteral("Az adatok beemelése előtt mindenképpen javasolt a program adatbázisáról biztonsági mentést készíteni, "
                                          "így később visszaállíthatja az eredeti állapotot!"), l1));
    v1->addWidget(new QLabel(QStringLiteral("A Tallózás gombra kattintva adja meg, mely Excel fájl-t szeretné importálni?"), l1));
    auto *fs = new QHBoxLayout;
    m_fajl = new QLineEdit(l1);
    m_fajl->setObjectName(QStringLiteral("FajlEdit"));
    m_fajl->setReadOnly(true);
    auto *tall = m_tallozas = new QPushButton(QStringLiteral("T&allózás"), l1);
    tall->setObjectName(QStringLiteral("TallozasGomb"));
    connect(tall, &QPushButton::clicked, this, [this] { tallozas(); });
    fs->addWidget(m_fajl);
    fs->addWidget(tall);
    v1->addLayout(fs);
    auto sorMezo = [l1](const QString &nev) {
        auto *e = new QLineEdit(l1);
        e->setObjectName(nev);
        e->setMaxLength(5);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,5}$")), e));
        e->setMaximumWidth(90);
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().toInt() <= 0) e->setText(QStringLiteral("1"));
        });
        return e;
    };
    auto *f1 = new QFormLayout;
    m_elso = sorMezo(QStringLiteral("ElsoSorEdit"));
    m_utolso = sorMezo(QStringLiteral("UtolsoSorEdit"));
    f1->addRow(QStringLiteral("A táblázat hányadik sorától induljon a beolvasás?"), m_elso);
    auto *megjegyzes = new QLabel(QStringLiteral("(Amennyiben a táblázat első sora fejlécet tartalmaz, úgy adja meg, hogy legalább a 2. sortól induljon a beolvasás!)"), l1);
    megjegyzes->setWordWrap(true);
    f1->addRow(megjegyzes);
    f1->addRow(QStringLiteral("A táblázat hányadik soráig tartson a beolvasás?"), m_utolso);
    v1->addLayout(f1);
    v1->addWidget(new QLabel(QStringLiteral("A folytatáshoz kattintson a Tovább gombra!"), l1));
    v1->addStretch();
    m_lapok->addWidget(l1);

    // 2. The column and the offering place.
    auto *l2 = new QWidget(m_lapok);
    auto *v2 = new QVBoxLayout(l2);
    v2->addWidget(cimke(QStringLiteral("2. lépés: Beállítások megadása"), l2));
    v2->addWidget(new QLabel(QStringLiteral("Adja meg, hogy a táblázat melyik oszlopában található a beemelni kívánt adat:"), l2));
    auto *os = new QHBoxLayout;
    os->addWidget(new QLabel(m_imp.oszlopCimke(), l2));
    m_oszlop = new QComboBox(l2);
    m_oszlop->setObjectName(QStringLiteral("OszlopCombo"));
    m_oszlop->addItems(TorzsImport::oszlopBetuk());
    os->addWidget(m_oszlop);
    os->addWidget(new QLabel(QStringLiteral("oszlopban"), l2));
    os->addStretch();
    v2->addLayout(os);
    v2->addWidget(new QLabel(QStringLiteral("A beemelni kívánt adatokat milyen típusú pénzmozgáshoz kívánja hozzárendelni?"), l2));
    auto *f2 = new QFormLayout;
    m_felajanlas = new QComboBox(l2);
    m_felajanlas->setObjectName(QStringLiteral("FelajanlasCombo"));
    m_felajanlas->addItems({QStringLiteral("Bevétel és kiadás esetén is látható"), QStringLiteral("Csak bevétel esetén látható"),
                            QStringLiteral("Csak kiadás esetén látható")});
    f2->addRow(QStringLiteral("Felajánlás helye:"), m_felajanlas);
    v2->addLayout(f2);
    v2->addStretch();
    m_lapok->addWidget(l2);

    // 3. The log of the read.
    auto *l3 = new QWidget(m_lapok);
    auto *v3 = new QVBoxLayout(l3);
    v3->addWidget(cimke(QStringLiteral("3. lépés: Táblázat adatainak ellenőrzése"), l3));
    v3->addWidget(figyelem(QStringLiteral("Amennyiben a program bármilyen hibát észlel, úgy a beolvasási folyamat végét követően módosítsa az Excel állományt "
                                          "a kiírt üzeneteknek megfelelően, majd ismételje meg ezt a funkciót!"), l3));
    v3->addWidget(new QLabel(QStringLiteral("Hibák, figyelmeztetések:"), l3));
    m_naplo = new QPlainTextEdit(l3);
    m_naplo->setObjectName(QStringLiteral("NaploEdit"));
    m_naplo->setReadOnly(true);
    v3->addWidget(m_naplo, 1);
    m_haladas3 = new QLabel(l3);
    m_haladas3->setObjectName(QStringLiteral("Haladas3"));
    v3->addWidget(m_haladas3);
    m_lapok->addWidget(l3);

    // 4. The preview.
    auto *l4 = new QWidget(m_lapok);
    auto *v4 = new QVBoxLayout(l4);
    v4->addWidget(cimke(QStringLiteral("4. lépés: Beemelni kívánt adatok megtekintése (előnézet)"), l4));
    m_haladas4 = new QLabel(l4);
    m_haladas4->setObjectName(QStringLiteral("Haladas4"));
    v4->addWidget(m_haladas4);
    v4->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(m_imp.elonezetCim()), l4));
    m_elonezet = new QListWidget(l4);
    m_elonezet->setObjectName(QStringLiteral("ElonezetLista"));
    v4->addWidget(m_elonezet, 1);
    m_lapok->addWidget(l4);

    m_sav = new TablazatOlvasasSav(torzs());
    l->addWidget(m_sav);

    const TorzsImport::Beallitasok b = m_imp.betoltes();
    m_elso->setText(QString::number(b.elsoSor));
    m_utolso->setText(QString::number(b.utolsoSor));
    m_oszlop->setCurrentIndex(std::max(0, m_oszlop->findText(b.oszlop)));
    m_felajanlas->setCurrentIndex(b.felajanlas);
    setMinimumSize(720, 480);
    enterNavigacioBeallitas(m.enterNavigacio);
    lapra(0);
    tall->setFocus();
}

int TTorzsImportForm::lap() const { return m_lapok->currentIndex(); }

void TTorzsImportForm::fajlBeallitas(const QString &ut) { m_fajl->setText(ut); }

void TTorzsImportForm::lapra(int lap)
{
    m_lapok->setCurrentIndex(lap);
    m_vissza->setVisible(lap > 0);
}

TorzsImport::Beallitasok TTorzsImportForm::beallitasok() const
{
    return {m_fajl->text(), std::max(1, m_elso->text().toInt()), std::max(1, m_utolso->text().toInt()), m_oszlop->currentText(),
            m_felajanlas->currentIndex()};
}

void TTorzsImportForm::tallozas()
{
    const QString ut = QFileDialog::getOpenFileName(this, QStringLiteral("Fájlnév megadása"), m_imp.utolsoMappa(),
                                                    QStringLiteral("Excel fájlok (*.xls *.xlsx *.ods)"));
    if (ut.isEmpty()) return;
    m_imp.mappaMentes(ut);
    m_fajl->setText(ut);
}

void TTorzsImportForm::elonezetFrissites()
{
    m_elonezet->clear();
    for (const auto &s : m_imp.elonezet()) m_elonezet->addItem(s.megnevezes);
    m_haladas4->setText(m_imp.elonezet().empty() ? QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!")
                                                 : QString::number(m_imp.elonezet().size()) + QStringLiteral(" sor megtekintése:"));
}

void TTorzsImportForm::rendben()
{
    if (m_elfoglalt) return;
    rendbenGomb()->setFocus();
    switch (lap()) {
    case 0: {
        // The workbook is read here, once; the window paints and the read can be cancelled meanwhile.
        QString h;
        m_elfoglalt = true;
        m_sav->futtatas({m_lapok, rendbenGomb(), m_vissza, megseGomb()},
                        [&] { h = m_imp.fajlEllenorzes(m_fajl->text(), &m_sav->olvasas()); });
        m_elfoglalt = false;
        if (!h.isEmpty()) {
            Figyelmeztetes(h);
            m_tallozas->setFocus();
            return;
        }
        if (m_sav->olvasas().megszakitva()) {
            m_tallozas->setFocus();
            return;
        }
        lapra(1);
        m_oszlop->setFocus();
        return;
    }
    case 1: {
        const QString h = m_imp.oszlopEllenorzes(m_oszlop->currentText());
        if (!h.isEmpty()) {
            Figyelmeztetes(h);
            m_oszlop->setFocus();
            return;
        }
        m_imp.mentes(beallitasok());
        lapra(2);
        m_elfoglalt = true;
        const bool ok = m_imp.beolvasas(beallitasok(), [this](const QString &s) {
            m_haladas3->setText(s);
            m_haladas3->repaint();
        });
        m_elfoglalt = false;
        m_naplo->setPlainText(m_imp.naplo().join(u'\n'));
        if (!ok) {
            lapra(0);
            return;
        }
        if (m_imp.naplo().isEmpty()) {
            elonezetFrissites();
            lapra(3);
        }
        return;
    }
    case 2:
        if (!m_imp.naplo().isEmpty()
            && !Kerdes(QStringLiteral("A feltárt hibák ellenére biztos benne, hogy folytatja az adatok beemelését?\r(Ez hiányos importálást eredményezhet!)"),
                       QStringLiteral("Kérdés")))
            return;
        elonezetFrissites();
        lapra(3);
        return;
    default: {
        if (m_imp.elonezet().empty()) {
            Figyelmeztetes(QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
            return;
        }
        if (!Kerdes(QStringLiteral("Biztos benne, hogy a táblázatban szereplő adatokat szeretné beemelni a nyilvántartásba?\r"
                                   "(Figyelem: A művelet nem visszavonható!)"),
                    QStringLiteral("Kérdés")))
            return;
        m_elfoglalt = true;
        const int db = m_imp.beemeles([this](const QString &s) {
            m_haladas4->setText(s);
            m_haladas4->repaint();
        });
        m_elfoglalt = false;
        if (db < 0) return;
        Tajekoztatas(QStringLiteral("Az adatok beemelése befejeződött!"));
        accept();
    }
    }
}

void TTorzsImportForm::vissza()
{
    if (m_elfoglalt || lap() == 0) return;
    lapra(lap() - 1);
}

void TTorzsImportForm::reject()
{
    // Esc while the workbook is read ends the read, not the wizard.
    if (m_sav->fut()) {
        m_sav->megszakitas();
        return;
    }
    if (m_elfoglalt) return;
    AlapDialog::reject();
}

} // namespace zsk
