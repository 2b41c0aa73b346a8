/*
 * Shows help pages in one window, built at the first call and reused while it is open. Two static
 * guarded pointers remember the window and its browser; closing deletes them, the pointers turn
 * null, and the next call builds both again.
 */
#include "sugo.h"

#include "settings/szinsema.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zsk {

void SugoAblak(const QString &sugoMappa, const QString &tema, QWidget *szulo)
{
    static QPointer<QDialog> ablak;
    static QPointer<QTextBrowser> lap;
    if (!ablak) {
        // The parent is chosen only when the window is built; a later call with another parent
        // just changes the page.
        ablak = new QDialog(szulo ? szulo->window() : QApplication::activeWindow());
        ablak->setObjectName(QStringLiteral("SugoForm"));
        ablak->setWindowTitle(QStringLiteral("Súgó"));
        ablak->setAttribute(Qt::WA_DeleteOnClose);
        ablak->resize(720, 560);
        auto *l = new QVBoxLayout(ablak);
        lap = new QTextBrowser(ablak);
        lap->setObjectName(QStringLiteral("SugoLap"));
        lap->setOpenExternalLinks(true);
        // Lets relative links and pictures in the pages be found in the help folder.
        lap->setSearchPaths({sugoMappa});
        l->addWidget(lap);
        auto *bezar = new QPushButton(QStringLiteral("Bezárás"), ablak);
        QObject::connect(bezar, &QPushButton::clicked, ablak, &QDialog::close);
        l->addWidget(bezar, 0, Qt::AlignRight);
        SzinekBeallitasa(ablak);
    }
    const QString fajl = QDir(sugoMappa).filePath(tema);
    if (QFileInfo::exists(fajl)) lap->setSource(QUrl::fromLocalFile(fajl));
    else lap->setHtml(QStringLiteral("<h2>Súgó</h2><p>Ehhez az ablakhoz még nem készült súgóoldal (%1).</p>").arg(tema.toHtmlEscaped()));
    ablak->show();
    // Needed for a window that is already open, which may lie behind others.
    ablak->raise();
    ablak->activateWindow();
}

} // namespace zsk
