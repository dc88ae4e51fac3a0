// A read-back scan driven through "Darvo.Document": the client hands the
// scan controller a free curve (Rastrion, SetScannerPositions), puts the
// session recording in scan mode "ReadBack" and starts a scan. The unit
// receives the curve as its scanners' path, sampled at equal steps along
// it, and scans it reading the scanners' positions back; a curve the
// scanners cannot follow is reported by its state and never sent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/session/tests/client/ScanShapes.h"
#include "platform/com/SafeArray.h"

namespace ReadBackScan {
namespace {

using namespace yrel::session::testing;

// The positions as the client hands them over: X, Y pairs of doubles
// (metres) in a byte array.
CComVariant PositionBytes(const std::vector<double>& xy) {
  SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, ULONG(xy.size() * sizeof(double)));
  void* at = nullptr;
  if (bytes && SUCCEEDED(SafeArrayAccessData(bytes, &at))) {
    std::memcpy(at, xy.data(), xy.size() * sizeof(double));
    SafeArrayUnaccessData(bytes);
  }
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = bytes;
  CComVariant positions(v);
  VariantClear(&v);
  return positions;
}

class ReadBackScanTest : public ScanShapesTest {
 protected:
  // A straight curve of `points` positions from (x0, y0) to (x1, y1), the
  // scan started in "ReadBack" with the track's pixel time and watched to
  // its end; the scan controller's read-back state after it.
  LONG ScanCurve(double x0, double y0, double x1, double y1, double pixelSeconds) {
    Shape({{1, 1}});
    if (HasFatalFailure()) return -1;
    CComPtr<IDispatch> track = CallObject(CallObject(recording, recording::kTracks), collection::kItem, {LONG(0)});
    EXPECT_EQ(Put(track, track::kSampleObservationTime, pixelSeconds), S_OK);
    CComPtr<IDispatch> rastrion = CallObject(session, darvo::kRastrion);
    EXPECT_TRUE(rastrion);
    if (!rastrion) return -1;
    constexpr int kPoints = 8;
    std::vector<double> xy;
    for (int i = 0; i < kPoints; ++i) {
      xy.push_back(x0 + (x1 - x0) * i / (kPoints - 1));
      xy.push_back(y0 + (y1 - y0) * i / (kPoints - 1));
    }
    EXPECT_EQ(CallLong(rastrion, oldrastrion::kSetScannerPositions, {PositionBytes(xy), LONG(kPoints)}), -1)
        << "the scan controller takes the curve";
    EXPECT_EQ(Put(recording, recording::kScanMode, "ReadBack"), S_OK);
    SimulatedBoard::Instance().ClearCommandLog();
    CComPtr<IDispatch> document = ScanToEnd();
    EXPECT_TRUE(document) << "a read-back scan runs";
    EXPECT_EQ(CallLong(session, darvo::kIsScanning), 0) << "nothing left running";
    return CallLong(rastrion, oldrastrion::kGetReadBackState);
  }

  // The flags of the unit's last scan start (C_SCAN_START).
  static uint32_t StartFlags() {
    uint32_t flags = 0;
    for (const auto& c : SimulatedBoard::Instance().CommandLog())
      if (c.Identifier() == 5) flags = c.words[1];
    return flags;
  }
};

// The path the unit scans: the curve forward, then back; centred in the
// field; X and Y in the curve's proportion (Y half of X), each moving
// steadily along it, the run-in and run-out at its ends.
TEST_F(ReadBackScanTest, AFreeCurveReachesTheUnitAsItsScannersPathAndIsScannedReadingItBack) {
  ASSERT_EQ(ScanCurve(-5e-6, -2.5e-6, 5e-6, 2.5e-6, 8e-6), 0) << "a curve the scanners can follow";
  EXPECT_TRUE(StartFlags() & 0x10) << "the unit reads the scanners back";
  const std::vector<uint32_t> path = SimulatedBoard::Instance().ScannerPath();
  ASSERT_GE(path.size(), size_t(2 * kShapeSamples)) << "a sample of the path per pixel at least, forward and back";
  ASSERT_EQ(path.size() % 2, 0u);
  const size_t S = path.size() / 2;
  for (size_t i = 0; i < S; ++i) ASSERT_EQ(path[i], path[2 * S - 1 - i]) << "the way back retraces sample " << i;
  auto X = [&](size_t i) { return double(path[i] >> 16); };
  auto Y = [&](size_t i) { return double(path[i] & 0xFFFF); };
  double minX = 4096, maxX = -1, minY = 4096, maxY = -1;
  for (size_t i = 0; i < S; ++i) {
    minX = std::min(minX, X(i)), maxX = std::max(maxX, X(i));
    minY = std::min(minY, Y(i)), maxY = std::max(maxY, Y(i));
    if (i > 0) {
      EXPECT_GE(X(i), X(i - 1)) << "X moves one way, sample " << i;
      EXPECT_GE(Y(i), Y(i - 1)) << "Y moves one way, sample " << i;
    }
  }
  EXPECT_NEAR((minX + maxX) / 2, 2047.5, 1.0) << "centred";
  EXPECT_NEAR((minY + maxY) / 2, 2047.5, 1.0) << "centred";
  ASSERT_GT(maxX - minX, 100.0) << "the curve spans the field";
  EXPECT_NEAR((maxY - minY) / (maxX - minX), 0.5, 0.01) << "the curve's proportion";
  // Equal steps along the curve in its middle: the path's speed is even.
  const size_t a = S / 4, b = S / 2, c = 3 * S / 4;
  EXPECT_NEAR(X(b) - X(a), X(c) - X(b), 2.0);
}

// A curve wider than the field is reported as outside it; the unit never
// gets it.
TEST_F(ReadBackScanTest, ACurveOutsideTheFieldIsReportedAndNotSent) {
  EXPECT_EQ(ScanCurve(-3e-3, 0.0, 3e-3, 0.0, 8e-6), 3) << "curve outside the scan field";
  EXPECT_TRUE(SimulatedBoard::Instance().ScannerPath().empty());
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace ReadBackScan
