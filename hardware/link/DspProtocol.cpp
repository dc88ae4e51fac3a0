#include "hardware/link/DspProtocol.h"

#include <algorithm>
#include <cstring>

namespace yrel::hardware {
namespace {
constexpr uint32_t kRecordsOffset = 152;
constexpr uint32_t kTimestampsOffset = 1792;
}  // namespace

uint32_t ReadWord(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteWord(uint8_t* p, uint32_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
  p[2] = uint8_t(value >> 16);
  p[3] = uint8_t(value >> 24);
}

void EncodeRequestBlock(uint8_t* block, uint32_t grabBytes, uint32_t sets, bool hold, const DspCommand* commands,
                        int count) {
  count = std::clamp(count, 0, kMaxCommandsPerBlock);
  std::memset(block, 0, kRequestBlockBytes);
  WriteWord(block, grabBytes);
  WriteWord(block + 4, std::max<uint32_t>(sets, 1));
  WriteWord(block + 8, hold ? 0 : 100);
  WriteWord(block + 12, static_cast<uint32_t>(count));
  WriteWord(block + 16, 400);
  for (int i = 0; i < count; ++i) {
    uint8_t* r = block + 32 + 32 * i;
    WriteWord(r, commands[i].word);
    for (int p = 0; p < 7; ++p) WriteWord(r + 4 + 4 * p, static_cast<uint32_t>(commands[i].parameters[p]));
  }
}

uint64_t DspStatus::Timestamp(int unit) const {
  if (!timestamps || unit < 0 || unit >= kTimestampsPerSet) return 0;
  return uint64_t(ReadWord(timestamps + 8 * unit)) | uint64_t(ReadWord(timestamps + 8 * unit + 4)) << 32;
}

DspStatus DecodeStatusBlock(const uint8_t* b) {
  DspStatus s;
  s.stateBits = ReadWord(b + 4);
  s.userPortIn = ReadWord(b + 8);
  s.load = ReadWord(b + 12);
  s.errorCode = ReadWord(b + 16);
  s.userAdc = ReadWord(b + 28);
  uint32_t alarm = ReadWord(b + 60);
  std::memcpy(&s.timerAlarm, &alarm, 4);
  s.answerCount = ReadWord(b + 64);
  s.validBytes = ReadWord(b + 76);
  s.eventCount = ReadWord(b + 80);
  s.inputFill = ReadWord(b + 88);
  s.outputFill = ReadWord(b + 92);
  s.tickCounter = uint64_t(ReadWord(b + 96)) | uint64_t(ReadWord(b + 108)) << 32;
  s.fcsStatus = ReadWord(b + 100);
  s.records = b + kRecordsOffset;
  s.timestamps = b + kTimestampsOffset;
  // Records beyond the block's record area are not there.
  const uint32_t capacity = (kTimestampsOffset - kRecordsOffset) / 32;
  s.answerCount = std::min(s.answerCount, capacity);
  s.eventCount = std::min(s.eventCount, capacity - s.answerCount);
  return s;
}

void EncodeStatusBlock(uint8_t* b, const DspStatus& s, const std::vector<DspStatusRecord>& answers,
                       const std::vector<DspStatusRecord>& events, const std::vector<uint64_t>& timestamps) {
  std::memset(b, 0, kStatusBlockBytes);
  WriteWord(b + 4, s.stateBits);
  WriteWord(b + 8, s.userPortIn);
  WriteWord(b + 12, s.load);
  WriteWord(b + 16, s.errorCode);
  WriteWord(b + 28, s.userAdc);
  uint32_t alarm;
  std::memcpy(&alarm, &s.timerAlarm, 4);
  WriteWord(b + 60, alarm);
  WriteWord(b + 64, static_cast<uint32_t>(answers.size()));
  WriteWord(b + 76, s.validBytes);
  WriteWord(b + 80, static_cast<uint32_t>(events.size()));
  WriteWord(b + 88, s.inputFill);
  WriteWord(b + 92, s.outputFill);
  WriteWord(b + 96, uint32_t(s.tickCounter));
  WriteWord(b + 100, s.fcsStatus);
  WriteWord(b + 108, uint32_t(s.tickCounter >> 32));
  uint8_t* r = b + kRecordsOffset;
  for (const auto* list : {&answers, &events})
    for (const auto& record : *list) {
      if (r + 32 > b + kTimestampsOffset) break;
      for (int w = 0; w < 8; ++w) WriteWord(r + 4 * w, record.words[w]);
      r += 32;
    }
  for (size_t i = 0; i < timestamps.size() && i < kTimestampsPerSet; ++i) {
    WriteWord(b + kTimestampsOffset + 8 * i, uint32_t(timestamps[i]));
    WriteWord(b + kTimestampsOffset + 8 * i + 4, uint32_t(timestamps[i] >> 32));
  }
}

std::vector<DspStatusRecord> EncodeAnswer(int slot, int id, const std::vector<uint8_t>& data) {
  std::vector<DspStatusRecord> records;
  size_t pos = 0;
  int part = 0;
  do {
    DspStatusRecord r;
    DspCommand word(id, part);
    word.SetSlot(slot);
    r.words[0] = word.word;
    uint8_t bytes[28] = {};
    size_t room = 28, offset = 0;
    if (part == 0) {
      WriteWord(bytes, static_cast<uint32_t>(data.size()));
      offset = 4;
      room = 24;
    }
    size_t n = std::min(room, data.size() - pos);
    if (n > 0) std::memcpy(bytes + offset, data.data() + pos, n);
    pos += n;
    for (int w = 0; w < 7; ++w) r.words[1 + w] = ReadWord(bytes + 4 * w);
    records.push_back(r);
    ++part;
  } while (pos < data.size());
  return records;
}

bool DecodeEvent(const uint8_t* record, double tickPeriod, YrelDspEvent* event) {
  const uint32_t code = ReadWord(record + 4);
  eYrelDspEvent type;
  if (code <= 3)
    type = static_cast<eYrelDspEvent>(eYrelDspEventTriggerIn0 + code);
  else if (code >= 8 && code <= 14)
    type = static_cast<eYrelDspEvent>(eYrelDspEventVolumneNumber + (code - 8));
  else
    return false;
  const int32_t origin = static_cast<int32_t>(ReadWord(record + 16));
  eYrelDspEvent from = eYrelDspEventUnknown;
  if (origin >= 0 && origin <= 3)
    from = static_cast<eYrelDspEvent>(eYrelDspEventTriggerIn0 + origin);
  else if (origin == 8)
    from = eYrelDspEventVolumneNumber;
  else if (origin == 9)
    from = eYrelDspEventTimer;
  else if (origin == -1)
    from = eYrelDspEventSoftware;
  const uint64_t ticks = uint64_t(ReadWord(record + 8)) | uint64_t(ReadWord(record + 12)) << 32;
  uint32_t interval = ReadWord(record + 20);
  event->eEventType = type;
  event->padding = 0;
  event->dEventTime = double(ticks) * tickPeriod;
  event->eEventOrigin = from;
  std::memcpy(&event->fTimeInterval, &interval, 4);
  return true;
}

}  // namespace yrel::hardware
