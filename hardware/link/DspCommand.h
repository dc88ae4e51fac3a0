#pragma once
// DspCommand: one command record of the electronics unit's block protocol,
// 32 bytes: a command word (number in bits 0-15, identifier in 16-25, answer
// slot in 26-31) and seven parameters (integers or float bit patterns).
#include <cstdint>
#include <cstring>

namespace yrel::hardware {

// Command identifiers the server sends.
enum DspCommandId : int {
  C_EXIT = 0,
  C_RESET = 1,
  C_ERROR_ACK = 2,
  C_TELL_VERSION = 3,
  C_SCAN_START = 5,
  C_SCAN_ON_DEMAND = 6,
  C_SCAN_STOP = 7,
  C_SCAN_PAUSE = 8,
  C_SET_SCAN_INTERVAL = 9,
  C_SET_IMGPROC_MODE = 10,
  C_PREP_SCAN_POSITIONING = 11,
  C_GET_DSP_SECRETS = 13,
  C_SET_USERPORT_OUT = 20,
  C_SET_SCAN_ZOOM = 21,
  C_SET_SCAN_OFFSET = 22,
  C_SET_VIDEO_GAIN = 23,
  C_SET_VIDEO_OFFSET = 24,
  C_SET_USER_DAC = 27,
  C_SET_AOTF_DAC = 28,
  C_SWITCH_MONITOR = 33,
  C_STARTUP_35 = 35,
  C_SET_DATA_SOURCES = 36,
  C_SET_TRACK_COUNT = 37,
  C_CONFIG_EVENT = 38,
  C_SW_EVENT = 39,
  C_SET_TRIGOUT_SPECIFIC = 40,
  C_SET_ZFIN_SPECIFIC = 42,
  C_SET_ZFIN_POSITION = 43,
  C_SET_EXT_PARK_POSITION_XYZ = 44,
  C_SET_SCAN_DIR = 51,
  C_SET_GROUPING_LINE = 52,
  C_SET_BIDIR_SHIFT = 53,
  C_SET_SCAN_SPEED = 54,
  C_SET_ANGLE_ROT = 55,
  C_SET_ROI_MASK = 57,
  C_SET_BLEACH_MASK = 58,
  C_SET_BLEACH_QUANTITY = 59,
  C_SET_BASE_LINE = 60,
  C_SWITCH_BASE_GENERATOR = 61,
  C_SET_AOTF_BITS = 65,
  C_SET_AOTF_INCR_ENABLE = 66,
  C_SETUP_AOTF = 67,
  C_SET_EXT_PARK_POSITION = 74,
  C_FCS_ENTER = 76,
  C_FCS_LEAVE = 77,
  C_FCS_SET_BLKSIZE = 78,
  C_FCS_START = 79,
  C_FCS_STOP = 80,
  C_FCS_PARAMETER = 82,
  C_FCS_ILLUM = 83,
  C_ZOV_SET_DATA_SOURCES = 87,
  C_ZOV_SET_DATA_TYPE = 88,
  C_REPEAT_BLEACH = 90,
  C_SET_TRANSFORM = 91,
  C_SET_SPOTBLEACH_POS = 92,
  C_PIEZO_MODE = 95,
};

struct DspCommand {
  uint32_t word = 0;
  int32_t parameters[7] = {};

  DspCommand() = default;
  explicit DspCommand(int id, int number = 0) { SetId(id), SetNumber(number); }

  void Clear() { *this = DspCommand(); }
  void SetId(int id) { word = (word & ~(0x3FFu << 16)) | (uint32_t(id) & 0x3FF) << 16; }
  void SetNumber(int number) { word = (word & ~0xFFFFu) | (uint32_t(number) & 0xFFFF); }
  void SetSlot(int slot) { word = (word & 0x03FFFFFFu) | (uint32_t(slot) & 0x3F) << 26; }
  void SetParameter(int i, int32_t value) {
    if (i >= 0 && i < 7) parameters[i] = value;
  }
  void SetFloat(int i, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    SetParameter(i, bits);
  }
  int Id() const { return static_cast<int>((word >> 16) & 0x3FF); }
  int Number() const { return static_cast<int>(word & 0xFFFF); }
  int Slot() const { return static_cast<int>(word >> 26); }
  int32_t Parameter(int i) const { return i >= 0 && i < 7 ? parameters[i] : 0; }
  float Float(int i) const {
    float f;
    int32_t bits = Parameter(i);
    std::memcpy(&f, &bits, 4);
    return f;
  }
  bool operator==(const DspCommand& other) const {
    return word == other.word && std::memcmp(parameters, other.parameters, sizeof(parameters)) == 0;
  }
};
static_assert(sizeof(DspCommand) == 32);

}  // namespace yrel::hardware
