#pragma once
// A file layer under the embedded engine that fails on request, as a failing
// disk or a file system turned read-only under the running program would:
// installed as the engine's default layer, it passes everything through to
// the system's own until a test arms it.

namespace zsk::teszt {

// Installs the layer (once per program); connections opened afterwards use it.
void FajlHibaTelepites();
// From now on every write and truncation of any database file fails with the
// system error `hiba` (e.g. EROFS); 0 lets them through again.
void IrasHiba(int hiba);
// After `sikeres` more reads, every read fails with the system error `hiba`
// (e.g. EIO); `hiba` 0 lets them through again.
void OlvasasHiba(int sikeres, int hiba);

} // namespace zsk::teszt
