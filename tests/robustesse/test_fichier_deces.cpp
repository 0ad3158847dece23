// Deaths files the program must survive: unusable ones stop it with their
// message and nothing written; odd but readable ones convert to whole lines.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "dossier_deces.h"
#include "lance_cli.h"
#include "lignes_entieres.h"

namespace obitrans::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPasOuvrable = "impossible d'ouvrir ce fichier insee, arrêt du programme !";
constexpr std::string_view kPasDeces = "Ce n'est pas un fichier décès de l'INSEE!";

std::string OctetsAleatoires(std::size_t taille, unsigned graine) {
  std::mt19937 alea(graine);
  std::string octets(taille, '\0');
  for (char& c : octets) c = static_cast<char>(alea() & 0xFF);
  return octets;
}

struct CasFatal {
  const char* nom;
  void (*prepare)(const DossierTemporaire&);
  std::string_view message;
  friend void PrintTo(const CasFatal& cas, std::ostream* flux) { *flux << cas.nom; }
};

class FichierDecesInutilisable : public DossierDeces, public ::testing::WithParamInterface<CasFatal> {};

TEST_P(FichierDecesInutilisable, StopsWithItsMessageAndWritesNothing) {
  EcritTablesSimples();
  GetParam().prepare(dossier);
  const auto avant = std::distance(fs::directory_iterator(dossier.Chemin()), {});

  const ResultatCli resultat = LanceCli({CheminDeces()});
  EXPECT_EQ(resultat.statut, 2);
  EXPECT_NE(resultat.journal.find(GetParam().message), std::string::npos) << resultat.journal;
  EXPECT_FALSE(fs::exists(CheminSortie()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier.Chemin()), {}), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FichierDecesInutilisable,
    ::testing::Values(
        CasFatal{"Absent", [](const DossierTemporaire&) {}, kPasOuvrable},
        CasFatal{"UnDossier", [](const DossierTemporaire& d) { fs::create_directory(d.Chemin() / "deces.csv"); },
                 kPasOuvrable},
        CasFatal{"Vide", [](const DossierTemporaire& d) { d.Ecrit("deces.csv", ""); }, kPasDeces},
        CasFatal{"Un0x1ASeul", [](const DossierTemporaire& d) { d.Ecrit("deces.csv", "\x1A"); }, kPasDeces},
        // The search for "nom" stops at the first NUL of the header line.
        CasFatal{"NulAvantNom",
                 [](const DossierTemporaire& d) { d.Ecrit("deces.csv", std::string("x\0nom\r\n", 7)); }, kPasDeces},
        CasFatal{"OctetsAleatoires",
                 [](const DossierTemporaire& d) { d.Ecrit("deces.csv", OctetsAleatoires(1 << 16, 11)); }, kPasDeces},
        // No header line is longer than the longest line read, 1 MiB: the
        // first line is not read further, whatever follows.
        CasFatal{"EnteteTropLongue",
                 [](const DossierTemporaire& d) { d.Ecrit("deces.csv", std::string(1 << 20, 'x') + "nom\r\n"); },
                 kPasDeces},
        CasFatal{"UnGigaOctetSansFinDeLigne",
                 [](const DossierTemporaire& d) { fs::resize_file(d.Ecrit("deces.csv", "nom"), 1ull << 30); },
                 kPasDeces}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(DossierDeces, AnUnreadableDeathsFileStopsWithItsMessage) {
  EcritTablesSimples();
  EcritDeces(FichierDeces({Acte(1)}));
  fs::permissions(CheminDeces(), fs::perms::none);

  const ResultatCli resultat = LanceCli({CheminDeces()}, {.sansPrivileges = true});
  if (resultat.statut == kUtilisateurImpossible) GTEST_SKIP() << "cannot run as nobody here";
  EXPECT_EQ(resultat.statut, 2);
  EXPECT_NE(resultat.journal.find(kPasOuvrable), std::string::npos) << resultat.journal;
  EXPECT_FALSE(fs::exists(CheminSortie()));
}

// Random bytes and NULs after a good header line are records like any
// other: each gives one whole line.
TEST_F(DossierDeces, BinaryRecordsGiveWholeLines) {
  EcritTablesSimples();
  std::string contenu = FichierDeces({Acte(1)});
  contenu += OctetsAleatoires(1 << 18, 7);
  contenu += std::string(1000, '\0') + std::string("\n\0\0;\0\"\n", 7) + Acte(3);
  EcritDeces(contenu);

  const ResultatCli resultat = LanceCli({CheminDeces()});
  ASSERT_EQ(resultat.statut, 0) << resultat.journal;
  std::int64_t lignes = 0;
  EXPECT_TRUE(LignesEntieres(LitTout(CheminSortie()), lignes));
  EXPECT_GT(lignes, 1);
  const std::string nombre = std::to_string(lignes);
  std::string resume = resultat.journal;
  std::erase(resume, ' ');  // the summary groups digits by three: "1 234 actes"
  EXPECT_NE(resume.find(nombre + "actes," + nombre + "lignesécrites"), std::string::npos) << resultat.journal;
}

struct FinDeFichier {
  const char* nom;
  std::string (*contenu)();  // built when the test runs: one case is 50 MB
  std::int64_t lignes;
  friend void PrintTo(const FinDeFichier& cas, std::ostream* flux) { *flux << cas.nom; }
};

class FinsDeFichier : public DossierDeces, public ::testing::WithParamInterface<FinDeFichier> {};

TEST_P(FinsDeFichier, CountAndConvertTheLinesBeforeTheEnd) {
  EcritTablesSimples();
  EcritDeces(GetParam().contenu());

  const ResultatCli resultat = LanceCli({CheminDeces()});
  ASSERT_EQ(resultat.statut, 0) << resultat.journal;
  std::int64_t lignes = -1;
  EXPECT_TRUE(LignesEntieres(LitTout(CheminSortie()), lignes));
  EXPECT_EQ(lignes, GetParam().lignes);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, FinsDeFichier,
    ::testing::Values(
        FinDeFichier{"EnteteSansFinDeLigne", [] { return std::string(kEnteteDeces); }, 0},
        FinDeFichier{"DernierActeSansFinDeLigne", [] { return std::string(kEnteteDeces) + "\r\n" + Acte(1); }, 1},
        FinDeFichier{"ToutApres0x1AIgnore",
                     [] { return std::string(kEnteteDeces) + "\n" + Acte(1) + "\r\n\x1A" + Acte(2) + "\r\n"; }, 1},
        FinDeFichier{"EnteteDe1Mio", [] { return std::string((1 << 20) - 5, 'x') + "nom\r\n"; }, 0}),
    [](const auto& info) { return std::string(info.param.nom); });

// A record of 50 MB after two others is never held: it gives its error
// line and no import line, and the run goes on, whatever the number of threads.
TEST_F(DossierDeces, ARecordLongerThan1MiBIsAnErrorLineNeverHeld) {
  EcritTablesSimples();
  std::string prenoms = "DUPONT*";
  while (prenoms.size() < (50u << 20)) prenoms += "JEAN-PIERRE ";
  prenoms += '/';
  EcritDeces(FichierDeces({Acte(1), Acte(2),
                           Enregistrement({prenoms, "1", "19300101", "25056", "BESANCON", "", "20190105", "25056", "3"})}));
  for (const char* fils : {"1", "2"}) {
    SCOPED_TRACE(std::string(fils) + " threads");
    fs::remove(CheminSortie());
    const ResultatCli resultat = LanceCli({"--fils", fils, CheminDeces()});
    ASSERT_EQ(resultat.statut, 0) << resultat.journal;
    EXPECT_EQ(resultat.sortie, "Ligne trop longue, ligne n° 3\n");
    const std::string sortie = LitTout(CheminSortie());
    std::int64_t lignes = 0;
    EXPECT_TRUE(LignesEntieres(sortie, lignes));
    EXPECT_EQ(lignes, 2);
#if !defined(__SANITIZE_ADDRESS__)  // which keeps freed memory aside
    EXPECT_LT(resultat.memoireMaxKo, 64 << 10);
#endif
  }
}

// Records that are only errors: three error lines each, printed as they come
// and never gathered, whatever the number of threads.
TEST_F(DossierDeces, ErrorLinesDoNotPileUpInMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory aside";
#else
  EcritTablesSimples();
  EcritDeces("nom\n" + std::string(300'000, '\n'));
  const ResultatCli resultat = LanceCli({"--fils", "2", CheminDeces()}, {.sortieVers = "/dev/null"});
  EXPECT_EQ(resultat.statut, 0) << resultat.journal;
  EXPECT_NE(resultat.journal.find("900 000 lignes d'erreur"), std::string::npos) << resultat.journal;
  EXPECT_LT(resultat.memoireMaxKo, 64 << 10);
#endif
}

// What a crash leaves: the records, then 300 MB of NUL bytes without a line
// end. They are one record line too long to be read, never gathered: an
// error line, and the records before it converted.
TEST_F(DossierDeces, RecordsFollowedByNulBytesEndWithOneErrorLine) {
  EcritTablesSimples();
  EcritDeces(FichierDeces({Acte(1), Acte(2), Acte(3)}));
  const ResultatCli converti = LanceCli({CheminDeces()});
  ASSERT_EQ(converti.statut, 0) << converti.journal;
  const std::string lignes = LitTout(CheminSortie());
  fs::resize_file(CheminDeces(), fs::file_size(CheminDeces()) + (300ull << 20));  // sparse: no disk used
  fs::remove(CheminSortie());
  const ResultatCli resultat = LanceCli({CheminDeces()});
  EXPECT_EQ(resultat.statut, 0) << resultat.journal;
  EXPECT_EQ(resultat.sortie, "Ligne trop longue, ligne n° 4\n");
  EXPECT_EQ(LitTout(CheminSortie()), lignes);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(resultat.memoireMaxKo, 64 << 10);
#endif
}

// Blocks that hold lines of nearly 1 MiB, the longest read, may find no
// memory for their import lines on a worker thread as well: the failure comes
// back to the calling thread with its message, whichever thread converts the
// block.
TEST_F(DossierDeces, MemoryRunningOutOnAnyThreadIsAFailureWithItsMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space limits and AddressSanitizer do not mix";
#else
  EcritTablesSimples();
  std::string prenoms = "DUPONT*";
  while (prenoms.size() < 1'000'000) prenoms += "JEAN-PIERRE ";
  prenoms += '/';
  std::vector<std::string> actes;
  for (int n = 1; n <= 20; ++n)
    actes.push_back(Enregistrement({prenoms, "1", "19300101", "25056", "", "", "20190105", "25056", std::to_string(n)}));
  EcritDeces(FichierDeces(actes));
  const ResultatCli resultat = LanceCli({CheminDeces(), "--fils", "2"}, {.memoireMax = 40ull << 20});
  EXPECT_EQ(resultat.statut, 1) << resultat.journal;
  EXPECT_NE(resultat.journal.find("deces.csv : Mémoire insuffisante"), std::string::npos) << resultat.journal;
  std::int64_t nombre = 0;
  EXPECT_TRUE(LignesEntieres(LitTout(CheminSortie()), nombre));
#endif
}

// With too little memory for the threads asked for, the run takes the
// threads it gets, none at worst: it converts the same lines, or ends with
// its message when the threads leave no room for the blocks. It never aborts.
TEST_F(DossierDeces, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space limits and AddressSanitizer do not mix";
#else
  EcritTablesSimples();
  std::vector<std::string> actes;
  for (int n = 1; n <= 3000; ++n) actes.push_back(Acte(n));
  EcritDeces(FichierDeces(actes));
  ASSERT_EQ(LanceCli({CheminDeces(), "--fils", "1"}).statut, 0);
  const std::string lignes = LitTout(CheminSortie());
  // Each thread's stack takes 8 MB of address space: a few start, not eight.
  for (const std::uint64_t limite : {20ull << 20, 32ull << 20}) {
    SCOPED_TRACE(limite);
    fs::remove(CheminSortie());
    const ResultatCli resultat = LanceCli({CheminDeces(), "--fils", "8"}, {.memoireMax = limite});
    ASSERT_TRUE(resultat.statut == 0 || resultat.statut == 1) << resultat.statut << resultat.journal;
    if (resultat.statut == 0) {
      EXPECT_TRUE(LitTout(CheminSortie()) == lignes);
    } else {
      EXPECT_NE(resultat.journal.find("deces.csv : Mémoire insuffisante"), std::string::npos) << resultat.journal;
    }
  }
#endif
}

}  // namespace
}  // namespace obitrans::test
