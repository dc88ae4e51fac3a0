/*
 * Checks JetLikeMatch against a table of patterns, texts and expected results; each LikeCase runs
 * as a test of its own, so one mismatch does not hide the others.
 */
#include <gtest/gtest.h>

#include "platform/dao/JetLike.h"

namespace {

struct LikeCase {
  const char* pattern;
  const char* text;
  bool matches;
};

class JetLikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(JetLikeTest, MatchesAsTheEngineDoes) {
  const LikeCase& c = GetParam();
  EXPECT_EQ(yrel::dao::JetLikeMatch(c.pattern, c.text), c.matches) << c.pattern << " / " << c.text;
}

// Percent and underscore are ordinary characters here, unlike in standard SQL: "a_b" does not
// match "axb". Brackets make a wildcard literal, so "[*]*" needs a leading star, and an
// exclamation mark inside them negates the set. An unclosed bracket stands for itself.
INSTANTIATE_TEST_SUITE_P(Wildcards, JetLikeTest,
                         ::testing::Values(LikeCase{"Cell*", "cell 12", true}, LikeCase{"Cell*", "A cell", false},
                                           LikeCase{"*ell*", "Yellow", true}, LikeCase{"C?ll", "Cell", true},
                                           LikeCase{"C?ll", "Cll", false}, LikeCase{"Ch#", "Ch3", true},
                                           LikeCase{"Ch#", "ChA", false}, LikeCase{"[A-C]x", "bx", true},
                                           LikeCase{"[!A-C]x", "bx", false}, LikeCase{"[!A-C]x", "dx", true},
                                           LikeCase{"100[%]", "100%", true}, LikeCase{"a_b", "a_b", true},
                                           LikeCase{"a_b", "axb", false}, LikeCase{"50%", "50 percent", false},
                                           LikeCase{"[*]*", "*star", true}, LikeCase{"µm", "µM", true},
                                           LikeCase{"", "", true}, LikeCase{"*", "", true},
                                           LikeCase{"[ab", "[ab", true}));

}  // namespace
