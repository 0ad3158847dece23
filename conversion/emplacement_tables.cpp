/*
 * Finds the folders that may hold the reference tables and picks the one a run reads. The
 * program's own path, asked of the system, leads to the shipped tables; the final choice goes by
 * the folders held in the Contexte and by the table files present beside the deaths file. A folder
 * or file that cannot be queried counts as absent.
 */
#include "emplacement_tables.h"

#include <filesystem>
#include <system_error>

#include "chemins.h"
#include "tables_lieux.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace obitrans {

namespace {

namespace fs = std::filesystem;

// The platform's own separators throughout ("/" becomes "\\" on Windows).
std::string AvecSeparateur(fs::path dossier) {
  std::string texte = CheminUtf8(dossier.make_preferred());
  if (texte.empty() || texte.back() != char(fs::path::preferred_separator))
    texte += char(fs::path::preferred_separator);
  return texte;
}

bool EstDossier(const fs::path& chemin) {
  std::error_code ignore;
  return fs::is_directory(chemin, ignore);
}

fs::path CheminProgramme() {
#ifdef _WIN32
  std::wstring nom(MAX_PATH, L'\0');
  // A returned length equal to the buffer's size means the path was cut, so only a shorter one is
  // accepted; otherwise the buffer doubles, from 260 characters to 520 and so on. Zero is a
  // failure and gives an empty path.
  for (;;) {
    const DWORD longueur = GetModuleFileNameW(nullptr, nom.data(), static_cast<DWORD>(nom.size()));
    if (longueur == 0) return {};
    if (longueur < nom.size()) return fs::path(nom.substr(0, longueur));
    nom.resize(nom.size() * 2);  // truncated: try a larger buffer
  }
#elif defined(__linux__)
  std::error_code erreur;
  fs::path chemin = fs::read_symlink("/proc/self/exe", erreur);
  return erreur ? fs::path() : chemin;
#else
  return {};
#endif
}

}  // namespace

std::string DossierAbsolu(std::string_view cheminUtf8) {
  std::error_code ignore;  // without a current folder the path stays as given
  const fs::path chemin = CheminNatif(cheminUtf8);
  const fs::path absolu = fs::absolute(chemin, ignore);
  return AvecSeparateur((absolu.empty() ? chemin : absolu).lexically_normal());
}

std::string DossierProgramme() {
  const fs::path programme = CheminProgramme();
  return programme.empty() ? std::string() : AvecSeparateur(programme.parent_path());
}

std::string TrouveTablesInstallees(std::string_view dossierProgramme) {
  if (!dossierProgramme.empty()) {
    // From "/opt/x/bin/" this is "/opt/x/bin/../share/obitrans/tables", which lexically_normal
    // reduces to "/opt/x/share/obitrans/tables" once the folder is known to exist.
    const fs::path installees = CheminNatif(dossierProgramme) / ".." / "share" / "obitrans" / "tables";
    if (EstDossier(installees)) return AvecSeparateur(installees.lexically_normal());
  }
#ifdef OBITRANS_TABLES_DEPOT
  // The build tree's programs have no share/ folder: they take the
  // repository's tables, the ones the install rules copy.
  if (const fs::path depot = CheminNatif(OBITRANS_TABLES_DEPOT); EstDossier(depot)) return AvecSeparateur(depot);
#endif
  return {};
}

EmplacementTables ChoisitEmplacementTables(const Contexte& contexte) {
  // Taken without looking at the disk, so a wrong folder here does not fall back to another.
  if (!contexte.DossierTablesImpose.empty()) return {contexte.DossierTablesImpose, false};
  for (std::string_view nom : kFichiersTables) {
    std::error_code ignore;
    // One table found is enough to settle on this folder for all of them; the two sets are never
    // mixed.
    if (fs::exists(CheminNatif(contexte.Dossier + std::string(nom)), ignore)) return {contexte.Dossier, false};
  }
  if (!contexte.DossierTablesInstallees.empty()) return {contexte.DossierTablesInstallees, true};
  return {contexte.Dossier, false};
}

}  // namespace obitrans
