// Reading text files by the line-end rules, writing them with CR LF, and
// the lock that keeps two runs off one deaths file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "acces_fichiers.h"
#include "dossier_temporaire.h"
#include "erreurs.h"
#include "fichier_texte.h"

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __unix__
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace obitrans {
namespace {

using namespace std::string_literals;
using test::DossierTemporaire;
using test::LitTout;
namespace fs = std::filesystem;

constexpr std::size_t kMio = 1 << 20;  // the reader's buffer

std::vector<std::string> LitToutesLesLignes(LecteurTexte& lecteur) {
  std::vector<std::string> lignes;
  std::string ligne;
  while (lecteur.LitLigne(ligne) == LecteurTexte::Lecture::Ligne) lignes.push_back(ligne);
  EXPECT_EQ(lecteur.LitLigne(ligne), LecteurTexte::Lecture::Fin) << "reading on after the end";
  return lignes;
}

// A short description of lines, so that a failure on a huge line stays readable.
std::string Resume(const std::vector<std::string>& lignes) {
  std::string texte = std::to_string(lignes.size()) + " lines:";
  for (const std::string& ligne : lignes)
    texte += ligne.size() <= 40 ? " [" + ligne + "]" : " [" + std::to_string(ligne.size()) + " bytes]";
  return texte;
}

struct CasLecture {
  const char* nom;
  std::string octets;
  std::vector<std::string> lignes;
};

void PrintTo(const CasLecture& cas, std::ostream* flux) { *flux << cas.nom; }

// A file large enough to be counted in stretches of 2 MB by two threads: numbered
// lines of 80 bytes, the last `fin` and then `suite`, with 0x1A at `arret`
// when given.
CasLecture GrandFichier(const char* nom, std::size_t arret, std::string_view fin) {
  CasLecture cas{nom, {}, {}};
  for (int k = 0; cas.octets.size() < 9 * kMio; ++k) {
    std::string ligne = std::to_string(k);
    ligne.resize(78, 'x');
    cas.octets += ligne + "\r\n";
  }
  cas.octets += fin;
  if (arret < cas.octets.size()) cas.octets.insert(arret, "\x1A");
  // The lines before 0x1A, or before the end.
  const std::string_view lu = std::string_view(cas.octets).substr(0, arret);
  for (std::size_t debut = 0; debut < lu.size();) {
    std::size_t lf = lu.find('\n', debut);
    const std::string_view ligne = lu.substr(debut, lf == std::string_view::npos ? lu.npos : lf - debut);
    cas.lignes.emplace_back(ligne.substr(0, ligne.find('\r')));
    debut = lf == std::string_view::npos ? lu.size() : lf + 1;
  }
  return cas;
}

std::vector<CasLecture> CasDeLecture() {
  const std::string a(kMio - 1, 'a');
  return {
      {"lf", "un\ndeux\n", {"un", "deux"}},
      {"crlf", "un\r\ndeux\r\n", {"un", "deux"}},
      {"lone_cr_dropped_and_ends_no_line", "u\rn\r\rdeux\r\n\r", {"undeux", ""}},
      {"cr_before_cr_lf", "un\r\r\n", {"un"}},
      {"last_line_without_end", "un\r\ndeux", {"un", "deux"}},
      {"trailing_end_adds_no_line", "un\r\n", {"un"}},
      {"two_ends_at_the_end_add_an_empty_line", "un\r\n\r\n", {"un", ""}},
      {"empty_lines_inside", "\n\nun\n", {"", "", "un"}},
      {"empty_file", "", {}},
      {"only_a_line_end", "\r\n", {""}},
      {"nul_belongs_to_the_line", "a\0;b\r\n\0\n"s, {"a\0;b"s, "\0"s}},
      {"sub_ends_the_file", "un\r\n\x1A" "deux\r\n", {"un"}},
      {"sub_in_mid_line", "un\r\nde\x1Aux\r\ntrois\r\n", {"un", "de"}},
      {"sub_first_byte", "\x1A" "un\n", {}},
      {"sub_after_a_lone_cr", "un\n\r\x1A", {"un", ""}},
      {"other_control_bytes_stay", "\t\x1B\x7F\xFF\n", {"\t\x1B\x7F\xFF"}},
      {"line_longer_than_the_buffer", std::string(3 * kMio + 7, 'x') + "\r\ny",
       {std::string(3 * kMio + 7, 'x'), "y"}},
      {"line_straddling_the_boundary", std::string(kMio - 10, 'a') + "\n" + std::string(20, 'b') + "\nc",
       {std::string(kMio - 10, 'a'), std::string(20, 'b'), "c"}},
      {"cr_lf_split_by_the_boundary", a + "\r\nb", {a, "b"}},
      {"lf_last_byte_of_the_buffer", a + "\n", {a}},
      {"sub_first_byte_of_the_next_buffer", std::string(kMio - 5, 'a') + "\nbbbb\x1A" "ignored\n",
       {std::string(kMio - 5, 'a'), "bbbb"}},
      {"sub_just_after_a_line_end_at_the_boundary", a + "\n\x1A" "ignored", {a}},
      // Lines come in Windows-1252, each judged alone; a byte order mark at
      // the very start is not read.
      {"utf8_and_windows1252_lines", "R\xC3\x89N\xC3\x89" "E\r\nR\xC9N\xC9" "E\r\nOK\xC3\r\n",
       {"R\xC9N\xC9" "E", "R\xC9N\xC9" "E", "OK\xC3"}},
      {"bom_skipped", "\xEF\xBB\xBFnom\r\nb\r\n", {"nom", "b"}},
      {"bom_only", "\xEF\xBB\xBF", {}},
      {"bom_then_line_end", "\xEF\xBB\xBF\r\n", {""}},
      {"second_bom_is_a_character", "\xEF\xBB\xBF\xEF\xBB\xBFx\n\xEF\xBB\xBF", {"?x", "?"}},
      {"bom_cut_short_stays", "\xEF\xBBx\n", {"\xEF\xBBx"}},
      {"bom_then_a_line_to_the_boundary", "\xEF\xBB\xBF" + std::string(kMio - 4, 'a') + "\n\x1A",
       {std::string(kMio - 4, 'a')}},
      {"utf8_character_split_by_the_boundary", a + "\xC3\x89\n", {a + "\xC9"}},
  };
}

class Lecture : public testing::TestWithParam<CasLecture> {};

TEST_P(Lecture, LitLigneAndCompteLignesFollowTheLineEndRules) {
  const CasLecture& cas = GetParam();
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Ecrit("fichier.txt", cas.octets);

  // Lines longer than the buffer are read whole here: the limit on lines is
  // tested on its own below.
  LecteurTexte lecteur;
  ASSERT_TRUE(lecteur.Ouvre(chemin, 4 * kMio));
  const std::vector<std::string> lues = LitToutesLesLignes(lecteur);
  EXPECT_TRUE(lues == cas.lignes) << "read " << Resume(lues) << "\nexpected " << Resume(cas.lignes);

  // Counting agrees with reading, from the start and after a first line.
  lecteur.Rembobine();
  EXPECT_EQ(lecteur.CompteLignes(), static_cast<std::int64_t>(cas.lignes.size()));
  lecteur.Rembobine();
  std::string premiere;
  if (lecteur.LitLigne(premiere) == LecteurTexte::Lecture::Ligne) {
    EXPECT_EQ(lecteur.CompteLignes(), static_cast<std::int64_t>(cas.lignes.size()) - 1);
  }

  // Rembobine goes back to the first byte: the same lines again.
  lecteur.Rembobine();
  EXPECT_TRUE(LitToutesLesLignes(lecteur) == cas.lignes);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Lecture, testing::ValuesIn(CasDeLecture()),
                         [](const testing::TestParamInfo<CasLecture>& info) { return std::string(info.param.nom); });

// Files large enough to be counted in stretches by two threads, made only
// when this test runs (the cases above are made in every test process).
TEST(Lecteur, LargeFilesAreReadAndCountedAsSmallOnesAre) {
  const std::size_t fin = std::string::npos;
  for (const CasLecture& cas : {GrandFichier("ending_with_its_line_end", fin, ""),
                                GrandFichier("ending_without", fin, "dernier"),
                                GrandFichier("sub_in_the_first_half", 2 * kMio + 5, ""),
                                GrandFichier("sub_in_the_second_half", 7 * kMio + 3, "dernier"),
                                GrandFichier("sub_right_after_a_line_end", 80 * 90'000, "dernier")}) {
    DossierTemporaire dossier;
    LecteurTexte lecteur;
    ASSERT_TRUE(lecteur.Ouvre(dossier.Ecrit("fichier.txt", cas.octets)));
    EXPECT_EQ(lecteur.CompteLignes(), static_cast<std::int64_t>(cas.lignes.size())) << cas.nom;
    lecteur.Rembobine();
    std::string premiere;
    ASSERT_EQ(lecteur.LitLigne(premiere), LecteurTexte::Lecture::Ligne);
    EXPECT_EQ(lecteur.CompteLignes(), static_cast<std::int64_t>(cas.lignes.size()) - 1) << cas.nom;
    lecteur.Rembobine();
    EXPECT_TRUE(LitToutesLesLignes(lecteur) == cas.lignes) << cas.nom;
  }
}

// A line longer than the limit is never held: LitLigne says so as soon as it
// shows, and PasseLigne passes over the rest, whatever its length, asking
// its check at each buffer read. The limit counts the bytes before the LF,
// a CR among them.
TEST(Lecteur, ALineTooLongIsNeverHeldAndIsPassedOver) {
  struct Cas {
    const char* nom;
    std::string octets;
    std::vector<std::string> lues;  // each line read, "*" for one too long
  };
  const std::string dix = "0123456789";
  const Cas cas[] = {
      {"at_the_limit", dix + "\n012345678\r\nb", {dix, "012345678", "b"}},
      {"one_byte_over", dix + "x\nb\n", {"*", "b"}},
      {"over_the_limit_with_its_cr", dix + "\r\nb\r\n", {"*", "b"}},
      {"last_line_without_end", "a\n" + dix + "x", {"a", "*"}},
      {"sub_inside_ends_the_file", dix + "xx\x1A" "yy\nb\n", {"*"}},
      {"sub_right_after_the_limit", dix + "\x1A" "yy\nb\n", {dix}},
      {"longer_than_the_buffer", std::string(3 * kMio, 'x') + "\r\nb\n" + std::string(kMio + 5, '\0'), {"*", "b", "*"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire dossier;
    LecteurTexte lecteur;
    ASSERT_TRUE(lecteur.Ouvre(dossier.Ecrit("fichier.txt", c.octets), 10));
    std::vector<std::string> lues;
    std::string ligne;
    int verifications = 0;
    for (LecteurTexte::Lecture lecture; (lecture = lecteur.LitLigne(ligne)) != LecteurTexte::Lecture::Fin;) {
      if (lecture == LecteurTexte::Lecture::TropLongue) {
        EXPECT_TRUE(ligne.empty());
        // A first line is read no further than a buffer past the limit.
        if (lues.empty()) {
          EXPECT_LE(lecteur.OctetsLus(), kMio);
        }
        lecteur.PasseLigne([&] { ++verifications; });
        ligne = "*";
      }
      lues.push_back(ligne);
    }
    EXPECT_EQ(lues, c.lues);
    if (c.octets.size() > kMio) {
      EXPECT_GE(verifications, 3);
    }
  }
}

TEST(Lecteur, OuvreFailsOnAnythingButARegularFile) {
  DossierTemporaire dossier;
  LecteurTexte lecteur;
  EXPECT_FALSE(lecteur.Ouvre(dossier.Chemin() / "absent.csv"));
  EXPECT_FALSE(lecteur.Ouvre(dossier.Chemin()));
#ifdef __unix__
  // A FIFO nobody writes to: refused at once, without waiting for a writer.
  const fs::path fifo = dossier.Chemin() / "fifo.csv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(lecteur.Ouvre(fifo));
#endif
  EXPECT_FALSE(lecteur.EstOuvert());
}

TEST(Ecriture, EveryLineEndsWithCrLfAndBytesAreKept) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Ecrit("sortie.txt", "an older, longer content that must go");
  EcrivainTexte ecrivain;
  ASSERT_EQ(ecrivain.Cree(chemin), Creation::Creee);
  ecrivain.EcritLigne("un");
  ecrivain.EcritLigne("");
  ecrivain.EcritLigne("\xA7\0;\r"s);
  ecrivain.Ferme();
  EXPECT_FALSE(ecrivain.EstOuvert());
  EXPECT_EQ(LitTout(chemin), "un\r\n\r\n\xA7\0;\r\r\n"s);
}

TEST(Ecriture, LinesBeyondTheBufferAreAllWritten) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Chemin() / "grand.txt";
  const std::string ligne(1000, 'x');
  {
    EcrivainTexte ecrivain;
    ASSERT_EQ(ecrivain.Cree(chemin), Creation::Creee);
    for (int k = 0; k < 3000; ++k) ecrivain.EcritLigne(ligne);
  }  // closing on destruction writes what is gathered
  EXPECT_EQ(fs::file_size(chemin), 3000u * 1002u);
}

// A run that fails for another reason than writing (memory, reading)
// abandons its output: the lines gathered so far still go out whole.
TEST(Ecriture, AbandonneStillWritesTheGatheredLines) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Chemin() / "sortie.txt";
  EcrivainTexte ecrivain;
  ASSERT_EQ(ecrivain.Cree(chemin), Creation::Creee);
  ecrivain.EcritLigne("un");
  ecrivain.EcritLignes("deux\r\ntrois\r\n");
  ecrivain.Abandonne();
  EXPECT_FALSE(ecrivain.EstOuvert());
  EXPECT_EQ(LitTout(chemin), "un\r\ndeux\r\ntrois\r\n");
}

TEST(Ecriture, CreeFailsWhereNoFileCanBeMade) {
  DossierTemporaire dossier;
  fs::create_directory(dossier.Chemin() / "dossier");
  EcrivainTexte ecrivain;
  EXPECT_EQ(ecrivain.Cree(dossier.Chemin() / "absent" / "sortie.txt"), Creation::Impossible);
  EXPECT_EQ(ecrivain.Cree(dossier.Chemin() / "dossier"), Creation::Impossible);
  EXPECT_FALSE(ecrivain.EstOuvert());
  EXPECT_TRUE(fs::is_directory(dossier.Chemin() / "dossier"));
}

// A second writer of the same name, while the first holds it, changes
// nothing; once the first is closed, the name is free.
TEST(Ecriture, AFileBeingWrittenCannotBeCreatedAgain) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Chemin() / "sortie.txt";
  EcrivainTexte premier, second;
  ASSERT_EQ(premier.Cree(chemin), Creation::Creee);
  premier.EcritLigne("premier");
  EXPECT_EQ(second.Cree(chemin), Creation::EnCoursAilleurs);
  premier.Ferme();
  EXPECT_EQ(LitTout(chemin), "premier\r\n");
  EXPECT_EQ(second.Cree(chemin), Creation::Creee);
}

#ifdef __unix__
// A file size limit of `limite` bytes, in this (child) process: a write past
// it fails as on a full disk.
void LimiteLaTaille(rlim_t limite) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit taille = {limite, limite};
  setrlimit(RLIMIT_FSIZE, &taille);
}

[[noreturn]] void EcritSurUnDisquePlein(const fs::path& chemin) {
  LimiteLaTaille(0);
  EcrivainTexte petit;
  if (petit.Cree(chemin) != Creation::Creee) std::_Exit(3);
  petit.EcritLigne("un");
  try {
    petit.Ferme();
    std::_Exit(4);
  } catch (const ErreurFichier&) {
    petit.Abandonne();
  }
  EcrivainTexte grand;
  if (grand.Cree(chemin) != Creation::Creee) std::_Exit(5);
  try {
    for (int k = 0; k < 2000; ++k) grand.EcritLigne(std::string(1000, 'x'));
    std::_Exit(6);
  } catch (const ErreurFichier&) {
    grand.Abandonne();
  }
  std::_Exit(petit.EstOuvert() || grand.EstOuvert() ? 7 : 0);
}

TEST(Ecriture, AFullDiskIsAnErreurFichier) {
  DossierTemporaire dossier;
  EXPECT_EXIT(EcritSurUnDisquePlein(dossier.Chemin() / "plein.txt"), testing::ExitedWithCode(0), "");
}

// Writes lines under a file size limit that falls in mid-line, then abandons
// the file as a failed run does. Ends the process: it runs in a child.
[[noreturn]] void EcritJusquALaLimite(const fs::path& chemin, rlim_t limite, const std::string& ligne) {
  LimiteLaTaille(limite);
  EcrivainTexte ecrivain;
  if (ecrivain.Cree(chemin) != Creation::Creee) std::_Exit(3);
  try {
    for (int k = 0; k < 30000; ++k) ecrivain.EcritLigne(ligne);
    ecrivain.Ferme();
  } catch (const ErreurFichier&) {
    ecrivain.Abandonne();
    std::_Exit(0);
  }
  std::_Exit(4);
}

#endif

// On Windows a file another program keeps open (a spreadsheet showing last
// year's output) cannot be replaced: that is told apart from a run writing
// it, and the file is left as it was.
TEST(Ecriture, AFileOpenInAnotherProgramIsNotTakenForARun) {
#ifndef _WIN32
  GTEST_SKIP() << "only Windows keeps an open file from being replaced";
#else
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Ecrit("sortie.txt", "l'an dernier\r\n");
  const HANDLE tableur = CreateFileW(chemin.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(tableur, INVALID_HANDLE_VALUE);
  EcrivainTexte ecrivain;
  EXPECT_EQ(ecrivain.Cree(chemin), Creation::OuvertAilleurs);
  CloseHandle(tableur);
  EXPECT_EQ(LitTout(chemin), "l'an dernier\r\n");
  EXPECT_EQ(ecrivain.Cree(chemin), Creation::Creee);
#endif
}

// Only another holder refuses the lock: a second handle of the file is
// refused while the first holds it, but a file the system cannot lock at all
// (some network folders) is no reason to stop.
TEST(Verrou, OnlyAnotherHolderRefusesIt) {
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Ecrit("deces.csv", "nom\n");
  const FichierC premier(OuvreFichierLecture(chemin)), second(OuvreFichierLecture(chemin));
  ASSERT_TRUE(premier && second);
  EXPECT_EQ(Verrouille(premier.get()), Verrouillage::Pris);
  EXPECT_EQ(Verrouille(second.get()), Verrouillage::TenuAilleurs);
#ifdef __unix__
  const FichierC sansVerrou(OuvreFichierLecture(chemin));
  ASSERT_TRUE(sansVerrou);
  close(fileno(sansVerrou.get()));  // no lock can be taken through it now
  EXPECT_EQ(Verrouille(sansVerrou.get()), Verrouillage::Pris);
#endif
}

// A write that falls short in mid-line leaves, after Abandonne, only the
// lines that reached the disk whole.
TEST(Ecriture, AbandonneLeavesOnlyCompleteLines) {
#ifndef __unix__
  GTEST_SKIP() << "cuts a write short through a file size limit (setrlimit), which only Unix has";
#else
  DossierTemporaire dossier;
  const fs::path chemin = dossier.Chemin() / "coupe.txt";
  const std::string ligne(100, 'x');  // 102 bytes with its end
  constexpr rlim_t kLimite = 1'500'001;
  EXPECT_EXIT(EcritJusquALaLimite(chemin, kLimite, ligne), testing::ExitedWithCode(0), "");
  const std::string contenu = LitTout(chemin);
  EXPECT_EQ(contenu.size(), kLimite / 102 * 102);
  EXPECT_EQ(contenu.find_first_not_of("x\r\n"), std::string::npos);
  EXPECT_EQ(contenu.substr(contenu.size() - 4), "xx\r\n");
#endif
}

}  // namespace
}  // namespace obitrans
