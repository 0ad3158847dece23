// The four reference tables the user keeps beside the deaths file: the
// communes, and three tables that replace legacy codes (Corsica "20…",
// Paris-Seine "750…", Yvelines "78…"). Each is indexed when it is loaded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fichier_texte.h"
#include "index_codes.h"
#include "tampon_octets.h"

namespace obitrans {

// One line of dico_communes.csv: views into the line, or into the table.
struct Commune {
  std::string_view code, nom, dept, libelle;
};

struct Correspondance {
  std::string ancien, nouveau;
};

// Every line of dico_communes.csv; when several carry one code, the last wins.
// All of it lives in one block of bytes, each commune with the texts of the
// import line already made, so that a record's lookup reads one slot of the
// index and one place in the block.
class TableCommunes {
 public:
  // What the import line takes of a commune. Each of its texts is followed
  // by at least kMargeTextes readable bytes, so that the import line copies
  // it in one piece: kFenetreDeces bytes of a death text, kFenetreNaissance
  // of a birth text, which AnticipePosition fetches whole.
  static constexpr std::size_t kMargeTextes = 64;
  static constexpr std::size_t kFenetreDeces = 64, kFenetreNaissance = 32;
  struct Lieu {
    std::string_view texteDeces;      // "code;nom;dept;libelle;D;"
    std::string_view texteNaissance;  // "nom (dept)"
    std::string_view dept;
    bool etranger;  // the department sorts after "980": a birth abroad
  };

  // Room for the communes of a file of `octets` bytes, so that loading it
  // seldom moves what is already loaded.
  void Prevoit(std::size_t octets);
  // A commune, found by the lookups at once.
  void Ajoute(const Commune& commune);
  // A commune of a whole file: kept as it comes, its code indexed some
  // communes later, its index slot fetched meanwhile. The lookups miss it
  // until IndexeDifferes.
  void AjouteDiffere(const Commune& commune);
  void IndexeDifferes();
  std::optional<Commune> Cherche(std::string_view code) const;
  std::size_t Taille() const { return nombre_; }

  // The same lookup in steps, for a batch of records: the key of a code,
  // a request to fetch its slot ahead, its position (kAbsent when the table
  // lacks it), a request to fetch the commune ahead (for a birth place,
  // only what a birth place reads), and what it holds.
  static std::uint64_t Cle(std::string_view code) { return IndexCodes::Cle(code); }
  void AnticipeCle(std::uint64_t cle) const { index_.Anticipe(cle); }
  std::uint32_t Position(std::string_view code, std::uint64_t cle) const;
  void AnticipePosition(std::uint32_t position, bool naissance) const;
  Lieu LieuEn(std::uint32_t position) const;

 private:
  Commune CommuneEn(std::uint32_t position) const;
  std::uint32_t Range(const Commune& commune);
  void Indexe(std::uint32_t position);

  // Each commune: four lengths (code, nom, dept, libelle) and whether it is
  // abroad, then the two texts of Lieu, the birth text first.
  TamponOctets octets_;
  std::size_t nombre_ = 0;
  IndexCodes index_;
  // The positions of the last communes not indexed yet, commune k at k % kDistance.
  static constexpr std::size_t kDistance = 16;
  std::array<std::uint32_t, kDistance> differes_{};
  std::size_t nbDifferes_ = 0;
};

// Every line of a legacy table; when several carry one code, the first wins.
class TableCorrespondances {
 public:
  void Ajoute(Correspondance paire);
  // The replacement of `code`, or null when the table lacks it.
  const std::string* Cherche(std::string_view code) const;
  std::size_t Taille() const { return entrees_.size(); }

 private:
  std::vector<Correspondance> entrees_;
  IndexCodes index_;
};

// The four files, in the order they are loaded.
inline constexpr std::array<std::string_view, 4> kFichiersTables = {"dico_communes.csv", "dico_corse.csv",
                                                                    "dico_seine.csv", "dico_yvelines.csv"};

// A table folder as it stands: each of the four files' size and time of last
// change, none for one that is missing. Tables serve again only while the
// folder they were read from stands as it did.
struct EtatTables {
  struct Fichier {
    std::uintmax_t taille = 0;
    std::filesystem::file_time_type modifie;
    friend bool operator==(const Fichier&, const Fichier&) = default;
  };
  std::string dossier;
  std::array<std::optional<Fichier>, kFichiersTables.size()> fichiers;
  friend bool operator==(const EtatTables&, const EtatTables&) = default;
};
EtatTables EtatDe(const std::string& dossier);

struct TablesLieux {
  TableCommunes communes;
  TableCorrespondances corse, seine, yvelines;
  EtatTables etat;  // of their folder, just before they were read
  // One line for each file that had lines too long to be read, which are
  // left out (Windows-1252): every run with these tables lists them first
  // among its error lines, since its places were found without them.
  std::vector<std::string> avertissements;
};

// One line of each form; no quotes removed, no bytes changed.
Commune DecoupeCommune(std::string_view ligne);
Correspondance DecoupeCorrespondance(std::string_view ligne);

// How the tables are read: the longest line kept (tests make it short), and
// the check asked while a long line is read through.
struct LectureTables {
  std::size_t longueurMax = kLongueurMaxLigne;
  VerifieArret verifie;
};

// Loads the four files from `dossier` (UTF-8, ending with the separator), in
// the order communes, Corsica, Seine, Yvelines, and notes the folder's
// state. A line longer than `lecture.longueurMax` is left out and counted in
// `avertissements`. A file that cannot be opened is an ErreurFatale
// ("dico_….csv absent, arrêt du programme !"); a read failure is an
// ErreurFichier. Either way nothing is returned half-loaded.
TablesLieux ChargeTables(const std::string& dossier, const LectureTables& lecture = {});

}  // namespace obitrans
