// Cut, paste, undo and the floating paste change the image all or nothing:
// a step that fails at any point leaves every sample as it was and reports
// low memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/DisplayParameters.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/base/RegionPaste.h"
#include "dataserver/views/base/tests/FailingRegionEngine.h"
#include "platform/win/UiService.h"

namespace {

// Two planes are the fewest that let a paste move from one plane to another.
constexpr int kSize = 16, kPlanes = 2;

// The right and bottom edges are exclusive: Square(2, 2, 4) covers samples 2 to 5 both ways. Each
// row gets a single word, so size must not exceed 32.
RegionMask Square(LONG left, LONG top, LONG size) {
  RegionMask mask;
  mask.rect = RECT{left, top, left + size, top + size};
  mask.bits = static_cast<DWORD*>(std::calloc(static_cast<size_t>(size), sizeof(DWORD)));
  for (LONG y = 0; y < size; ++y) mask.bits[y] = 0xFFFFFFFFu;  // one word a row covers 32 samples
  return mask;
}

// One window's state: a two-plane recording of 8- and 12-bit channels
// whose sample is (x + 16 y + 37 z + 90 c) & 0xFF, the display's
// parameters, the clipboard and the undo store.
struct Window {
  Window() {
    const int types[2] = {kImageType8Bit, kImageType12Bit};
    store->Allocate(2, 1, kPlanes, kSize, kSize, types, 0, nullptr);
    for (int c = 0; c < 2; ++c)
      for (int z = 0; z < kPlanes; ++z)
        for (int y = 0; y < kSize; ++y) {
          WORD line[kSize];
          BYTE bytes[kSize];
          // Both buffers are filled in one pass and the cast wraps the value, so the 12-bit
          // channel also holds only 0 to 255. Sample (2, 2) on plane 0 is 34 in channel 0 and 124
          // in channel 1.
          for (int x = 0; x < kSize; ++x) line[x] = bytes[x] = static_cast<BYTE>((x + 16 * y + 37 * z + 90 * c) & 0xFF);
          if (types[c] == kImageType8Bit) store->WriteLine(c, 0, z, y, kSize, kImageType8Bit, bytes);
          else store->WriteLine(c, 0, z, y, kSize, kImageType12Bit, line);
        }
  }
  ~Window() { store->Release(); }
  // Each call builds a new CRegionPaste over the same four objects, so what a later Undo or Follow
  // needs must outlive the one that pasted.
  CRegionPaste Paste() { return CRegionPaste(parameters, *store, clipboard, undo); }
  std::vector<WORD> Samples() const {
    std::vector<WORD> all;
    for (int c = 0; c < 2; ++c)
      for (int z = 0; z < kPlanes; ++z)
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x) all.push_back(static_cast<WORD>(Sample(c, z, y, x)));
    return all;
  }
  int Sample(int c, int z, int y, int x) const {
    // If the read leaves the value untouched, -1 comes back, which no written sample can equal.
    int value = -1;
    store->GetPixelValue(value, c, 0, z, y, x);
    return value;
  }
  CImageDataStore* store = new CImageDataStore;
  CDisplayParameters parameters;
  CRegionClipboard clipboard;
  CRegionUndoStore undo;
};

struct Operation {
  const char* name;
  std::function<void(Window&)> before;  // with the rendering engine
  std::function<BOOL(Window&)> run;
};

// The comma operator runs Copy before Paste, so those cases start with a paste already in the
// image.
const Operation kOperations[] = {
    {"cut", [](Window&) {}, [](Window& w) { return w.Paste().Copy(Square(2, 2, 4), TRUE); }},
    {"paste", [](Window& w) { w.Paste().Copy(Square(2, 2, 4), FALSE); },
     [](Window& w) { return w.Paste().Paste(9, 8); }},
    {"undo", [](Window& w) { w.Paste().Copy(Square(2, 2, 4), FALSE), w.Paste().Paste(9, 8); },
     [](Window& w) { return w.Paste().Undo(); }},
    {"the paste follows its frame",
     [](Window& w) { w.Paste().Copy(Square(2, 2, 4), FALSE), w.Paste().Paste(9, 8); },
     [](Window& w) { return w.Paste().Follow(5, 10); }},
    {"the paste follows the plane",
     [](Window& w) { w.Paste().Copy(Square(2, 2, 4), FALSE), w.Paste().Paste(9, 8); },
     [](Window& w) {
       // The plane changes inside the run while the position stays at (9, 8), so only the new
       // plane can make the paste move.
       w.parameters.SetSectionZ(1);
       return w.Paste().Follow(9, 8);
     }},
};

}  // namespace

// A first run with the normal engine records the expected image. The same operation is then
// repeated on new windows, failing at step 1, 2, 3 and so on, until a run gets past its last step.
TEST(RegionPaste, EachOperationChangesTheImageAllOrNothing) {
  CDarvoApp app("Region paste test");  // the reporter shows through it
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    Window done;
    op.before(done);
    const std::vector<WORD> untouched = done.Samples();
    ASSERT_TRUE(op.run(done));
    const std::vector<WORD> changed = done.Samples();
    EXPECT_NE(changed, untouched) << "the operation moves pixels";
    for (int failAt = 1;; ++failAt) {
      SCOPED_TRACE(failAt);
      Window w;
      op.before(w);
      const BOOL pasteBefore = w.undo.HasPaste();
      // The calls made while preparing are discarded, so the check for the memory message sees
      // those of this operation alone.
      yrel::platform::TakeUiCalls();
      // The engine is created after the preparation, so its count covers just the steps of op.run.
      FailingRegionEngine engine(failAt);
      const BOOL result = op.run(w);
      // Fewer calls than failAt means the failure was never reached. An operation of three steps
      // fails for 1 to 3 and ends the loop at 4.
      if (engine.calls < failAt) {  // every step went through
        EXPECT_TRUE(result);
        EXPECT_EQ(w.Samples(), changed);
        break;
      }
      EXPECT_FALSE(result);
      EXPECT_EQ(w.Samples(), untouched) << "every sample as it was";
      EXPECT_EQ(w.undo.HasPaste(), pasteBefore);
      const auto calls = yrel::platform::TakeUiCalls();
      ASSERT_FALSE(calls.empty());
      EXPECT_NE(calls.back().text.find("System is low on memory."), std::string::npos);
    }
  }
}

TEST(RegionPaste, APasteIsUndoneAtThePlaneItWasMadeOnAndFollowsTheShownPlane) {
  Window w;
  const std::vector<WORD> original = w.Samples();
  ASSERT_TRUE(w.Paste().Copy(Square(2, 2, 4), FALSE));
  ASSERT_TRUE(w.Paste().Paste(9, 8));
  EXPECT_EQ(w.Sample(0, 0, 8, 9), (2 + 16 * 2) & 0xFF) << "sample (2, 2) now lies at (9, 8)";
  EXPECT_EQ(w.Sample(1, 0, 8, 9), (2 + 16 * 2 + 90) & 0xFF) << "in every channel";
  EXPECT_FALSE(w.Paste().Follow(9, 8)) << "nothing moved";
  w.parameters.SetSectionZ(1);
  ASSERT_TRUE(w.Paste().Follow(9, 8));
  // Here (9, 8) held 9 + 128 = 137 before the paste put 34 over it.
  EXPECT_EQ(w.Sample(0, 0, 8, 9), (9 + 16 * 8) & 0xFF) << "plane 0 has its own sample back";
  EXPECT_EQ(w.Sample(0, 1, 8, 9), (2 + 16 * 2) & 0xFF) << "pasted on plane 1 (the clipboard's plane-0 pixels)";
  // The paste now lies on plane 1 while plane 0 is shown, so Undo has to restore the plane kept
  // with the paste and not the shown one.
  w.parameters.SetSectionZ(0);
  ASSERT_TRUE(w.Paste().Undo());
  EXPECT_EQ(w.parameters.m_sectionZ, 0) << "the shown plane stays";
  EXPECT_EQ(w.Samples(), original);
  EXPECT_FALSE(w.Paste().Undo()) << "nothing left to undo";
}
