#pragma once
// CVolumeTextureBuilder: cuts a volume into the textures the hardware volume
// renderer draws, and fills them. The layout: three stacks of power-of-two
// 2D slice tiles (sections of constant z, y and x) or 3D bricks with their
// slice quads, neighbouring tiles sharing one sample, the tile lengths
// chosen at the least drawing cost within the device's size range. The
// texels: per-channel lookup tables of the texel format, one tile or brick
// taken out of the image at the settings' sampling steps and time point,
// several enabled channels mixed into their sample-weighted mean colour,
// everything beyond the volume zero.
//
// Samples of two bytes are clamped to 4095 before any lookup, and every
// lookup stays inside its table; a two-byte texel without a table gets the
// sample and an alpha of 255.
//
// Rows are filled row-wise (TexelRowKernels): one lock per plane and
// channel (per line of y sections, per band of mixed rows), the tables and
// sample sizes looked up once per call.
//
// Mixed z sections locked in place share their rows out to the process's
// worker pool where they are large enough (TexelRowShares).
//
// Owner: the render pipeline (by value); one thread at a time. The
// accumulator, reciprocal and column scratch arrays grow on need and are
// kept.
// Failures are recorded for the calling thread and returned.
#include <cstdint>
#include <memory>
#include <deque>
#include <vector>

#include "dataserver/render3d/core/ImageSource.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "dataserver/render3d/stages/TexelRowKernels.h"
#include "interfaces/render3d/RenderDevice.h"

// Texel formats (the device's texture kinds).
enum VolumeTexelFormat : int {
  kTexelPalette = 0,         // 1 byte: palette index
  kTexelIntensityAlpha = 1,  // 2 bytes: intensity, alpha
  kTexelRgba = 2,            // 4 bytes: R, G, B, A
  kTexelBgra = 3,            // 4 bytes: B, G, R, A
};

// Bytes per texel of a format; 0 for an unknown one.
int TexelSizeOf(int format);

// One corner of a slice: position, normal, texture coordinates (s, t, r).
struct CTexturedVertex {
  float x, y, z, nx, ny, nz, s, t, r;
};

struct CTexturedQuad {
  CTexturedVertex corners[4];
};

// One 2D tile of a stack.
struct CSliceTexture {
  ULONG textureId = 0;
  DWORD threadId = 0;  // the thread that created the texture
  CTexturedVertex corners[4] = {};
  int width = 0, height = 0;    // texture size (powers of two)
  int x0 = 0, y0 = 0, z0 = 0;   // origin in used samples
  int cx = 0, cy = 0, cz = 0;   // copy extent (1 along the stack's axis)
  int format = 0;
  int axis = 0;                 // 0 constant z, 1 constant y, 2 constant x
};

// One 3D brick with its slice quads along z, y and x.
class CBrickTexture {
 public:
  CBrickTexture() = default;
  CBrickTexture(const CBrickTexture&) = delete;
  CBrickTexture(CBrickTexture&& other) noexcept { MoveFrom(&other); }
  CBrickTexture& operator=(CBrickTexture&& other) noexcept {
    MoveFrom(&other);
    return *this;
  }
  // The source is left all zero; itself or null: nothing.
  void MoveFrom(CBrickTexture* other);
  // Itself: true at once; null: empties this one; false when a quad array
  // cannot grow.
  bool CopyFrom(const CBrickTexture* other);

  ULONG textureId = 0;
  DWORD threadId = 0;
  std::vector<CTexturedQuad> zSlices, ySlices, xSlices;
  int width = 0, height = 0, depth = 0;
  int x0 = 0, y0 = 0, z0 = 0;
  int cx = 0, cy = 0, cz = 0;
  int format = kTexelRgba;
};

// Per-channel lookup tables: each entry one texel of the format. Whoever
// writes the format, the entries or a table calls Changed() once done:
// builders keep what they derive from a table (its weighted form, its
// lines) for as long as the stamp stays.
struct CVolumeLookupTables {
  int format = 0;
  std::vector<int> entries;                // per channel: 256 or 4096
  std::vector<std::vector<BYTE>> tables;   // per channel: entries x texel size
  // 0: not stamped (readers compare the bytes); else the same only for the
  // same tables (a copy keeps it), across objects and builders.
  uint64_t stamp = 0;
  void Changed();
};

class CVolumeTextureBuilder {
 public:
  CVolumeTextureBuilder() = default;
  CVolumeTextureBuilder(const CVolumeTextureBuilder&) = delete;
  CVolumeTextureBuilder& operator=(const CVolumeTextureBuilder&) = delete;

  // Tile lengths.
  static HRESULT SplitIntoTiles(std::vector<int>& list, int length, int minimum, int maximum);
  static HRESULT ChooseTiles2D(std::vector<int>& a, std::vector<int>& b, int lengthA, int lengthB, int depth,
                               int minimum, int maximum, bool square);
  static HRESULT ChooseTiles3D(std::vector<int>& x, std::vector<int>& y, std::vector<int>& z, int lengthX,
                               int lengthY, int lengthZ, int minimum, int maximum, bool square);
  // The records of all three stacks (z, then y, then x).
  HRESULT LayoutSliceTextures(std::vector<CSliceTexture>& records, CImageSource& image,
                              const CRenderPropertyData& settings, int format, IRenderDevice* device);
  // The bricks, x fastest, then y, then z.
  HRESULT LayoutBrickTextures(std::vector<CBrickTexture>& records, CImageSource& image,
                              const CRenderPropertyData& settings, int format, IRenderDevice* device);

  // Texels.
  HRESULT BuildLookupTables(CVolumeLookupTables& tables, CImageSource& image, const CRenderPropertyData& settings,
                            bool force8Bit, int format);
  HRESULT ExtractSlice(std::vector<BYTE>& texels, const CSliceTexture& record, const CVolumeLookupTables* tables,
                       const CRenderPropertyData& settings, CImageSource& image);
  HRESULT ExtractBrick(std::vector<BYTE>& texels, const CBrickTexture& record, const CVolumeLookupTables* tables,
                       const CRenderPropertyData& settings, CImageSource& image);
  // One row of accumulators into 4-byte texels: the weight sums of the
  // `length` texels, then their four colour sums side by side.
  HRESULT MixRow(BYTE* out, const int32_t* accumulators, int length, int channelCount);
  // The per-texel reference loop in place of the row-wise kernels, each x
  // section read by itself (the same texels, slower); for comparisons.
  void UsePlainLoop(bool plain) { m_plain = plain; }

 private:
  // One tile (depth 1) or brick: `depth` sections of `height` rows of
  // `width` texels; axis as in CSliceTexture (bricks run along z).
  HRESULT Extract(std::vector<BYTE>& texels, int axis, int width, int height, int depth, int x0, int y0, int z0,
                  int format, const CVolumeLookupTables* tables, const CRenderPropertyData& settings,
                  CImageSource& image);
  bool GrowReciprocals(int channelCount);

  std::vector<int32_t> m_accumulators;  // one band of mixed rows: weights, colours
  std::vector<int32_t> m_reciprocals;
  std::vector<BYTE> m_column;  // the samples of one x-section row
  // Y or X sections of one tile of rows, a block of neighbouring sections
  // at a time, so that each plane lock (Y) or line read (X) serves the
  // whole block: one block per channel, axis and tile, forgotten when
  // tables are built or a layout made. X blocks hold up to 16 MB (the rest
  // of the stack where it fits), Y blocks a cache line of each line.
  struct SectionBlock {
    const void* host = nullptr;  // null: free
    int axis = 0, channel = 0, type = 0, time = 0, sx = 0, sy = 0, sz = 0;
    int start = 0, z0 = 0, columns = 0, rows = 0;  // the tile: first column, first row, sizes
    int first = 0, count = 0;   // used y (Y) or x (X) of the first section, sections held
    std::vector<BYTE> samples;  // [section][row][column], samples of the channel's size
    unsigned used = 0;
  };
  void ForgetSectionBlocks();
  std::vector<SectionBlock> m_blocks;
  unsigned m_blockClock = 0;
  // Sources of the second and further mixed channels while an extraction
  // holds their planes beside the first's; empty between extractions.
  std::vector<std::unique_ptr<CImageSource>> m_channelSources;
  // Per channel: its table as last weighed for mixes, the weighted table
  // made from it (WeighTable) and its lines where it is lines
  // (FitTexelLines, of the entries last asked for); remade when the
  // tables' stamp differs (or is 0) and the table's bytes do.
  struct WeightedTable {
    uint64_t stamp = 0;
    std::vector<BYTE> table;
    std::vector<int32_t> weighted;
    int linesFor = 0;  // entries fitted, 0 none
    bool fitted = false;
    TexelLines lines;
  };
  const int32_t* WeightedTableOf(int channel, uint64_t stamp, const BYTE* table, int entries, int used,
                                 const TexelLines** lines);
  // A deque: mixes hold pointers to the lines of several channels while later
  // channels are added.
  std::deque<WeightedTable> m_weighted;
  bool m_plain = false;
};
