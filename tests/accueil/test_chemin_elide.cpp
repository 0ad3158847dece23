// A folder's path shortened in its middle, its last names kept.
#include <gtest/gtest.h>

#include "chemin_elide.h"

namespace obitrans::test {
namespace {

// Counts characters, as a window counts pixels.
std::size_t Caracteres(std::string_view utf8) {
  std::size_t nombre = 0;
  for (const char c : utf8) nombre += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return nombre;
}

TEST(CheminElide, KeepsTheStartAndAsManyLastNamesAsFit) {
  struct Cas {
    std::string_view chemin;
    std::size_t largeur;  // characters that fit
    std::string_view texte;
  };
  const Cas cas[] = {
      {"C:\\Users\\jean\\Documents\\Généalogie\\Archives\\INSEE 2024\\", 100,
       "Tables de C:\\Users\\jean\\Documents\\Généalogie\\Archives\\INSEE 2024\\"},
      {"C:\\Users\\jean\\Documents\\Généalogie\\Archives\\INSEE 2024\\", 40,
       "Tables de C:\\Users\\…\\Archives\\INSEE 2024"},
      {"C:\\Users\\jean\\Documents\\Généalogie\\Archives\\INSEE 2024\\", 51,
       "Tables de C:\\Users\\…\\Généalogie\\Archives\\INSEE 2024"},
      {"/home/jean/Généalogie/Archives départementales/INSEE 2024/", 53,
       "Tables de /home/…/Archives départementales/INSEE 2024"},
      // The last name alone, even when it does not fit: the window cuts its end.
      {"/home/jean/Généalogie/Archives départementales/INSEE 2024/", 20, "Tables de /home/…/INSEE 2024"},
      {"\\\\serveur\\partage\\deces\\2024\\", 25, "Tables de \\\\serveur\\…\\2024"},
      // Nothing between the start and the last name: nothing to take out.
      {"/home/jean/", 5, "Tables de /home/jean/"},
      {"C:\\Users\\", 5, "Tables de C:\\Users\\"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.chemin);
    EXPECT_EQ(CheminElide("Tables de ", c.chemin, [&](std::string_view t) { return Caracteres(t) <= c.largeur; }),
              c.texte);
  }
}

}  // namespace
}  // namespace obitrans::test
