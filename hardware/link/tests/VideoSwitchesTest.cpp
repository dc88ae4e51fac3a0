// The video switch collection of a build without the CAN bus: its records
// are read and skipped, and the collection answers as an empty one.
#include <gtest/gtest.h>

#include "hardware/link/VideoSwitches.h"
#include "hardware/testing/ErrorRecorder.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Bstr.h"
#include "platform/dao/Dao.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

TEST(VideoSwitches, RecordsOfDevicesThatAreNotBuiltAreSkipped) {
  const std::string path = yrel::testing::TestHome() + "/Database/VideoSwitches.mdb";
  ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out"));
  {
    CDaoDatabase database;
    database.Open(path.c_str());
    database.Execute("INSERT INTO [Ketra Video Switches] ([ID Available], [Kind], [Status]) VALUES (?, ?, ?)",
                     {COleVariant("VS1"), COleVariant("Video Switch"), COleVariant("")});
    database.Close();
  }
  testing::ErrorRecorder errors;
  CDbThreadClient db;
  db.SetDatabasePath(path);
  ASSERT_TRUE(db.Attach());
  VideoSwitchesCollection step;
  BootContext context{db, false, nullptr};
  step.CreateObjects(context);
  EXPECT_TRUE(errors.Texts().empty());
  EXPECT_EQ(step.Name(), "Ketra Video Switches");
  EXPECT_EQ(step.ReadNumOfObjects(), 0);
  CComQIPtr<IVideoSwitches> switches(step.Dispatch());
  ASSERT_TRUE(switches);
  LONG count = -1;
  ASSERT_EQ(switches->Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  CComPtr<IVideoSwitch> item;
  EXPECT_EQ(switches->ItemFromIndex(0, &item), E_INVALIDARG);
  EXPECT_EQ(switches->ItemFromName(CComBSTR(u"VS1"), &item), E_NOINTERFACE);
  EXPECT_EQ(switches->ItemFromIndex(0, nullptr), E_INVALIDARG);
  BOOL exists = -1;
  ASSERT_EQ(switches->bExists(CComBSTR(u"VS1"), &exists), S_OK);
  EXPECT_EQ(exists, 0);
  BSTR name = nullptr;
  ASSERT_EQ(switches->strName(&name), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(name), "Ketra Video Switches");
  SysFreeString(name);
  void* out = nullptr;
  EXPECT_EQ(step.GetObjectInterface("VS1", IID_IVideoSwitch, &out), E_NOINTERFACE);
  EXPECT_EQ(step.GetObjectInterfaceByIndex(0, IID_IVideoSwitch, &out), E_NOINTERFACE);
  step.DeleteCollection();
  db.Detach();
}

}  // namespace
}  // namespace yrel::hardware
