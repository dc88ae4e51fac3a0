/*
 * Checks CSmallString, and then the owning array with strings as its elements, mostly through the
 * record behind the text rather than the text alone. Three 32-bit words in front of the characters
 * hold the reference count, length and capacity, and the tests read them to tell sharing from
 * copying and writing in place from a new record. Writers answer 1 for success and 0 for refusal,
 * hence the comparisons with numbers. The allocator's failure setting belongs to the whole class,
 * so a test that changes it has to put it back before the next one runs.
 */
#include "dataserver/foundation/SmallString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dataserver/foundation/OwningArray.h"
#include "platform/com/Bstr.h"

namespace {

// Field order has to match the order of the words in memory, because Record fills the struct by
// position.
struct RecordView {
  int32_t refs, length, capacity;
};
// Steps back 12 bytes from the text to reach the words. The result is a snapshot, so it has to be
// taken again after each write. It works on an empty string too, whose text also has a record in
// front of it.
RecordView Record(const CSmallString& s) {
  const auto* words = reinterpret_cast<const int32_t*>(s.GetText()) - 3;
  return {words[0], words[1], words[2]};
}

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void. A failed Assign
// is therefore recorded, and the test carries on with whatever the string holds.
CSmallString Make(const char* text) {
  CSmallString s;
  EXPECT_EQ(1, s.Assign(text));
  return s;
}

// Makes the string allocator fail after n more records, for one test.
struct AllocationFailure {
  explicit AllocationFailure(int after) { CSmallString::FailAllocationsAfter(after); }
  // Minus one lifts the limit. Doing it in the destructor covers an early return from a failed
  // ASSERT as well.
  ~AllocationFailure() { CSmallString::FailAllocationsAfter(-1); }
};

TEST(SmallStringRecord, DefaultStringIsTheUncountedEmptyRecord) {
  CSmallString a, b;
  EXPECT_EQ(a.GetText(), b.GetText());
  EXPECT_EQ(0, Record(a).refs);
  EXPECT_EQ(0, a.GetLength());
  EXPECT_EQ(0, a.GetCapacity());
  EXPECT_EQ(0, a.GetAt(0));
  // With length 0 even index 0 is out of range: reading gives 0 and writing is refused, so the
  // record that empty strings have in common stays unwritten.
  EXPECT_EQ(0, a.SetAt(0, 'x'));
  // Sharing the empty record is not counted, unlike sharing any record with text in it, where the
  // same assignment gives a count of 2.
  b = a;
  EXPECT_EQ(0, Record(a).refs);
}

// Capacity follows the length exactly: 3 for "abc", then 3 + 2 = 5 after the append, with no
// rounding up.
TEST(SmallStringRecord, NewRecordsHaveNoSpareRoom) {
  CSmallString s = Make("abc");
  EXPECT_EQ(3, Record(s).capacity);
  EXPECT_EQ(1, s.Append("de"));
  EXPECT_EQ(5, Record(s).capacity);
}

TEST(SmallStringRecord, AssignmentSharesAndWritingCopiesFirst) {
  CSmallString a = Make("abcdef");
  CSmallString b;
  b = a;
  EXPECT_EQ(a.GetText(), b.GetText());
  EXPECT_EQ(2, Record(a).refs);
  b = a;  // already shared: nothing changes
  EXPECT_EQ(2, Record(a).refs);
  // Self-assignment must not release the record before taking it again; the count stays at 2.
  a = a;
  EXPECT_EQ(2, Record(a).refs);
  // The write splits the pair: b gets a private copy to change, and the count of 2 becomes 1 on
  // each side.
  EXPECT_EQ(1, b.SetAt(1, 'X'));
  EXPECT_STREQ("abcdef", a);
  EXPECT_STREQ("aXcdef", b);
  EXPECT_NE(a.GetText(), b.GetText());
  EXPECT_EQ(1, Record(a).refs);
  EXPECT_EQ(1, Record(b).refs);
}

TEST(SmallStringRecord, ShorteningInPlaceLeavesRoomForAppends) {
  CSmallString s = Make("abcdef");
  const char* record = s.GetText();
  // Writing a zero byte cuts the string at that index. The length drops to 2 but the capacity of 6
  // remains, so the three characters appended below need only 5 and the record does not move.
  EXPECT_EQ(1, s.SetAt(2, '\0'));
  EXPECT_STREQ("ab", s);
  EXPECT_EQ(2, s.GetLength());
  EXPECT_EQ(6, s.GetCapacity());
  EXPECT_EQ(1, s.Append("xyz"));
  EXPECT_EQ(record, s.GetText());
  EXPECT_STREQ("abxyz", s);
}

// For L and R, a is the number of characters and b is unused. For M and m, a is the position, and
// only M reads b as a count.
struct SubstringCase {
  const char* text;
  char op;  // L, R, M (pos, n), m (pos)
  int a, b;
  const char* expected;
};

TEST(SmallStringSubstrings, ClampTheirArguments) {
  // A negative position is raised to 0 without shortening the count, so Mid(-1, 2) gives "ab" and
  // not "a". Negative counts act as 0, counts past the end stop at the end, and a position past
  // the end gives an empty string.
  const SubstringCase cases[] = {
      {"abc", 'L', -3, 0, ""}, {"abc", 'L', 2, 0, "ab"},  {"abc", 'R', 100, 0, "abc"}, {"abc", 'R', 1, 0, "c"},
      {"abc", 'M', 5, 2, ""},  {"abc", 'M', 1, 10, "bc"}, {"abc", 'M', -1, 2, "ab"},  {"abc", 'm', 1, 0, "bc"},
      {"abc", 'M', 1, -4, ""},
  };
  for (const auto& c : cases) {
    const CSmallString s = Make(c.text);
    // Starting from "old" proves that an empty result is really stored and not just left over from
    // a fresh string.
    CSmallString out = Make("old");
    int ok = 0;
    switch (c.op) {
      case 'L': ok = s.Left(out, c.a); break;
      case 'R': ok = s.Right(out, c.a); break;
      case 'M': ok = s.Mid(out, c.a, c.b); break;
      default: ok = s.Mid(out, c.a); break;
    }
    EXPECT_EQ(1, ok) << c.op << c.a;
    EXPECT_STREQ(c.expected, out) << c.op << " " << c.a << " " << c.b;
  }
}

struct SearchCase {
  const char* text;
  char op;  // F find, N no case, O one of, S span
  const char* arg;
  int expected;
};

// A null argument gives 0, the same answer as a match at the start, so callers cannot tell the two
// apart; only a failed search gives -1.
TEST(SmallStringSearch, FindsAndAnswersNullArgumentsWithZero) {
  // Positions count bytes, not letters: "ä" takes two bytes, so "b" is at 2 in "äbc" and at 3 in
  // "xäb". An empty search text matches at 0, even in an empty string.
  const SearchCase cases[] = {
      {"abc", 'F', nullptr, 0}, {"abc", 'O', nullptr, 0}, {"abc", 'N', nullptr, 0}, {"abc", 'S', nullptr, 0},
      {"abc", 'F', "zz", -1},   {"abc", 'F', "bc", 1},    {"abc", 'N', "BC", 1},    {"abc", 'N', "abcd", -1},
      {"abc", 'O', "xc", 2},    {"abc", 'O', "xy", -1},   {"aabc", 'S', "a", 2},    {"äbc", 'F', "b", 2},
      {"xäb", 'O', "b", 3},     {"abc", 'F', "", 0},      {"", 'F', "", 0},         {"", 'N', "", 0},
  };
  for (const auto& c : cases) {
    const CSmallString s = Make(c.text);
    int found = 0;
    switch (c.op) {
      case 'F': found = s.Find(c.arg); break;
      case 'N': found = s.FindNoCase(c.arg); break;
      case 'O': found = s.FindOneOf(c.arg); break;
      default: found = s.SpanLength(c.arg); break;
    }
    EXPECT_EQ(c.expected, found) << c.text << " " << c.op << " " << (c.arg ? c.arg : "(null)");
  }
}

TEST(SmallStringCompare, NullComparesAsEmpty) {
  EXPECT_EQ(1, Make("a").Compare(nullptr));
  EXPECT_EQ(0, CSmallString().Compare(nullptr));
  EXPECT_EQ(0, Make("Abc").CompareNoCase("aBC"));
  EXPECT_LT(Make("abc").Compare("abd"), 0);
  EXPECT_GT(Make("b").CompareNoCase("A"), 0);
}

// Each of the three one-letter matches becomes two letters, so the length goes from 6 to 9 and the
// result cannot fit the old record. An empty or null search text is refused with 0 and the string
// stays as it was.
TEST(SmallStringEdit, ReplaceBuildsTheWholeResult) {
  CSmallString s = Make("banana");
  EXPECT_EQ(1, s.Replace("a", "xy"));
  EXPECT_STREQ("bxynxynxy", s);
  EXPECT_EQ(0, s.Replace("", "q"));
  EXPECT_EQ(0, s.Replace(nullptr, "q"));
  EXPECT_STREQ("bxynxynxy", s);
}

// Bytes are dropped one by one, so both bytes of "ä" go. Losing the dot also merges an extension
// into the name: "Setup.old" turns into "Setupold".
TEST(SmallStringEdit, ValidFileNameDropsBlankDotPlusAndHighBytes) {
  CSmallString s = Make("Scan Setup.old+");
  EXPECT_EQ(1, s.MakeValidFileName());
  EXPECT_STREQ("ScanSetupold", s);
  CSmallString t = Make("a\\b/c:ä");
  EXPECT_EQ(1, t.MakeValidFileName());
  EXPECT_STREQ("abc", t);
}

// Only missing separators are added. A directory already ending in a slash of either kind keeps
// it, and an extension with its own dot gets no second one. Nothing is put between drive and
// directory, so "C" and "dir" give the relative form "C:dir".
TEST(SmallStringPath, MakePathJoinsWithSeparators) {
  const struct {
    const char *drive, *dir, *name, *ext, *expected;
  } cases[] = {
      {"C", "dir", "file", "txt", "C:dir\\file.txt"},
      {"C", "dir/", "file", ".txt", "C:dir/file.txt"},
      {nullptr, "d\\", "f", nullptr, "d\\f"},
      {"", "", "f", "", "f"},
  };
  for (const auto& c : cases) {
    CSmallString s;
    EXPECT_EQ(1, s.MakePath(c.drive, c.dir, c.name, c.ext));
    EXPECT_STREQ(c.expected, s);
    // The stored length has to be that of the finished path, not of the larger room reserved for
    // it.
    EXPECT_EQ(static_cast<int>(std::string(c.expected).size()), s.GetLength());
  }
}

TEST(SmallStringPath, APathMadeInASharedRoomyRecordGetsItsOwnRecordOfTheFullRoom) {
  CSmallString s;
  ASSERT_NE(nullptr, s.GetBuffer(40));
  std::strcpy(s.GetBuffer(40), "ab");
  ASSERT_EQ(1, s.ReleaseBuffer(2));
  ASSERT_EQ(40, s.GetCapacity());
  // The second holder forces MakePath to leave this record alone, although its 40 bytes would be
  // enough.
  const CSmallString sharer = s;
  EXPECT_EQ(1, s.MakePath("C", "dir", "file", "txt"));
  EXPECT_STREQ("C:dir\\file.txt", s);
  EXPECT_EQ(14, s.GetLength());
  // 1 + 3 + 4 + 3 for the parts and 5 more make 16, of which the path uses 14. The old capacity of
  // 40 is not carried over to the new record.
  EXPECT_EQ(16, s.GetCapacity());  // 5 + the four parts' lengths
  EXPECT_STREQ("ab", sharer);
  EXPECT_EQ(2, sharer.GetLength());
  // Unshared, the roomy record is written in place.
  CSmallString own;
  std::strcpy(own.GetBuffer(40), "ab");
  own.ReleaseBuffer(2);
  const char* before = own.GetText();
  EXPECT_EQ(1, own.MakePath(nullptr, nullptr, "f", "x"));
  EXPECT_STREQ("f.x", own);
  EXPECT_EQ(before, own.GetText());
  EXPECT_EQ(40, own.GetCapacity());
}

TEST(SmallStringPath, SplitPathGivesTheRuntimesParts) {
  const CSmallString s = Make("C:\\dir\\file.txt");
  CSmallString drive, dir, name, ext;
  EXPECT_EQ(1, s.SplitPath(&drive, &dir, &name, &ext));
  EXPECT_STREQ("C:", drive);
  EXPECT_STREQ("\\dir\\", dir);
  EXPECT_STREQ("file", name);
  EXPECT_STREQ(".txt", ext);
  // Null outputs are skipped, so a caller can ask for just one part.
  EXPECT_EQ(1, s.SplitPath(nullptr, nullptr, &name, nullptr));
}

TEST(SmallStringFormat, GrowsInStepsOfTenAndEndsOnTheEmptyRecord) {
  CSmallString s;
  EXPECT_EQ(1, s.Format("%s", "0123456789"));
  EXPECT_STREQ("0123456789", s);
  // Ten characters fill the first step of ten exactly; the terminator is not part of the capacity.
  EXPECT_EQ(10, s.GetCapacity());
  EXPECT_EQ(1, s.Format("%ld/%.4lf", 5L, 2.5));
  EXPECT_STREQ("5/2.5000", s);
  EXPECT_EQ(1, s.Format("%s", ""));
  // An empty result gives up the string's own record and goes back to the common empty one, so the
  // pointers match.
  EXPECT_EQ(CSmallString().GetText(), s.GetText());
  EXPECT_EQ(1, s.Format("%.3E", 2.5));
  // The exponent has three digits, where standard C formatting would print "2.500E+00".
  EXPECT_STREQ("2.500E+000", s);
  EXPECT_EQ(1, s.AppendFormat("-%d", 7));
  EXPECT_STREQ("2.500E+000-7", s);
}

TEST(SmallStringResources, LoadFromTheRunningModule) {
  CSmallString s;
  EXPECT_EQ(1, s.LoadString(9001));
  EXPECT_STREQ("0123456789", s);
  // An empty text still counts as success, and it replaces the digits loaded before.
  EXPECT_EQ(1, s.LoadString(64998));
  EXPECT_STREQ("", s);
  // The resource text serves as the format, so the types of the arguments have to match its
  // specifiers.
  EXPECT_EQ(1, s.FormatResource(9002, 3L, "x"));
  EXPECT_STREQ("Value 3 of x", s);
  EXPECT_EQ(1, s.AppendResourceString(9003));
  EXPECT_STREQ("Value 3 of x more", s);
  EXPECT_EQ(1, s.AppendFormatResource(9002, 4L, "y"));
  EXPECT_STREQ("Value 3 of x moreValue 4 of y", s);
}

TEST(SmallStringWide, RoundTripsThroughBstr) {
  CSmallString s;
  // Success is not always 1 here: "aµ" takes three bytes and the answer is 3, while a null source
  // empties the string and answers 1.
  EXPECT_EQ(3, s.AssignWide(u"aµ"));
  EXPECT_STREQ("aµ", s);
  BSTR b = s.AllocSysString();
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(2u, SysStringLen(b));
  SysFreeString(b);
  // An empty string still yields an allocated BSTR of length 0, not null, and the caller has to
  // free it like any other.
  BSTR empty = CSmallString().AllocSysString();
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0u, SysStringLen(empty));
  SysFreeString(empty);
  EXPECT_EQ(1, s.AssignWide(nullptr));
  EXPECT_EQ(0, s.GetLength());
}

TEST(SmallStringBuffer, GetBufferAndReleaseBuffer) {
  CSmallString s = Make("ab");
  CSmallString shared = s;
  // Asking for a buffer detaches the string first, so writing through p cannot reach the other
  // holder.
  char* p = s.GetBuffer(8);
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("ab", shared);
  std::strcpy(p, "abcdefg");
  // Writing through p does not update the stored length. Without an argument, ReleaseBuffer takes
  // it from the terminator, here 7; with one, it cuts the text to that length.
  EXPECT_EQ(1, s.ReleaseBuffer());
  EXPECT_STREQ("abcdefg", s);
  EXPECT_EQ(8, s.GetCapacity());
  EXPECT_EQ(p, s.GetBuffer(4));
  EXPECT_EQ(1, s.ReleaseBuffer(3));
  EXPECT_STREQ("abc", s);
  // AllocBuffer sets the length to 4 at once although the first byte is zero, so the stored length
  // and the C string length differ.
  EXPECT_EQ(1, s.AllocBuffer(4));
  EXPECT_EQ(4, s.GetLength());
  EXPECT_EQ(0, s.GetAt(0));
}

// Every writer that needs a new record keeps the old text when none can be made.
TEST(SmallStringFailure, OutOfMemoryLeavesTheStringUsable) {
  CSmallString s = Make("abc");
  // The second holder makes each write below need a new record, even one that would not lengthen
  // the text.
  CSmallString shared = s;
  {
    AllocationFailure fail(0);
    EXPECT_EQ(0, s.Assign("longer text"));
    EXPECT_EQ(0, s.Append("def"));
    EXPECT_EQ(0, s.SetAt(0, 'x'));  // shared: needs a copy
    EXPECT_EQ(0, s.Replace("a", "b"));
    EXPECT_EQ(0, s.Format("%d", 12345));
    EXPECT_EQ(nullptr, s.GetBuffer(20));
    EXPECT_EQ(nullptr, CSmallString::AllocData(4));
    // A size of 0 needs no allocation and returns the common empty record, so it works even now.
    EXPECT_EQ(CSmallString().GetText(), CSmallString::AllocData(0));
  }
  EXPECT_STREQ("abc", s);
  // A failed write must not detach the string either: both still point to the same record.
  EXPECT_EQ(s.GetText(), shared.GetText());
  EXPECT_EQ(1, s.Append("def"));
  EXPECT_STREQ("abcdef", s);
  {
    // Replace needs a record of its own and then the result: the second fails.
    CSmallString t = Make("banana");
    // Set after Make, so that the record for "banana" does not use up the allowance.
    AllocationFailure fail(2);
    EXPECT_EQ(0, t.Replace("a", "xy"));
    EXPECT_STREQ("banana", t);
  }
}

// The owning array, as a string array.
TEST(OwningArray, ReadsOutsideGiveTheDefaultElement) {
  // Reads outside the range never give null but the address of an element kept by the array, so a
  // null check cannot detect a bad index.
  CSmallStringArray a;
  EXPECT_EQ(&a.DefaultElement(), a.GetAt(-1));
  EXPECT_EQ(&a.DefaultElement(), a.GetAt(0));
  ASSERT_EQ(1, a.Create(2));
  EXPECT_EQ(&a.DefaultElement(), a.GetAt(2));
  EXPECT_NE(&a.DefaultElement(), a.GetAt(1));
  EXPECT_STREQ("", *a.GetAt(5));
}

// Zero is answered for Create(0) although the old elements are gone; SetSize(0) does the same
// clearing but answers 1.
TEST(OwningArray, CreateWithZeroEmptiesAndFails) {
  CSmallStringArray a;
  ASSERT_EQ(1, a.Create(3));
  EXPECT_EQ(0, a.Create(0));
  EXPECT_EQ(0, a.GetCount());
  EXPECT_FALSE(a.HasTable());
}

TEST(OwningArray, SetSizeKeepsElementsInPlace) {
  CSmallStringArray a;
  ASSERT_EQ(1, a.SetSize(5));
  for (int i = 0; i < 5; ++i) a.GetAt(i)->Format("%d", i);
  // Pointers to surviving elements stay valid through shrinking and growing. Index 4 is a new,
  // empty element after the second growth, not the old "4".
  CSmallString* first = a.GetAt(0);
  ASSERT_EQ(1, a.SetSize(2));
  EXPECT_EQ(2, a.GetCount());
  EXPECT_EQ(first, a.GetAt(0));
  EXPECT_STREQ("1", *a.GetAt(1));
  ASSERT_EQ(1, a.SetSize(5));
  EXPECT_EQ(first, a.GetAt(0));
  EXPECT_STREQ("", *a.GetAt(4));
  EXPECT_EQ(1, a.SetSize(0));
  EXPECT_FALSE(a.HasTable());
}

TEST(OwningArray, ElementAtGrowsInsertAtBoundsRemoveAtKeepsTable) {
  CSmallStringArray a;
  EXPECT_EQ(nullptr, a.ElementAt(-1));
  CSmallString* last = a.ElementAt(3);
  ASSERT_NE(nullptr, last);
  EXPECT_EQ(4, a.GetCount());
  EXPECT_EQ(last, a.GetAt(3));
  auto* extra = new CSmallString;
  // With 4 elements the last valid insert position is 4. The refused call does not take ownership,
  // so the same pointer can be inserted again below, after which it belongs to the array.
  EXPECT_EQ(0, a.InsertAt(5, extra));
  EXPECT_EQ(4, a.GetCount());
  EXPECT_EQ(1, a.InsertAt(4, extra));
  EXPECT_EQ(extra, a.GetAt(4));
  CSmallString* middle = a.InsertNewAt(1);
  ASSERT_NE(nullptr, middle);
  EXPECT_EQ(middle, a.GetAt(1));
  EXPECT_EQ(nullptr, a.InsertNewAt(7));
  while (a.GetCount() > 0) EXPECT_EQ(1, a.RemoveAt(0));
  EXPECT_EQ(0, a.RemoveAt(0));
  // Removing the last element keeps the table; only RemoveAll gives it up.
  EXPECT_TRUE(a.HasTable());
  a.RemoveAll();
  EXPECT_FALSE(a.HasTable());
}

TEST(OwningArray, CopySharesStringRecordsAndEmptyCopyFails) {
  CSmallStringArray a, b;
  ASSERT_EQ(1, a.Create(2));
  a.GetAt(0)->Assign("x");
  a.GetAt(1)->Assign("yz");
  ASSERT_EQ(1, b.Copy(a));
  EXPECT_EQ(2, b.GetCount());
  EXPECT_EQ(a.GetAt(1)->GetText(), b.GetAt(1)->GetText());
  CSmallStringArray empty;
  // Copying an empty array answers 0 but still empties the target, so 0 does not mean that nothing
  // changed.
  EXPECT_EQ(0, b.Copy(empty));
  EXPECT_EQ(0, b.GetCount());
}

// Elements are destroyed from the last down when the array shrinks.
struct Tracked {
  static std::string* log;
  int id = 0;
  ~Tracked() {
    if (log) *log += std::to_string(id);
  }
};
std::string* Tracked::log = nullptr;

TEST(OwningArray, ShrinkingDestroysFromTheEnd) {
  std::string log;
  {
    COwningArray<Tracked> a;
    ASSERT_EQ(1, a.SetSize(5));
    for (int i = 0; i < 5; ++i) a.GetAt(i)->id = i;
    // Set only now, so that nothing destroyed earlier reaches the log.
    Tracked::log = &log;
    ASSERT_EQ(1, a.SetSize(2));
    EXPECT_EQ("432", log);
    log.clear();
  }
  // Unlike shrinking, destroying the whole array goes upward from element 0.
  EXPECT_EQ("010", log);  // the two elements, then the default element
  Tracked::log = nullptr;
}

}  // namespace
