#include "tables_lieux.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "balayage_ligne.h"
#include "chemins.h"
#include "erreurs.h"
#include "fichier_texte.h"
#include "lecture_blocs.h"
#include "messages_systeme.h"
#include "octets.h"

namespace obitrans {

using namespace std::string_view_literals;

namespace {

// The lengths and the flag ahead of each commune's texts.
constexpr std::size_t kEnTete = 5 * sizeof(std::uint32_t);

std::uint32_t LitLongueur(const char* octets, std::size_t k) {
  std::uint32_t longueur;
  std::memcpy(&longueur, octets + k * sizeof longueur, sizeof longueur);
  return longueur;
}

// How the index reads the code of entry `p`.
template <typename Entree>
auto CodeDe(const std::vector<Entree>& entrees, std::string Entree::*code) {
  return [&entrees, code](std::uint32_t p) -> std::string_view { return entrees[p].*code; };
}

// Reads every line of `nom` in `dossier` through `ajoute`, as LitLigne gives
// them: the file read in blocks of whole lines into `tampon` and each line
// taken in place, rather than copied out one at a time. A line longer than
// `longueurMax` is left out; returns how many were.
template <typename Ajout>
std::int64_t ChargeFichier(const std::string& dossier, std::string_view nom, const LectureTables& lecture,
                           TamponOctets& tampon, Ajout ajoute) {
  LecteurTexte lecteur;
  if (!lecteur.Ouvre(CheminNatif(dossier + std::string(nom)), lecture.longueurMax)) {
    // Absent, or a folder of that name; else it is there but will not open
    // (too many files open, no right to read it), and the user must know why.
    if (errno == ENOENT || errno == EINVAL) throw ErreurFatale(std::string(nom) + " absent, arrêt du programme !");
    throw ErreurFatale("impossible d'ouvrir " + std::string(nom) + " : " + CauseDerniereErreur() +
                       ", arrêt du programme !");
  }
  LectureBlocs blocs(lecteur, LectureBlocs::kToutes, std::size_t{1} << 17, lecture.verifie);
  std::int64_t lignes = 0, tropLongues = 0;
  while (blocs.Remplit(tampon) > 0) {
    char* const fin = tampon.Donnees() + tampon.Taille();
    for (char *debut = tampon.Donnees(), *lf; debut < fin; debut = lf + 1) {
      lf = static_cast<char*>(std::memchr(debut, '\n', static_cast<std::size_t>(fin - debut)));
      const auto taille = static_cast<std::size_t>(lf - debut);
      ++lignes;
      if (taille > lecture.longueurMax)
        ++tropLongues;
      else
        ajoute(LigneLue(debut, taille));
    }
  }
  // A file with no line at all still gives one, empty, entry.
  if (lignes == 0) ajoute(std::string_view(""));
  return tropLongues;
}

// "dico_corse.csv : 2 lignes trop longues ignorées", in Windows-1252.
std::string AvertissementTropLongues(std::string_view nom, std::int64_t nombre) {
  std::string ligne(nom);
  ligne.append(" : ");
  AjouteNombre(ligne, nombre);
  ligne.append(nombre > 1 ? " lignes trop longues ignor\xE9" "es" : " ligne trop longue ignor\xE9" "e");
  return ligne;
}

TableCorrespondances ChargeCorrespondances(const std::string& dossier, std::string_view nom,
                                           const LectureTables& lecture, TamponOctets& tampon,
                                           std::vector<std::string>& avertissements) {
  TableCorrespondances table;
  const std::int64_t tropLongues = ChargeFichier(
      dossier, nom, lecture, tampon, [&](std::string_view ligne) { table.Ajoute(DecoupeCorrespondance(ligne)); });
  if (tropLongues > 0) avertissements.push_back(AvertissementTropLongues(nom, tropLongues));
  return table;
}

}  // namespace

void TableCommunes::Prevoit(std::size_t octets) {
  // A commune line of the published table is some 33 bytes; its entry here
  // holds it, a second copy of its name and department, and the lengths. A
  // table far larger than any published one (1.3 MB) grows as it loads
  // instead: a file made large by a line too long to be read must not
  // spread its few codes over an index of tens of megabytes, every page of
  // which they would touch.
  octets = std::min(octets, std::size_t{4} << 20);
  octets_.Reserve(octets * 3 + kEnTete);
  index_.Reserve(octets / 32);
}

void TableCommunes::Ajoute(const Commune& commune) {
  AjouteDiffere(commune);
  IndexeDifferes();
}

// Loading a table, the slot of each code is a miss anywhere in the index:
// asked for sixteen communes ahead, the misses overlap instead of following
// one another. The codes go into the index in file order all the same.
void TableCommunes::AjouteDiffere(const Commune& commune) {
  std::uint32_t& place = differes_[nombre_ % kDistance];
  if (nbDifferes_ == kDistance)
    Indexe(place);
  else
    ++nbDifferes_;
  place = Range(commune);
  index_.Anticipe(IndexCodes::Cle(commune.code));
}

void TableCommunes::IndexeDifferes() {
  for (std::size_t k = nombre_ - nbDifferes_; k < nombre_; ++k) Indexe(differes_[k % kDistance]);
  nbDifferes_ = 0;
}

void TableCommunes::Indexe(std::uint32_t position) {
  index_.Ajoute(CommuneEn(position).code, position, true, [this](std::uint32_t p) { return CommuneEn(p).code; });
}

// Stores the commune and its texts at the end of the block; its position.
std::uint32_t TableCommunes::Range(const Commune& commune) {
  const std::size_t position = octets_.Taille();
  const std::uint32_t longueurs[5] = {
      static_cast<std::uint32_t>(commune.code.size()), static_cast<std::uint32_t>(commune.nom.size()),
      static_cast<std::uint32_t>(commune.dept.size()), static_cast<std::uint32_t>(commune.libelle.size()),
      CompareOctets(commune.dept, "980") > 0 ? 1u : 0u};
  const std::string_view entete(reinterpret_cast<const char*>(longueurs), sizeof longueurs);
  const std::size_t total = entete.size() + commune.code.size() + 2 * (commune.nom.size() + commune.dept.size()) +
                            commune.libelle.size() + 9;
  char* o = octets_.Place(total + kMargeTextes);  // the room kept after the texts
  Copie(o, entete);
  // The birth text first, beside the lengths: a birth place, the lookup
  // that the file's order leaves to chance, reads the fewest lines.
  for (const std::string_view texte : {commune.nom, " ("sv, commune.dept, ")"sv}) Copie(o, texte);
  for (const std::string_view texte : {commune.code, ";"sv, commune.nom, ";"sv, commune.dept, ";"sv, commune.libelle})
    Copie(o, texte);
  Copie(o, ";D;");
  octets_.Avance(o);
  // Positions are 32 bits: far more than any table of communes needs.
  if (octets_.Taille() > IndexCodes::kAbsent) throw ErreurFichier("Le fichier « dico_communes.csv » est trop grand");
  ++nombre_;
  return static_cast<std::uint32_t>(position);
}

std::optional<Commune> TableCommunes::Cherche(std::string_view code) const {
  const std::uint32_t p = Position(code, Cle(code));
  if (p == IndexCodes::kAbsent) return std::nullopt;
  return CommuneEn(p);
}

std::uint32_t TableCommunes::Position(std::string_view code, std::uint64_t cle) const {
  return index_.Cherche(code, cle, [this](std::uint32_t p) { return CommuneEn(p).code; });
}

void TableCommunes::AnticipePosition(std::uint32_t position, bool naissance) const {
#if defined(__GNUC__)
  // A birth place reads the lengths and its copy of the birth text, which
  // end within two lines; the death text runs on into the next line.
  const char* const entree = octets_.Vue().data() + position;
  __builtin_prefetch(entree);
  __builtin_prefetch(entree + (naissance ? kEnTete + kFenetreNaissance - 1 : 64));
#else
  (void)position;
  (void)naissance;
#endif
}

namespace {

struct Longueurs {
  std::uint32_t code, nom, dept, libelle;
  std::size_t Naissance() const { return nom + dept + 3; }
  std::size_t Deces() const { return code + nom + dept + libelle + 6; }
};

Longueurs LongueursEn(const char* entree) {
  return {LitLongueur(entree, 0), LitLongueur(entree, 1), LitLongueur(entree, 2), LitLongueur(entree, 3)};
}

}  // namespace

Commune TableCommunes::CommuneEn(std::uint32_t position) const {
  const char* const entree = octets_.Vue().data() + position;
  const Longueurs l = LongueursEn(entree);
  const char* const texte = entree + kEnTete + l.Naissance();
  return {std::string_view(texte, l.code), std::string_view(texte + l.code + 1, l.nom),
          std::string_view(texte + l.code + 1 + l.nom + 1, l.dept),
          std::string_view(texte + l.code + 1 + l.nom + 1 + l.dept + 1, l.libelle)};
}

TableCommunes::Lieu TableCommunes::LieuEn(std::uint32_t position) const {
  const char* const entree = octets_.Vue().data() + position;
  const Longueurs l = LongueursEn(entree);
  const std::string_view naissance(entree + kEnTete, l.Naissance());
  return {std::string_view(naissance.data() + naissance.size(), l.Deces()), naissance,
          naissance.substr(l.nom + 2, l.dept), LitLongueur(entree, 4) != 0};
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
  // Each field ends at the next ";" before the line's first NUL; a pass
  // that finds none yields an empty field and leaves the rest whole.
  const std::string_view cherchable = AvantNul(ligne);
  std::size_t debut = 0;
  const auto suivant = [&]() -> std::string_view {
    const std::size_t p = cherchable.find(';', debut);
    if (p == std::string_view::npos) return {};
    const std::string_view champ = ligne.substr(debut, p - debut);
    debut = p + 1;
    return champ;
  };
  Commune commune;
  commune.code = suivant();
  commune.nom = suivant();
  commune.dept = suivant();
  commune.libelle = ligne.substr(debut);
  return commune;
}

Correspondance DecoupeCorrespondance(std::string_view ligne) {
  const std::size_t p = Position(ligne, ';');
  if (p == 0) return {std::string(), std::string(ligne)};
  return {std::string(ligne.substr(0, p - 1)), std::string(ligne.substr(p))};
}

EtatTables EtatDe(const std::string& dossier) {
  EtatTables etat{dossier, {}};
  for (std::size_t k = 0; k < kFichiersTables.size(); ++k) {
    const std::filesystem::path chemin = CheminNatif(dossier + std::string(kFichiersTables[k]));
    std::error_code taille, date;
    EtatTables::Fichier fichier{std::filesystem::file_size(chemin, taille),
                                std::filesystem::last_write_time(chemin, date)};
    if (!taille && !date) etat.fichiers[k] = fichier;
  }
  return etat;
}

TablesLieux ChargeTables(const std::string& dossier, const LectureTables& lecture) {
  TablesLieux tables;
  // Before reading: a file changed meanwhile is read again by the next run.
  tables.etat = EtatDe(dossier);
  std::error_code erreur;
  const auto octets = std::filesystem::file_size(CheminNatif(dossier + std::string(kFichiersTables[0])), erreur);
  if (!erreur) tables.communes.Prevoit(static_cast<std::size_t>(octets));
  TamponOctets tampon;  // one for the four files
  const std::int64_t tropLongues =
      ChargeFichier(dossier, kFichiersTables[0], lecture, tampon,
                    [&](std::string_view ligne) { tables.communes.AjouteDiffere(DecoupeCommune(ligne)); });
  if (tropLongues > 0) tables.avertissements.push_back(AvertissementTropLongues(kFichiersTables[0], tropLongues));
  tables.communes.IndexeDifferes();
  tables.corse = ChargeCorrespondances(dossier, kFichiersTables[1], lecture, tampon, tables.avertissements);
  tables.seine = ChargeCorrespondances(dossier, kFichiersTables[2], lecture, tampon, tables.avertissements);
  tables.yvelines = ChargeCorrespondances(dossier, kFichiersTables[3], lecture, tampon, tables.avertissements);
  return tables;
}

}  // namespace obitrans
