#include "bloc_actes.h"

#include <cstring>

#include "ligne_import.h"

namespace obitrans {

char* ConvertisseurBlocs::Champs(char* ligne, const char* fin, EnCours& enCours) {
  std::size_t taille = forme_ == FormeFichier::PointsVirgules
                           ? DecoupeCourante(ligne, enCours.converti.data(), enCours.champs)
                           : DecoupeLargeurFixeCourante(ligne, enCours.converti.data(), enCours.champs);
  if (taille == kPasCourante || taille > regles_.longueurMax) [[unlikely]]
    taille = ChampsExacts(ligne, fin, enCours);
  else
    enCours.tropLongue = false;
  return ligne + taille;
}

std::size_t ConvertisseurBlocs::ChampsExacts(char* ligne, const char* fin, EnCours& enCours) {
  const auto taille = static_cast<std::size_t>(
      static_cast<char*>(std::memchr(ligne, '\n', static_cast<std::size_t>(fin - ligne))) - ligne);
  // The reading keeps only the start of a longer line: whatever its form,
  // it is not read.
  enCours.tropLongue = taille > regles_.longueurMax;
  enCours.champs =
      enCours.tropLongue ? ChampsActe() : ChampsEnregistrement(forme_, LigneLue(ligne, taille), enCours.propre);
  return taille;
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
  if (regles_.mensuel) bloc.codes.append(acte_.codeDeces);
}

void ConvertisseurBlocs::ConvertitEnCours(EnCours& enCours, const NumeroDecimal& numero, BlocActes& bloc) {
  // Filled where it lies: an entry written field by field on the stack and
  // then copied whole would wait on the processor's store buffer.
  BlocActes::Acte& acte = bloc.actes.emplace_back();
  AnticipeEcriture(&acte, 256);
  ActeRapide rapide;
  if (enCours.tropLongue) {
    bloc.erreurs.push_back(LigneErreurTropLongue(numero.Valeur()));
    acte.tropLongue = true;
  } else if (EcritActeRapide(enCours.champs, enCours.lieux, numero.Chiffres(), regles_, bloc.sortie, rapide)) {
    acte.ecrit = rapide.ecrit;
    if (regles_.mensuel) bloc.codes.append(rapide.codeDeces);
  } else {
    ConvertitExact(enCours.champs, numero.Valeur(), bloc, acte);
  }
  acte.finSortie = static_cast<std::uint32_t>(bloc.sortie.Taille());
  acte.finCode = static_cast<std::uint32_t>(bloc.codes.size());
  acte.finErreurs = static_cast<std::uint32_t>(bloc.erreurs.size());
}

void ConvertisseurBlocs::Convertit(BlocActes& bloc) {
  bloc.echec = nullptr;
  try {
    bloc.actes.clear();
    bloc.sortie.Vide();
    bloc.codes.clear();
    bloc.erreurs.clear();
    // An import line is about twice its record line: room for them all, the
    // same for every block, so that it is found once and kept. A block grown
    // around a huge line may not get it: that too stays in the block.
    bloc.sortie.Reserve(2 * bloc.octets.Capacite());
    char* debut = bloc.octets.Donnees();
    char* const fin = debut + bloc.octets.Taille();
    NumeroDecimal numero(bloc.premier);
    while (debut < fin) {
      std::size_t n = 0;
      for (; n < kLot && debut < fin; ++n) {
        char* const lf = Champs(debut, fin, lot_[n]);
        PrepareLieux(lot_[n].champs, regles_, lot_[n].lieux);
        debut = lf + 1;
      }
      for (std::size_t k = 0; k < n; ++k) TrouveLieux(regles_, lot_[k].lieux);
      for (std::size_t k = 0; k < n; ++k) {
        ConvertitEnCours(lot_[k], numero, bloc);
        numero.Suivant();
      }
    }
  } catch (...) {
    bloc.echec = std::current_exception();
  }
}

}  // namespace obitrans
