/*
 * Parses typed excitation text into two parallel arrays, the lower and upper ends of each range,
 * and formats these back into the normalized display text. Both directions run on the same table,
 * so the formatter's input is what the parser produced.
 */
#include "dataserver/databases/ExcitationText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A single or half-open value becomes a range with equal ends; text without a number succeeds with
// no entries.
TEST(ExcitationText, TypedWavelengthsAndRangesBecomeEntries) {
  struct Case {
    const char* text;
    std::vector<std::pair<double, double>> entries;  // nanometres
    const char* shown;
  } cases[] = {
      {"488 , 514-530", {{488, 488}, {514, 530}}, "488 nm ,  514-530 nm"},
      {"488-", {{488, 488}}, "488 nm"},
      {"-488", {{488, 488}}, "488 nm"},
      {"458;477 nm 488 - 496", {{458, 458}, {477, 477}, {488, 496}}, "458 nm ,  477 nm ,  488-496 nm"},
      {"1e2", {{100, 100}}, "100 nm"},
      {"none . e", {}, ""},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    CDynArray<double> from, to;
    ASSERT_TRUE(ParseExcitation(c.text, from, to)) << c.text;
    ASSERT_EQ(from.GetSize(), static_cast<int>(c.entries.size())) << c.text;
    ASSERT_EQ(to.GetSize(), from.GetSize());
    for (int i = 0; i < from.GetSize(); ++i) {
      // The arrays hold metres: 488 becomes 4.88e-7, compared to within a millionth of a
      // nanometre.
      EXPECT_NEAR(from.GetAt(i), c.entries[i].first * 1e-9, 1e-15) << c.text;
      EXPECT_NEAR(to.GetAt(i), c.entries[i].second * 1e-9, 1e-15) << c.text;
    }
    CSafeString shown;
    ASSERT_TRUE(FormatExcitation(shown, from, to));
    EXPECT_STREQ(shown, c.shown);
  }
}

}  // namespace
