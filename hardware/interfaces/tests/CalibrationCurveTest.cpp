// Calibration curves: the reduction of measured points, the file written
// and read back, the interpolation both ways and its edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hardware/interfaces/CalibrationCurve.h"

namespace yrel::hardware {
namespace {

using Point = CCalibrationCurve::Point;
using Points = std::vector<Point>;

// Gives each test a temporary folder of its own, removed with its files when the fixture goes.
class CalibrationCurveTest : public ::testing::Test {
 protected:
  CalibrationCurveTest() {
    // mkdtemp replaces the X's in place, so the pattern must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/curveXXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~CalibrationCurveTest() override { std::filesystem::remove_all(folder_); }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  // The temporary stream is destroyed at the end of the statement, which closes the file before a
  // test loads it.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
};

void ExpectPoints(const Points& actual, const Points& expected) {
  // A size mismatch ends this helper before the loop can index past the shorter list; the calling
  // test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << "point " << i;
    EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << "point " << i;
  }
}

TEST_F(CalibrationCurveTest, ReductionKeepsTheCornersTheToleranceNeeds) {
  const Points curved{{0, 0}, {10, 0.02}, {20, 1.0}, {30, 3.5}, {40, 8.0}};
  // The tolerance is a percentage of the measured y. For x 30 the line from (20, 1) to (40, 8)
  // gives 4.5 against 3.5 measured, and 1.0 / 3.5 is 28.6 %: kept at 5, dropped at 50. Result 0 is
  // a finished curve, 1 too few points and 2 too little room; with 1 and 2 the output still holds
  // the points placed so far.
  const struct Case {
    const char* what;
    Points measured;
    double tolerance;
    long room;
    int result;
    Points curve;
  } cases[] = {
      {"tight tolerance keeps all", curved, 5, 5, 0, curved},
      {"loose tolerance drops the 28.6 % point", curved, 50, 5, 0, {{0, 0}, {10, 0.02}, {20, 1.0}, {40, 8.0}}},
      {"small points are not tested", {{0, 0}, {1, 0}, {2, 0}, {3, 5}, {4, 10}}, 1, 5, 0, {{0, 0}, {2, 0}, {4, 10}}},
      {"a straight line keeps its ends", {{0, 1}, {1, 3}, {2, 5}, {3, 7}, {4, 9}}, 0.1, 5, 0, {{0, 1}, {4, 9}}},
      {"two points", {{1, 2}, {3, 4}}, 1, 2, 0, {{1, 2}, {3, 4}}},
      {"one point", {{1, 2}}, 1, 5, 1, {{1, 2}}},
      {"no room for two", {{1, 2}, {3, 4}}, 1, 1, 2, {{1, 2}}},
      {"the room runs out", curved, 5, 3, 2, {{0, 0}, {10, 0.02}, {20, 1.0}}},
      // Zero y above a negative threshold and a repeated x divide by nothing.
      {"zero y under a negative end", {{0, -1}, {1, 0}, {2, -3}, {3, -4}}, 1, 4, 0, {{0, -1}, {3, -4}}},
      {"a repeated x", {{1, 2}, {1, 5}, {1, 2}, {2, 3}}, 1, 4, 0, {{1, 2}, {1, 5}, {1, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Points out;
    EXPECT_EQ(CCalibrationCurve::Reduce(c.measured, c.tolerance, c.room, out), c.result);
    ExpectPoints(out, c.curve);
  }
}

TEST_F(CalibrationCurveTest, AMeasuredRunIsWrittenAndReadBack) {
  CCalibrationCurve run;
  // The file does not exist yet, which is no error: the call sets the name to save under and the
  // room for five measured points.
  EXPECT_EQ(run.Load(File("Line1.cal"), 5), 0);
  EXPECT_FALSE(run.IsValid());
  for (const Point& p : Points{{0, 0}, {10, 0.02}, {20, 1.0}, {30, 3.5}, {40, 8.0}}) EXPECT_TRUE(run.AddPoint(p.x, p.y));
  EXPECT_FALSE(run.AddPoint(50, 9));  // full
  EXPECT_EQ(run.ReduceAndSave(50), 0);
  EXPECT_TRUE(run.IsValid());
  double y = 0;
  EXPECT_TRUE(run.GetY(30, y));
  // The point at x 30 was dropped, so the value comes from the line between its neighbours, 1 + 7
  // * 10 / 20 = 4.5, and not from the measured 3.5. This shows that the reduced curve is in use.
  EXPECT_DOUBLE_EQ(y, 4.5);

  const std::string text = Read(File("Line1.cal"));
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("Calibration Data from: ", 0), 0u) << line;
  EXPECT_EQ(line.back(), ' ');
  EXPECT_NE(text.find("\nlinear\n4\n0.000000, 0.000000\n10.000000, 0.020000\n20.000000, 1.000000\n"
                      "40.000000, 8.000000\n\n"),
            std::string::npos)
      << text;

  CCalibrationCurve loaded;
  // Room 0 limits measuring, not loading: the four stored points still arrive.
  EXPECT_EQ(loaded.Load(File("Line1.cal"), 0), 0);
  EXPECT_TRUE(loaded.IsValid());
  EXPECT_TRUE(loaded.IsLinear());
  ExpectPoints(loaded.CurvePoints(), {{0, 0}, {10, 0.02}, {20, 1.0}, {40, 8.0}});
  EXPECT_FALSE(loaded.AddPoint(1, 1));  // loaded without room for measuring
  EXPECT_EQ(loaded.ReduceAndSave(5), 3);
}

TEST_F(CalibrationCurveTest, LoadingOutcomes) {
  Write("big.cal", "Calibration Data from: x \nlinear\n250\n1, 2\n");
  Write("curved.cal", "header\nspline\n2\n1, 2\n3, 4\n");
  // Carriage returns before the line feeds must not spoil the "linear" line or the numbers.
  Write("short.cal", "header\r\nlinear\r\n3\r\n1.5, 2.5\r\n");
  std::filesystem::create_directory(File("folder.cal"));
  CCalibrationCurve curve;
  double value = 0;
  // A refused count is itself the result. It is the declared 250 that counts, as the file holds a
  // single point line.
  EXPECT_EQ(curve.Load(File("big.cal"), 200), 250);
  EXPECT_FALSE(curve.IsValid());
  EXPECT_EQ(curve.Load(File("missing.cal"), 10), 0);
  EXPECT_FALSE(curve.GetY(1, value));
  EXPECT_FALSE(curve.GetX(1, value));
  EXPECT_EQ(curve.Load("", 10), 0);
  // A path that exists but cannot be read as a file gives -1, while a missing file or an empty
  // name gives 0.
  EXPECT_EQ(curve.Load(File("folder.cal"), 10), -1);
  // Without the "linear" line the points load but do not interpolate.
  EXPECT_EQ(curve.Load(File("curved.cal"), 10), 0);
  EXPECT_EQ(curve.CurvePoints().size(), 2u);
  EXPECT_FALSE(curve.GetY(2, value));
  // Fewer point lines than declared: the points read are the curve.
  EXPECT_EQ(curve.Load(File("short.cal"), 10), 0);
  ExpectPoints(curve.CurvePoints(), {{1.5, 2.5}});
  EXPECT_TRUE(curve.GetY(9, value));
  // A curve of one point gives that point's y for an x away from it too.
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST_F(CalibrationCurveTest, ReduceAndSaveCodes) {
  CCalibrationCurve none;
  EXPECT_EQ(none.ReduceAndSave(1), 3);
  CCalibrationCurve single;
  // An empty name still makes room for measured points.
  single.Load("", 4);
  single.AddPoint(1, 1);
  EXPECT_EQ(single.ReduceAndSave(1), 1);
  EXPECT_FALSE(single.IsValid());
  CCalibrationCurve unwritable;
  unwritable.Load(File("no/such/folder/x.cal"), 4);
  unwritable.AddPoint(0, 0);
  unwritable.AddPoint(1, 1);
  EXPECT_EQ(unwritable.ReduceAndSave(1), -1);
  EXPECT_TRUE(unwritable.IsValid());  // the new curve is used though the file failed
}

TEST_F(CalibrationCurveTest, InterpolationBothWaysAndItsEdges) {
  // Holds a repeated x (20) and a repeated y (5), the two places where a division by the
  // difference would fail.
  Write("c.cal", "h\nlinear\n5\n10, 1\n20, 3\n20, 5\n30, 5\n40, 9\n");
  CCalibrationCurve curve;
  ASSERT_EQ(curve.Load(File("c.cal"), 0), 0);
  // Outside the curve the end values hold. At the repeated x 20 the first y, 3, is taken, while 25
  // already lies on the stretch from (20, 5) to (30, 5).
  const struct {
    double x, y;
  } forward[] = {{5, 1}, {10, 1}, {15, 2}, {20, 3}, {25, 5}, {35, 7}, {50, 9}};
  for (const auto& c : forward) {
    double y = -1;
    EXPECT_TRUE(curve.GetY(c.x, y));
    EXPECT_DOUBLE_EQ(y, c.y) << "x " << c.x;
  }
  // y 4 falls on the vertical step and gives x 20; y 5 also fits the flat stretch up to 30, and
  // its lowest x is the answer.
  const struct {
    double y, x;
  } backward[] = {{0, 10}, {2, 15}, {4, 20}, {5, 20}, {7, 35}, {20, 40}};
  for (const auto& c : backward) {
    // No expected x is -1, so an output left unset shows up.
    double x = -1;
    EXPECT_TRUE(curve.GetX(c.y, x));
    EXPECT_DOUBLE_EQ(x, c.x) << "y " << c.y;
  }
  // Beyond the last y: the largest x, at least 0.
  Write("neg.cal", "h\nlinear\n2\n-5, 1\n-10, 2\n");
  ASSERT_EQ(curve.Load(File("neg.cal"), 0), 0);
  double x = -1;
  EXPECT_TRUE(curve.GetX(3, x));
  EXPECT_DOUBLE_EQ(x, 0);
}

}  // namespace
}  // namespace yrel::hardware
