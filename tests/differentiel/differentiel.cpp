/*
 * Checks the fast import run against a plain one on generated input. EcritTables and FichierMute
 * make the tables and the deaths file, TraiteExact builds the expected outcome in memory,
 * TraiteReel drives Traite and reads its files back, and Difference puts the first mismatch into
 * words. When both runs share a contexte, the exact one has to come first: it starts from
 * CheminSortie, which Releve expects Traite to move at a part change, and TraiteReel also
 * overwrites the thread and block settings.
 */
#include "differentiel.h"

#include <array>
#include <fstream>
#include <iterator>

#include "chemins.h"
#include "conversion_acte.h"
#include "ligne_import.h"
#include "noms_sortie.h"
#include "octets.h"
#include "traitement.h"
#include "windows1252.h"

namespace obitrans::differentiel {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string; no error is raised here.
std::string Lit(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(flux), {});
}

void Ecrit(const fs::path& chemin, std::string_view octets) {
  std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
  flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

// Both references must outlive the run. PartieChangee ignores its argument and reads CheminSortie
// at that moment, so the context must already name the new part when the report arrives. Contents
// stay empty until TraiteReel fills them.
class Releve : public RapportTraitement {
 public:
  Releve(const Contexte& contexte, Issue& issue) : contexte_(contexte), issue_(issue) {}
  void ActeEcrit(std::int64_t numero) override { issue_.ecrits.push_back(numero); }
  void PartieChangee(std::string_view) override { issue_.fichiers.emplace_back(contexte_.CheminSortie, ""); }
  void ActesComptes(std::int64_t nombre) override { issue_.comptes = nombre; }
  void LigneErreur(std::string_view ligne) override { issue_.erreurs.emplace_back(ligne); }

 private:
  const Contexte& contexte_;
  Issue& issue_;
};

// Codes of the tables below, the deaths file draws from them.
constexpr std::array<std::string_view, 16> kCodes = {
    "25056", "25462", "01053", "99352", "98001", "98002", "2A004", "20004", "75101",
    "75999", "78646", "78001", "", "123456789", "99999", "00000"};

using namespace std::string_view_literals;
// The sv suffix keeps the NUL piece one byte long; converted from a plain literal it would be
// empty.
constexpr std::array<std::string_view, 12> kMorceaux = {
    "\0"sv, "\r", "\x1A", "\"", ";", "'", "\xC3\xA9", "\xE9", "\xC3(", "\xEF\xBB\xBF", "-", " "};

}  // namespace

Issue TraiteExact(const Contexte& contexte, const TablesLieux& tables) {
  Issue issue;
  LecteurTexte entree;
  entree.Ouvre(CheminNatif(contexte.Dossier + contexte.NomOrigine), contexte.LongueurMaxLigne);
  using Lecture = LecteurTexte::Lecture;
  std::string nomOrigine = Utf8VersWindows1252(contexte.NomOrigine);
  // CRLF ends each import line, so a line break in the name given to LigneImport could cut a line
  // in two.
  for (char& c : nomOrigine)
    if (c == '\r' || c == '\n') c = '?';
  const std::string departement = Utf8VersWindows1252(contexte.Departement);
  std::string ligne, propre, sortie, precedent = "00000", chemin = contexte.CheminSortie;
  ActeConverti acte;
  ListeErreurs erreurs;
  int partie = 1;
  std::int64_t compteurPartie = 1;
  issue.fichiers.emplace_back(chemin, "");
  // Only the semicolon form has a header to drop; in the fixed-width form the short circuit leaves
  // the first record unread.
  if (contexte.Forme == FormeFichier::PointsVirgules && entree.LitLigne(ligne) == Lecture::TropLongue)
    entree.PasseLigne({});
  for (std::int64_t numero = 1; numero <= contexte.NbActes; ++numero) {
    const Lecture lecture = entree.LitLigne(ligne);
    if (lecture == Lecture::TropLongue) {
      // Not read: an error line, no import line, no part switch, the previous code kept.
      entree.PasseLigne({});
      issue.erreurs.push_back(LigneErreurTropLongue(numero));
      ++compteurPartie;
      continue;
    }
    // Past the end of the file the loop still runs to NbActes, converting an empty line for each
    // record that is lacking.
    if (lecture == Lecture::Fin) ligne.clear();
    erreurs.clear();
    ConvertitActe(ChampsEnregistrement(contexte.Forme, ligne, propre), numero, tables, acte, erreurs);
    issue.erreurs.insert(issue.erreurs.end(), erreurs.begin(), erreurs.end());
    // A part ends on a fall in death code once it is long enough. With 45 records the counter must
    // exceed 3: it starts at 1, so record 4 is the first that can switch. The reset to 0 and the
    // increment below leave 1 after record 4, so the next switch can come at record 8.
    if (contexte.Mensuel && CompareOctets(acte.codeDeces, precedent) < 0 && contexte.NbActes / 15 < compteurPartie &&
        CompareOctets(acte.codeDeces, "99000") < 0 && CompareOctets(acte.codeDeces, "00000") > 0) {
      chemin = CheminPartie(chemin, contexte.Extension, ++partie);
      issue.fichiers.emplace_back(chemin, "");
      compteurPartie = 0;
    }
    // Codes that may not switch a part are remembered too: after 99352, a 25056 counts as a fall.
    precedent = acte.codeDeces;
    // The filter holds back only the import line; the record's errors, its place in the part count
    // and a switch it caused all stand.
    if (!contexte.FiltreDepartement || acte.deptNaissance == departement || acte.deptDeces == departement) {
      LigneImport(acte, nomOrigine, sortie);
      issue.fichiers.back().second.append(sortie).append("\r\n");
      issue.ecrits.push_back(numero);
    }
    ++compteurPartie;
  }
  issue.comptes = contexte.NbActes;
  issue.nbErreurs = static_cast<std::int64_t>(issue.erreurs.size());
  return issue;
}

Issue TraiteReel(Contexte& contexte, std::optional<TablesLieux>& tables, int fils, std::size_t tailleBlocs) {
  Issue issue;
  issue.fichiers.emplace_back(contexte.CheminSortie, "");
  contexte.FilsTraitement = fils;
  contexte.TailleBlocs = tailleBlocs;
  Releve releve(contexte, issue);
  issue.nbErreurs = Traite(contexte, tables, releve);
  // Contents are read only once Traite has returned, and removing the files keeps one run's output
  // from being taken for the next one's.
  for (auto& [chemin, contenu] : issue.fichiers) {
    contenu = Lit(CheminNatif(chemin));
    fs::remove(CheminNatif(chemin));
  }
  return issue;
}

void EcritTables(const fs::path& dossier) {
  Ecrit(dossier / "dico_communes.csv",
        "25056;Besan\xE7on;25;L25\r\n"
        "25462;Pontarlier;25;L;avec;points-virgules\r\n"
        "\r\n"
        "01053;Bourg-en-Bresse;01;L01\r\n"
        "99352;Alger;99;Algerie\r\n"
        "98001;Nom980;980;L980\r\n"
        "98002;Nom981;981;L981\r\n"
        "2A004;Ajaccio;2A;L2A\r\n"
        "75056;Paris;75;L75\r\n"
        "78646;Versailles;78;L78\r\n"
        "123456789;Longue;12;L12\r\n"
        "25056;Besan\xE7on bis;25;L25 bis\r\n"
        "sans point-virgule\r\n");
  // Targets lead into other tables: 75101 gives 75056, which is Paris in the communes, and 78001
  // gives the nine-character 123456789. 20004 comes twice with different targets, and 20005 has an
  // empty one.
  Ecrit(dossier / "dico_corse.csv", "20004;2A004\r\n20004;25056\r\n20005;\r\n");
  Ecrit(dossier / "dico_seine.csv", "75101;75056\r\n75999;78646\r\n");
  Ecrit(dossier / "dico_yvelines.csv", "78646;78646\r\n78001;123456789\r\n");
}

std::string FichierMute(std::mt19937& hasard, int actes, bool largeurFixe) {
  // A plain modulo on the generator, unlike the standard distributions, gives the same draws with
  // every library, so a seed reproduces its file. n must not be zero.
  const auto tire = [&](std::size_t n) { return static_cast<std::size_t>(hasard() % n); };
  const auto code = [&] { return std::string(kCodes[tire(kCodes.size())]); };
  std::string fichier = largeurFixe ? "" : "\"nomprenom\";\"sexe\";\"datenaiss\";\"lieunaiss\";\"commnaiss\";"
                                           "\"paysnaiss\";\"datedeces\";\"lieudeces\";\"actedeces\"\r\n";
  // Death codes mostly rising, with falls, so that monthly parts switch.
  for (int k = 0; k < actes; ++k) {
    // Names in ASCII, with letters of two bytes, and with one of three (Œ).
    constexpr std::array<const char*, 4> kNoms = {"L'HOMME*JEAN-PIERRE D'ARC/", "DUPONT*MARIE louise/",
                                                  "M\xC3\x89NARD*\xC3\x89LODIE H\xC3\x89L\xC3\x88NE/",
                                                  "C\xC5\x92UR*ANDR\xC3\x89/"};
    // Braced initialisers are evaluated left to right, which fixes the order of the draws. The two
    // codes are independent draws, so falls between records come by chance.
    std::array<std::string, 9> champs = {
        kNoms[tire(8) == 0 ? 0 : tire(3) == 0 ? 1 + tire(3) : 1],
        tire(2) == 0 ? "1" : "2",
        tire(12) == 0 ? "1930" : "19300101",
        code(),
        tire(3) == 0 ? "SAINT-\xC3\x89TIENNE" : "BESANCON",
        tire(2) == 0 ? "" : "ALGERIE",
        tire(12) == 0 ? "" : "20190105",
        code(),
        std::to_string(k)};
    std::string ligne;
    if (largeurFixe) {
      constexpr std::array<std::size_t, 9> kLargeurs = {80, 1, 8, 5, 30, 30, 8, 5, 9};
      for (std::size_t c = 0; c < 9; ++c) {
        std::string champ = champs[c].substr(0, kLargeurs[c]);
        if (c == 1 || c == 2 || c == 6) champ = c == 1 ? "1" : "19300101";  // stays recognisable
        // Widths count characters: an accent takes two bytes in UTF-8, one once read.
        const std::size_t largeur = Utf8VersWindows1252(champ).size();
        // SAINT-ÉTIENNE is 14 bytes in UTF-8 but 13 once converted, so it gets 17 spaces to fill
        // 30. The min keeps the unsigned subtraction from wrapping.
        ligne += champ + std::string(kLargeurs[c] - std::min(kLargeurs[c], largeur), ' ');
      }
      if (tire(6) == 0) ligne += tire(2) ? "   " : " SUITE ";  // bytes past the fields

    } else {
      for (std::size_t c = 0; c < 9; ++c) ligne += (c ? ";\"" : "\"") + champs[c] + "\"";
    }
    // The first fixed-width record must stay recognisable.
    const bool mutable_ = !(largeurFixe && k == 0);
    // The draw is repeated before each mutation: one record in 4 gets at least one, one in 16 at
    // least two, one in 64 three. The position may equal the line's size, where erase removes
    // nothing and insert appends.
    for (int m = 0; mutable_ && m < 3 && tire(4) == 0; ++m) {
      const std::size_t ou = tire(ligne.size() + 1);
      switch (tire(6)) {
        case 0: ligne.erase(ou, 1); break;
        case 1: ligne.insert(ou, std::string(tire(2) ? 300 : 20, 'A')); break;
        default: ligne.insert(ou, kMorceaux[tire(kMorceaux.size())]); break;
      }
    }
    if (mutable_ && tire(200) == 0) ligne.clear();
    fichier += ligne;
    fichier += (tire(10) == 0) ? "\n" : "\r\n";
  }
  // The loop strips every trailing line end, so empty records at the end vanish with them and the
  // file can hold fewer lines than actes.
  if (tire(3) == 0) {
    while (!fichier.empty() && (fichier.back() == '\n' || fichier.back() == '\r')) fichier.pop_back();
  }
  return fichier;
}

// The file counts are compared first because the loop indexes both lists with the same k.
std::string Difference(const Issue& attendue, const Issue& obtenue) {
  if (attendue.fichiers.size() != obtenue.fichiers.size())
    return "files: " + std::to_string(attendue.fichiers.size()) + " expected, " +
           std::to_string(obtenue.fichiers.size()) + " made";
  for (std::size_t k = 0; k < attendue.fichiers.size(); ++k) {
    const auto& [chemin, contenu] = attendue.fichiers[k];
    if (obtenue.fichiers[k].first != chemin) return "file " + std::to_string(k) + " named " + obtenue.fichiers[k].first;
    const std::string& obtenu = obtenue.fichiers[k].second;
    if (obtenu != contenu) {
      std::size_t p = 0;
      while (p < contenu.size() && p < obtenu.size() && contenu[p] == obtenu[p]) ++p;
      // The excerpt starts at the last newline at or before p. Expected "AB\r\nCD" against
      // "AB\r\nCE" gives p = 5 and debut = 3. As debut never exceeds p, and p never exceeds either
      // size, both substr calls stay in range.
      const std::size_t debut = contenu.rfind('\n', p) == std::string::npos ? 0 : contenu.rfind('\n', p);
      return "file " + chemin + " differs at byte " + std::to_string(p) + ":\n  expected " +
             Windows1252VersUtf8(contenu.substr(debut, 200)) + "\n  made     " +
             Windows1252VersUtf8(obtenu.substr(debut, 200));
    }
  }
  if (attendue.erreurs != obtenue.erreurs) return "error lines differ";
  if (attendue.ecrits != obtenue.ecrits) return "records written differ";
  if (attendue.comptes != obtenue.comptes || attendue.nbErreurs != obtenue.nbErreurs) return "counts differ";
  return {};
}

}  // namespace obitrans::differentiel
