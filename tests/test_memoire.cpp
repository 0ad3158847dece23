// Zones of memory: each one all zero and its own, however the zones before it
// were filled and given back, from one thread or several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "memoire.h"

namespace obitrans {
namespace {

bool ToutZero(const ZoneMemoire& zone) {
  return std::all_of(zone.Donnees(), zone.Donnees() + zone.Taille(), [](char c) { return c == 0; });
}

// Zones of every size class, each filled with its own byte and checked, half of
// them given back in between, so that a zone handed out twice, overlapping
// another, or not cleared shows.
void RemplitEtVerifie(unsigned graine) {
  const std::size_t tailles[] = {1, 4000, 130 << 10, 300 << 10, 700 << 10, (2 << 20) - 1, 3 << 20, 5 << 20};
  std::vector<ZoneMemoire> zones;
  std::vector<char> marques;
  for (int tour = 0; tour < 4; ++tour) {
    for (std::size_t k = 0; k < std::size(tailles); ++k) {
      ZoneMemoire zone(tailles[(k + graine + tour) % std::size(tailles)]);
      ASSERT_TRUE(ToutZero(zone)) << zone.Taille();
      const char marque = static_cast<char>(1 + zones.size() % 250);
      std::fill(zone.Donnees(), zone.Donnees() + zone.Taille(), marque);
      zones.push_back(std::move(zone));
      marques.push_back(marque);
    }
    for (std::size_t k = 0; k < zones.size(); ++k)
      ASSERT_TRUE(std::all_of(zones[k].Donnees(), zones[k].Donnees() + zones[k].Taille(),
                              [&](char c) { return c == marques[k]; }))
          << zones[k].Taille();
    for (std::size_t k = (graine + static_cast<unsigned>(tour)) % 2; k < zones.size(); k += 2) zones[k] = ZoneMemoire();
  }
}

TEST(Memoire, ZonesAreZeroAndTheirOwnWhateverCameBefore) { RemplitEtVerifie(0); }

TEST(Memoire, ThreadsTakeAndGiveBackZonesTogether) {
  std::vector<std::thread> fils;
  for (unsigned k = 0; k < 3; ++k) fils.emplace_back(RemplitEtVerifie, k);
  for (std::thread& f : fils) f.join();
}

TEST(Memoire, AMovedZoneKeepsItsBytes) {
  ZoneMemoire zone(256 << 10);
  zone.Donnees()[0] = 'a';
  ZoneMemoire autre(std::move(zone));
  EXPECT_EQ(zone.Donnees(), nullptr);
  EXPECT_EQ(autre.Donnees()[0], 'a');
  zone = std::move(autre);
  EXPECT_EQ(zone.Donnees()[0], 'a');
  EXPECT_EQ(zone.Taille(), std::size_t{256} << 10);
}

}  // namespace
}  // namespace obitrans
