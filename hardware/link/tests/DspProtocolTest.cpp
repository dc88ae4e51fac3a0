/*
 * Checks the byte layout of the blocks exchanged with the DSP and the table that matches answers
 * to waiting queries. The protocol tests encode into a local buffer and read it back word by word
 * or through the decoder, so no link or board takes part. The answer-table tests take a slot, turn
 * a byte pattern into answer records with EncodeAnswer and feed those records to the table as raw
 * 32-byte images. The slot number comes from Take and has to be carried in the records, because
 * the table finds the waiting buffer by it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hardware/link/DspAnswerTable.h"
#include "hardware/link/DspProtocol.h"

using namespace yrel::hardware;

namespace {

// One command and the fields expected back from its record. A case may list fewer than seven
// parameters; only the listed ones are compared.
struct CommandCase {
  int id, number, slot;
  std::vector<int32_t> parameters;
};

TEST(DspProtocol, RequestBlockCarriesCommandsOldestFirst) {
  const CommandCase cases[] = {
      {C_RESET, 0, 1, {101}},
      {C_PREP_SCAN_POSITIONING, 6, 0, {0, 0, 12, 1, 1, 0, 0}},
      {C_SET_BASE_LINE, 2, 0, {6, -1, 2, -3, 4, -5, 6}},
      {C_SET_TRACK_COUNT, 0, 0, {1, 0, -1, -1, -1}},
      {1023, 0xFFFF, 50, {INT32_MIN, INT32_MAX}},
  };
  std::vector<DspCommand> commands;
  for (const auto& c : cases) {
    DspCommand command(c.id, c.number);
    command.SetSlot(c.slot);
    for (size_t i = 0; i < c.parameters.size(); ++i) command.SetParameter(int(i), c.parameters[i]);
    commands.push_back(command);
  }
  uint8_t block[kRequestBlockBytes];
  EncodeRequestBlock(block, 61440, 3, false, commands.data(), int(commands.size()));
  EXPECT_EQ(ReadWord(block), 61440u);
  EXPECT_EQ(ReadWord(block + 4), 3u);
  EXPECT_EQ(ReadWord(block + 8), 100u);
  EXPECT_EQ(ReadWord(block + 12), commands.size());
  EXPECT_EQ(ReadWord(block + 16), 400u);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Records of 32 bytes follow a 32-byte header, so the command at index 2 starts at byte 96.
    const uint8_t* r = block + 32 + 32 * i;
    DspCommand decoded;
    // Id, number and slot share one word. The last case needs 10 bits for 1023, 16 for 0xFFFF and
    // 6 for 50, together all 32, so an overlap of the fields would show.
    decoded.word = ReadWord(r);
    EXPECT_EQ(decoded.Id(), cases[i].id);
    EXPECT_EQ(decoded.Number(), cases[i].number);
    EXPECT_EQ(decoded.Slot(), cases[i].slot);
    for (size_t p = 0; p < cases[i].parameters.size(); ++p)
      EXPECT_EQ(int32_t(ReadWord(r + 4 + 4 * p)), cases[i].parameters[p]);
  }
}

TEST(DspProtocol, FiftyCommandsFillAtMost1632BytesAndHoldClearsWordTwo) {
  // Sixty commands are ten more than one block takes: 32 + 50 * 32 = 1632 bytes.
  std::vector<DspCommand> commands(60, DspCommand(C_SET_USER_DAC));
  uint8_t block[kRequestBlockBytes];
  // The filler proves that the encoder itself writes the zero word at byte 1632; an untouched word
  // would read 0xEEEEEEEE.
  std::memset(block, 0xEE, sizeof(block));
  EncodeRequestBlock(block, 0, 0, true, commands.data(), 60);
  EXPECT_EQ(ReadWord(block + 12), 50u);
  // The third argument was 0, yet 1 is written; the 3 in the test above goes out unchanged.
  EXPECT_EQ(ReadWord(block + 4), 1u);
  EXPECT_EQ(ReadWord(block + 8), 0u);
  // The last record that fits has index 49 and starts at byte 1600.
  EXPECT_EQ(ReadWord(block + 32 + 49 * 32), DspCommand(C_SET_USER_DAC).word);
  EXPECT_EQ(ReadWord(block + 1632), 0u);
}

TEST(DspProtocol, StatusBlockRoundTrip) {
  DspStatus s;
  s.stateBits = 0x12;
  s.userPortIn = 0xA5;
  s.load = 7;
  s.errorCode = 3;
  s.userAdc = 1234;
  s.timerAlarm = 1.5f;
  s.validBytes = 4096;
  s.inputFill = 2;
  s.outputFill = 8192;
  // Wider than 32 bits, so both halves of the counter have to survive the trip.
  s.tickCounter = 0x123456789ull;
  s.fcsStatus = 0x80100;
  uint8_t block[kStatusBlockBytes];
  // The counts checked below come from these lists, not from s: 28 answer bytes need two records,
  // and the one default record counts as an event.
  EncodeStatusBlock(block, s, EncodeAnswer(3, C_RESET, std::vector<uint8_t>(28, 7)), {DspStatusRecord()}, {10, 20});
  DspStatus d = DecodeStatusBlock(block);
  EXPECT_EQ(d.stateBits, 0x12u);
  EXPECT_EQ(d.userPortIn, 0xA5u);
  EXPECT_EQ(d.errorCode, 3u);
  EXPECT_FLOAT_EQ(d.timerAlarm, 1.5f);
  EXPECT_EQ(d.answerCount, 2u);
  EXPECT_EQ(d.eventCount, 1u);
  EXPECT_EQ(d.validBytes, 4096u);
  EXPECT_EQ(d.outputFill, 8192u);
  EXPECT_EQ(d.tickCounter, 0x123456789ull);
  EXPECT_EQ(d.Timestamp(1), 20u);
}

// A raw event code and origin with the expected decoding. When kept is false, DecodeEvent must
// return false and the last two fields are not compared.
struct EventCase {
  uint32_t code;
  int32_t origin;
  bool kept;
  eYrelDspEvent type, from;
};

TEST(DspProtocol, EventRecordsMapToEventKinds) {
  const EventCase cases[] = {
      {0, 0, true, eYrelDspEventTriggerIn0, eYrelDspEventTriggerIn0},
      {3, 9, true, eYrelDspEventTriggerIn3, eYrelDspEventTimer},
      {8, 8, true, eYrelDspEventVolumneNumber, eYrelDspEventVolumneNumber},
      {10, -1, true, eYrelDspEventScanInterval, eYrelDspEventSoftware},
      {11, 4, true, eYrelDspEventBleachStart, eYrelDspEventUnknown},
      {14, 2, true, eYrelDspEventScanHalted, eYrelDspEventTriggerIn2},
      {5, 0, false, eYrelDspEventUnknown, eYrelDspEventUnknown},
      {15, 0, false, eYrelDspEventUnknown, eYrelDspEventUnknown},
  };
  for (const auto& c : cases) {
    uint8_t record[32] = {};
    WriteWord(record + 4, c.code);
    WriteWord(record + 8, 12500000);  // 1 s at 80 ns
    // The cast keeps the bit pattern of -1, the origin that decodes as software.
    WriteWord(record + 16, static_cast<uint32_t>(c.origin));
    float interval = 0.25f;
    // The interval travels as raw float bits, not as a converted integer.
    std::memcpy(record + 20, &interval, 4);
    YrelDspEvent e{};
    ASSERT_EQ(DecodeEvent(record, 80e-9, &e), c.kept) << c.code;
    if (!c.kept) continue;
    EXPECT_EQ(e.eEventType, c.type);
    EXPECT_EQ(e.eEventOrigin, c.from);
    EXPECT_DOUBLE_EQ(e.dEventTime, 1.0);
    EXPECT_FLOAT_EQ(e.fTimeInterval, 0.25f);
  }
}

// Neighbouring bytes differ by 7 modulo 256, so data copied to a wrong offset is noticed: byte 36
// is 253 and byte 37 wraps to 4.
std::vector<uint8_t> Bytes(size_t n) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = uint8_t(i * 7 + 1);
  return data;
}

TEST(DspAnswerTable, AnswerPartsFillTheSlotUpToTheShorterLength) {
  struct Case {
    const char* what;
    uint32_t expected, answered;
    size_t parts;
  } cases[] = {
      {"28 bytes in two parts", 28, 28, 2},
      {"shorter answer ends after part 0", 28, 12, 1},
      {"512-byte text", 512, 40, 2},
      {"empty answer", 12, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DspAnswerTable table;
    // The filler marks bytes the answer did not reach; they must keep 0xCC when the answer is
    // shorter than the buffer.
    std::vector<uint8_t> out(c.expected, 0xCC);
    const int slot = table.Take(out.data(), c.expected, C_RESET);
    ASSERT_EQ(slot, 1);
    auto records = EncodeAnswer(slot, C_RESET, Bytes(c.answered));
    // Even an empty answer takes one record, since something has to arrive to end the wait.
    ASSERT_EQ(records.size(), c.parts);
    for (const auto& r : records) {
      uint8_t raw[32];
      for (int w = 0; w < 8; ++w) WriteWord(raw + 4 * w, r.words[w]);
      EXPECT_EQ(table.Deliver(raw), DspAnswerTable::Delivery::Delivered);
    }
    // With a zero timeout this succeeds only if the answer is already complete. The wait also
    // gives the slot back, so nothing is pending afterwards.
    EXPECT_TRUE(table.Wait(slot, 0));
    EXPECT_EQ(table.Pending(), 0);
    auto expected = Bytes(c.answered);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + c.answered, out.end(), [](uint8_t b) { return b == 0xCC; }));
  }
}

// Delivers the records in order and expects the same verdict for each one.
void Deliver(DspAnswerTable& table, const std::vector<DspStatusRecord>& records,
             DspAnswerTable::Delivery expected) {
  for (const auto& r : records) {
    uint8_t raw[32];
    for (int w = 0; w < 8; ++w) WriteWord(raw + 4 * w, r.words[w]);
    EXPECT_EQ(table.Deliver(raw), expected);
  }
}

TEST(DspAnswerTable, LateAnswerOfAGivenUpQueryNeverLandsInANewerOne) {
  DspAnswerTable table;
  uint8_t first[28], second[12];
  std::memset(second, 0xCC, sizeof(second));
  const int late = table.Take(first, 28, C_RESET);
  // The query gives up while its answer is still outstanding, so the slot must not go to the next
  // caller while another one is free.
  table.Cancel(late);
  const int fresh = table.Take(second, 12, C_GET_DSP_SECRETS);
  EXPECT_NE(fresh, late);
  Deliver(table, EncodeAnswer(late, C_RESET, Bytes(28)), DspAnswerTable::Delivery::Ignored);
  EXPECT_EQ(second[0], 0xCC);
  // The late records must not count as the answer to the newer query either.
  EXPECT_FALSE(table.Wait(fresh, 0));
  Deliver(table, EncodeAnswer(fresh, C_GET_DSP_SECRETS, Bytes(12)), DspAnswerTable::Delivery::Delivered);
  EXPECT_EQ(second[0], Bytes(12)[0]);
  // Once the late answer has passed, its slot is an ordinary free slot again.
  uint8_t third[4];
  EXPECT_EQ(table.Take(third, 4, C_RESET), late);
}

TEST(DspAnswerTable, RefusesAnswersNobodyWaitsFor) {
  DspAnswerTable table;
  uint8_t out[28];
  const int slot = table.Take(out, 28, C_RESET);
  // Refused covers a slot nobody took, a number beyond the fifty slots and an answer to a
  // different command. Slot 0 belongs to no query and is merely ignored, and the real query stays
  // pending throughout.
  Deliver(table, EncodeAnswer(slot + 1, C_RESET, Bytes(4)), DspAnswerTable::Delivery::Refused);
  Deliver(table, EncodeAnswer(51, C_RESET, Bytes(4)), DspAnswerTable::Delivery::Refused);
  Deliver(table, EncodeAnswer(slot, C_TELL_VERSION, Bytes(4)), DspAnswerTable::Delivery::Refused);
  Deliver(table, EncodeAnswer(0, C_RESET, Bytes(4)), DspAnswerTable::Delivery::Ignored);
  EXPECT_EQ(table.Pending(), 1);
}

TEST(DspAnswerTable, FiftySlotsThenRefused) {
  DspAnswerTable table;
  uint8_t out[4];
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(table.Take(out, 4, C_RESET), i);
  // Zero means that no slot was available; real slots start at 1.
  EXPECT_EQ(table.Take(out, 4, C_RESET), 0);
  table.Cancel(7);
  EXPECT_EQ(table.Take(out, 4, C_RESET), 7);  // stale, but the only one free
}

}  // namespace
