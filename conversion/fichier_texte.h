// Text files, read and written line by line with large buffered transfers:
// memory use grows with the longest line, never with the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "acces_fichiers.h"
#include "memoire.h"

namespace obitrans {

struct FermeFichier {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FichierC = std::unique_ptr<std::FILE, FermeFichier>;

// The longest line a reading holds: a longer one is passed over, never kept
// whole, whatever the file holds. Its length is its bytes before its LF, a CR
// among them.
inline constexpr std::size_t kLongueurMaxLigne = std::size_t{1} << 20;

// Asked while a reading goes on without giving anything back (a line longer
// than a block gathering, a line too long passed over): it throws to end the
// reading there. None: the reading never stops.
using VerifieArret = std::function<void()>;

// Reading rules: a line ends at LF or CR LF; any other CR is dropped; byte
// 0x1A ends the file; NUL belongs to the line; a last line without an end is
// a line; a line end at the very end does not begin a further line. A UTF-8
// byte order mark at the very start of the file is not read, and each line is
// given in Windows-1252 (LigneEnWindows1252), so the rest of the core sees one
// encoding whichever of the two the file was saved in.
class LecteurTexte {
 public:
  // False when the file cannot be opened (a folder cannot either). Lines
  // longer than `longueurMax` are not held (tests make it short).
  bool Ouvre(const std::filesystem::path& chemin, std::size_t longueurMax = kLongueurMaxLigne);
  bool EstOuvert() const { return fichier_ != nullptr; }
  void Ferme();
  std::size_t LongueurMax() const { return longueurMax_; }

  // What LitLigne found.
  enum class Lecture { Ligne, TropLongue, Fin };
  // Next line without its end, into `ligne` (its capacity is reused); Fin at
  // the end of the file. A line longer than LongueurMax() is TropLongue as
  // soon as that shows, `ligne` left empty: the reader then stands inside
  // it, and PasseLigne passes over the rest. Throws ErreurFichier when
  // reading fails.
  Lecture LitLigne(std::string& ligne);
  // Passes over what is left of the line under way, its end included, asking
  // `verifie` before each buffer read; false when the file ends first.
  bool PasseLigne(const VerifieArret& verifie);
  // Number of lines from here to the end of the file, which it reaches.
  std::int64_t CompteLignes();
  // Back to the start of the file.
  void Rembobine();
  // The next bytes as the file holds them, at most `taille`, into
  // `destination`: lines not split, not converted, but the byte order mark
  // skipped and nothing from 0x1A on. Picks up where LitLigne stopped; 0 at
  // the end of the file. The run reads its blocks this way, without a copy.
  std::size_t LitBrut(char* destination, std::size_t taille);
  // Bytes taken from the file so far, and its size when it was opened: how
  // far a reading has gone.
  std::uint64_t OctetsLus() const { return octetsLus_; }
  std::uint64_t Taille() const { return taille_; }

 private:
  Lecture LitLigneBrute(std::string& ligne);
  bool Remplit();
  void AjouteSansCR(std::string& ligne, const char* debut, const char* fin) const;

  FichierC fichier_;
  std::filesystem::path chemin_;  // opened again to count a large file's second half
  std::string nom_;               // for messages
  ZoneMemoire tampon_;
  std::size_t debut_ = 0, fin_ = 0;
  bool termine_ = false;  // end of file or 0x1A reached: nothing more to read
  bool auDebut_ = true;   // the next block read is the file's first
  std::size_t longueurMax_ = kLongueurMaxLigne;
  std::uint64_t octetsLus_ = 0, taille_ = 0;
};

// Writing: every line ends with CR LF. Lines are gathered and written in
// large blocks, only ever whole lines at a time.
class EcrivainTexte {
 public:
  EcrivainTexte() = default;
  EcrivainTexte(EcrivainTexte&&) = default;
  // Assigning closes an open file first, as destruction does, writing the
  // lines it still holds.
  EcrivainTexte& operator=(EcrivainTexte&& autre) noexcept;
  ~EcrivainTexte();

  // Creates the file as a new one in place of whatever had its name, and
  // locks it for this program (an open file is closed first).
  Creation Cree(const std::filesystem::path& chemin);
  bool EstOuvert() const { return fichier_ != nullptr; }

  // Throws ErreurFichier when writing fails (a full disk among others).
  void EcritLigne(std::string_view ligne);
  // Whole lines, each already ending with CR LF; a large run of them goes to
  // the system without being gathered first.
  void EcritLignes(std::string_view lignes);
  // Writes what is gathered and closes; throws ErreurFichier on failure.
  void Ferme();
  // After a failure: writes the lines gathered if it can, cuts the file after
  // its last complete line, so that no half line stays on disk, and closes it
  // without throwing.
  void Abandonne();

 private:
  void Vide();
  void Ecrit(std::string_view lignes);
  void Relache() noexcept;

  FichierC fichier_;
  std::filesystem::path chemin_;
  std::string tampon_;
  std::uintmax_t octetsComplets_ = 0;  // bytes on disk that end with a whole line
};

}  // namespace obitrans
