// Throughput of the conversion core, stage by stage, on a deaths file made by
// genere_deces.py: loading the four reference tables beside it, reading its
// lines, resolving places, and converting whole records into import lines.
//
//   bench_conversion [--benchmark_...] FICHIER_DECES
//
// The records cycle through every line of the deaths file, so the mix of
// codes (legacy, unknown, abroad) is the file's own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acte.h"
#include "chemins.h"
#include "conversion_acte.h"
#include "fichier_texte.h"
#include "ligne_import.h"
#include "personne.h"
#include "resolution_lieux.h"
#include "tables_lieux.h"

namespace obitrans {
namespace {

std::string g_deces;    // path of the deaths file, UTF-8
std::string g_dossier;  // its folder, ending with the separator

// The record lines of the deaths file, read once and shared by the benchmarks.
const std::vector<std::string>& Lignes() {
  static const std::vector<std::string> lignes = [] {
    std::vector<std::string> lues;
    LecteurTexte lecteur;
    lecteur.Ouvre(CheminNatif(g_deces));
    std::string ligne;
    lecteur.LitLigne(ligne);  // the header line
    while (lecteur.LitLigne(ligne) == LecteurTexte::Lecture::Ligne) lues.push_back(ligne);
    return lues;
  }();
  return lignes;
}

const TablesLieux& Tables() {
  static const TablesLieux tables = ChargeTables(g_dossier);
  return tables;
}

void ChargementTables(benchmark::State& etat) {
  std::size_t communes = 0;
  for (auto _ : etat) communes = ChargeTables(g_dossier).communes.Taille();
  etat.counters["communes"] = static_cast<double>(communes);
}
BENCHMARK(ChargementTables)->Unit(benchmark::kMillisecond);

// The reader alone: the floor under every record of a run.
void LectureLignes(benchmark::State& etat) {
  std::int64_t octets = 0;
  for (auto _ : etat) {
    LecteurTexte lecteur;
    lecteur.Ouvre(CheminNatif(g_deces));
    std::string ligne;
    while (lecteur.LitLigne(ligne) == LecteurTexte::Lecture::Ligne)
      octets += static_cast<std::int64_t>(ligne.size()) + 2;
  }
  etat.SetBytesProcessed(octets);
  etat.SetItemsProcessed(etat.iterations() * static_cast<std::int64_t>(Lignes().size() + 1));
}
BENCHMARK(LectureLignes)->Unit(benchmark::kMillisecond);

// The place fields of one record, as resolution receives them.
struct LieuxBruts {
  std::string codeNaissance, codeDeces, commune, pays;
};

// CorrigeCode on both codes, both communes lookups, the birth place text:
// one item is one record, that is two codes resolved.
void ResolutionLieux(benchmark::State& etat) {
  std::vector<LieuxBruts> lieux;
  std::string propre;
  for (const std::string& ligne : Lignes()) {
    NettoieLigne(ligne, propre);
    const ChampsActe champs = DecoupeChamps(propre);
    LieuxBruts& l = lieux.emplace_back();
    l.codeNaissance = champs[4];
    l.codeDeces = champs[8];
    ConvertitNomLieu(champs[5], l.commune);
    ConvertitNomLieu(champs[6], l.pays);
  }
  const TablesLieux& tables = Tables();
  std::string naissance, deces, texte;
  std::size_t k = 0;
  for (auto _ : etat) {
    const LieuxBruts& l = lieux[k];
    k = k + 1 == lieux.size() ? 0 : k + 1;
    naissance = l.codeNaissance;
    deces = l.codeDeces;
    CorrigeCode(tables, naissance);
    CorrigeCode(tables, deces);
    const LieuxActe trouves = ChercheCommunes(tables.communes, naissance, deces);
    LieuNaissance(trouves.nomNaissance, trouves.deptNaissance, l.commune, l.pays, texte);
    benchmark::DoNotOptimize(texte.data());
  }
  etat.SetItemsProcessed(etat.iterations());
  etat.counters["codes"] = benchmark::Counter(2.0 * static_cast<double>(etat.iterations()),
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(ResolutionLieux);

// A whole record, from its raw line to its import line.
void ConversionActe(benchmark::State& etat) {
  const std::vector<std::string>& lignes = Lignes();
  const TablesLieux& tables = Tables();
  std::string propre, sortie;
  ActeConverti acte;
  ListeErreurs erreurs;
  std::size_t k = 0;
  std::int64_t octets = 0;
  for (auto _ : etat) {
    const std::string& ligne = lignes[k];
    NettoieLigne(ligne, propre);
    ConvertitActe(DecoupeChamps(propre), static_cast<long long>(k + 1), tables, acte, erreurs);
    LigneImport(acte, "deces-2019.csv", sortie);
    benchmark::DoNotOptimize(sortie.data());
    octets += static_cast<std::int64_t>(ligne.size());
    k = k + 1 == lignes.size() ? 0 : k + 1;
    if (k == 0) erreurs.clear();
  }
  etat.SetItemsProcessed(etat.iterations());
  etat.SetBytesProcessed(octets);
}
BENCHMARK(ConversionActe);

}  // namespace
}  // namespace obitrans

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [--benchmark_...] FICHIER_DECES\n"
                 "  a deaths file made by bench/genere_deces.py, its four tables beside it\n", argv[0]);
    return 64;
  }
  obitrans::g_deces = argv[1];
  obitrans::g_dossier = obitrans::DecoupeChemin(obitrans::g_deces).dossier;
  if (obitrans::Lignes().empty()) {
    std::fprintf(stderr, "%s: no record lines in %s\n", argv[0], argv[1]);
    return 66;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
