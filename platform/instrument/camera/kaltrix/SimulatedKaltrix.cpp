/*
 * Simulates a camera whose one shared state is set and read through the entry points. Resolution,
 * bit depth, binning and the frame rectangle together decide the size of a picture, and the
 * setters refuse values the current mode does not offer. A picture is taken either by one call
 * that sleeps through the exposure or by starting fast acquisition and polling it against the
 * clock. Both ways end in Camera::Fill, which writes 16-bit samples and advances the frame
 * counter.
 */
#include "platform/instrument/camera/kaltrix/SimulatedKaltrix.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/instrument/camera/kaltrix/KaltrixApi.h"

namespace {

// Frame rectangles are given in these pixels, whatever the resolution.
constexpr int32_t kSensorWidth = 1300, kSensorHeight = 1030;
constexpr int32_t kExposureMin = 614, kExposureMax = 600000000, kExposureStep = 614;

struct Resolution {
  int32_t width, height, kind;
};

// The methods do not lock; the entry points call them with `lock` held.
struct Camera {
  std::mutex lock;
  int fault = kKaltrixNoFault;
  bool colour = false, initialised = false;
  int32_t resolution = 0, binning = 1, bits = 14, exposure = 10000;
  KaltrixRect frame{0, 0, kSensorWidth, kSensorHeight};
  double white[3] = {1.0, 1.0, 1.0};
  bool blackRef = false, colourProcessing = true, sharpener = false, whiteRef = false;
  int errorMessages = 0;
  bool fastStarted = false;
  uint64_t frameStartMs = 0;
  int frames = 0;

  // Looks the resolution up in the table of the sensor's type. The colour table has an extra entry
  // of the sensor's own size, so index 1 is 1300 x 1030 in colour but 2600 x 2060 in monochrome.
  // The index must stay below Count().
  Resolution Current() const {
    const Resolution mono[] = {{kSensorWidth, kSensorHeight, 1}, {2600, 2060, 4}, {3900, 3090, 5}};
    const Resolution rgb[] = {{kSensorWidth, kSensorHeight, 1}, {kSensorWidth, kSensorHeight, 3}, {2600, 2060, 4},
                              {3900, 3090, 5}};
    return colour ? rgb[resolution] : mono[resolution];
  }
  // Must equal the lengths of the tables in Current(), since the index checks rely on it.
  int32_t Count() const { return colour ? 4 : 3; }
  // 42 bits are three channels of 14, each stored in a 16-bit sample of its own.
  int Channels() const { return bits == 42 ? 3 : 1; }
  // The frame in pixels of the current resolution, binned.
  void DataSize(int32_t& width, int32_t& height) const {
    const Resolution r = Current();
    // Multiplies before dividing, as 650 / 1300 would already be 0: a frame 650 wide at resolution
    // 2600 gives 1300 pixels. Binning rounds down: the full sensor binned by 3 is 433 x 343.
    width = (frame.right - frame.left) * r.width / kSensorWidth / binning;
    height = (frame.bottom - frame.top) * r.height / kSensorHeight / binning;
  }
  // The frame: rows from 1 on are the same in every frame and come from a
  // template; row 0 carries the frame counter.
  void Fill(void* target, int32_t bytes) {
    int32_t width = 0, height = 0;
    DataSize(width, height);
    const int channels = Channels();
    const size_t rowSamples = size_t(width) * size_t(channels);
    // Writes only whole rows that fit: 10000 bytes hold 5000 samples, which is 3 rows of 1300. The
    // test for zero avoids a division by zero when binning leaves no width, as with a frame 3 wide
    // binned by 5.
    const size_t rows = std::min<size_t>(size_t(height), rowSamples ? size_t(bytes) / 2 / rowSamples : 0);
    auto* samples = static_cast<uint16_t*>(target);
    if (rows == 0) return;
    // The template depends on the picture's shape alone, so it is rebuilt when that changes;
    // moving a frame of the same size reuses it.
    if (templateWidth != width || templateHeight != height || templateChannels != channels) {
      templateWidth = width;
      templateHeight = height;
      templateChannels = channels;
      frameTemplate.assign(rowSamples * size_t(height), 0);
      // Row 0 is left at zero here because it is written afresh for each picture.
      for (size_t y = 1; y < size_t(height); ++y)
        for (int32_t x = 0; x < width; ++x)
          for (int c = 0; c < channels; ++c)
            frameTemplate[y * rowSamples + size_t(x) * size_t(channels) + size_t(c)] =
                uint16_t(SimulatedKaltrixPattern(x, int(y), c, 0));
    }
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        samples[size_t(x) * size_t(channels) + size_t(c)] = uint16_t(SimulatedKaltrixPattern(x, 0, c, frames));
    // Starts at the second row and copies two bytes per sample; with a single row it copies
    // nothing.
    std::memcpy(samples + rowSamples, frameTemplate.data() + rowSamples, (rows - 1) * rowSamples * 2);
    // Counts only pictures of which at least one row was written.
    ++frames;
  }
  std::vector<uint16_t> frameTemplate;
  int32_t templateWidth = 0, templateHeight = 0;
  int templateChannels = 0;
};

Camera& Cam() {
  static Camera* camera = new Camera();
  return *camera;
}

using Guard = std::lock_guard<std::mutex>;

}  // namespace

#define ENTRY YREL_KALTRIX_EXPORT int32_t

YREL_KALTRIX_EXPORT void SimulatedKaltrixSetFault(int fault) {
  Guard g(Cam().lock);
  Cam().fault = fault;
}
YREL_KALTRIX_EXPORT void SimulatedKaltrixSetColour(int colour) {
  Guard g(Cam().lock);
  Cam().colour = colour != 0;
  // The index goes back to 0 because index 3 exists only in the colour table.
  Cam().resolution = 0;
  Cam().bits = colour ? 42 : 14;  // a colour camera starts in colour
}
YREL_KALTRIX_EXPORT int SimulatedKaltrixPattern(int x, int y, int channel, int frame) {
  // Wraps at 14 bits, and only row 0 depends on the frame: x 10, channel 1 of frame 2 gives 30 +
  // 1000 + 34 = 1064 in row 0, but 1035 in row 1 of any frame. Fill calls this with the lock held,
  // so it must not lock.
  return (x * 3 + y * 5 + channel * 1000 + (y == 0 ? frame * 17 : 0)) & 0x3FFF;
}
YREL_KALTRIX_EXPORT int SimulatedKaltrixFrames() {
  Guard g(Cam().lock);
  return Cam().frames;
}
YREL_KALTRIX_EXPORT void SimulatedKaltrixReset() {
  Camera& c = Cam();
  Guard g(c.lock);
  c.fault = kKaltrixNoFault;
  c.colour = c.initialised = c.blackRef = c.fastStarted = false;
  c.resolution = 0;
  c.binning = 1;
  c.bits = 14;
  c.exposure = 10000;
  c.frame = {0, 0, kSensorWidth, kSensorHeight};
  c.frames = 0;
  std::fill(c.white, c.white + 3, 1.0);
}

ENTRY VOrnIsAvailable() { return 0; }
ENTRY VornInit() {
  Guard g(Cam().lock);
  if (Cam().fault == kKaltrixInitError) return 3;
  Cam().initialised = true;
  return 0;
}
ENTRY VornClose() {
  Guard g(Cam().lock);
  // Closing also ends a fast acquisition, while the picture settings stay for the next VornInit.
  Cam().initialised = Cam().fastStarted = false;
  return 0;
}
ENTRY VornInfo(void* info) {
  Guard g(Cam().lock);
  // Copies 16 bytes, so the caller's record needs at least that much room.
  int32_t words[4] = {1, 0x0110, Cam().colour ? 1 : 0, 0};
  if (info) std::memcpy(info, words, sizeof words);
  return 0;
}
ENTRY VornGetNumberOfResolutions() {
  Guard g(Cam().lock);
  return Cam().Count();
}
ENTRY VornGetResolutionValues(int32_t index, int32_t* width, int32_t* height, int32_t* kind) {
  Camera& c = Cam();
  Guard g(c.lock);
  if (index < 0 || index >= c.Count()) return 1;
  const int32_t saved = c.resolution;
  // Current() reads the member, so the index is swapped in for the lookup and put back; the lock
  // keeps others from seeing it.
  c.resolution = index;
  const Resolution r = c.Current();
  c.resolution = saved;
  if (width) *width = r.width;
  if (height) *height = r.height;
  if (kind) *kind = r.kind;
  return 0;
}
ENTRY VornSetResolution(int32_t index) {
  Guard g(Cam().lock);
  if (index < 0 || index >= Cam().Count()) return 1;
  Cam().resolution = index;
  // Only the first resolution offers binning above 1. Going back to index 0 does not bring the
  // former binning back.
  if (index != 0) Cam().binning = 1;
  return 0;
}
ENTRY VornGetCurrentResolution() {
  Guard g(Cam().lock);
  return Cam().resolution;
}
ENTRY VornHasBitsPerPixel(int32_t bits) { return bits == 14 || bits == 42; }
ENTRY VornSetBitsPerPixel(int32_t bits) {
  Guard g(Cam().lock);
  // 42 bits need a colour sensor; 14 are accepted on either type.
  if (bits != 14 && !(bits == 42 && Cam().colour)) return 1;
  Cam().bits = bits;
  return 0;
}
ENTRY VornGetCurrentBitsPerPixel() {
  Guard g(Cam().lock);
  return Cam().bits;
}
// Binning 1 everywhere; at the first resolution 2-5 on a monochrome sensor,
// 3 and 5 in colour, 2 and 4 on a colour sensor in monochrome.
static bool Offers(const Camera& c, int32_t binning) {
  if (binning == 1) return true;
  if (c.resolution != 0) return false;
  if (!c.colour) return binning >= 2 && binning <= 5;
  return c.bits == 42 ? (binning == 3 || binning == 5) : (binning == 2 || binning == 4);
}
ENTRY VornHasBinning(int32_t binning) {
  Guard g(Cam().lock);
  return Offers(Cam(), binning);
}
ENTRY VornSetBinning(int32_t binning) {
  Guard g(Cam().lock);
  // Judged by the resolution and bit depth in force now, so those are to be set first.
  if (!Offers(Cam(), binning)) return 1;
  Cam().binning = binning;
  return 0;
}
ENTRY VornGetCurrentBinning() {
  Guard g(Cam().lock);
  return Cam().binning;
}
ENTRY VornHasFrame() { return 1; }
ENTRY VornSetFrameSize(KaltrixRect* rect) {
  Guard g(Cam().lock);
  // Right and bottom are exclusive, so 0, 0, 1300, 1030 is the whole sensor. An empty, reversed or
  // overhanging rectangle is refused and the former one stays.
  if (!rect || rect->left < 0 || rect->top < 0 || rect->right > kSensorWidth || rect->bottom > kSensorHeight ||
      rect->left >= rect->right || rect->top >= rect->bottom)
    return 1;
  Cam().frame = *rect;
  return 0;
}
ENTRY VornGetCurrentFrameSize(KaltrixRect* rect) {
  Guard g(Cam().lock);
  if (!rect) return 1;
  *rect = Cam().frame;
  return 0;
}
ENTRY VornAcquisition(void*, int32_t, int32_t) { return 1; }  // superseded by the Ex form
ENTRY VornAcquisitionEx(void* target, int32_t bytes, KaltrixNotify notify, void* context) {
  int32_t exposure = 0;
  {
    Guard g(Cam().lock);
    // Copied so that the lock is free during the sleep and other calls can go on.
    exposure = Cam().exposure;
    if (Cam().fault == kKaltrixAbortsAcquisition) return 4;
  }
  // Rounds down: 10000 microseconds sleep 10 ms, the minimum of 614 sleeps 0.
  Sleep(DWORD(exposure / 1000));  // whole milliseconds of the clock
  // Called without the lock, which is not recursive, so the callback may call the library itself.
  // A non-zero answer leaves the target untouched.
  if (notify && notify(0, 0, 1, context)) return 4;
  Guard g(Cam().lock);
  if (!target) return 1;
  // Uses the settings as they are now, so a change made during the exposure shapes this picture.
  // The target must hold the size they give.
  Cam().Fill(target, bytes);
  return 0;
}
ENTRY VornGetExposureRange(int32_t* minimum, int32_t* maximum, int32_t* step) {
  if (minimum) *minimum = kExposureMin;
  if (maximum) *maximum = kExposureMax;
  if (step) *step = kExposureStep;
  return 0;
}
ENTRY VornSetExposure(int32_t microseconds) {
  // Any value in the range is taken, not just multiples of the reported step; the default of 10000
  // is not one.
  if (microseconds < kExposureMin || microseconds > kExposureMax) return 1;
  Guard g(Cam().lock);
  Cam().exposure = microseconds;
  return 0;
}
ENTRY VornGetCurrentExposure() {
  Guard g(Cam().lock);
  return Cam().exposure;
}
ENTRY VornHasFastAcquisition() { return 1; }
ENTRY VornStartFastAcquisition() {
  Guard g(Cam().lock);
  Cam().fastStarted = true;
  // The first picture's exposure counts from here.
  Cam().frameStartMs = yrel::platform::NowMs();
  return 0;
}
ENTRY VornAbortFastAcquisition() {
  Guard g(Cam().lock);
  const bool was = Cam().fastStarted;
  Cam().fastStarted = false;
  return was ? 0 : 11;  // 11: nothing to abort
}
// Answers 1 when a picture was written, 0 while the exposure still runs and a negative number on
// failure. A null target is noticed only once the picture is due.
ENTRY VornIsFastAcquisitionReady(void* target, int32_t bytes, int32_t) {
  Camera& c = Cam();
  Guard g(c.lock);
  if (!c.fastStarted) return -11;
  if (c.fault == kKaltrixAbortsAcquisition) return -6;
  const uint64_t now = yrel::platform::NowMs();
  if (now < c.frameStartMs + uint64_t(c.exposure / 1000)) return 0;
  if (!target) return -3;
  c.Fill(target, bytes);
  // The next exposure counts from the poll that took this picture, not from when it was due, so
  // late polls delay the series.
  c.frameStartMs = now;
  return 1;
}
ENTRY VornHasBlackRef() { return 1; }
ENTRY VornCalculateBlackRef(KaltrixCompletion done) {
  // The callback runs before this call returns, with no lock held, so it may use the other entry
  // points.
  if (done) done();
  return 0;
}
ENTRY VornSetBlackRef(int32_t on) {
  Guard g(Cam().lock);
  // Only the low byte decides: 1 is on, 256 is off. The other switches masked with 0xFF work the
  // same way.
  Cam().blackRef = (on & 0xFF) != 0;
  return 1;
}
ENTRY VornGetCurrentBlackRef() {
  Guard g(Cam().lock);
  return Cam().blackRef;
}
ENTRY VornSetImageWhiteBalance(double, double, double) { return 0; }
// The balance is stored for the getter only; Fill does not apply it to the samples.
ENTRY VornSetWhiteBalance(double red, double green, double blue) {
  Guard g(Cam().lock);
  Cam().white[0] = red;
  Cam().white[1] = green;
  Cam().white[2] = blue;
  return 0;
}
ENTRY VornGetCurrentWhiteBalance(double* red, double* green, double* blue) {
  Guard g(Cam().lock);
  if (red) *red = Cam().white[0];
  if (green) *green = Cam().white[1];
  if (blue) *blue = Cam().white[2];
  return 0;
}
// Gives pixels, not bytes: a buffer needs width x height x 2 bytes, and three times that at 42
// bits. The full sensor at 14 bits takes 1300 x 1030 x 2 = 2678000 bytes.
ENTRY VornGetCurrentDataSize(int32_t* width, int32_t* height) {
  Guard g(Cam().lock);
  int32_t w = 0, h = 0;
  Cam().DataSize(w, h);
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}
ENTRY VornIsColorProcessingEnabled() {
  Guard g(Cam().lock);
  return Cam().colourProcessing;
}
ENTRY VornEnableColorProcessing(int32_t on) {
  Guard g(Cam().lock);
  // Kept for the query alone, like the sharpener; the pictures do not change.
  Cam().colourProcessing = (on & 0xFF) != 0;
  return 0;
}
ENTRY VornEnableSharpener(int32_t on) {
  Guard g(Cam().lock);
  Cam().sharpener = (on & 0xFF) != 0;
  return 0;
}
ENTRY VornIsSharpenerEnabled() {
  Guard g(Cam().lock);
  return Cam().sharpener;
}
ENTRY VornButtonWasPressed(int32_t) { return 0; }
ENTRY VornShutterControl(int32_t, int32_t) { return 0; }
ENTRY VornSetErrorMessages(int32_t on) {
  Guard g(Cam().lock);
  // Kept as given, not reduced to on or off, so the getter answers the same number.
  Cam().errorMessages = on;
  return 0;
}
ENTRY VornGetCurrentErrorMessages() {
  Guard g(Cam().lock);
  return Cam().errorMessages;
}
ENTRY VornSetColorSaturation(double, double, double) { return 0; }
ENTRY VornHasWhiteRef() { return 0; }
ENTRY VornSetWhiteRef(int32_t on) {
  Guard g(Cam().lock);
  Cam().whiteRef = (on & 0xFF) != 0;
  return 0;
}
ENTRY VornGetCurrentWhiteRef() {
  Guard g(Cam().lock);
  return Cam().whiteRef;
}
#ifndef YREL_KALTRIX_WITHOUT_WHITE_REF_CALCULATION
ENTRY VornCalculateWhiteRef(int32_t) { return 1; }
#endif
