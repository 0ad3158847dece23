// The record number counted in decimal digits, across every carry.
#include <gtest/gtest.h>

#include <string>

#include "acte_rapide.h"

namespace obitrans {
namespace {

TEST(NumeroDecimal, CountsAsDecimalNumbersDo) {
  for (const std::int64_t depart : {1LL, 8LL, 95LL, 998LL, 99'990LL, 999'999'999'999'999'990LL}) {
    NumeroDecimal numero(depart);
    for (std::int64_t n = depart; n < depart + 1'200; ++n) {
      ASSERT_EQ(numero.Valeur(), n);
      ASSERT_EQ(numero.Chiffres(), std::to_string(n));
      numero.Suivant();
    }
  }
}

}  // namespace
}  // namespace obitrans
