#include "bloc_actes.h"

#include <cstring>

#include "balayage_ligne.h"
#include "ligne_import.h"

namespace obitrans {

ChampsActe ConvertisseurBlocs::Champs(std::string_view brute) {
  ChampsActe champs;
  const bool pointsVirgules = forme_ == FormeFichier::PointsVirgules;
  if (pointsVirgules && DecoupeCourante(brute, false, champs)) return champs;
  const std::string_view ligne = LigneLue(brute, ligne_, travail_);
  if (pointsVirgules && DecoupeCourante(ligne, true, champs)) return champs;
  return ChampsEnregistrement(forme_, ligne, propre_);
}

void ConvertisseurBlocs::ConvertitExact(const ChampsActe& champs, std::int64_t numero, BlocActes& bloc,
                                        BlocActes::Acte& acte) {
  erreurs_.clear();
  ConvertitActe(champs, numero, regles_.tables, acte_, erreurs_);
  for (std::string& erreur : erreurs_) bloc.erreurs.push_back(std::move(erreur));
  acte.ecrit = !regles_.filtre || acte_.deptNaissance == regles_.departement ||
               acte_.deptDeces == regles_.departement;
  if (acte.ecrit) {
    LigneImport(acte_, regles_.nomOrigine, ligneImport_);
    ligneImport_.append("\r\n");
    bloc.sortie.Ajoute(ligneImport_);
  }
  bloc.codes.append(acte_.codeDeces);
}

void ConvertisseurBlocs::Convertit(BlocActes& bloc) {
  bloc.actes.clear();
  bloc.sortie.Vide();
  bloc.codes.clear();
  bloc.erreurs.clear();
  bloc.echec = nullptr;
  try {
    const char* debut = bloc.octets.Vue().data();
    const char* const fin = debut + bloc.octets.Taille();
    for (std::int64_t numero = bloc.premier; debut < fin; ++numero) {
      const char* lf = static_cast<const char*>(std::memchr(debut, '\n', static_cast<std::size_t>(fin - debut)));
      const ChampsActe champs = Champs(std::string_view(debut, static_cast<std::size_t>(lf - debut)));
      debut = lf + 1;
      BlocActes::Acte acte;
      ActeRapide rapide;
      if (EcritActeRapide(champs, numero, regles_, brouillon_, bloc.sortie, rapide)) {
        acte.ecrit = rapide.ecrit;
        bloc.codes.append(rapide.codeDeces);
      } else {
        ConvertitExact(champs, numero, bloc, acte);
      }
      acte.finSortie = static_cast<std::uint32_t>(bloc.sortie.Taille());
      acte.finCode = static_cast<std::uint32_t>(bloc.codes.size());
      acte.finErreurs = static_cast<std::uint32_t>(bloc.erreurs.size());
      bloc.actes.push_back(acte);
    }
  } catch (...) {
    bloc.echec = std::current_exception();
  }
}

}  // namespace obitrans
