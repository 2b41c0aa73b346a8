#pragma once
// The parent of the fault harness: prepares a company on each engine, starts
// the child again and again on the same files, breaks it in the ways asked
// for (SIGKILL at random moments or at points of the child's own, the server
// stopped or the connection cut under it, the disk filled or turned read-only
// under it), and after each break checks the databases against what the
// child reported. Prints every fault it finds and a closing line of counts.

#include <QString>

namespace zsk::hibaproba {

struct SzuloBeallitas {
    bool beagyazott = true;    // the embedded engine
    bool szerver = true;       // the server engine (a cluster of its own)
    int olesek = 40;           // kills on the embedded engine
    int szerverOlesek = 20;    // kills on the server engine
    int leallitasok = 5;       // server stops under load
    int bontasok = 5;          // connections cut under load
    int teleLemez = 3;         // rounds with the disk filling up (root only)
    int csakOlvashato = 3;     // rounds with the file system turning read-only (root only)
    int kesleltetes = 1500;    // the longest wait before a kill, ms
    int pontArany = 25;        // percent of kill rounds at a point of the child's own
    quint32 mag = 20250630;
    QString pont;              // a kill point for every child run (see kozos.h)
    QString munkaMappa;        // kept afterwards when given
    QString tablazatolvaso;
    bool reszletes = false;    // a line per round
};

// 0 when no fault was found.
int SzuloFuttatas(const SzuloBeallitas &b, const QString &program);

} // namespace zsk::hibaproba
