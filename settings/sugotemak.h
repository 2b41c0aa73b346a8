#pragma once
// The help topics the program opens, in one table: every window names its page
// from here, and a test checks that each page exists in the help folder.

#include <QString>
#include <array>

namespace zsk {

enum class Sugo {
    Fokepernyo, Zsebkassza, ZsebkasszaRogzites, Szures, CegekRogzites, Torzsadatok, TorzsadatArfolyam,
    TorzsadatPenztarak, TorzsadatPartnerek, TorzsadatJogcimek, TorzsadatSzovegtorzs, TorzsadatImport,
    NyomtatasBeallitasok, NyomtatasElokep, NyomtatasLista, Adatimport,
};

// The page of a topic in the help folder ("fokepernyo.htm").
QString SugoTema(Sugo s);
// Every topic, for the check of the help folder.
const std::array<Sugo, 16> &SugoTemak();

} // namespace zsk
