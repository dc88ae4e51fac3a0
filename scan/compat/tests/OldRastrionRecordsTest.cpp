// Record transfer and the record lists of the compatibility object.
#include "scan/compat/tests/CompatFixture.h"

namespace {

using namespace compat_testing;

TEST_F(CompatTest, RecordsOfTheWrongShapeAreRefusedAndNothingChanges) {
  LONG t = AddTrack(1);
  LONG c = AddData(t, "Ch1");
  LONG timer = -1, marker = -1;
  ASSERT_EQ(object->TimerAdd(&timer), S_OK);
  ASSERT_EQ(object->MarkerAdd(&marker), S_OK);
  struct Method {
    const char* name;
    size_t size;
    std::function<HRESULT(VARIANT)> set;
    std::function<HRESULT(VARIANT*)> get;
  };
  // The lambdas bind the indices, so one loop can treat five record kinds alike. The recording is
  // read back with PackRecord from the stored record, because RecordingGet computes spacings and
  // fails without hardware access.
  const std::vector<Method> methods = {
      {"RecordingSet", 286, [&](VARIANT v) { return object->RecordingSet(v); },
       [&](VARIANT* v) { return yrel::scan::compat::PackRecord(object->StoredRecording(), v); }},
      {"TrackSet", 752, [&](VARIANT v) { return object->TrackSet(t, v); },
       [&](VARIANT* v) { return object->TrackGet(t, v); }},
      {"DataChannelSet", 458, [&](VARIANT v) { return object->DataChannelSet(t, c, v); },
       [&](VARIANT* v) { return object->DataChannelGet(t, c, v); }},
      {"TimerSet", 28, [&](VARIANT v) { return object->TimerSet(timer, v); },
       [&](VARIANT* v) { return object->TimerGet(timer, v); }},
      {"MarkerSet", 8, [&](VARIANT v) { return object->MarkerSet(marker, v); },
       [&](VARIANT* v) { return object->MarkerGet(marker, v); }},
  };
  for (const Method& m : methods) {
    VARIANT before;
    ASSERT_EQ(m.get(&before), S_OK) << m.name;
    const std::vector<uint8_t> stored = Returned(before);
    // Four bytes longer than the record, so in the shapes that use it the type, lower bound or
    // dimension count is the sole reason for refusal. The 0x5A bytes would show in the comparison
    // below if they were stored.
    const std::vector<uint8_t> fill(m.size + 4, 0x5A);
    struct Shape {
      const char* name;
      std::vector<uint8_t> bytes;
      VARTYPE type;
      LONG lower;
      UINT dims;
    } shapes[] = {
        {"one byte short", std::vector<uint8_t>(m.size - 1, 0x5A), VT_UI1, 0, 1},
        {"signed bytes", fill, VT_I1, 0, 1},
        {"lower bound 1", fill, VT_UI1, 1, 1},
        {"two dimensions", fill, VT_UI1, 0, 2},
    };
    for (const Shape& s : shapes) {
      ByteVariant v(s.bytes, s.type, s.lower, s.dims);
      EXPECT_EQ(m.set(v.value), E_FAIL) << m.name << " " << s.name;
    }
    // A VT_EMPTY value carries no array and is refused in the same way.
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(m.set(empty), E_FAIL) << m.name;
    VARIANT after;
    ASSERT_EQ(m.get(&after), S_OK);
    EXPECT_EQ(Returned(after), stored) << m.name << ": the stored record is unchanged";
  }
}

TEST_F(CompatTest, ALongerArrayIsAcceptedAndItsFirstBytesStored) {
  Marker record;
  record.SetInt(marker::TriggerIn, 2);
  record.SetInt(marker::TriggerOut, 3);
  LONG m = -1;
  ASSERT_EQ(object->MarkerAdd(&m), S_OK);
  // 20 bytes for an 8-byte record: the 12 zeros behind it are dropped, and the getter returns 8
  // bytes again.
  ByteVariant v(Bytes(record, 20));
  ASSERT_EQ(object->MarkerSet(m, v.value), S_OK);
  VARIANT out;
  ASSERT_EQ(object->MarkerGet(m, &out), S_OK);
  EXPECT_EQ(Returned(out), Bytes(record));
  EXPECT_EQ(Set().GetMarkerTriggerIn(0), 2);
  EXPECT_EQ(Set().GetMarkerTriggerOut(0), 3);
}

TEST_F(CompatTest, ASetOutsideItsListIsRefusedAndStoresNothing) {
  LONG t = AddTrack(1);
  Detection record;
  record.SetName(detection::Name, "Ch1");
  ByteVariant detection(Bytes(record));
  // Two ways to miss a list: track t exists but has no detection channels, and there is no track
  // 5. A bad index gives E_INVALIDARG, whereas a bad array shape gives E_FAIL.
  EXPECT_EQ(object->DetectionChannelSet(t, 0, detection.value), E_INVALIDARG);
  EXPECT_EQ(object->DetectionChannelSet(5, 0, detection.value), E_INVALIDARG);
  Timer timer;
  // Not zero, so the TimerGet below would show it if it had landed in the spare record.
  timer.SetReal(timer::TimeInterval, 9.0);
  ByteVariant timerValue(Bytes(timer));
  EXPECT_EQ(object->TimerSet(0, timerValue.value), E_INVALIDARG);
  EXPECT_EQ(Set().GetTimerCount(), 0);
  // The spare record read outside a list stays zero.
  VARIANT out;
  // Getters differ from setters here: an index outside the list still returns S_OK, with a zero
  // record of full size.
  ASSERT_EQ(object->TimerGet(3, &out), S_OK);
  EXPECT_EQ(Returned(out), std::vector<uint8_t>(28, 0));
  ASSERT_EQ(object->DetectionChannelGet(t, 7, &out), S_OK);
  EXPECT_EQ(Returned(out), std::vector<uint8_t>(582, 0));
}

TEST_F(CompatTest, TracksAreNumberedByPositionAndTheirListsMoveWithThem) {
  LONG first = -1, second = -1;
  ASSERT_EQ(object->TrackAdd(&first), S_OK);
  ASSERT_EQ(object->TrackAdd(&second), S_OK);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  LONG c = -1;
  // Added to the second track, so that deleting the first shows whether the list moves with its
  // track.
  ASSERT_EQ(object->BeamSplitterAdd(1, &c), S_OK);
  Splitter record;
  record.SetName(splitter::IDAvailableFilterSet, "HT");
  record.SetName(splitter::IDPotentialFilter, "HFT 488");
  ByteVariant v(Bytes(record));
  ASSERT_EQ(object->BeamSplitterSet(1, c, v.value), S_OK);
  VARIANT_BOOL ok = 0;
  // Track 1 becomes track 0, and its splitter is then found under 0. The -1 expected in ok is
  // VARIANT_TRUE.
  ASSERT_EQ(object->TrackDelete(0, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  VARIANT out;
  ASSERT_EQ(object->BeamSplitterGet(0, 0, &out), S_OK);
  EXPECT_EQ(Returned(out), Bytes(record));
  // A missing index is no error for these deletes: they return S_OK and report 0 in ok.
  ASSERT_EQ(object->TrackDelete(4, &ok), S_OK);
  EXPECT_EQ(ok, 0) << "no such track";
  ASSERT_EQ(object->BeamSplitterDelete(0, 3, &ok), S_OK);
  EXPECT_EQ(ok, 0);
}

TEST_F(CompatTest, AGetRightAfterAnAddIsAZeroRecordOfFullSize) {
  struct Kind {
    const char* name;
    std::function<HRESULT(LONG*)> add;
    std::function<HRESULT(LONG, VARIANT*)> get;
    size_t size;
  };
  // The channel kinds are added to this track. The lambdas hold t by reference, and the further
  // track that the first kind adds goes behind it, so t stays valid.
  LONG t = -1;
  ASSERT_EQ(object->TrackAdd(&t), S_OK);
  const std::vector<Kind> kinds = {
      {"track", [&](LONG* i) { return object->TrackAdd(i); }, [&](LONG i, VARIANT* v) { return object->TrackGet(i, v); },
       752},
      {"illumination", [&](LONG* i) { return object->IlluminationChannelAdd(t, i); },
       [&](LONG i, VARIANT* v) { return object->IlluminationChannelGet(t, i, v); }, 86},
      {"detection", [&](LONG* i) { return object->DetectionChannelAdd(t, i); },
       [&](LONG i, VARIANT* v) { return object->DetectionChannelGet(t, i, v); }, 582},
      {"splitter", [&](LONG* i) { return object->BeamSplitterAdd(t, i); },
       [&](LONG i, VARIANT* v) { return object->BeamSplitterGet(t, i, v); }, 100},
      {"data", [&](LONG* i) { return object->DataChannelAdd(t, i); },
       [&](LONG i, VARIANT* v) { return object->DataChannelGet(t, i, v); }, 458},
      {"timer", [&](LONG* i) { return object->TimerAdd(i); }, [&](LONG i, VARIANT* v) { return object->TimerGet(i, v); },
       28},
      {"marker", [&](LONG* i) { return object->MarkerAdd(i); },
       [&](LONG i, VARIANT* v) { return object->MarkerGet(i, v); }, 8},
  };
  for (const Kind& k : kinds) {
    LONG index = -1;
    ASSERT_EQ(k.add(&index), S_OK) << k.name;
    VARIANT out;
    ASSERT_EQ(k.get(index, &out), S_OK) << k.name;
    EXPECT_EQ(Returned(out), std::vector<uint8_t>(k.size, 0)) << k.name;
  }
  // An add needs a place for the new index; a null pointer gives E_FAIL.
  EXPECT_EQ(object->TrackAdd(nullptr), E_FAIL);
}

TEST_F(CompatTest, DetectorChannelNamesIgnoreCaseAndUnknownNamesGiveMinusOne) {
  const struct {
    const char* name;
    int identifier;
  } cases[] = {{"Ch1", 101}, {"ch2", 102}, {"CH4", 104}, {"ChS3", 203}, {"chs", 601},
               {"ChD", 301}, {"NDD2", 401}, {"ChM", 501}};
  for (const auto& c : cases) {
    // Needed besides the comparison below, which would also pass if both lookups gave -1. The
    // expected index comes from the model by identifier, so the table does not depend on the order
    // of the detectors.
    EXPECT_GE(Detector(c.name), 0) << c.name;
    EXPECT_EQ(Detector(c.name), model.DetectorIndexFromIdentifier(c.identifier)) << c.name;
  }
  EXPECT_EQ(Detector("Ch2"), Detector("ch2"));
  EXPECT_EQ(Detector("Ch9"), -1);
  EXPECT_EQ(Detector(""), -1);
  EXPECT_EQ(Detector(nullptr), -1);
  object->SetEngine(nullptr, nullptr);
  EXPECT_EQ(Detector("Ch1"), -1) << "no model bound";
}

TEST_F(CompatTest, ANameFieldWithoutTerminatorIsReadWithinItsField) {
  Detection record;
  // Leaves the record without any terminator, so reading the name has to stop after its 50 bytes
  // and not run on into the next field.
  std::memset(record.bytes, 'A', sizeof record.bytes);
  EXPECT_EQ(record.Name(detection::Name), std::string(50, 'A'));
  // Writing keeps the last byte of the field for the terminator: of 80 characters 49 are stored,
  // and byte 50, the first one behind the field, stays as it was.
  record.SetName(detection::Name, std::string(80, 'B').c_str());
  EXPECT_EQ(record.Name(detection::Name), std::string(49, 'B'));
  EXPECT_EQ(record.bytes[50], 'A') << "the next field is untouched";
}

TEST_F(CompatTest, TimersAndMarkersFollowIntoTheTimeSeries) {
  LONG a = -1, b = -1;
  ASSERT_EQ(object->TimerAdd(&a), S_OK);
  ASSERT_EQ(object->TimerAdd(&b), S_OK);
  Timer record;
  record.SetInt(timer::TriggerIn, 1);
  record.SetInt(timer::TriggerOut, 2);
  record.SetReal(timer::TimeInterval, 2.5);
  ByteVariant v(Bytes(record));
  // Set at index 1, so that deleting index 0 below has a later timer to move up.
  ASSERT_EQ(object->TimerSet(b, v.value), S_OK);
  EXPECT_EQ(Set().GetTimerCount(), 2);
  EXPECT_EQ(Set().GetTimerTimeInterval(1), 2.5);
  VARIANT_BOOL ok = 0;
  ASSERT_EQ(object->TimerDelete(0, &ok), S_OK);
  EXPECT_EQ(ok, -1);
  ASSERT_EQ(Set().GetTimerCount(), 1);
  EXPECT_EQ(Set().GetTimerTimeInterval(0), 2.5) << "later timers move up";
  EXPECT_EQ(Set().GetTimerTriggerOut(0), 2);
  // Makes the core call fail after the set has been emptied: the caller gets E_FAIL, yet the
  // timers are gone and are not restored.
  engine.failing.insert("ApplyTimeSeriesSettings");
  EXPECT_EQ(object->TimersDeleteAll(&ok), E_FAIL);
  EXPECT_EQ(Set().GetTimerCount(), 0);
}

TEST_F(CompatTest, DeletingAllTimersEmptiesTheRecordsAlsoWithoutBindings) {
  LONG index = -1;
  ASSERT_EQ(object->TimerAdd(&index), S_OK);
  ASSERT_EQ(object->TimerAdd(&index), S_OK);
  ASSERT_EQ(index, 1);
  // Unbinds the object from its set while it keeps its records. TimersDeleteAll removes those
  // first and then fails for want of a set, so its E_FAIL does not mean that nothing changed.
  object->SetEngine(nullptr, nullptr);
  VARIANT_BOOL ok = 0;
  EXPECT_EQ(object->TimersDeleteAll(&ok), E_FAIL);
  object->SetEngine(&engine, &lock);
  // A new record goes to the end of the list, so index 2 here would mean that the old ones had
  // survived.
  ASSERT_EQ(object->TimerAdd(&index), S_OK);
  EXPECT_EQ(index, 0) << "the two records were removed before the missing set was found";
  EXPECT_EQ(Set().GetTimerCount(), 1);
}

TEST_F(CompatTest, SettingATimerNeedsTheCore) {
  LONG index = -1;
  ASSERT_EQ(object->TimerAdd(&index), S_OK);
  Timer record;
  record.SetInt(timer::TriggerIn, 3);
  record.SetReal(timer::TimeInterval, 1.5);
  ByteVariant v(Bytes(record));
  // Saved before the failing call and checked to differ from 1.5, so finding it unchanged proves
  // that the record was not applied.
  const double interval = Set().GetTimerTimeInterval(0);
  ASSERT_NE(interval, 1.5);
  engine.hasCore = false;
  EXPECT_EQ(object->TimerSet(index, v.value), E_FAIL);
  EXPECT_EQ(Set().GetTimerTriggerIn(0), 0);
  EXPECT_EQ(Set().GetTimerTimeInterval(0), interval) << "nothing reaches the set without the core";
  engine.hasCore = true;
  // The same record goes through once the core is back, so the failed call leaves the timer
  // usable.
  EXPECT_EQ(object->TimerSet(index, v.value), S_OK);
  EXPECT_EQ(Set().GetTimerTriggerIn(0), 3);
  EXPECT_EQ(Set().GetTimerTimeInterval(0), 1.5);
}

}  // namespace
