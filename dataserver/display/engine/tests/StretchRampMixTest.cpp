// Colour tables that are arithmetic of their index are mixed by multiplies
// instead of lookups: which tables count as such, and that every stretch
// form paints with them the bytes the plain lookups paint.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dataserver/display/engine/ColorMixKernels.h"
#include "dataserver/display/engine/ColorTables.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/display/engine/StretchComposer.h"
#include "dataserver/display/engine/StretchKernels.h"
#include "dataserver/display/engine/StretchRenderArgs.h"
#include "dataserver/display/engine/tests/EngineTestSupport.h"

using namespace enginetest;

namespace {

using Table = std::vector<WORD>;

// Component `c` of entry i is i * slope; the others 0; the fourth word junk.
Table Linear(int c, int slope) {
  Table t(4096 * 4);
  for (int i = 0; i < 4096; ++i) {
    t[4 * i + c] = static_cast<WORD>(i * slope);
    t[4 * i + 3] = static_cast<WORD>(i * 7919);
  }
  return t;
}

Table Built(COLORREF colour, bool twelve) {
  WORD* w = twelve ? BuildWordColorTable12(colour, nullptr, 0) : BuildWordColorTable8(colour, nullptr, 0);
  EXPECT_NE(w, nullptr);
  Table t(4096 * 4);
  if (w) std::copy(w, w + (twelve ? 4096 : 256) * 4, t.begin());
  ScratchFree(w);
  return t;
}

// The table's own lookup against the ramp's arithmetic over every index.
bool RampMatches(const Table& t, const StretchMixRamp& r, bool words) {
  for (unsigned i = 0; i < (words ? 4096u : 256u); ++i)
    for (int c = 0; c < 3; ++c)
      if (static_cast<WORD>(i * r.high[c] + ((i * r.low[c]) >> 16)) != t[4 * i + c]) return false;
  return true;
}

TEST(StretchRampTest, RampsAreFoundExactlyWhereEveryReachedEntryFollowsOne) {
  struct Case {
    std::string name;
    Table table;
    bool words;
  };
  std::vector<Case> cases = {{"bytes linear", Linear(2, 4), false},
                             {"words linear", Linear(0, 16), true},
                             {"bytes built grey", Built(0x808080, false), false},
                             {"bytes built mixed", Built(0x12C7FF, false), false},
                             {"words built red", Built(0x0000FF, true), true},
                             {"words built mixed", Built(0x3380C0, true), true}};
  // A linear table only in its byte range (as the bench tables) is one for
  // bytes, none for words.
  Table low = Linear(1, 4);
  for (int i = 256; i < 4096; ++i) low[4 * i + 1] = static_cast<WORD>((i & 0xFF) * 4);
  cases.push_back({"bytes wrapping", low, false});
  cases.push_back({"words wrapping", low, true});
  // One entry off by one, at each end and inside.
  for (const int at : {0, 1, 131, 255}) {
    Table t = Built(0x12C7FF, false);
    t[4 * at + 1] ^= 1;
    cases.push_back({"bytes off at " + std::to_string(at), t, false});
  }
  Table tail = Linear(0, 16);
  tail[4 * 4000] += 1;
  cases.push_back({"words off at 4000", tail, true});
  int found = 0;
  for (const Case& c : cases) {
    StretchMixRamp r{};
    const bool ramp = FindStretchMixRamp(c.table.data(), c.words, &r);
    // The plain check finds the same.
    StretchMixRamp p{};
    const int previous = ForcePlainKernels(1);
    const bool plain = FindStretchMixRamp(c.table.data(), c.words, &p);
    ForcePlainKernels(previous);
    EXPECT_EQ(plain, ramp) << c.name;
    // Found means the arithmetic gives every entry; not found must be because
    // none does.
    if (ramp) ++found;
    EXPECT_TRUE(!ramp || RampMatches(c.table, r, c.words)) << c.name;
    const bool exact = c.name.find("off") == std::string::npos && c.name != "words wrapping";
    if (c.name.find("built") == std::string::npos || !c.words) {
      EXPECT_EQ(ramp, exact) << c.name;
    }
  }
  EXPECT_GE(found, 5);
  EXPECT_FALSE(FindStretchMixRamp(nullptr, false, nullptr));
}

// Every form, 8-bit and 12-bit channels, tables that are ramps (exact and
// with a 16.16 fraction), one that is none, saturating sums: the mix with
// ramps paints the target (guards and fourth bytes included) as the plain
// lookups do, at stretching and shrinking factors, mirrored, scrolled to
// the stretched end.
TEST(StretchRampTest, EveryFormPaintsWithRampsWhatThePlainLookupsPaint) {
  SilentImageMessages messages;
  using Renderer = int (*)(const StretchRenderArgs&);
  const Renderer forms[3] = {RenderVStretchColourMix, RenderHStretchColourMixByColumns, RenderHStretchColourMix};
  int failures = 0;
  // All 8-bit, all 12-bit, and the two together.
  for (const int kind : {0, 1, 2})
    for (const bool allRamps : {true, false}) {
      std::vector<int> storeTypes(4, kind == 1 ? kImageType12Bit : kImageType8Bit);
      if (kind == 2) storeTypes[1] = storeTypes[3] = kImageType12Bit;
      // 43 rows and 83 columns: steps of sixteen, one of eight and a rest.
      TestStore store(storeTypes, 1, 43, 3, 83, kStorageMemory, 61);
      const int slots = kind == 1 ? 4 : 5;  // the fifth, on 8-bit channel 0, saturates the sums
      std::vector<Table> tables;
      std::vector<int> channels, types;
      int ramps = 0;
      for (int s = 0; s < slots; ++s) {
        channels.push_back(s % 4);
        types.push_back(storeTypes[s % 4]);
        const bool twelve = types[s] == kImageType12Bit;
        const Table choices[5] = {twelve ? Linear(0, 16) : Linear(2, 4), Built(0x12C7FF, twelve),
                                  twelve ? Linear(1, 15) : Built(0xFFFFFF, false), Built(0x808080, twelve),
                                  Linear(1, 255)};
        tables.push_back(choices[s]);
        StretchMixRamp r;
        if (allRamps && !FindStretchMixRamp(tables[s].data(), twelve, &r)) tables[s] = Linear(s % 3, 3 + s);
        if (!allRamps && s == 3) tables[s][4 * 77 + 2] ^= 2;  // a table that is no ramp beside the ramps
        ramps += FindStretchMixRamp(tables[s].data(), twelve, &r);
      }
      // All ramps take the sixteen-wide road; a mixed set the eight-wide one with some ramps.
      EXPECT_TRUE(allRamps ? ramps == slots : ramps >= 2 && ramps < slots) << ramps;
      std::vector<const void*> slotTables;
      for (int s = 0; s < slots; ++s) slotTables.push_back(tables[s].data());
      for (int form = 0; form < 3; ++form)
        for (const double factor : {0.3, 0.5, 0.93, 1.0, 1.03, 1.1, 1.3, 2.5, 5.0})
          for (const int reverse : {0, 1, 4, 5})
            for (const int bpp : {3, 4})
              for (const int atEnd : {0, 1}) {
                const int C = GetStretchedWidth(store.geometry(), factor, 1, nullptr);
                const int H = GetStretchedHeight(store.geometry(), factor, 1, nullptr);
                const bool vertical = form == 0;
                const int full = vertical ? 83 : C, height = vertical ? H : 43;
                const int width = atEnd ? full - 9 : full;
                GuardedTarget plain(width, height, bpp), fast(width, height, bpp);
                int results[2] = {};
                for (int accelerated = 0; accelerated < 2; ++accelerated) {
                  GuardedTarget& t = accelerated ? fast : plain;
                  StretchRenderArgs a;
                  a.dstBits = t.Bits();
                  a.dstWidth = width, a.dstHeight = height, a.dstStride = t.stride, a.dstBytesPerPixel = bpp;
                  a.scrollX = atEnd ? 9 : 0;
                  a.axisPair = 1;
                  a.stretch = factor;
                  a.geometry = &store.geometry();
                  a.lineTable = store.root();
                  a.slotTypes = types.data(), a.slotChannels = channels.data(), a.slotCount = slots;
                  a.slotTables = slotTables.data();
                  a.lineIndex = 1;
                  a.reverseX = reverse & 1, a.reverseZ = (reverse >> 2) & 1;
                  const int previous = ForcePlainKernels(accelerated ? 0 : 1);
                  results[accelerated] = forms[form](a);
                  ForcePlainKernels(previous);
                }
                const long diff = FirstDifference(plain.memory, fast.memory);
                if ((results[0] != 1 || results[1] != 1 || diff >= 0) && ++failures <= 5)
                  ADD_FAILURE() << "kind " << kind << " all ramps " << allRamps << " form " << form << " factor "
                                << factor << " reverse " << reverse << " bpp " << bpp << " at end " << atEnd << ": "
                                << results[0] << results[1] << " first difference at byte " << diff;
              }
    }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(ScratchPool::ForThisThread()->BusySlots(), 0);
}

}  // namespace
