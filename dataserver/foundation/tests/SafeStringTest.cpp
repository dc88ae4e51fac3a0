/*
 * Checks CSafeString from its shared records up to its text, resource, path and wide character
 * operations. Copies share one counted record, and a change to one of them must first give it a
 * record of its own. The record tests read the header words in front of the characters through
 * Record, so they depend on the exact memory layout. The other tests look at results and text,
 * with null, negative and oversized arguments among the inputs.
 */
#include "dataserver/foundation/SafeString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "platform/com/Bstr.h"

namespace {

// The record header in front of the characters: count, length, capacity.
struct RecordView {
  int32_t refs, length, capacity;
};
// The string converts to a pointer to its first character, and the three 32-bit header words lie
// directly before it. The result is a snapshot: call it again after a change to the string.
RecordView Record(const CSafeString& s) {
  const auto* words = reinterpret_cast<const int32_t*>(static_cast<const char*>(s)) - 3;
  return {words[0], words[1], words[2]};
}

CSafeString Make(const char* text) {
  CSafeString s;
  EXPECT_EQ(1, s.Assign(text));
  return s;
}

TEST(SafeStringRecord, DefaultStringSharesTheStaticEmptyRecord) {
  CSafeString a, b;
  EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
  EXPECT_STREQ("", a);
  EXPECT_EQ(0, a.GetLength());
  EXPECT_TRUE(a.IsEmpty());
  // The static empty record is not counted: its count stays 0 although two strings use it, and
  // emptying a string that already uses it does not lower the count.
  RecordView r = Record(a);
  EXPECT_EQ(0, r.refs);
  EXPECT_EQ(0, r.length);
  EXPECT_EQ(0, r.capacity);
  a.Empty();
  EXPECT_EQ(0, Record(a).refs);
}

TEST(SafeStringRecord, NewRecordHoldsLengthCapacityAndOneReference) {
  CSafeString s = Make("abcdef");
  RecordView r = Record(s);
  EXPECT_EQ(1, r.refs);
  EXPECT_EQ(6, r.length);
  // A new record gets 30 characters of spare room: 6 + 30 = 36. GetBufferSize below counts the
  // text and its terminating zero, not this capacity.
  EXPECT_EQ(36, r.capacity);
  EXPECT_EQ('\0', static_cast<const char*>(s)[6]);
  EXPECT_EQ(7, s.GetBufferSize());
}

TEST(SafeStringRecord, CopySharesTheRecordAndCountsIt) {
  CSafeString a = Make("shared");
  CSafeString b;
  b = a;
  CSafeString c(a);
  EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
  // a, b and c hold the same record. Emptying c gives back one reference, and assigning b to
  // itself must leave the count as it is.
  EXPECT_EQ(3, Record(a).refs);
  c.Empty();
  EXPECT_EQ(2, Record(a).refs);
  b = b;
  EXPECT_EQ(2, Record(a).refs);
}

TEST(SafeStringRecord, ChangingACopyLeavesTheOtherUntouched) {
  CSafeString a = Make("abcdef");
  CSafeString b = a;
  EXPECT_EQ(1, a.SetAt(0, 'x'));
  EXPECT_STREQ("xbcdef", a);
  EXPECT_STREQ("abcdef", b);
  EXPECT_EQ(1, Record(a).refs);
  EXPECT_EQ(1, Record(b).refs);
}

// Each operation gets a string that shares its record with b. The text " ab c " has blanks at both
// ends and a 'b' inside, so each listed operation has something to change, and a write into the
// shared record would show in b.
TEST(SafeStringRecord, InPlaceChangesOfEverySortCopyASharedRecordFirst) {
  using Change = int (*)(CSafeString&);
  const std::vector<std::pair<const char*, Change>> changes = {
      {"SetAtFromEnd", [](CSafeString& s) { return s.SetAtFromEnd(0, 'z'); }},
      {"ReplaceChar", [](CSafeString& s) { return s.ReplaceChar('b', 'B'); }},
      {"TrimRight", [](CSafeString& s) { return s.TrimRight(); }},
      {"TrimLeft", [](CSafeString& s) { return s.TrimLeft(); }},
      {"MakeValidFileName", [](CSafeString& s) { return s.MakeValidFileName(); }},
      {"Append", [](CSafeString& s) { return s.Append("x"); }},
      {"GetBuffer", [](CSafeString& s) { s.GetBuffer(20)[1] = 'Q'; return s.ReleaseBuffer(); }},
  };
  for (const auto& [name, change] : changes) {
    CSafeString a = Make(" ab c ");
    CSafeString b = a;
    EXPECT_EQ(1, change(a)) << name;
    EXPECT_STREQ(" ab c ", b) << name;
    EXPECT_NE(static_cast<const char*>(a), static_cast<const char*>(b)) << name;
  }
}

TEST(SafeStringRecord, TakeFromMovesTheRecordAndEmptiesTheSource) {
  CSafeString a = Make("moved");
  const char* record = a;
  CSafeString b;
  // The record changes hands without a new reference, so the character pointer stays the same and
  // the count stays 1. Taking from itself must not empty the string, whereas a null source does
  // empty it.
  b.TakeFrom(&a);
  EXPECT_EQ(record, static_cast<const char*>(b));
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(1, Record(b).refs);
  b.TakeFrom(&b);
  EXPECT_STREQ("moved", b);
  b.TakeFrom(nullptr);
  EXPECT_TRUE(b.IsEmpty());
}

TEST(SafeStringRecord, AssignOrEmptyWithNullEmpties) {
  CSafeString a = Make("x");
  CSafeString b = Make("y");
  EXPECT_EQ(1, a.AssignOrEmpty(&b));
  EXPECT_STREQ("y", a);
  EXPECT_EQ(1, a.AssignOrEmpty(nullptr));
  EXPECT_TRUE(a.IsEmpty());
}

// Eight threads make 20000 rounds with two further references each, 320000 increments and as many
// decrements. A single lost update would leave a count other than 1, or release the record while
// it is in use.
TEST(SafeStringRecord, CopiesAreReleasedSafelyOnManyThreads) {
  CSafeString original = Make("a text that every thread shares");
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&original] {
      for (int i = 0; i < 20000; ++i) {
        CSafeString copy = original;
        CSafeString second;
        second = copy;
      }
    });
  }
  // The count may be checked only after all threads have ended, since until then their copies
  // still hold references.
  for (auto& t : threads) t.join();
  EXPECT_EQ(1, Record(original).refs);
}

struct AssignCase {
  const char* text;
  int count;
  const char* expected;
};

TEST(SafeStringAssign, TakesAtMostTheGivenCount) {
  // A null text and a count of zero or less empty the string and still succeed. A count beyond the
  // text stops at its terminating zero, so "ab" with 10 gives "ab".
  const AssignCase cases[] = {
      {nullptr, 5, ""}, {"", 5, ""}, {"abc", 0, ""}, {"abc", -2, ""},
      {"abcdef", 3, "abc"}, {"ab", 10, "ab"},
  };
  for (const auto& c : cases) {
    // Starts with a text, so that an assignment which does nothing is noticed in the cases that
    // expect an empty string.
    CSafeString s = Make("previous");
    EXPECT_EQ(1, s.Assign(c.text, c.count));
    EXPECT_STREQ(c.expected, s) << (c.text ? c.text : "(null)") << " " << c.count;
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), s.GetLength());
  }
}

// The source points into the record that is being replaced, so those characters have to stay
// readable until they have been copied.
TEST(SafeStringAssign, AssigningPartOfItsOwnTextWorks) {
  CSafeString s = Make("abcdef");
  EXPECT_EQ(1, s.Assign(static_cast<const char*>(s) + 2));
  EXPECT_STREQ("cdef", s);
}

TEST(SafeStringAssign, LockedAssignmentWaitsForTheSectionAndLeavesIt) {
  CRITICAL_SECTION lock;
  InitializeCriticalSection(&lock);
  CSafeString name = Make("Recording 1");
  // Taken before the writer starts, so AssignLocked has to wait until this thread leaves the
  // section. Started the other way round, the writer could finish first and the checks below would
  // fail.
  EnterCriticalSection(&lock);
  int result = -1;
  std::thread writer([&] { result = name.AssignLocked("Recording 2", &lock); });
  // The reader holds the section: the writer cannot have changed the text.
  EXPECT_STREQ("Recording 1", name);
  EXPECT_EQ(-1, result);
  LeaveCriticalSection(&lock);
  // Joining comes before reading result and name again, because the writer may still be storing
  // them after the section is free.
  writer.join();
  EXPECT_EQ(1, result);
  EXPECT_STREQ("Recording 2", name);
  // Owner 0 means that no thread holds the section, so AssignLocked has left it again.
  EXPECT_EQ(0u, yrel::platform::CriticalSectionOwner(&lock));
  // Without a section it is a plain assignment; a null text empties.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"Notes", "Notes"}, {nullptr, ""}, {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(1, name.AssignLocked(c.text, nullptr));
    EXPECT_STREQ(c.expected, name);
    EXPECT_EQ(1, name.AssignLocked(c.text, &lock));
    EXPECT_STREQ(c.expected, name);
  }
  EXPECT_EQ(0u, yrel::platform::CriticalSectionOwner(&lock));
  DeleteCriticalSection(&lock);
}

TEST(SafeStringRead, GetAtOutsideTheTextReturnsZero) {
  CSafeString s = Make("abc");
  // The index equal to the length is outside too and gives 0, as does -1. Counted from the end,
  // index 0 is the last character.
  const std::pair<int, char> at[] = {{-1, 0}, {0, 'a'}, {2, 'c'}, {3, 0}};
  for (const auto& [i, ch] : at) EXPECT_EQ(ch, s.GetAt(i)) << i;
  const std::pair<int, char> fromEnd[] = {{-1, 0}, {0, 'c'}, {2, 'a'}, {3, 0}};
  for (const auto& [i, ch] : fromEnd) EXPECT_EQ(ch, s.GetAtFromEnd(i)) << i;
}

TEST(SafeStringRead, CopyToCopiesWhatFits) {
  CSafeString s = Make("abcdef");
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(1, s.CopyTo(buffer, 16));
  EXPECT_STREQ("abcdef", buffer);
  // Refilled so that the next check can see which bytes were written. With a count of 3 just "abc"
  // is copied and the '#' behind it survives: no terminating zero is added when the text does not
  // fit.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(1, s.CopyTo(buffer, 3));
  EXPECT_EQ(0, std::memcmp(buffer, "abc#", 4));
  EXPECT_EQ(0, s.CopyTo(nullptr, 5));
  EXPECT_EQ(0, s.CopyTo(buffer, -1));
}

TEST(SafeStringRead, DuplicateIsAnIndependentHeapCopy) {
  CSafeString s = Make("dup");
  char* copy = s.Duplicate();
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ("dup", copy);
  EXPECT_NE(static_cast<const char*>(s), copy);
  // The copy belongs to the caller and is released with free, independent of the string's record.
  std::free(copy);
}

// One clipping case: op selects the call, a is the start or the count, and b is used by "Mid3"
// alone.
struct PartCase {
  const char* op;
  int a, b;
  const char* expected;
};

TEST(SafeStringRead, PartsAreClippedToTheText) {
  // A negative start moves to 0 without shortening the count, so start -1 with count 2 gives "ab".
  // Starts behind the end and negative counts give an empty result, and counts that are too large
  // stop at the end. All of these return 1.
  const PartCase cases[] = {
      {"Mid3", 1, 2, "bc"},    {"Mid3", 10, 2, ""},  {"Mid3", -1, 2, "ab"}, {"Mid3", 1, 99, "bcdef"},
      {"Mid3", 2, -5, ""},     {"Mid2", 4, 0, "ef"}, {"Mid2", 10, 0, ""},   {"Left", 2, 0, "ab"},
      {"Left", 99, 0, "abcdef"}, {"Right", 2, 0, "ef"}, {"Right", 99, 0, "abcdef"}, {"Right", -1, 0, ""},
  };
  CSafeString s = Make("abcdef");
  for (const auto& c : cases) {
    CSafeString out = Make("old");
    int ok = 0;
    const std::string op = c.op;
    if (op == "Mid3") ok = s.Mid(out, c.a, c.b);
    if (op == "Mid2") ok = s.Mid(out, c.a);
    if (op == "Left") ok = s.Left(out, c.a);
    if (op == "Right") ok = s.Right(out, c.a);
    EXPECT_EQ(1, ok) << op << c.a;
    EXPECT_STREQ(c.expected, out) << op << " " << c.a << " " << c.b;
  }
  CSafeString abc = Make("abc"), out;
  EXPECT_EQ(1, abc.Right(out, 5));
  EXPECT_STREQ("abc", out);
}

TEST(SafeStringSearch, FindReportsIndexOrMinusOne) {
  CSafeString s = Make("abcabc");
  // A null search text gives 0 and not -1, the same value as a match at the first character.
  EXPECT_EQ(0, s.Find(nullptr));
  EXPECT_EQ(1, s.Find("bc"));
  EXPECT_EQ(-1, s.Find("cb x"));
  EXPECT_EQ(2, s.FindChar('c'));
  EXPECT_EQ(-1, s.FindChar('z'));
  EXPECT_EQ(2, s.FindOneOf("xc"));
  EXPECT_EQ(-1, s.FindOneOf("xyz"));
  EXPECT_EQ(0, s.FindOneOf(nullptr));
  // The search begins at index 3, so the 'b' at 4 is found and the one at 1 is passed over. A
  // start of -1 gives 0, while a start at the length gives -1.
  EXPECT_EQ(4, s.FindOneOf(3, "bc"));
  EXPECT_EQ(0, s.FindOneOf(-1, "bc"));
  EXPECT_EQ(-1, s.FindOneOf(6, "bc"));
}

TEST(SafeStringSearch, MultibyteCharactersAreMatchedWhole) {
  // "µ" is C2 B5, "µm" then "Ê" (C3 8A); a set holding "µ" must not match the
  // B5 byte alone, and a search for the continuation byte finds nothing.
  CSafeString s = Make("x\xC3\x8A" "5\xC2\xB5m");
  EXPECT_EQ(4, s.FindOneOf("\xC2\xB5"));
  EXPECT_EQ(-1, s.FindOneOf("\xB5"));
  EXPECT_EQ(-1, s.Find("\x8A"));
  EXPECT_EQ(4, s.Find("\xC2\xB5m"));
  EXPECT_EQ(-1, s.FindChar('\xB5'));
}

TEST(SafeStringSearch, CompareWithNullTextTreatsItAsEmpty) {
  CSafeString empty;
  CSafeString text = Make("Abc");
  EXPECT_EQ(0, empty.Compare(nullptr));
  EXPECT_EQ(1, text.Compare(nullptr));
  EXPECT_EQ(0, empty.CompareNoCase(nullptr));
  EXPECT_EQ(1, text.CompareNoCase(nullptr));
  EXPECT_EQ(0, text.Compare("Abc"));
  // Case counts here: 'A' is 65 and 'a' is 97, so "Abc" sorts before "abc".
  EXPECT_LT(text.Compare("abc"), 0);
  EXPECT_EQ(0, text.CompareNoCase("aBC"));
  EXPECT_LT(text.CompareNoCase("abd"), 0);
  EXPECT_GT(text.CompareNoCase("ab"), 0);
}

TEST(SafeStringAppend, ShortAppendsStayInTheRecordUntilTheSpareRoomIsUsed) {
  CSafeString s = Make("a");
  const char* record = s;
  // "a" starts with capacity 31, so 30 more characters fill the record exactly without moving it.
  // The next one needs a new record, again with 30 to spare: 32 + 30 = 62.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(1, s.Append("b"));
  EXPECT_EQ(record, static_cast<const char*>(s));
  EXPECT_EQ(31, s.GetLength());
  EXPECT_EQ(1, s.Append("c"));
  EXPECT_NE(record, static_cast<const char*>(s));
  EXPECT_EQ(32, Record(s).length);
  EXPECT_EQ(62, Record(s).capacity);
  EXPECT_EQ('c', s.GetAtFromEnd(0));
}

TEST(SafeStringAppend, CountsAndNullTexts) {
  CSafeString s = Make("ab");
  EXPECT_EQ(1, s.Append(nullptr));
  EXPECT_EQ(1, s.Append("xyz", 0));
  EXPECT_EQ(1, s.Append("xyz", 2));
  // The count is an upper limit, so just the one character before the terminating zero is added. A
  // null text or a count of 0 adds nothing and still returns 1.
  EXPECT_EQ(1, s.Append("q", 10));
  EXPECT_STREQ("abxyq", s);
}

// Two paths are covered. "abc" has room for 6 characters in its record, so the source is extended
// in place and its terminating zero is overwritten. The 40 characters need 80, more than their 30
// spare ones allow, so the old record must last until its text has been copied.
TEST(SafeStringAppend, AppendingItsOwnTextDoublesIt) {
  CSafeString small = Make("abc");
  EXPECT_EQ(1, small.Append(small));
  EXPECT_STREQ("abcabc", small);
  CSafeString large = Make("0123456789012345678901234567890123456789");
  EXPECT_EQ(1, large.Append(large));
  EXPECT_EQ(80, large.GetLength());
  EXPECT_EQ(0, std::strncmp(static_cast<const char*>(large) + 40, "0123456789", 10));
}

TEST(SafeStringChange, SetAtWithNulShortensTheText) {
  CSafeString s = Make("abcdef");
  // Writing a zero cuts the text and updates the length to 2. Index 2 then equals the length, so
  // the next SetAt is refused: SetAt changes characters but does not append.
  EXPECT_EQ(1, s.SetAt(2, '\0'));
  EXPECT_STREQ("ab", s);
  EXPECT_EQ(2, s.GetLength());
  EXPECT_EQ(0, s.SetAt(2, 'x'));
  EXPECT_EQ(0, s.SetAt(-1, 'x'));
  EXPECT_STREQ("ab", s);
  EXPECT_EQ(1, s.SetAtFromEnd(0, 'Z'));
  EXPECT_STREQ("aZ", s);
}

// The search goes on behind each inserted text. "aaaa" therefore holds two matches of "aa", and
// replacing "/" by "//" ends instead of finding its own output again. A null argument or an empty
// search text is refused and the text stays as it was.
TEST(SafeStringChange, ReplaceSubstitutesEveryOccurrenceWithoutOverlap) {
  struct Case {
    const char *text, *from, *to, *expected;
  } cases[] = {
      {"aaaa", "aa", "b", "bb"},
      {"a.b.c", ".", "\\", "a\\b\\c"},
      {"none", "x", "y", "none"},
      {"xx", "x", "", ""},
      {"path/to", "/", "//", "path//to"},
  };
  for (const auto& c : cases) {
    CSafeString s = Make(c.text);
    EXPECT_EQ(1, s.Replace(c.from, c.to)) << c.text;
    EXPECT_STREQ(c.expected, s) << c.text;
  }
  CSafeString s = Make("abc");
  EXPECT_EQ(0, s.Replace(nullptr, "x"));
  EXPECT_EQ(0, s.Replace("a", nullptr));
  EXPECT_EQ(0, s.Replace("", "x"));
  EXPECT_STREQ("abc", s);
}

// The fields right and left hold the expected text after trimming that end alone. Tabs and line
// breaks count as white space, but the bytes of a multibyte character do not.
TEST(SafeStringChange, TrimmingRemovesWhiteSpaceAtTheEnds) {
  struct Case {
    const char *text, *right, *left;
  } cases[] = {
      {"  ab c \t\r\n", "  ab c", "ab c \t\r\n"},
      {"   ", "", ""},
      {"x", "x", "x"},
      {"\xC2\xB5 ", "\xC2\xB5", "\xC2\xB5 "},
  };
  for (const auto& c : cases) {
    CSafeString r = Make(c.text), l = Make(c.text);
    EXPECT_EQ(1, r.TrimRight());
    EXPECT_EQ(1, l.TrimLeft());
    EXPECT_STREQ(c.right, r) << c.text;
    EXPECT_STREQ(c.left, l) << c.text;
    EXPECT_EQ(static_cast<int>(std::strlen(c.right)), r.GetLength());
  }
}

// Blanks and periods are removed as well, so a complete file name loses the dot of its extension:
// "my file.txt:x" becomes "myfiletxtx". Bytes from 0x7F upwards go too, which leaves just the 'm'
// of the fourth case.
TEST(SafeStringChange, MakeValidFileNameKeepsOnlyTheAllowedBytes) {
  struct Case {
    const char *text, *expected;
  } cases[] = {
      {"my file.txt:x", "myfiletxtx"},
      {"a\"*+,./:;<=>?[\\]|b", "ab"},
      {"!#$%&'()-09@AZ^_`az{}~", "!#$%&'()-09@AZ^_`az{}~"},
      {"\x7F\xC2\xB5m\t", "m"},
      {"", ""},
  };
  for (const auto& c : cases) {
    CSafeString s = Make(c.text);
    EXPECT_EQ(1, s.MakeValidFileName()) << c.text;
    EXPECT_STREQ(c.expected, s) << c.text;
  }
}

TEST(SafeStringBuffer, WrittenCharactersBecomeTheTextAfterRelease) {
  CSafeString s = Make("ab");
  // Asking for more room keeps the present text. The pointer is valid for writing until
  // ReleaseBuffer, which without a count takes the length from the terminating zero.
  char* buffer = s.GetBuffer(100);
  ASSERT_NE(nullptr, buffer);
  EXPECT_STREQ("ab", buffer);
  std::strcpy(buffer, "written text");
  EXPECT_EQ(1, s.ReleaseBuffer());
  EXPECT_STREQ("written text", s);
  EXPECT_EQ(12, s.GetLength());
  buffer = s.GetBuffer(5);
  // The record is unshared and large enough, so the same memory is handed out again. Releasing
  // with 3 then cuts the text to "wri".
  EXPECT_EQ(static_cast<const char*>(s), buffer);
  EXPECT_EQ(1, s.ReleaseBuffer(3));
  EXPECT_STREQ("wri", s);
}

// A default string uses the static record that others share, so even a request for 0 characters
// needs a new record before writing is allowed. Releasing it with length 0 returns the string to
// the static record.
TEST(SafeStringBuffer, EmptyStringGetsAWritableRecordOfItsOwn) {
  CSafeString s, other;
  char* buffer = s.GetBuffer(0);
  ASSERT_NE(nullptr, buffer);
  EXPECT_NE(static_cast<const char*>(other), buffer);
  EXPECT_EQ(1, s.ReleaseBuffer(0));
  EXPECT_EQ(static_cast<const char*>(other), static_cast<const char*>(s));
}

}  // namespace

TEST(SafeStringResources, ModuleStringsLoadFormatAndAppend) {
  CSafeString text;
  ASSERT_TRUE(text.LoadString(3357));
  EXPECT_STREQ(text, "System is low on memory.");
  // For an identifier without a string, loading succeeds with an empty text and appending succeeds
  // without a change, but formatting fails.
  ASSERT_TRUE(text.LoadString(64999));
  EXPECT_TRUE(text.IsEmpty());
  ASSERT_TRUE(text.FormatResource(3225, "C:\\x"));
  EXPECT_STREQ(text, "Can not create directory \"C:\\x\".");
  EXPECT_FALSE(text.FormatResource(64999));
  ASSERT_TRUE(text.AppendResourceString(64999));  // missing: nothing appended
  EXPECT_STREQ(text, "Can not create directory \"C:\\x\".");
  text.Assign("[");
  ASSERT_TRUE(text.AppendFormatResource(3237, "f"));
  EXPECT_STREQ(text, "[f\nCan not open file.");
}

TEST(SafeStringResources, PathsSplitAndJoin) {
  CSafeString path, drive, dir, name, ext;
  path.Assign("C:\\dir\\name.ext");
  // Parts that are not wanted may be null. The directory keeps its separators at both ends, and
  // the name comes without the extension.
  ASSERT_TRUE(path.SplitPath(&drive, &dir, &name, nullptr));
  EXPECT_STREQ(drive, "C:");
  EXPECT_STREQ(dir, "\\dir\\");
  EXPECT_STREQ(name, "name");
  CSafeString shared = path;
  ASSERT_TRUE(shared.MakePath("D:", "\\a\\", "b", ".c"));
  EXPECT_STREQ(shared, "D:\\a\\b.c");
  EXPECT_EQ(shared.GetLength(), 8);
  EXPECT_STREQ(path, "C:\\dir\\name.ext");  // the shared record was not written
}

TEST(SafeStringResources, WideTextRoundTrips) {
  CSafeString text;
  ASSERT_TRUE(text.AssignWide(u"\u00B5m x"));
  EXPECT_STREQ(text, "\xC2\xB5m x");
  // The text has 5 bytes but 4 wide units, because the first character takes two bytes here and
  // one unit there. The value 5 is one more than the length of the system string below.
  EXPECT_EQ(text.GetWideLength(), 5);
  // Filled with ones, so that the zero expected in the last place must have been written by
  // CopyToWide.
  char16_t buffer[4] = {1, 1, 1, 1};
  ASSERT_TRUE(text.CopyToWide(buffer, 4));
  EXPECT_EQ(buffer[0], u'\u00B5');
  EXPECT_EQ(buffer[2], u' ');
  EXPECT_EQ(buffer[3], 0);  // cut to count - 1 and terminated
  EXPECT_FALSE(text.CopyToWide(nullptr, 4));
  char16_t* bstr = text.AllocSysString();
  ASSERT_NE(bstr, nullptr);
  EXPECT_EQ(SysStringLen(bstr), 4u);
  // The system string belongs to the caller and has to go back through SysFreeString.
  SysFreeString(bstr);
  ASSERT_TRUE(text.AssignWide(u"", 0));
  EXPECT_TRUE(text.IsEmpty());
}
