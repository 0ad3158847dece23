// The two kinds of failure the core reports; it never shows or exits itself.
#pragma once

#include <stdexcept>
#include <string>

namespace obitrans {

// A case after which the program must end at once: a missing reference file,
// a deaths file that cannot be opened or is not one, an output file that
// cannot be created. The text (UTF-8) is the one shown to the user.
class ErreurFatale : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure to read, write or close a file once it is open, or to create a
// monthly part file: it ends the current action, and the program goes on.
class ErreurFichier : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A run stopped on request before its end: every line written is whole, the
// output is incomplete. The text (UTF-8) names the incomplete file.
class TraitementInterrompu : public ErreurFichier {
 public:
  using ErreurFichier::ErreurFichier;
};

}  // namespace obitrans
