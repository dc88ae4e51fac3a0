// The diagram control's persistence: stream and storage, the requires-save
// rules, and a round trip into a new control.
#include "diagram/classes/automation/PlotwerkControl.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"

namespace {

// Holds two interface pointers to one control. Each owns a reference, so both are released. The
// control comes from CreateInstance as a client would get it, and the persistence interface is
// asked for by QueryInterface.
class PlotwerkControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartPlotwerkErrors(), S_OK);
    ASSERT_EQ(CPlotwerkControl::CreateInstance(nullptr, IID_IPlotwerkControl, reinterpret_cast<void**>(&control)),
              S_OK);
    ASSERT_EQ(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
  }
  void TearDown() override {
    persist->Release();
    control->Release();
    ClearRecordedError();
  }
  IPlotwerkControl* control = nullptr;
  IPersistStreamInit* persist = nullptr;
};

// IsDirty answers S_OK for changed and S_FALSE for unchanged, so S_FALSE is the clean state here
// and not a failure. The steps depend on each other: the put sets the flag, the first save keeps
// it and the second clears it.
TEST_F(PlotwerkControlTest, ChangesMakeItDirtyAndASaveThatClearsMakesItClean) {
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_PlotwerkControl);
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  EXPECT_EQ(persist->InitNew(), S_OK);
  ASSERT_EQ(control->put_BackgroundColor(RGB(1, 2, 3)), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  EXPECT_EQ(control->put_GridLineWidth(2), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  // FALSE asks for a copy without clearing the flag, so the control must still count as changed
  // after a successful save.
  ASSERT_EQ(persist->Save(stream, FALSE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  // A refused change leaves it clean.
  EXPECT_EQ(control->put_MarkerArraySize(-1), E_INVALIDARG);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  EXPECT_EQ(persist->GetSizeMax(&size), E_NOTIMPL);
  EXPECT_EQ(persist->Save(nullptr, TRUE), E_INVALIDARG);
  EXPECT_EQ(persist->Load(nullptr), E_FAIL);
  stream->Release();
}

// Saves one control into a storage and loads a second one from it. Heading and text colour must
// arrive, the data must not.
TEST_F(PlotwerkControlTest, PropertiesTravelThroughAStorageIntoANewControl) {
  BSTR heading = SysAllocString(u"Intensität");
  ASSERT_EQ(control->put_HeadingText(heading), S_OK);
  SysFreeString(heading);
  ASSERT_EQ(control->put_TextColor(RGB(0, 0, 200)), S_OK);
  // Three values make one Y data set in the original; without them the count of 0 in the copy
  // would prove nothing.
  double values[] = {1, 2, 3};
  ASSERT_EQ(control->SetDataDoubleY(0, 0, 3, values), S_OK);
  IPersistStorage* storagePersist = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&storagePersist)), S_OK);
  IStorage* storage = nullptr;
  // A null name gives a compound file with a generated temporary name. The storage stays open, and
  // the copy loads from the same object.
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
  ASSERT_EQ(storagePersist->Save(storage, TRUE), S_OK);
  // Asked through the stream interface although the save went through the storage interface: both
  // report the same flag.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  storagePersist->Release();

  IPlotwerkControl* copy = nullptr;
  ASSERT_EQ(CPlotwerkControl::CreateInstance(nullptr, IID_IPlotwerkControl, reinterpret_cast<void**>(&copy)), S_OK);
  IPersistStorage* copyPersist = nullptr;
  ASSERT_EQ(copy->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&copyPersist)), S_OK);
  ASSERT_EQ(copyPersist->Load(storage), S_OK);
  EXPECT_EQ(copyPersist->IsDirty(), S_FALSE);  // loading leaves the flag alone
  BSTR read = nullptr;
  ASSERT_EQ(copy->get_HeadingText(&read), S_OK);
  EXPECT_EQ(std::u16string(read), u"Intensität");
  SysFreeString(read);
  // The count starts at -1, so the 0 expected below must have been written by the getter.
  LONG colour = 0, sets = -1;
  ASSERT_EQ(copy->get_TextColor(&colour), S_OK);
  EXPECT_EQ(colour, RGB(0, 0, 200));
  ASSERT_EQ(copy->get_DataSetsArraySizeY(&sets), S_OK);
  EXPECT_EQ(sets, 0);  // data is not saved
  EXPECT_EQ(static_cast<CPlotwerkControl*>(copy)->ExtentWidth(), CPlotwerkControl::kDefaultExtent);
  copyPersist->Release();
  copy->Release();
  storage->Release();
}

}  // namespace
