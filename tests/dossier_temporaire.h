// A scratch folder per test, removed afterwards, and small file helpers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace obitrans::test {

class DossierTemporaire {
 public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& Chemin() const { return chemin_; }
  // The folder as the core takes it: UTF-8, ending with the separator.
  std::string DossierUtf8() const;
  // Writes `octets` to the file `nom` in the folder and returns its path.
  std::filesystem::path Ecrit(std::string_view nom, std::string_view octets) const;

 private:
  std::filesystem::path chemin_;
};

// The whole content of a file, as bytes.
std::string LitTout(const std::filesystem::path& chemin);

}  // namespace obitrans::test
