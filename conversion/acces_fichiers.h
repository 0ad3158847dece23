// The system calls behind the text files, where the platforms differ: a
// deaths file is read only if it is a regular file, an output file is always
// a new file (never written through a link or another name of a file), and
// a run locks what it reads and writes so that a second run keeps off.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace obitrans {

// Opens an existing regular file for reading, following links; null (errno
// set) for anything else: a folder, a FIFO, a device. Never waits on a FIFO.
std::FILE* OuvreFichierLecture(const std::filesystem::path& chemin);

// What became of a request to create an output file.
enum class Creation { Creee, Impossible, EnCoursAilleurs, OuvertAilleurs };

// Creates `chemin` as a new, empty file, locked for this program: whatever
// had that name (a link, a FIFO, another name of a file) is replaced, never
// written through. EnCoursAilleurs, with nothing changed, when another run
// holds the file of that name; OuvertAilleurs when another program keeps it
// open and so from being replaced (Windows only).
Creation CreeFichierNeuf(const std::filesystem::path& chemin, std::FILE*& fichier);

// What became of a request for a lock, taken without waiting.
enum class Verrouillage {
  Pris,          // also where the system cannot lock at all (some network folders)
  TenuAilleurs,  // another run holds it
  Impossible,    // the system refused for another reason, errno set
};

// Locks an open file for this program; the lock ends when the file is closed.
Verrouillage Verrouille(std::FILE* fichier);

// Where reading or writing stands in an open file, and a move elsewhere,
// with offsets past 2 GB on both platforms; false when that fails.
bool PositionFichier(std::FILE* fichier, std::uint64_t& position);
bool PlaceFichier(std::FILE* fichier, std::uint64_t position);

// Writes `taille` bytes to an open file, unbuffered, straight to the system
// in one call where it takes them (a C runtime's fwrite may cut a block
// into several, its last bytes apart): the bytes written, fewer only on a
// failure, errno then set.
std::size_t EcritFichier(std::FILE* fichier, const char* octets, std::size_t taille);

// Cuts an open file to its first `taille` bytes; false when that fails.
bool CoupeFichier(std::FILE* fichier, std::uintmax_t taille);

// Whether this user may create files in `dossier`, asked of the system
// without creating one: the permissions on Linux, the folder's security
// against this program's rights on Windows. False for what is no folder.
bool DossierInscriptible(const std::filesystem::path& dossier);

// True when both names lead to one file on disk (through links too).
bool MemeFichier(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace obitrans
