// A block of record lines, the unit of work of a run: read by the calling
// thread, converted on any thread, then written and reported in record order
// by the calling thread again.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "acte.h"
#include "acte_rapide.h"
#include "balayage_ligne.h"
#include "conversion_acte.h"
#include "tampon_octets.h"

namespace obitrans {

struct BlocActes {
  // The raw lines, each ending with LF.
  TamponOctets octets;
  std::int64_t premier = 0;  // number of its first record

  // One entry per line: where its import line, its final death code and its
  // error lines end in the three lists below. A line too long to be read has
  // neither import line nor code.
  struct Acte {
    std::uint32_t finSortie = 0, finCode = 0, finErreurs = 0;
    bool ecrit = false;
    bool tropLongue = false;
  };
  std::vector<Acte> actes;
  TamponOctets sortie;  // the import lines written, each with its CR LF
  std::string codes;   // the final death codes, one after another (monthly parts only)
  std::vector<std::string> erreurs;
  std::exception_ptr echec;  // a failure on the converting thread, thrown again by the caller

  std::string_view Sortie(std::size_t debut, std::size_t fin) const {
    return sortie.Vue().substr(debut, fin - debut);
  }
  std::string_view Code(std::size_t k) const {
    const std::size_t debut = k == 0 ? 0 : actes[k - 1].finCode;
    return std::string_view(codes).substr(debut, actes[k].finCode - debut);
  }
};

// Converts blocks, one thread each: it holds that thread's scratch space.
class ConvertisseurBlocs {
 public:
  ConvertisseurBlocs(FormeFichier forme, const ReglesActes& regles) : forme_(forme), regles_(regles) {}

  // Every line of `bloc`, the fast path first, the exact one for the rest.
  // Never throws, even for want of memory: a failure stays in `bloc.echec`.
  void Convertit(BlocActes& bloc);

 private:
  // Records are taken this many at a time: each step of their lookups is
  // asked for the whole batch before any of them waits on memory.
  static constexpr std::size_t kLot = 16;
  struct EnCours {
    ChampsActe champs;
    LieuxRapides lieux;
    std::array<char, kTailleConverti> converti;  // its fields out of UTF-8
    std::string propre;  // the cleaned line of a record off the fast reading
    bool tropLongue = false;  // longer than the rules allow: no fields
  };

  // The fields of the line at `ligne`, whose LF comes before `fin`; returns
  // that LF. The fast reading first, and for the lines it does not take,
  // the exact path, kept out of the way (ChampsExacts: the line's length).
  char* Champs(char* ligne, const char* fin, EnCours& enCours);
  [[gnu::noinline]] std::size_t ChampsExacts(char* ligne, const char* fin, EnCours& enCours);
  void ConvertitEnCours(EnCours& enCours, const NumeroDecimal& numero, BlocActes& bloc);
  void ConvertitExact(const ChampsActe& champs, std::int64_t numero, BlocActes& bloc, BlocActes::Acte& acte);

  FormeFichier forme_;
  const ReglesActes& regles_;
  std::array<EnCours, kLot> lot_;
  std::string ligneImport_;
  ActeConverti acte_;
  ListeErreurs erreurs_;
};

}  // namespace obitrans
