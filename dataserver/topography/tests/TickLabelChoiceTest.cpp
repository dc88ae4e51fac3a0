// The tick labels an axis keeps where they crowd one another: the ends,
// then the decades spread evenly, then the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/topography/TickLabelChoice.h"

namespace {

// Labels of the given widths centred every `spacing` pixels from x 20, 14
// pixels high.
std::vector<TickLabelPlace> Row(const std::vector<int>& widths, int spacing, bool decades) {
  std::vector<TickLabelPlace> labels;
  for (size_t i = 0; i < widths.size(); ++i) {
    const int at = 20 + static_cast<int>(i) * spacing;
    labels.push_back({RECT{at - widths[i] / 2, 100, at + widths[i] - widths[i] / 2, 114}, decades});
  }
  return labels;
}

std::string Kept(const std::vector<bool>& kept) {
  std::string shown;
  for (bool k : kept) shown += k ? 'x' : '.';
  return shown;
}

TEST(TickLabelChoice, CrowdedDecadesAreKeptAtAnEvenStep) {
  // "1" "10" ... "100000" "1e+006" at 6 pixels a character.
  const std::vector<int> lag{6, 12, 18, 24, 30, 36, 36};
  struct Case {
    const char* name;
    std::vector<TickLabelPlace> labels;
    RECT bounds;
    const char* kept;
  } cases[] = {
      {"room for every decade", Row(lag, 45, true), {0, 0, 400, 200}, "xxxxxxx"},
      // Every decade up to 10^4 would fit; 10^5 would not: the decades
      // are kept every second one, 10^4 among them, not the first four.
      {"the wide decades crowd", Row(lag, 30, true), {0, 0, 400, 200}, "x.x.x.x"},
      {"only every third fits", Row(lag, 16, true), {0, 0, 400, 200}, "x..x..x"},
      // The last label sticks out of the bounds: the decades step from the first.
      {"the last end outside", Row(lag, 30, true), {0, 0, 190, 200}, "x.x.x.."},
      {"plain labels after the ends, in order", Row({20, 20, 20, 20, 20, 20}, 18, false), {0, 0, 400, 200}, "x.x..x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Kept(UncrowdedTickLabels(c.labels, c.bounds, false, 3)), c.kept);
  }
}

TEST(TickLabelChoice, AVerticalAxisKeepsLabelsApartInHeight) {
  std::vector<TickLabelPlace> labels;
  for (int i = 0; i < 5; ++i) labels.push_back({RECT{0, 100 - 10 * i, 30, 114 - 10 * i}, true});
  EXPECT_EQ(Kept(UncrowdedTickLabels(labels, RECT{0, 0, 100, 200}, true, 2)), "x.x.x");
}

}  // namespace
