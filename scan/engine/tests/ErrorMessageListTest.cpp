/*
 * These tests drive a bounded message list through its add and pop calls and check order, time
 * stamps, text conversion, overflow and use from two threads. Time comes from a callback given to
 * the list, so a test sets the stamp by changing a local variable before it adds. Most reads go
 * through Pop, which turns the output parameters into plain values and frees the string.
 */
#include "scan/engine/ErrorMessageList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/com/OleDate.h"

namespace {

// The result counts days, with the time of day as the fraction. Equal arguments give the same
// double, so the tests can compare times with EXPECT_EQ.
double At(WORD hour, WORD minute, WORD second) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 19;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  double date = 0;
  SystemTimeToVariantTime(&t, &date);
  return date;
}

struct Popped {
  HRESULT hr;
  LONG type = -1;
  std::string text;
  double time = 0;
};

// On an empty list the outputs stay untouched, so type keeps -1 and time keeps 0; hr tells the two
// cases apart. The caller of PopMessage owns the string, hence the free.
Popped Pop(CErrorMessageList& list) {
  Popped p;
  BSTR text = nullptr;
  p.hr = list.PopMessage(&p.type, &text, &p.time);
  p.text = yrel::com::BstrToUtf8(text);
  SysFreeString(text);
  return p;
}

TEST(ErrorMessageListTest, MessagesComeOutOldestFirstWithTheirTimes) {
  double now = At(10, 0, 1);
  // The callback captures now by reference, so assigning now before an add changes that record's
  // stamp.
  CErrorMessageList list(10, [&] { return now; });
  ASSERT_TRUE(list.AddWarning("first"));
  now = At(10, 0, 5);
  ASSERT_TRUE(list.AddError("second"));
  Popped a = Pop(list), b = Pop(list);
  EXPECT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.type, 1);
  EXPECT_EQ(a.text, "first");
  EXPECT_EQ(a.time, At(10, 0, 1));
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.text, "second");
  EXPECT_EQ(b.time, At(10, 0, 5));
  LONG type = 7;
  EXPECT_EQ(list.PopMessage(&type, nullptr, nullptr), E_FAIL);
  EXPECT_EQ(type, 7) << "an empty list touches nothing";
}

TEST(ErrorMessageListTest, APopWithoutOutputsStillRemovesTheRecord) {
  CErrorMessageList list;
  ASSERT_TRUE(list.AddError("x"));
  ASSERT_TRUE(list.AddError("y"));
  EXPECT_EQ(list.PopMessage(nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(Pop(list).text, "y");
  // One unit is a day, so this bound lies a year before the fixed test date.
  EXPECT_GT(CErrorMessageList::LocalNow(), At(0, 0, 0) - 365) << "the system's time as an automation date";
}

TEST(ErrorMessageListTest, NonAsciiTextComesOutAsUtf16) {
  CErrorMessageList list;
  ASSERT_TRUE(list.AddWarning("Pinhole 2 \xC2\xB5m \xC3\xBC"));
  BSTR text = nullptr;
  ASSERT_EQ(list.PopMessage(nullptr, &text, nullptr), S_OK);
  const std::u16string_view view = yrel::com::BstrView(text);
  EXPECT_EQ(view, u"Pinhole 2 \u00B5m \u00FC");
  SysFreeString(text);
}

TEST(ErrorMessageListTest, AFullListDropsTheOldestAndSaysHowMany) {
  double now = At(9, 0, 0);
  CErrorMessageList list(3, [&] { return now; });
  // Five adds into room for three push out "0" and "1" and leave "2", "3" and "4". The notice
  // about the two lost records comes first and is not part of the count of 3.
  for (int i = 0; i < 5; ++i) {
    now = At(9, 0, static_cast<WORD>(i));
    ASSERT_TRUE(list.AddError(std::to_string(i).c_str()));
  }
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetDroppedCount(), 2);
  Popped notice = Pop(list);
  EXPECT_EQ(notice.type, 1);
  EXPECT_EQ(notice.text, "2 older messages were dropped.");
  EXPECT_EQ(notice.time, At(9, 0, 4));
  for (const char* expected : {"2", "3", "4"}) EXPECT_EQ(Pop(list).text, expected);
  EXPECT_EQ(Pop(list).hr, E_FAIL);
}

TEST(ErrorMessageListTest, WorkersAddWhileAClientPops) {
  // The capacity lies far above the 2000 messages, because a drop would put a notice among the
  // numbers and break the sequence.
  CErrorMessageList list(100000);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i) list.AddWarning(std::to_string(i).c_str());
    done = true;
  });
  int next = 0;
  // The flag must be read before the count. Once done is true no add can follow, so a count of
  // zero then really means the end.
  while (!done || list.GetCount() > 0) {
    Popped p = Pop(list);
    if (p.hr != S_OK) continue;
    ASSERT_EQ(p.text, std::to_string(next)) << "in arrival order";
    ++next;
  }
  worker.join();
  EXPECT_EQ(next, 2000);
}

}  // namespace
