/*
 * Drives a COldRastrion against hardware and engine doubles, so that a test can send VARIANT
 * records in and read the resulting parameter set and core calls back. SetUp runs in a fixed
 * order: the model is identified through the attached reference, engine.current is sized from the
 * model's counts, and then object is bound to engine and lock. The Add helpers append a record
 * through the object, send its contents as a ByteVariant and return the new index. Tests look at
 * the outcome through Set() and engine, and unpack returned records with Returned.
 */
#pragma once
// The compatibility object bound to the engine double, whose current set is
// sized like the set-up does over the full scan head of the hardware double
// (detectors 0..3 "Ch1".."Ch4", 17 "ChS"; laser lines 458, 488, 514, 543 nm).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/CriticalSection.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "scan/compat/OldRastrion.h"
#include "scan/compat/OldRecordTransfer.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/HardwareRef.h"
#include "scan/hardware/ScanHardwareModel.h"
#include "scan/testing/FakeScanEngine.h"

namespace compat_testing {

using namespace yrel::scan::records;

// A VARIANT byte array of the bytes, with the shape a case asks for.
struct ByteVariant {
  VARIANT value;
  explicit ByteVariant(const std::vector<uint8_t>& bytes, VARTYPE type = VT_UI1, LONG lower = 0, UINT dims = 1) {
    VariantInit(&value);
    // The second bound has one element, so a two-dimensional array still holds bytes.size()
    // elements and the copy below fits. The type passed in has to be one byte wide, like VT_UI1 or
    // VT_I1.
    SAFEARRAYBOUND bounds[2] = {{ULONG(bytes.size()), lower}, {1, 0}};
    SAFEARRAY* array = SafeArrayCreate(type, dims, bounds);
    void* data = nullptr;
    SafeArrayAccessData(array, &data);
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    value.vt = VT_ARRAY | type;
    value.parray = array;
  }
  // The VARIANT owns the array, so clearing it frees the array. Copying is deleted because two
  // owners would free it twice.
  ~ByteVariant() { VariantClear(&value); }
  ByteVariant(const ByteVariant&) = delete;
  ByteVariant& operator=(const ByteVariant&) = delete;
};

// A size below Record::kSize cuts the record and a larger one pads it with zeros: size 20 for an
// 8-byte record gives its 8 bytes and 12 zeros.
template <class Record>
std::vector<uint8_t> Bytes(const Record& record, size_t size = Record::kSize) {
  std::vector<uint8_t> bytes(size, 0);
  std::memcpy(bytes.data(), record.bytes, std::min(size, size_t(Record::kSize)));
  return bytes;
}

// The bytes of a returned record VARIANT (empty when it is not a byte array).
inline std::vector<uint8_t> Returned(VARIANT& value) {
  std::vector<uint8_t> bytes;
  if (value.vt == (VT_ARRAY | VT_UI1) && value.parray) {
    LONG upper = -1;
    SafeArrayGetUBound(value.parray, 1, &upper);
    void* data = nullptr;
    SafeArrayAccessData(value.parray, &data);
    // With a lower bound of 0 the length is upper + 1; an empty array has an upper bound of -1 and
    // gives no bytes.
    bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + upper + 1);
    SafeArrayUnaccessData(value.parray);
  }
  // Frees the returned array, so a test can pass the same VARIANT to its next getter.
  VariantClear(&value);
  return bytes;
}

class CompatTest : public ::testing::Test {
 protected:
  CompatTest() {
    InitializeCriticalSection(&lock);
    object = new COldRastrion();
  }
  ~CompatTest() override {
    // The object was given pointers to engine and lock, so it is released first; the members are
    // destroyed after this body.
    object->Release();
    DeleteCriticalSection(&lock);
  }
  void SetUp() override {
    ASSERT_EQ(ref.Attach(server.Document()), 1);
    ASSERT_EQ(model.Identify(&ref), 1);
    engine.model = &model;
    engine.hardware = &ref;
    CScanParameterSet& set = engine.current;
    set.SetTrackCount(4, false);
    for (int t = 0; t < 4; ++t) {
      set.SetDetectorCount(t, model.GetNumberDetectors(), false);
      set.SetAttenuatorCount(t, model.GetNumberAttenuators(), false);
      set.SetBeamSplitterCount(t, model.GetNumberBeamSplitters(), false);
    }
    set.SetBleachCount(1, false);
    set.SetBleachAttenuatorCount(0, model.GetNumberAttenuators(), false);
    set.SetTimeStageCount(1, false);
    set.SetTimeStageUsed(0, 1);
    set.SetRatioCount(10, false);
    object->SetEngine(&engine, &lock);
  }
  CScanParameterSet& Set() { return engine.current; }

  // A record track at multiplex order `order`, acquiring.
  LONG AddTrack(int order, bool acquire = true, const char* name = "Track1") {
    // ASSERT macros need a void function, so the helpers that return an index check with EXPECT.
    LONG t = -1;
    EXPECT_EQ(object->TrackAdd(&t), S_OK);
    Track record;
    record.SetName(track::TrackName, name);
    // Orders count from 1: order 2 is linked to parameter-set track 1.
    record.SetInt(track::MultiplexOrder, order);
    record.SetInt(track::Acquire, acquire);
    record.SetInt(track::SamplingNumber, 1);
    record.SetReal(track::SampleObservationTime, 2e-6);
    record.SetReal(track::TimeBetweenStacks, -1.0);
    SetTrack(t, record);
    return t;
  }
  void SetTrack(LONG t, const Track& record) {
    ByteVariant v(Bytes(record));
    EXPECT_EQ(object->TrackSet(t, v.value), S_OK);
  }
  LONG AddDetection(LONG t, const char* name, double voltage = 500.0) {
    LONG c = -1;
    EXPECT_EQ(object->DetectionChannelAdd(t, &c), S_OK);
    Detection record;
    record.SetName(detection::Name, name);
    record.SetReal(detection::DetectorGain, voltage);
    record.SetReal(detection::AmplifierGain, 1.5);
    record.SetReal(detection::AmplifierOffset, -0.2);
    record.SetReal(detection::PinholeDiameter, 80.0);
    record.SetName(detection::IDPotentialFilter, "BP 505-530");
    record.SetInt(detection::Acquire, 1);
    ByteVariant v(Bytes(record));
    EXPECT_EQ(object->DetectionChannelSet(t, c, v.value), S_OK);
    return c;
  }
  LONG AddData(LONG t, const char* name, bool acquire = true, int ratioType = 0, int mmf = 0,
               const char* source1 = "", const char* source2 = "") {
    LONG c = -1;
    EXPECT_EQ(object->DataChannelAdd(t, &c), S_OK);
    DataChannel record;
    record.SetName(data::Name, name);
    record.SetInt(data::Acquire, acquire);
    record.SetInt(data::RatioType, ratioType);
    record.SetInt(data::MMFIndex, mmf);
    record.SetInt(data::BitsPerSample, 8);
    record.SetName(data::RatioChannel1, source1);
    record.SetName(data::RatioChannel2, source2);
    // Distinct values show which constant arrived: constant 5 is 0.25 * 5 = 1.25. The unmixing
    // gain and offset have fields of their own and arrive as constants 32 and 33, behind these 32.
    for (int j = 0; j < 32; ++j) record.SetReal(data::Constants + 8 * j, 0.25 * j);
    record.SetReal(data::UnmixGain, 3.0);
    record.SetReal(data::UnmixOffset, -4.0);
    ByteVariant v(Bytes(record));
    EXPECT_EQ(object->DataChannelSet(t, c, v.value), S_OK);
    return c;
  }
  LONG AddLight(LONG t, double nanometres, double power, bool acquire = true, const char* name = "Laser") {
    LONG c = -1;
    EXPECT_EQ(object->IlluminationChannelAdd(t, &c), S_OK);
    Illumination record;
    record.SetName(illumination::Name, name);
    record.SetReal(illumination::Wavelength, nanometres);
    record.SetReal(illumination::Power, power);
    // Powers are percentages. A power of 20 gives 10 and 40 here, and the set receives 0.2, 0.1
    // and 0.4.
    record.SetReal(illumination::PowerFirstImage, power / 2);
    record.SetReal(illumination::PowerLastImage, power * 2);
    record.SetInt(illumination::Acquire, acquire);
    ByteVariant v(Bytes(record));
    EXPECT_EQ(object->IlluminationChannelSet(t, c, v.value), S_OK);
    return c;
  }
  int Detector(const char* name) const { return object->DetectorIndexFromName(name); }

  // Members are destroyed in reverse order, so engine goes before the model and the reference it
  // points to.
  yrel::hardware::testing::FakeHardwareServer server;
  CHardwareRef ref;
  CScanHardwareModel model;
  yrel::scan::testing::FakeScanEngine engine;
  CRITICAL_SECTION lock;
  COldRastrion* object = nullptr;
};

}  // namespace compat_testing
