/*
 * Edits one master data record in a dialog whose panel depends on the table. The constructor has
 * m_szerk fill m_adat, builds one of three panels and shows the data through urlapba; urlapbol
 * copies the fields back. The rules stay in m_szerk: the currency handlers and rendben first
 * collect the fields, then let it work on m_adat, then show the result. Only the widgets of the
 * built panel exist, and the pointers of the others must stay null, because fokusz, showEvent and
 * rendben test them.
 */
#include "torzsmodform.h"

#include "db/ora.h"
#include "db/szoveg.h"
#include "settings/datummezo.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

namespace {
// Limits what can be typed; an empty `minta` leaves only the length limit. The patterns passed in
// also match an empty text, so a field can be cleared while editing. The validator belongs to the
// field and is deleted with it.
QLineEdit *korlatozott(QWidget *sz, const QString &nev, const QString &minta, int hossz)
{
    auto *e = new QLineEdit(sz);
    e->setObjectName(nev);
    e->setMaxLength(hossz);
    if (!minta.isEmpty()) e->setValidator(new QRegularExpressionValidator(QRegularExpression(minta), e));
    return e;
}
} // namespace

TTorzsModForm::TTorzsModForm(Munkamenet &m, TorzsSzerkeszto::Bemenet be, QWidget *szulo)
    : AlapDialog(QStringLiteral("Törzsadat módosítása"), TorzsSugoTema(be.tabla), szulo), m_m(m), m_szerk(m, be)
{
    setObjectName(QStringLiteral("TorzsModForm"));
    rendbenGomb()->setText(QStringLiteral("&Mentés"));
    // The dialog cannot be closed while it is still being constructed, so the reject waits for the
    // event loop. No panel is built in this case and m_megnyithato is not set here.
    if (!m_szerk.megnyitas(m_adat)) {
        QTimer::singleShot(1, this, [this] { QDialog::reject(); });
        return;
    }
    m_megnyithato = true;
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(18, 14, 18, 14);
    m_panelek = new QStackedWidget(torzs());
    auto *panel = new QWidget(m_panelek);
    switch (m_szerk.bemenet().tabla) {
    case TorzsTabla::Penztarak: penztarPanel(panel); break;
    case TorzsTabla::Arfolyam: arfolyamPanel(panel); break;
    default: szovegPanel(panel); break;
    }
    m_panelek->addWidget(panel);
    l->addWidget(m_panelek);
    cimBeallitas(m_szerk.cim());
    // Needs the finished panel, as it writes into its widgets without testing them.
    urlapba();
    enterNavigacioBeallitas(m.enterNavigacio);
}

// Builds the cash desk's fields and connects them; the values come later from urlapba. Handlers
// that change m_adat collect the whole form first, so that what was typed in other fields is not
// overwritten by older data.
void TTorzsModForm::penztarPanel(QWidget *p)
{
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto *fo = new QFormLayout;
    m_pNev = korlatozott(p, QStringLiteral("PenztarNevEdit"), QString(), 30);
    m_pAlap = new QCheckBox(QStringLiteral("Alapértelmezett felajánlásnak kijelöl"), p);
    m_pAlap->setObjectName(QStringLiteral("AlapCheck"));
    fo->addRow(QStringLiteral("Pénztár neve:"), m_pNev);
    fo->addRow(QString(), m_pAlap);
    l->addLayout(fo);

    auto *sorsz = new QGroupBox(QStringLiteral("Sorszámozásra vonatkozó beállítások"), p);
    auto *sl = new QGridLayout(sorsz);
    m_elotag = korlatozott(sorsz, QStringLiteral("ElotagEdit"), QStringLiteral("^[A-Za-z0-9]{0,3}$"), 3);
    GepelesTippBeallitas(m_elotag, QStringLiteral("Az előtag legfeljebb 3 betű vagy számjegy lehet (ékezet nélkül)!"));
    sl->addWidget(new QLabel(QStringLiteral("Sorszám előtt látható általános előtag:"), sorsz), 0, 0);
    sl->addWidget(m_elotag, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("(max. 3 karakter)"), sorsz), 0, 2);
    m_sorszamozas = new QComboBox(sorsz);
    m_sorszamozas->setObjectName(QStringLiteral("SorszamozasCombo"));
    // The position is the value: urlapbol and sorszamozasFrissites take index 1 as separate
    // numbering, so the order of the items must stay. The same holds for m_mod, where index 1 is
    // the strict mode.
    m_sorszamozas->addItems({QStringLiteral("mozgástól független folytonos sorszámozás"), QStringLiteral("bevétel és kiadás külön sorszámon")});
    sl->addWidget(new QLabel(QStringLiteral("Bizonylatok sorszámozása:"), sorsz), 1, 0);
    sl->addWidget(m_sorszamozas, 1, 1, 1, 2);
    m_indBevCimke = new QLabel(sorsz);
    m_indBev = korlatozott(sorsz, QStringLiteral("IndBevEdit"), QStringLiteral("^[0-9]{0,4}$"), 4);
    sl->addWidget(m_indBevCimke, 2, 0);
    sl->addWidget(m_indBev, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("(állítható 1-9999-ig)"), sorsz), 2, 2);
    m_indKiaCimke = new QLabel(QStringLiteral("Első kiadási bizonylat sorszáma:"), sorsz);
    m_indKia = korlatozott(sorsz, QStringLiteral("IndKiaEdit"), QStringLiteral("^[0-9]{0,4}$"), 4);
    m_indKiaJegy = new QLabel(QStringLiteral("(állítható 1-9999-ig)"), sorsz);
    sl->addWidget(m_indKiaCimke, 3, 0);
    sl->addWidget(m_indKia, 3, 1);
    sl->addWidget(m_indKiaJegy, 3, 2);
    l->addWidget(sorsz);
    // The pattern lets through an empty text and zeros, though numbering starts at 1. Leaving the
    // field turns "" or "0000" into "1", while "0012" stays as typed.
    for (QLineEdit *e : {m_indBev, m_indKia})
        connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text().trimmed().isEmpty() || e->text().toInt() == 0) e->setText(QStringLiteral("1"));
        });
    connect(m_sorszamozas, &QComboBox::currentIndexChanged, this, [this] { sorszamozasFrissites(); });

    auto *egyeb = new QGroupBox(QStringLiteral("Egyéb beállítások"), p);
    auto *el = new QFormLayout(egyeb);
    m_mod = new QComboBox(egyeb);
    m_mod->setObjectName(QStringLiteral("ModCombo"));
    m_mod->addItems({QStringLiteral("Szabad üzemmód (módosítás, törlés, dátum állítása, adatfogadás engedélyezve)"),
                     QStringLiteral("Szigorú üzemmód (módosítás, törlés, dátum állítása, adatfogadás letiltva)")});
    m_maxNapi = new PenzEdit(egyeb);
    m_maxNapi->setObjectName(QStringLiteral("MaxNapiEdit"));
    m_nyito = new PenzEdit(egyeb);
    m_nyito->setObjectName(QStringLiteral("NyitoEdit"));
    m_base = new PenzEdit(egyeb);
    m_base->setObjectName(QStringLiteral("NyitoBaseEdit"));
    m_baseCimke = new QLabel(QStringLiteral("Ft-ban kifejezve:"), egyeb);
    // Every amount shows its currency beside it.
    auto penzSor = [egyeb](PenzEdit *e, const QString &nev) {
        auto *sor = new QHBoxLayout;
        sor->addWidget(e);
        auto *jel = new QLabel(egyeb);
        jel->setObjectName(nev);
        jel->setMinimumWidth(jel->fontMetrics().horizontalAdvance(QStringLiteral("WWW")));
        sor->addWidget(jel);
        sor->addStretch(1);
        return std::pair{sor, jel};
    };
    const auto [maxSor, maxJel] = penzSor(m_maxNapi, QStringLiteral("MaxNapiPenznem"));
    const auto [nyitoSor, nyitoJel] = penzSor(m_nyito, QStringLiteral("NyitoPenznem"));
    const auto [baseSor, baseJel] = penzSor(m_base, QStringLiteral("NyitoBasePenznem"));
    // Only these two follow the desk's currency; the third amount is always in Ft, so its label is
    // set once here and merely shown or hidden later.
    m_penznemJelek = {maxJel, nyitoJel};
    baseJel->setText(QStringLiteral("Ft"));
    el->addRow(QStringLiteral("Zsebkassza használatának módja:"), m_mod);
    el->addRow(QStringLiteral("Maximum napi záró egyenleg:"), maxSor);
    el->addRow(QStringLiteral("Nyitó egyenleg:"), nyitoSor);
    el->addRow(m_baseCimke, baseSor);
    m_baseJel = baseJel;
    l->addWidget(egyeb);

    auto *penz = new QGroupBox(QStringLiteral("Pénznem és címletek"), p);
    auto *pl = new QGridLayout(penz);
    m_penznem = korlatozott(penz, QStringLiteral("PenznemEdit"), QStringLiteral("^[A-Za-z]{0,3}$"), 3);
    GepelesTippBeallitas(m_penznem, QStringLiteral("A pénznem legfeljebb 3 betű lehet, ékezet nélkül (pl. Ft, EUR, USD)!"));
    m_valto = new QCheckBox(QStringLiteral("Váltópénz kezelése"), penz);
    m_valto->setObjectName(QStringLiteral("ValtopenzCheck"));
    pl->addWidget(new QLabel(QStringLiteral("Pénznem:"), penz), 0, 0);
    pl->addWidget(m_penznem, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("(pl. Ft, EUR, USD, stb.)"), penz), 0, 2);
    pl->addWidget(m_valto, 0, 3);
    m_cimletek = korlatozott(penz, QStringLiteral("CimletekEdit"), QStringLiteral("^[0-9,. ]*$"), 255);
    GepelesTippBeallitas(m_cimletek, QStringLiteral("A címletek felsorolásába csak számjegy, vessző és pont írható, legfeljebb 255 karakter!"));
    pl->addWidget(new QLabel(QStringLiteral("Címletek:"), penz), 1, 0);
    pl->addWidget(m_cimletek, 1, 1, 1, 3);
    pl->addWidget(new QLabel(QStringLiteral("(Sorolja fel a címleteket vesszővel elválasztva! pl.: 1000,500,200)"), penz), 2, 1, 1, 3);
    l->addWidget(penz);
    // textEdited comes only from the user's typing, not from setText, so the urlapba call inside
    // cannot start this handler again. urlapbol has to run first: penznemValtozott needs the new
    // currency in m_adat, and urlapba rewrites every field from there.
    connect(m_penznem, &QLineEdit::textEdited, this, [this] {
        urlapbol();
        m_szerk.penznemValtozott(m_adat);
        urlapba();
    });
    // toggled is also sent when the program sets the box, which is why urlapba blocks its signals.
    // Here penznemFrissites is enough, as it rewrites the amounts with the new number of decimals.
    connect(m_valto, &QCheckBox::toggled, this, [this] {
        urlapbol();
        m_szerk.valtopenzValtozott(m_adat);
        penznemFrissites();
    });
    setMinimumWidth(760);
}

// Setting m_ertek and m_datum also marks this panel for the rest of the class: showEvent puts the
// focus on the rate, and rendben checks the date field.
void TTorzsModForm::arfolyamPanel(QWidget *p)
{
    auto *l = new QFormLayout(p);
    m_datum = new DatumEdit(p);
    m_datum->setObjectName(QStringLiteral("DatumEdit"));
    m_datum->setMaiFelsoHatar(QDate(1980, 1, 1));
    m_datum->setUresMezo(DatumEdit::UresMezo::Ma);
    m_deviza = new QComboBox(p);
    m_deviza->setObjectName(QStringLiteral("DevizaCombo"));
    // Filled in the order of devizak(), because urlapba looks up a position in that list and uses
    // it as the combo's index.
    m_deviza->addItems(m_szerk.devizak());
    m_ertek = new ArfolyamEdit(p);
    m_ertek->setObjectName(QStringLiteral("ErtekEdit"));
    l->addRow(QStringLiteral("Dátum:"), m_datum);
    l->addRow(QStringLiteral("Pénznem:"), m_deviza);
    l->addRow(QStringLiteral("Árfolyam:"), m_ertek);
    setMinimumWidth(420);
}

// Serves the three name tables, which differ only in the label and the length: 20 characters for a
// Jogcim, 100 for the others, the same widths the spreadsheet import cuts to.
void TTorzsModForm::szovegPanel(QWidget *p)
{
    auto *l = new QFormLayout(p);
    const TorzsTabla t = m_szerk.bemenet().tabla;
    const QString cimke = t == TorzsTabla::Ugyfel ? QStringLiteral("Partner neve:") : t == TorzsTabla::Jogcim ? QStringLiteral("Jogcím neve:")
                                                                                                               : QStringLiteral("Megnevezés:");
    m_sNevCimke = new QLabel(cimke, p);
    m_sNev = korlatozott(p, QStringLiteral("NevEdit"), QString(), t == TorzsTabla::Jogcim ? 20 : 100);
    m_sAlap = new QCheckBox(QStringLiteral("Alapértelmezett felajánlásnak kijelöl"), p);
    m_sAlap->setObjectName(QStringLiteral("AlapCheck"));
    m_felajanlas = new QComboBox(p);
    m_felajanlas->setObjectName(QStringLiteral("FelajanlasCombo"));
    // The index is stored in `felajanlas` as it is: 0 for both, 1 for income only, 2 for expense
    // only. Reordering the items would change the meaning of the saved choice.
    m_felajanlas->addItems({QStringLiteral("Bevétel és kiadás esetén is látható"), QStringLiteral("Csak bevétel esetén látható"),
                            QStringLiteral("Csak kiadás esetén látható")});
    l->addRow(m_sNevCimke, m_sNev);
    l->addRow(QString(), m_sAlap);
    l->addRow(QStringLiteral("Felajánlás helye:"), m_felajanlas);
    setMinimumWidth(520);
}

// Shows what depends on the currency and the small change setting. It overwrites the three amounts
// from m_adat, so after a user's edit urlapbol must have run before it, or the typed amounts are
// lost.
void TTorzsModForm::penznemFrissites()
{
    const bool base = m_szerk.baseLathato(m_adat);
    m_baseCimke->setVisible(base);
    m_base->setVisible(base);
    m_baseJel->setVisible(base);
    for (QLabel *j : m_penznemJelek) j->setText(m_adat.penznem);
    m_valto->setEnabled(m_szerk.valtopenzSzerkesztheto(m_adat));
    const int t = m_szerk.tizedesek(m_adat);
    // The decimals are set before the amounts, so that each amount is written out from m_adat in
    // its new form and not left as the text of the former one.
    for (PenzEdit *e : {m_nyito, m_maxNapi}) e->setTizedesek(t);
    m_base->setTizedesek(0);
    m_nyito->setPenz(m_adat.nyito);
    m_maxNapi->setPenz(m_adat.maxNapiZaro);
    m_base->setPenz(m_adat.nyitoBase);
}

// With common numbering the first number field serves every voucher and the second is hidden;
// hiding does not clear it, and urlapbol still reads it.
void TTorzsModForm::sorszamozasFrissites()
{
    const bool kulon = m_sorszamozas->currentIndex() == 1;
    m_indBevCimke->setText(kulon ? QStringLiteral("Első bevételi bizonylat sorszáma:") : QStringLiteral("Első bizonylat sorszáma:"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_indKiaCimke, m_indKia, m_indKiaJegy}) w->setVisible(kulon);
}

// Copies m_adat into the built panel. A field added here has to be added to urlapbol as well, or
// the user's change to it never reaches the save.
void TTorzsModForm::urlapba()
{
    switch (m_szerk.bemenet().tabla) {
    case TorzsTabla::Penztarak: {
        m_pNev->setText(m_adat.megnevezes);
        m_pAlap->setChecked(m_adat.alapertelmezett);
        m_elotag->setText(m_adat.elotag);
        m_sorszamozas->setCurrentIndex(m_adat.kulonSorszam ? 1 : 0);
        m_indBev->setText(m_adat.indSorszamBev);
        m_indKia->setText(m_adat.indSorszamKia);
        m_mod->setCurrentIndex(m_adat.szigoru ? 1 : 0);
        // setText moves the cursor to the end. This also runs while the user types the currency,
        // so an unchanged text is left alone and the cursor stays in place.
        if (m_penznem->text() != m_adat.penznem) m_penznem->setText(m_adat.penznem);
        {
            // Without the blocker a changed box would start the toggled handler in the middle of
            // filling, and its urlapbol would copy the still empty denominations and amounts over
            // the loaded ones in m_adat.
            const QSignalBlocker b(m_valto);
            m_valto->setChecked(m_adat.valtopenz);
        }
        m_cimletek->setText(m_adat.cimletek);
        const bool zar = m_szerk.zarolt();
        // A locked desk keeps its currency, prefix and numbering; the name, mode, amounts and
        // denominations are not disabled here.
        for (QWidget *w : std::initializer_list<QWidget *>{m_penznem, m_elotag, m_sorszamozas, m_indBev, m_indKia}) w->setEnabled(!zar);
        // Called directly too, because setCurrentIndex sends no signal when the index does not
        // change, as with a desk on common numbering, and the labels would stay unset.
        sorszamozasFrissites();
        penznemFrissites();
        break;
    }
    case TorzsTabla::Arfolyam:
        m_datum->setDatum(m_adat.datum);
        {
            // The row's currency as the rest of the program compares it; one whose
            // desk is gone is shown as it is (the save refuses it), never another.
            int i = DevizaHelye(m_szerk.devizak(), m_adat.devizanem);
            // With EUR and USD in the list, a row in GBP is added as index 2 and selected. This
            // case runs once, from the constructor; a second run would append GBP again.
            if (i < 0 && !m_adat.devizanem.isEmpty()) {
                m_deviza->addItem(m_adat.devizanem);
                i = m_deviza->count() - 1;
            }
            m_deviza->setCurrentIndex(std::max(0, i));
            // Read back from the combo and not taken from `i`, as an empty combo stays at -1.
            // urlapbol compares with it to see whether the user chose another currency.
            m_betoltottDeviza = m_deviza->currentIndex();
        }
        m_ertek->setErtek(m_adat.ertek);
        break;
    default:
        m_sNev->setText(m_adat.megnevezes);
        m_sAlap->setChecked(m_adat.alapertelmezett);
        m_felajanlas->setCurrentIndex(m_adat.felajanlas);
        break;
    }
}

// Copies the fields back without any check; the checking is left to m_szerk. Members of m_adat
// that have no field in the panel keep the values they were opened with.
void TTorzsModForm::urlapbol()
{
    switch (m_szerk.bemenet().tabla) {
    case TorzsTabla::Penztarak:
        m_adat.megnevezes = m_pNev->text();
        m_adat.alapertelmezett = m_pAlap->isChecked();
        m_adat.elotag = m_elotag->text();
        m_adat.kulonSorszam = m_sorszamozas->currentIndex() == 1;
        m_adat.indSorszamBev = m_indBev->text();
        m_adat.indSorszamKia = m_indKia->text();
        m_adat.szigoru = m_mod->currentIndex() == 1;
        m_adat.maxNapiZaro = m_maxNapi->penz();
        m_adat.nyito = m_nyito->penz();
        m_adat.nyitoBase = m_base->penz();
        m_adat.penznem = m_penznem->text();
        m_adat.valtopenz = m_valto->isChecked();
        m_adat.cimletek = m_cimletek->text();
        break;
    case TorzsTabla::Arfolyam:
        m_adat.datum = m_datum->datum();
        // A currency the user did not choose keeps its stored spelling.
        if (m_deviza->currentIndex() != m_betoltottDeviza) m_adat.devizanem = m_deviza->currentText();
        m_adat.ertek = m_ertek->ertek();
        break;
    default:
        m_adat.megnevezes = m_sNev->text();
        m_adat.alapertelmezett = m_sAlap->isChecked();
        m_adat.felajanlas = m_felajanlas->currentIndex();
        break;
    }
}

// Finds the widget of the field that the check refused. The name exists in two panels, so the one
// that was built is taken; Nincs, or a field of another panel, leaves the focus where it is.
void TTorzsModForm::fokusz(TorzsMezo m)
{
    QWidget *w = nullptr;
    switch (m) {
    case TorzsMezo::Megnevezes: w = m_pNev ? static_cast<QWidget *>(m_pNev) : m_sNev; break;
    case TorzsMezo::Penznem: w = m_penznem; break;
    case TorzsMezo::Cimletek: w = m_cimletek; break;
    case TorzsMezo::IndBev: w = m_indBev; break;
    case TorzsMezo::IndKia: w = m_indKia; break;
    case TorzsMezo::Nyito: w = m_nyito; break;
    case TorzsMezo::NyitoBase: w = m_base; break;
    case TorzsMezo::MaxNapiZaro: w = m_maxNapi; break;
    case TorzsMezo::Ertek: w = m_ertek; break;
    case TorzsMezo::Datum: w = m_datum; break;
    case TorzsMezo::Devizanem: w = m_deviza; break;
    case TorzsMezo::Nincs: break;
    }
    if (w) w->setFocus();
}

// The tests tell the panels apart: a rate starts at its value, not its date, and the others at the
// name. After a failed opening none of these widgets exists, so the tests are needed there too.
void TTorzsModForm::showEvent(QShowEvent *e)
{
    AlapDialog::showEvent(e);
    if (m_szerk.mentesGombraFokusz()) rendbenGomb()->setFocus();
    else if (m_ertek) m_ertek->setFocus();
    else if (m_pNev) m_pNev->setFocus();
    else if (m_sNev) m_sNev->setFocus();
}

void TTorzsModForm::rendben()
{
    // Takes the focus from the field being edited, so its editingFinished runs before the data is
    // collected: a starting number just cleared is already "1" when urlapbol reads it.
    rendbenGomb()->setFocus();
    if (m_datum && !m_datum->ellenorzes()) return;
    urlapbol();
    const TorzsMezo h = m_szerk.ellenorzes(m_adat);
    // ellenorzes works on m_adat and may change these texts, so they are shown again whether or
    // not the check passed; the user then sees what is saved or what was refused.
    if (m_cimletek) m_cimletek->setText(m_adat.cimletek);
    if (m_indBev) {
        m_indBev->setText(m_adat.indSorszamBev);
        m_indKia->setText(m_adat.indSorszamKia);
    }
    if (h != TorzsMezo::Nincs) {
        fokusz(h);
        return;
    }
    // Closes only after a successful save; otherwise the dialog stays open with everything that
    // was typed.
    if (m_szerk.mentes(m_adat)) accept();
}

} // namespace zsk
