#pragma once
// The main window's rules, without widgets: the balance line, the checks before
// a function opens, the background picture.

#include "db/munkamenet.h"

namespace zsk {

// The current desk's balance (all vouchers) in its display, or "Nincs jogosultsága".
QString EgyenlegSor(Munkamenet &m);
// A function on the current desk: its denial first, then the function's code, each with its message.
bool PenztarFunkcioEngedelyezett(Munkamenet &m, const QString &kod);
// The picture to show: the stored "Háttérkép" when it loads, else hatter.jpg of the program folder; empty for none.
QString HatterkepUtvonal(const QString &programMappa, const std::function<bool(const QString &)> &betoltheto);
// Makes `id` the current desk of the login state (name, currency, decimals from the list).
bool PenztarValasztas(Munkamenet &m, int id);

// "Ez a funkció ..." — the hint of functions that are not part of this version yet.
// "Kimutatások előtt mindig legyen szűrés": the register shows its filter first.
bool SzuresElobb();
// The first step of leaving: with "Program kilépéskor üzenet" = "1" (the default) the user is asked.
bool KilepesJovahagyva();

} // namespace zsk
