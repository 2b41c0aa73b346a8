/*
 * Asks the administrator for a target server, login and data folder, then moves the whole
 * installation there and reports progress in the same window. Every edit of the server text
 * resolves the typed fields into connection parameters, and the engine found there decides which
 * other fields are open. Confirming runs the copy through TelepitesAthelyezes with a progress
 * callback, after one question, and asks again before databases already on the target are
 * replaced. Only a successful move leads to the offer to switch this computer's settings. A
 * running flag blocks a second start and closing while the copy works.
 */
#include "athelyezesform.h"
#include "kiszolgalojogok.h"

#include "db/hiba.h"
#include "db/uzenet.h"
#include "settings/sugotemak.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zsk {

TAthelyezesForm::TAthelyezesForm(const KapcsolatAdatok &forras, bool enterNavigacio, QWidget *szulo)
    : AlapDialog(QStringLiteral("Áthelyezés másik adatbázisba"), SugoTema(Sugo::Athelyezes), szulo)
    , m_forras(forras)
{
    setObjectName(QStringLiteral("AthelyezesForm"));
    rendbenGomb()->setText(QStringLiteral("Á&thelyezés"));
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(20, 16, 20, 16);
    const QString most = forras.szerver.motor == Motor::Sqlite
        ? QStringLiteral("beépített adatbázis (%1)").arg(QDir::toNativeSeparators(forras.adatmappa))
        : QStringLiteral("PostgreSQL kiszolgáló: %1").arg(forras.szerver.szoveg);
    auto *forrasCimke = new QLabel(QStringLiteral("A telepítés adatai most itt vannak: ") + most, torzs());
    forrasCimke->setWordWrap(true);
    l->addWidget(forrasCimke);

    auto *f = new QFormLayout;
    // The caption is decoded as UTF-8 because captions hold accented letters; the object name is
    // plain ASCII.
    auto mezo = [&](const char *felirat, const char *nev) {
        auto *e = new QLineEdit(torzs());
        e->setObjectName(QString::fromLatin1(nev));
        e->setMinimumWidth(320);
        f->addRow(QString::fromUtf8(felirat), e);
        return e;
    };
    m_szerver = mezo("Szerver:", "SzerverEdit");
    m_felhasznalo = mezo("Felhasználó:", "FelhasznaloEdit");
    m_jelszo = mezo("Jelszó:", "JelszoEdit");
    m_jelszo->setEchoMode(QLineEdit::Password);
    m_adatmappa = mezo("Adatmappa:", "AdatmappaEdit");
    l->addLayout(f);
    m_cel = new QLabel(torzs());
    m_cel->setObjectName(QStringLiteral("CelCimke"));
    l->addWidget(m_cel);
    // The default target is the other engine.
    if (forras.szerver.motor == Motor::Sqlite) {
        // "sa" is what AthelyezesCelAdatok fills in for an empty login, so it is not shown as if
        // it had been typed; another login is offered as it is.
        m_felhasznalo->setText(forras.felhasznalo == u"sa" ? QString() : forras.felhasznalo);
    } else {
        // This computer's own name as server text selects the embedded engine, which is why the
        // folder is filled in along with it.
        m_szerver->setText(forras.szamitogep);
        m_adatmappa->setText(QDir::toNativeSeparators(forras.adatmappa));
    }

    auto *figyelem = new QLabel(QStringLiteral("Az áthelyezés idejére minden más munkaállomáson lépjenek ki a programból! "
                                               "A forrás adatai nem változnak; a cél csak akkor kapja meg az adatbázisokat, "
                                               "ha a másolat minden táblája egyezik a forrással."),
                                torzs());
    figyelem->setObjectName(QStringLiteral("FigyelmeztetesCimke"));
    figyelem->setWordWrap(true);
    l->addWidget(figyelem);

    m_adatbazis = new QLabel(torzs());
    m_adatbazis->setObjectName(QStringLiteral("AdatbazisCimke"));
    m_tabla = new QLabel(torzs());
    m_tabla->setObjectName(QStringLiteral("TablaCimke"));
    m_folyamat = new QProgressBar(torzs());
    m_folyamat->setObjectName(QStringLiteral("Folyamatjelzo"));
    m_folyamat->setFormat(QStringLiteral("%v / %m adatbázis"));
    // Range 0 to 1 with value 0 draws an empty bar, while 0 to 0 would make QProgressBar show its
    // busy animation. The text stays hidden until the first report, so no "0 / 1" appears.
    m_folyamat->setRange(0, 1);
    m_folyamat->setValue(0);
    m_folyamat->setTextVisible(false);
    l->addWidget(m_adatbazis);
    l->addWidget(m_tabla);
    l->addWidget(m_folyamat);
    l->addStretch();

    connect(m_szerver, &QLineEdit::textChanged, this, [this] { celValtozott(); });
    // The signal was connected after the defaults were filled in, so this call brings the open
    // fields and the target label in line with them.
    celValtozott();
    enterNavigacioBeallitas(enterNavigacio);
    resize(560, 380);
    m_szerver->setFocus();
}

AthelyezesCel TAthelyezesForm::cel() const
{
    AthelyezesCel c;
    c.szerver = m_szerver->text().trimmed();
    c.felhasznalo = m_felhasznalo->text().trimmed();
    // Not trimmed, unlike the other fields: a space may be part of the password.
    c.jelszo = m_jelszo->text();
    // The target is resolved here with the folder still empty, which is enough because only the
    // server text decides the engine. Text left in the closed folder field is dropped for a server
    // target.
    if (AthelyezesCelAdatok(m_forras, c).szerver.motor == Motor::Sqlite) c.adatmappa = QDir::fromNativeSeparators(m_adatmappa->text().trimmed());
    return c;
}

// Opens just the fields the resolved target uses: the folder for the embedded engine, login and
// password for a server. Closed fields keep their text, so changing the server text back and forth
// loses nothing.
void TAthelyezesForm::celValtozott()
{
    const KapcsolatAdatok a = AthelyezesCelAdatok(m_forras, cel());
    const bool beepitett = a.szerver.motor == Motor::Sqlite;
    m_felhasznalo->setEnabled(!beepitett);
    m_jelszo->setEnabled(!beepitett);
    m_adatmappa->setEnabled(beepitett);
    m_cel->setText(beepitett ? QStringLiteral("Cél: beépített adatbázis ezen a gépen")
                             : QStringLiteral("Cél: PostgreSQL kiszolgáló %1, port %2").arg(a.szerver.pgHoszt).arg(a.szerver.pgPort));
}

void TAthelyezesForm::allapot(const AthelyezesAllapot &a)
{
    m_folyamat->setTextVisible(true);
    m_folyamat->setRange(0, qMax(1, a.adatbazisokSzama));
    // The bar counts finished databases, not the one being copied: during database 2 of 4 it shows
    // 1 / 4.
    m_folyamat->setValue(qMax(0, a.adatbazisSorszam - 1));
    m_adatbazis->setText(QStringLiteral("Adatbázis: %1 (%2/%3)").arg(a.adatbazis).arg(a.adatbazisSorszam).arg(a.adatbazisokSzama));
    QString t = a.tabla.isEmpty() ? a.lepes : a.tabla + QStringLiteral(" – ") + a.lepes;
    if (!a.tabla.isEmpty() && a.sorok > 0) t += QStringLiteral(", %1 sor").arg(a.sorok);
    m_tabla->setText(QStringLiteral("Tábla: ") + t);
}

void TAthelyezesForm::reject()
{
    // The move cannot be left half-way from the window; it ends by itself.
    if (m_fut) return;
    AlapDialog::reject();
}

void TAthelyezesForm::rendben()
{
    if (m_fut) return;
    // The target is fixed before the question. Both runs of the copy and the later switch of
    // settings use these two values, not the fields.
    const AthelyezesCel c = cel();
    const KapcsolatAdatok celAdatok = AthelyezesCelAdatok(m_forras, c);
    if (!Kerdes(QStringLiteral("Indulhat az áthelyezés?\r\n\r\nEllenőrizze, hogy minden más munkaállomáson kiléptek-e a programból!"),
                QStringLiteral("Áthelyezés"), false))
        return;
    // From here until vege() runs, rendben() and reject() return without doing anything.
    m_fut = true;
    for (QWidget *w : std::initializer_list<QWidget *>{m_szerver, m_felhasznalo, m_jelszo, m_adatmappa, rendbenGomb(), megseGomb()}) w->setEnabled(false);
    auto vege = [this] {
        m_fut = false;
        // Login, password and folder are left out on purpose: celValtozott() opens only those that
        // fit the target engine.
        for (QWidget *w : std::initializer_list<QWidget *>{m_szerver, rendbenGomb(), megseGomb()}) w->setEnabled(true);
        celValtozott();
    };
    // A move that did not complete leaves no running progress line behind.
    auto leallt = [this](const QString &adatbazisSor, const QString &tablaSor) {
        m_folyamat->setValue(0);
        m_folyamat->setTextVisible(false);
        m_adatbazis->setText(adatbazisSor);
        m_tabla->setText(tablaSor);
    };
    AthelyezesEredmeny e;
    // A refused replacement also leaves e.sikerult false; this flag keeps it from being reported
    // as a failure below.
    bool nemCserel = false;
    try {
        // The first run never replaces anything. If the target already holds databases of this
        // installation, their names come back in e.foglalt and go into the question.
        e = TelepitesAthelyezes(m_forras, celAdatok, false, [this](const AthelyezesAllapot &a) { allapot(a); }, AthelyezesSzerepkorElotag());
        if (!e.sikerult && !e.foglalt.isEmpty()) {
            nemCserel = !Kerdes(QStringLiteral("A célon már van ennek a telepítésnek adatbázisa: %1.\r\n\r\nLecseréli őket a forrás adataira? "
                                               "A célon lévő adatok elvesznek!").arg(e.foglalt.join(QStringLiteral(", "))),
                                QStringLiteral("Figyelem"), false);
            // The result of the second run overwrites the first, so the checks below judge the run
            // that counted.
            if (!nemCserel) e = TelepitesAthelyezes(m_forras, celAdatok, true, [this](const AthelyezesAllapot &a) { allapot(a); }, AthelyezesSzerepkorElotag());
        }
    } catch (...) {
        // Not the move's own failure (that comes back in the result): the program-wide handler
        // tells it, and the window is ready for another try.
        vege();
        leallt(QStringLiteral("Az áthelyezés leállt."), QString());
        throw;
    }
    // Has to come before the messages: Qt gives no focus to a disabled widget, and the missing
    // password branch puts the cursor into the password field.
    vege();
    if (nemCserel) {
        // The answer was the user's own: nothing to tell once more.
        leallt(QStringLiteral("Az áthelyezés nem történt meg."), QStringLiteral("A célon lévő adatbázisok változatlanok."));
        return;
    }
    if (!e.sikerult) {
        leallt(e.kapcsolatMegszakadt ? QStringLiteral("Az áthelyezés leállt: megszakadt a kapcsolat.") : QStringLiteral("Az áthelyezés nem sikerült."),
               e.tabla.isEmpty()        ? QStringLiteral("A forrás változatlan.")
               : e.kapcsolatMegszakadt ? QStringLiteral("Itt állt le: ") + e.tabla
                                        : QStringLiteral("Hibás tábla: ") + e.tabla);
        if (e.hianyzoJelszo == AthelyezesEredmeny::Oldal::Cel) {
            Figyelmeztetes(e.hiba + QStringLiteral("\r\n\r\nÍrja be a cél jelszavát a Jelszó: mezőbe!"));
            m_jelszo->setFocus();
            return;
        }
        Figyelmeztetes(e.hiba);
        return;
    }
    // The callback leaves the bar one short, at 3 / 4 during the last of four databases, so it is
    // filled here.
    m_folyamat->setValue(m_folyamat->maximum());
    m_adatbazis->setText(QStringLiteral("Áthelyezve: %1 adatbázis").arg(e.adatbazisok.size()));
    m_tabla->setText(QStringLiteral("Minden tábla egyezik a forrással."));
    // Answering no leaves the window open, with the data copied and this computer's settings
    // untouched.
    if (Kerdes(QStringLiteral("Az áthelyezés sikeres, minden tábla egyezik a forrással.\r\n\r\n"
                              "Átállítja ennek a gépnek az Adatforrás beállítását (és a bejelentkezést) a célra?"),
               QStringLiteral("Áthelyezés"), true)) {
        AthelyezesCel mentendo = c;
        // With an empty folder field the move used the default folder. The resolved path is stored
        // instead, because AdatforrasAtallitas writes no folder when it gets an empty one.
        if (celAdatok.szerver.motor == Motor::Sqlite) mentendo.adatmappa = celAdatok.adatmappa;
        AdatforrasAtallitas(mentendo, celAdatok);
        m_atallitva = true;
        Tajekoztatas(celAdatok.szerver.motor == Motor::Postgres
                         ? QStringLiteral("Az Adatforrás beállítás átállt. A program most kilép; indítsa újra, és lépjen be a Rendszergazda jelszavával!\r\n\r\n"
                                          "A többi munkaállomáson is állítsa át az Adatforrást.\r\n")
                               + MunkaallomasTeendok(AthelyezesSzerepkorElotag(), e.szerepkorok)
                         : QStringLiteral("Az Adatforrás beállítás átállt. A program most kilép; indítsa újra, és a többi munkaállomáson is állítsa át az Adatforrást!"));
        accept();
    }
}

} // namespace zsk
