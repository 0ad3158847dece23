/*
 * Writes the reference tables, and deaths files whose records differ only in their death place
 * code, so the codes chosen decide the error lines.
 */
#include "deces_essai.h"

#include <algorithm>

namespace obitrans::test {

namespace {

std::string LigneActe(const std::string& codeDeces) {
  return "\"DUPONT*JEAN/\";\"1\";\"19300101\";\"25056\";\"BESANCON\";\"\";\"20190105\";\"" + codeDeces +
         "\";\"12\"\n";
}

}  // namespace

void EcritTables(const DossierTemporaire& dossier) {
  // \xE7 is ç as one Windows-1252 byte; followed by "o" it is not valid UTF-8.
  dossier.Ecrit("dico_communes.csv", "25056;Besan\xE7on;25;L25\n25001;Abbans-Dessous;25;L25\n");
  dossier.Ecrit("dico_corse.csv", "20004;2A004\n");
  dossier.Ecrit("dico_seine.csv", "75056;75101\n");
  dossier.Ecrit("dico_yvelines.csv", "78001;78002\n");
}

std::filesystem::path EcritDeces(const DossierTemporaire& dossier, const std::vector<std::string>& codesDeces,
                                 const std::string& nom) {
  std::string contenu =
      "\"nomprenom\";\"sexe\";\"datenaiss\";\"lieunaiss\";\"commnaiss\";\"paysnaiss\";\"datedeces\";"
      "\"lieudeces\";\"actedeces\"\n";
  for (const std::string& code : codesDeces) contenu += LigneActe(code);
  return dossier.Ecrit(nom, contenu);
}

std::filesystem::path EcritDeces(const DossierTemporaire& dossier, int nbActes, int nbErreurs,
                                 const std::string& nom) {
  std::vector<std::string> codes(nbActes, "25056");
  // With 3 records and 1 error the codes are 99999, 25056, 25056. nbErreurs must not exceed
  // nbActes, or the fill runs past the vector's end.
  std::fill_n(codes.begin(), nbErreurs, "99999");
  return EcritDeces(dossier, codes, nom);
}

int NombreLignes(const std::filesystem::path& chemin) {
  const std::string contenu = LitTout(chemin);
  // Counts LF bytes, so a last line without one is left out.
  return static_cast<int>(std::count(contenu.begin(), contenu.end(), '\n'));
}

}  // namespace obitrans::test
