// A client's view of the FCS measurement controller: the parameter store
// and its range messages by vtable and by DISPID, and a measurement of two
// chambers of known samples read back from the shared result buffers and
// fitted, with its raw data files, progress and time left.
#include "hardware/tests/FcsClientFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>

namespace yrel::fcsclient {
namespace {

// Each row is read, put and read again by DISPID on the same controller, so a row's initial value
// also shows that no earlier put has disturbed it. The vtable getters then read two of the values
// back.
TEST_F(FcsControllerClientTest, TheStoreAnswersByVtableAndByDispidWithItsDefaults) {
  // get before put: the getter of each plain property in DISPID order.
  struct Case {
    DISPID id;
    // The comparison is by variant type as well as value, so a LONG 0 does not match a double 0.0
    // and each entry must name the exact type the server returns. In the last row both values are
    // 0, so it shows only that the put is accepted.
    CComVariant initial, put;
  } cases[] = {
      {1, CComVariant(LONG(0)), CComVariant(LONG(2))},           {2, CComVariant(0.0), CComVariant(1.5)},
      {3, CComVariant(0.0), CComVariant(2.5)},         {4, CComVariant(LONG(0)), CComVariant(LONG(3))},
      {5, CComVariant(false), CComVariant(true)},      {6, CComVariant(0.0), CComVariant(60.0)},
      {7, CComVariant(LONG(0)), CComVariant(LONG(4))},           {8, CComVariant(LONG(0)), CComVariant(LONG(2))},
      {9, CComVariant(false), CComVariant(true)},      {16, CComVariant(0.0), CComVariant(0.001)},
      {18, CComVariant(LONG(0)), CComVariant(LONG(8))},          {22, CComVariant(false), CComVariant(true)},
      {110, CComVariant(LONG(13)), CComVariant(LONG(9))},        {111, CComVariant(LONG(20)), CComVariant(LONG(21))},
      {112, CComVariant(LONG(18)), CComVariant(LONG(17))},       {113, CComVariant(LONG(20)), CComVariant(LONG(19))},
      {114, CComVariant(false), CComVariant(true)},    {122, CComVariant(LONG(1)), CComVariant(LONG(2))},
      {123, CComVariant(false), CComVariant(true)},    {127, CComVariant(LONG(0)), CComVariant(LONG(0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Get(c.id), c.initial);
    Put(c.id, {c.put});
    EXPECT_EQ(Get(c.id), c.put);
  }
  // The vtable sees what the dispatch put, and flags read back as TRUE.
  LONG rows = 0;
  // Both results start at 0, so a getter that returned without writing would fail the checks
  // below.
  VARIANT_BOOL kinetics = 0;
  fcs->get_CarrierRows(&rows);
  fcs->get_Kinetics(&kinetics);
  // This is the 8 put through DISPID 18, a value no other row uses, so the two ways in are shown
  // to share one store.
  EXPECT_EQ(rows, 8);
  EXPECT_EQ(kinetics, VARIANT_TRUE);
  EXPECT_EQ(fcs->get_WorkingDirection(nullptr), E_INVALIDARG);
  // Take pumps the message queue before it reads the file, and SetUp skipped the lines of the
  // boot, so only what this test caused can appear here.
  EXPECT_TRUE(log.Take().empty());
}

// A getter whose result pointer is missing answers E_INVALIDARG and does
// nothing else: it neither reports nor writes the other results.
TEST_F(FcsControllerClientTest, GettersWithAMissingResultAnswerInvalidArgumentAndDoNothingElse) {
  // No getter here would answer -7, so a result that still holds it was not written.
  double minimum = -7, maximum = -7, resolution = -7;
  EXPECT_EQ(fcs->GetStageStepRange(&minimum, nullptr, &resolution), E_INVALIDARG);
  // Between them the two calls leave out the second and then the first pointer. A getter that
  // wrote its results in order and stopped at the missing one would already have changed minimum
  // in the first call.
  EXPECT_EQ(fcs->GetStageStepRange(nullptr, &maximum, &resolution), E_INVALIDARG);
  EXPECT_EQ(minimum, -7);
  EXPECT_EQ(maximum, -7);
  EXPECT_EQ(resolution, -7);
  LONG kinetic = -7, position = -7, repeat = -7;
  double progress = -7;
  // The missing pointer stands third, after two good ones, so every pointer has to be checked
  // before the first result is written.
  EXPECT_EQ(fcs->GetMeasureProgress(&kinetic, &position, nullptr, &progress), E_INVALIDARG);
  EXPECT_EQ(kinetic, -7);
  EXPECT_EQ(position, -7);
  EXPECT_EQ(progress, -7);
  EXPECT_TRUE(log.Take().empty());
  // With every result given, the idle controller answers its progress.
  EXPECT_EQ(fcs->GetMeasureProgress(&kinetic, &position, &repeat, &progress), S_OK);
  // The -7 from above has become 0, which shows that this call did write.
  EXPECT_EQ(progress, 0.0);
}

// The detectors, pinholes and attenuator of DescribeBeamPath stay the same throughout. Each case
// replaces the two splitters, the second detector's emission filter and the collimator, then asks
// IsHardwareOk and reads the log.
TEST_F(FcsControllerClientTest, TheUnitHasTheSplittersFiltersAndCollimatorsOfTheDemonstrationBeamPaths) {
  DescribeBeamPath();
  struct Case {
    const char *mainSplitter, *dichroic, *emission2, *collimator;
    // The answer of IsHardwareOk, kept apart from the message because the two do not always go
    // together: a missing collimator makes the answer false, while an unknown splitter is logged
    // and the answer stays true.
    bool ok;
    const char* logged;  // the error log's complaint, or null
  };
  const Case cases[] = {
      {"MBS 514", "Mirror", "BP 530-600", "FCS_COLL_VIS", true, nullptr},
      {"MBS 633", "Plate", "LP 650", "FCS_COLL_VIS", true, nullptr},
      {"MBS 488/633", "DBS 635", "BP 505-550", "FCS_COLL_VIS", true, nullptr},
      {"MBS 458", "Mirror", "BP 505-530", "FCS_COLL_VIS", true, nullptr},
      {"MBS 488", "NFT 635", "LP 560", "FCS Collimator", true, nullptr},
      // A collimator the unit lacks, a splitter its wheel lacks.
      {"MBS 514", "Mirror", "BP 530-600", "FCS_COLL_IR", false, "Collimator FCS_COLL_IR is inaccessible"},
      {"MBS 999", "Mirror", "BP 530-600", "FCS_COLL_VIS", true, "Beam splitter FCS_MBS has no splitter MBS 999"},
  };
  // Drops whatever the description of the beam path logged, so the first case sees only its own
  // messages.
  log.Skip();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mainSplitter) + " / " + c.dichroic + " / " + c.emission2 + " / " + c.collimator);
    // DescribeBeamPath made one splitter. The count has to be raised before index 1 is put, or
    // that put would be out of range.
    ASSERT_EQ(fcs->put_BeamSplitterCount(2), S_OK);
    fcs->put_BeamSplitterFilterSet(0, CComBSTR(u"FCS_MBS"));
    fcs->put_BeamSplitterFilter(0, CComBSTR(c.mainSplitter));
    fcs->put_BeamSplitterFilterSet(1, CComBSTR(u"FCS_DBS"));
    fcs->put_BeamSplitterFilter(1, CComBSTR(c.dichroic));
    fcs->put_DetectorFilterName(1, CComBSTR(c.emission2));
    fcs->put_CollimatorName(0, CComBSTR(c.collimator));
    fcs->put_CollimatorPosition(0, 1000);
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(fcs->IsHardwareOk(&ok), S_OK);
    EXPECT_EQ(ok != VARIANT_FALSE, c.ok);
    const std::vector<std::string> messages = log.Take();
    // Only these two wordings count as a complaint, so other messages do not fail a good case. For
    // a bad case the exact line is looked up as well.
    const bool complained = std::any_of(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.find("has no") != std::string::npos || m.find("inaccessible") != std::string::npos;
    });
    EXPECT_EQ(complained, c.logged != nullptr);
    if (c.logged) EXPECT_NE(std::find(messages.begin(), messages.end(), c.logged), messages.end());
  }
}

// No count is put before the table runs, so index 5 lies outside every list. The second half grows
// the attenuator list to three records and checks what refused and accepted changes leave in it.
TEST_F(FcsControllerClientTest, ListsReportTheirRangeMessagesAndKeepTheirRecords) {
  struct Case {
    DISPID id;
    VARTYPE type;
    const char* request;  // the get's message for index 5, none: no message
    // The put's message for index 5; null where the put is expected to stay silent.
    const char* set;
  } cases[] = {
      {47, VT_BSTR, "Pinhole name request out of range", "Set pinhole name out of range"},
      {48, VT_R8, "Pinhole diameter request out of range", "Set pinhole diameter out of range"},
      {49, VT_R8, "Pinhole X-position request out of range", "Set pinhole x-position out of range"},
      {52, VT_BSTR, "Filterset request out of range", "Set filterset position out of range"},
      {53, VT_BSTR, "Filtername request out of range", "Set filtername out of range"},
      {54, VT_R8, "Attenuator wavelength request out of range", "Set attenuator wavelength out of range"},
      {55, VT_R8, "Attenuator power request out of range", "Set attenuator power out of range"},
      {56, VT_BOOL, "Attenuator acquire request out of range", "Set attenuator acquire out of range"},
      {57, VT_BSTR, "Beam splitter filter set request out of range", "Set beam splitter filter set out of range"},
      {59, VT_BSTR, "Collimator name request out of range", "Set collimator name out of range"},
      {60, VT_I4, "Collimator position request out of range", "Set collimator position out of range"},
      {61, VT_I4, "Correlation channel A request out of range", "Correlation channel A out of range"},
      {81, VT_BSTR, nullptr, "Set channel filterset position out of range"},
      {126, VT_R8, "Attenuator power request out of range", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const bool text = c.type == VT_BSTR;
    // Invoke expects S_OK, so a bad index is not a failed call: the caller gets an empty value of
    // the property's own type, and only the log tells of the mistake.
    CComVariant value = Get(c.id, {CComVariant(LONG(5))});
    EXPECT_EQ(value.vt, c.type);
    if (text) EXPECT_EQ(value, CComVariant(u"")) << "an empty string";
    else EXPECT_TRUE(SUCCEEDED(value.ChangeType(VT_R8)) && value.dblVal == 0.0) << "0";
    // The index comes first and the value last; Invoke reverses them, which puts the value where a
    // property put's named argument belongs. The numeric and flag properties are all given the
    // double 0.5, and the call must still succeed.
    Put(c.id, {CComVariant(LONG(5)), text ? CComVariant(u"x") : CComVariant(0.5)});
    // The get ran before the put, so its message comes first. The whole list is compared, so an
    // extra or repeated message fails too.
    std::vector<std::string> want;
    if (c.request) want.push_back(c.request);
    if (c.set) want.push_back(c.set);
    EXPECT_EQ(log.Take(), want);
  }
  // Counts: growing, shrinking from the end, a negative count refused.
  ASSERT_EQ(fcs->put_AttenuatorCount(3), S_OK);
  // Index 2 is the last of the three records. It is the one that must outlive the refused count
  // and be gone after the list shrinks to one.
  fcs->put_AttenuatorWavelength(2, 633e-9);
  fcs->put_AttenuatorAqcuire(0, VARIANT_TRUE);
  fcs->put_AttenuatorCount(-1);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Low on memory 2"});
  LONG count = 0;
  fcs->get_AttenuatorCount(&count);
  EXPECT_EQ(count, 3) << "a refused count keeps the list";
  double wavelength = 0;
  fcs->get_AttenuatorWavelength(2, &wavelength);
  EXPECT_EQ(wavelength, 633e-9);
  VARIANT_BOOL acquire = 0;
  fcs->get_AttenuatorAqcuire(0, &acquire);
  // VARIANT_TRUE is -1, so a client that compares this flag with VARIANT_TRUE would take it for
  // false. Compare with VARIANT_FALSE instead.
  EXPECT_EQ(acquire, 1) << "the stored 1, not TRUE";
  // Relative powers are fractions: outside 0..1 they are refused with their
  // message and the stored power stays; the high bleach power's bad index
  // goes unsaid.
  fcs->put_AttenuatorRelativePower(0, 0.25);
  // The two powers of the record get different values, 0.25 and 0.5, so a put that landed in the
  // wrong one would show below.
  fcs->put_AttenuatorRelativeHighBleachPower(0, 0.5);
  EXPECT_EQ(log.Take(), std::vector<std::string>{});
  for (const double given : {1.5, -0.1}) {
    SCOPED_TRACE(given);
    fcs->put_AttenuatorRelativePower(0, given);
    fcs->put_AttenuatorRelativeHighBleachPower(0, given);
    // Both properties report with the same text, hence the same line twice, one for each put.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Set attenuator power out of range", "Set attenuator power out of range"}));
    double power = 0, high = 0;
    fcs->get_AttenuatorRelativePower(0, &power);
    fcs->get_AttenuatorRelativeHighBleachPower(0, &high);
    EXPECT_EQ(power, 0.25);
    EXPECT_EQ(high, 0.5);
  }
  // Index 3 is the first past the three records, and 0.5 is a valid fraction, so the index alone
  // is at fault.
  fcs->put_AttenuatorRelativeHighBleachPower(3, 0.5);
  EXPECT_EQ(log.Take(), std::vector<std::string>{});
  fcs->put_AttenuatorCount(1);
  fcs->get_AttenuatorWavelength(2, &wavelength);
  // The variable still held 633e-9 from the read above, so the 0 shows that a refused get clears
  // its result instead of leaving it.
  EXPECT_EQ(wavelength, 0.0);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Attenuator wavelength request out of range"});
  // A refused correlation channel still drives the channel filters; the
  // detector count -1 reports its message.
  fcs->put_DetectorCount(-1);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Low on memory 1"});
  // Names of the hardware: a step DAC, the additional filter wheels, the piezo stage.
  VARIANT_BOOL dac = 0, wheels = 0;
  fcs->IsStepDAC(&dac);
  fcs->IsAdditionalLaserShutter(&wheels);
  EXPECT_EQ(dac, 1);
  EXPECT_EQ(wheels, 1);
  // 7 is neither of the answers, which lets the checks tell three outcomes apart: 1 for a stage
  // that is there, 0 for an unknown name, and 7 for a result left unwritten.
  SHORT stage = 7;
  fcs->IsStage(CComBSTR(u"StageP"), &stage);
  EXPECT_EQ(stage, 1);
  VARIANT_BOOL done = 0;
  fcs->SetUsePiezo(VARIANT_FALSE, &done);
  stage = 7;
  fcs->IsStage(CComBSTR(u"StageP"), &stage);
  // With the piezo switched off the call writes nothing for this name, so a caller has to set the
  // result before asking. An unknown name does write its 0, as the next call shows.
  EXPECT_EQ(stage, 7) << "left as the caller set it";
  fcs->IsStage(CComBSTR(u"Nowhere"), &stage);
  EXPECT_EQ(stage, 0);
}

// Two chambers of known samples, three repeats each, auto-correlations of
// both detectors and their cross-correlation: each repeat's curve read from
// the shared buffers and fitted gives its chamber's particle number and
// diffusion time.
TEST_F(FcsControllerClientTest, AMeasurementOfTwoChambersGivesBackTheirParticleNumbersAndDiffusionTimes) {
  FcsSample samples[2];
  samples[0].meanNumber = 2;
  samples[0].diffusionTime = 100e-6;
  samples[0].countRate = 200e3;
  samples[0].background[0] = 1000;
  samples[0].background[1] = 2000;
  samples[0].seed = 11;
  // The copy has to follow the settings above: chamber 1 takes over the backgrounds and every
  // default, and then differs in number, diffusion time, rate and seed.
  samples[1] = samples[0];
  samples[1].meanNumber = 5;
  samples[1].diffusionTime = 250e-6;
  samples[1].countRate = 400e3;
  samples[1].seed = 12;
  // The chambers at 100 and 300 micrometres: 0.1 micrometre steps.
  SimulatedBoard::Instance().SetFcsPlaces({{1000, 0, 50, samples[0]}, {3000, 0, 50, samples[1]}});
  Unpaced();
  DescribeBeamPath();
  // Channel B of 0 asks for the autocorrelation of channel A. The order of this list is the
  // channel index of the correlation buffers and must match the pairs table used by the checks.
  Correlations({{1, 0}, {2, 0}, {1, 2}});
  fcs->put_StageSpeedIndex(2);
  fcs->put_CarrierRows(1);
  fcs->put_CarrierColumns(2);
  // The carrier must land on the simulated places. The first chamber is at 100 um, which is 1000
  // steps of 0.1 um; the column gap of 200 um puts the second at 300 um, or 3000 steps.
  fcs->put_CarrierReferencePositionX(100e-6);
  fcs->put_CarrierReferencePositionY(0);
  fcs->put_CarrierColumnGap(200e-6);
  VARIANT_BOOL use[2] = {VARIANT_TRUE, VARIANT_TRUE};
  fcs->SetSampleDistribution(2, use);
  const int repeats = 3;
  const double measureTime = 3.0;
  fcs->put_MeasureTime(measureTime);
  fcs->put_MeasureRepeatCount(repeats);
  LONG size = 0;
  // The controller names the number of points a curve needs. The same size goes into the mapping
  // and into SetCorrelationBuffer, so both sides compute the same record offsets.
  fcs->GetCorrelationBufferSize(&size);
  ASSERT_GT(size, 50);
  SharedSet correlation("fcs/correlation", Dims(3, 1, 2, repeats, size), false);
  // Here a channel is a detector, so there are two, against three correlations above. Only the
  // count rate has a CutData array, since only its Set call takes a name for one.
  SharedSet rate("fcs/rate", Dims(2, 1, 2, repeats, 500), true);
  SharedSet histogram("fcs/histogram", Dims(2, 1, 2, repeats, 200), false);
  SharedSet density("fcs/density", Dims(2, 1, 2, repeats, 200), false);
  VARIANT_BOOL ok = VARIANT_FALSE;
  // The controller gets the names of the mappings, not pointers. The dimensions repeat those of
  // the SharedSet, because a different count on either side would move every record after the
  // first.
  ASSERT_EQ(fcs->SetCorrelationBuffer(3, 1, 2, repeats, size, correlation.Name("Time"), correlation.Name("Value"),
                                      correlation.Name("Usage"), correlation.Name("CutSections"), &ok),
            S_OK);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fcs->SetCountRateBuffer(2, 1, 2, repeats, 500, rate.Name("Time"), rate.Name("Value"), rate.Name("CutData"),
                                    rate.Name("Usage"), rate.Name("CutSections"), &ok),
            S_OK);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fcs->SetCountRateHistogramBuffer(2, 1, 2, repeats, 200, histogram.Name("Time"), histogram.Name("Value"),
                                             histogram.Name("Usage"), histogram.Name("CutSections"), &ok),
            S_OK);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fcs->SetPulseDensityHistogramBuffer(2, 1, 2, repeats, 200, density.Name("Time"), density.Name("Value"),
                                                density.Name("Usage"), density.Name("CutSections"), &ok),
            S_OK);
  ASSERT_TRUE(ok);
  const fs::path raw = fs::path(yrel::testing::TestHome()) / "Raw";
  fs::create_directories(raw);
  fcs->SetRawDataSaveParams(6, CComBSTR(u"Chamber"), CComBSTR(raw.string().c_str()));
  double total = 0;
  fcs->GetTotalTime(&total);
  // Two chambers of three repeats at 3 s make 18 s of pure measuring; moving and other overhead
  // may only add to it.
  EXPECT_GE(total, 2 * repeats * measureTime);
  ASSERT_EQ(fcs->StartMeasure(&ok), S_OK);
  ASSERT_TRUE(ok) << ::testing::PrintToString(log.Take());
  double leftAtStart = -1, progressSeen = 0;
  Follow(std::chrono::seconds(180), [&] {
    double left = 0, progress = 0;
    LONG kinetic = 0, position = 0, repeat = 0;
    fcs->GetTimeLeft(&left);
    // Keeps the first estimate above zero, and -1 means none was seen yet, so polls that still
    // answer 0 are passed over.
    if (leftAtStart < 0 && left > 0) leftAtStart = left;
    fcs->GetMeasureProgress(&kinetic, &position, &repeat, &progress);
    // The polls come at least 150 ms apart and may miss the end of the run, so the highest value
    // seen is kept and only half way is demanded of it.
    progressSeen = std::max(progressSeen, progress);
  });
  EXPECT_EQ(log.Take(), std::vector<std::string>());
  EXPECT_GT(leftAtStart, 0);
  EXPECT_GT(progressSeen, 0.5);
  double left = -1;
  fcs->GetTimeLeft(&left);
  EXPECT_EQ(left, 0) << "no run";

  // Fits of every repeat of every correlation.
  CComPtr<IDEZArezadirid> correlator;
  ASSERT_EQ(correlator.CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER), S_OK);
  // Results go out through pointers because the ASSERT macros return from the function they stand
  // in, which must therefore be void. A fresh fit object for each curve keeps one fit's end values
  // from becoming the next one's start.
  auto fit = [&](const std::vector<double>& lags, const std::vector<double>& curve, double structure, double* n,
                 double* tau) {
    CComPtr<ICorrFit> f;
    ASSERT_EQ(correlator->GetICorrFit(&f), S_OK);
    ASSERT_EQ(f->Init(1), S_OK);
    IParameter *pn = nullptr, *ps = nullptr, *pf = nullptr, *pt = nullptr;
    ASSERT_EQ(f->GetMainParameterInterface(&pn, &ps, nullptr, nullptr), S_OK);
    ASSERT_EQ(f->GetComponentParameterInterface(0, &pf, &pt), S_OK);
    // Releases the parameter once it is set up, so each pointer may be passed here only once and
    // not used afterwards.
    auto set = [](IParameter* p, double min, double v, double max, PARAMETER_TYPE type) {
      p->SetMinValue(min);
      p->SetValue(v);
      p->SetMaxValue(max);
      p->SetType(type);
      p->Release();
    };
    set(pn, 0.01, 1, 1000, P_FREE);
    set(ps, 1, structure, 20, P_FIXED);
    set(pf, 0, 1, 1, P_FREE);
    set(pt, 1e-6, 1e-4, 1, P_FREE);
    // The lags below the sample's time step (5 us) are left out.
    std::vector<double> weights(lags.size());
    // A weight of 0 takes a point out of the fit while the three arrays keep their common length:
    // a lag of 2 us gets 0, one of 10 us gets 1.
    for (size_t i = 0; i < lags.size(); ++i) weights[i] = lags[i] >= 5e-6 ? 1.0 : 0.0;
    ASSERT_EQ(f->SetCorrelData(const_cast<double*>(lags.data()), const_cast<double*>(curve.data()), weights.data(),
                               ULONG(lags.size())),
              S_OK);
    ASSERT_EQ(f->StartFit(), S_OK);
    double s = 0, fraction = 0;
    ASSERT_EQ(f->GetMainValueParameter(n, &s, nullptr, nullptr), S_OK);
    ASSERT_EQ(f->GetComponentValueParameter(0, &fraction, tau), S_OK);
  };
  // The part of a detector's counts that comes from molecules and not from background. With an
  // even split, chamber 0 gives detector 1 100000 of 101000 counts, a share of 0.990.
  auto share = [](const FcsSample& s, int detector) {
    const double molecules = s.countRate * (detector == 1 ? s.splitRatio : 1 - s.splitRatio);
    return molecules / (molecules + s.background[detector - 1]);
  };
  const int pairs[3][2] = {{1, 1}, {2, 2}, {1, 2}};
  for (int p = 0; p < 2; ++p) {
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(::testing::Message() << "chamber " << p << ", correlation " << j);
      std::vector<double> n(repeats), tau(repeats);
      for (int q = 0; q < repeats; ++q) {
        ASSERT_GT(correlation.Usage(j, 0, p, q), 50);
        fit(correlation.Array("Time", j, 0, p, q), correlation.Array("Value", j, 0, p, q), samples[p].structure, &n[q],
            &tau[q]);
      }
      auto check = [&](const std::vector<double>& v, double want, const char* what) {
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
        double q = 0;
        for (double x : v) q += (x - mean) * (x - mean);
        // The standard error of the mean, which needs at least two repeats. For 1.9, 2.0 and 2.1
        // the squares sum to 0.02 and the error is 0.058; three of them are 0.17, so for a wanted
        // 2 the 10 % limit of 0.2 applies.
        const double se = std::sqrt(q / (v.size() - 1) / v.size());
        // Three standard errors of the repeats, and at least 10 % for the
        // simulation's own limits (its time step and closed box).
        EXPECT_NEAR(mean, want, std::max(3 * se, 0.1 * want)) << what << " se " << se;
      };
      // Background that is not correlated lowers a curve's amplitude by the product of both
      // shares, and the fit reads that as more particles. With an even split, detector 1 in
      // chamber 0 should give 2 / (0.990 * 0.990), about 2.04. The diffusion time is not affected
      // and is compared directly.
      const double apparent = samples[p].meanNumber / (share(samples[p], pairs[j][0]) * share(samples[p], pairs[j][1]));
      check(n, apparent, "particle number");
      check(tau, samples[p].diffusionTime, "diffusion time");
    }
  }
  // Each detector's trace and histograms: the channel index is the detector.
  for (int p = 0; p < 2; ++p)
    for (int c = 0; c < 2; ++c) {
      SCOPED_TRACE(::testing::Message() << "chamber " << p << ", detector " << c + 1);
      const std::vector<double> trace = rate.Array("Value", c, 0, p, 1);
      ASSERT_GT(trace.size(), 10u);
      const double mean = std::accumulate(trace.begin(), trace.end(), 0.0) / trace.size();
      // Each detector sees half of the molecules' rate plus its own background: 200000 / 2 + 1000
      // = 101000 per second for detector 1 in chamber 0.
      const double want = samples[p].countRate / 2 + samples[p].background[c];
      EXPECT_NEAR(mean, want, 0.15 * want) << "counts per second";
      const std::vector<double> cuts = rate.Array("CutData", c, 0, p, 1);
      ASSERT_EQ(cuts.size(), trace.size());
      EXPECT_EQ(cuts.front(), kFcsPointNotCut) << "no cuts without the automatic cut";
      EXPECT_GT(histogram.Usage(c, 0, p, 1), 0);
      EXPECT_GT(density.Usage(c, 0, p, 1), 0);
      // The pulse-density bins are whole numbers of pulses per 200 us
      // interval, given per second: exact multiples of 5000.
      const std::vector<double> pulses = density.Array("Time", c, 0, p, 1);
      ASSERT_GT(pulses.size(), 1u);
      // Without a bin above zero, a list of zeros would pass the check for multiples below.
      EXPECT_GT(pulses.back(), 0);
      // Three pulses in 200 us are 15000 per second and come back unchanged; 12500 would round to
      // 15000 and fail. Whole multiples of this size are exact in a double, so no tolerance is
      // needed.
      for (double perSecond : pulses) EXPECT_EQ(perSecond, std::round(perSecond / 5000) * 5000);
    }
  // Raw files: the six repeats in turn, each exactly one measurement phase.
  for (int file = 1; file <= 6; ++file) {
    char name[32];
    std::snprintf(name, sizeof name, "Chamber.%03d", file);
    SCOPED_TRACE(name);
    std::ifstream in(raw / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), kFcsRawDataIdentificationBytes);
    EXPECT_EQ(bytes.substr(0, kFcsRawDataIdentificationBytes), kFcsRawDataIdentification);
    uint64_t ticks = 0;
    // After the identification the file is a row of two-byte words, and the first byte of each
    // holds its ticks less 3. The cast keeps bytes above 127 from counting as negative where char
    // is signed.
    for (size_t i = kFcsRawDataIdentificationBytes; i + 1 < bytes.size(); i += 2) ticks += uint8_t(bytes[i]) + 3u;
    // The ticks run at 20 MHz, so 3 s are 60000000 of them.
    const uint64_t target = uint64_t(measureTime * 2e7);
    EXPECT_GE(ticks, target);
    // A word adds between 3 and 258 ticks. If the sum before the last word is at most target - 1,
    // the total is at most target + 257; a further word after the end was reached could break this
    // bound.
    EXPECT_LT(ticks, target + 258) << "the word that reaches the end is the last";
  }
  // Two chambers of three repeats fill six files, so a seventh would mean a phase was saved twice
  // or split.
  EXPECT_FALSE(fs::exists(raw / "Chamber.007"));
}

}  // namespace
}  // namespace yrel::fcsclient
