/*
 * Checks the line that ComposeReadyLine builds by adding an image's description to the ready text.
 * Image and Only build the description and the set of switched-on items, and each test compares
 * whole strings, so spaces and commas count as well.
 */
#include "dataserver/views/base/StatusLine.h"

#include <gtest/gtest.h>

namespace {

// A zoom of 0, the default, leaves the zoom out of the line.
StatusLineImage Image(long samples, long lines, long planes, long times, long channels, int type, double zoom = 0,
                      bool fitted = false) {
  StatusLineImage image;
  image.samples = samples, image.lines = lines, image.planes = planes, image.timePoints = times;
  image.channels = channels, image.dataType = type, image.zoom = zoom, image.fitted = fitted;
  return image;
}

CRecordingViewOptions Only(std::initializer_list<int> items) {
  CRecordingViewOptions options;
  // Everything is switched off first, so the result does not depend on which items a new options
  // object has on.
  for (BOOL& on : options.m_items) on = FALSE;
  for (int item : items) options.m_items[item] = TRUE;
  return options;
}

}  // namespace

TEST(StatusLine, ReadyIsFollowedByTheImagesDescription) {
  // Counts of 1 drop out of the dimensions, so 256 x 1 with 50 time points reads 256 x 50. Type 1
  // is written as 8 bit and type 2 as 12 bit, while type 3 adds no depth. A fitted zoom is rounded
  // to two significant digits: 0.375 gives 0.38 and 0.005 gives 0.0050.
  StatusLineImage zScan = Image(256, 1, 30, 1, 1, 3), zScanSeries = Image(256, 1, 30, 5, 1, 3);
  zScan.zScan = true, zScanSeries.zScanTimeSeries = true;
  struct Case {
    StatusLineImage image;
    const char* expected;
  } cases[] = {
      {{}, "Ready"},
      {Image(512, 512, 20, 1, 2, 2), "Ready, 512 x 512 x 20 , 2 channels , 12 bit "},
      {Image(256, 1, 1, 50, 1, 1), "Ready, 256 x 50 , 1 channel , 8 bit "},
      {Image(64, 64, 1, 1, 1, 3, 2), "Ready, 64 x 64 , 1 channel , Display Zoom : 2 "},
      {Image(64, 64, 1, 1, 1, 3, 0.25), "Ready, 64 x 64 , 1 channel , Display Zoom : 1/4 "},
      {Image(64, 64, 1, 1, 1, 3, 0.375, true), "Ready, 64 x 64 , 1 channel , Display Zoom : 0.38 "},
      {Image(64, 64, 1, 1, 1, 3, 0.005, true), "Ready, 64 x 64 , 1 channel , Display Zoom : 0.0050 "},
      {Image(64, 64, 1, 1, 1, 3, 12.4, true), "Ready, 64 x 64 , 1 channel , Display Zoom : 12 "},
      {zScan, "Ready, z-Scan 256 x 30 , 1 channel "},
      {zScanSeries, "Ready, z-Scan 256 x 30 x 5 , 1 channel "},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeReadyLine("Ready", c.image), c.expected);
}

TEST(StatusLine, OnlyTheItemsTheOptionsSwitchOnAreWritten) {
  StatusLineImage image = Image(64, 32, 1, 1, 2, 1, 2);
  // The palette brings its own trailing space and the mode text its own leading comma, and the
  // expected lines show that neither gets a second one.
  image.palette = "Rainbow ", image.modeText = ", Intensity (3,4)";
  StatusLineImage animation = image;
  // Only this flag differs from the first image, so it alone turns raw image data into a
  // reconstruction.
  animation.animation = true;
  struct Case {
    CRecordingViewOptions options;
    const StatusLineImage* image;
    const char* expected;
  } cases[] = {
      {Only({}), &image, "Ready"},
      {Only({kStatusItemDimensions}), &image, "Ready, 64 x 32 "},
      {Only({kStatusItemChannels, kStatusItemBitDepth}), &image, "Ready, 2 channels , 8 bit "},
      {Only({kStatusItemDataKind}), &image, "Ready, Raw image data "},
      {Only({kStatusItemDataKind}), &animation, "Ready, Reconstruction "},
      {Only({kStatusItemZoom, kStatusItemPalette}), &image, "Ready, Display Zoom : 2 Rainbow "},
      {Only({kStatusItemModeText}), &image, "Ready, Intensity (3,4)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeReadyLine("Ready", *c.image, &c.options), c.expected);
}
