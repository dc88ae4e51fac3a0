/*
 * Checks the tracer through its public calls: which writes are filtered, how lines and columns are
 * laid out, how text is taken out, the cap and writes from two threads. Tests that look at time
 * stamps or line lengths hold a ManualClock first, so that the seconds are fixed. Take empties the
 * tracer, so each comparison sees just the text written since the one before.
 */
#include "scan/support/Tracer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/base/ManualClock.h"

namespace {

std::string Take(CTracer& tracer) {
  CSafeString text;
  EXPECT_EQ(tracer.TakeText(text), 1);
  return std::string(text);
}

TEST(Tracer, NothingIsCollectedWhileCollectingIsOff) {
  CTracer tracer;
  // Even a mask that lets level 2 pass collects nothing, and a skipped write still reports
  // success.
  for (int mask : {-1, 0, 2}) {
    tracer.SetLevelMask(mask);
    EXPECT_EQ(tracer.TraceLine(2, "a %d", 1), 1);
    EXPECT_EQ(tracer.TraceAppend(2, "b"), 1);
    EXPECT_EQ(tracer.Print("c"), 1);
    EXPECT_EQ(tracer.PrintColumn(4, "d"), 1);
    EXPECT_EQ(tracer.IsEnabled(2), 0);
  }
  EXPECT_EQ(Take(tracer), "");
}

TEST(Tracer, TheLevelMaskFiltersLeveledWritesOnly) {
  CTracer tracer;
  tracer.SetCollecting(1);
  tracer.SetLevelMask(4);
  EXPECT_EQ(tracer.IsEnabled(2), 0);
  // 6 & 4 is 4: the result is the bits that pass, not a plain 1.
  EXPECT_EQ(tracer.IsEnabled(6), 4);
  EXPECT_EQ(tracer.TraceLine(2, "hidden"), 1);
  EXPECT_EQ(tracer.TraceAppend(2, "hidden"), 1);
  EXPECT_EQ(tracer.Print("p"), 1);
  EXPECT_EQ(tracer.PrintColumn(2, "%s", "col"), 1);
  // The "p" comes from Print and the "co" from "col" cut to 2, as neither looks at the mask.
  EXPECT_EQ(Take(tracer), "pco");
}

TEST(Tracer, ColumnsAreCutOrFilledToTheirWidthInCharacters) {
  struct Case {
    int width;
    const char* text;
    const char* expected;
  } cases[] = {
      {8, "abc", "abc     "},
      {2, "abc", "ab"},
      {0, "abc", ""},
      {3, "", "   "},
      {4, "1.0 \xC2\xB5m", "1.0 "},
      {6, "1.0 \xC2\xB5m", "1.0 \xC2\xB5m"},
      {7, "5 \xC2\xB0", "5 \xC2\xB0    "},
  };
  // \xC2\xB5 is one character in two bytes. Width 4 ends just before it, and width 6 takes the
  // whole text without a blank.
  for (const Case& c : cases) {
    CTracer tracer;
    tracer.SetCollecting(1);
    EXPECT_EQ(tracer.PrintColumn(c.width, "%s", c.text), 1);
    EXPECT_EQ(Take(tracer), c.expected) << c.width << " " << c.text;
  }
}

TEST(Tracer, ALineStartsWithTheSecondsAndThePrefix) {
  yrel::platform::ManualClock clock(12345);
  CTracer tracer;
  tracer.SetCollecting(1);
  EXPECT_EQ(tracer.TraceLine(1, "first %ld", 7L), 1);
  EXPECT_EQ(tracer.TraceAppend(1, " more"), 1);
  EXPECT_EQ(Take(tracer), "\n12.35 s : first 7 more");
  EXPECT_EQ(tracer.SetPrefix("Rastrion -> Ketra : "), 1);
  clock.Advance(1000);
  EXPECT_EQ(tracer.TraceLine(1, "x"), 1);
  // TraceLine adds its own " : " after the prefix, so one that ends in " : " shows it twice.
  EXPECT_EQ(Take(tracer), "\n13.35 s : Rastrion -> Ketra :  : x");
}

TEST(Tracer, TakingEmptiesTheTextAndGettingKeepsIt) {
  CTracer tracer;
  EXPECT_EQ(Take(tracer), "");
  tracer.SetCollecting(1);
  tracer.Print("abc");
  CSafeString copy;
  EXPECT_EQ(tracer.GetText(copy), 1);
  EXPECT_STREQ(copy, "abc");
  EXPECT_EQ(Take(tracer), "abc");
  EXPECT_EQ(Take(tracer), "");
}

TEST(Tracer, ALongTraceDropsItsOldestLinesAtTheCap) {
  yrel::platform::ManualClock clock(0);
  CTracer tracer;
  tracer.SetCollecting(1);
  tracer.SetCapacity(1000);
  // A line has 19 characters, so 500 of them come to 9500 and pass the cap of 1000 many times
  // over.
  for (int i = 0; i < 500; ++i) ASSERT_EQ(tracer.TraceLine(1, "line %04d", i), 1);
  const std::string text = Take(tracer);
  EXPECT_LE(text.size(), 1000u);
  EXPECT_EQ(text.front(), '\n');  // whole lines only
  EXPECT_NE(text.find("line 0499"), std::string::npos);
  EXPECT_EQ(text.find("line 0000"), std::string::npos);
}

}  // namespace

namespace {

TEST(Tracer, LinesFromTwoThreadsNeverInterleave) {
  yrel::platform::ManualClock clock(0);
  CTracer tracer;
  tracer.SetCollecting(1);
  auto writer = [&tracer](const char* word) {
    // The lock covers one call, so an append may follow the other thread's line. The check below
    // therefore looks only at the 4 characters after the 10 of a line head, which TraceLine writes
    // in one go.
    for (int i = 0; i < 500; ++i) {
      tracer.TraceLine(1, "%s", word);
      tracer.TraceAppend(1, "%s", word);
    }
  };
  std::thread a(writer, "aaaa"), b(writer, "bbbb");
  a.join();
  b.join();
  const std::string text = Take(tracer);
  size_t start = 0, lines = 0;
  while ((start = text.find("\n0.00 s : ", start)) != std::string::npos) {
    const std::string piece = text.substr(start + 10, 4);
    EXPECT_TRUE(piece == "aaaa" || piece == "bbbb") << piece;
    ++lines;
    ++start;
  }
  EXPECT_EQ(lines, 1000u);
}

}  // namespace
