/*
 * Builds the lookup tables that turn samples into pixel values: ramps of one colour as packed
 * bytes or as four words an entry, a 256-entry palette, and byte tables per component. The colour
 * builders take a scratch block, fetch the channel's 12-bit curve through Master if there is a
 * lut, fill the entries and release the curve. Colour and palette tables pass to the caller as
 * scratch blocks, while DirectTables keeps its block until its destructor runs.
 */
#include "dataserver/display/engine/ColorTables.h"

#include <cstring>

#include "dataserver/display/engine/ScratchPool.h"

namespace {

struct Rgb {
  unsigned r, g, b;
};
Rgb Components(COLORREF c) { return Rgb{c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }
// Puts blue in the low byte, where COLORREF has red, so red 0x0000FF becomes 0xFF0000. Nothing is
// masked: a component above 255 would spill into its neighbour.
DWORD Pack(unsigned b, unsigned g, unsigned r) { return b | (g << 8) | (r << 16); }

// The channel's 12-bit master table in a scratch block, or null.
WORD* Master(CChannelLookupTables* lut, int channel) {
  auto* t = static_cast<WORD*>(ScratchAlloc(4096 * sizeof(WORD)));
  if (t && !lut->GetTable16(channel, t, 0)) {
    ScratchFree(t);
    return nullptr;
  }
  return t;
}

// The loops of the tables a paint builds each time, in vectors where the
// processor has wide ones.
#if defined(__x86_64__) && defined(__GNUC__)
#define COLOR_TABLE_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define COLOR_TABLE_CLONES
#endif

// Entry i: c * i / 255 per component.
COLOR_TABLE_CLONES void FillRamp8(DWORD* table, Rgb c) {
  // The division truncates, as RecognizeColorRamp expects: component 100 at entry 128 gives 12800
  // / 255 = 50. Rounding instead would make it reject ramps of partial components.
  for (unsigned i = 0; i < 256; ++i) table[i] = Pack(c.b * i / 255, c.g * i / 255, c.r * i / 255);
}

// Entry i: the component scaled by 65536 / 4080 of sample t[i] (or i), held at 255.
COLOR_TABLE_CLONES void FillScaled12(DWORD* table, Rgb c, const WORD* t) {
  // The multipliers truncate too: component 128 gives 2056, so sample 4080 yields 127 and sample
  // 4095 yields 128. WordMultiplier in ColorRampMix.cpp recovers the component from these two
  // entries, so both must change together.
  const unsigned sb = c.b * 65536 / 4080, sg = c.g * 65536 / 4080, sr = c.r * 65536 / 4080;
  const auto entry = [=](unsigned v) {
    const unsigned b = (v * sb) >> 16, g = (v * sg) >> 16, r = (v * sr) >> 16;
    // 4081..4095 of a full component would pass 255.
    return Pack(b > 255 ? 255 : b, g > 255 ? 255 : g, r > 255 ? 255 : r);
  };
  // One loop each, so that the compiler can do them in vectors.
  if (t)
    for (unsigned i = 0; i < 4096; ++i) table[i] = entry(t[i]);
  else
    for (unsigned i = 0; i < 4096; ++i) table[i] = entry(i);
}

}  // namespace

DWORD* BuildByteColorTable8(COLORREF color, CChannelLookupTables* lut, int channel) {
  auto* table = static_cast<DWORD*>(ScratchAlloc(256 * sizeof(DWORD)));
  if (!table) return nullptr;
  const Rgb c = Components(color);
  WORD* t = lut ? Master(lut, channel) : nullptr;
  // A null t alone may just mean that there is no lut; only together with a lut does it mean that
  // Master failed.
  if (lut && !t) {
    ScratchFree(table);
    return nullptr;
  }
  if (t)
    for (unsigned i = 0; i < 256; ++i) {
      // A byte takes every 16th master entry, so byte 255 reads entry 4080, and a full component
      // reaches 255 only if the master holds 4095 there.
      const unsigned v = t[16 * i];
      table[i] = Pack(c.b * v / 4095, c.g * v / 4095, c.r * v / 4095);
    }
  else
    FillRamp8(table, c);
  ScratchFree(t);
  return table;
}

DWORD* BuildByteColorTable12(COLORREF color, CChannelLookupTables* lut, int channel) {
  auto* table = static_cast<DWORD*>(ScratchAlloc(4096 * sizeof(DWORD)));
  if (!table) return nullptr;
  const Rgb c = Components(color);
  WORD* t = lut ? Master(lut, channel) : nullptr;
  if (lut && !t) {
    ScratchFree(table);
    return nullptr;
  }
  FillScaled12(table, c, t);
  ScratchFree(t);
  return table;
}

WORD* BuildWordColorTable8(COLORREF color, CChannelLookupTables* lut, int channel) {
  auto* table = static_cast<WORD*>(ScratchAlloc(256 * 4 * sizeof(WORD)));
  if (!table) return nullptr;
  const Rgb c = Components(color);
  WORD* t = lut ? Master(lut, channel) : nullptr;
  if (lut && !t) {
    ScratchFree(table);
    return nullptr;
  }
  for (unsigned i = 0; i < 256; ++i) {
    WORD* e = table + 4 * i;
    if (t) {
      const unsigned v = t[16 * i];
      // Dividing a 12-bit value by 255 keeps the result on a 12-bit scale: component 255 with v =
      // 4095 gives 4095.
      e[0] = static_cast<WORD>(c.b * v / 255), e[1] = static_cast<WORD>(c.g * v / 255), e[2] = static_cast<WORD>(c.r * v / 255);
    } else {
      // Without a curve the byte is widened by 16 first, so component 255 at byte 255 gives 4080.
      e[0] = static_cast<WORD>(c.b * 16 * i / 255), e[1] = static_cast<WORD>(c.g * 16 * i / 255),
      e[2] = static_cast<WORD>(c.r * 16 * i / 255);
    }
    e[3] = 0;
  }
  ScratchFree(t);
  return table;
}

WORD* BuildWordColorTable12(COLORREF color, CChannelLookupTables* lut, int channel) {
  auto* table = static_cast<WORD*>(ScratchAlloc(4096 * 4 * sizeof(WORD)));
  if (!table) return nullptr;
  const Rgb c = Components(color);
  WORD* t = lut ? Master(lut, channel) : nullptr;
  if (lut && !t) {
    ScratchFree(table);
    return nullptr;
  }
  for (unsigned i = 0; i < 4096; ++i) {
    const unsigned v = t ? t[i] : i;
    WORD* e = table + 4 * i;
    // The component is widened instead of the sample: 255 at v = 4095 gives 4080. The product,
    // 16707600, still fits 32 bits.
    e[0] = static_cast<WORD>(c.b * 16 * v / 4095), e[1] = static_cast<WORD>(c.g * 16 * v / 4095),
    e[2] = static_cast<WORD>(c.r * 16 * v / 4095), e[3] = 0;
  }
  ScratchFree(t);
  return table;
}

BYTE* BuildPaletteTable(CChannelLookupTables* palette) {
  // Null means either that no palette is needed or, further down, that building it failed; the
  // caller cannot tell these apart.
  if (!palette || palette->IsIdentity(-1)) return nullptr;
  auto* table = static_cast<BYTE*>(ScratchAlloc(1024));
  WORD* columns[3] = {Master(palette, 0), Master(palette, 1), Master(palette, 2)};
  const bool ok = table && columns[0] && columns[1] && columns[2];
  if (ok)
    for (int v = 0; v < 256; ++v) {
      // Column 2 goes to byte 0 and column 0 to byte 2, which gives the order blue, green, red, 0
      // if the columns run red, green, blue. The shift takes 4095 to 255.
      table[4 * v] = static_cast<BYTE>(columns[2][16 * v] >> 4);
      table[4 * v + 1] = static_cast<BYTE>(columns[1][16 * v] >> 4);
      table[4 * v + 2] = static_cast<BYTE>(columns[0][16 * v] >> 4);
      table[4 * v + 3] = 0;
    }
  // All three columns were requested before the check, so a failure of one still leaves the others
  // to release.
  for (WORD* c : columns) ScratchFree(c);
  if (!ok) {
    ScratchFree(table);
    return nullptr;
  }
  return table;
}

DirectTables::~DirectTables() { ScratchFree(block); }

// Expects a fresh DirectTables, since block is overwritten without being released. A negative
// channel marks an unused component. Returns 1 without touching out when samples can be used
// directly, and 0 on failure, when tables of earlier components may already be set.
int BuildDirectTables(DirectTables* out, const int channels[3], const int types[3], CChannelLookupTables* lut,
                      int greyMixing) {
  int used = 0;
  bool needed = false;
  for (int k = 0; k < 3; ++k) {
    if (channels[k] < 0) continue;
    ++used;
    // One such component is enough to give every used component a table, plain ones included.
    if (types[k] == 2 || (lut && !lut->IsIdentity(channels[k]))) needed = true;
  }
  if (greyMixing && used >= 2) needed = true;
  if (!needed || !used) return 1;
  // One block: a 16 KB slot per component.
  out->block = ScratchAlloc(3 * 4096);
  if (!out->block) return 0;
  auto* base = static_cast<BYTE*>(out->block);
  for (int k = 0; k < 3; ++k) {
    if (channels[k] < 0) continue;
    BYTE* t = base + 4096 * k;
    const int size = types[k] == 2 ? 4096 : 256;
    int ok = 1;
    if (lut)
      ok = types[k] == 2 ? lut->GetTable12(channels[k], t, 0) : lut->GetTable8(channels[k], t, 0);
    else
      for (int i = 0; i < size; ++i) t[i] = static_cast<BYTE>(types[k] == 2 ? i >> 4 : i);
    if (!ok) return 0;
    // Dividing by the number of used components keeps the sum of their entries within a byte: with
    // three, 255 becomes 85, and 3 * 85 = 255.
    if (greyMixing && used >= 2)
      for (int i = 0; i < size; ++i) t[i] = static_cast<BYTE>(t[i] / used);
    out->table[k] = t;
  }
  return 1;
}
