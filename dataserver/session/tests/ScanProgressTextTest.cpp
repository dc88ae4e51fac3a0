// The progress text of a running scan.
#include "dataserver/session/ScanProgressText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Composes the text of a running scan from a table of states and compares it whole, so each row
// fixes when the cycle and the remaining time appear.
TEST(ScanProgressText, ShowsTheTimePointTheRepetitionAndTheTimeLeft) {
  struct Case {
    // The state counts cycles from 0, the text from 1. Seconds are cut off, and a total above 60 s
    // puts both times in clock form: 30.0 of 61.0 reads 00:00:30 of 00:01:01.
    ScanProgressState state;
    const char* text;
  } cases[] = {
      {{FALSE, 0, 0, 1, FALSE, 0, 0}, "Scanning"},
      {{FALSE, 0, 2, 5, FALSE, 0, 0}, "Scanning, cycle 3 of 5"},
      {{FALSE, 0, 0, 1, TRUE, 12.9, 60.0}, "Scanning, remaining time: 12 s of 60 s"},
      {{FALSE, 0, 0, 1, TRUE, 3725.5, 3725.9}, "Scanning, remaining time: 01:02:05 of 01:02:05"},
      {{FALSE, 0, 1, 2, TRUE, 30.0, 61.0}, "Scanning, cycle 2 of 2, remaining time: 00:00:30 of 00:01:01"},
      {{FALSE, 0, 0, 1, TRUE, -1.0, 100.0}, "Scanning"},
      {{FALSE, 0, 0, 1, TRUE, 0.0, 0.5}, "Scanning"},
      {{FALSE, 0, 0, 1, FALSE, 10.0, 20.0}, "Scanning"},
      {{TRUE, 3, 2, 5, TRUE, 10.0, 20.0}, "Scanning cycle: 4"},
  };
  for (const Case& c : cases) {
    CSafeString text;
    ASSERT_TRUE(ComposeScanProgressText(c.state, text));
    EXPECT_EQ(std::string(text), c.text);
  }
}

}  // namespace
