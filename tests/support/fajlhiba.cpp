/*
 * Registers a file layer with SQLite that sits in front of the system's own and makes chosen
 * operations fail. The engine opens a file through megnyitas(), which places the real file object
 * behind the layer's own; later calls on that file come through the method table and are passed on
 * to the real one. Tests arm the failures through two global error codes, shared by all
 * connections, and 0 means disarmed. The layer must be installed before the connections it should
 * affect are opened.
 */
#include "fajlhiba.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace zsk::teszt {

namespace {

// The system's own layer, and also the sign that installation has been done.
sqlite3_vfs *g_alap = nullptr;
// SQLite keeps the pointer after registration, so this object must last as long as the program.
sqlite3_vfs g_reteg;
std::atomic<int> g_irasHiba{0};
std::atomic<int> g_olvasasHiba{0};
// How many more reads may succeed once read failures are armed.
std::atomic<int> g_sikeresOlvasas{0};
// The system error of the failures this layer makes while armed: the engine
// may ask more than once after one failure.
std::atomic<int> g_utolso{0};

// `alap` must stay the first member: SQLite hands back a sqlite3_file pointer, and valodi() casts
// it to Fajl.
struct Fajl {
    sqlite3_file alap;
    sqlite3_file *valodi;
};

sqlite3_file *valodi(sqlite3_file *f) { return reinterpret_cast<Fajl *>(f)->valodi; }

// Records the system error both in errno and for utolsoHiba(), then returns the SQLite code for
// the caller to pass on.
int hibaval(int kod, int rendszerHiba)
{
    g_utolso = rendszerHiba;
    errno = rendszerHiba;
    return kod;
}

int fajlBezaras(sqlite3_file *f) { return valodi(f)->pMethods->xClose(valodi(f)); }
int fajlOlvasas(sqlite3_file *f, void *p, int n, sqlite3_int64 hol)
{
    // The counter falls only while a failure is armed. With 2 allowed, fetch_sub returns 2 and 1
    // for two good reads, then 0, and from there on every read fails.
    if (const int h = g_olvasasHiba.load(); h != 0 && g_sikeresOlvasas.fetch_sub(1) <= 0) return hibaval(SQLITE_IOERR_READ, h);
    return valodi(f)->pMethods->xRead(valodi(f), p, n, hol);
}
int fajlIras(sqlite3_file *f, const void *p, int n, sqlite3_int64 hol)
{
    // Fails before the real file is touched, so its content stays as it was.
    if (const int h = g_irasHiba.load()) return hibaval(SQLITE_IOERR_WRITE, h);
    return valodi(f)->pMethods->xWrite(valodi(f), p, n, hol);
}
int fajlCsonkitas(sqlite3_file *f, sqlite3_int64 meret)
{
    if (const int h = g_irasHiba.load()) return hibaval(SQLITE_IOERR_TRUNCATE, h);
    return valodi(f)->pMethods->xTruncate(valodi(f), meret);
}
// Syncing is passed through even while write failures are armed.
int fajlSync(sqlite3_file *f, int j) { return valodi(f)->pMethods->xSync(valodi(f), j); }
int fajlMeret(sqlite3_file *f, sqlite3_int64 *m) { return valodi(f)->pMethods->xFileSize(valodi(f), m); }
int fajlZar(sqlite3_file *f, int s) { return valodi(f)->pMethods->xLock(valodi(f), s); }
int fajlFeloldas(sqlite3_file *f, int s) { return valodi(f)->pMethods->xUnlock(valodi(f), s); }
int fajlZarolt(sqlite3_file *f, int *r) { return valodi(f)->pMethods->xCheckReservedLock(valodi(f), r); }
int fajlVezerles(sqlite3_file *f, int op, void *a) { return valodi(f)->pMethods->xFileControl(valodi(f), op, a); }
int fajlSzektor(sqlite3_file *f) { return valodi(f)->pMethods->xSectorSize(valodi(f)); }
int fajlJellemzok(sqlite3_file *f) { return valodi(f)->pMethods->xDeviceCharacteristics(valodi(f)); }
int fajlShmMap(sqlite3_file *f, int i, int m, int b, void volatile **p) { return valodi(f)->pMethods->xShmMap(valodi(f), i, m, b, p); }
int fajlShmZar(sqlite3_file *f, int o, int n, int fl) { return valodi(f)->pMethods->xShmLock(valodi(f), o, n, fl); }
void fajlShmGat(sqlite3_file *f) { valodi(f)->pMethods->xShmBarrier(valodi(f)); }
int fajlShmBontas(sqlite3_file *f, int t) { return valodi(f)->pMethods->xShmUnmap(valodi(f), t); }

// Version 2: no memory-mapped reads, so every read comes through here.
const sqlite3_io_methods g_modszerek = {
    2, fajlBezaras, fajlOlvasas, fajlIras, fajlCsonkitas, fajlSync, fajlMeret, fajlZar, fajlFeloldas, fajlZarolt,
    fajlVezerles, fajlSzektor, fajlJellemzok, fajlShmMap, fajlShmZar, fajlShmGat, fajlShmBontas, nullptr, nullptr};

int megnyitas(sqlite3_vfs *, sqlite3_filename nev, sqlite3_file *f, int jelzok, int *kijelzok)
{
    Fajl *sf = reinterpret_cast<Fajl *>(f);
    // The real file object lies directly behind Fajl in the memory SQLite allocated; szOsFile was
    // enlarged to make room for it.
    sf->valodi = reinterpret_cast<sqlite3_file *>(sf + 1);
    sf->alap.pMethods = nullptr;
    const int rc = g_alap->xOpen(g_alap, nev, sf->valodi, jelzok, kijelzok);
    if (rc == SQLITE_OK && sf->valodi->pMethods) sf->alap.pMethods = &g_modszerek;
    else if (sf->valodi->pMethods) sf->valodi->pMethods->xClose(sf->valodi);
    return rc;
}
int torles(sqlite3_vfs *, const char *n, int s)
{
    // Deleting counts as writing too, which includes the removal of a rollback journal.
    if (const int h = g_irasHiba.load()) return hibaval(SQLITE_IOERR_DELETE, h);
    return g_alap->xDelete(g_alap, n, s);
}
int hozzaferes(sqlite3_vfs *, const char *n, int fl, int *r) { return g_alap->xAccess(g_alap, n, fl, r); }
int teljesUt(sqlite3_vfs *, const char *n, int m, char *ki) { return g_alap->xFullPathname(g_alap, n, m, ki); }
void *dlNyitas(sqlite3_vfs *, const char *n) { return g_alap->xDlOpen(g_alap, n); }
void dlHiba(sqlite3_vfs *, int n, char *ki) { g_alap->xDlError(g_alap, n, ki); }
void (*dlSym(sqlite3_vfs *, void *p, const char *n))(void) { return g_alap->xDlSym(g_alap, p, n); }
void dlZaras(sqlite3_vfs *, void *p) { g_alap->xDlClose(g_alap, p); }
int veletlen(sqlite3_vfs *, int n, char *ki) { return g_alap->xRandomness(g_alap, n, ki); }
int alvas(sqlite3_vfs *, int us) { return g_alap->xSleep(g_alap, us); }
int ido(sqlite3_vfs *, double *t) { return g_alap->xCurrentTime(g_alap, t); }
int utolsoHiba(sqlite3_vfs *, int n, char *ki)
{
    // Stays set until a failure is disarmed, so repeated questions get the same answer.
    if (const int h = g_utolso.load()) return h;
    return g_alap->xGetLastError(g_alap, n, ki);
}
int ido64(sqlite3_vfs *, sqlite3_int64 *t) { return g_alap->xCurrentTimeInt64(g_alap, t); }

} // namespace

void FajlHibaTelepites()
{
    // Without this, a second call would find this layer as the default and make it its own base,
    // and each operation would call itself without end.
    if (g_alap) return;
    g_alap = sqlite3_vfs_find(nullptr);
    std::memset(&g_reteg, 0, sizeof g_reteg);
    // Version 2 covers xCurrentTimeInt64; the system call hooks of version 3 stay null from the
    // memset.
    g_reteg.iVersion = 2;
    g_reteg.szOsFile = int(sizeof(Fajl)) + g_alap->szOsFile;
    g_reteg.mxPathname = g_alap->mxPathname;
    g_reteg.zName = "zsk_fajlhiba";
    g_reteg.xOpen = megnyitas;
    g_reteg.xDelete = torles;
    g_reteg.xAccess = hozzaferes;
    g_reteg.xFullPathname = teljesUt;
    g_reteg.xDlOpen = dlNyitas;
    g_reteg.xDlError = dlHiba;
    g_reteg.xDlSym = dlSym;
    g_reteg.xDlClose = dlZaras;
    g_reteg.xRandomness = veletlen;
    g_reteg.xSleep = alvas;
    g_reteg.xCurrentTime = ido;
    g_reteg.xGetLastError = utolsoHiba;
    g_reteg.xCurrentTimeInt64 = ido64;
    // The 1 makes this the default layer, so connections that name no other one use it.
    sqlite3_vfs_register(&g_reteg, 1);
}

void IrasHiba(int hiba)
{
    g_irasHiba = hiba;
    if (!hiba) g_utolso = 0;
}

void OlvasasHiba(int sikeres, int hiba)
{
    // The count is set before the error code; the other way round, a read on another thread could
    // meet the armed failure with an old count.
    g_sikeresOlvasas = sikeres;
    g_olvasasHiba = hiba;
    if (!hiba) g_utolso = 0;
}

} // namespace zsk::teszt
