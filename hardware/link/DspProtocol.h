#pragma once
// The block layouts of the electronics unit's protocol: the 2048-byte request
// block the host writes each cycle, and the 2048-byte status block that ends
// every response set (after the grab data). All words little-endian.
#include <cstdint>
#include <vector>

#include "hardware/link/DspCommand.h"
#include "interfaces/hardware/YrelDspTypes.h"

namespace yrel::hardware {

constexpr uint32_t kRequestBlockBytes = 2048;
constexpr uint32_t kStatusBlockBytes = 2048;
constexpr int kMaxCommandsPerBlock = 50;
constexpr int kAnswerSlots = 50;
constexpr int kTimestampsPerSet = 32;

// Writes a request block: grab bytes per set, the number of sets, whether the
// unit may keep producing (100) or must hold (0), and up to 50 commands.
void EncodeRequestBlock(uint8_t* block, uint32_t grabBytes, uint32_t sets, bool hold, const DspCommand* commands,
                        int count);

// The fields of a status block the host uses.
struct DspStatus {
  uint32_t stateBits = 0;
  uint32_t userPortIn = 0;
  uint32_t load = 0;
  uint32_t errorCode = 0;
  uint32_t userAdc = 0;
  float timerAlarm = 0;
  uint32_t answerCount = 0;
  uint32_t validBytes = 0;
  uint32_t eventCount = 0;
  uint32_t inputFill = 0;
  uint32_t outputFill = 0;
  uint64_t tickCounter = 0;
  uint32_t fcsStatus = 0;
  const uint8_t* records = nullptr;     // answer records, then event records
  const uint8_t* timestamps = nullptr;  // 32 tick counters, one per grab unit
  uint64_t Timestamp(int unit) const;
};

DspStatus DecodeStatusBlock(const uint8_t* block);

// Builds a status block (the unit's side); used by tests and benchmarks that
// play the unit.
struct DspStatusRecord {
  uint32_t words[8] = {};
};
void EncodeStatusBlock(uint8_t* block, const DspStatus& status, const std::vector<DspStatusRecord>& answers,
                       const std::vector<DspStatusRecord>& events, const std::vector<uint64_t>& timestamps);

// An answer of `data` for `slot`, cut into answer records (part 0 carries the
// total length and 24 bytes, further parts 28 bytes each).
std::vector<DspStatusRecord> EncodeAnswer(int slot, int id, const std::vector<uint8_t>& data);

// Converts an event record; false for unit codes the host drops.
bool DecodeEvent(const uint8_t* record, double tickPeriod, YrelDspEvent* event);

uint32_t ReadWord(const uint8_t* p);
void WriteWord(uint8_t* p, uint32_t value);

}  // namespace yrel::hardware
