#include "sugotemak.h"

namespace zsk {

QString SugoTema(Sugo s)
{
    switch (s) {
    case Sugo::Fokepernyo: return QStringLiteral("fokepernyo.htm");
    case Sugo::Zsebkassza: return QStringLiteral("zsebkassza.htm");
    case Sugo::ZsebkasszaRogzites: return QStringLiteral("zsebkassza_rogzites.htm");
    case Sugo::Szures: return QStringLiteral("szures.htm");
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
    case Sugo::Adatimport: return QStringLiteral("adatimport.htm");
    }
    return {};
}

const std::array<Sugo, 16> &SugoTemak()
{
    static const std::array<Sugo, 16> t = {
        Sugo::Fokepernyo, Sugo::Zsebkassza, Sugo::ZsebkasszaRogzites, Sugo::Szures, Sugo::CegekRogzites,
        Sugo::Torzsadatok, Sugo::TorzsadatArfolyam, Sugo::TorzsadatPenztarak, Sugo::TorzsadatPartnerek,
        Sugo::TorzsadatJogcimek, Sugo::TorzsadatSzovegtorzs, Sugo::TorzsadatImport, Sugo::NyomtatasBeallitasok,
        Sugo::NyomtatasElokep, Sugo::NyomtatasLista, Sugo::Adatimport,
    };
    return t;
}

} // namespace zsk
