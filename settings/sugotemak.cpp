/*
 * Maps each help topic to the name of its page and lists the topics so that a caller can walk
 * through them. SugoTema() turns one Sugo value into a bare file name without a folder, and
 * SugoTemak() gives the values to feed into it. The two lists are written by hand and nothing in
 * the code ties them together, so a new topic has to be added to the enum, to the switch and to
 * the vector. Neither function keeps state that changes after the first call.
 */
#include "sugotemak.h"

namespace zsk {

QString SugoTema(Sugo s)
{
    // There is no default branch on purpose of coverage: a compiler that warns about unhandled
    // enum values can then point at a topic that has no page here.
    switch (s) {
    case Sugo::Fokepernyo: return QStringLiteral("fokepernyo.htm");
    case Sugo::Zsebkassza: return QStringLiteral("zsebkassza.htm");
    case Sugo::ZsebkasszaRogzites: return QStringLiteral("zsebkassza_rogzites.htm");
    case Sugo::Szures: return QStringLiteral("szures.htm");
    case Sugo::Cegek: return QStringLiteral("cegek.htm");
    case Sugo::CegekRogzites: return QStringLiteral("cegek_rogzites.htm");
    case Sugo::Torzsadatok: return QStringLiteral("torzsadatok.htm");
    case Sugo::TorzsadatArfolyam: return QStringLiteral("torzsadat_arfolyam.htm");
    case Sugo::TorzsadatPenztarak: return QStringLiteral("torzsadat_penztarak.htm");
    case Sugo::TorzsadatPartnerek: return QStringLiteral("torzsadat_partnerek.htm");
    case Sugo::TorzsadatJogcimek: return QStringLiteral("torzsadat_jogcimek.htm");
    case Sugo::TorzsadatSzovegtorzs: return QStringLiteral("torzsadat_szovegtorzs.htm");
    case Sugo::TorzsadatImport: return QStringLiteral("torzsadat_import.htm");
    case Sugo::NyomtatasBeallitasok: return QStringLiteral("nyomtatas_beallitasok.htm");
    case Sugo::NyomtatasElokep: return QStringLiteral("nyomtatas_elokep.htm");
    case Sugo::NyomtatasLista: return QStringLiteral("nyomtatas_lista.htm");
    case Sugo::Felhasznalok: return QStringLiteral("felhasznalok.htm");
    case Sugo::FelhasznalokRogzites: return QStringLiteral("felhasznalok_rogzites.htm");
    case Sugo::FelhasznalokJogosultsag: return QStringLiteral("felhasznalok_jogosultsag.htm");
    // The names cannot be worked out from the enumerators by one rule. KimutForgalomNyomtatas has
    // an underscore before its last part (kimutforgalom_nyomtatas.htm), while GrafikonKimutNyomt
    // has none (grafikonkimutnyomt.htm), so copy the real file name when adding a line.
    case Sugo::KimutForgalom: return QStringLiteral("kimutforgalom.htm");
    case Sugo::KimutForgalomNyomtatas: return QStringLiteral("kimutforgalom_nyomtatas.htm");
    case Sugo::Egyenleg: return QStringLiteral("egyenleg.htm");
    case Sugo::EgyenlegNyomtatas: return QStringLiteral("egyenleg_nyomtatas.htm");
    case Sugo::HaviAtlag: return QStringLiteral("haviatlag.htm");
    case Sugo::Beallitasok: return QStringLiteral("beallitasok.htm");
    case Sugo::BeallitasokCimadatok: return QStringLiteral("beallitasok_cimadatok.htm");
    case Sugo::BeallitasokAltalanos: return QStringLiteral("beallitasok_altalanos.htm");
    case Sugo::BeallitasokBizonylat: return QStringLiteral("beallitasok_bizonylat.htm");
    case Sugo::BeallitasokKezeles: return QStringLiteral("beallitasok_kezeles.htm");
    case Sugo::BeallitasokNyomtato: return QStringLiteral("beallitasok_nyomtato.htm");
    case Sugo::BeallitasokSzinek: return QStringLiteral("beallitasok_szinek.htm");
    case Sugo::ZsebkasszaBizonylatnyomtatas: return QStringLiteral("zsebkassza_bizonylatnyomtatas.htm");
    case Sugo::ZsebkasszaBizonylatlista: return QStringLiteral("zsebkassza_bizonylatlista.htm");
    case Sugo::ZsebkasszaZaras: return QStringLiteral("zsebkassza_zaras.htm");
    case Sugo::Penztarjelentes: return QStringLiteral("penztarjelentes.htm");
    case Sugo::Adatimport: return QStringLiteral("adatimport.htm");
    case Sugo::Athelyezes: return QStringLiteral("athelyezes.htm");
    case Sugo::GrafikonKimut: return QStringLiteral("grafikonkimut.htm");
    case Sugo::GrafikonKimutNyomt: return QStringLiteral("grafikonkimutnyomt.htm");
    case Sugo::Naplo: return QStringLiteral("naplo.htm");
    }
    // Reached only by a value outside the enumerators, such as a number cast to Sugo; the caller
    // gets a null QString, which isEmpty() detects.
    return {};
}

// Returns the 40 topics in the order of the enum. A topic left out here still opens its page
// through SugoTema(), but a check that walks this list would pass over it.
const std::vector<Sugo> &SugoTemak()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls and no copy is made.
    static const std::vector<Sugo> t = {
        Sugo::Fokepernyo,
        Sugo::Zsebkassza,
        Sugo::ZsebkasszaRogzites,
        Sugo::Szures,
        Sugo::Cegek,
        Sugo::CegekRogzites,
        Sugo::Torzsadatok,
        Sugo::TorzsadatArfolyam,
        Sugo::TorzsadatPenztarak,
        Sugo::TorzsadatPartnerek,
        Sugo::TorzsadatJogcimek,
        Sugo::TorzsadatSzovegtorzs,
        Sugo::TorzsadatImport,
        Sugo::NyomtatasBeallitasok,
        Sugo::NyomtatasElokep,
        Sugo::NyomtatasLista,
        Sugo::Felhasznalok,
        Sugo::FelhasznalokRogzites,
        Sugo::FelhasznalokJogosultsag,
        Sugo::KimutForgalom,
        Sugo::KimutForgalomNyomtatas,
        Sugo::Egyenleg,
        Sugo::EgyenlegNyomtatas,
        Sugo::HaviAtlag,
        Sugo::Beallitasok,
        Sugo::BeallitasokCimadatok,
        Sugo::BeallitasokAltalanos,
        Sugo::BeallitasokBizonylat,
        Sugo::BeallitasokKezeles,
        Sugo::BeallitasokNyomtato,
        Sugo::BeallitasokSzinek,
        Sugo::ZsebkasszaBizonylatnyomtatas,
        Sugo::ZsebkasszaBizonylatlista,
        Sugo::ZsebkasszaZaras,
        Sugo::Penztarjelentes,
        Sugo::Adatimport,
        Sugo::Athelyezes,
        Sugo::GrafikonKimut,
        Sugo::GrafikonKimutNyomt,
        Sugo::Naplo,
    };
    return t;
}

} // namespace zsk
