#include "uzenetablak.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>

namespace zsk {

namespace {

constexpr QChar kTorespont(0x200B);  // zero width space

} // namespace

QString KepernyoSzoveg(const QString &s)
{
    QString r;
    r.reserve(s.size() + s.size() / KepernyoSzakasz);
    // Counted and broken by what a reader sees as one character: never inside
    // a surrogate pair or before a combining mark.
    QTextBoundaryFinder jelek(QTextBoundaryFinder::Grapheme, s);
    int futam = 0;
    for (qsizetype eleje = 0, vege = 0; eleje < s.size(); eleje = vege) {
        vege = jelek.toNextBoundary();
        if (vege <= eleje) vege = s.size();
        const QStringView jel = QStringView(s).mid(eleje, vege - eleje);
        // "\r", and "\r\n" with it, is the screen's line break.
        if (jel.front() == u'\r') {
            r += u'\n';
            futam = 0;
            continue;
        }
        if (jel.size() == 1 && jel.front().isSpace()) {
            futam = 0;
        } else if (futam == KepernyoSzakasz) {
            r += kTorespont;
            futam = 1;
        } else {
            ++futam;
        }
        r += jel;
    }
    return r;
}

VagolapTisztitas::VagolapTisztitas()
{
    QClipboard *v = QGuiApplication::clipboard();
    if (!v) return;
    m_kapcsolat = QObject::connect(v, &QClipboard::dataChanged, v, [v] {
        const QString t = v->text();
        if (t.contains(kTorespont)) v->setText(QString(t).remove(kTorespont));
    });
}

VagolapTisztitas::~VagolapTisztitas() { QObject::disconnect(m_kapcsolat); }

namespace {

// While a box is shown the pointer is the normal arrow.
class NyilKurzor {
public:
    NyilKurzor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NyilKurzor() { QApplication::restoreOverrideCursor(); }
};

// A box whose text is shown as it was given: never read as markup (messages
// may carry outside text: a file name, a line of the update list), long runs
// broken within the screen. A text taller than half the screen scrolls in an
// area of that height, so the box with its buttons always fits; the box's own
// label keeps the text for its Ctrl+C.
void dobozSzoveg(QMessageBox &b, const QString &szoveg)
{
    const QString sajat = KepernyoSzoveg(szoveg);
    b.setTextFormat(Qt::PlainText);
    b.setText(sajat);
    auto *cimke = b.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *kepernyo = b.screen() ? b.screen() : QGuiApplication::primaryScreen();
    if (!cimke || !b.layout() || !kepernyo) return;
    const QRect hely = kepernyo->availableGeometry();
    auto *gorgeto = new QScrollArea(&b);
    gorgeto->setObjectName(QStringLiteral("DobozGorgeto"));
    auto *szovegCimke = new QLabel(sajat, gorgeto);
    szovegCimke->setObjectName(QStringLiteral("DobozSzoveg"));
    szovegCimke->setTextFormat(Qt::PlainText);
    szovegCimke->setWordWrap(true);
    szovegCimke->setTextInteractionFlags(
        Qt::TextInteractionFlags(b.style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, &b)));
    szovegCimke->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As wide as a box with wrapped text, wider where a run of wide characters
    // needs it and the screen has room; past that it scrolls sideways too.
    const int savSzel = gorgeto->verticalScrollBar()->sizeHint().width();
    const int szel = std::max(std::min(hely.width() / 2, 500),
                              std::min(szovegCimke->minimumSizeHint().width() + savSzel, hely.width() - 120));
    const int hatar = hely.height() / 2;
    if (szovegCimke->heightForWidth(szel - savSzel) <= hatar) {
        delete gorgeto;
        return;
    }
    gorgeto->setFrameShape(QFrame::NoFrame);
    gorgeto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    gorgeto->setWidgetResizable(true);
    gorgeto->setWidget(szovegCimke);
    gorgeto->setFixedSize(szel, hatar);
    delete b.layout()->replaceWidget(cimke, gorgeto);
    cimke->hide();
}

void doboz(QMessageBox::Icon ikon, const QString &szoveg, const QString &cim)
{
    NyilKurzor n;
    VagolapTisztitas v;
    QMessageBox b(ikon, cim, QString(), QMessageBox::Ok, QApplication::activeWindow());
    dobozSzoveg(b, szoveg);
    b.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    b.exec();
}

} // namespace

void AblakFelulet::figyelmeztetes(const QString &szoveg, const QString &cim) { doboz(QMessageBox::Warning, szoveg, cim); }
void AblakFelulet::tajekoztatas(const QString &szoveg, const QString &cim) { doboz(QMessageBox::Information, szoveg, cim); }
void AblakFelulet::hibauzenet(const QString &szoveg, const QString &cim) { doboz(QMessageBox::Critical, szoveg, cim); }

bool AblakFelulet::kerdes(const QString &szoveg, const QString &cim, bool igenAlapertelmezett)
{
    NyilKurzor n;
    VagolapTisztitas v;
    QMessageBox b(QMessageBox::Question, cim, QString(), QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    dobozSzoveg(b, szoveg);
    b.button(QMessageBox::Yes)->setText(QStringLiteral("&Igen"));
    b.button(QMessageBox::No)->setText(QStringLiteral("&Nem"));
    b.setDefaultButton(igenAlapertelmezett ? QMessageBox::Yes : QMessageBox::No);
    b.setEscapeButton(QMessageBox::No);
    return b.exec() == QMessageBox::Yes;
}

void AblakFelulet::homokora(bool be)
{
    if (be) {
        if (m_homokora++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_homokora > 0 && --m_homokora == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void AblakFelulet::frissites()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zsk
