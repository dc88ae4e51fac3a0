/*
 * Draws a volume as blended textured quads and keeps the textures between frames within the
 * device's video memory budget. Render sets the device state and draws the frame and axes around
 * DrawVolume, which picks the texel format and slicing axis, lays out the records, settles the
 * budget and then draws. Records without a texture are uploaded while they are drawn; when the
 * frame does not fit, each texture is deleted straight after use. Helpers inside DrawVolume throw,
 * and its catch blocks turn the thread's recorded error into the result. A texture is deleted only
 * on the thread that created it, and display lists using it go first.
 */
#include "dataserver/render3d/stages/VolumeTexturePipeline.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <new>
#include <thread>
#include <type_traits>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/SceneSetup.h"
#include "dataserver/render3d/core/VolumeFrame.h"
#include "platform/base/ThreadObject.h"

namespace {

// Thrown when neither one-channel format applies and the device takes neither BGRA nor RGBA
// texels.
constexpr HRESULT kNoTextureFormat = static_cast<HRESULT>(0x80150001);
// Bytes that Upload frees beyond the measured amount when a texture creation failed.
constexpr int64_t kRetrySlack = 262144;

// An unknown format has a texel size of 0, so its textures count as no bytes.
int64_t TextureBytes(int64_t texels, int format) { return texels * TexelSizeOf(format); }
// Counts the padded power-of-two size, not the copy extent: a 256 x 128 tile holds 32768 texels,
// 131072 bytes at 4 bytes each, even if fewer samples are copied into it.
int64_t TexelsOf(const CSliceTexture& t) { return int64_t(t.width) * t.height; }
int64_t TexelsOf(const CBrickTexture& t) { return int64_t(t.width) * t.height * t.depth; }
int64_t BytesOf(const CSliceTexture& t) { return TextureBytes(TexelsOf(t), t.format); }
int64_t BytesOf(const CBrickTexture& t) { return TextureBytes(TexelsOf(t), t.format); }

// The device calls and the statistics take 32-bit values; larger totals stick at the limit instead
// of wrapping to a negative number.
LONG Clamp(int64_t value) { return static_cast<LONG>(std::clamp<int64_t>(value, LONG_MIN, LONG_MAX)); }

// A failed device call: the device's error recorded, thrown.
void Check(IRenderDevice* device, HRESULT hr) {
  // Exceptions are thrown as pointers, so whoever catches one deletes it, as DrawVolume does.
  if (FAILED(hr)) throw new CYrelError(device);
}
bool Ask(IRenderDevice* device, HRESULT (IRenderDevice::*question)(VARIANT_BOOL*)) {
  VARIANT_BOOL answer = 0;
  Check(device, (device->*question)(&answer));
  return answer != 0;
}

const std::vector<CTexturedQuad>& PolygonsOf(const CBrickTexture& brick, int axis) {
  return axis == 0 ? brick.zSlices : axis == 1 ? brick.ySlices : brick.xSlices;
}

}  // namespace

// What one DrawVolume call shares with Upload and DrawTextures. It borrows the caller's objects
// through references and must not outlive that call.
struct CVolumeTexturePipeline::Frame {
  IRenderDevice* device;
  const CRenderPropertyData& settings;
  CProgressSink& progress;
  CImageSource& image;
  int axis = 0, format = 0;
  // With reverse set, records and brick quads are walked from last to first; winding picks the
  // corner order of each quad.
  bool reverse = false, winding = false, bricks = false;
  COLORREF colour = 0xFFFFFF;
  int64_t need = 0;      // N of the frame's measure
  int64_t reserved = 0;  // booked bytes not yet taken by an upload
};

// Returns null when memory runs out; the caller owns the object.
CVolumeRenderPipeline* CVolumeTexturePipeline::Make() { return new (std::nothrow) CVolumeTexturePipeline; }

// The counts restart with each DrawVolume call, while the quality keeps the value of the last
// frame that was completed. Unknown indices give 0.
LONG CVolumeTexturePipeline::GetStatistic(int index) {
  switch (index) {
    case 10: return m_quality;
    case 11: return Clamp(m_texturesDrawn);
    case 12: return Clamp(m_texelsDrawn);
    case 13: return Clamp(m_bytesDrawn);
    case 14: return Clamp(m_estimatedFill);
    case 15: return Clamp(m_texturesUploaded);
    case 16: return Clamp(m_bytesUploaded);
    case 17: return Clamp(m_texelsUploaded);
    default: return 0;
  }
}

HRESULT CVolumeTexturePipeline::Render(IRenderDevice* device, const CRenderPropertyData& settings,
                                       CImageSource& image, IUnknown* callback) {
  if (!device) return RecordError(E_INVALIDARG);
  // A failed connection passes on its own recorded error; E_INVALIDARG stands in only when none
  // was recorded.
  if (!image.Connect()) {
    const HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : RecordError(E_INVALIDARG);
  }
  CProgressSink progress(callback);
  double v[3] = {image.GetVoxelSizeX(false), image.GetVoxelSizeY(false), image.GetVoxelSizeZ(false)};
  int uncalibrated = 0;
  // One missing voxel size discards the other two as well: 0.5, 0.5, 0 becomes 1, 1, 1, so the
  // volume keeps the proportions of its sample grid.
  if (v[0] < 1e-20 || v[1] < 1e-20 || v[2] < 1e-20) v[0] = v[1] = v[2] = 1.0, uncalibrated = 1;
  // DrawVolume takes a recorded error as a failed frame, so anything left by the size queries is
  // dropped first.
  ClearRecordedError();
  // Extents run from the first sample to the last, one interval fewer than samples: 512 samples of
  // 0.5 span 255.5, and a single plane spans 0.
  const double ex = (image.GetSamplesPerLine() - 1) * v[0];
  const double ey = (image.GetLineCount() - 1) * v[1];
  const double ez = (image.GetPlaneCount() - 1) * v[2];
  // Without a depth test, whatever is drawn later lies over what is already there, so the order of
  // the calls below decides what covers what.
  if (FAILED(device->Clear(settings.GetBackgroundColor())) || FAILED(device->SetFlatShading()) ||
      FAILED(device->EnableDepthTest(0)) || FAILED(device->EnableNormalize(0)) ||
      FAILED(device->EnableLighting(0)) || FAILED(device->EnableBlending(0)))
    return RecordErrorFromObject(device);
  if (HRESULT hr = ApplyViewMatrices(settings, device, ex, ey, ez); FAILED(hr)) return hr;
  if (settings.GetDrawFrame() || settings.GetDrawAxes()) {
    if (HRESULT hr = DrawVolumeFrame(device, settings, ex, ey, ez, uncalibrated, 0, 1, 0, 0.25f); FAILED(hr))
      return hr;
  }
  if (FAILED(device->EnableBlending(1))) return RecordErrorFromObject(device);
  const HRESULT drawn = DrawVolume(device, settings, image, progress);
  // Blending is switched off even after a failed draw, whose own error then takes precedence over
  // a failure here.
  if (FAILED(device->EnableBlending(0)) && SUCCEEDED(drawn)) return RecordErrorFromObject(device);
  if (FAILED(drawn)) return drawn;
  // This pass comes after the volume and so lies over it. A scale alone brings about this pass but
  // not the one before the volume.
  if (settings.GetDrawFrame() || settings.GetDrawScale() || settings.GetDrawAxes()) {
    if (HRESULT hr = DrawVolumeFrame(device, settings, ex, ey, ez, uncalibrated, 1, 0, 1, 0.25f); FAILED(hr))
      return hr;
  }
  return S_OK;
}

HRESULT CVolumeTexturePipeline::DrawVolume(IRenderDevice* device, const CRenderPropertyData& settings,
                                           CImageSource& image, CProgressSink& progress) {
  m_texelsDrawn = m_estimatedFill = m_bytesDrawn = m_texturesDrawn = 0;
  m_texelsUploaded = m_texturesUploaded = m_bytesUploaded = 0;
  const int channels = image.GetChannelCount();
  std::vector<int> enabled;
  for (int c = 0; c < channels; ++c)
    if (settings.GetChannelEnabled(c)) enabled.push_back(c);
  // With no channel enabled the frame succeeds empty; textures and remembered settings stay as
  // they are.
  if (enabled.empty()) return S_OK;
  Frame frame{device, settings, progress, image};
  try {
    // The flag falls only after a successful release, so a failed one is tried again in the next
    // frame.
    if (m_rebuildTextures) {
      if (HRESULT hr = ReleaseAll(device); FAILED(hr)) throw new CYrelError();
      m_rebuildTextures = FALSE;
    }
    const bool palette = Ask(device, &IRenderDevice::SupportsPaletteTextures);
    const bool intensityAlpha = Ask(device, &IRenderDevice::SupportsIntensityAlphaTextures);
    const bool bgra = Ask(device, &IRenderDevice::SupportsBgraTextures);
    const bool rgba = Ask(device, &IRenderDevice::SupportsRgbaTextures);
    const bool textures3d = Ask(device, &IRenderDevice::SupportsTextures3D);
    int format = -1;
    // A palette index or a single intensity cannot carry a mix of colours, so both small formats
    // need exactly one enabled channel. Two channels take 4 bytes per texel, BGRA before RGBA.
    if (enabled.size() == 1 && palette && m_enablePaletteTextures) format = kTexelPalette;
    else if (enabled.size() == 1 && intensityAlpha && m_enableTexturesIA) format = kTexelIntensityAlpha;
    else if (bgra) format = kTexelBgra;
    else if (rgba) format = kTexelRgba;
    else throw new CYrelError(kNoTextureFormat);
    frame.format = format;
    if (NeedsTextureRebuild(settings, format == kTexelIntensityAlpha, format == kTexelPalette)) {
      const bool brightnessChanged = settings.GetBrightness() != m_lastProperties.GetBrightness();
      if (FAILED(ReleaseAll(device))) throw new CYrelError();
      if (format == kTexelIntensityAlpha && brightnessChanged)
        for (int a = 0; a < 3; ++a) DeleteDisplayLists(device, a);
    }
    // The palette is set anew each frame, which lets colour and brightness change without new
    // texels; NeedsTextureRebuild relies on this.
    if (format == kTexelPalette) {
      CDynArray<DWORD> colours;
      // Entries red, green, blue, alpha in memory: 0xAABBGGRR.
      if (FAILED(settings.BuildTransferTableAbgr(colours, 256, enabled.front(), true))) throw new CYrelError();
      ULONG entries[256];
      for (int i = 0; i < 256; ++i) entries[i] = colours.GetAt(i);
      Check(device, device->SetPalette(entries));
    }
    // Must come before any drawing, since Upload reads m_tables whenever a texture is missing.
    if (FAILED(m_builder.BuildLookupTables(m_tables, image, settings, false, format))) throw new CYrelError();

    // The viewing direction in volume coordinates picks the slicing axis.
    CMatrix4 view(settings.Transformation());
    view.ScaleRows(1.0, -1.0, -1.0);
    const double rx = image.GetVoxelSizeX(true);
    // Only the proportions matter for the direction: voxel sizes 0.5, 0.5, 2 give 1, 1, 4. Without
    // an x size all three are 1.
    const double rel[3] = {1.0, rx > 0 ? image.GetVoxelSizeY(true) / rx : 1.0,
                           rx > 0 ? image.GetVoxelSizeZ(true) / rx : 1.0};
    ClearRecordedError();
    view.ScaleColumns(rel[0], rel[1], rel[2]);
    if (!view.MakeInverse()) throw new CYrelError(E_UNEXPECTED);
    const double dz = view.GetElement(2, 2), dy = view.GetElement(1, 2), dx = view.GetElement(0, 2);
    int axis = 0;
    double entry = dz;
    // The largest component wins, z before y before x on a tie: dz 0.3, dy -0.5, dx 0.5 gives axis
    // 1 with entry -0.5, hence reverse. With m_xyTexturesOnly the z stack serves every direction.
    if ((std::fabs(dy) > std::fabs(dz) || std::fabs(dx) > std::fabs(dz)) && !m_xyTexturesOnly) {
      if (std::fabs(dx) > std::fabs(dy)) axis = 2, entry = dx;
      else axis = 1, entry = dy;
    }
    frame.axis = axis;
    frame.reverse = entry < 0;
    // The y stack takes the opposite corner order from the z and x stacks for the same direction.
    frame.winding = axis == 1 ? !frame.reverse : frame.reverse;

    // The pixels the frame fills, from the middle slice's projected area.
    double vs[3] = {image.GetVoxelSizeX(false), image.GetVoxelSizeY(false), image.GetVoxelSizeZ(false)};
    if (vs[0] < 1e-20 || vs[1] < 1e-20 || vs[2] < 1e-20) vs[0] = vs[1] = vs[2] = 1.0;
    ClearRecordedError();
    const int counts[3] = {image.GetSamplesPerLine(), image.GetLineCount(), image.GetPlaneCount()};
    const double ext[3] = {(counts[0] - 1) * vs[0], (counts[1] - 1) * vs[1], (counts[2] - 1) * vs[2]};
    CMatrix4 modelView, projection, screen;
    if (FAILED(ComputeViewMatrices(modelView, projection, device, settings, ext[0], ext[1], ext[2])))
      throw new CYrelError();
    CMatrix4::Multiply(screen, projection, modelView);
    LONG width = 0, height = 0;
    Check(device, device->GetViewportWidth(&width));
    Check(device, device->GetViewportHeight(&height));
    // Stack numbers run against coordinate indices: stack 0 lies along coordinate 2 (z), stack 2
    // along coordinate 0 (x).
    const int along = axis == 0 ? 2 : axis == 1 ? 1 : 0;
    const LONG step = along == 2 ? settings.GetStepZ() : along == 1 ? settings.GetStepY() : settings.GetStepX();
    // Whole steps only: 100 planes at step 3 count 33 slices. A step of 0 or less counts none and
    // avoids the division.
    const int64_t sliceCount = step > 0 ? counts[along] / step : 0;
    const int u = along == 0 ? 1 : 0, w = along == 2 ? 1 : 2;
    double projected[4][2];
    // The bits of k pick the corner: 0 is the origin, 1 the far end along u, 2 along w, 3 along
    // both. So 0-3 and 1-2 are the diagonals.
    for (int k = 0; k < 4; ++k) {
      double p[3];
      p[along] = ext[along] * 0.5;
      p[u] = (k & 1) ? ext[u] : 0.0;
      p[w] = (k & 2) ? ext[w] : 0.0;
      CVector3d point{p[0], p[1], p[2]};
      screen.TransformPoint(point, point);
      projected[k][0] = point.x;
      projected[k][1] = point.y;
    }
    const double d1[2] = {projected[3][0] - projected[0][0], projected[3][1] - projected[0][1]};
    const double d2[2] = {projected[2][0] - projected[1][0], projected[2][1] - projected[1][1]};
    const double area = std::min(2.0 * std::fabs(d1[0] * d2[1] - d1[1] * d2[0]), 4.0);
    // The projected square from -1 to 1 has area 4, so a quarter turns the area into a share of
    // the viewport. At the cap, 100 slices on 800 x 600 give 48,000,000 pixels.
    m_estimatedFill = std::llround(area * double(sliceCount) * width * height * 0.25);

    // The format can also change through the enable flags, which NeedsTextureRebuild does not
    // compare; one slice of another format is enough to release the records.
    for (const CSliceTexture& t : m_slices)
      if (t.format != format) {
        if (FAILED(ReleaseAll(device))) throw new CYrelError();
        break;
      }
    frame.bricks = m_enable3DTextures && textures3d;
    {
      CExclusiveGuard hold(&m_lock);
      if (!hold.IsGranted()) throw new CYrelError();
      HRESULT hr = S_OK;
      // A layout is made only into an empty list, so records and their textures last from frame to
      // frame until ReleaseAll clears them.
      if (frame.bricks && m_bricks.empty()) hr = m_builder.LayoutBrickTextures(m_bricks, image, settings, format, device);
      else if (!frame.bricks && m_slices.empty())
        hr = m_builder.LayoutSliceTextures(m_slices, image, settings, format, device);
      if (FAILED(hr)) throw new CYrelError();
    }

    // The budget.
    bool streaming = false, memoryShort = false;
    // Every pass measures afresh, because freeing changes the sums. The loop ends when the frame
    // must stream, is fully resident, needs no booking, or has its missing bytes booked.
    for (;;) {
      int64_t free = 0;
      if (FAILED(GetFreeTextureMemory(device, free))) throw new CYrelError();
      const Measure m = MeasureTextureMemory(axis);
      // This pipeline's resident textures are its to reuse or free: counted
      // as taken, a budget that holds the frame would stream every other one.
      if (free != INT64_MAX) free += (m.need - m.missing) + m.others;
      frame.need = m.need;
      // Even giving up everything resident would not hold this frame, so room is made and textures
      // live only while they are drawn.
      if (free < m.need) {
        if (FAILED(FreeTextureMemory(device, axis, m.need))) throw new CYrelError();
        streaming = true;
        break;
      }
      // Nothing to upload, so nothing to book. Here and below, memoryShort tells that this frame
      // fits but all stacks together would not.
      if (m.missing == 0) {
        memoryShort = free < m.total;
        break;
      }
      // Since free includes what is resident, this holds when the unused budget is below the
      // missing bytes: 60 MB left and 100 missing frees at least 100, other stacks first, then
      // measures again.
      if (free < m.need + m.others) {
        if (FAILED(FreeTextureMemory(device, axis, m.missing))) throw new CYrelError();
        if (progress.IsAbortRequested()) throw new CYrelError(E_ABORT);
        continue;
      }
      LONG budget = 0;
      Check(device, device->GetVideoMemoryBudget(&budget));
      if (budget <= 0) {  // not accelerated: nothing to book
        memoryShort = free < m.total;
        break;
      }
      VARIANT_BOOL wait = 0;
      Check(device, device->BookVideoMemory(Clamp(m.missing), &wait));
      if (!wait) {
        // Upload takes its bytes out of this reservation; what is left at the end goes back to the
        // device.
        frame.reserved = m.missing;
        memoryShort = free < m.total;
        break;
      }
      LONG requested = 0;
      Check(device, device->GetTrimRequest(&requested));
      if (FAILED(FreeTextureMemory(device, axis, requested))) throw new CYrelError();
      if (progress.IsAbortRequested()) {
        Check(device, device->BookVideoMemory(0, &wait));
        throw new CYrelError(E_ABORT);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    // Drawing: the list of this axis and direction, or the textures (and a
    // list made of them once all are resident).
    frame.colour = 0xFFFFFF;
    // These texels carry no colour, so the channel's colour goes along with each quad. Brightness
    // above 1 is cut here: 1.5 scales like 1.0.
    if (format == kTexelIntensityAlpha) {
      const double b = std::min(settings.GetBrightness(), 1.0);
      frame.colour = ScaleColor(settings.GetChannelColor(enabled.back()), b);
    }
    const bool lists = Ask(device, &IRenderDevice::SupportsDisplayLists);
    // Two slots per axis, one for each direction: axis 1 reversed uses slot 3. The reference lets
    // the list made below land in the same slot.
    ULONG& list = m_displayLists[2 * axis + (frame.reverse ? 1 : 0)];
    if (list && !streaming) {
      Check(device, device->CallDisplayList(list));
      // A replayed list passes no record through DrawTextures, so its share of the statistics is
      // added here.
      for (const CSliceTexture& t : m_slices)
        if (t.axis == axis) {
          ++m_texturesDrawn;
          m_texelsDrawn += TexelsOf(t);
          m_bytesDrawn += BytesOf(t);
        }
    } else {
      DrawTextures(frame, streaming, true);
      if (!frame.bricks && SUCCEEDED(GetRecordedError()) && m_useDisplayLists && lists && !streaming) {
        // Checked again after drawing, because a retry in Upload may have evicted slices drawn
        // earlier in this frame, and a list must not upload.
        bool resident = true;
        for (const CSliceTexture& t : m_slices)
          if (t.axis == axis && !t.textureId) resident = false;
        if (resident) {
          const int64_t drawn[3] = {m_texturesDrawn, m_texelsDrawn, m_bytesDrawn};
          Check(device, device->BeginDisplayList());
          DrawTextures(frame, false, false);
          ULONG made = 0;
          Check(device, device->EndDisplayList(&made));
          // The recording pass went through the same counters; restoring them keeps each slice
          // counted once.
          m_texturesDrawn = drawn[0], m_texelsDrawn = drawn[1], m_bytesDrawn = drawn[2];
          if (FAILED(GetRecordedError())) device->DeleteDisplayList(made);
          else list = made;
        }
      }
    }
    if (GetRecordedError() == E_ABORT) throw new CYrelError();
    if (FAILED(GetRecordedError())) throw new CYrelError();
    // Kept only once the frame is complete, so NeedsTextureRebuild compares with the last finished
    // frame, not with a failed one.
    if (!m_lastProperties.Assign(&settings)) throw new CYrelMemoryError();
    // 1: textures were streamed; 2: this frame fits but not all stacks; 3: everything fits.
    m_quality = streaming ? 1 : memoryShort ? 2 : 3;
    m_currentAxis = axis;
    if (frame.reserved > 0) {
      const LONG rest = Clamp(frame.reserved);
      // Cleared before the call so that the same bytes cannot be handed back twice.
      frame.reserved = 0;
      if (FAILED(device->ReturnVideoMemory(rest))) return RecordErrorFromObject(device);
    }
    return S_OK;
  } catch (CYrelError* error) {
    delete error;
  } catch (CYrelMemoryError* error) {
    delete error;
  } catch (const std::bad_alloc&) {
    RecordOutOfMemory();
  } catch (...) {
    RecordError(E_UNEXPECTED);
  }
  HRESULT result = GetRecordedError();
  // A failure that recorded nothing still must not return success.
  if (SUCCEEDED(result)) result = RecordError(E_UNEXPECTED);
  if (frame.reserved > 0 && FAILED(device->ReturnVideoMemory(Clamp(frame.reserved))))
    result = RecordErrorFromObject(device);
  return result;
}

template <class Record>
void CVolumeTexturePipeline::Upload(Frame& frame, Record& record, bool streaming) {
  IRenderDevice* device = frame.device;
  for (int attempt = 0;; ++attempt) {
    HRESULT hr;
    if constexpr (std::is_same_v<Record, CBrickTexture>)
      hr = m_builder.ExtractBrick(m_texels, record, &m_tables, frame.settings, frame.image);
    else
      hr = m_builder.ExtractSlice(m_texels, record, &m_tables, frame.settings, frame.image);
    if (FAILED(hr)) throw new CYrelError();
    const LONG texels = Clamp(TexelsOf(record));
    LONG depth = 1;
    if constexpr (std::is_same_v<Record, CBrickTexture>) depth = record.depth;
    ULONG id = 0;
    switch (record.format) {
      case kTexelPalette:
        hr = device->CreateTexturePalette(m_texels.data(), texels, record.width, record.height, depth, &id);
        break;
      case kTexelIntensityAlpha:
        hr = device->CreateTextureIntensityAlpha(m_texels.data(), texels, record.width, record.height, depth, &id);
        break;
      case kTexelRgba:
        hr = device->CreateTextureRgba(m_texels.data(), texels, record.width, record.height, depth, &id);
        break;
      default:
        hr = device->CreateTextureBgra(m_texels.data(), texels, record.width, record.height, depth, &id);
        break;
    }
    if (SUCCEEDED(hr)) {
      record.textureId = id;
      // ReleaseAll and FreeTextureMemory pass over textures whose thread is not the calling one.
      record.threadId = GetCurrentThreadId();
      const int64_t bytes = BytesOf(record);
      ++m_texturesUploaded;
      m_texelsUploaded += texels;
      m_bytesUploaded += bytes;
      // The bytes move from the reservation to the texture: of 300 reserved, a texture of 100
      // leaves 200. The id in m_booked makes DeleteTexture return them later.
      if (!streaming && frame.reserved >= bytes) {
        frame.reserved -= bytes;
        m_booked.insert(id);
      }
      return;
    }
    if (attempt == 2) throw new CYrelError(device);
    ClearRecordedError();
    const Measure m = MeasureTextureMemory(frame.axis);
    frame.need = m.need;
    if (FAILED(FreeTextureMemory(device, frame.axis, (attempt == 0 ? m.need : m.total) + kRetrySlack)))
      throw new CYrelError();
  }
}

// Draws the records of the frame's axis in order, uploading on demand. With report off, as when
// recording a list, it neither advances progress nor checks for an abort.
void CVolumeTexturePipeline::DrawTextures(Frame& frame, bool streaming, bool report) {
  IRenderDevice* device = frame.device;
  // Both orders go round the same four corners from corner 0, in opposite directions.
  static const int kOrder[2][4] = {{0, 1, 3, 2}, {0, 2, 3, 1}};
  const int* order = kOrder[frame.winding ? 1 : 0];
  auto drawQuad = [&](ULONG texture, const CTexturedVertex* corners, LONG dimension) {
    FLOAT vertices[36];
    for (int k = 0; k < 4; ++k) {
      const CTexturedVertex& c = corners[order[k]];
      const FLOAT values[9] = {c.x, c.y, c.z, c.nx, c.ny, c.nz, c.s, c.t, c.r};
      std::copy(values, values + 9, vertices + 9 * k);
    }
    Check(device, device->DrawTexturedQuad(texture, vertices, dimension, frame.colour));
  };
  auto drawOne = [&](auto& record) {
    try {
      if (!record.textureId) Upload(frame, record, streaming);
      ++m_texturesDrawn;
      m_texelsDrawn += TexelsOf(record);
      m_bytesDrawn += BytesOf(record);
      Check(device, device->BeginScene());
      if constexpr (std::is_same_v<std::decay_t<decltype(record)>, CBrickTexture>) {
        const std::vector<CTexturedQuad>& polygons = PolygonsOf(record, frame.axis);
        const size_t n = polygons.size();
        for (size_t i = 0; i < n; ++i) {
          const CTexturedQuad& quad = polygons[frame.reverse ? n - 1 - i : i];
          drawQuad(record.textureId, quad.corners, 3);
        }
      } else {
        drawQuad(record.textureId, record.corners, 2);
      }
      Check(device, device->EndScene());
      // Shares of the frame's need add up to 1: four tiles of 25 MB out of 100 advance by 0.25
      // each.
      if (report && frame.need > 0) frame.progress.Advance(double(BytesOf(record)) / double(frame.need));
      if (streaming) {
        DeleteDisplayLists(device, frame.axis);
        if (FAILED(DeleteTexture(device, record, BytesOf(record)))) throw new CYrelError();
      }
    } catch (...) {
      // A streamed texture must not outlive its draw. The result is ignored because the first
      // exception is passed on.
      if (streaming && record.textureId) DeleteTexture(device, record, BytesOf(record));
      throw;
    }
    if (report && frame.progress.IsAbortRequested()) throw new CYrelError(E_ABORT);
  };
  if (frame.bricks) {
    const size_t n = m_bricks.size();
    for (size_t i = 0; i < n; ++i) drawOne(m_bricks[frame.reverse ? n - 1 - i : i]);
  } else {
    const size_t n = m_slices.size();
    for (size_t i = 0; i < n; ++i) {
      // The list holds all three stacks; walking it backwards and skipping other axes reverses the
      // order within the chosen stack.
      CSliceTexture& t = m_slices[frame.reverse ? n - 1 - i : i];
      if (t.axis == frame.axis) drawOne(t);
    }
  }
}

template <class Record>
HRESULT CVolumeTexturePipeline::DeleteTexture(IRenderDevice* device, Record& record, int64_t bytes) {
  if (FAILED(device->DeleteTexture(record.textureId))) return RecordErrorFromObject(device);
  const bool booked = m_booked.erase(record.textureId) != 0;
  record.textureId = 0;
  record.threadId = 0;
  if (booked && FAILED(device->ReturnVideoMemory(Clamp(bytes)))) return RecordErrorFromObject(device);
  return S_OK;
}

// A negative count releases everything, zero nothing; otherwise the axis drawn last is spared the
// longest.
HRESULT CVolumeTexturePipeline::ReleaseResources(IRenderDevice* device, LONG bytes) {
  if (bytes < 0) return ReleaseAll(device);
  CSharedReadGuard hold(&m_lock);
  return FreeTextureMemory(device, m_currentAxis, bytes);
}

// Succeeds even when textures of other threads had to stay. A null device is accepted only while
// there are no records.
HRESULT CVolumeTexturePipeline::ReleaseAll(IRenderDevice* device) {
  CSharedReadGuard hold(&m_lock);
  const DWORD self = GetCurrentThreadId();
  bool skipped = false;
  if (!m_bricks.empty() || !m_slices.empty()) {
    if (!device) return RecordError(E_INVALIDARG);
  }
  for (CBrickTexture& b : m_bricks) {
    if (!b.textureId) continue;
    if (b.threadId != self) {
      skipped = true;
      continue;
    }
    for (int a = 0; a < 3; ++a) DeleteDisplayLists(device, a);
    if (HRESULT hr = DeleteTexture(device, b, BytesOf(b)); FAILED(hr)) return hr;
  }
  for (CSliceTexture& t : m_slices) {
    if (!t.textureId) continue;
    if (t.threadId != self) {
      skipped = true;
      continue;
    }
    DeleteDisplayLists(device, t.axis);
    if (HRESULT hr = DeleteTexture(device, t, BytesOf(t)); FAILED(hr)) return hr;
  }
  // One skipped texture keeps all records, since they hold the ids its own thread needs to delete
  // it.
  if (!skipped) {
    m_bricks.clear();
    m_slices.clear();
  }
  return S_OK;
}

// Gives up whole textures until the count is reached, in order of usefulness: stacks of neither
// the given nor the last drawn axis, then all but the given one, bricks, and finally the given
// axis.
HRESULT CVolumeTexturePipeline::FreeTextureMemory(IRenderDevice* device, int axis, int64_t bytes) {
  if (bytes <= 0) return S_OK;
  if (!device) return RecordError(E_INVALIDARG);
  const DWORD self = GetCurrentThreadId();
  // The remaining count is captured by reference and so carries on through the passes. It may
  // overshoot: asking for 100 KB of 64 KB tiles frees 128 KB.
  auto freeSlices = [&](auto keep) -> HRESULT {
    for (CSliceTexture& t : m_slices) {
      if (bytes <= 0) return S_OK;
      if (!t.textureId || t.threadId != self || keep(t)) continue;
      const int64_t size = BytesOf(t);
      DeleteDisplayLists(device, t.axis);
      if (HRESULT hr = DeleteTexture(device, t, size); FAILED(hr)) return hr;
      bytes -= size;
    }
    return S_OK;
  };
  if (HRESULT hr = freeSlices([&](const CSliceTexture& t) { return t.axis == axis || t.axis == m_currentAxis; });
      FAILED(hr))
    return hr;
  if (HRESULT hr = freeSlices([&](const CSliceTexture& t) { return t.axis == axis; }); FAILED(hr)) return hr;
  for (CBrickTexture& b : m_bricks) {
    if (bytes <= 0) break;
    if (!b.textureId || b.threadId != self) continue;
    const int64_t size = BytesOf(b);
    for (int a = 0; a < 3; ++a) DeleteDisplayLists(device, a);
    if (HRESULT hr = DeleteTexture(device, b, size); FAILED(hr)) return hr;
    bytes -= size;
  }
  return freeSlices([](const CSliceTexture&) { return false; });
}

// Bricks serve every axis and always count as needed. With three stacks of 10 MB, only y resident
// and z asked for: need 10, missing 10, others 10, total 30.
CVolumeTexturePipeline::Measure CVolumeTexturePipeline::MeasureTextureMemory(int axis) const {
  Measure m;
  for (const CBrickTexture& b : m_bricks) {
    const int64_t size = BytesOf(b);
    m.need += size;
    if (!b.textureId) m.missing += size;
    m.total += size;
  }
  for (const CSliceTexture& t : m_slices) {
    const int64_t size = BytesOf(t);
    m.total += size;
    if (t.axis == axis) {
      m.need += size;
      if (!t.textureId) m.missing += size;
    } else if (t.textureId) {
      m.others += size;
    }
  }
  return m;
}

HRESULT CVolumeTexturePipeline::GetFreeTextureMemory(IRenderDevice* device, int64_t& bytes) {
  LONG budget = 0, used = 0;
  if (FAILED(device->GetVideoMemoryBudget(&budget))) return RecordErrorFromObject(device);
  if (budget <= 0) {  // not accelerated: no video memory to keep within
    bytes = INT64_MAX;
    return S_OK;
  }
  if (FAILED(device->GetVideoMemoryInUse(&used))) return RecordErrorFromObject(device);
  // Use beyond the budget counts as nothing free, not as a negative amount.
  bytes = std::max<int64_t>(int64_t(budget) - used, 0);
  return S_OK;
}

// Drops the lists of both directions, since both draw the same textures.
void CVolumeTexturePipeline::DeleteDisplayLists(IRenderDevice* device, int axis) {
  if (axis < 0 || axis > 2) return;
  for (int d = 0; d < 2; ++d) {
    ULONG& list = m_displayLists[2 * axis + d];
    if (list) device->DeleteDisplayList(list);
    list = 0;
  }
}

bool CVolumeTexturePipeline::NeedsTextureRebuild(const CRenderPropertyData& s, bool intensityAlpha,
                                                 bool palette) const {
  const CRenderPropertyData& l = m_lastProperties;
  // Steps and the way of subsampling decide which samples the texels hold, so they count for every
  // format.
  if (s.GetStepX() != l.GetStepX() || s.GetStepY() != l.GetStepY() || s.GetStepZ() != l.GetStepZ() ||
      s.GetSubsampleBySkipping() != l.GetSubsampleBySkipping())
    return true;
  if (!palette && s.GetBrightness() != l.GetBrightness() &&
      !(intensityAlpha && s.GetBrightness() <= 1.0 && l.GetBrightness() <= 1.0))
    return true;
  // The larger count makes a channel that was added or removed show up as a change of its enabled
  // state.
  const int channels = std::max(s.GetChannelCount(), l.GetChannelCount());
  for (int c = 0; c < channels; ++c) {
    if ((s.GetChannelEnabled(c) != 0) != (l.GetChannelEnabled(c) != 0)) return true;
    // Colour and transparency matter only for enabled channels, and not for palette texels, which
    // hold mere indices.
    if (!s.GetChannelEnabled(c) || palette) continue;
    if (s.GetChannelColor(c) != l.GetChannelColor(c) || s.GetTransparencyAscent(c) != l.GetTransparencyAscent(c) ||
        s.GetTransparencyOffset(c) != l.GetTransparencyOffset(c) ||
        s.GetTransparencyMaximum(c) != l.GetTransparencyMaximum(c))
      return true;
  }
  return false;
}
