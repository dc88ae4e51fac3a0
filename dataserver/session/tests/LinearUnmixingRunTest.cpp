// Linear unmixing as a user starts it: a lambda stack mixed in the test
// from known dye spectra (with noise, saturated and dark pixels) unmixed
// through the session's launcher, each result sample compared with a
// double-precision least-squares solution that the test computes itself
// (Householder QR of the masked system), under every option of the set;
// and the ion concentration started the same way, with and without a
// background window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/testing/CalculationTestStores.h"
#include "dataserver/calc/testing/LeastSquaresReference.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/session/tests/CalculationSession.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "platform/win/WinUser.h"

namespace linear_unmixing_run_test {

// The bands are the stack's channels, and x, y and z run over 12, 12 and 2, so each case compares
// 288 pixels.
constexpr int kBands = 16, kLines = 12, kSamples = 12, kPlanes = 2;

// Band 0 lies at 505 nm and band 15 at 655 nm. Each band reaches 5 nm to either side, so the bands
// join without gaps.
double CentreNm(int band) { return 505.0 + 10.0 * band; }
// Three dyes (and a background) as the set holds them: a value at every band centre.
double Dye(int dye, double nm) {
  // Each spectrum is a bell curve that reaches its height at its centre. Index 3 is the broad,
  // faint background, which is subtracted and never fitted.
  const double centres[] = {530, 580, 630, 560};
  const double widths[] = {18, 22, 20, 80};
  const double heights[] = {0.8, 1.0, 0.6, 0.05};
  const double u = (nm - centres[dye]) / widths[dye];
  return heights[dye] * std::exp(-0.5 * u * u);
}

// The case tables fill this by position, so the order of the fields matters. The same values steer
// the stack, the set given to the program and the reference solution, which keeps the three in
// step.
struct Options {
  const char* name;
  int type;
  bool maskOver, maskUnder, background, ignoreNeg, autoscale, residuals;
  // Window() colours this band black and Expected() leaves it out of the fit, though it still
  // counts towards the residual.
  int blackBand;  // a band shown in black, or -1
  double negativeShare;  // share of pixels with a negative-looking component
};

// The stack: known abundances mixed with the spectra, noise, some pixels saturated or dark.
struct Stack {
  int type;
  std::vector<double> values;  // [z][y][x][band], as the engine sees them (0..1)
  // The band runs fastest, then x, y and z: At(1, 2, 3, 4) reads index ((1 * 12 + 2) * 12 + 3) *
  // 16 + 4 = 2740.
  double At(int z, int y, int x, int band) const {
    return values[((static_cast<size_t>(z) * kLines + y) * kSamples + x) * kBands + band];
  }
};

// The reference matrix as the set's spectra scaled to their largest value.
std::vector<std::vector<double>> References() {
  std::vector<std::vector<double>> R(3, std::vector<double>(kBands));
  for (int k = 0; k < 3; ++k) {
    // The largest value is taken at the band centres, not at the curve's true peak. Dye 0 peaks at
    // 530 nm with 0.8, but the nearest bands, 525 and 535 nm, give about 0.77, and that becomes 1.
    double largest = 0;
    for (int b = 0; b < kBands; ++b) largest = std::max(largest, Dye(k, CentreNm(b)));
    for (int b = 0; b < kBands; ++b) R[k][b] = Dye(k, CentreNm(b)) / largest;
  }
  return R;
}

// The seed fixes the stack, so a failing pixel can be met again. The draws share one generator, so
// adding or moving one changes every pixel after it.
Stack MakeStack(const Options& o, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> share(0.0, 0.35), noise(-0.01, 0.01), unit(0.0, 1.0);
  const double full = o.type == kImageType8Bit ? 255.0 : 4095.0;
  Stack s{o.type, std::vector<double>(static_cast<size_t>(kPlanes) * kLines * kSamples * kBands)};
  const std::vector<std::vector<double>> R = References();
  for (int z = 0; z < kPlanes; ++z)
    for (int y = 0; y < kLines; ++y)
      for (int x = 0; x < kSamples; ++x) {
        double a[3] = {share(random), share(random), share(random)};
        // With one dye absent, the noise can push its fitted share below zero, which is what the
        // handling of negative components needs to be exercised.
        if (unit(random) < o.negativeShare) a[random() % 3] = 0;
        const bool saturate = unit(random) < 0.1, dark = unit(random) < 0.05;
        for (int b = 0; b < kBands; ++b) {
          double v = (o.background ? Dye(3, CentreNm(b)) : 0.0) + noise(random);
          for (int k = 0; k < 3; ++k) v += a[k] * R[k][b];
          // Saturated pixels lose every third band and dark ones every second. A pixel can be
          // both, and then the dark value wins where they meet, in bands 3, 9 and 15, because it
          // is assigned last.
          if (saturate && b % 3 == 0) v = 1.0;
          if (dark && b % 2 == 1) v = 0.0;
          // The value is rounded to a whole sample and scaled back, so that the reference works on
          // exactly what the image can hold: 0.5 in 8 bits becomes 128 / 255, not 0.5. The clamp
          // catches noise below 0 and sums above 1.
          const double sample = std::floor(std::clamp(v, 0.0, 1.0) * full + 0.5);
          s.values[((static_cast<size_t>(z) * kLines + y) * kSamples + x) * kBands + b] = sample / full;
        }
      }
  return s;
}

// The coefficients of one pixel: the masks, the background and the refits without negative components.
std::vector<double> Expected(const Options& o, const Stack& s, const std::vector<std::vector<double>>& R, int z,
                             int y, int px, bool clip) {
  std::vector<double> x(kBands);
  std::vector<bool> use(kBands);
  for (int b = 0; b < kBands; ++b) {
    x[b] = s.At(z, y, px, b);
    // The masks look at the raw value, so they must come before the background is subtracted. In 8
    // bits they drop just 255 and 0, since 254 / 255 is 0.996 and 1 / 255 is 0.004. In 12 bits
    // they drop samples from 4091 up and from 4 down.
    use[b] = (!o.maskOver || x[b] < 0.999) && (!o.maskUnder || x[b] > 0.001) && b != o.blackBand;
    if (o.background) x[b] -= Dye(3, CentreNm(b));
  }
  std::vector<bool> component(3, true);
  std::vector<double> a(3, 0.0);
  // Each pass fits the components still in play. If negative ones are to be ignored, the most
  // negative is removed and the rest are fitted again: a fit of 0.3, -0.02, -0.05 drops only the
  // third. One component goes per pass, so there are at most three.
  for (;;) {
    std::vector<int> used;
    for (int k = 0; k < 3; ++k)
      if (component[k]) used.push_back(k);
    std::vector<std::vector<double>> A;
    std::vector<double> rhs;
    for (int b = 0; b < kBands; ++b)
      if (use[b]) {
        // A masked band loses its whole equation and a removed dye its column, so the system
        // shrinks in both directions.
        std::vector<double> row;
        for (int k : used) row.push_back(R[k][b]);
        A.push_back(row);
        rhs.push_back(x[b]);
      }
    const std::vector<double> fit = calctest::LeastSquares(A, rhs, static_cast<int>(used.size()));
    // Clearing all three first leaves a removed component at 0, and a negative one too, even when
    // no refit is asked for.
    std::fill(a.begin(), a.end(), 0.0);
    int worst = -1;
    double lowest = 0;
    for (size_t i = 0; i < used.size(); ++i) {
      const double v = fit[i];
      if (v < 0) {
        if (v < lowest) lowest = v, worst = used[i];
      } else {
        // The upper limit is left off for autoscale, which needs the true size of the coefficients
        // to find the largest.
        a[used[i]] = clip ? std::min(v, 1.0) : v;
      }
    }
    if (!o.ignoreNeg || worst < 0) break;
    component[worst] = false;
    // If the last component was negative as well, the pixel keeps three zeros; going on would fit
    // a system without columns.
    if (std::find(component.begin(), component.end(), true) == component.end()) break;
  }
  // The residual is the largest deviation in any band, masked ones included, between the pixel
  // less its background and the mix of the final coefficients. It uses them after clipping and
  // zeroing and is itself limited to 1.
  if (o.residuals) {
    double r = 0;
    for (int b = 0; b < kBands; ++b) {
      double f = 0;
      for (int k = 0; k < 3; ++k) f += R[k][b] * a[k];
      r = std::max(r, std::fabs(f - x[b]));
    }
    a.push_back(std::min(r, 1.0));
  }
  return a;
}

class LinearUnmixingRunTest : public ::testing::Test, protected CalculationSession {
 protected:
  void SetUp() override {
    // The engine is shared by the whole process, so the one found here is put back in TearDown.
    previous = InstallImageCalculationEngine();
    RegisterImageWindowViews();
    // A fatal failure inside a helper returns from the helper alone; this wrapper makes it end
    // SetUp too.
    ASSERT_NO_FATAL_FAILURE(OpenSession());
  }
  void TearDown() override {
    // The session closes first, while the engine and the view factory that its windows may use are
    // still installed.
    CloseSession();
    CImageWindowPart::SetFactory(nullptr);
    SetImageCalculationEngine(previous);
  }
  // Waits until the window has no job left, pumping messages meanwhile, and drains the queue once
  // more for those posted as the job ended. A null window passes straight through, so a refused
  // start can be handed in unchecked. There is no time limit.
  static CRecordingDocument* Finished(CRecordingDocument* window) {
    MSG msg;
    while (window && window->GetCurrentScanJob()) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      std::this_thread::yield();
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return window;
  }
  CRecordingDocument* Window(const Stack& s, int blackBand) {
    CRecordingDocument* window =
        operations->MakeNewImageDocument(kSamples, kLines, kPlanes, 1, kBands, s.type, 0, FALSE);
    EXPECT_NE(window, nullptr);
    if (!window) return nullptr;
    window->SetTitle("Lambda");
    CImageDataStore* store = window->PeekMainStore();
    const double full = s.type == kImageType8Bit ? 255.0 : 4095.0;
    // Multiplying by full scale undoes the division in MakeStack, and rounding removes the
    // floating-point error, so 128 / 255 is stored as exactly 128.
    calctest::Fill(store, [&](int c, int, int z, int y, int x) { return std::round(s.At(z, y, x, c) * full); });
    store->SetSpectral(TRUE);
    CChannelColorTable* colours = nullptr;
    if (store->GetChannelColorTable(&colours) && colours) {
      for (int b = 0; b < kBands; ++b) {
        colours->SetChannelColor(b, b == blackBand ? 0 : 0x00FF00);
        // The detection ranges are what ties a channel to the dyes' wavelengths. They are stored
        // in metres, so band 0 covers 500e-9 to 510e-9.
        store->SetDetectionRange(b, (CentreNm(b) - 5) * 1e-9, (CentreNm(b) + 5) * 1e-9);
      }
      // Gives back the use of the table that GetChannelColorTable handed out.
      colours->DropUse();
    }
    return window;
  }
  // Slots 0..2 the dyes at every band centre, slot 3 the background.
  static CSpectralDcvParameters Set(const Options& o) {
    CSpectralDcvParameters set;
    for (int k = 0; k < 4; ++k) {
      SpectralDcvChannel& slot = *set.Channel(k);
      // The background's slot is filled in every case but enabled only when a background is to be
      // subtracted.
      slot.enabled = k < 3 || o.background;
      slot.dye.Format("Dye%d", k);
      for (int b = 0; b < kBands; ++b) {
        slot.wavelengths.push_back(CentreNm(b) * 1e-9);
        slot.intensities.push_back(Dye(k, CentreNm(b)));
      }
    }
    set.SetAskForBackground(o.background);
    set.SetBackground(3);
    set.SetMaskOverexposured(o.maskUnder);  // the keys are crossed
    set.SetMaskUnderexposured(o.maskOver);
    set.SetIgnoreNeg(o.ignoreNeg);
    set.SetAutoscale(o.autoscale);
    set.SetResiduals(o.residuals);
    // Extraction stays off so that the components come from the slots' spectra; the channel name
    // test turns it on for one case.
    set.SetAce(FALSE);
    return set;
  }
  IImageCalculationEngine* previous = nullptr;
};


TEST_F(LinearUnmixingRunTest, EveryPixelIsTheLeastSquaresMixOfTheDyesUnderEachOption) {
  const Options cases[] = {
      {"plain 8-bit", kImageType8Bit, false, false, false, false, false, false, -1, 0.0},
      {"plain 12-bit", kImageType12Bit, false, false, false, false, false, false, -1, 0.0},
      {"exposure masks, a full matrix cache", kImageType8Bit, true, true, false, false, false, false, -1, 0.0},
      {"over-exposure only", kImageType12Bit, true, false, false, false, false, false, -1, 0.0},
      {"under-exposure only", kImageType8Bit, false, true, false, false, false, false, -1, 0.0},
      {"a black band", kImageType12Bit, false, false, false, false, false, false, 7, 0.0},
      {"background", kImageType12Bit, false, false, true, false, false, false, -1, 0.0},
      {"ignore negative", kImageType8Bit, true, true, false, true, false, false, -1, 0.5},
      {"autoscale", kImageType12Bit, false, false, false, false, true, false, -1, 0.0},
      {"residual", kImageType8Bit, true, false, false, false, false, true, 3, 0.0},
      {"everything", kImageType12Bit, true, true, true, true, true, true, 5, 0.3},
  };
  const std::vector<std::vector<double>> R = References();
  unsigned seed = 11;
  for (const Options& o : cases) {
    SCOPED_TRACE(o.name);
    // Each case gets a seed of its own and so a different stack, while the sequence stays the same
    // from run to run.
    const Stack stack = MakeStack(o, seed++);
    CRecordingDocument* source = Window(stack, o.blackBand);
    ASSERT_NE(source, nullptr);
    CSpectralDcvParameters set = Set(o);
    CCalculationDescriptor d;
    // An 8-bit destination is asked for even when the source has 12 bits; the check on the data
    // type below shows that the source's width prevails.
    d.DestinationKind = kDestinationNew8Bit;
    d.Source1 = source->GetHandleId();
    CRecordingDocument* result = Finished(operations->StartLinearUnmixing(d, set));
    ASSERT_NE(result, nullptr);
    CImageDataStore* out = result->PeekMainStore();
    const CImageGeometry g = out->GetGeometry();
    // The background never adds a channel; only the residual does, as the fourth.
    ASSERT_EQ(g.m_nChannels, o.residuals ? 4u : 3u);
    ASSERT_EQ(g.m_nPlanes, static_cast<DWORD>(kPlanes));
    EXPECT_EQ(g.GetChannelDataType(0), o.type) << "the result takes the source's sample width";
    EXPECT_FALSE(out->GetUnmixingBlock().empty()) << "the result carries its set";
    for (int k = 0; k < 3; ++k) {
      double weighted = 0, total = 0;
      // The label is the mean of the band centres weighted by the dye's intensity there. It is
      // computed in metres and lies near, but not exactly at, the spectrum's centre.
      for (int b = 0; b < kBands; ++b) weighted += Dye(k, CentreNm(b)) * CentreNm(b) * 1e-9, total += Dye(k, CentreNm(b));
      double start = 0, end = 0;
      out->GetDetectionRange(k, start, end);
      EXPECT_NEAR(start, weighted / total, 1e-15) << "component " << k << " is labelled with its dye's mean wavelength";
    }
    const double full = o.type == kImageType8Bit ? 255.0 : 4095.0;
    // Autoscale: each component's largest coefficient over the stack becomes full scale.
    std::vector<double> largest(3, 0.0);
    // The scale depends on every pixel of both planes, so a complete pass over the stack has to
    // come before the first comparison.
    if (o.autoscale)
      for (int z = 0; z < kPlanes; ++z)
        for (int y = 0; y < kLines; ++y)
          for (int x = 0; x < kSamples; ++x) {
            const std::vector<double> a = Expected(o, stack, R, z, y, x, false);
            for (int k = 0; k < 3; ++k) largest[k] = std::max(largest[k], a[k]);
          }
    // Every sample off by more than one step is counted, but only the first four are reported in
    // detail, which keeps a wholly wrong result readable.
    int mismatches = 0;
    for (int z = 0; z < kPlanes; ++z)
      for (int y = 0; y < kLines; ++y)
        for (int x = 0; x < kSamples; ++x) {
          std::vector<double> a = Expected(o, stack, R, z, y, x, !o.autoscale);
          // Only the three dyes are rescaled; the residual, at index 3, keeps its own scale. A
          // component that is practically zero everywhere is left alone to avoid dividing by
          // nothing.
          for (int k = 0; k < 3 && o.autoscale; ++k) a[k] = largest[k] > 1e-20 ? a[k] / largest[k] : a[k];
          for (size_t k = 0; k < a.size(); ++k) {
            // Coefficients are cut down to a whole sample, unlike the source samples, which
            // MakeStack rounds: 0.5 in 8 bits is expected as 127.
            const double want = std::floor(a[k] * full);
            const double got = calctest::Sample(out, static_cast<int>(k), 0, z, y, x);
            // A coefficient on a step may land on either side of it.
            if (std::fabs(got - want) > 1.0 && ++mismatches < 5)
              ADD_FAILURE() << "channel " << k << " at " << x << "," << y << "," << z << ": " << got << " not "
                            << want;
          }
        }
    EXPECT_EQ(mismatches, 0);
    if (o.autoscale)
      for (int k = 0; k < 3; ++k) {
        double top = 0;
        for (int z = 0; z < kPlanes; ++z)
          for (int y = 0; y < kLines; ++y)
            for (int x = 0; x < kSamples; ++x) top = std::max(top, calctest::Sample(out, k, 0, z, y, x));
        // One step below full scale is accepted because a largest coefficient that comes out a
        // hair under 1 is cut down to the sample below.
        EXPECT_GE(top, full - 1) << "component " << k;
      }
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(LinearUnmixingRunTest, SpectraThatCoverNoBandAreRefusedWithTheirMessage) {
  const Options o{"plain", kImageType8Bit, false, false, false, false, false, false, -1, 0.0};
  const Stack stack = MakeStack(o, 3);
  CRecordingDocument* source = Window(stack, -1);
  ASSERT_NE(source, nullptr);
  CSpectralDcvParameters set = Set(o);
  // The second dye lies wholly beyond the stack's bands.
  for (double& w : set.Channel(1)->wavelengths) w += 400e-9;
  // The shift of 400 nm puts the dye's wavelengths at 905 to 1055 nm, while the stack ends at 660
  // nm, so no band can take a value from it.
  CCalculationDescriptor d;
  d.DestinationKind = kDestinationNew8Bit;
  d.Source1 = source->GetHandleId();
  // The returned window isn't checked, as the refusal is judged by its message alone.
  Finished(operations->StartLinearUnmixing(d, set));
  const std::vector<std::string> boxes = Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find("Invalid parameters for linear unmixing."), std::string::npos) << boxes.back();
}

// The result's channels as the set names them: each dye that gives a
// component in slot order, in its colour, its name cut to 6 characters; the
// residual white and named "Resid"; extracted components take the defaults.
TEST_F(LinearUnmixingRunTest, TheResultChannelsTakeTheirDyesNamesAndColoursAndTheResidualIsWhite) {
  struct Case {
    const char* what;
    bool background, residuals, ace, slot1Off;
    std::vector<std::string> names;
    // The values are COLORREFs with red in the lowest byte, so 0x0000FF is red and 0x0080FF
    // orange.
    std::vector<int> colours;
  } cases[] = {
      {"three dyes and the residual", false, true, false, false,
       {"Fluore", "Rhodam", "Cy5", "Resid"}, {0x00FF00, 0x0080FF, 0x0000FF, 0xFFFFFF}},
      {"a background dye gives no channel", true, false, false, false,
       {"Fluore", "Rhodam", "Cy5"}, {0x00FF00, 0x0080FF, 0x0000FF}},
      {"a disabled slot is left out", false, true, false, true, {"Fluore", "Cy5", "Resid"}, {0x00FF00, 0x0000FF, 0xFFFFFF}},
      {"extracted components", false, false, true, false, {"Ch1", "Ch2"}, {0x0000FF, 0x00FF00}},
  };
  const char* dyes[] = {"Fluorescein", "Rhodamine B", "Cy5", "Autofluorescence"};
  const int colours[] = {0x00FF00, 0x0080FF, 0x0000FF, 0x808080};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Options o{"names", kImageType8Bit, false, false, c.background, false, false, c.residuals, -1, 0.0};
    const Stack stack = MakeStack(o, 5);
    CRecordingDocument* source = Window(stack, -1);
    ASSERT_NE(source, nullptr);
    CSpectralDcvParameters set = Set(o);
    for (int k = 0; k < 4; ++k) {
      set.Channel(k)->dye.Assign(dyes[k]);
      set.SetColor(k, static_cast<COLORREF>(colours[k]));
    }
    // Switching off the middle slot shows that the later dye moves up: Cy5 then names channel 1
    // instead of leaving a gap.
    set.Channel(1)->enabled = !c.slot1Off;
    set.SetAce(c.ace);
    // The number is set in every case, but only the one with extraction gives two channels for it.
    set.SetAceNumberChannels(2);
    CCalculationDescriptor d;
    d.DestinationKind = kDestinationNew8Bit;
    d.Source1 = source->GetHandleId();
    CRecordingDocument* result = Finished(operations->StartLinearUnmixing(d, set));
    ASSERT_NE(result, nullptr);
    CImageDataStore* out = result->PeekMainStore();
    // This has to be fatal, because the loop below reads as many channels as there are names.
    ASSERT_EQ(out->GetGeometry().m_nChannels, c.names.size());
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(out->GetChannelColorTable(&table) && table);
    for (size_t k = 0; k < c.names.size(); ++k) {
      CSafeString name;
      table->GetChannelName(name, static_cast<int>(k));
      EXPECT_EQ(std::string(name), c.names[k]) << "channel " << k;
      EXPECT_EQ(table->GetChannelColor(static_cast<int>(k)), c.colours[k]) << "channel " << k;
    }
    table->DropUse();
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(LinearUnmixingRunTest, IonConcentrationConvertsTheFirstSourceWithOrWithoutABackgroundWindow) {
  auto window = [&](int type, double offset) {
    CRecordingDocument* w = operations->MakeNewImageDocument(kSamples, kLines, 1, 1, 1, type, 0, FALSE);
    EXPECT_NE(w, nullptr);
    // Both windows have the same slope and differ only in their offset, so subtracting one from
    // the other leaves 15 at every pixel.
    if (w) calctest::Fill(w->PeekMainStore(), [offset](int, int, int, int y, int x) { return offset + 9 * x + y; });
    return w;
  };
  CRecordingDocument* cells = window(kImageType12Bit, 20);
  CRecordingDocument* dark = window(kImageType12Bit, 5);
  ASSERT_TRUE(cells && dark);
  using P = CIonConcentrationParameters;
  P set;
  set.Set(P::kSingleFmin, 0), set.Set(P::kSingleFmax, 255), set.Set(P::kSingleKd, 1);
  set.Set(P::kMinConc, 0), set.Set(P::kMaxConc, 3);
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "less the background" : "no background window");
    set.Set(P::kBackground, background);
    CCalculationDescriptor d;
    d.DestinationKind = kDestinationNew12Bit;
    d.Source1 = cells->GetHandleId();
    // A handle of 0 stands for no second window, matching the background option set just above.
    d.Source2 = background ? dark->GetHandleId() : 0;
    CRecordingDocument* result = Finished(operations->StartIonConcentration(d, set));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Boxes().empty());
    CImageDataStore* out = result->PeekMainStore();
    EXPECT_DOUBLE_EQ(out->GetIntensityFactor(0), 3e-6) << "the channel spans 0 to 3 micromolar";
    for (int y = 0; y < kLines; ++y)
      for (int x = 0; x < kSamples; ++x) {
        const double v = 20 + 9 * x + y - (background ? 5 + 9 * x + y : 0);
        // This is Kd * (v - Fmin) / (Fmax - v) with Kd 1 and Fmin 0, divided by the range of 3.
        // With the background v is 15: 15 / 240 / 3 = 0.0208, times 4095 is 85.3, so 85 is
        // expected. Without it the first pixel has v = 20 and gives 116.
        const double r = v <= 255 - 1e-10 ? v / (255 - v) / 3 : 0.0;
        // A value on a step may land on either side of it.
        EXPECT_NEAR(calctest::Sample(out, 0, 0, 0, y, x), r > 1 ? 4095 : std::floor(std::max(r, 0.0) * 4095), 1.0)
            << x << "," << y;
      }
  }
}

TEST_F(LinearUnmixingRunTest, ARatiometricDyeDividesTheFirstSourcesTwoChosenChannels) {
  // Channel 0 the numerator; channels 1 and 2 two candidate denominators.
  CRecordingDocument* cells = operations->MakeNewImageDocument(kSamples, kLines, 1, 1, 3, kImageType12Bit, 0, FALSE);
  ASSERT_NE(cells, nullptr);
  // The first entry is never read, because channel 0 holds the ramp; it keeps the index equal to
  // the channel number.
  const double denominators[3] = {0, 100, 50};
  calctest::Fill(cells->PeekMainStore(),
                 [&](int c, int, int, int, int x) { return c == 0 ? 400 + 8 * x : denominators[c]; });
  using P = CIonConcentrationParameters;
  P set;
  set.Set(P::kRatio, 1), set.Set(P::kFit, 3), set.Set(P::kImage, 0), set.Set(P::kBackground, 0);
  set.Set(P::kMinConc, 0), set.Set(P::kMaxConc, 16);
  struct Case {
    int second;  // the first source's second channel
  } cases[] = {{2}, {1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("denominator channel " + std::to_string(c.second));
    CCalculationDescriptor d;
    d.DestinationKind = kDestinationNew12Bit;
    d.Source1 = cells->GetHandleId();
    d.Source1Channel = 0;
    d.Source1SecondChannel = c.second;
    // Naming the other candidate here exposes a run that takes its denominator from the wrong
    // field. At x = 0 channel 2 gives 400 / 50 / 16 = 0.5, a sample of 2047, whereas channel 1
    // gives 0.25 and 1023.
    d.Source2Channel = 3 - c.second;  // the other one, a channel of no second source
    CRecordingDocument* result = Finished(operations->StartIonConcentration(d, set));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(Boxes().empty());
    for (int x = 0; x < kSamples; ++x) {
      const double r = (400 + 8 * x) / denominators[c.second] / 16;
      // The samples don't depend on y, so a single row, here row 3, stands for the whole image.
      EXPECT_NEAR(calctest::Sample(result->PeekMainStore(), 0, 0, 0, 3, x), std::floor(r * 4095), 1.0) << x;
    }
  }
}

}  // namespace linear_unmixing_run_test
