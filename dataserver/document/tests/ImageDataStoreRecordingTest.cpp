// The recording parameters attached to an image data store.
#include <gtest/gtest.h>

#include <cstring>

#include "dataserver/document/ImageDataStore.h"
#include "dataserver/document/OleMarker.h"
#include "dataserver/document/OleMarkers.h"
#include "dataserver/document/OleRecording.h"
#include "dataserver/document/tests/StoreTestSupport.h"
#include "platform/com/SafeArray.h"

namespace {

// Copied byte for byte into the event block, so order and sizes matter: 8 + 4 + 4 + 8 = 24 bytes,
// without padding.
struct EventRecord {
  double time;
  LONG kind, marker;
  double value;
};

// A VT_UI1 array VARIANT of the records (the caller clears it).
VARIANT Block(const std::vector<EventRecord>& records) {
  // The bound counts bytes, not records: two records make 48 elements.
  SAFEARRAYBOUND bound{static_cast<ULONG>(records.size() * sizeof(EventRecord)), 0};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::memcpy(data, records.data(), records.size() * sizeof(EventRecord));
  // Must come before the caller's VariantClear, since an array still locked for access cannot be
  // destroyed.
  SafeArrayUnaccessData(array);
  VARIANT block;
  VariantInit(&block);
  V_VT(&block) = VT_ARRAY | VT_UI1;
  V_ARRAY(&block) = array;
  return block;
}

TEST_F(StoreTest, TheAttachedRecordingIsSharedAndAnAbsentOneIsMade) {
  COleRecording* made = nullptr;
  // Each successful GetRecording hands the caller a reference, hence the Release for every pointer
  // obtained, even when two are the same object.
  ASSERT_EQ(store_->GetRecording(&made), 1);
  ASSERT_NE(made, nullptr);
  COleRecording* again = nullptr;
  ASSERT_EQ(store_->GetRecording(&again), 1);
  EXPECT_EQ(again, made);
  again->Release();
  made->Release();

  auto* recording = new COleRecording;
  store_->SetRecording(recording);
  recording->Release();  // the store keeps it alive
  COleRecording* attached = nullptr;
  ASSERT_EQ(store_->GetRecording(&attached), 1);
  EXPECT_EQ(attached, recording);
  attached->Release();
  EXPECT_EQ(store_->GetRecording(nullptr), 0);
}

TEST_F(StoreTest, OnlyATvScanModeIsATvScan) {
  EXPECT_FALSE(store_->IsTvScan());
  struct Case {
    // Case is ignored, but the whole text must match: "tv" counts and "TV " with its trailing
    // space does not.
    const char* mode;
    BOOL tv;
  } cases[] = {{"TV", TRUE}, {"tv", TRUE}, {"Plane", FALSE}, {"TV ", FALSE}, {"", FALSE}};
  auto* recording = new COleRecording;
  // Attached once before the loop; the store sees each later SetScanMode because it shares the
  // object.
  store_->SetRecording(recording);
  for (const Case& c : cases) {
    recording->SetScanMode(c.mode);
    EXPECT_EQ(store_->IsTvScan(), c.tv) << c.mode;
  }
  recording->Release();
}

TEST_F(StoreTest, ATriggerEventMarksEachMarkerOfThatInput) {
  auto* recording = new COleRecording;
  struct MarkerCase {
    const char* input;
    const char* description;
  } markers[] = {{"Trigger2", "stimulus"}, {"Trigger1", "other input"}, {"trigger2", "second"}};
  for (const MarkerCase& m : markers) {
    auto* marker = dynamic_cast<COleMarker*>(recording->GetMarkerList()->AppendItem());
    ASSERT_NE(marker, nullptr);
    marker->SetTriggerIn(m.input);
    marker->SetDescription(m.description);
  }
  // Marker number 1 matches the input "Trigger2", in either case, so the first record yields two
  // events, one per matching marker. Number 7 matches no marker's input and adds none, which
  // leaves the count at 2.
  VARIANT block = Block({{1.5, 4, 1, 0}, {2.0, 4, 7, 0}});
  // Without a recording the call still reports success, yet it adds no events, so the count after
  // the second call comes from that call alone.
  ASSERT_EQ(store_->AddScanEvents(&block, 2), 1);
  EXPECT_EQ(store_->GetTimeLine()->GetEventCount(), 0) << "no recording: no markers";
  ASSERT_EQ(store_->AddScanEvents(&block, 2, recording), 1);
  CRecordingTimeLine* line = store_->GetTimeLine();
  ASSERT_EQ(line->GetEventCount(), 2);
  CSafeString text;
  line->GetEventDescription(text, 0);
  EXPECT_STREQ(text, "stimulus");
  line->GetEventDescription(text, 1);
  EXPECT_STREQ(text, "second");
  EXPECT_TRUE(line->IsEventKind(0, 0));
  VariantClear(&block);
  recording->Release();
}

}  // namespace
