#include "tables_lieux.h"

#include "chemins.h"
#include "erreurs.h"
#include "fichier_texte.h"
#include "octets.h"

namespace obitrans {

namespace {

// How the index reads the code of entry `p`.
template <typename Entree>
auto CodeDe(const std::vector<Entree>& entrees, std::string Entree::*code) {
  return [&entrees, code](std::uint32_t p) -> std::string_view { return entrees[p].*code; };
}

// Takes the bytes before the first ";" of `reste` and moves past it; with no
// ";" the field is empty and `reste` stays whole.
std::string_view ChampSuivant(std::string_view& reste) {
  const std::size_t p = Position(reste, ';');
  if (p == 0) return {};
  const std::string_view champ = reste.substr(0, p - 1);
  reste.remove_prefix(p);
  return champ;
}

// Reads every line of `nom` in `dossier` through `ajoute`.
template <typename Ajout>
void ChargeFichier(const std::string& dossier, std::string_view nom, Ajout ajoute) {
  LecteurTexte lecteur;
  if (!lecteur.Ouvre(CheminNatif(dossier + std::string(nom))))
    throw ErreurFatale(std::string(nom) + " absent, arrêt du programme !");
  std::string ligne;
  lecteur.LitLigne(ligne);  // a file with no bytes still gives one, empty, entry
  do ajoute(ligne);
  while (lecteur.LitLigne(ligne));
}

TableCorrespondances ChargeCorrespondances(const std::string& dossier, std::string_view nom) {
  TableCorrespondances table;
  ChargeFichier(dossier, nom, [&](std::string_view ligne) { table.Ajoute(DecoupeCorrespondance(ligne)); });
  return table;
}

}  // namespace

void TableCommunes::Ajoute(Commune commune) {
  const auto position = static_cast<std::uint32_t>(entrees_.size());
  entrees_.push_back(std::move(commune));
  index_.Ajoute(entrees_.back().code, position, true, CodeDe(entrees_, &Commune::code));
}

const Commune* TableCommunes::Cherche(std::string_view code) const {
  const std::uint32_t p = index_.Cherche(code, CodeDe(entrees_, &Commune::code));
  return p == IndexCodes::kAbsent ? nullptr : &entrees_[p];
}

void TableCorrespondances::Ajoute(Correspondance paire) {
  const auto position = static_cast<std::uint32_t>(entrees_.size());
  entrees_.push_back(std::move(paire));
  index_.Ajoute(entrees_.back().ancien, position, false, CodeDe(entrees_, &Correspondance::ancien));
}

const std::string* TableCorrespondances::Cherche(std::string_view code) const {
  const std::uint32_t p = index_.Cherche(code, CodeDe(entrees_, &Correspondance::ancien));
  return p == IndexCodes::kAbsent ? nullptr : &entrees_[p].nouveau;
}


Commune DecoupeCommune(std::string_view ligne) {
  Commune commune;
  commune.code = ChampSuivant(ligne);
  commune.nom = ChampSuivant(ligne);
  commune.dept = ChampSuivant(ligne);
  commune.libelle = ligne;
  return commune;
}

Correspondance DecoupeCorrespondance(std::string_view ligne) {
  const std::size_t p = Position(ligne, ';');
  if (p == 0) return {std::string(), std::string(ligne)};
  return {std::string(ligne.substr(0, p - 1)), std::string(ligne.substr(p))};
}

TablesLieux ChargeTables(const std::string& dossier) {
  TablesLieux tables;
  ChargeFichier(dossier, kFichiersTables[0],
                [&](std::string_view ligne) { tables.communes.Ajoute(DecoupeCommune(ligne)); });
  tables.corse = ChargeCorrespondances(dossier, kFichiersTables[1]);
  tables.seine = ChargeCorrespondances(dossier, kFichiersTables[2]);
  tables.yvelines = ChargeCorrespondances(dossier, kFichiersTables[3]);
  return tables;
}

}  // namespace obitrans
