// Whatever befalls a block's conversion, memory run out among the rest, it
// stays in the block for the calling thread to report: it never escapes the
// thread that converts, which would end the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "bloc_actes.h"

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/resource.h>
#include <unistd.h>
#define OBITRANS_LIMITE_MEMOIRE 1
#endif

namespace obitrans {
namespace {

#ifdef OBITRANS_LIMITE_MEMOIRE
// The address space the process holds now, in bytes.
rlim_t EspaceUtilise() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// A block grown around a huge line, converted with no room left for its
// import lines. Ends the process: it runs in a child.
[[noreturn]] void ConvertitSansPlace() {
  const TablesLieux tables;
  const ReglesActes regles{tables, "deces.csv", false, "", false};
  ConvertisseurBlocs convertisseur(FormeFichier::PointsVirgules, regles);
  BlocActes bloc;
  bloc.premier = 1;
  bloc.octets.Reserve(std::size_t{64} << 20);
  bloc.octets.Ajoute("\"DUPONT*JEAN/\";\"1\";\"19300101\";\"25056\";\"\";\"\";\"20190105\";\"25056\";\"1\"\n");
  rlimit limite{};
  getrlimit(RLIMIT_AS, &limite);
  limite.rlim_cur = EspaceUtilise() + (rlim_t{16} << 20);
  if (setrlimit(RLIMIT_AS, &limite) != 0) std::_Exit(3);
  try {
    convertisseur.Convertit(bloc);
  } catch (...) {
    std::_Exit(1);
  }
  std::_Exit(bloc.echec ? 0 : 2);
}
#endif

TEST(ConvertisseurBlocs, MemoryRunningOutStaysInTheBlock) {
#ifndef OBITRANS_LIMITE_MEMOIRE
  GTEST_SKIP() << "limits the address space (setrlimit), which only Linux without AddressSanitizer allows";
#else
  EXPECT_EXIT(ConvertitSansPlace(), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace obitrans
