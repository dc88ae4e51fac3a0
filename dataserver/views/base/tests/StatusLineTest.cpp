#include "dataserver/views/base/StatusLine.h"

#include <gtest/gtest.h>

TEST(StatusLine, ReadyIsFollowedByTheImagesDescription) {
  struct Case {
    StatusLineImage image;
    const char* expected;
  } cases[] = {
      {{}, "Ready"},
      {{512, 512, 20, 1, 2, 2, 0, false}, "Ready, 512 x 512 x 20 , 2 channels , 12 bit "},
      {{256, 1, 1, 50, 1, 1, 0, false}, "Ready, 256 x 50 , 1 channel , 8 bit "},
      {{64, 64, 1, 1, 1, 3, 2, false}, "Ready, 64 x 64 , 1 channel , Display Zoom : 2 "},
      {{64, 64, 1, 1, 1, 3, 0.25, false}, "Ready, 64 x 64 , 1 channel , Display Zoom : 1/4 "},
      {{64, 64, 1, 1, 1, 3, 0.375, true}, "Ready, 64 x 64 , 1 channel , Display Zoom : 0.38 "},
      {{64, 64, 1, 1, 1, 3, 0.005, true}, "Ready, 64 x 64 , 1 channel , Display Zoom : 0.0050 "},
      {{64, 64, 1, 1, 1, 3, 12.4, true}, "Ready, 64 x 64 , 1 channel , Display Zoom : 12 "},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeReadyLine("Ready", c.image), c.expected);
}
