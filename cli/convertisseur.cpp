#include "convertisseur.h"

#include <cerrno>
#include <filesystem>
#include <future>
#include <map>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "barre_progression.h"
#include "chemins.h"
#include "emplacement_tables.h"
#include "collisions.h"
#include "erreurs.h"
#include "messages_systeme.h"
#include "noms_sortie.h"
#include "signaux.h"
#include "ouverture.h"
#include "traitement.h"
#include "windows1252.h"

namespace obitrans {

namespace {

class ReponsesLigneDeCommande : public QuestionsOuverture {
 public:
  explicit ReponsesLigneDeCommande(const OptionsConvertisseur& options) : options_(options) {}
  // Counted only for monthly parts, whose switch needs the number: else the
  // run reads the file once, to its end.
  bool CompteActes() override { return options_.mensuel; }
  void FichierCompte(const Contexte&) override {}
  std::string Departement() override { return options_.departement; }
  bool Mensuel() override { return options_.mensuel; }

 private:
  const OptionsConvertisseur& options_;
};

// Counts the lines written, notes the output files, moves the bar on (by the
// bytes read while the records are not counted), and writes the error lines,
// after a heading that names the deaths file when the batch holds more than
// one.
class RapportLigneDeCommande : public RapportTraitement {
 public:
  RapportLigneDeCommande(const Contexte& contexte, std::ostream& sortie, bool sortieSurConsole,
                         BarreProgression& barre, std::string entete)
      : contexte_(contexte), sortie_(sortie), sortieSurConsole_(sortieSurConsole), barre_(barre),
        entete_(std::move(entete)), sorties_{contexte.CheminSortie} {
    barre_.Demarre(contexte.NbActes);
  }

  void DebutActe(std::int64_t numero) override { barre_.Avance(numero); }
  void OctetsLus(std::uint64_t lus, std::uint64_t taille) override { barre_.Octets(lus, taille); }
  void ActeEcrit(std::int64_t) override { ++lignesEcrites_; }
  void PartieChangee(std::string_view) override { sorties_.push_back(contexte_.CheminSortie); }
  void ActesComptes(std::int64_t) override { barre_.Arrete(); }
  // Printed at once: the list is never held in memory. On the terminal that
  // shows the bar, the line goes out before the bar comes back below it.
  void LigneErreur(std::string_view ligne) override {
    if (sortieSurConsole_) barre_.Efface();
    if (!entete_.empty()) sortie_ << std::exchange(entete_, {}) << '\n';
    sortie_ << Windows1252VersUtf8(ligne) << '\n';
    if (sortieSurConsole_) {
      sortie_ << std::flush;
      barre_.Retablit();
    }
  }
  bool ArretDemande() override { return SignalArret() != 0; }

  std::int64_t LignesEcrites() const { return lignesEcrites_; }
  const std::vector<std::string>& Sorties() const { return sorties_; }

 private:
  const Contexte& contexte_;
  std::ostream& sortie_;
  const bool sortieSurConsole_;
  BarreProgression& barre_;
  std::string entete_;  // written before the first error line, then empty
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
    // Stopped by a signal too: the run then loads them again and stops at once.
    return std::async(std::launch::async, [dossier] {
      return ChargeTables(dossier, {kLongueurMaxLigne, [] {
                                      if (SignalArret() != 0) throw TraitementInterrompu("");
                                    }});
    });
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
  if (const auto collision =
          CollisionSorties(options.fichiers, DepartementNormalise(options.departement), options.mensuel)) {
    journal << *collision << '\n';
    return kErreurUsage;
  }
  BarreProgression barre(journal, options.barreProgression, options.largeurConsole);
  // Every message of the run goes through here: the bar makes way first.
  const auto message = [&]() -> std::ostream& {
    barre.Arrete();
    return journal;
  };
  const bool lot = options.fichiers.size() > 1;
  std::map<std::string, std::optional<TablesLieux>> tablesParDossier;
  ReponsesLigneDeCommande reponses(options);
  int statut = kSucces;
  for (const std::string& fichier : options.fichiers) {
    if (SignalArret() != 0) {
      message() << "Conversion interrompue avant « " << fichier << " ».\n";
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
      RapportLigneDeCommande rapport(contexte, sortie, options.erreursSurConsole, barre,
                                     lot ? "== " + fichier + " ==" : std::string());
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
      Resume(message(), contexte, emplacement, rapport, nbErreurs);
    } catch (const ErreurFatale& e) {
      sortie << std::flush;
      message() << fichier << " : " << e.what() << '\n';
      return kErreurFatale;
    } catch (const TraitementInterrompu& e) {
      sortie << std::flush;
      message() << e.what() << '\n';
      return StatutInterruption();
    } catch (const std::exception& e) {
      // A failed file (a read, a write, memory exhausted by a line that never
      // ends): its error lines so far went out, its reason, and on to the next.
      sortie << std::flush;
      const bool memoire = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
      message() << fichier << " : " << (memoire ? TexteErreurSysteme(ENOMEM) : std::string(e.what())) << '\n';
      statut = kEchecFichier;
    }
  }
  sortie << std::flush;
  // The error lines are part of the result: losing them (standard output
  // sent to a full disk) is a failure, never a success.
  if (!sortie && statut == kSucces) {
    message() << "Écriture impossible de la liste des erreurs\n";
    statut = kEchecFichier;
  }
  return statut;
}

}  // namespace obitrans
