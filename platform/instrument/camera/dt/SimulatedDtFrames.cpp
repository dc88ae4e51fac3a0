// The frame library of the simulated monochrome frame grabber: built-in
// frames of board memory, mapped through memory grants, and acquisitions
// that fill a frame at once from the sensor model. The device library
// (SimulatedDtDevices.cpp) opens the device this library's calls name.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/MemoryGrant.h"
#include "platform/instrument/camera/SensorModel.h"
#include "platform/instrument/camera/dt/SimulatedDt.h"

#define DT_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

// A grant of 0 means the frame is not mapped.
struct Frame {
  std::vector<unsigned char> bytes;
  uint32_t grant = 0;
};

struct Board {
  std::mutex lock;
  int fault = kDtNoFault;
  // Frames and jobs draw their ids from this one counter. It starts at 1, so 0 stays free to mean
  // none.
  uint32_t next = 1;
  std::map<DtFrame, Frame> frames;
  std::map<DtJob, bool> jobs;
  int acquired = 0;
  std::string log;
};

Board& TheBoard() {
  // Allocated once and not deleted, so calls made while the process shuts down still find it.
  static Board* board = new Board();
  return *board;
}

void Log(Board& b, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends one line to the log, cut at 159 characters. It does not lock: the caller already holds
// the board's lock.
void Log(Board& b, const char* format, ...) {
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  b.log += line;
  b.log += "\n";
}

// Each acquisition takes the next picture number, so successive pictures differ: sample (0, 0) is
// 0, then 101 >> 4 = 6, then 202 >> 4 = 12. The caller holds the lock.
void Fill(Board& b, Frame& frame) {
  const int number = b.acquired++;
  for (int y = 0; y < kDtFrameHeight; ++y)
    for (int x = 0; x < kDtFrameWidth; ++x)
      frame.bytes[static_cast<size_t>(y) * kDtFrameWidth + x] =
          static_cast<unsigned char>(yrel::instrument::SensorSample(x, y, number, 0, 8));
}

}  // namespace

// Called by the device library.
DT_ENTRY int SimulatedDtDeviceFault() {
  // Hands out the raw fault number; the device library refuses to open when it is 1, kDtNoDevice.
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  return b.fault;
}

DT_ENTRY uint32_t OlFgAllocateBuiltInFrame(DtDevice device, uint32_t kind, uint32_t which, DtFrame* frame) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgAllocateBuiltInFrame(%u,0x%X)", kind, which);
  // The board holds two frames, one or none depending on the fault. With no fault a third
  // allocation fails until a frame is destroyed.
  const size_t limit = b.fault == kDtNoFrame ? 0 : b.fault == kDtOneFrame ? 1 : 2;
  if (!device || !frame || b.frames.size() >= limit) return 1;
  const DtFrame id = b.next++;
  // Sized once and not resized afterwards, so the address granted by OlFgMapFrame stays good for
  // the frame's life.
  b.frames[id].bytes.assign(static_cast<size_t>(kDtFrameWidth) * kDtFrameHeight, 0);
  *frame = id;
  return 0;
}

DT_ENTRY uint32_t OlFgDestroyFrame(DtDevice, DtFrame frame) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgDestroyFrame");
  auto it = b.frames.find(frame);
  if (it == b.frames.end()) return 1;
  // The grant goes first, because erasing the frame frees the bytes it refers to.
  if (it->second.grant) yrel::platform::RevokeMemory(it->second.grant);
  b.frames.erase(it);
  return 0;
}

DT_ENTRY uint32_t OlFgMapFrame(DtDevice, DtFrame frame, DtMappedFrame* description) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgMapFrame");
  auto it = b.frames.find(frame);
  if (it == b.frames.end() || !description) return 1;
  // Mapping a mapped frame again hands out the same grant, so mappings are not counted and a
  // single unmap ends them all.
  if (!it->second.grant) it->second.grant = yrel::platform::GrantMemory(it->second.bytes.data(), it->second.bytes.size());
  *description = DtMappedFrame{};
  description->address = it->second.grant;
  description->width = kDtFrameWidth;
  description->height = kDtFrameHeight;
  description->bytesPerLine = kDtFrameWidth;
  // When no grant could be made, the description is filled in with address 0 and the call fails.
  return it->second.grant ? 0 : 1;
}

DT_ENTRY uint32_t OlFgUnmapFrame(DtDevice, DtFrame frame) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgUnmapFrame");
  auto it = b.frames.find(frame);
  if (it == b.frames.end()) return 1;
  if (it->second.grant) yrel::platform::RevokeMemory(it->second.grant);
  // Cleared so that the next map makes a new grant. The pixels stay, and unmapping a frame that is
  // not mapped succeeds.
  it->second.grant = 0;
  return 0;
}

DT_ENTRY uint32_t OlFgAcquireFrameToDevice(DtDevice, DtFrame frame) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgAcquireFrameToDevice");
  auto it = b.frames.find(frame);
  if (it == b.frames.end()) return 1;
  // The frame is filled before the call returns, and a mapped frame shows the new picture through
  // its existing grant.
  Fill(b, it->second);
  return 0;
}

DT_ENTRY uint32_t OlFgAsyncAcquireFrameToDevice(DtDevice, DtFrame frame, DtJob* job) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgAsyncAcquireFrameToDevice");
  auto it = b.frames.find(frame);
  if (it == b.frames.end() || !job) return 1;
  // The picture is complete before the job id is handed out; the job exists only so that it can be
  // polled or cancelled.
  Fill(b, it->second);
  *job = b.next++;
  b.jobs[*job] = true;
  return 0;
}

// A known job is reported done at its first poll and then forgotten, so a second poll with the
// same id answers 1. Each result pointer may be null.
DT_ENTRY uint32_t OlFgIsAsyncAcquireJobDone(DtDevice, DtJob job, int32_t* done, uint32_t* status, uint32_t* count) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgIsAsyncAcquireJobDone");
  auto it = b.jobs.find(job);
  if (it == b.jobs.end()) return 1;
  if (done) *done = 1;
  if (status) *status = 0;
  if (count) *count = 1;
  b.jobs.erase(it);
  return 0;
}

DT_ENTRY uint32_t OlFgCancelAsyncAcquireJob(DtDevice, DtJob job, uint32_t*) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgCancelAsyncAcquireJob");
  // Forgets the job but leaves the picture in the frame; an unknown job also answers 0.
  b.jobs.erase(job);
  return 0;
}

DT_ENTRY uint32_t OlFgSetInputControlValue(DtDevice, uint32_t control, uint32_t value) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  // Control values and the video source are only logged; they do not alter the pictures.
  Log(b, "OlFgSetInputControlValue(%u,%u)", control, value);
  return 0;
}

DT_ENTRY uint32_t OlFgSetInputVideoSource(DtDevice, uint32_t source) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  Log(b, "OlFgSetInputVideoSource(%u)", source);
  return 0;
}

YREL_DT_EXPORT void SimulatedDtSetFault(int fault) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  // Takes effect at the next open or allocation; frames already allocated stay usable.
  b.fault = fault;
}

YREL_DT_EXPORT int SimulatedDtLog(char* text, int size) {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  // The full length without the terminating zero, even when the text is cut to fit. A call with a
  // null text or size 0 only measures and keeps the log; one that copies clears all of it,
  // including what did not fit.
  const int length = static_cast<int>(b.log.size());
  if (text && size > 0) {
    std::snprintf(text, static_cast<size_t>(size), "%s", b.log.c_str());
    b.log.clear();
  }
  return length;
}

// Frames, jobs and the id counter outlive a reset, so a frame still allocated keeps counting
// against the limit. Picture numbers start again from 0.
YREL_DT_EXPORT void SimulatedDtReset() {
  Board& b = TheBoard();
  std::lock_guard<std::mutex> hold(b.lock);
  b.fault = kDtNoFault;
  b.acquired = 0;
  b.log.clear();
}
