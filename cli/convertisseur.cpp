#include "convertisseur.h"

#include <filesystem>
#include <future>
#include <map>
#include <new>
#include <optional>
#include <system_error>

#include "chemins.h"
#include "emplacement_tables.h"
#include "collisions.h"
#include "erreurs.h"
#include "signaux.h"
#include "ouverture.h"
#include "traitement.h"
#include "windows1252.h"

namespace obitrans {

namespace {

class ReponsesLigneDeCommande : public QuestionsOuverture {
 public:
  explicit ReponsesLigneDeCommande(const OptionsConvertisseur& options) : options_(options) {}
  void FichierCompte(const Contexte&) override {}
  std::string Departement() override { return options_.departement; }
  bool Mensuel() override { return options_.mensuel; }

 private:
  const OptionsConvertisseur& options_;
};

// Counts the lines written, notes the output files, and draws a bar of the
// records done when the journal is a terminal.
class RapportLigneDeCommande : public RapportTraitement {
 public:
  RapportLigneDeCommande(const Contexte& contexte, std::ostream& sortie, std::ostream& journal, bool barre)
      : contexte_(contexte), sortie_(sortie), journal_(journal), barre_(barre && contexte.NbActes > 0),
        sorties_{contexte.CheminSortie} {}

  void DebutActe(std::int64_t numero) override {
    if (!barre_) return;
    const auto pourcent = static_cast<int>(numero * 100 / contexte_.NbActes);
    if (pourcent == dernierPourcent_) return;
    dernierPourcent_ = pourcent;
    const int plein = pourcent / 4;
    journal_ << "\r[" << std::string(plein, '#') << std::string(25 - plein, ' ') << "] " << numero << " / "
             << contexte_.NbActes << std::flush;
  }
  void ActeEcrit(std::int64_t) override { ++lignesEcrites_; }
  void PartieChangee(std::string_view) override { sorties_.push_back(contexte_.CheminSortie); }
  void ActesComptes(std::int64_t) override { EffaceBarre(); }
  // Printed at once: the list is never held in memory.
  void LigneErreur(std::string_view ligne) override { sortie_ << Windows1252VersUtf8(ligne) << '\n'; }
  bool ArretDemande() override { return SignalArret() != 0; }

  void EffaceBarre() {
    if (barre_ && dernierPourcent_ >= 0) journal_ << '\r' << std::string(60, ' ') << '\r' << std::flush;
    dernierPourcent_ = -1;
  }

  std::int64_t LignesEcrites() const { return lignesEcrites_; }
  const std::vector<std::string>& Sorties() const { return sorties_; }

 private:
  const Contexte& contexte_;
  std::ostream& sortie_;
  std::ostream& journal_;
  bool barre_;
  int dernierPourcent_ = -1;
  std::int64_t lignesEcrites_ = 0;
  std::vector<std::string> sorties_;
};

// "650 000 actes", "1 acte", "0 acte": French groups digits by three with a
// space, and 0 and 1 take the singular.
std::string Compte(std::int64_t nombre, std::string_view singulier, std::string_view pluriel) {
  std::string chiffres = std::to_string(nombre);
  for (auto position = static_cast<std::ptrdiff_t>(chiffres.size()) - 3; position > 0; position -= 3)
    chiffres.insert(static_cast<std::size_t>(position), 1, ' ');
  return chiffres.append(" ").append(nombre > 1 ? pluriel : singulier);
}

void Resume(std::ostream& journal, const Contexte& contexte, const EmplacementTables& emplacement,
            const RapportLigneDeCommande& rapport, std::int64_t nbErreurs) {
  journal << contexte.NomOrigine << " : " << Compte(contexte.NbActes, "acte", "actes") << ", "
          << Compte(rapport.LignesEcrites(), "ligne écrite", "lignes écrites") << ", "
          << Compte(nbErreurs, "ligne d'erreur", "lignes d'erreur") << '\n';
  const char* origine = emplacement.installees                  ? "livrées avec le programme"
                        : !contexte.DossierTablesImpose.empty() ? "choisies par --tables"
                                                                : "à côté du fichier de décès";
  journal << "  tables : " << emplacement.dossier << " (" << origine << ")\n";
  for (const std::string& chemin : rapport.Sorties()) journal << "  -> " << chemin << '\n';
}

// The tables a file will be converted with, when they are not loaded yet:
// read on a thread of their own while the file is opened and counted, so
// that the two reads overlap. Nothing when no thread can be had.
std::future<TablesLieux> ChargeEnAvance(const std::optional<TablesLieux>& dejaChargees, const std::string& dossier) {
  if (dejaChargees) return {};
  try {
    return std::async(std::launch::async, ChargeTables, dossier);
  } catch (const std::system_error&) {
    return {};
  }
}

// The shell's convention: 128 + the signal (130 for Ctrl+C, 143 for SIGTERM,
// 129 for a lost terminal).
int StatutInterruption() { return 128 + SignalArret(); }

}  // namespace

int ConvertitFichiers(const OptionsConvertisseur& options, std::ostream& sortie, std::ostream& journal) {
  std::string imposees;
  if (!options.tables.empty()) {
    imposees = DossierAbsolu(options.tables);
    std::error_code ignore;
    if (!std::filesystem::is_directory(CheminNatif(imposees), ignore)) {
      journal << "--tables : dossier introuvable : " << options.tables << '\n';
      return kErreurUsage;
    }
  }
  const std::string installees = TrouveTablesInstallees(DossierProgramme());
  if (const auto collision = CollisionSorties(options.fichiers, options.departement, options.mensuel)) {
    journal << *collision << '\n';
    return kErreurUsage;
  }
  std::map<std::string, std::optional<TablesLieux>> tablesParDossier;
  ReponsesLigneDeCommande reponses(options);
  int statut = kSucces;
  for (const std::string& fichier : options.fichiers) {
    if (SignalArret() != 0) {
      journal << "Conversion interrompue avant « " << fichier << " ».\n";
      return StatutInterruption();
    }
    Contexte contexte;
    contexte.DossierTablesInstallees = installees;
    contexte.DossierTablesImpose = imposees;
    contexte.FilsTraitement = options.fils;
    try {
      contexte.Dossier = DecoupeChemin(fichier).dossier;
      const std::string dossierTables = ChoisitEmplacementTables(contexte).dossier;
      std::future<TablesLieux> enAvance = ChargeEnAvance(tablesParDossier[dossierTables], dossierTables);
      OuvreFichierDeces(contexte, fichier, reponses);
      RapportLigneDeCommande rapport(contexte, sortie, journal, options.barreProgression);
      try {
        const EmplacementTables emplacement = ChoisitEmplacementTables(contexte);
        std::optional<TablesLieux>& tables = tablesParDossier[emplacement.dossier];
        // A load that failed is left to the run: it loads them again and
        // reports the failure where it always does.
        if (enAvance.valid() && emplacement.dossier == dossierTables) {
          try {
            tables = enAvance.get();
          } catch (...) {
          }
        }
        const std::int64_t nbErreurs = Traite(contexte, tables, rapport);
        Resume(journal, contexte, emplacement, rapport, nbErreurs);
      } catch (...) {
        rapport.EffaceBarre();
        throw;
      }
    } catch (const ErreurFatale& e) {
      sortie << std::flush;
      journal << e.what() << '\n';
      return kErreurFatale;
    } catch (const TraitementInterrompu& e) {
      sortie << std::flush;
      journal << e.what() << '\n';
      return StatutInterruption();
    } catch (const std::exception& e) {
      // A failed file (a read, a write, memory exhausted by a line that never
      // ends): its error lines so far went out, its reason, and on to the next.
      sortie << std::flush;
      const bool memoire = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
      journal << fichier << " : " << (memoire ? "mémoire insuffisante" : e.what()) << '\n';
      statut = kEchecFichier;
    }
  }
  sortie << std::flush;
  // The error lines are part of the result: losing them (standard output
  // sent to a full disk) is a failure, never a success.
  if (!sortie && statut == kSucces) {
    journal << "Écriture impossible de la liste des erreurs\n";
    statut = kEchecFichier;
  }
  return statut;
}

}  // namespace obitrans
