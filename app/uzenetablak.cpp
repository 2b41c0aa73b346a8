#include "uzenetablak.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>

namespace zsk {

namespace {

constexpr QChar kTorespont(0x200B);  // zero width space

} // namespace

QString KepernyoSzoveg(const QString &s)
{
    QString r;
    r.reserve(s.size() + s.size() / KepernyoSzakasz);
    int futam = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[i];
        if (c == u'\r') {
            if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            c = u'\n';
        }
        if (c.isSpace()) {
            futam = 0;
        } else if (futam == KepernyoSzakasz) {
            r += kTorespont;
            futam = 1;
        } else {
            ++futam;
        }
        r += c;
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
// broken within the screen.
void dobozSzoveg(QMessageBox &b, const QString &szoveg)
{
    b.setTextFormat(Qt::PlainText);
    b.setText(KepernyoSzoveg(szoveg));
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
