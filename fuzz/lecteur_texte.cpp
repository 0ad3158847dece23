// The text-file reader on a fuzzed file: the lines LitLigne gives, those it
// finds too long, and the count CompteLignes gives from the start and after
// the first line, must be those of the reading rules applied plainly to the
// whole content.
#include <string>
#include <vector>

#include "fichier_texte.h"
#include "outils_fuzz.h"
#include "reference_utf8.h"

using namespace obitrans;
using namespace obitrans::fuzz;

namespace {

// The reader fills a block of 1 MiB at a time.
constexpr std::size_t kBlocLecteur = std::size_t(1) << 20;

// A line too long to be read, among the lines expected: no line holds an LF.
const std::string kTropLongue = "\n";

// The reading rules on the whole content: a byte order mark at the start is
// not read, 0x1A ends the file, LF ends a line, CR is dropped, and bytes after
// the last LF make one more line; each line then goes through the door. A
// line of more than `longueurMax` bytes before its LF is too long.
// (Searches rather than a loop over bytes: the padded inputs are 1 MiB long.)
std::vector<std::string> LignesAttendues(std::string_view contenu, std::size_t longueurMax) {
  if (contenu.starts_with("\xEF\xBB\xBF")) contenu.remove_prefix(3);
  contenu = contenu.substr(0, contenu.find('\x1A'));
  std::vector<std::string> lignes;
  while (!contenu.empty()) {
    const std::size_t lf = contenu.find('\n');
    std::string_view brute = contenu.substr(0, lf);
    contenu.remove_prefix(lf == std::string_view::npos ? contenu.size() : lf + 1);
    if (brute.size() > longueurMax) {
      lignes.push_back(kTropLongue);
      continue;
    }
    std::string& ligne = lignes.emplace_back();
    for (std::size_t cr; (cr = brute.find('\r')) != std::string_view::npos; brute.remove_prefix(cr + 1))
      ligne.append(brute.substr(0, cr));
    ligne.append(brute);
    ligne = LigneAttendueEnWindows1252(ligne);
  }
  return lignes;
}

// When the first byte's top three bits are set (one input in eight), the
// rest of the input is put just before the end of the reader's first block
// (0 to 15 bytes before it, from the low four bits), so that line ends, CR LF
// pairs and 0x1A fall across two blocks. Bit 4 makes the filler short lines
// instead of one long line. `contenu` keeps its capacity between inputs.
void Contenu(std::string_view entree, std::string& contenu) {
  const auto controle = entree.empty() ? 0 : static_cast<unsigned char>(entree[0]);
  if ((controle & 0xE0) != 0xE0) {
    contenu.assign(entree);
    return;
  }
  contenu.assign(kBlocLecteur - (controle & 0x0F), 'a');
  if (controle & 0x10)
    for (std::size_t k = 99; k < contenu.size(); k += 100) contenu[k] = '\n';
  contenu.append(entree.substr(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  static std::string contenu, ligne;
  Contenu(Octets(donnees, taille), contenu);
  const auto chemin = DossierFuzz() / "deces.csv";
  EcritFichier(chemin, contenu);
  // One input in three with a short limit on lines, the others with the real one.
  const std::size_t longueurMax = taille % 3 == 0 ? 40 : kLongueurMaxLigne;
  const std::vector<std::string> attendues = LignesAttendues(contenu, longueurMax);

  using Lecture = LecteurTexte::Lecture;
  static LecteurTexte lecteur;  // keeps its 1 MiB block from one input to the next
  Exige(lecteur.Ouvre(chemin, longueurMax), "a written file opens");
  std::size_t lues = 0;
  for (Lecture lecture; (lecture = lecteur.LitLigne(ligne)) != Lecture::Fin;) {
    if (lecture == Lecture::TropLongue) {
      Exige(ligne.empty(), "a line too long is not held");
      lecteur.PasseLigne({});
      ligne = kTropLongue;
    }
    Exige(ligne == kTropLongue || (ligne.find('\n') == std::string::npos && ligne.find('\r') == std::string::npos &&
                                   ligne.find('\x1A') == std::string::npos),
          "a line holds no LF, CR or 0x1A");
    Exige(lues < attendues.size() && ligne == attendues[lues], "LitLigne gives the lines of the rules");
    ++lues;
  }
  Exige(lues == attendues.size(), "LitLigne gives every line");
  Exige(lecteur.LitLigne(ligne) == Lecture::Fin && ligne.empty(), "the end of the file stays the end");

  lecteur.Rembobine();
  Exige(lecteur.CompteLignes() == static_cast<std::int64_t>(attendues.size()),
        "CompteLignes from the start counts every line");
  lecteur.Rembobine();
  const Lecture premiere = lecteur.LitLigne(ligne);
  if (premiere == Lecture::TropLongue) lecteur.PasseLigne({});
  Exige(lecteur.CompteLignes() == static_cast<std::int64_t>(premiere != Lecture::Fin ? attendues.size() - 1 : 0),
        "CompteLignes after the first line counts the others");
  return 0;
}
