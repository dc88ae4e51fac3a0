// The shared result buffers as the controller opens them: named mappings
// that someone else made, the record layout, the cut marks of a count-rate
// trace and the refusals (missing names, mappings too small, a locked set).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "hardware/fcs/FcsResultBuffers.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"

namespace yrel::hardware {
namespace {

// The display server's side: one page-file mapping per name.
class Mappings {
 public:
  // Views and handles stay open until the test ends, because a named mapping disappears with its
  // last handle and view and could then no longer be opened by name.
  ~Mappings() {
    for (auto& [handle, view] : made_) {
      UnmapViewOfFile(view);
      CloseHandle(handle);
    }
  }
  void* Make(const std::string& name, uint64_t bytes) {
    // The size goes in as two 32-bit halves, high half first.
    HANDLE h = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, DWORD(bytes >> 32), DWORD(bytes),
                                  name.c_str());
    // A length of 0 maps the whole object. If creation failed the view is null, which the caller
    // can assert on.
    void* view = h ? MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
    made_.emplace_back(h, view);
    return view;
  }

 private:
  std::vector<std::pair<HANDLE, void*>> made_;
};

// Arguments in order: channels, kinetics, positions, repeats, points per record.
FcsResultSetDimensions Dims(int c, int k, int p, int r, int s) {
  FcsResultSetDimensions d;
  d.channels = c;
  d.kineticsCount = k;
  d.positions = p;
  d.repeatCount = r;
  d.size = s;
  return d;
}

// Only the name of a mapping object: the memory comes from the page file and no file is created at
// this path. Object names may not hold a backslash outside their namespace prefix, so the slashes
// lean forward.
std::string Name(const char* what) { return std::string("C:/Prog/TEMP/kqv") + what + ".tmp"; }

TEST(FcsResultBuffers, RecordsLieChannelFastestAndTheCellsStartAtZero) {
  const FcsResultSetDimensions d = Dims(2, 3, 4, 5, 7);
  // 2 x 3 x 4 x 5 = 120 records. Time and value hold 7 doubles for each of them, usage and
  // sections one 32-bit cell.
  ASSERT_EQ(d.Records(), 120);
  Mappings m;
  auto* time = static_cast<double*>(m.Make(Name("t1"), uint64_t(d.ArrayBytes())));
  auto* value = static_cast<double*>(m.Make(Name("v1"), uint64_t(d.ArrayBytes())));
  auto* usage = static_cast<int32_t*>(m.Make(Name("u1"), uint64_t(d.CellBytes())));
  auto* sections = static_cast<int32_t*>(m.Make(Name("s1"), uint64_t(d.CellBytes())));
  ASSERT_TRUE(time && value && usage && sections);
  // New page-file memory is zero already, so a stray value is planted to make the clearing
  // visible.
  usage[37] = 99;
  CFcsResultBuffers set;
  ASSERT_TRUE(set.Open(d, Name("t1"), Name("v1"), "", Name("u1"), Name("s1")));
  // The cut mapping is optional: an empty name opens the set without it, and its records then
  // carry a null cutData.
  EXPECT_FALSE(set.HasCutData());
  EXPECT_EQ(usage[37], 0) << "opening zeroes the cells";
  // (channel 1, kinetic 2, position 3, repeat 4): ((2 * 4 + 3) * 5 + 4) * 2 + 1 = 119.
  // What the controller writes into a record appears at the record's place
  // in the display server's views.
  FcsRecord r;
  ASSERT_TRUE(set.Locate(1, 2, 3, 4, &r));
  r.time[0] = 1.5;
  r.value[6] = 2.5;
  *r.usage = 7;
  *r.cutSections = 3;
  EXPECT_EQ(r.cutData, nullptr);
  // Record 119 starts at element 119 x 7 = 833, and its last point is element 839.
  EXPECT_EQ(time[119 * 7], 1.5);
  EXPECT_EQ(value[119 * 7 + 6], 2.5);
  EXPECT_EQ(usage[119], 7);
  EXPECT_EQ(sections[119], 3);
  // Channel 1 with all else 0 is record 1, directly after channel 0.
  ASSERT_TRUE(set.Locate(1, 0, 0, 0, &r));
  *r.usage = 11;
  EXPECT_EQ(usage[1], 11);
  // Repeat 1 of channel 0 is record 1 x 2 + 0 = 2, since the two channels of repeat 0 come first.
  ASSERT_TRUE(set.Locate(0, 0, 0, 1, &r));
  *r.usage = 12;
  EXPECT_EQ(usage[2], 12) << "the repeat after the channel";
  // The first four go one past the end of a single dimension, such as channel 2 where 0 and 1
  // exist; the last is negative. Without a check on each index, some of these would land on
  // another record.
  for (const auto& [c, k, p, q] : std::vector<std::array<int, 4>>{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0},
                                                                   {0, 0, 0, 5}, {-1, 0, 0, 0}})
    EXPECT_FALSE(set.Locate(c, k, p, q, &r)) << c << k << p << q;
  // The same names again are opened anew and zeroed again.
  usage[0] = 5;
  ASSERT_TRUE(set.Open(d, Name("t1"), Name("v1"), "", Name("u1"), Name("s1")));
  EXPECT_EQ(usage[0], 0);
}

TEST(FcsResultBuffers, ASetIsRefusedWithoutItsNamesOrWithMappingsTooSmallAndKeptWhileLocked) {
  const FcsResultSetDimensions d = Dims(1, 1, 2, 3, 10);
  Mappings m;
  m.Make(Name("t2"), uint64_t(d.ArrayBytes()));
  m.Make(Name("v2"), uint64_t(d.ArrayBytes()));
  m.Make(Name("c2"), uint64_t(d.ArrayBytes()));
  // One double short of what the set needs, the smallest shortfall an array of doubles can have.
  m.Make(Name("small"), uint64_t(d.ArrayBytes()) - 8);
  m.Make(Name("u2"), uint64_t(d.CellBytes()));
  m.Make(Name("s2"), uint64_t(d.CellBytes()));
  struct Case {
    const char* what;
    FcsResultSetDimensions dims;
    std::string time, value, cut, usage, sections;
    bool opens;
  } cases[] = {
      {"complete with cut marks", d, Name("t2"), Name("v2"), Name("c2"), Name("u2"), Name("s2"), true},
      {"no usage name", d, Name("t2"), Name("v2"), "", "", Name("s2"), false},
      {"a mapping nobody made", d, Name("t2"), Name("nowhere"), "", Name("u2"), Name("s2"), false},
      {"a value mapping too small", d, Name("t2"), Name("small"), "", Name("u2"), Name("s2"), false},
      {"no points per record", Dims(1, 1, 2, 3, 0), Name("t2"), Name("v2"), "", Name("u2"), Name("s2"), false},
      {"no repeats", Dims(1, 1, 2, 0, 10), Name("t2"), Name("v2"), "", Name("u2"), Name("s2"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new set for each case, so a record found after a refused Open could not come from an
    // earlier case.
    CFcsResultBuffers set;
    EXPECT_EQ(set.Open(c.dims, c.time, c.value, c.cut, c.usage, c.sections), c.opens);
    FcsRecord r;
    // Position 1 and repeat 2 are the last record of 2 x 3, so an open set must reach its end, and
    // a refused one must locate nothing.
    EXPECT_EQ(set.Locate(0, 0, 1, 2, &r), c.opens);
  }
  CFcsResultBuffers set;
  ASSERT_TRUE(set.Open(d, Name("t2"), Name("v2"), Name("c2"), Name("u2"), Name("s2")));
  set.SetLocked(true);
  // The names are complete and would open an unlocked set; the lock alone refuses them.
  EXPECT_FALSE(set.Open(d, Name("t2"), Name("v2"), "", Name("u2"), Name("s2")));
  set.Close();
  FcsRecord r;
  EXPECT_TRUE(set.Locate(0, 0, 0, 0, &r)) << "a locked set keeps its mappings";
  // The refused Open named no cut mapping, so cut data here shows that the first set is still the
  // one in place.
  EXPECT_NE(r.cutData, nullptr);
  set.SetLocked(false);
  // Unlocking alone releases nothing; the mappings go with this Close.
  set.Close();
  EXPECT_FALSE(set.Locate(0, 0, 0, 0, &r));
}

TEST(FcsResultBuffers, CutMarksDrawARectangleOverEachCutClosedAtTheTraceEnds) {
  const std::vector<double> time = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
  constexpr double o = kFcsPointNotCut, X = kFcsPointCut;
  // Cuts are a flat list of start and end times, both inclusive. The marks reach one point beyond
  // the cut on each side: 0.35 to 0.5 holds points 3 and 4, so 2 to 5 are marked. The first and
  // last points stay unmarked so that the rectangle closes: 0.0 to 0.2 holds points 0 and 1, but
  // only 1 and 2 are marked.
  struct Case {
    const char* what;
    std::vector<double> cuts;
    std::vector<double> marks;
  } cases[] = {
      {"none", {}, {o, o, o, o, o, o, o, o}},
      {"in the middle", {0.35, 0.5}, {o, o, X, X, X, X, o, o}},
      {"from before the first point", {0.0, 0.2}, {o, X, X, o, o, o, o, o}},
      {"past the last point", {0.65, 2.0}, {o, o, o, o, o, X, X, o}},
      {"after the last point", {0.9, 1.0}, {o, o, o, o, o, o, o, o}},
      {"two", {0.15, 0.2, 0.55, 0.6}, {o, X, X, o, X, X, X, o}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> marks(time.size(), 0.0);
    // The count passed is the number of times, two for each cut, not the number of cuts.
    MarkCutSections(time.data(), int32_t(time.size()), c.cuts.data(), c.cuts.size(), marks.data());
    EXPECT_EQ(marks, c.marks);
  }
}

TEST(FcsResultBuffers, TheSimulationModelDependsOnTheKindOfCorrelation) {
  // At lag 0 the curves start at (1 + T / (1 - T)) x (A1 + A2) / N.
  EXPECT_NEAR(SimulatedCorrelation(0, true, 1), (1 + 0.337061724 / (1 - 0.337061724)) / 1.677948221, 1e-9);
  // 1 + T / (1 - T) is 1 / (1 - T), here about 1.1904; divided by 1.08457 this gives about 1.0976.
  // The amplitudes add up to 1 and so do not appear.
  EXPECT_NEAR(SimulatedCorrelation(0, false, 2), (1 + 0.159929871 / (1 - 0.159929871)) / 1.084567983, 1e-9);
  EXPECT_NEAR(SimulatedCorrelation(0, false, 1), (1 + 0.452140258 / (1 - 0.452140258)) / 0.674677438, 1e-9);
  // The curve must have decayed to under a hundredth of its start, about 0.027 of 2.705, by lag
  // 0.01.
  EXPECT_LT(SimulatedCorrelation(0.01, false, 1), 0.01 * SimulatedCorrelation(0, false, 1));
}

}  // namespace
}  // namespace yrel::hardware
