#include <gtest/gtest.h>

#include "RasterSupport.h"
#include "dataserver/formats/testing/FakeNativeFilePreview.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"

using namespace raster_test;

TEST(FakeNativeFilePreview, AnswersItsPictureUntilTheCancelEventIsSet) {
  CFakeNativeFilePreview preview(MakeDib24(128, 128));
  // Manual reset: once set, the event stays set.
  HANDLE cancel = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const RECT area{0, 0, 128, 128};
  DibPtr dib = preview.ReadPreview("/data/a.kqv", 2, 1, area, cancel, true);
  ASSERT_TRUE(dib);
  EXPECT_TRUE(SamePixels(dib.get(), MakeDib24(128, 128).get()));
  SetEvent(cancel);
  EXPECT_FALSE(preview.ReadPreview("/data/a.kqv", 0, 0, area, cancel, false));
  ASSERT_EQ(preview.Calls().size(), 2u);
  EXPECT_EQ(preview.Calls()[0].timePoint, 2);
  EXPECT_EQ(preview.Calls()[0].section, 1);
  EXPECT_TRUE(preview.Calls()[0].silent);
  CloseHandle(cancel);
  // This call goes to a separate, pictureless object, outside the count above.
  EXPECT_FALSE(CFakeNativeFilePreview().ReadPreview("x", 0, 0, area, nullptr, true)) << "no picture, no preview";
}
