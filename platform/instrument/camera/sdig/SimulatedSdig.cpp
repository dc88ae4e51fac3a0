// The simulated digital frame grabber: one board with frame memory, the
// camera's lines written into the window the parameter block names when an
// acquisition starts, busy for 10 ms of the platform clock. The frames follow
// the serial camera's binning (its line length and the residual factors) and,
// in its external-exposure mode, the pattern position of the analog output.
#include "platform/instrument/camera/sdig/SimulatedSdig.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/instrument/CioDacDevice.h"
#include "platform/instrument/SerialCamera.h"
#include "platform/instrument/camera/SensorModel.h"

// Plays the grabber behind a device record whose function pointers lead to the static functions
// here. One Board holds the state they share, guarded by its mutex. The expected path is to open
// the device, reserve frame memory, write the parameter block, then start and poll until it is no
// longer busy. The start call reads the camera, the analog output and the stored parameters, and
// writes the picture straight into the reserved memory.
#define SDIG_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

constexpr uint64_t kFrameMs = 10;
constexpr double kPi = 3.14159265358979323846;

// The fault, pitch, residualX and parameters outlive a close and apply again after the next open.
struct Board {
  std::mutex lock;
  int fault = kSdigNoFault;
  SdigDevice device{};
  bool open = false;
  std::string message;
  std::vector<uint8_t> memory;
  SdigParameters parameters{};
  int pitch = 1280;     // SetInputPitch
  int residualX = 1;    // from the set-up call 470
  uint64_t busyUntil = 0;
  bool stalled = false;
  int frames = 0;
  std::string log;
};

// Never deleted, so the device record inside it keeps a fixed address that the driver can hold.
Board& TheBoard() {
  static Board* board = new Board();
  return *board;
}

void Log(Board& b, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Call it with the lock held. A line is cut at 159 characters, which can shorten a long start-up
// script.
void Log(Board& b, const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  b.log += line;
  b.log += "\n";
}

int32_t Setup162(SdigDevice*, int32_t a) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "162 %d", a);
  return 0;
}
int32_t Setup170(SdigDevice*, int32_t a) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "170 %d", a);
  return 0;
}
int32_t Setup182(SdigDevice*, int32_t a) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "182 %d", a);
  return 0;
}
int32_t Setup466(SdigDevice*) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "466");
  return 0;
}
// Only a call with this pattern of first, fifth and sixth arguments carries the horizontal
// residual factor, in its fourth argument. Other calls are just logged and keep the earlier
// factor.
int32_t Setup470(SdigDevice*, int32_t a, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "470 %d %d %d %d %d %d", a, c, d, e, f, g);
  if (a == 0 && f == 32 && g == 1 && e > 0) b.residualX = e;
  return 0;
}

// Accepts only the table that maps 12-bit samples to 8 bits by dropping the low four, so entry
// 4095 must be 255. Any other entry, a null table or an empty one answers 1.
int32_t LoadTable(SdigDevice*, int32_t table, int32_t first, int32_t count, const uint16_t* entries) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "table %d %d %d", table, first, count);
  if (!entries || count <= 0) return 1;
  for (int32_t i = 0; i < count; ++i)
    if (entries[i] != static_cast<uint16_t>((first + i) >> 4)) return 1;
  return 0;
}

int32_t WriteParameters(SdigDevice*, SdigParameters* block) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  if (!block) return 1;
  // Takes a copy, so the caller may reuse its block. Nothing is checked against the frame memory
  // until an acquisition starts.
  b.parameters = *block;
  Log(b, "params offset %u", block->windowOffset);
  return 0;
}

int32_t ReadParameters(SdigDevice*, SdigParameters* block) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  if (!block) return 1;
  *block = b.parameters;
  return 0;
}

int32_t Reserve(SdigDevice* device, uint32_t bytes) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "reserve 0x%X", bytes);
  // A full frame is 1280 * 1024 samples of 2 bytes, 0x280000 bytes. The normal limit therefore
  // holds two frames and the one-frame fault exactly one.
  const uint32_t limit = b.fault == kSdigNoMemory ? 0 : b.fault == kSdigOneFrame ? 0x280000 : 0x500000;
  if (bytes > limit) return 0;
  // May move the memory, so a frameMemory pointer read before this call must be read again. A
  // refused request leaves the earlier memory in place.
  b.memory.assign(bytes, 0);
  device->frameMemory = b.memory.data();
  return 1;
}

// Sample (x, y) of the frame in sensor pixels.
int Picture(int x, int y, int frame, bool structured, int position) {
  // Plain frames come from the sensor model in 12 bits and change with the frame number. The
  // striped ones below depend on the position instead.
  if (!structured) return yrel::instrument::SensorSample(x, y, frame, 0, 12);
  // Stripes of 24 pixels; a step of 4000 shifts them by a third.
  const double phase = 2 * kPi * x / 24.0 + 2 * kPi * position / 12000.0;
  // The stripes modulate only the in-focus part. At (0, 0) and position 0 this is 600 + 400 * 0.5
  // * 2 = 1000. Over positions 0, 4000 and 8000 the cosines cancel and the mean is 800. The
  // largest value, 900 + 2000, still fits 12 bits.
  const double value = SimulatedSdigBackground(x, y) + SimulatedSdigInFocus(x, y) * 0.5 * (1 + std::cos(phase));
  return static_cast<int>(std::lround(value));
}

int32_t StartAcquisition(SdigDevice*, int32_t argument) {
  Board& b = TheBoard();
  // The camera and the analog output are read before the board's lock is taken, so their calls
  // never run under it.
  const yrel::instrument::SerialCameraState camera = yrel::instrument::SerialCamera::Instance().State();
  const int position = yrel::instrument::CioDac::Instance().Position();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "start %d offset %u", argument, b.parameters.windowOffset);
  // A zero in the parameter block means not set: the line length then comes from SetInputPitch and
  // the line count is 1024.
  const int lineLength = b.parameters.lineLength ? b.parameters.lineLength : b.pitch;
  const int lines = b.parameters.lines ? b.parameters.lines : 1024;
  // The camera's own binning follows from its line length: 640 gives 2. With a residual factor of
  // 2 the stored width is 320, and each step in x covers 2 * 2 = 4 sensor pixels.
  const int mode = lineLength > 0 ? 1280 / lineLength : 1;
  const int rx = b.residualX > 0 ? b.residualX : 1, ry = b.parameters.verticalBin ? b.parameters.verticalBin : 1;
  const int width = lineLength / rx, height = lines / ry;
  // The window must fit the reserved memory at 2 bytes a sample. A start that fails here answers
  // 1, counts no frame and leaves the busy state alone.
  const size_t need = static_cast<size_t>(b.parameters.windowOffset) + static_cast<size_t>(width) * height * 2;
  if (b.memory.empty() || need > b.memory.size()) return 1;
  uint16_t* to = reinterpret_cast<uint16_t*>(b.memory.data() + b.parameters.windowOffset);
  const bool structured = camera.exposureKind == 'E';
  const int frame = b.frames++;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      to[static_cast<size_t>(y) * width + x] =
          static_cast<uint16_t>(Picture(x * rx * mode, y * ry * mode, frame, structured, position));
  // The samples are already in memory at this point; only the busy time imitates the exposure and
  // transfer.
  b.busyUntil = yrel::platform::NowMs() + kFrameMs;
  b.stalled = b.fault == kSdigStalls;
  return 0;
}

// A stalled acquisition stays busy whatever the clock says, until it is stopped or a new start
// succeeds without the fault.
int32_t IsBusy(SdigDevice*, int32_t, int32_t, int32_t) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  return b.stalled || yrel::platform::NowMs() < b.busyUntil ? 1 : 0;
}

int32_t StopAcquisition(SdigDevice*, int32_t, int32_t) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "stop");
  b.busyUntil = 0;
  b.stalled = false;
  return 0;
}

}  // namespace

SDIG_ENTRY void Ordinal4() {}

SDIG_ENTRY SdigDevice* mvOpenDevice(const char*, const char* const* script, void*, SdigUserFunction ordinal4) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  std::string lines;
  for (const char* const* line = script; line && *line; ++line) lines += std::string(*line) + "|";
  Log(b, "open %s", lines.c_str());
  // The board opens once at a time, and only for a caller that passes this library's own Ordinal4.
  // Refused attempts are still in the log.
  if (b.fault == kSdigNoDevice || b.open || ordinal4 != &Ordinal4) return nullptr;
  b.device = SdigDevice{};
  b.message.clear();
  // This fault still returns a device, so the caller finds the failure only by reading error and
  // message.
  if (b.fault == kSdigDeviceError) {
    b.message = "board not found";
    b.device.error = 17;
  }
  // Points into the board's own string, so that string must not change while the device is open.
  b.device.message = b.message.c_str();
  b.device.setup162 = Setup162;
  b.device.setup170 = Setup170;
  b.device.setup182 = Setup182;
  b.device.startAcquisition = StartAcquisition;
  b.device.loadTable = LoadTable;
  b.device.isBusy = IsBusy;
  b.device.setup466 = Setup466;
  b.device.setup470 = Setup470;
  b.device.writeParameters = WriteParameters;
  b.device.readParameters = ReadParameters;
  b.device.stopAcquisition = StopAcquisition;
  b.device.reserveMemory = Reserve;
  b.open = true;
  return &b.device;
}

// Frees the frame memory and empties the record, so pointers taken from either must not be used
// afterwards.
SDIG_ENTRY void mvCloseDevice(SdigDevice*) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "close");
  b.open = false;
  b.memory.clear();
  b.device = SdigDevice{};
}

SDIG_ENTRY int32_t mvAddUserFunction(SdigDevice*, const char*, SdigUserFunction) { return 0; }
SDIG_ENTRY const char* mvGetIniFilename(SdigDevice*) { return "mv.ini"; }

SDIG_ENTRY int32_t mvInterpretString(SdigDevice*, const char* text) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "%s", text ? text : "");
  long pitch = 0;
  // "SetInputPitch 640L" sets the pitch to 640. Other commands, and pitches of 0 or less, are
  // logged without effect.
  if (text && std::sscanf(text, "SetInputPitch %ldL", &pitch) == 1 && pitch > 0) b.pitch = static_cast<int>(pitch);
  return 0;
}

YREL_SDIG_EXPORT void SimulatedSdigSetFault(int fault) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  b.fault = fault;
}

YREL_SDIG_EXPORT int SimulatedSdigLog(char* text, int size) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  const int length = static_cast<int>(b.log.size());
  if (text && size > 0) {
    std::snprintf(text, static_cast<size_t>(size), "%s", b.log.c_str());
    b.log.clear();
  }
  return length;
}

// Leaves an open device, its memory and the parameter block as they are.
YREL_SDIG_EXPORT void SimulatedSdigReset() {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  b.fault = kSdigNoFault;
  b.frames = 0;
  b.residualX = 1;
  b.pitch = 1280;
  b.log.clear();
}

// Squares of 16 pixels alternate between 600 and 900: (0, 0) gives 600 and (16, 0) gives 900.
YREL_SDIG_EXPORT int SimulatedSdigBackground(int x, int y) { return 600 + ((x / 16 + y / 16) % 2) * 300; }
// Larger squares of 40 pixels alternate between 400 and 2000, so their edges mostly differ from
// the background's.
YREL_SDIG_EXPORT int SimulatedSdigInFocus(int x, int y) { return (x / 40 + y / 40) % 2 ? 2000 : 400; }
