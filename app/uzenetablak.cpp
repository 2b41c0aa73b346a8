#include "uzenetablak.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zsk {

namespace {

// The texts carry "\r" line breaks; a message box wants "\n".
QString sorok(const QString &s)
{
    QString r = s;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.replace(u'\r', u'\n');
    return r;
}

// While a box is shown the pointer is the normal arrow.
class NyilKurzor {
public:
    NyilKurzor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~NyilKurzor() { QApplication::restoreOverrideCursor(); }
};

void doboz(QMessageBox::Icon ikon, const QString &szoveg, const QString &cim)
{
    NyilKurzor n;
    QMessageBox b(ikon, cim, sorok(szoveg), QMessageBox::Ok, QApplication::activeWindow());
    // Messages may carry outside text (a file name, a line of the update list): never read it as markup.
    b.setTextFormat(Qt::PlainText);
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
    QMessageBox b(QMessageBox::Question, cim, sorok(szoveg), QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    b.setTextFormat(Qt::PlainText);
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
