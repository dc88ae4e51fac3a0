/*
 * Builds a text log of link traffic in one string that Take empties. Each level is a bit of the
 * flag mask, and a line is written when its level shares a bit with the mask. Command and Answer
 * check the level first, format outside the lock, and hand the result to Line, which checks again
 * under the lock. Describe needs no object state and turns one command into text according to its
 * id.
 */
#include "hardware/link/DspTrace.h"

#include <cstdarg>
#include <cstdio>

#include "hardware/core/FormatText.h"
#include "hardware/link/DspProtocol.h"
#include "platform/base/Clock.h"

namespace yrel::hardware {
namespace {

// Joins the names of the set bits in table order. Bits without a name leave no mark, and 0 gives
// an empty text. The names bring their own trailing blank.
std::string Bits(uint32_t value, std::initializer_list<std::pair<uint32_t, const char*>> names) {
  std::string text;
  for (const auto& [bit, name] : names)
    if (value & bit) text += name;
  return text;
}

// Shared by C_CONFIG_EVENT and C_SW_EVENT, so both show an action mask alike: 6 becomes "SCAN_GO
// SCAN_HALT ".
std::string Actions(uint32_t value) {
  return Bits(value, {{1, "REPORT "}, {2, "SCAN_GO "}, {4, "SCAN_HALT "}, {8, "SCAN_INTERVAL "},
                      {16, "BLEACH_GO "}, {32, "TRIGGER_OUT "}});
}

// Unpacks two 16-bit values from each parameter. Parameter 0 holds the repeat in its low half and
// the number in its high half; parameters 1 to 6 hold twelve positions, low half first. 0x00200010
// therefore prints as 16, 32.
std::string Mask(const char* name, const DspCommand& c) {
  long p[14];
  for (int i = 0; i < 6; ++i) {
    p[2 * i] = c.Parameter(1 + i) & 0xFFFF;
    p[2 * i + 1] = (c.Parameter(1 + i) >> 16) & 0xFFFF;
  }
  return FormatText("%s -> index %ld, number %ld, repeat %ld, (off/on) %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, %ld, "
                "%ld, %ld, %ld,",
                name, long(c.Number()), long((c.Parameter(0) >> 16) & 0xFFFF), long(c.Parameter(0) & 0xFFFF), p[0],
                p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11]);
}

}  // namespace

DspTrace::DspTrace() { InitializeCriticalSection(&lock_); }
DspTrace::~DspTrace() { DeleteCriticalSection(&lock_); }

void DspTrace::SetPrefix(const std::string& prefix) {
  EnterCriticalSection(&lock_);
  prefix_ = prefix;
  LeaveCriticalSection(&lock_);
}

// Flags of 0 switch the trace off but leave the collected text for Take.
void DspTrace::SetFlags(int32_t flags) {
  EnterCriticalSection(&lock_);
  mask_ = flags;
  enabled_ = flags != 0;
  LeaveCriticalSection(&lock_);
}

// Gives 0 until SetFlags is called, because mask_ starts with all bits set while enabled_ is
// false.
int32_t DspTrace::ActiveFlags() const {
  EnterCriticalSection(&lock_);
  int32_t flags = enabled_ ? mask_ : 0;
  LeaveCriticalSection(&lock_);
  return flags;
}

// One common bit is enough, so a caller can pass several levels at once. The answer may be
// outdated as soon as the lock is released, which is why Line tests the level itself.
bool DspTrace::Enabled(int32_t level) const {
  EnterCriticalSection(&lock_);
  bool on = enabled_ && (level & mask_) != 0;
  LeaveCriticalSection(&lock_);
  return on;
}

std::string DspTrace::Take() {
  EnterCriticalSection(&lock_);
  std::string text = std::move(text_);
  // A moved-from string has an unspecified value; clearing it makes sure the next Take does not
  // return old text again.
  text_.clear();
  LeaveCriticalSection(&lock_);
  return text;
}

// The text grows until Take is called. Check and append happen under one lock, so lines of
// different threads do not mix.
void DspTrace::Line(int32_t level, const std::string& text) {
  EnterCriticalSection(&lock_);
  if (enabled_ && (level & mask_)) {
    // The newline comes first, not last, which leaves the line open for Continue. The time is
    // seconds since the system started.
    text_ += FormatText("\n%.2lf s : ", double(GetTickCount64()) * 0.001);
    if (!prefix_.empty()) text_ += prefix_ + " : ";
    text_ += text;
  }
  LeaveCriticalSection(&lock_);
}

// Appends to whatever line is last. If another thread writes a line in between, the text lands
// behind that one.
void DspTrace::Continue(int32_t level, const std::string& text) {
  EnterCriticalSection(&lock_);
  if (enabled_ && (level & mask_)) text_ += text;
  LeaveCriticalSection(&lock_);
}

// Writes up to two lines: the raw numbers at level 1 and the readable text at level 2. The early
// return saves the formatting when none of the three levels is on.
void DspTrace::Command(const DspCommand& c) {
  if (!Enabled(1 | 2 | 4)) return;
  Line(1, FormatText("Send Command ID %ld, Nr %ld, magic %ld, %ld %ld %ld %ld %ld %ld %ld", long(c.Id()),
                 long(c.Number()), long(c.Slot()), long(c.Parameter(0)), long(c.Parameter(1)), long(c.Parameter(2)),
                 long(c.Parameter(3)), long(c.Parameter(4)), long(c.Parameter(5)), long(c.Parameter(6))));
  const int id = c.Id();
  const bool maskLine = id == C_SET_ROI_MASK || id == C_SET_BLEACH_MASK || id == C_SET_BASE_LINE;
  // The detail line of these table commands needs level 4 here and level 2 in Line below, so both
  // bits must be set to see it. The raw line at level 1 is not affected.
  if (maskLine && !Enabled(4)) return;
  if (id == C_SW_EVENT) {
    // Shown with any of these levels, so software events appear in a trace that has level 1 but
    // not level 2.
    Line(1 | 2 | 4 | 32, Describe(c));
    return;
  }
  Line(2, Describe(c));
}

// Expects 32 readable bytes, taken as eight words through ReadWord.
void DspTrace::Answer(const uint8_t* record) {
  if (!Enabled(8)) return;
  uint32_t w[8];
  for (int i = 0; i < 8; ++i) w[i] = ReadWord(record + 4 * i);
  // The top six bits of word 0 are the slot that pairs the answer with its query: 0x0C000000 gives
  // 3. The other bits of that word are not printed.
  std::string text = FormatText("Command Answer -> magic %ld, %8lx %8lx %8lx %8lx %8lx %8lx %8lx ", long(w[0] >> 26),
                            (unsigned long)w[1], (unsigned long)w[2], (unsigned long)w[3], (unsigned long)w[4],
                            (unsigned long)w[5], (unsigned long)w[6], (unsigned long)w[7]);
  // Repeats bytes 4 to 31 as characters in memory order, which makes answers that carry text
  // legible.
  for (int i = 4; i < 32; i += 4)
    text += FormatText("%c%c%c%c", record[i], record[i + 1], record[i + 2], record[i + 3]);
  Line(8, text);
}

// Keep each case in step with the way the command is filled in: the parameters carry no type, and
// the format must match the number and kind of values passed.
std::string DspTrace::Describe(const DspCommand& c) {
  // Both lambdas read the same parameters, p as an integer and f as a floating-point number. Using
  // the wrong one prints a meaningless value without any error.
  auto p = [&](int i) { return long(c.Parameter(i)); };
  auto f = [&](int i) { return double(c.Float(i)); };
  switch (c.Id()) {
    case C_EXIT: return "C_EXIT";
    case C_RESET: return FormatText("C_RESET -> coding revision %ld", p(0));
    case C_TELL_VERSION: return FormatText("C_TELL_VERSION -> buffer size %ld", p(0));
    case C_SCAN_START:
      // Parameter 0 is a set of mode bits: 0x11 prints "CONTINUOUS RDBACK ".
      return "C_SCAN_START -> " +
             Bits(uint32_t(p(0)), {{0x1, "CONTINUOUS "}, {0x2, "ON_DEMAND "}, {0x10, "RDBACK "}, {0x20, "ROIS "},
                                   {0x40, "BLEACH "}, {0x80, "ZFIN "}, {0x100, "PERIODIC "}, {0x200, "PAUSED "},
                                   {0x400, "ON_EVENT "}, {0x800, "BLEACH_ON_EVENT "}}) +
             FormatText(" Unit before %ld, after %ld", p(5), p(6));
    case C_SCAN_ON_DEMAND: return "C_SCAN_ON_DEMAND";
    case C_SCAN_STOP: return "C_SCAN_STOP";
    case C_SCAN_PAUSE: return FormatText("C_SCAN_PAUSE -> on %ld", p(0));
    case C_SET_SCAN_INTERVAL: return FormatText("C_SET_SCAN_INTERVAL -> interval %.4f s", f(0));
    case C_SET_IMGPROC_MODE:
      // The cast to uint32_t before unsigned long stops a negative parameter from being
      // sign-extended to 16 hex digits where long has 64 bits.
      return FormatText("C_SET_IMGPROC_MODE -> right shift %ld, Mask %8lx, average x %ld, y %ld, saturation %ld, bytes "
                    "per pixel %ld",
                    p(0), (unsigned long)uint32_t(p(1)), p(2), p(3), p(4), p(5));
    case C_PREP_SCAN_POSITIONING:
      // The command number selects the axis and with it the meaning of the parameters: parameter 4
      // is a dead count for X and Y but the bidirectional switch for T. Parameter 6 is read as
      // floating point for 0 to 3.
      switch (c.Number()) {
        case 0:
        case 1:
          return FormatText("C_PREP_SCAN_POSITIONING -> %s ampl(dac) %ld, offs(dac) %ld, pix %ld, repeat %ld, dead %ld "
                        "%ld, dac per pix %.2f",
                        c.Number() == 0 ? "X:" : "Y:", p(0), p(1), p(2), p(3), p(4), p(5), f(6));
        case 2:
          return FormatText("C_PREP_SCAN_POSITIONING -> Z: ampl(dac) %ld, offs(dac) %ld, pix %ld, repeat %ld, dac per "
                        "pix %.2f",
                        p(0), p(1), p(2), p(3), f(6));
        case 3:
          return FormatText("C_PREP_SCAN_POSITIONING -> T: pix %ld, repeat %ld, bi-directional %ld, corr(rad) %.2f %.2f",
                        p(2), p(3), p(4), f(5), f(6));
        case 4: return FormatText("C_PREP_SCAN_POSITIONING -> Bleach X: offset(dac) %ld", p(1));
        case 5:
          return FormatText("C_PREP_SCAN_POSITIONING -> Bleach Y: ampl(dac) %ld, offs(dac) %ld, pix %ld", p(0), p(1),
                        p(2));
        case 6: return FormatText("C_PREP_SCAN_POSITIONING -> Bleach Quantity %ld", p(2));
        default: return "C_PREP_SCAN_POSITIONING -> UNKNOWN";
      }
    case C_GET_DSP_SECRETS: return "C_GET_DSP_SECRETS";
    case C_SET_USERPORT_OUT:
      return FormatText("C_SET_USERPORT_OUT -> and %8lx, xor %8lx", (unsigned long)uint32_t(p(0)),
                    (unsigned long)uint32_t(p(1)));
    case C_SET_SCAN_ZOOM: return FormatText("C_SET_SCAN_ZOOM -> axis %ld, dac %ld", p(0), p(1));
    case C_SET_SCAN_OFFSET: return FormatText("C_SET_SCAN_OFFSET -> axis %ld, dac %ld", p(0), p(1));
    case C_SET_VIDEO_GAIN: return FormatText("C_SET_VIDEO_GAIN -> track %ld, channel %ld, dac %ld", p(0), p(1), p(2));
    case C_SET_VIDEO_OFFSET:
      return FormatText("C_SET_VIDEO_OFFSET -> track %ld, channel %ld, dac %ld", p(0), p(1), p(2));
    case C_SET_USER_DAC: return FormatText("C_SET_USER_DAC -> dac %ld", p(0));
    case C_SET_AOTF_DAC:
      return FormatText("C_SET_AOTF_DAC -> track %ld, channel %ld, value(dac) %ld, increment(dac) %.2f", p(0), p(1), p(2),
                    f(3));
    case C_SWITCH_MONITOR: return FormatText("C_SWITCH_MONITOR -> %ld ", p(0));
    case C_SET_DATA_SOURCES:
      return FormatText("C_SET_DATA_SOURCES -> track%ld, used %ld, Mux %ld %ld %ld %ld", p(0), p(1), p(2), p(3), p(4),
                    p(5));
    case C_SET_TRACK_COUNT:
      return FormatText("C_SET_TRACK_COUNT -> tracks %ld, %ld %ld %ld %ld", p(0), p(1), p(2), p(3), p(4));
    case C_CONFIG_EVENT: {
      const char* names[] = {"EVENT_TRIG_IN_0", "EVENT_TRIG_IN_1", "EVENT_TRIG_IN_2", "EVENT_TRIG_IN_3"};
      // The range test must come before the array access. Ids other than 0 to 3, 8 and 9 leave the
      // name empty, and the rest of the line is still printed.
      std::string event = p(0) >= 0 && p(0) <= 3 ? names[p(0)] : p(0) == 8 ? "EVENT_VOL_NUM" : p(0) == 9 ? "EVENT_TIMER" : "";
      return "C_CONFIG_EVENT -> ID " + event + ",action " + Actions(uint32_t(p(1))) +
             FormatText(", on %ld, vol %ld, time %.3f s, interval %.3f s, trigger out %ld", p(2), p(3), f(4), f(5), p(6));
    }
    case C_SW_EVENT: return "C_SW_EVENT -> action " + Actions(uint32_t(p(0))) + FormatText(", trigger out %ld", p(1));
    case C_SET_TRIGOUT_SPECIFIC:
      return FormatText("C_SET_TRIGOUT_SPECIFIC -> trigger %ld, pulse length %.6lf s", p(0), f(1));
    case C_SET_ZFIN_SPECIFIC:
      return FormatText("C_SET_ZFIN_SPECIFIC -> range %.9f m, accel %.6f m/s/s, retar %.6f m/s/s ", f(0), f(1), f(2));
    case C_SET_ZFIN_POSITION: return FormatText("C_SET_ZFIN_POSITION -> dac %ld", p(0));
    case C_SET_EXT_PARK_POSITION_XYZ:
      return FormatText("C_SET_EXT_PARK_POSITION -> offset x %ld, y %ld, z %ld", p(0), p(1), p(2));
    case C_SET_SCAN_DIR: return FormatText("C_SET_SCAN_DIR -> bi-directinal %ld", p(0));
    case C_SET_GROUPING_LINE:
      return FormatText("C_SET_GROUPING_LINE -> average x %ld, y %ld, right shift %ld, saturation %ld", p(0), p(1), p(2),
                    p(3));
    case C_SET_BIDIR_SHIFT: return FormatText("C_SET_BIDIR_SHIFT -> corr(rad) %.2f %.2f", f(0), f(1));
    case C_SET_SCAN_SPEED:
      // Mixed types: frequency and ratio are floating point, the mode is an integer.
      return FormatText("C_SET_SCAN_SPEED -> frequency(Hz) %.3f, integration ratio %.3f, mode %ld", f(0), f(1), p(2));
    case C_SET_ANGLE_ROT:
      if (c.Number() == 0)
        return FormatText("C_SET_ANGLE_ROT -> angle(rad) %.3f, x-offs(dac) %ld, y-offs(dac) %ld, x-ampl(dac) %ld, "
                      "y-ampl(dac) %ld",
                      f(0), p(1), p(2), p(3), p(4));
      if (c.Number() == 1)
        return FormatText("C_SET_ANGLE_ROT -> Bleach x-offs(dac) %ld, y-offs(dac), y-ampl(dac)", p(1));
      return "C_SET_ANGLE_ROT -> UNKNOWN";
    case C_SET_ROI_MASK: return Mask("C_SET_ROI_MASK", c);
    case C_SET_BLEACH_MASK: return Mask("C_SET_BLEACH_MASK", c);
    case C_SET_BLEACH_QUANTITY: return FormatText("C_SET_BLEACH_QUANTITY -> %ld", p(0));
    case C_SET_BASE_LINE:
      return FormatText("C_SET_BASE_LINE -> index %ld, positions %ld, %ld %ld %ld %ld %ld %ld", long(c.Number()), p(0),
                    p(1), p(2), p(3), p(4), p(5), p(6));
    case C_SWITCH_BASE_GENERATOR:
      // The sense is inverted: 0 means on and 1 means off.
      return std::string("C_SWITCH_BASE_GENERATOR -> ") + (p(0) == 0 ? "on" : p(0) == 1 ? "off" : "UNKNOWN");
    case C_SET_AOTF_BITS:
      return FormatText("C_SET_AOTF_BITS -> track %ld, outside %08lx, inside %08lx", p(0), (unsigned long)uint32_t(p(2)),
                    (unsigned long)uint32_t(p(4)));
    case C_SET_AOTF_INCR_ENABLE:
      // Compares whole values, not bits, so 6 prints "Unknown".
      return std::string("C_SET_AOTF_INCR_ENABLE -> ") + (p(0) == 4 ? "Plane" : p(0) == 2 ? "Line" : "Unknown");
    case C_SETUP_AOTF: return FormatText("C_SETUP_AOTF -> polarity %08lx", (unsigned long)uint32_t(p(0)));
    case C_SET_EXT_PARK_POSITION:
      return FormatText("C_SET_EXT_PARK_POSITION -> on %ld, zoom x %ld, y %ld, z %ld, offset x %ld, y %ld, z %ld", p(0),
                    p(1), p(2), p(3), p(4), p(5), p(6));
    case C_FCS_ENTER: return "C_FCS_ENTER";
    case C_FCS_LEAVE: return "C_FCS_LEAVE";
    case C_FCS_START: return "C_FCS_START";
    case C_FCS_STOP: return "C_FCS_STOP";
    case C_FCS_SET_BLKSIZE: return FormatText("C_FCS_SET_BLKSIZE -> grab unit size %ld", p(0));
    case C_FCS_PARAMETER:
      return "C_FCS_PARAMETER >" +
             Bits(uint32_t(p(0)), {{0x1, "FCS_ENABLE_A "}, {0x2, "FCS_ENABLE_B "}, {0x800, "FCS_PWR_ON "}});
    case C_FCS_ILLUM: return FormatText("C_FCS_ILLUM -> track %ld, on %ld", p(0), p(1));
    case C_ZOV_SET_DATA_SOURCES: {
      // The first mask interleaves two settings per channel, even bits for Low and odd bits for
      // High; the second has one bit per channel. A first mask of 9 prints Low 1 0 0 0 and High 0
      // 1 0 0.
      const uint32_t low = uint32_t(p(1)), ext = uint32_t(p(2));
      return FormatText("C_ZOV_SET_DATA_SOURCES -> track%ld", p(0)) +
             FormatText("\n                          Low:      %ld %ld %ld %ld", long(low & 1), long(low >> 2 & 1),
                    long(low >> 4 & 1), long(low >> 6 & 1)) +
             FormatText("\n                          High:     %ld %ld %ld %ld", long(low >> 1 & 1), long(low >> 3 & 1),
                    long(low >> 5 & 1), long(low >> 7 & 1)) +
             FormatText("\n                          External: %ld %ld %ld %ld", long(ext & 1), long(ext >> 1 & 1),
                    long(ext >> 2 & 1), long(ext >> 3 & 1));
    }
    // The mux is printed one below the parameter, so 1 shows as mux 0.
    case C_ZOV_SET_DATA_TYPE: return FormatText("C_ZOV_SET_DATA_TYPE -> bits %ld mux %ld", p(0), p(1) - 1);
    case C_REPEAT_BLEACH: return FormatText("C_REPEAT_BLEACH -> On %ld, Repeat %ld", p(0), p(1));
    case C_SET_TRANSFORM: return FormatText("C_SET_TRANSFORM -> mode %ld", p(0));
    case C_SET_SPOTBLEACH_POS:
      return FormatText("C_SET_SPOTBLEACH_POS -> On %ld, X-Offset %ld, Y-Offset %ld", p(0), p(1), p(2));
    default:
      // An id without a case still shows all its numbers, so a newly added command can be followed
      // before it has a text here.
      return FormatText("C_????? UNKNOWN COMMAND ID %ld, Nr %ld, magic %ld, %ld %ld %ld %ld %ld %ld %ld", long(c.Id()),
                    long(c.Number()), long(c.Slot()), p(0), p(1), p(2), p(3), p(4), p(5), p(6));
  }
}

}  // namespace yrel::hardware
