/*
 * Checks how commands become readable trace lines and when those lines are gathered. Describe
 * formats a single command without any trace object. Command on a trace object adds text only
 * while the flags allow it, and Take hands out the gathered text and leaves the trace empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "hardware/link/DspTrace.h"

using namespace yrel::hardware;

namespace {

DspCommand Cmd(int id, int number, std::initializer_list<int32_t> p) {
  DspCommand c(id, number);
  int i = 0;
  for (int32_t v : p) c.SetParameter(i++, v);
  return c;
}

TEST(DspTrace, ReadableLinesOfCommands) {
  // Speed and ratio are stored as floats, which the integer-only Cmd helper cannot set.
  DspCommand speed(C_SET_SCAN_SPEED);
  speed.SetFloat(0, 1000.0f);
  speed.SetFloat(1, 0.5f);
  speed.SetParameter(2, 1);
  // The texts must match exactly, odd spacing and trailing commas included. In the mask case each
  // parameter holds two 16-bit values, low half first: 5 | 6 << 16 prints as 5, 6, while 2 | 1 <<
  // 16 gives repeat 2 and number 1.
  struct Case {
    DspCommand command;
    const char* text;
  } cases[] = {
      {Cmd(C_EXIT, 0, {}), "C_EXIT"},
      {Cmd(C_RESET, 0, {101}), "C_RESET -> coding revision 101"},
      {Cmd(C_SCAN_START, 0, {0x41, 1, 0, 0, 0, 512, 1024}),
       "C_SCAN_START -> CONTINUOUS BLEACH  Unit before 512, after 1024"},
      {speed, "C_SET_SCAN_SPEED -> frequency(Hz) 1000.000, integration ratio 0.500, mode 1"},
      {Cmd(C_PREP_SCAN_POSITIONING, 7, {}), "C_PREP_SCAN_POSITIONING -> UNKNOWN"},
      {Cmd(C_SWITCH_BASE_GENERATOR, 0, {1}), "C_SWITCH_BASE_GENERATOR -> off"},
      {Cmd(C_SET_AOTF_INCR_ENABLE, 0, {4}), "C_SET_AOTF_INCR_ENABLE -> Plane"},
      // The bleach part of the rotation names only its x offset.
      {Cmd(C_SET_ANGLE_ROT, 1, {0, -120, 35, 800, 600}),
       "C_SET_ANGLE_ROT -> Bleach x-offs(dac) -120, y-offs(dac), y-ampl(dac)"},
      {Cmd(C_FCS_PARAMETER, 0, {0x803}), "C_FCS_PARAMETER >FCS_ENABLE_A FCS_ENABLE_B FCS_PWR_ON "},
      {Cmd(C_SET_ROI_MASK, 3, {2 | 1 << 16, 5 | 6 << 16}),
       "C_SET_ROI_MASK -> index 3, number 1, repeat 2, (off/on) 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,"},
      {Cmd(C_CONFIG_EVENT, 0, {9, 5, 1, 0, 0, 0, 2}),
       "C_CONFIG_EVENT -> ID EVENT_TIMER,action REPORT SCAN_HALT , on 1, vol 0, time 0.000 s, interval 0.000 s, "
       "trigger out 2"},
      {Cmd(300, 4, {1}), "C_????? UNKNOWN COMMAND ID 300, Nr 4, magic 0, 1 0 0 0 0 0 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(DspTrace::Describe(c.command), c.text);
}

TEST(DspTrace, LinesAreGatheredOnlyForActiveLevelsAndTakenOnce) {
  DspTrace trace;
  trace.SetPrefix("KETRA -> DSP : ");
  trace.Command(Cmd(C_RESET, 0, {101}));
  // No flags are set yet, so the command is dropped and does not turn up after SetFlags either.
  EXPECT_EQ(trace.Take(), "");
  trace.SetFlags(2);
  EXPECT_EQ(trace.ActiveFlags(), 2);
  trace.Command(Cmd(C_RESET, 0, {101}));
  trace.Command(Cmd(C_SET_BASE_LINE, 0, {0}));  // mask and base-line lines need level 4 as well
  const std::string text = trace.Take();
  EXPECT_NE(text.find("KETRA -> DSP :  : C_RESET -> coding revision 101"), std::string::npos);
  EXPECT_EQ(text.find("Send Command ID"), std::string::npos);
  EXPECT_EQ(text.find("C_SET_BASE_LINE"), std::string::npos);
  EXPECT_EQ(trace.Take(), "");
  trace.SetFlags(0);
  EXPECT_EQ(trace.ActiveFlags(), 0);
}

}  // namespace
