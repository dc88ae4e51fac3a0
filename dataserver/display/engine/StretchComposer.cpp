/*
 * Blends the current and next source line of the used slots at one weight and writes the result as
 * a line of pixels. The mix and sum members gather the slots in the caller's accumulator and
 * convert it at the end, while the single and three-channel members write their pixels directly.
 * StretchSlotUsed is the one test of which slots count, shared by the composition and the ramp
 * search, so both agree. The caller provides an accumulator of at least StretchAccumulatorBytes
 * for the same member and width; it is cleared here before use.
 */
#include "dataserver/display/engine/StretchComposer.h"

#include <cstring>

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/display/engine/StretchKernels.h"

namespace {
bool Drawable(int type) { return type == kImageType8Bit || type == kImageType12Bit; }
const void* TableOf(const StretchRenderArgs& a, int s) { return a.slotTables ? a.slotTables[s] : nullptr; }
}  // namespace

bool StretchSlotUsed(const StretchRenderArgs& a, StretchMember member, int s) {
  // The three-channel member looks at slots 0 to 2 whatever slotCount says, so the slot arrays
  // must have three entries for it.
  const int count = member == kStretchThree ? 3 : a.slotCount;
  if (s >= count || a.slotChannels[s] < 0 || !Drawable(a.slotTypes[s])) return false;
  // A mix takes its colours from the table and can do nothing without one; the other members can
  // show 8-bit samples raw.
  return member != kStretchMix || TableOf(a, s) != nullptr;
}

size_t StretchAccumulatorBytes(StretchMember member, int n) {
  // A width of 0 or less is sized as one pixel. Ten pixels take 60 bytes for a mix and 40 for a
  // sum.
  const size_t count = static_cast<size_t>(n > 0 ? n : 1);
  return member == kStretchMix ? count * 3 * sizeof(WORD) : member == kStretchSum ? count * sizeof(DWORD) : 0;
}

CStretchMixRamps::CStretchMixRamps(const StretchRenderArgs& a, StretchMember member) {
  const int slots = member == kStretchMix ? a.slotCount : 0;
  // Sized before the loop and left alone afterwards: of_ keeps pointers into ramps_, which a later
  // resize could invalidate.
  ramps_.resize(static_cast<size_t>(slots));
  // One null more than there are slots, so Of() points at a real element even with no slots.
  of_.assign(static_cast<size_t>(slots) + 1, nullptr);
  for (int s = 0; s < slots; ++s)
    if (StretchSlotUsed(a, member, s) &&
        FindStretchMixRamp(static_cast<const WORD*>(TableOf(a, s)), a.slotTypes[s] == kImageType12Bit, &ramps_[s]))
      of_[s] = &ramps_[s];
}

bool ComposeStretchLine(const StretchRenderArgs& a, StretchMember member, const void* const* cur,
                        const void* const* nxt, int w, int n, BYTE* px, int bpp, bool mirrored, void* accumulator,
                        const StretchMixRamp* const* ramps) {
  if (n <= 0) return true;
  const bool p3 = bpp == 3;
  const int slots = member == kStretchThree ? 3 : a.slotCount;
  switch (member) {
    case kStretchMix: {
      // Elements 0 .. done-1 straight into their pixels where the processor
      // allows, the rest through the accumulators.
      constexpr int kDirectSlots = 8;
      StretchMixSlot used[kDirectSlots];
      int count = 0;
      // Counting ends at the ninth used slot, which is enough to know that the direct path cannot
      // hold them.
      for (int s = 0; s < slots && count <= kDirectSlots; ++s) {
        if (!StretchSlotUsed(a, member, s)) continue;
        if (count < kDirectSlots)
          used[count] = {cur[s], nxt[s], static_cast<const WORD*>(TableOf(a, s)), a.slotTypes[s] == kImageType12Bit,
                         ramps ? ramps[s] : nullptr};
        ++count;
      }
      const int done = count <= kDirectSlots ? MixStretchSlots(px, bpp, mirrored, used, count, w, n) : 0;
      const int rest = n - done;
      if (rest > 0) {
        // Mirrored, element 0 is the rightmost pixel, so the finished elements fill the right end
        // and the rest begins at px. With n = 10 and done = 8, elements 8 and 9 go to pixels 1 and
        // 0 when mirrored, otherwise to pixels 8 and 9.
        BYTE* out = mirrored ? px : px + static_cast<size_t>(done) * bpp;
        auto* acc = static_cast<WORD*>(accumulator);
        std::memset(acc, 0, static_cast<size_t>(rest) * 3 * sizeof(WORD));
        for (int s = 0; s < slots; ++s) {
          if (!StretchSlotUsed(a, member, s)) continue;
          const auto* table = static_cast<const WORD*>(TableOf(a, s));
          if (a.slotTypes[s] == kImageType12Bit)
            BlendMix16(acc, static_cast<const WORD*>(cur[s]) + done, static_cast<const WORD*>(nxt[s]) + done, table,
                       w, rest);
          else
            BlendMix8(acc, static_cast<const BYTE*>(cur[s]) + done, static_cast<const BYTE*>(nxt[s]) + done, table, w,
                      rest);
        }
        // The mirrored stores are given the end of the accumulator and read it backwards.
        if (mirrored)
          p3 ? StoreMixMirrored24(out, acc + 3 * rest, rest) : StoreMixMirrored32(out, acc + 3 * rest, rest);
        else
          p3 ? StoreMix24(out, acc, rest) : StoreMix32(out, acc, rest);
      }
      // Runs after both parts are stored, over the whole line and in place.
      if (a.paletteTable) ApplyPaletteTable(px, px, a.paletteTable, n, bpp);
      return true;
    }
    case kStretchSum: {
      auto* acc = static_cast<DWORD*>(accumulator);
      std::memset(acc, 0, static_cast<size_t>(n) * sizeof(DWORD));
      for (int s = 0; s < slots; ++s) {
        if (!StretchSlotUsed(a, member, s)) continue;
        const auto* lut = static_cast<const BYTE*>(TableOf(a, s));
        if (a.slotTypes[s] == kImageType12Bit) {
          // A 12-bit slot without a table adds nothing, while an 8-bit slot below goes on with a
          // null table and adds raw values.
          if (lut) BlendSum16(acc, static_cast<const WORD*>(cur[s]), static_cast<const WORD*>(nxt[s]), lut, w, n);
        } else {
          BlendSum8(acc, static_cast<const BYTE*>(cur[s]), static_cast<const BYTE*>(nxt[s]), lut, w, n);
        }
      }
      // The palette is indexed by the clamped sum inside the store; the mix and three-channel
      // members pass finished pixels through theirs instead.
      if (mirrored)
        p3 ? StoreSumMirrored24(px, acc + n, a.paletteTable, n) : StoreSumMirrored32(px, acc + n, a.paletteTable, n);
      else
        p3 ? StoreSum24(px, acc, a.paletteTable, n) : StoreSum32(px, acc, a.paletteTable, n);
      return true;
    }
    case kStretchSingle: {
      for (int s = 0; s < slots; ++s) {
        // The first used slot is drawn and ends the line; slots after it are not looked at.
        if (!StretchSlotUsed(a, member, s)) continue;
        const auto* lut = static_cast<const BYTE*>(TableOf(a, s));
        if (a.slotTypes[s] == kImageType12Bit) {
          if (!lut) return false;
          const auto* c = static_cast<const WORD*>(cur[s]);
          const auto* x = static_cast<const WORD*>(nxt[s]);
          if (mirrored)
            p3 ? BlendGreyMirrored16To24(px, c, x, lut, w, n) : BlendGreyMirrored16To32(px, c, x, lut, w, n);
          else
            p3 ? BlendGrey16To24(px, c, x, lut, w, n) : BlendGrey16To32(px, c, x, lut, w, n);
        } else {
          const auto* c = static_cast<const BYTE*>(cur[s]);
          const auto* x = static_cast<const BYTE*>(nxt[s]);
          if (mirrored)
            p3 ? BlendGreyMirrored8To24(px, c, x, lut, w, n) : BlendGreyMirrored8To32(px, c, x, lut, w, n);
          else
            p3 ? BlendGrey8To24(px, c, x, lut, w, n) : BlendGrey8To32(px, c, x, lut, w, n);
        }
        return true;
      }
      // No slot is in use, so px is untouched and the caller learns that nothing was drawn.
      return false;
    }
    case kStretchThree: {
      // A weight of exactly 1 is drawn without interpolation.
      const int weight = w == 1 ? 0 : w;
      for (int s = 0; s < 3; ++s) {
        BYTE* lane = px + (2 - s);
        if (!StretchSlotUsed(a, member, s)) {
          // px may still hold another line, so a lane without a source is set to black. The fourth
          // byte of a 32-bit pixel is left as it is.
          for (int i = 0; i < n; ++i) lane[i * bpp] = 0;
          continue;
        }
        const auto* lut = static_cast<const BYTE*>(TableOf(a, s));
        if (a.slotTypes[s] == kImageType12Bit) {
          const auto* c = static_cast<const WORD*>(cur[s]);
          const auto* x = static_cast<const WORD*>(nxt[s]);
          if (!lut) {
            for (int i = 0; i < n; ++i) lane[i * bpp] = 0;
          } else if (mirrored) {
            p3 ? BlendComponentMirrored16To24(lane, c, x, lut, weight, n)
               : BlendComponentMirrored16To32(lane, c, x, lut, weight, n);
          } else {
            p3 ? BlendComponent16To24(lane, c, x, lut, weight, n) : BlendComponent16To32(lane, c, x, lut, weight, n);
          }
        } else {
          const auto* c = static_cast<const BYTE*>(cur[s]);
          const auto* x = static_cast<const BYTE*>(nxt[s]);
          if (mirrored)
            p3 ? BlendComponentMirrored8To24(lane, c, x, lut, weight, n)
               : BlendComponentMirrored8To32(lane, c, x, lut, weight, n);
          else
            p3 ? BlendComponent8To24(lane, c, x, lut, weight, n) : BlendComponent8To32(lane, c, x, lut, weight, n);
        }
      }
      // Waits for all three lanes, since the palette pass works on whole pixels.
      if (a.paletteTable) ApplyPaletteTable(px, px, a.paletteTable, n, bpp);
      return true;
    }
  }
  return true;
}
