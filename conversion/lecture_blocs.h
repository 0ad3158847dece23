// The record lines of a run, read in blocks of whole lines straight from the
// file into each block, numbered, and exactly as many as the open step
// counted: lines added since are not read, missing ones are empty lines.
#pragma once

#include <cstdint>
#include <string>

#include "bloc_actes.h"
#include "fichier_texte.h"

namespace obitrans {

class LectureBlocs {
 public:
  // Records in one block at most: about 1 MB of error lines when each adds three.
  static constexpr std::int64_t kActesParBloc = 4096;

  // `entree` is positioned at the first record line.
  LectureBlocs(LecteurTexte& entree, std::int64_t nbActes, std::size_t taille)
      : entree_(entree), restants_(nbActes), taille_(taille) {}

  // The next lines into `bloc`, each ending with LF (one is added to a last
  // line without it); false once every record has been given.
  bool Remplit(BlocActes& bloc);

 private:
  LecteurTexte& entree_;
  std::int64_t restants_;
  std::int64_t prochain_ = 1;
  std::size_t taille_;
  std::string reste_;  // the start of a line that the last block could not hold whole
  bool finFichier_ = false;
};

}  // namespace obitrans
