/*
 * Delivers events so that an exception leaving a handler reaches hibakezelo, while a lost database
 * is held back until its operation has ended. notify() keeps a stack of operations, hibaKezeles()
 * marks the top one as broken and parks the exception, and muveletAllapot() passes that mark to
 * the database layer. Once the operation is popped, fuggoKezeles() hands the parked exception on.
 * HibakezelesBeallitas() has to run first, since errors are dropped while hibakezelo is empty.
 */
#include "alkalmazas.h"

#include "hibakezelo.h"

#include "db/kapcsolat.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace zsk {

ZskAlkalmazas::ZskAlkalmazas(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZskAlkalmazas::notify(QObject *cel, QEvent *esemeny)
{
    // The operation stack has no lock, so an event of another thread bypasses it and its exception
    // goes straight to the handler.
    if (QThread::currentThread() != thread()) {
        try {
            return QApplication::notify(cel, esemeny);
        } catch (...) {
            if (hibakezelo) hibakezelo(std::current_exception());
            return false;
        }
    }
    const int szint = QThread::currentThread()->loopLevel();
    // An event sent at the loop level of the top entry joins that operation. A modal loop raises
    // the level, say from 1 to 2, so its first event pushes an entry of its own.
    const bool kulso = m_muveletek.empty() || m_muveletek.back().szint != szint;
    if (kulso) {
        m_muveletek.push_back({szint, nullptr});
        muveletAllapot();
    }
    bool eredmeny = false;
    try {
        eredmeny = QApplication::notify(cel, esemeny);
    } catch (...) {
        hibaKezeles(std::current_exception());
    }
    if (kulso) {
        m_muveletek.pop_back();
        muveletAllapot();
        fuggoKezeles();
    }
    return eredmeny;
}

void ZskAlkalmazas::hibaKezeles(std::exception_ptr hiba)
{
    try {
        std::rethrow_exception(hiba);
    } catch (const AdatbazisHiba &e) {
        if (e.kapcsolatMegszakadt()) {
            Muvelet &m = m_muveletek.back();
            // Later statements of a broken operation throw the same loss again.
            if (m.vesztes) return;
            m.vesztes = std::make_shared<const AdatbazisHiba>(e);
            muveletAllapot();
            if (!m_fuggo && !m_helyreallitas) m_fuggo = hiba;
            return;
        }
    } catch (...) {
    }
    if (hibakezelo) hibakezelo(hiba);
}

void ZskAlkalmazas::muveletAllapot()
{
    MegszakadtMuveletBeallitas(m_muveletek.empty() || m_helyreallitas ? nullptr : m_muveletek.back().vesztes);
}

void ZskAlkalmazas::fuggoKezeles()
{
    if (!m_fuggo || m_helyreallitas) return;
    // Emptied before the handler runs, so vesztesFuggoben() is false by then and
    // kezelo.ismetlesElott() can be asked during the recovery.
    const std::exception_ptr hiba = std::exchange(m_fuggo, nullptr);
    struct Vege {
        ZskAlkalmazas &a;
        ~Vege()
        {
            a.m_helyreallitas = false;
            // Whatever failed while the recovery ran belonged to the same loss.
            a.m_fuggo = nullptr;
            a.muveletAllapot();
        }
    } vege{*this};
    // The recovery itself reads the database again (the desk list of the main window).
    m_helyreallitas = true;
    muveletAllapot();
    if (hibakezelo) hibakezelo(hiba);
}

void HibakezelesBeallitas(ZskAlkalmazas &app, ProgramHibaKezelo &kezelo)
{
    app.hibakezelo = [&kezelo](std::exception_ptr e) { kezelo.kezel(e); };
    KapcsolatHelyreallitoBeallitas([&app, &kezelo](Kapcsolat &k) {
        return app.vesztesFuggoben() ? Helyreallitas::Nincs : kezelo.ismetlesElott(k);
    });
}

bool QtForditasTelepites(QCoreApplication &app, QTranslator &forditas)
{
    // qtbase_hu covers the widgets and dialogs of Qt Widgets and Print Support.
    if (!forditas.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&forditas);
}

} // namespace zsk
