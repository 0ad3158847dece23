// Worker threads that convert blocks as they are handed over, in any order;
// the caller waits for each block in the order it chooses, converting
// waiting blocks itself meanwhile. The workers touch nothing but the blocks:
// every report stays with the calling thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bloc_actes.h"

namespace obitrans {

class Atelier {
 public:
  // `fils` threads, each with its own converter; fewer, none at worst, when
  // the system gives no more: the calling thread then converts the rest.
  Atelier(int fils, FormeFichier forme, const ReglesActes& regles);
  // Stops the threads once the block in hand is done; blocks still waiting are dropped.
  ~Atelier();
  Atelier(const Atelier&) = delete;
  Atelier& operator=(const Atelier&) = delete;

  int Fils() const { return static_cast<int>(fils_.size()); }

  void Confie(BlocActes& bloc);
  // Until `bloc`, handed over before, is converted; meanwhile the calling
  // thread converts waiting blocks itself with `aide`.
  void Attends(const BlocActes& bloc, ConvertisseurBlocs& aide);

 private:
  void Travaille(ConvertisseurBlocs& convertisseur);
  void Arrete();

  std::mutex verrou_;
  std::condition_variable aFaire_, fait_;
  std::deque<BlocActes*> attente_;
  std::vector<const BlocActes*> finis_;
  bool arret_ = false;
  std::vector<std::unique_ptr<ConvertisseurBlocs>> convertisseurs_;
  std::vector<std::thread> fils_;
};

}  // namespace obitrans
