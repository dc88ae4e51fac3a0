#include <gtest/gtest.h>

#include "platform/base/MulDiv.h"

TEST(MulDivTest, RoundsHalfAwayFromZeroAndRefusesWhatCannotBe) {
  struct Case {
    int number, numerator, denominator, result;
  } cases[] = {
      {8, 96, 72, 11},          // 10.67
      {8, 120, 72, 13},         // 13.33
      {3, 1, 2, 2},             // 1.5 up
      {-3, 1, 2, -2},           // -1.5 away from zero
      {3, 1, -2, -2},
      {1, 1, 3, 0},
      {0x40000000, 4, 2, -1},   // 2^31 does not fit
      {65536, 65536, 65536, 65536},  // product beyond 32 bits
      {5, 7, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}
