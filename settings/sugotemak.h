#pragma once
// The help topics the program opens, in one table: every window names its page
// from here, and a test checks that each page exists in the help folder.

#include <QString>
#include <vector>

namespace zsk {

enum class Sugo {
    Fokepernyo, Zsebkassza, ZsebkasszaRogzites, Szures, Cegek, CegekRogzites, Torzsadatok, TorzsadatArfolyam,
    TorzsadatPenztarak, TorzsadatPartnerek, TorzsadatJogcimek, TorzsadatSzovegtorzs, TorzsadatImport,
    NyomtatasBeallitasok, NyomtatasElokep, NyomtatasLista, Felhasznalok, FelhasznalokRogzites,
    FelhasznalokJogosultsag, KimutForgalom, KimutForgalomNyomtatas, Egyenleg, EgyenlegNyomtatas, HaviAtlag,
    Beallitasok, BeallitasokCimadatok, BeallitasokAltalanos, BeallitasokBizonylat, BeallitasokKezeles,
    BeallitasokNyomtato, BeallitasokSzinek, ZsebkasszaBizonylatnyomtatas, ZsebkasszaBizonylatlista, ZsebkasszaZaras,
    Penztarjelentes, Adatimport, Athelyezes, GrafikonKimut, GrafikonKimutNyomt, Naplo,
};

// The page of a topic in the help folder ("fokepernyo.htm").
QString SugoTema(Sugo s);
// Every topic, for the check of the help folder.
const std::vector<Sugo> &SugoTemak();

} // namespace zsk
