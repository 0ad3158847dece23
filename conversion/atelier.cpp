#include "atelier.h"

#include <algorithm>

namespace obitrans {

Atelier::Atelier(int fils, FormeFichier forme, const ReglesActes& regles) {
  for (int k = 0; k < fils; ++k) {
    convertisseurs_.push_back(std::make_unique<ConvertisseurBlocs>(forme, regles));
    fils_.emplace_back(&Atelier::Travaille, this, std::ref(*convertisseurs_.back()));
  }
}

Atelier::~Atelier() {
  {
    const std::lock_guard garde(verrou_);
    arret_ = true;
  }
  aFaire_.notify_all();
  for (std::thread& f : fils_) f.join();
}

void Atelier::Confie(BlocActes& bloc) {
  {
    const std::lock_guard garde(verrou_);
    attente_.push_back(&bloc);
  }
  aFaire_.notify_one();
}

void Atelier::Attends(const BlocActes& bloc) {
  std::unique_lock garde(verrou_);
  fait_.wait(garde, [&] { return std::find(finis_.begin(), finis_.end(), &bloc) != finis_.end(); });
  finis_.erase(std::find(finis_.begin(), finis_.end(), &bloc));
}

void Atelier::Travaille(ConvertisseurBlocs& convertisseur) {
  for (;;) {
    BlocActes* bloc;
    {
      std::unique_lock garde(verrou_);
      aFaire_.wait(garde, [&] { return arret_ || !attente_.empty(); });
      if (arret_) return;
      bloc = attente_.front();
      attente_.pop_front();
    }
    convertisseur.Convertit(*bloc);  // never throws: a failure stays in the block
    {
      const std::lock_guard garde(verrou_);
      finis_.push_back(bloc);
    }
    fait_.notify_all();
  }
}

}  // namespace obitrans
