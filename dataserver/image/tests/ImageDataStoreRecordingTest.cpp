// The recording parameters attached to an image data store.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleMarker.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "platform/com/SafeArray.h"

namespace {

// The byte layout that AddScanEvents reads: 8 bytes of time, two 4-byte LONGs and 8 bytes of
// value, 24 in total with no padding. Records are copied as raw memory, so reordering or resizing
// a field changes what the store sees.
struct EventRecord {
  double time;
  LONG kind, marker;
  double value;
};

// A VT_UI1 array VARIANT of the records (the caller clears it).
VARIANT Block(const std::vector<EventRecord>& records) {
  // The element type is a byte, so the bound counts bytes and not records: two records give 48
  // elements.
  SAFEARRAYBOUND bound{static_cast<ULONG>(records.size() * sizeof(EventRecord)), 0};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::memcpy(data, records.data(), records.size() * sizeof(EventRecord));
  SafeArrayUnaccessData(array);
  VARIANT block;
  VariantInit(&block);
  V_VT(&block) = VT_ARRAY | VT_UI1;
  // The VARIANT takes over the array here, so VariantClear destroys it and it must not be
  // destroyed separately.
  V_ARRAY(&block) = array;
  return block;
}

// GetRecording hands out a counted reference that its caller must release. With nothing attached
// it makes a recording and keeps it, which is why the second call returns the same pointer as the
// first.
TEST_F(StoreTest, TheAttachedRecordingIsSharedAndAnAbsentOneIsMade) {
  COleRecording* made = nullptr;
  ASSERT_EQ(store_->GetRecording(&made), 1);
  ASSERT_NE(made, nullptr);
  COleRecording* again = nullptr;
  ASSERT_EQ(store_->GetRecording(&again), 1);
  EXPECT_EQ(again, made);
  again->Release();
  made->Release();

  auto* recording = new COleRecording;
  // Attaching replaces the recording made on demand above, so the next GetRecording must give this
  // pointer and not the earlier one.
  store_->SetRecording(recording);
  recording->Release();  // the store keeps it alive
  COleRecording* attached = nullptr;
  ASSERT_EQ(store_->GetRecording(&attached), 1);
  EXPECT_EQ(attached, recording);
  attached->Release();
  // A null out-pointer is refused with 0 even though a recording is attached.
  EXPECT_EQ(store_->GetRecording(nullptr), 0);
}

// Runs four threads through balanced pairs of GetRecording and Release on one store. A pair nets
// zero, so a final count that differs from the starting one means an increment or decrement was
// lost.
TEST_F(StoreTest, ARecordingTakenFromItsStoreOnSeveralThreadsAtOnceKeepsItsCount) {
  // A calculation's thread takes its destination's recording while the
  // window's views and a save take it on theirs.
  auto* recording = new COleRecording;
  store_->SetRecording(recording);
  // References held aside, so a count gone wrong shows as a number rather
  // than as a freed recording.
  constexpr LONG kAside = 1000;
  for (LONG i = 0; i < kAside; ++i) recording->AddRef();
  constexpr int kThreads = 4, kTakes = 100000;
  std::atomic<int> ready{0}, refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      // The threads wait until all four have counted themselves in, so that their loops overlap
      // instead of running one after another.
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kTakes; ++i) {
        COleRecording* taken = nullptr;
        if (!store_->GetRecording(&taken) || taken != recording) {
          ++refused;
          continue;
        }
        taken->Release();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(refused.load(), 0);
  // One reference from new, one from SetRecording and 1000 held aside make 1002; the 400000 takes
  // must add nothing. The count is read after the joins, when no worker can still change it.
  EXPECT_EQ(recording->m_dwRef, kAside + 2) << "the test's, the store's and those held aside";
  for (LONG i = 0; i < kAside; ++i) recording->Release();
  recording->Release();
}

// The mode must equal "TV" apart from letter case: "TV " with its trailing space does not match. A
// store without a recording answers FALSE.
TEST_F(StoreTest, OnlyATvScanModeIsATvScan) {
  EXPECT_FALSE(store_->IsTvScan());
  struct Case {
    const char* mode;
    BOOL tv;
  } cases[] = {{"TV", TRUE}, {"tv", TRUE}, {"Plane", FALSE}, {"TV ", FALSE}, {"", FALSE}};
  auto* recording = new COleRecording;
  store_->SetRecording(recording);
  for (const Case& c : cases) {
    recording->SetScanMode(c.mode);
    EXPECT_EQ(store_->IsTvScan(), c.tv) << c.mode;
  }
  recording->Release();
}

// The record's marker number counts from zero and the input names from one: marker 1 selects the
// markers on "Trigger2", ignoring letter case. Marker 7 fits none of the three and adds no event.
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
  VARIANT block = Block({{1.5, 4, 1, 0}, {2.0, 4, 7, 0}});
  ASSERT_EQ(store_->AddScanEvents(&block, 2), 1);
  // Without a recording the call still returns 1, but the trigger records add nothing, so the two
  // events counted below come from the second call alone.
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

// A recording with one acquired track of `count` scanner channels, all black.
COleRecording* RecordingWithChannels(int count) {
  // The caller owns the returned reference. The count may not exceed the three names below.
  auto* recording = new COleRecording;
  auto* track = static_cast<COleTrack*>(recording->GetTrackList()->AddNewItem());
  track->SetMultiplexOrder(1);
  track->SetAcquire(-1);
  const char* names[] = {"Ch1", "Ch2", "Ch3"};
  for (int i = 0; i < count; ++i) {
    auto* channel = static_cast<COleDataChannel*>(track->DataChannels()->AddNewItem());
    channel->SetName(names[i]);
    channel->SetAcquire(-1);
    // Colour 0 differs from the colours the test pushes, so a skipped channel can be told from a
    // written one.
    channel->SetColorRef(0);
  }
  return recording;
}

// Result and writing are separate: kind 2 returns 1 but leaves the recording untouched, while a
// recording with two of the three channels returns 0 although both get their colours.
TEST_F(StoreTest, ChannelColoursArePushedIntoTheRecordingUnlessItIsAnAnimation) {
  struct Case {
    int dataKind;
    bool table, recording;
    int recordedChannels;
    int result;
    bool written;
  } cases[] = {
      {0, true, true, 3, 1, true},    {1, true, true, 3, 1, true},   {3, true, true, 3, 1, true},
      {2, true, true, 3, 1, false},   {0, false, true, 3, 0, false}, {0, true, false, 3, 0, false},
      {0, true, true, 2, 0, true},  // a channel missing in the recording: the others are still written
  };
  const int types[] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.dataKind << " table " << c.table << " recording " << c.recording
                                    << " recorded " << c.recordedChannels);
    auto* store = new CImageDataStore;
    ASSERT_EQ(store->Allocate(3, 1, 1, 2, 2, types, 0, nullptr), 1);
    store->SetDataKind(c.dataKind);
    if (c.table) {
      auto* table = new CChannelColorTable;
      for (int ch = 0; ch < 3; ++ch) table->SetChannelColor(ch, 0x102030 + ch);
      store->SetChannelColorTable(table);
      // The store has its own use of the table, so dropping the creator's use leaves the table
      // alive for PushChannelColors.
      table->DropUse();
    }
    COleRecording* recording = RecordingWithChannels(c.recordedChannels);
    if (c.recording) store->SetRecording(recording);
    EXPECT_EQ(store->PushChannelColors(), c.result);
    for (int ch = 0; ch < c.recordedChannels; ++ch)
      EXPECT_EQ(recording->GetImageChannelColor(ch), c.written ? 0x102030 + ch : 0) << "channel " << ch;
    recording->Release();
    store->Release();
  }
}

// Kinds 0 and 1 succeed with both tables attached, and kind 0 is refused when either is absent.
// Kind 2 returns TRUE even with neither.
TEST_F(StoreTest, ApplyingChannelColoursNeedsBothTablesUnlessItIsAnAnimation) {
  struct Case {
    int dataKind;
    bool table, lookup;
    BOOL result;
  } cases[] = {
      {0, true, true, TRUE},   {1, true, true, TRUE},   {2, true, true, TRUE},
      {0, false, true, FALSE}, {0, true, false, FALSE}, {2, false, false, TRUE},
  };
  const int types[] = {kImageType8Bit, kImageType8Bit, kImageType8Bit};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.dataKind << " table " << c.table << " lookup " << c.lookup);
    auto* store = new CImageDataStore;
    ASSERT_EQ(store->Allocate(3, 1, 1, 2, 2, types, 0, nullptr), 1);
    store->SetDataKind(c.dataKind);
    if (c.table) {
      auto* table = new CChannelColorTable;
      for (int ch = 0; ch < 3; ++ch) table->SetChannelColor(ch, 0x102030 + ch);
      store->SetChannelColorTable(table);
      table->DropUse();
    }
    // The lookup object is made in each case but attached only when the case says so; the DropUse
    // below balances its creation either way.
    auto* lookup = new CChannelLookupTables;
    lookup->SetChannelCount(3);
    if (c.lookup) store->SetLookupTables(lookup);
    EXPECT_EQ(store->ApplyChannelColors(), c.result);
    lookup->DropUse();
    store->Release();
  }
}

}  // namespace
