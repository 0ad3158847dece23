#include "atelier.h"

#include <algorithm>
#include <system_error>

namespace obitrans {

Atelier::Atelier(int fils, FormeFichier forme, const ReglesActes& regles) {
  try {
    for (int k = 0; k < fils; ++k) {
      convertisseurs_.push_back(std::make_unique<ConvertisseurBlocs>(forme, regles));
      fils_.emplace_back(&Atelier::Travaille, this, std::ref(*convertisseurs_.back()));
    }
  } catch (const std::system_error&) {
    // No more threads to be had: those started do their share.
  } catch (...) {
    Arrete();
    throw;
  }
}

Atelier::~Atelier() { Arrete(); }

void Atelier::Arrete() {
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

void Atelier::Attends(const BlocActes& bloc, ConvertisseurBlocs& aide) {
  std::unique_lock garde(verrou_);
  for (;;) {
    if (const auto fini = std::find(finis_.begin(), finis_.end(), &bloc); fini != finis_.end()) {
      finis_.erase(fini);
      return;
    }
    if (attente_.empty()) {
      fait_.wait(garde);
      continue;
    }
    // Rather than wait, the calling thread converts a waiting block itself:
    // the one it waits for when no worker has taken it yet.
    auto pris = std::find(attente_.begin(), attente_.end(), &bloc);
    if (pris == attente_.end()) pris = attente_.begin();
    BlocActes* const aConvertir = *pris;
    attente_.erase(pris);
    garde.unlock();
    aide.Convertit(*aConvertir);
    garde.lock();
    finis_.push_back(aConvertir);
  }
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
