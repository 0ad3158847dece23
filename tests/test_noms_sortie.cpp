// Names of the output files and of the monthly parts.
#include <gtest/gtest.h>

#include "noms_sortie.h"

namespace obitrans {
namespace {

// An empty department leaves out the "_d" part altogether; any other goes in as given, so " 2A "
// keeps its spaces and yields "_d 2A -".
TEST(NomsSortie, FirstOutputNameFromDepartmentAndMonthlyChoice) {
  struct Cas {
    std::string_view nom, departement;
    bool mensuel;
    std::string_view chemin;
  };
  const Cas cas[] = {
      {"deces-2019.csv", "", false, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019.csv"},
      {"deces-2019.csv", "25", false, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures_d25-deces-2019.csv"},
      {"deces-2019.csv", "", true, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-2019-m01.csv"},
      {"deces-2019.csv", " 2A ", true, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures_d 2A -deces-2019-m01.csv"},
      {"deces.2019.csv", "", true, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces.2019-m01.csv"},
      {"deces", "", true, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-m01"},
      {"deces.", "", true, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures-deces-m01."},
      {".csv", "", true, "/d/4-EXPORT_BASE1_PARTIE4_décès-sépultures--m01.csv"},
  };
  for (const Cas& c : cas) {
    // The month goes in before the last dot, or at the end without one: "deces.2019.csv" becomes
    // "deces.2019-m01.csv", and ".csv", with nothing before its dot, becomes "-m01.csv".
    const std::string nomFichier = c.mensuel ? NomPremierMois(c.nom) : std::string(c.nom);
    EXPECT_EQ(CheminSortieInitial("/d/", c.departement, nomFichier), c.chemin) << c.nom;
  }
}

// A name ending in a dot has the extension ".", a name without a dot has none; the part names
// below rely on that difference to find where the label ends.
TEST(NomsSortie, ExtensionRunsFromTheLastDot) {
  EXPECT_EQ(ExtensionDe("deces-2019.csv"), ".csv");
  EXPECT_EQ(ExtensionDe("deces.2019.csv"), ".csv");
  EXPECT_EQ(ExtensionDe("deces."), ".");
  EXPECT_EQ(ExtensionDe("deces"), "");
}

TEST(NomsSortie, PartNamesAndLabelsFollowEachOther) {
  struct Cas {
    std::string_view premier, extension;
    std::vector<std::string_view> labels;  // parts 1, 2, 3, …
    std::string_view dernier;
  };
  const Cas cas[] = {
      {"/d/x-deces-2019-m01.csv", ".csv", {"m01", "m02", "m03"}, "/d/x-deces-2019-m03.csv"},
      {"/d/x-deces-m01", "", {"m01", "m02"}, "/d/x-deces-m02"},
      {"/d/x-deces-m01.", ".", {"m01", "m02"}, "/d/x-deces-m02."},
      {"/d/x-deces-2019-m01.csv", ".csv",
       {"m01", "m02", "m03", "m04", "m05", "m06", "m07", "m08", "m09", "m10", "m11", "m12", "m13"},
       "/d/x-deces-2019-m13.csv"},
      {"/d/x-deces-m01", "", {"m01", "m02", "m03", "m04", "m05", "m06", "m07", "m08", "m09", "m10", "m11"},
       "/d/x-deces-m11"},
  };
  // Each path is made from the one before, not from the first, so a mistake in one part carries on
  // into the next. The long lists go past m09, where the number takes its second digit from the
  // count: "m09" must turn into "m10".
  for (const Cas& c : cas) {
    std::string chemin(c.premier);
    EXPECT_EQ(LabelPartie(chemin, c.extension), c.labels[0]);
    // Part 1 is the starting path, checked above, so the loop begins at 2; part j has its label at
    // index j - 1.
    for (std::size_t j = 2; j <= c.labels.size(); ++j) {
      chemin = CheminPartie(chemin, c.extension, static_cast<int>(j));
      EXPECT_EQ(LabelPartie(chemin, c.extension), c.labels[j - 1]) << chemin;
    }
    // The labels alone would not show a damaged stem or a lost extension, such as the final dot of
    // "/d/x-deces-m02.", so the whole last path is compared.
    EXPECT_EQ(chemin, c.dernier);
  }
}

}  // namespace
}  // namespace obitrans
