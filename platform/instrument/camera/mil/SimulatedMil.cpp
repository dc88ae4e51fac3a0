// The simulated imaging library of the video frame grabber: applications,
// systems, digitizers and colour buffers with band children. A grab fills
// the buffer at once from the sensor model through the digitizer's window
// and binning, in 8 bits per band; every call is logged.
#include "platform/instrument/camera/mil/SimulatedMil.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/instrument/camera/SensorModel.h"

// Implements the imaging library's C entry points over in-memory tables that map each MilId to its
// object. They share one Library record, and those that touch it hold its mutex for the whole
// call, so none of them may call another. The order of allocation matters: a system needs a live
// application, and digitizers and buffers need a live system. A grab uses the window and binning
// stored by earlier MdigControl calls and writes through the buffer's planes, where child buffers
// and host addresses see the samples at once.
#define MIL_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

// The controls map keeps the last value set for each control type. A type that was not set is
// absent, and MdigGrab then uses its own default.
struct Digitizer {
  std::string format;
  int width = 0, height = 0;
  bool colour = false;
  std::map<long, double> controls;
};

// Held through shared_ptr so that a buffer and its children work on the same bytes, which live
// until the last buffer using them is freed.
struct Plane {
  std::vector<unsigned char> bytes;
};

struct Buffer {
  int width = 0, height = 0;
  int bands = 1;
  std::vector<std::shared_ptr<Plane>> planes;  // per band
  bool child = false;
};

// Ids start at 1 because 0 means no object. They are not reused, so a freed id stays unknown to
// later calls.
struct Library {
  std::mutex lock;
  MilId next = 1;
  std::map<MilId, int> applications, systems;
  std::map<MilId, Digitizer> digitizers;
  std::map<MilId, Buffer> buffers;
  // Counts the buffers made by MbufAllocColor and not yet freed, whatever their number of bands.
  // Children add nothing.
  int planesMade = 0;  // board memory in use, in frame buffers
  int fault = kMilNoFault;
  int frames = 0;
  std::string log;
};

// Created on first use and never deleted, so a call during program exit still finds a valid mutex
// and tables.
Library& Lib() {
  static Library* library = new Library();
  return *library;
}

void Log(Library& l, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The caller must hold the lock, because the log string is shared. A line is cut at 255
// characters.
void Log(Library& l, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  l.log += line;
  l.log += "\n";
}

// Hands an id back both ways, through the pointer if there is one and as the return value. Refused
// allocations pass 0 here, so the caller's variable is overwritten then too.
MilId Put(MilId value, MilId* out) {
  if (out) *out = value;
  return value;
}

// Sets the frame size and colour for a known format. For an unknown one it answers false and
// leaves d untouched, and MdigAlloc then answers 0.
bool SensorOf(const std::string& format, Digitizer& d) {
  if (format == "M_RS170" || format == "M_NTSC" || format == "M_NTSC_YC") {
    d.width = 640, d.height = 482;
  } else if (format == "M_CCIR" || format == "PAL.DCF" || format == "M_PAL_YC") {
    d.width = 770, d.height = 578;
  } else {
    return false;
  }
  d.colour = format == "M_NTSC_YC" || format == "M_PAL_YC" || format == "PAL.DCF";
  return true;
}

}  // namespace

MIL_ENTRY MilId MappAlloc(long initFlag, MilId* application) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MappAlloc(0x%lX)", initFlag);
  const MilId id = l.next++;
  l.applications[id] = 1;
  return Put(id, application);
}

MIL_ENTRY void MappFree(MilId application) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MappFree(%ld)", application);
  l.applications.erase(application);
}

MIL_ENTRY void MappControl(long type, long value) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MappControl(%ld,%ld)", type, value);
}

MIL_ENTRY MilId MsysAlloc(const void* descriptor, long number, long flag, MilId* system) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MsysAlloc(%s,%ld,%ld)", descriptor ? "descriptor" : "null", number, flag);
  // Only board number 0 exists. The refusal comes before an id is taken, so failed calls leave no
  // gap in the numbering.
  if (!descriptor || number != 0 || l.fault == kMilNoSystem || l.applications.empty()) return Put(0, system);
  const MilId id = l.next++;
  l.systems[id] = 1;
  return Put(id, system);
}

MIL_ENTRY void MsysFree(MilId system) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MsysFree(%ld)", system);
  l.systems.erase(system);
}

MIL_ENTRY MilId MdigAlloc(MilId system, long device, const char* format, long flag, MilId* digitizer) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MdigAlloc(%ld,%s,0x%lX)", device, format ? format : "null", flag);
  Digitizer d;
  // The null test must come before SensorOf, which turns the format into a std::string. SensorOf
  // also fills d, so a digitizer that passes this line has its size set.
  if (!l.systems.count(system) || l.fault == kMilNoDigitizer || !format || !SensorOf(format, d)) return Put(0, digitizer);
  d.format = format;
  const MilId id = l.next++;
  l.digitizers[id] = d;
  return Put(id, digitizer);
}

MIL_ENTRY void MdigFree(MilId digitizer) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MdigFree");
  l.digitizers.erase(digitizer);
}

// An unknown digitizer or type answers 0, and that 0 is also written to value. The target must
// have room for a long.
MIL_ENTRY long MdigInquire(MilId digitizer, long type, void* value) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  auto it = l.digitizers.find(digitizer);
  long answer = 0;
  if (it != l.digitizers.end()) {
    if (type == 1002) answer = it->second.width;
    if (type == 1003) answer = it->second.height;
    if (type == 1018) answer = it->second.colour ? 1 : 0;
    if (type == 4001) answer = 4;
  }
  if (value) std::memcpy(value, &answer, sizeof answer);
  return answer;
}

MIL_ENTRY void MdigChannel(MilId, long channel) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MdigChannel(0x%lX)", channel);
}

MIL_ENTRY void MdigReference(MilId, long type, double value) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MdigReference(%ld,%g)", type, value);
}

MIL_ENTRY void MdigControl(MilId digitizer, long type, double value) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MdigControl(%ld,%g)", type, value);
  auto it = l.digitizers.find(digitizer);
  // Values are stored unchecked and take effect at the next grab, not on frames already in a
  // buffer.
  if (it != l.digitizers.end()) it->second.controls[type] = value;
}

MIL_ENTRY MilId MbufAllocColor(MilId system, long bands, long width, long height, long type, long attribute,
                               MilId* buffer) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MbufAllocColor(%ld,%ld,%ld,%ld,0x%lX)", bands, width, height, type, attribute);
  // The one-buffer fault gives a limit of 1: the first allocation sees 0 >= 1 and passes, the
  // second sees 1 >= 1 and is refused until the first buffer is freed.
  const int limit = l.fault == kMilNoBuffer ? 0 : l.fault == kMilOneBuffer ? 1 : 1 << 20;
  if (!l.systems.count(system) || (bands != 1 && bands != 3) || width <= 0 || height <= 0 || type != 8 ||
      l.planesMade >= limit)
    return Put(0, buffer);
  ++l.planesMade;
  Buffer b;
  b.width = static_cast<int>(width), b.height = static_cast<int>(height), b.bands = static_cast<int>(bands);
  for (long k = 0; k < bands; ++k) {
    auto plane = std::make_shared<Plane>();
    plane->bytes.assign(static_cast<size_t>(width) * height, 0);
    b.planes.push_back(plane);
  }
  const MilId id = l.next++;
  l.buffers[id] = b;
  return Put(id, buffer);
}

MIL_ENTRY MilId MbufChildColor2d(MilId parent, long band, long x, long y, long width, long height, MilId* child) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MbufChildColor2d(%ld,%ld,%ld,%ld,%ld)", band, x, y, width, height);
  auto it = l.buffers.find(parent);
  // The only child window accepted is the whole parent with all its bands, asked for as band -1 at
  // 0, 0 with the parent's exact size.
  if (it == l.buffers.end() || band != -1 || x != 0 || y != 0 || width != it->second.width ||
      height != it->second.height)
    return Put(0, child);
  // Copies the plane pointers, not the samples, so parent and child show the same picture.
  Buffer b = it->second;
  b.child = true;
  const MilId id = l.next++;
  l.buffers[id] = b;
  return Put(id, child);
}

MIL_ENTRY MilId MbufChildColor(MilId parent, long band, MilId* child) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MbufChildColor(0x%lX)", band);
  auto it = l.buffers.find(parent);
  if (it == l.buffers.end()) return Put(0, child);
  // Turns the band flag into a plane index: 0x2000 gives 1, which a three-band buffer has and a
  // grey one lacks, so the grey one answers 0. Both 0x1000 and 0 give the first plane.
  const int index = band == 0x1000 ? 0 : band == 0x2000 ? 1 : band == 0x4000 ? 2 : band == 0 ? 0 : -1;
  if (index < 0 || index >= it->second.bands) return Put(0, child);
  Buffer b = it->second;
  b.planes = {it->second.planes[static_cast<size_t>(index)]};
  b.bands = 1;
  b.child = true;
  const MilId id = l.next++;
  l.buffers[id] = b;
  return Put(id, child);
}

MIL_ENTRY void MbufGetColor(MilId, long, long, void*) {}

MIL_ENTRY long MbufInquire(MilId buffer, long type, void* value) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  auto it = l.buffers.find(buffer);
  if (it == l.buffers.end()) return 0;
  // The host address needs its own branch because a pointer is written, not a long. It points at
  // the first band only, so the other bands are reached through their children. It stays valid
  // while a buffer still holds that plane.
  if (type == static_cast<long>(0x80000000u)) {
    void* address = it->second.planes[0]->bytes.data();
    if (value) std::memcpy(value, &address, sizeof address);
    return 1;
  }
  long answer = 0;
  if (type == 1002) answer = it->second.width;
  if (type == 1003) answer = it->second.height;
  // Rows are packed with one byte per sample, so the pitch equals the width.
  if (type == 0x08000000) answer = it->second.width;
  if (value) std::memcpy(value, &answer, sizeof answer);
  return answer;
}

MIL_ENTRY void MbufFree(MilId buffer) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MbufFree");
  auto it = l.buffers.find(buffer);
  if (it == l.buffers.end()) return;
  // Only a parent gives its board memory back. Counting a child here would let the limit admit too
  // many buffers.
  if (!it->second.child) --l.planesMade;
  l.buffers.erase(it);
}

#ifndef YREL_MIL_WITHOUT_GRAB
// Fills the whole buffer before it returns, so there is nothing to wait for. An unknown digitizer
// or buffer is logged but counts no frame.
MIL_ENTRY void MdigGrab(MilId digitizer, MilId buffer) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  Log(l, "MdigGrab");
  auto d = l.digitizers.find(digitizer);
  auto b = l.buffers.find(buffer);
  if (d == l.digitizers.end() || b == l.buffers.end()) return;
  auto control = [&](long type, double otherwise) {
    auto it = d->second.controls.find(type);
    return it == d->second.controls.end() ? otherwise : it->second;
  };
  const int left = static_cast<int>(control(4024, 0)), top = static_cast<int>(control(4025, 0));
  // The control holds the reciprocal of the binning, so 0.5 gives a step of 2. With a window start
  // of 100, buffer column 10 then shows sensor column 100 + 10 * 2 = 120. Rounding absorbs inexact
  // reciprocals such as 0.333.
  const int bx = static_cast<int>(std::lround(1.0 / control(4011, 1.0)));
  const int by = static_cast<int>(std::lround(1.0 / control(4012, 1.0)));
  const int frame = l.frames++;
  for (int band = 0; band < b->second.bands; ++band) {
    unsigned char* to = b->second.planes[static_cast<size_t>(band)]->bytes.data();
    for (int y = 0; y < b->second.height; ++y)
      for (int x = 0; x < b->second.width; ++x)
        to[static_cast<size_t>(y) * b->second.width + x] = static_cast<unsigned char>(
            yrel::instrument::SensorSample(left + x * bx, top + y * by, frame, d->second.colour ? band : 0, 8));
  }
}

#endif

YREL_MIL_EXPORT void SimulatedMilSetFault(int fault) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  l.fault = fault;
}

// Returns the full length of the log, without the terminating zero. A null text or a size of 0
// only asks for the length; otherwise the log is emptied, even if the text was cut to fit.
YREL_MIL_EXPORT int SimulatedMilLog(char* text, int size) {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  const int length = static_cast<int>(l.log.size());
  if (text && size > 0) {
    std::snprintf(text, static_cast<size_t>(size), "%s", l.log.c_str());
    l.log.clear();
  }
  return length;
}

// Clears the fault, the frame count and the log. Allocated objects and the id counter stay, so ids
// held by a caller remain usable.
YREL_MIL_EXPORT void SimulatedMilReset() {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  l.fault = kMilNoFault;
  l.frames = 0;
  l.log.clear();
}

YREL_MIL_EXPORT int SimulatedMilFrames() {
  Library& l = Lib();
  std::lock_guard<std::mutex> hold(l.lock);
  return l.frames;
}
