#pragma once
// The Hungarian collation and the functions every embedded connection of the
// program has, for a handle opened outside Kapcsolat (the schema names them).

struct sqlite3;

namespace zsk {

void SqliteFuggvenyekBeallitasa(sqlite3 *h);

} // namespace zsk
