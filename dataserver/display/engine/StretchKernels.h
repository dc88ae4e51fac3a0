#pragma once
// Row kernels of the stretch renderers: interpolation between two source
// rows, composition of channels into pixels, expansion along a run table,
// pair averages, and the masked byte copy of region cut and paste.
//
// Interpolation with weight w (0..255): 8-bit s0 + floor((s1 - s0) w / 256);
// 12-bit the same masked to 12 bits. Colour tables: 8 bytes per entry, 16-bit
// contributions to blue, green, red and an unused word (12.4 fixed point,
// 4080 full intensity). Colour-mix accumulators: three 16-bit sums per pixel
// that saturate at 65535; sums: 32-bit. Lookup tables map a value to a byte;
// absent for 8-bit data means the value itself. Pixels are 3 or 4 bytes; the
// fourth byte is never written. No kernel allocates except AllocRowBlock.
#include "dataserver/image/ImageMemoryManager.h"

inline int Interpolate8(int s0, int s1, int w) { return s0 + (((s1 - s0) * w) >> 8); }
inline int Interpolate12(int s0, int s1, int w) { return (s0 + (((s1 - s0) * w) >> 8)) & 0xFFF; }

void BlendMix8(WORD* acc, const BYTE* s0, const BYTE* s1, const WORD* table, int w, int n);
void BlendMix16(WORD* acc, const WORD* s0, const WORD* s1, const WORD* table, int w, int n);
void BlendSum8(DWORD* acc, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendSum16(DWORD* acc, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
void BlendGrey8To24(BYTE* px, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendGrey8To32(BYTE* px, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendGrey16To24(BYTE* px, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
void BlendGrey16To32(BYTE* px, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
// Mirrored: input element i goes to output pixel n - 1 - i.
void BlendGreyMirrored8To24(BYTE* px, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendGreyMirrored8To32(BYTE* px, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendGreyMirrored16To24(BYTE* px, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
void BlendGreyMirrored16To32(BYTE* px, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
// One lane (pointer at the pixel's byte).
void BlendComponent8To24(BYTE* lane, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendComponent8To32(BYTE* lane, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendComponent16To24(BYTE* lane, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
void BlendComponent16To32(BYTE* lane, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
void BlendComponentMirrored8To24(BYTE* lane, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendComponentMirrored8To32(BYTE* lane, const BYTE* s0, const BYTE* s1, const BYTE* lut, int w, int n);
void BlendComponentMirrored16To24(BYTE* lane, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);
void BlendComponentMirrored16To32(BYTE* lane, const WORD* s0, const WORD* s1, const BYTE* lut, int w, int n);

// The colour mix of several slots straight into pixels, eight elements a
// step in 256-bit registers (AVX2): element i's pixel gets, per
// colour word, the slots' interpolated entries summed from 0 with saturation
// and turned to a byte as StoreMix does, the same bytes as BlendMix and
// StoreMix. Mirrored: element i goes to pixel n - 1 - i. Returns k, a
// multiple of 8 at most n (or n, where every slot has a ramp and n is 16
// or more), for elements 0 .. k-1; 0 where the processor has no AVX2, the
// kernels are forced plain, or for no slot. The caller finishes the rest.
// A colour table that is arithmetic of its index: word c of entry i is
// i * high[c] + ((i * low[c]) >> 16) in 16 bits for every index the slot's
// samples reach (256 for bytes, 4096 for 12-bit words), the fourth word
// aside. The mix then multiplies instead of looking the entries up.
struct StretchMixRamp {
  WORD high[4];
  WORD low[4];
};
// True, the ramp filled in, when every entry the samples reach follows it.
bool FindStretchMixRamp(const WORD* table, bool words, StretchMixRamp* ramp);
struct StretchMixSlot {
  const void* s0;
  const void* s1;
  const WORD* table;
  bool words;  // 12-bit samples in words; else bytes
  const StretchMixRamp* ramp = nullptr;  // the table's ramp, or null to look entries up
};
int MixStretchSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count, int w, int n);

// The walk of a run table (see the expanders below) worked out once for all
// rows: window element k (the k-th pixel after `skip`) interpolates from
// source sample from[k] toward to[k] by weight[k] / 65536 (the 16.16 weight
// t * inverse step); groupBase[g] is the first of eight samples holding
// every sample of elements 8g .. 8g + 7, else kPlanGather where the
// group's samples end two or more before the row's end, else kPlanSingly.
// still: every weight is 0 (each element one source sample, as with every
// shrinking factor); spread: some group is not within eight samples.
struct StretchExpandPlan {
  int* from;
  int* to;
  int* weight;
  int* groupBase;
  int n;
  bool still;
  bool spread;
};
constexpr int kPlanGather = -1, kPlanSingly = -2;
// The ints a plan of n elements takes.
size_t StretchExpandPlanInts(int n);
// Fills the plan (storage: StretchExpandPlanInts(n) ints) of the n window
// elements after `skip` of a walk over `samples` source samples. False when
// the walk gives fewer elements or a weight of 2^19 or more.
bool BuildStretchExpandPlan(StretchExpandPlan* plan, int* storage, const DWORD* runs, DWORD inverseStep, int samples,
                            int skip, int n);
// Sets groupBase, still and spread of a plan whose n, from, to and weight
// (each below 2^19) are filled in, over a row of `samples` samples.
void FinishStretchExpandPlan(StretchExpandPlan* plan, int samples);
// A plan's samples fetched by byte shuffles, for rows of one sample size:
// group g holds elements 16g .. 16g + 15, eight to a 128-bit lane, each
// lane's samples (from and to) within 32 bytes of its window at sample
// base[2g + lane]; base[2g] is -1 where the group is fetched as the plan
// says (its samples are further apart, or within eight of the plan's group
// base, which the plan's permutes fetch at less cost). control: per group
// the shuffles of from in the window's first and second 16 bytes, then of
// to (4 x 32 bytes, each sample to a 16-bit lane); weight: per group the
// sixteen weights as words (each below 2^16).
struct StretchShufflePlan {
  BYTE* control;
  int* base;
  WORD* weight;
  int groups;
  bool words;
};
// The bytes a shuffle plan of a plan of n elements takes.
size_t StretchShufflePlanBytes(int n);
// Fills the shuffle plan (storage of StretchShufflePlanBytes(plan.n) bytes)
// for rows of `samples` samples, bytes or words, every window inside the
// samples; the number of groups shuffled.
int BuildStretchShufflePlan(StretchShufflePlan* shuffle, void* storage, const StretchExpandPlan& plan, bool words,
                            int samples);
// A plan whose every group of sixteen elements (16g, the last one the last
// sixteen) takes its samples from the 16 bytes at one sample base[g]:
// control, per group the shuffles of from and of to (2 x 32 bytes, both
// lanes over the same 16 bytes, each sample to a 16-bit lane); weight, per
// group the sixteen weights as words.
struct StretchNearPlan {
  BYTE* control;
  WORD* weight;
  int* base;
  int groups;
  bool words;
};
size_t StretchNearPlanBytes(int n);
// False where some group's samples are not within one such window inside
// the row's `samples` samples (or a weight needs 17 bits), or n is below 16.
bool BuildStretchNearPlan(StretchNearPlan* near, void* storage, const StretchExpandPlan& plan, bool words, int samples);
// A shuffle plan whose every group is shuffled with two windows, its groups
// as a near plan's (the last one the last sixteen). False
// where some group cannot be, or n is below 16. Storage: as a shuffle plan
// of n + 16 elements.
bool BuildStretchFarPlan(StretchShufflePlan* far, void* storage, const StretchExpandPlan& plan, bool words,
                         int samples);
// MixExpandedSlots for slots whose tables are all ramps (else 0 done) with
// far plans of the plan for byte and word rows (null where no slot has such
// rows); all n elements done.
int MixFarSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count, const StretchExpandPlan& plan,
                const StretchShufflePlan* bytes, const StretchShufflePlan* words);
// MixExpandedSlots for slots whose tables are all ramps (else 0 done) with
// near plans of the plan for byte and word rows (null where no slot has such
// rows); all n elements done.
int MixNearSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                 const StretchExpandPlan& plan, const StretchNearPlan* bytes, const StretchNearPlan* words);
// MixExpandedSlots for slots whose tables are all ramps (else 0 done) with
// shuffle plans of the plan for byte and word rows (null where no slot has
// such rows).
int MixShuffledSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                     const StretchExpandPlan& plan, const StretchShufflePlan* bytes, const StretchShufflePlan* words);
// Adds the colour entries of plan elements first .. first + count - 1 of a
// source row to acc (three words an element), as ExpandMix does.
void AddPlannedMix(WORD* acc, const void* src, bool words, const WORD* table, const StretchExpandPlan& plan, int first,
                   int count);
// Sample from[k] of a source row to out[k] for every plan element, as they
// stand (bytes, or words unmasked): a still plan's row read once, which
// MixStretchSlots at weight 0 then mixes as MixExpandedSlots would.
void PackPlannedSamples(void* out, const void* src, bool words, const StretchExpandPlan& plan);
// The colour mix of the slots' source rows (s0; s1 unused) expanded along
// the plan straight into pixels, as MixStretchSlots; the same bytes as the
// expanders with StoreMix. Each row must have room for 2 * samples bytes
// (a row of bytes is read past its samples). Returns the elements done (as
// MixStretchSlots).
int MixExpandedSlots(BYTE* px, int bpp, bool mirrored, const StretchMixSlot* slots, int count,
                     const StretchExpandPlan& plan);

// Accumulator a to byte: a >> 4 below 4096, else 255.
void StoreMix24(BYTE* px, const WORD* acc, int n);
void StoreMix32(BYTE* px, const WORD* acc, int n);
// accEnd points just past the last accumulator (3 words per pixel), read backwards.
void StoreMixMirrored24(BYTE* px, const WORD* accEnd, int n);
void StoreMixMirrored32(BYTE* px, const WORD* accEnd, int n);
// min(sum, 255) through the palette (3 bytes of the entry) or as grey.
void StoreSum24(BYTE* px, const DWORD* acc, const BYTE* palette, int n);
void StoreSum32(BYTE* px, const DWORD* acc, const BYTE* palette, int n);
void StoreSumMirrored24(BYTE* px, const DWORD* accEnd, const BYTE* palette, int n);
void StoreSumMirrored32(BYTE* px, const DWORD* accEnd, const BYTE* palette, int n);

// Run table: entry k the stretched columns between source columns k and
// k + 1, the end mark 0xFFFF0000 after the last; inverse step 16.16. The
// expanders return the pixels written.
constexpr DWORD kRunEndMark = 0xFFFF0000u;
int ExpandMix8(WORD* acc, const BYTE* src, const WORD* table, const DWORD* runs, DWORD inverseStep);
int ExpandMix16(WORD* acc, const WORD* src, const WORD* table, const DWORD* runs, DWORD inverseStep);
int ExpandSum8(DWORD* acc, const BYTE* src, const BYTE* lut, const DWORD* runs, DWORD inverseStep);
int ExpandSum16(DWORD* acc, const WORD* src, const BYTE* lut, const DWORD* runs, DWORD inverseStep);
int ExpandComponent8To24(BYTE* lane, const BYTE* src, const BYTE* lut, const DWORD* runs, DWORD inverseStep);
int ExpandComponent8To32(BYTE* lane, const BYTE* src, const BYTE* lut, const DWORD* runs, DWORD inverseStep);
int ExpandComponent16To24(BYTE* lane, const WORD* src, const BYTE* lut, const DWORD* runs, DWORD inverseStep);
int ExpandComponent16To32(BYTE* lane, const WORD* src, const BYTE* lut, const DWORD* runs, DWORD inverseStep);

// Pair averages: 8-bit (a + b) >> 1 exact, 16-bit (a + b) in 16 bits >> 1.
// Type 3 counts as 2; other types write nothing.
void AverageLinePair(void* out, const void* a, const void* b, int type, int first, int n);
// Out k = average of line first+k of plane A at sampleA and of plane B at sampleB.
void GatherAlongLinesFromTwo(void* out, ImageWord* linesA, ImageWord* linesB, int type, int sampleA, int sampleB,
                             int first, int n);
// Out k = average of position first+k along the planes of two plane tables
// (or the times of one channel) at two fixed positions.
void GatherAlongPlanesFromTwo(void* out, ImageWord* planesA, ImageWord* planesB, int type, int xA, int yA, int xB,
                              int yB, int first, int n);
void GatherAlongTimesFromTwo(void* out, ImageWord* times, int type, int xA, int yA, int zA, int xB, int yB, int zB,
                             int first, int n);
// Out k = average of positions 2(first + k) and 2(first + k) + 1 along the line's axis.
// 0 when the swapped line cannot be mapped (nothing written).
int GatherPairsAlongSamples(void* out, ImageWord* lines, int line, int type, int first, int n);
void GatherPairsAlongLines(void* out, ImageWord* lines, int type, int x, int first, int n);
void GatherPairsAlongPlanes(void* out, ImageWord* planes, int type, int x, int y, int first, int n);
void GatherPairsAlongTimes(void* out, ImageWord* times, int type, int x, int y, int z, int first, int n);

// n rows of m 16-bit elements behind n row pointers, from the scratch pool
// (ScratchFree frees it); null when memory runs out.
WORD** AllocRowBlock(int n, int m);

// Copies byte k of the source where bit (bitOffset + k) of the mask is 1
// (bits least significant first); mask points at the byte holding the first bit.
void MaskedCopyBytes(BYTE* dst, const BYTE* src, const BYTE* mask, int bitOffset, int n);
