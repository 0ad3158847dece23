// Lines read in blocks of whole lines, straight from the file into each
// block: the record lines of a run, numbered, and the lines of a table. No
// line longer than the reader's LongueurMax() is ever gathered whole: its
// first LongueurMax() + 1 bytes stand for it in its block, so that whoever
// reads the block finds it too long, and the rest of it is passed over.
// When the open step counted the records, exactly that many are given:
// lines added since are not read, missing ones are empty lines.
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

  // Every line to the end of the file, however many (kActesNonComptes too).
  static constexpr std::int64_t kToutes = -1;

  // `entree` is positioned at the first line to give. `nbLignes` of them, or
  // every line to the end of the file when it is negative (not counted).
  // `verifie` is asked at each read that hands out no block.
  LectureBlocs(LecteurTexte& entree, std::int64_t nbLignes, std::size_t taille, VerifieArret verifie = {})
      : entree_(entree), restants_(nbLignes), taille_(taille), verifie_(std::move(verifie)) {}

  // The next lines into `bloc`, numbered, each ending with LF (one is added
  // to a last line without it); false once every line has been given.
  bool Remplit(BlocActes& bloc);
  // The same into `octets`: the number of lines, 0 once all are given.
  std::int64_t Remplit(TamponOctets& octets);

  // The lines given so far.
  std::int64_t Lues() const { return prochain_ - 1; }

 private:
  LecteurTexte& entree_;
  std::int64_t restants_;  // negative: up to the end of the file
  std::int64_t prochain_ = 1;
  std::size_t taille_;
  VerifieArret verifie_;
  std::string reste_;  // the start of a line that the last block could not hold whole
  bool finFichier_ = false;
};

}  // namespace obitrans
