// The table control's persistence: content changes make it dirty, colours
// and positions do not; its configuration travels through a stream.
#include "diagram/table/YrelTableControl.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"

namespace {

// Saves one control and loads a second, new one from the same stream. The dirty state is checked
// at each step on the way.
TEST(YrelTableControlTest, ContentChangesNeedSavingAndTheConfigurationTravels) {
  ASSERT_EQ(StartPlotwerkErrors(), S_OK);
  IYrelTableControl* control = nullptr;
  ASSERT_EQ(CYrelTableControl::CreateInstance(nullptr, IID_IYrelTableControl, reinterpret_cast<void**>(&control)),
            S_OK);
  IPersistStreamInit* persist = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)), S_OK);
  CLSID clsid{};
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_YrelTableControl);
  // IsDirty answers with S_OK for changed and S_FALSE for unchanged. Both are success codes, so
  // the exact value must be compared.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ASSERT_EQ(control->put_FillColor(RGB(5, 5, 5)), S_OK);  // appearance: no save needed
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ASSERT_EQ(control->put_Rows(12), S_OK);  // content
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ASSERT_EQ(control->put_ColumnArrangeMode(eYrelTableColumnArrangeFit), S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  // TRUE asks Save to clear the dirty state, which the next line checks.
  ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);

  IYrelTableControl* copy = nullptr;
  ASSERT_EQ(CYrelTableControl::CreateInstance(nullptr, IID_IYrelTableControl, reinterpret_cast<void**>(&copy)), S_OK);
  IPersistStreamInit* copyPersist = nullptr;
  ASSERT_EQ(copy->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&copyPersist)), S_OK);
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(copyPersist->Load(stream), S_OK);
  // The start values differ from the expected ones, so a getter that succeeds without writing its
  // result is noticed.
  LONG colour = 0, rows = -1;
  enumYrelTableColumnArrangeMode mode = eYrelTableColumnArrangeFixed;
  ASSERT_EQ(copy->get_FillColor(&colour), S_OK);
  // The colour is saved even though changing it did not mark the control as changed: it goes along
  // with the next save.
  EXPECT_EQ(colour, RGB(5, 5, 5));
  ASSERT_EQ(copy->get_ColumnArrangeMode(&mode), S_OK);
  EXPECT_EQ(mode, eYrelTableColumnArrangeFit);
  ASSERT_EQ(copy->get_Rows(&rows), S_OK);
  EXPECT_EQ(rows, 0);  // rows are not taken from the stream
  // Every interface pointer obtained holds its own reference, so each needs a Release of its own,
  // including those from QueryInterface.
  copyPersist->Release();
  copy->Release();
  stream->Release();
  persist->Release();
  control->Release();
  ClearRecordedError();
}

}  // namespace
