// The lambda calculations (through the process's installed factory, so a
// replacement passes the same cases), the wavelength colours and the worker
// that runs them: stale results are dropped, a result in use is not
// replaced and a failing request leaves the worker serving the next.
#include "dataserver/calc/LambdaCalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/calc/testing/RecordingLambdaCalculation.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

constexpr int kChannels = 3, kLines = 2, kSamples = 4;
// Centre wavelengths of the three bands, in metres.
constexpr double kCentres[kChannels] = {500e-9, 600e-9, 700e-9};

// Sample value of channel c at (plane, line, sample): a different channel
// is brightest at every sample of plane 1; plane 0 is dark but for channel 2.
BYTE Value(int c, int plane, int y, int x) {
  if (plane == 0) return c == 2 ? static_cast<BYTE>(10 + x) : 0;
  // Indexed by line, sample, channel. The rows include a dark pixel, a three-way tie at 7 and a
  // near tie of 64 against 65, where a wrong comparison would pick another channel.
  static const BYTE rows[kLines][kSamples][kChannels] = {
      {{255, 0, 0}, {0, 255, 9}, {1, 2, 255}, {128, 0, 0}},
      {{0, 0, 0}, {7, 7, 7}, {3, 200, 100}, {0, 64, 65}}};
  return rows[y][x][c];
}

// The caller owns the returned store and has to release it, which the tests leave to a
// StoreHolder.
CImageDataStore* MakeLambdaStack(int planes) {
  auto* store = new CImageDataStore;
  std::vector<int> types(kChannels, kImageType8Bit);
  EXPECT_TRUE(store->Allocate(kChannels, 1, planes, kLines, kSamples, types.data(), 0, nullptr));
  store->SetSpectral(TRUE);
  for (int c = 0; c < kChannels; ++c) {
    // Each band reaches 5 nm to either side of its centre, 495 to 505 nm for channel 0, so the
    // middle of the range gives back the wavelength whose colour the tests expect.
    store->SetDetectionRange(c, kCentres[c] - 5e-9, kCentres[c] + 5e-9);
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < kLines; ++y) {
        std::vector<BYTE> line(kSamples);
        for (int x = 0; x < kSamples; ++x) line[x] = Value(c, z, y, x);
        EXPECT_TRUE(store->WriteLine(c, 0, z, y, kSamples, kImageType8Bit, line.data()));
      }
  }
  return store;
}

// The results here are all 8-bit.
int ReadAt(CImageDataStore* store, int c, int y, int x) {
  // The whole line is read and one sample picked from it. Plane and time are fixed at 0 because a
  // result holds just the calculated plane, whichever plane of the source that was.
  std::vector<BYTE> line(kSamples);
  EXPECT_TRUE(store->ReadLine(c, 0, 0, y, kSamples, kImageType8Bit, line.data()));
  return line[x];
}

// Releases its store at the end of the scope, also when an ASSERT leaves the test early. It must
// not be copied, as both copies would release the same store; a null store is skipped.
struct StoreHolder {
  CImageDataStore* store;
  ~StoreHolder() {
    if (store) store->Release();
  }
};

}  // namespace

TEST(WavelengthColor, TheTableHoldsItsRowsAndIsBlackOutsideThem) {
  // The last row, 488.99 nm, expects exactly the colour of 488 nm: a fraction of a nanometre is
  // dropped. Blending towards the 500 nm colour would already have raised green above 183.
  struct Row {
    double nm;
    int red, green, blue;
  } rows[] = {{173, 0, 0, 1},     {300, 4, 0, 12},    {400, 34, 0, 90},    {450, 80, 0, 255},  {470, 0, 65, 255},
              {488, 0, 183, 255}, {500, 0, 241, 222}, {520, 0, 255, 133},  {543, 73, 255, 0},  {580, 245, 232, 0},
              {600, 255, 128, 0}, {620, 255, 0, 65},  {633, 255, 0, 94},   {650, 232, 0, 97},  {700, 132, 0, 58},
              {800, 40, 0, 17},   {1000, 3, 0, 1},    {1113, 1, 0, 0},     {488.99, 0, 183, 255}};
  for (const Row& r : rows) EXPECT_EQ(WavelengthColor(r.nm * 1e-9), RGB(r.red, r.green, r.blue)) << r.nm;
  // The table's ends are sharp: 173 and 1113 nm have colours above, while 172.9 and 1114 nm are
  // black.
  for (double nm : {172.9, 1114.0, -5.0}) EXPECT_EQ(WavelengthColor(nm * 1e-9), 0u) << nm;
  // Every ordered comparison with NaN is false, so a test for "too small or too large" alone would
  // let it through to the table lookup.
  EXPECT_EQ(WavelengthColor(std::nan("")), 0u);
  // Between two rows every component moves monotonically from one to the other.
  const COLORREF mid = WavelengthColor(494e-9);
  // 494 nm lies halfway between 488 nm, (0, 183, 255), and 500 nm, (0, 241, 222). Red is 0 at both
  // ends and must stay there; green and blue must lie strictly between theirs, with no exact value
  // demanded.
  EXPECT_EQ(GetRValue(mid), 0);
  EXPECT_GT(GetGValue(mid), 183);
  EXPECT_LT(GetGValue(mid), 241);
  EXPECT_LT(GetBValue(mid), 255);
  EXPECT_GT(GetBValue(mid), 222);
}

TEST(WavelengthColor, TheBarRunsFromTheFirstToTheLastWavelength) {
  // Three runs of 256 bytes, not triples: red starts at 0, green at 256 and blue at 512, so entry
  // i is spread over i, 256 + i and 512 + i.
  BYTE table[768];
  BuildWavelengthBar(450e-9, 650e-9, table);
  EXPECT_EQ(RGB(table[0], table[256], table[512]), WavelengthColor(450e-9));
  EXPECT_EQ(RGB(table[255], table[511], table[767]), WavelengthColor(650e-9));
  // With equal ends the range has no width, and a step or division based on that width must not
  // spoil the 256 entries. The ASSERT in the loop stops at the first wrong one instead of
  // reporting them all.
  BuildWavelengthBar(520e-9, 520e-9, table);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(RGB(table[i], table[256 + i], table[512 + i]), WavelengthColor(520e-9)) << "equal ends: one colour, " << i;
}

TEST(LambdaCalculation, TheMaximumAndTheCodeTakeTheBrightestChannel) {
  // Plane 1 is the one calculated. It would show at once if plane 0 were used instead, since that
  // has nothing above 13.
  StoreHolder source{MakeLambdaStack(2)};
  StoreHolder maximum{new CImageDataStore}, code{new CImageDataStore};
  ASSERT_TRUE(MakeLambdaCalculation(LambdaResult::kMaximum)->Calculate(source.store, 1, 0, maximum.store, nullptr));
  ASSERT_TRUE(MakeLambdaCalculation(LambdaResult::kColorCode)->Calculate(source.store, 1, 0, code.store, nullptr));
  EXPECT_EQ(maximum.store->GetGeometry().m_nChannels, 1u);
  EXPECT_EQ(maximum.store->GetGeometry().GetChannelDataType(0), kImageType8Bit) << "the source's type";
  ASSERT_EQ(code.store->GetGeometry().m_nChannels, 3u);
  for (int y = 0; y < kLines; ++y)
    for (int x = 0; x < kSamples; ++x) {
      SCOPED_TRACE(testing::Message() << "sample " << x << ", line " << y);
      int brightest = 0;
      // The strict comparison keeps the earlier channel on a tie: at {7, 7, 7} channel 0 stays the
      // brightest and its 500 nm colour is expected.
      for (int c = 1; c < kChannels; ++c)
        if (Value(c, 1, y, x) > Value(brightest, 1, y, x)) brightest = c;
      const int intensity = Value(brightest, 1, y, x);
      EXPECT_EQ(ReadAt(maximum.store, 0, y, x), intensity);
      const COLORREF colour = WavelengthColor(kCentres[brightest]);
      const int expected[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
      // The colour is scaled by intensity / 256 and rounded down. At 128 in channel 0, (0, 241,
      // 222) becomes (0, 120, 111). Full intensity does not quite reach the full colour: 255 * 255
      // >> 8 is 254.
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ReadAt(code.store, k, y, x), (expected[k] * intensity) >> 8) << "component " << k;
    }
}

TEST(LambdaCalculation, TheCodeFollowsTheShownChannelsTheWidthAndTheScanKind) {
  // Expected colours are worked out by hand. For 200 at 488 nm, 183 * 200 >> 8 is 142 and 255 *
  // 200 >> 8 is 199. With twelve bits, 183 * 4000 >> 12 is 178 and 255 * 4000 >> 12 is 249.
  struct Case {
    const char* what;
    int type, kind, blackChannel;
    std::vector<int> values;  // one pixel's channels
    COLORREF colour;          // of the pixel, as the result holds it
  } cases[] = {
      {"200 at 488 nm", kImageType8Bit, 0, -1, {200, 100, 0}, RGB(0, 142, 199)},
      {"ties go to the earlier channel", kImageType8Bit, 0, -1, {50, 200, 200}, RGB(199, 100, 0)},
      {"a black channel never wins", kImageType8Bit, 0, 0, {250, 100, 0}, RGB(99, 50, 0)},
      {"twelve bits shift by twelve", kImageType12Bit, 0, -1, {4000, 100, 0}, RGB(0, 178, 249)},
      {"an x-z scan", kImageType8Bit, 1, -1, {200, 100, 0}, RGB(0, 142, 199)},
      {"dark everywhere", kImageType12Bit, 0, -1, {0, 0, 0}, RGB(0, 0, 0)},
  };
  // 1200 nm lies beyond the colour table and is black there. In the tie case channels 1 and 2 both
  // hold 200, so choosing the later one would give a black pixel instead of the 600 nm colour.
  const double centres[3] = {488e-9, 600e-9, 1200e-9};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Kind 1 has one line in each of its three planes, so its picture extends over the planes.
    // That is why the result below keeps all three although plane 1 is asked for, while kind 0
    // gives one plane of two lines.
    const int planes = 3, lines = c.kind == 1 ? 1 : 2;
    StoreHolder source{new CImageDataStore};
    std::vector<int> types(3, c.type);
    ASSERT_TRUE(source.store->Allocate(3, 1, planes, lines, 2, types.data(), 0, nullptr));
    source.store->SetImageKind(c.kind);
    source.store->SetVoxelSize(1e-7, 2e-7, 3e-7);
    CChannelColorTable* colours = nullptr;
    ASSERT_TRUE(source.store->GetChannelColorTable(&colours) && colours);
    for (int ch = 0; ch < 3; ++ch) {
      source.store->SetDetectionRange(ch, centres[ch] - 1e-9, centres[ch] + 1e-9);
      // Colour 0 is what takes a channel out of the contest; the others are white, which shows
      // that the result takes its hue from the wavelength and not from this table.
      colours->SetChannelColor(ch, ch == c.blackChannel ? 0 : 0xFFFFFF);
      for (int z = 0; z < planes; ++z)
        for (int y = 0; y < lines; ++y) {
          const WORD v = static_cast<WORD>(c.values[static_cast<size_t>(ch)]);
          const WORD words[2] = {v, v};
          const BYTE bytes[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v)};
          // The store takes bytes for 8-bit data and words for 12-bit. The cast gives both arms of
          // the conditional a common pointer type, which BYTE and WORD pointers do not have.
          ASSERT_TRUE(source.store->WriteLine(ch, 0, z, y, 2, c.type, c.type == kImageType8Bit ? static_cast<const void*>(bytes) : words));
        }
    }
    // Gives back the use obtained from GetChannelColorTable, after the last colour is set.
    colours->DropUse();
    StoreHolder code{new CImageDataStore};
    CProgressThread progress;
    ASSERT_TRUE(CalculateLambdaCode(source.store, 1, 0, code.store, &progress));
    const CImageGeometry g = code.store->GetGeometry();
    EXPECT_EQ(g.m_nPlanes, c.kind == 1 ? 3u : 1u) << "an x-z scan is pictured whole";
    EXPECT_EQ(g.m_nLines, static_cast<DWORD>(lines));
    EXPECT_EQ(code.store->GetImageKind(), c.kind == 1 ? 1 : 0);
    EXPECT_DOUBLE_EQ(code.store->GetVoxelSizeZ(), 3e-7);
    EXPECT_NEAR(progress.GetProgress(), 1.0, 1e-12) << "the progress ends at the whole";
    // The item counts from 0 along whatever the picture extends over: planes for an x-z scan,
    // ending at 2, and lines otherwise, ending at 1.
    EXPECT_EQ(progress.m_currentItem, c.kind == 1 ? planes - 1 : lines - 1) << "the last line worked on";
    for (int z = 0; z < static_cast<int>(g.m_nPlanes); ++z) {
      BYTE rgb[3][2];
      for (int k = 0; k < 3; ++k) ASSERT_TRUE(code.store->ReadLine(k, 0, z, 0, 2, kImageType8Bit, rgb[k]));
      // Sample 1 is the last of the line, so a loop that stops one sample short is noticed.
      EXPECT_EQ(RGB(rgb[0][1], rgb[1][1], rgb[2][1]), c.colour) << "plane " << z;
    }
    StoreHolder maximum{new CImageDataStore};
    ASSERT_TRUE(CalculateLambdaMaximum(source.store, 1, 0, maximum.store));
    int largest = 0;
    // The maximum has to leave out the black channel just as the colour code does: with {250, 100,
    // 0} and channel 0 black it is 100, not 250.
    for (int ch = 0; ch < 3; ++ch)
      if (ch != c.blackChannel) largest = std::max(largest, c.values[static_cast<size_t>(ch)]);
    WORD value = 0;
    ASSERT_TRUE(ReadResultSample(maximum.store, 0, 0, 1, &value));
    EXPECT_EQ(value, largest);
  }
}

TEST(LambdaCalculation, ChannelZeroDecidesTheSampleWidth) {
  // An 8- or 12-bit channel 0 needs every channel alike; channel 0 of
  // another width gives a dark picture and no failure.
  struct Case {
    const char* what;
    int first, second;
    BOOL answer;
  } cases[] = {
      {"8 then 12 bits", kImageType8Bit, kImageType12Bit, FALSE},
      {"12 then 8 bits", kImageType12Bit, kImageType8Bit, FALSE},
      {"8 then 16 bits", kImageType8Bit, kImageType16Bit, FALSE},
      {"16 then 8 bits", kImageType16Bit, kImageType8Bit, TRUE},
      {"16 bits throughout", kImageType16Bit, kImageType16Bit, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreHolder mixed{new CImageDataStore};
    const int types[2] = {c.first, c.second};
    ASSERT_TRUE(mixed.store->Allocate(2, 1, 1, 1, 2, types, 0, nullptr));
    for (int ch = 0; ch < 2; ++ch) {
      // Both channels are centred on 488 nm, which has a colour in the table, and hold 200. A
      // black result therefore cannot come from the wavelength or from dark data.
      mixed.store->SetDetectionRange(ch, 487e-9, 489e-9);
      const BYTE bytes[2] = {200, 200};
      const WORD words[2] = {200, 200};
      ASSERT_TRUE(mixed.store->WriteLine(ch, 0, 0, 0, 2, types[ch],
                                         types[ch] == kImageType8Bit ? static_cast<const void*>(bytes) : words));
    }
    StoreHolder code{new CImageDataStore}, maximum{new CImageDataStore};
    EXPECT_EQ(CalculateLambdaCode(mixed.store, 0, 0, code.store), c.answer);
    EXPECT_EQ(CalculateLambdaMaximum(mixed.store, 0, 0, maximum.store), c.answer);
    // After a refusal nothing is asked of the result stores; only the cases answered TRUE have a
    // picture to look at.
    if (!c.answer) continue;
    BYTE rgb[3][2] = {};
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(code.store->ReadLine(k, 0, 0, 0, 2, kImageType8Bit, rgb[k]));
    EXPECT_EQ(RGB(rgb[0][0], rgb[1][0], rgb[2][0]), RGB(0, 0, 0)) << "nothing is computed";
    // Starts at 1 so that the 0 expected below must have come from the store.
    WORD value = 1;
    ASSERT_TRUE(ReadResultSample(maximum.store, 0, 0, 0, &value));
    EXPECT_EQ(value, 0);
  }
}

TEST(LambdaCalculation, PositionsOutsideTheStackAndEmptyStoresFail) {
  StoreHolder source{MakeLambdaStack(2)}, empty{new CImageDataStore};
  // The stack has two planes and one time point, so plane 2 and time 1 are the first positions
  // outside it.
  struct Case {
    const char* name;
    CImageDataStore* store;
    int plane, time;
  } cases[] = {{"plane past the end", source.store, 2, 0}, {"negative plane", source.store, -1, 0},
               {"time past the end", source.store, 0, 1}, {"no data", empty.store, 0, 0}};
  for (LambdaResult kind : {LambdaResult::kMaximum, LambdaResult::kColorCode})
    for (const Case& c : cases) {
      // A new store for each attempt, so that HasData can only reflect this call. A failure must
      // leave it empty, or a caller could take an unfinished picture for a result.
      StoreHolder result{new CImageDataStore};
      EXPECT_FALSE(MakeLambdaCalculation(kind)->Calculate(c.store, c.plane, c.time, result.store, nullptr)) << c.name;
      EXPECT_FALSE(result.store->HasData()) << c.name;
    }
}

// Runs a worker on a recorded calculation that can be held at a gate or made to throw. The tests
// call ProcessRequest themselves, directly or on a thread of their own, and so decide when a
// request is taken up. The recorder is a member and thus exists before SetUp asks the factory for
// the worker's calculation.
class LambdaWorkerTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    worker_ = new CLambdaWorker(MakeLambdaCalculation(LambdaResult::kMaximum));
  }
  void TearDown() override {
    // The worker goes before the source its requests name, and both go before the base fixture's
    // TearDown.
    worker_->Release();
    source_.store->Release();
    // The holder's destructor runs after TearDown and would otherwise release the store a second
    // time.
    source_.store = nullptr;
    ReportingTest::TearDown();
  }
  // The maximum at sample 0 of line 0 of the result, -1 without one.
  int ShownValue() {
    // A lock is held only if a result came back, so the unlock depends on it too. The samples are
    // bytes, so -1 cannot be mistaken for one.
    CImageDataStore* result = worker_->LockResult();
    const int value = result ? ReadAt(result, 0, 0, 0) : -1;
    if (result) worker_->UnlockResult();
    return value;
  }
  std::string ProgressText() {
    CSafeString text;
    worker_->GetProgressText(text);
    return static_cast<const char*>(text);
  }
  RecordingLambdaCalculations calculations_;
  CLambdaWorker* worker_ = nullptr;
  StoreHolder source_{MakeLambdaStack(2)};
};

TEST_F(LambdaWorkerTest, ARequestReplacedDuringItsCalculationIsNeverShown) {
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), 255);
  EXPECT_EQ(ProgressText(), "");

  // The gate is closed before the thread starts, so the second calculation is sure to be still
  // under way when the next request arrives.
  calculations_.CloseGate();
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  EXPECT_EQ(ShownValue(), -1) << "a request invalidates the result";
  std::thread running([this] { worker_->ProcessRequest(); });
  // The count includes the finished first request, so 2 means the second calculation has begun.
  // Without this wait the plane could change before the thread took up the old request, and
  // nothing would be overtaken.
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  worker_->SetRequest(nullptr, source_.store, 0, 0);  // the plane changes meanwhile
  calculations_.OpenGate();
  running.join();
  EXPECT_EQ(ShownValue(), -1) << "the result of plane 1 is stale";
  EXPECT_EQ(ProgressText(), "Calculating") << "the newer request is still to come";
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), 10) << "plane 0";
  // Equal serials mean that the newest request has been answered, not merely some request.
  EXPECT_EQ(worker_->GetDoneSerial(), worker_->GetRequestSerial());
  const auto requests = calculations_.Requests();
  // The overtaken calculation ran as well: two requests for plane 1 and one for plane 0. Only its
  // result was dropped.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].plane, 0);
}

TEST_F(LambdaWorkerTest, AResultInUseIsReplacedOnlyOnceItIsLetGo) {
  worker_->SetRequest(nullptr, source_.store, 0, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  // The lock is kept across the next request and its calculation, as a view would do that is still
  // drawing the old result.
  CImageDataStore* held = worker_->LockResult();
  ASSERT_NE(held, nullptr);
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  std::thread running([this] { worker_->ProcessRequest(); });
  // The second calculation is reached while the result is still locked, so a reader holds up only
  // the replacement and not the computing.
  ASSERT_TRUE(calculations_.WaitForRequests(2));
  EXPECT_EQ(ReadAt(held, 0, 0, 0), 10) << "the held result is untouched while the next is computed";
  // This has to come before the join: the thread cannot put its new result in place while the old
  // one is locked, and joining first could wait forever.
  worker_->UnlockResult();
  running.join();
  EXPECT_EQ(ShownValue(), 255);
}

TEST_F(LambdaWorkerTest, TheViewIsToldWhenACalculationEndsAlsoWithoutAResult) {
  // A real window is needed because the worker posts its messages to a handle, and PeekMessage
  // below fetches them for that handle.
  HWND view = ::CreateWindowEx(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  // Takes the waiting WM_COMMAND messages off the queue, so each check sees only what was posted
  // since the one before. PeekMessage reads the calling thread's queue, so this must run on the
  // thread that created the window.
  auto posted = [view] {
    std::vector<WPARAM> codes;
    MSG m{};
    while (::PeekMessage(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) codes.push_back(m.wParam);
    return codes;
  };
  const std::vector<WPARAM> once{CLockedWorkerThread::kResultReady}, none;
  worker_->SetRequest(view, source_.store, 1, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(posted(), once) << "a result";
  EXPECT_EQ(ShownValue(), 255);

  worker_->SetRequest(view, source_.store, 5, 0);  // outside the stack: the calculation fails
  // The answer is TRUE although the calculation fails: it says that a request was handled, not
  // that there is a result.
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(posted(), once) << "a failed calculation";
  EXPECT_EQ(ShownValue(), -1);

  calculations_.CloseGate();
  worker_->SetRequest(view, source_.store, 1, 0);
  std::thread running([this] { worker_->ProcessRequest(); });
  // Three counts the success, the failure and this one, so the request outside the stack did reach
  // the calculation and was refused there.
  ASSERT_TRUE(calculations_.WaitForRequests(3));
  worker_->SetRequest(view, source_.store, 0, 0);
  calculations_.OpenGate();
  running.join();
  // The view hears of an overtaken calculation too, so the message does not promise a result;
  // LockResult may still return none.
  EXPECT_EQ(posted(), once) << "an overtaken calculation";
  EXPECT_EQ(ShownValue(), -1);

  // No new request is needed here: the one for plane 0, which overtook the last calculation, is
  // still waiting and is the one that throws.
  calculations_.ThrowOnce();
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(posted(), none) << "a thrown calculation is reported, not posted";
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u);
  ::DestroyWindow(view);
}

TEST_F(LambdaWorkerTest, AFailingRequestFailsAloneAndClearsItsProgress) {
  calculations_.ThrowOnce();
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  // The exception must not leave ProcessRequest, which still answers TRUE; otherwise one bad
  // request would end the thread that serves the later ones.
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), -1);
  // The text has to be cleared on the failing path too, or the view would go on showing a
  // calculation that has ended.
  EXPECT_EQ(ProgressText(), "");
  EXPECT_EQ(yrel::platform::TakeUiCalls().size(), 1u) << "the failure is reported";
  worker_->SetRequest(nullptr, source_.store, 1, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  EXPECT_EQ(ShownValue(), 255) << "the next request is served";
  // A request outside the stack fails quietly and leaves no result.
  worker_->SetRequest(nullptr, source_.store, 5, 0);
  ASSERT_TRUE(worker_->ProcessRequest());
  // The 255 of the request before must be gone as well: a failure does not bring back or keep an
  // older result.
  EXPECT_EQ(ShownValue(), -1);
}
