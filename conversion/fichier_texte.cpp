#include "fichier_texte.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "acces_fichiers.h"
#include "chemins.h"
#include "erreurs.h"
#include "messages_systeme.h"
#include "octets.h"
#include "windows1252.h"

namespace obitrans {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTailleTampon = 1 << 20;
constexpr char kFinFichier = '\x1A';
constexpr std::string_view kMarqueOrdre = "\xEF\xBB\xBF";  // UTF-8 byte order mark

// Up to `taille` bytes of `fichier` into `destination`; 0 at its end. Throws
// ErreurFichier, naming the file `nom`, when reading fails.
std::size_t Lit(std::FILE* fichier, char* destination, std::size_t taille, std::string_view nom) {
  errno = 0;
  const std::size_t lus = std::fread(destination, 1, taille, fichier);
  if (lus == 0 && std::ferror(fichier))
    throw ErreurFichier("Lecture impossible du fichier « " + std::string(nom) + " » : " + CauseDerniereErreur());
  return lus;
}

}  // namespace

// ---- LecteurTexte ----

bool LecteurTexte::Ouvre(const fs::path& chemin, std::size_t longueurMax) {
  Ferme();
  fichier_.reset(OuvreFichierLecture(chemin));
  if (!fichier_) return false;
  chemin_ = chemin;
  nom_ = CheminUtf8(chemin.filename());
  if (tampon_.Taille() == 0) tampon_ = ZoneMemoire(kTailleTampon);
  debut_ = fin_ = 0;
  termine_ = false;
  auDebut_ = true;
  longueurMax_ = longueurMax;
  octetsLus_ = 0;
  std::error_code erreur;
  taille_ = fs::file_size(chemin, erreur);
  if (erreur) taille_ = 0;
  return true;
}

void LecteurTexte::Ferme() { fichier_.reset(); }

bool LecteurTexte::Remplit() {
  if (termine_) return false;
  const std::size_t lus = Lit(fichier_.get(), tampon_.Donnees(), kTailleTampon, nom_);
  octetsLus_ += lus;
  if (lus == 0) {
    termine_ = true;
    return false;
  }
  debut_ = 0;
  fin_ = lus;
  // The first block holds the whole mark when the file has one: a short read
  // only happens at the end of the file.
  if (auDebut_ && std::string_view(tampon_.Donnees(), lus).starts_with(kMarqueOrdre)) debut_ = kMarqueOrdre.size();
  auDebut_ = false;
  return true;
}

void LecteurTexte::AjouteSansCR(std::string& ligne, const char* debut, const char* fin) const {
  while (debut < fin) {
    const char* cr = static_cast<const char*>(std::memchr(debut, '\r', fin - debut));
    if (cr == nullptr) cr = fin;
    ligne.append(debut, cr);
    debut = cr + 1;
  }
}

LecteurTexte::Lecture LecteurTexte::LitLigne(std::string& ligne) {
  const Lecture lecture = LitLigneBrute(ligne);
  if (lecture == Lecture::Ligne) LigneEnWindows1252(ligne);
  return lecture;
}

LecteurTexte::Lecture LecteurTexte::LitLigneBrute(std::string& ligne) {
  ligne.clear();
  bool entamee = false;  // a byte of this line has been consumed
  std::size_t brut = 0;  // its bytes so far, CRs among them
  for (;;) {
    if (debut_ == fin_ && !Remplit()) return entamee ? Lecture::Ligne : Lecture::Fin;
    const char* debut = tampon_.Donnees() + debut_;
    const char* fin = tampon_.Donnees() + fin_;
    const char* lf = static_cast<const char*>(std::memchr(debut, '\n', fin - debut));
    const char* bout = lf ? lf : fin;
    const char* arret = static_cast<const char*>(std::memchr(debut, kFinFichier, bout - debut));
    const char* finLigne = arret ? arret : bout;
    brut += static_cast<std::size_t>(finLigne - debut);
    if (brut > longueurMax_) {
      // Nothing more of it is kept: the reader stays before its end.
      ligne.clear();
      debut_ = static_cast<std::size_t>(finLigne - tampon_.Donnees());
      return Lecture::TropLongue;
    }
    AjouteSansCR(ligne, debut, finLigne);
    if (arret) {
      termine_ = true;
      debut_ = fin_ = 0;
      return entamee || arret > debut ? Lecture::Ligne : Lecture::Fin;
    }
    if (lf) {
      debut_ = lf + 1 - tampon_.Donnees();
      return Lecture::Ligne;
    }
    entamee = entamee || bout > debut;
    debut_ = fin_;
  }
}

bool LecteurTexte::PasseLigne(const VerifieArret& verifie) {
  for (;;) {
    if (debut_ == fin_) {
      if (verifie) verifie();
      if (!Remplit()) return false;
    }
    const char* debut = tampon_.Donnees() + debut_;
    const char* fin = tampon_.Donnees() + fin_;
    const char* lf = static_cast<const char*>(std::memchr(debut, '\n', fin - debut));
    const char* bout = lf ? lf : fin;
    if (std::memchr(debut, kFinFichier, bout - debut)) {
      termine_ = true;
      debut_ = fin_ = 0;
      return false;
    }
    if (lf) {
      debut_ = lf + 1 - tampon_.Donnees();
      return true;
    }
    debut_ = fin_;
  }
}

namespace {

// A stretch of a file counted: its LF before any 0x1A, whether it reached
// one, and the last byte it holds before that (none when it holds none).
struct Troncon {
  std::int64_t lignes = 0;
  bool arret = false;
  int dernier = -1;

  void Compte(std::string_view octets) {
    const Comptage comptage = CompteOctetAvant(octets, '\n', kFinFichier);
    lignes += static_cast<std::int64_t>(comptage.nombre);
    if (comptage.fin > 0) dernier = static_cast<unsigned char>(octets[comptage.fin - 1]);
    arret = comptage.fin < octets.size();
  }
};

// Counts from where `fichier` stands, at most `taille` bytes, through
// `tampon`. Throws ErreurFichier when reading fails.
Troncon CompteTroncon(std::FILE* fichier, std::uint64_t taille, char* tampon, std::string_view nom) {
  Troncon troncon;
  while (taille > 0 && !troncon.arret) {
    const std::size_t lus =
        Lit(fichier, tampon, static_cast<std::size_t>(std::min<std::uint64_t>(taille, kTailleTampon)), nom);
    if (lus == 0) break;
    troncon.Compte(std::string_view(tampon, lus));
    taille -= lus;
  }
  return troncon;
}

// Counts the stretches of `troncons` from the second on, `taille` bytes each
// but the last, which runs to the end of the file, from `debut`. Two threads
// take them in turn, each through its own handle, so that both finish
// together whatever else the processor does meanwhile: reading a large file
// is most of an open step.
void CompteEnParallele(std::vector<Troncon>& troncons, std::FILE* fichier, const fs::path& chemin, char* tampon,
                       std::uint64_t debut, std::uint64_t taille, std::string_view nom) {
  std::atomic<std::size_t> suivant = 1;
  const auto compte = [&](std::FILE* f, char* t) {
    for (std::size_t k; (k = suivant.fetch_add(1)) < troncons.size();) {
      const std::uint64_t position = debut + (k - 1) * taille;
      errno = 0;
      if (!PlaceFichier(f, position))
        throw ErreurFichier("Lecture impossible du fichier « " + std::string(nom) + " » : " + CauseDerniereErreur());
      troncons[k] = CompteTroncon(f, k + 1 < troncons.size() ? taille : ~std::uint64_t{0}, t, nom);
    }
  };
  std::exception_ptr echec;
  // Without its own handle, or without a thread, the first handle does it all.
  std::thread second;
  try {
    second = std::thread([&] {
      try {
        FichierC autre(OuvreFichierLecture(chemin));
        if (!autre) return;
        ZoneMemoire sien(kTailleTampon);
        compte(autre.get(), sien.Donnees());
      } catch (...) {
        echec = std::current_exception();
        suivant = troncons.size();
      }
    });
  } catch (const std::system_error&) {
  }
  try {
    compte(fichier, tampon);
  } catch (...) {
    suivant = troncons.size();
    if (second.joinable()) second.join();
    throw;
  }
  if (second.joinable()) second.join();
  if (echec) std::rethrow_exception(echec);
}

}  // namespace

std::int64_t LecteurTexte::CompteLignes() {
  if (debut_ == fin_ && !termine_ && auDebut_) Remplit();  // the first block skips the byte order mark
  // The stretches in file order: what the buffer holds, then the rest of the
  // file, in stretches of a few MB when it is large.
  std::vector<Troncon> troncons(1);
  troncons[0].Compte(std::string_view(tampon_.Donnees() + debut_, fin_ - debut_));
  if (!troncons[0].arret && !termine_) {
    constexpr std::uint64_t kTailleTroncon = std::uint64_t{2} << 20;
    std::uint64_t position = 0;
    std::error_code erreur;
    const std::uint64_t taille = fs::file_size(chemin_, erreur);
    if (!erreur && PositionFichier(fichier_.get(), position) && taille > position + 2 * kTailleTroncon) {
      troncons.resize(1 + (taille - position + kTailleTroncon - 1) / kTailleTroncon);
      CompteEnParallele(troncons, fichier_.get(), chemin_, tampon_.Donnees(), position, kTailleTroncon, nom_);
    } else {
      troncons.push_back(CompteTroncon(fichier_.get(), ~std::uint64_t{0}, tampon_.Donnees(), nom_));
    }
  }
  termine_ = true;
  debut_ = fin_ = 0;
  std::int64_t lignes = 0;
  int dernier = -1;
  for (const Troncon& troncon : troncons) {
    lignes += troncon.lignes;
    if (troncon.dernier >= 0) dernier = troncon.dernier;
    if (troncon.arret) break;
  }
  // A last line without its LF still counts.
  return lignes + (dernier >= 0 && dernier != '\n' ? 1 : 0);
}

void LecteurTexte::Rembobine() {
  errno = 0;
  if (std::fseek(fichier_.get(), 0, SEEK_SET) != 0)
    throw ErreurFichier("Relecture impossible du fichier « " + nom_ + " » : " + CauseDerniereErreur());
  std::clearerr(fichier_.get());
  debut_ = fin_ = 0;
  termine_ = false;
  auDebut_ = true;
  octetsLus_ = 0;
}

std::size_t LecteurTexte::LitBrut(char* destination, std::size_t taille) {
  // The file's first block goes through the line buffer, which skips the mark.
  if (debut_ == fin_ && auDebut_ && !Remplit()) return 0;
  std::size_t lus;
  if (debut_ < fin_) {
    lus = std::min(taille, fin_ - debut_);
    std::memcpy(destination, tampon_.Donnees() + debut_, lus);
    debut_ += lus;
  } else {
    if (termine_) return 0;
    lus = Lit(fichier_.get(), destination, taille, nom_);
    octetsLus_ += lus;
    if (lus == 0) {
      termine_ = true;
      return 0;
    }
  }
  if (const void* sub = std::memchr(destination, kFinFichier, lus)) {
    lus = static_cast<std::size_t>(static_cast<const char*>(sub) - destination);
    termine_ = true;
    debut_ = fin_ = 0;
  }
  return lus;
}

// ---- EcrivainTexte ----

EcrivainTexte::~EcrivainTexte() { Relache(); }

EcrivainTexte& EcrivainTexte::operator=(EcrivainTexte&& autre) noexcept {
  if (this == &autre) return *this;
  Relache();
  fichier_ = std::move(autre.fichier_);
  chemin_ = std::move(autre.chemin_);
  tampon_ = std::move(autre.tampon_);
  octetsComplets_ = autre.octetsComplets_;
  return *this;
}

void EcrivainTexte::Relache() noexcept {
  if (!fichier_) return;
  try {
    Ferme();
  } catch (...) {
    Abandonne();
  }
}

Creation EcrivainTexte::Cree(const fs::path& chemin) {
  Relache();
  std::FILE* fichier = nullptr;
  const Creation creation = CreeFichierNeuf(chemin, fichier);
  if (creation != Creation::Creee) return creation;
  fichier_.reset(fichier);
  // Unbuffered: whole blocks of whole lines go straight to the system, so the
  // count of bytes written is known exactly when a write falls short.
  std::setvbuf(fichier_.get(), nullptr, _IONBF, 0);
  chemin_ = chemin;
  tampon_.clear();
  tampon_.reserve(kTailleTampon + 4096);
  octetsComplets_ = 0;
  return Creation::Creee;
}

void EcrivainTexte::EcritLigne(std::string_view ligne) {
  tampon_.append(ligne);
  tampon_.append("\r\n");
  if (tampon_.size() >= kTailleTampon) Vide();
}

void EcrivainTexte::EcritLignes(std::string_view lignes) {
  // Gathered only while small (a block of a department's records): a whole
  // block's lines, some 120 KB in the fixed-width form, 240 KB with
  // semicolons, go out as they are, never copied once more.
  if (lignes.size() < kTailleTampon / 32 && tampon_.size() + lignes.size() < kTailleTampon) {
    tampon_.append(lignes);
    return;
  }
  Vide();
  Ecrit(lignes);
}

void EcrivainTexte::Vide() {
  if (tampon_.empty()) return;
  const std::string_view lignes = tampon_;
  try {
    Ecrit(lignes);
  } catch (...) {
    tampon_.clear();
    throw;
  }
  tampon_.clear();
}

void EcrivainTexte::Ecrit(std::string_view lignes) {
  errno = 0;
  const std::size_t ecrits = EcritFichier(fichier_.get(), lignes.data(), lignes.size());
  if (ecrits < lignes.size()) {
    const std::string cause = CauseDerniereErreur();
    const std::size_t finLigne = lignes.substr(0, ecrits).rfind('\n');
    if (finLigne != std::string_view::npos) octetsComplets_ += finLigne + 1;
    throw ErreurFichier("Écriture impossible dans le fichier « " + CheminUtf8(chemin_.filename()) +
                        " » : " + cause);
  }
  octetsComplets_ += ecrits;
}

void EcrivainTexte::Ferme() {
  if (!fichier_) return;
  Vide();
  errno = 0;
  if (std::fclose(fichier_.release()) != 0)
    throw ErreurFichier("Fermeture impossible du fichier « " + CheminUtf8(chemin_.filename()) +
                        " » : " + CauseDerniereErreur());
}

void EcrivainTexte::Abandonne() {
  if (fichier_) {
    // The lines gathered are whole, and their records were reported: they
    // go out if the disk takes them. After a failed write there are none.
    try {
      Vide();
    } catch (...) {
    }
    // Cut through the open file, not by its name: the name may lead elsewhere now.
    CoupeFichier(fichier_.get(), octetsComplets_);
    fichier_.reset();
  }
  tampon_.clear();
}

}  // namespace obitrans
