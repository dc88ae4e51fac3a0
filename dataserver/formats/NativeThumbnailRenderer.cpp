/*
 * Renders thumbnails of a store's planes through the display code and splits them into red, green
 * and blue strips. SetUp must succeed first: it configures the display and fixes the thumbnail
 * size that Render uses for each plane. The store is kept as a plain pointer, so it must outlive
 * the Render calls. Spectral stores are first turned into a colour-coded temporary store, one
 * plane at a time.
 */
#include "dataserver/formats/NativeThumbnailRenderer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/calc/LambdaCalculation.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

constexpr COLORREF kCodedColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue
// Byte positions in a BMP block, counted from its 14-byte file header: pixel data offset, width,
// height and bits per pixel.
constexpr size_t kPixelsAt = 10, kWidthAt = 18, kHeightAt = 22, kBitsAt = 28;

uint32_t Le32(const BYTE* p) {
  uint32_t v = 0;
  // Copied rather than cast, because fields at positions such as 10 and 18 are not aligned for a
  // 4-byte read.
  std::memcpy(&v, p, 4);
  return v;
}

// Display-mode flags of a scan kind: single-line forms for the kinds whose
// stored planes are lines over planes or time, the kept bit always.
DWORD ModeOfKind(int kind, int timePoints) {
  DWORD mode = CDisplayParameters::kModeFlag;
  if (kind == 1 || kind == 5 || kind == 9 || kind == 10) mode |= 0x2001;
  else if ((kind == 2 || kind == 3 || kind == 8) && timePoints > 1) mode |= 0x2002;
  return mode;
}

}  // namespace

CNativeThumbnailRenderer::CNativeThumbnailRenderer() = default;
CNativeThumbnailRenderer::~CNativeThumbnailRenderer() = default;

bool CNativeThumbnailRenderer::SetUp(CImageDataStore& store, bool oneLine, int& tx, int& ty) {
  m_display.reset(new (std::nothrow) CImageDisplay);
  if (!m_display) return false;
  const CImageGeometry g = store.GetGeometry();
  m_store = &store;
  m_kind = store.GetImageKind();
  // At least 1, since Render divides by it.
  m_planes = g.m_nPlanes > 0 ? static_cast<int>(g.m_nPlanes) : 1;
  CDisplayParameters& p = m_display->Parameters();
  store.GetAspectFactors(p.m_zoom[0], p.m_zoom[1], p.m_zoom[2], p.m_zoom[3]);
  p.m_displayMode = ModeOfKind(m_kind, static_cast<int>(g.m_nTimePoints));
  if (store.IsSpectral()) {
    // The colour-coded planes show their colours: no grey mixing.
    p.m_displayMode &= ~CDisplayParameters::kModeFlag;
    for (int c = 0; c < 3; ++c) m_display->SetChannelColor(c, kCodedColours[c]);
  } else {
    CChannelColorTable* colours = nullptr;
    if (store.GetChannelColorTable(&colours) && colours) {
      for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c)
        m_display->SetChannelColor(c, static_cast<COLORREF>(colours->GetChannelColor(c)));
      colours->DropUse();
    }
  }
  int w = 0, h = 0, samples = 0;
  // tx and ty come in as the box and leave as the fitted size. Three samples are required because
  // Render fills three strips. On failure the display is dropped, which makes a later Render
  // return false.
  if (!m_display->GetThumbnailSize(&store, tx, ty, &w, &h, &samples) || w < 1 || h < 1 || samples != 3) {
    m_display.reset();
    return false;
  }
  tx = m_tx = w;
  // For one-line images the strips hold a single row, whatever height the display proposed.
  ty = m_ty = oneLine ? 1 : h;
  return true;
}

bool CNativeThumbnailRenderer::Render(int plane, uint8_t* const strips[3]) {
  if (!m_display || !m_store) return false;
  // By default the stored plane is the section at time 0. Kind 4 uses it as the time point, and
  // kind 6 splits it: with 5 sections, plane 7 is time 1, section 2.
  int time = 0, z = plane;
  if (m_kind == 4) time = plane, z = 0;
  if (m_kind == 6) time = plane / m_planes, z = plane % m_planes;
  CDisplayParameters& p = m_display->Parameters();
  p.m_sectionX = p.m_sectionY = 0;
  CImageDataStore* shown = m_store;
  CImageDataStore* coded = nullptr;
  if (m_store->IsSpectral()) {
    coded = new (std::nothrow) CImageDataStore();
    if (!coded) return false;
    if (!CalculateLambdaCode(m_store, z, time, coded)) {
      coded->Release();
      return false;
    }
    double f[4];
    m_store->GetAspectFactors(f[0], f[1], f[2], f[3]);
    // The coded store gets the source's aspect factors so that its thumbnail keeps the same
    // proportions.
    coded->SetAspectFactors(f[0], f[1], f[2], f[3]);
    shown = coded;
    // The coded store holds just the requested plane, so it is shown at time 0, section 0.
    time = z = 0;
  }
  p.m_timeIndex = time;
  p.m_sectionZ = z;
  BYTE* block = m_display->MakeThumbnail(shown, m_tx, m_ty, FALSE);
  // The block is a separate allocation, so the coded store can go before the pixels are read; the
  // block itself is freed on both paths below.
  if (coded) coded->Release();
  if (!block) return false;
  const int width = static_cast<int>(Le32(block + kWidthAt)), height = static_cast<int>(Le32(block + kHeightAt));
  WORD bits = 0;
  std::memcpy(&bits, block + kBitsAt, 2);
  const BYTE* pixels = block + Le32(block + kPixelsAt);
  // BMP rows are padded to a multiple of 4 bytes: 127 pixels take 381 bytes and a stride of 384.
  const size_t stride = (3 * static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
  const size_t plain = static_cast<size_t>(m_tx) * m_ty;
  // Each strip must have room for m_tx * m_ty bytes. Clearing them first leaves black wherever the
  // rendered bitmap is smaller than the thumbnail.
  for (int k = 0; k < 3; ++k) std::memset(strips[k], 0, plain);
  if (bits != 24) {
    std::free(block);
    return false;
  }
  // Rows top first; a BMP pixel is blue, green, red.
  for (int y = 0; y < height && y < m_ty; ++y)
    for (int x = 0; x < width && x < m_tx; ++x) {
      const BYTE* px = pixels + static_cast<size_t>(y) * stride + 3 * static_cast<size_t>(x);
      for (int k = 0; k < 3; ++k) strips[k][static_cast<size_t>(y) * m_tx + x] = px[2 - k];
    }
  std::free(block);
  return true;
}
