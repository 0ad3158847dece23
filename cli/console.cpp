#include "console.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#include <streambuf>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace obitrans {

namespace {

constexpr int kLargeurParDefaut = 80;

// The columns COLUMNS holds, 0 when it holds none.
int LargeurEnvironnement() {
  const char* valeur = std::getenv("COLUMNS");
  if (valeur == nullptr) return 0;
  const std::string_view texte(valeur);
  int largeur = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), largeur);
  return erreur == std::errc() && fin == texte.data() + texte.size() && largeur > 0 ? largeur : 0;
}

}  // namespace

#ifdef _WIN32

namespace {

std::string Utf8(const wchar_t* texte) {
  const int taille = WideCharToMultiByte(CP_UTF8, 0, texte, -1, nullptr, 0, nullptr, nullptr);
  if (taille <= 1) return {};
  std::string resultat(static_cast<std::size_t>(taille), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texte, -1, resultat.data(), taille, nullptr, nullptr);
  resultat.pop_back();  // the terminating NUL
  return resultat;
}

bool EstConsole(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

// Gathers the program's UTF-8 and hands it to a standard handle in large
// pieces, past the C runtime: a console gets UTF-16 text (a character cut by
// the end of the buffer waits there for its last bytes); a file, a pipe or a
// device gets the bytes, its line ends CR LF as the runtime's text mode
// wrote them. The runtime writes to a device such as NUL unbuffered and asks
// the console's mode for every piece, which under Wine is a round trip to
// another process for each character of the error list.
class TamponSortie : public std::streambuf {
 public:
  TamponSortie(HANDLE poignee, bool console) : poignee_(poignee), console_(console) {
    setp(octets_, octets_ + sizeof octets_);
  }
  ~TamponSortie() override { Vide(); }

 protected:
  int_type overflow(int_type c) override {
    if (Vide() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  int sync() override { return Vide(); }

 private:
  // Bytes at the end that begin a character without ending it.
  static std::size_t Entame(const char* debut, std::size_t taille) {
    for (std::size_t retour = 1; retour <= 3 && retour <= taille; ++retour) {
      const auto octet = static_cast<unsigned char>(debut[taille - retour]);
      if ((octet & 0xC0) == 0x80) continue;  // a continuation byte
      const std::size_t longueur = octet >= 0xF0 ? 4 : octet >= 0xE0 ? 3 : octet >= 0xC0 ? 2 : 1;
      return longueur > retour ? retour : 0;
    }
    return 0;
  }

  // Hands the whole of `texte` to `ecriture`, which may take it in pieces.
  template <typename Texte, typename Ecriture>
  static bool EcritTout(const Texte& texte, Ecriture ecriture) {
    for (std::size_t ecrit = 0; ecrit < texte.size();) {
      DWORD fait = 0;
      if (!ecriture(texte.data() + ecrit, static_cast<DWORD>(texte.size() - ecrit), &fait) || fait == 0) return false;
      ecrit += fait;
    }
    return true;
  }

  bool EcritConsole(const char* debut, int taille) {
    std::wstring texte(static_cast<std::size_t>(taille), L'\0');
    texte.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, debut, taille, texte.data(), taille)));
    return EcritTout(texte, [this](const wchar_t* debut, DWORD taille, DWORD* fait) {
      return WriteConsoleW(poignee_, debut, taille, fait, nullptr);
    });
  }

  bool EcritOctets(const char* debut, std::size_t taille) {
    std::string texte;
    texte.reserve(taille + taille / 16);
    for (const char* fin = debut + taille; debut < fin;) {
      const char* saut = std::find(debut, fin, '\n');
      texte.append(debut, saut);
      if (saut == fin) break;
      texte.append("\r\n");
      debut = saut + 1;
    }
    return EcritTout(texte, [this](const char* debut, DWORD taille, DWORD* fait) {
      return WriteFile(poignee_, debut, taille, fait, nullptr);
    });
  }

  int Vide() {
    const auto taille = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t reste = console_ ? Entame(pbase(), taille) : 0;
    const std::size_t complets = taille - reste;
    const bool ecrit = complets == 0 || (console_ ? EcritConsole(pbase(), static_cast<int>(complets))
                                                  : EcritOctets(pbase(), complets));
    std::char_traits<char>::move(octets_, pbase() + complets, reste);
    setp(octets_, octets_ + sizeof octets_);
    pbump(static_cast<int>(reste));
    return ecrit ? 0 : -1;
  }

  HANDLE poignee_;
  bool console_;
  char octets_[1 << 16];
};

}  // namespace

struct ConsoleUtf8::Etat {
  // Our buffer in place of a stream's own, which comes back at the end.
  struct Remplacement {
    std::ostream& flux;
    TamponSortie tampon;
    std::streambuf* origine;
    Remplacement(std::ostream& f, HANDLE poignee)
        : flux(f), tampon(poignee, EstConsole(poignee)), origine(f.rdbuf(&tampon)) {}
    ~Remplacement() {
      flux.flush();
      flux.rdbuf(origine);
    }
  };
  std::unique_ptr<Remplacement> sortie, erreur;
};

std::vector<std::string> ArgumentsUtf8(int argc, wchar_t** argv) {
  std::vector<std::string> resultat;
  for (int i = 1; i < argc; ++i) resultat.push_back(Utf8(argv[i]));
  return resultat;
}

bool ErreurSurConsole() { return EstConsole(GetStdHandle(STD_ERROR_HANDLE)); }
bool SortieSurConsole() { return EstConsole(GetStdHandle(STD_OUTPUT_HANDLE)); }

int LargeurConsole() {
  if (const int largeur = LargeurEnvironnement(); largeur > 0) return largeur;
  for (const DWORD flux : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    CONSOLE_SCREEN_BUFFER_INFO etat;
    if (GetConsoleScreenBufferInfo(GetStdHandle(flux), &etat) && etat.srWindow.Right > etat.srWindow.Left)
      return etat.srWindow.Right - etat.srWindow.Left + 1;
  }
  return kLargeurParDefaut;
}

// A process started without standard handles keeps the runtime's streams.
ConsoleUtf8::ConsoleUtf8() : etat_(std::make_unique<Etat>()) {
  if (const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE); h != nullptr && h != INVALID_HANDLE_VALUE)
    etat_->sortie = std::make_unique<Etat::Remplacement>(std::cout, h);
  if (const HANDLE h = GetStdHandle(STD_ERROR_HANDLE); h != nullptr && h != INVALID_HANDLE_VALUE)
    etat_->erreur = std::make_unique<Etat::Remplacement>(std::cerr, h);
}

#else

struct ConsoleUtf8::Etat {};

std::vector<std::string> ArgumentsUtf8(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

bool ErreurSurConsole() { return isatty(STDERR_FILENO) != 0; }
bool SortieSurConsole() { return isatty(STDOUT_FILENO) != 0; }

int LargeurConsole() {
  if (const int largeur = LargeurEnvironnement(); largeur > 0) return largeur;
  for (const int flux : {STDOUT_FILENO, STDERR_FILENO}) {
    winsize taille{};
    if (ioctl(flux, TIOCGWINSZ, &taille) == 0 && taille.ws_col > 0) return taille.ws_col;
  }
  return kLargeurParDefaut;
}

ConsoleUtf8::ConsoleUtf8() = default;

#endif

ConsoleUtf8::~ConsoleUtf8() = default;

}  // namespace obitrans
