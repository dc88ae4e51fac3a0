// The routine-mode commands as a program's controls drive them, over the
// real host's guided-mode database on the simulated instrument.
#include <string>
#include <vector>

#include "dataserver/foundation/DatabaseAccess.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTracks.h"
#include "interfaces/automation/IDarvoGuidedModeDatabase.h"
#include "platform/base/PathLayer.h"
#include "uiroot/framework/ContainerMemory.h"
#include "uiroot/tests/HostedRoot.h"

namespace frontis::testing {
namespace {

// The guided-mode database is a file that outlives a single test, so each test begins with
// StoreMethods, which empties and refills it. Tests then act through the distributor and use
// ConfigurationLoaded to see what was really stored.
class RoutineModeOnTheInstrument : public HostedInstrument {
 protected:
  // Returns an owning pointer, or null when the host gives no object or the object lacks the
  // interface. The expectation inside is not fatal, so a caller has to allow for null.
  CComPtr<IDarvoGuidedModeDatabase> Database() {
    CComPtr<IDispatch> object;
    CComPtr<IDarvoGuidedModeDatabase> db;
    EXPECT_EQ(kqv->get_GuidedModeDatabase(&object), S_OK);
    if (object) object->QueryInterface(IID_IDarvoGuidedModeDatabase, reinterpret_cast<void**>(&db.p));
    return db;
  }
  // Methods of these names stored in the host's guided-mode database, their ids in order; the
  // group is told of a configuration load so that it reads the catalogue again.
  std::vector<LONG> StoreMethods(const std::vector<std::string>& names) {
    CComPtr<IDarvoGuidedModeDatabase> db = Database();
    VARIANT_BOOL moved = VARIANT_FALSE;
    // The index move runs before the file is opened directly below, since it is what makes sure
    // the file exists. Only the success of the call counts; whether it moved is not looked at.
    EXPECT_TRUE(db && SUCCEEDED(db->MoveIndex(0, &moved))) << "the database file is provided";
    const std::string path = DatabasePath();
    DeleteRows("SELECT * FROM [Recordings];");  // the methods of earlier tests in this process
    std::vector<LONG> ids;
    double zoom = 1.5;
    for (const std::string& name : names) {
      auto* recording = new COleRecording;
      recording->SetName(name.c_str());
      recording->SetDescription((name + " method").c_str());
      recording->SetNotes((name + " notes").c_str());
      recording->SetScanMode("Plane");
      // The zoom marks each method by its position: the first gets 1.5, the second 2.5, the third
      // 3.5. Tests read the zoom back to tell which method the host has applied.
      recording->SetZoomX(zoom++);
      recording->GetTrackList()->AddNewItem();
      EXPECT_TRUE(recording->SaveToDatabase(path.c_str())) << name;
      // The id is read after saving and before the Release below, which gives up the only
      // reference this function holds.
      ids.push_back(recording->m_recordingId);
      recording->Release();
    }
    ConfigurationLoaded();
    return ids;
  }
  // The host's data path goes through the path layer first, because the database classes used here
  // open a plain file path.
  static std::string DatabasePath() {
    CSafeString dataPath;
    std::string path;
    EXPECT_TRUE(GetGuidedModeDatabasePath(dataPath));
    EXPECT_TRUE(yrel::platform::TranslatePath(dataPath, path));
    return path;
  }
  // Rows of the database file taken out by a query.
  static void DeleteRows(const std::string& sql) {
    CDaoDatabaseAccess access;
    ASSERT_TRUE(access.Open(DatabasePath().c_str(), FALSE) && access.OpenRecordset(sql.c_str()) && access.DeleteAll());
  }
  // Only the file changes: no configuration load is announced, so the group keeps the method in
  // its catalogue until ConfigurationLoaded is called.
  static void DeleteMethod(LONG id) {
    DeleteRows("SELECT * FROM [Recordings] WHERE [IDRecording] = " + std::to_string(id) + ";");
  }
  void ConfigurationLoaded() {
    rootObject->Store().NotifySharedValue(6);
    Pump();
  }
  // The page number is the position of the first checked command in kPages, and -1 means that none
  // is checked.
  LONG Page() {
    for (LONG page = 0; page <= 5; ++page)
      if (Checked(kPages[page])) return page;
    return -1;
  }
  LONG Selected(const char* name) {
    // Starts at -7 because -1 is a real answer, meaning no selection; a call that writes nothing
    // can then be told apart.
    LONG value = -7;
    EXPECT_EQ(distributor.GetLongValue(Handle(name), &value), S_OK) << name;
    return value;
  }
  // One flag per entry in catalogue order, 1 for chosen and 0 for not. An entry whose call writes
  // nothing shows as -1, and a list whose size cannot be read gives an empty result.
  std::vector<LONG> Flags(const char* name) {
    std::vector<LONG> flags;
    LONG size = 0;
    distributor.GetListSize(Handle(name), &size);
    for (LONG i = 0; i < size; ++i) {
      LONG flag = -1;
      distributor.GetListLongValue(Handle(name), i, &flag);
      flags.push_back(flag);
    }
    return flags;
  }
  // The order matters: Page returns the index into this array as the page number.
  static constexpr const char* kPages[6] = {"RoutineMode.Page.SelectMethode", "RoutineMode.Page.MicroscopeSetup",
                                            "RoutineMode.Page.ImageSetup",    "RoutineMode.Page.StackSetup",
                                            "RoutineMode.Page.TimeSeriesSetup", "RoutineMode.Page.DisplayInfo"};
};

TEST_F(RoutineModeOnTheInstrument, TheCatalogueListAndButtonsAreEditedAndWrittenBack) {
  StoreMethods({"Green", "Red", "Blue"});
  EXPECT_EQ(List("RoutineMode.Method.SelectList"), (std::vector<std::string>{"Green", "Red", "Blue"}));
  // Three methods fill three buttons; buttons 4 and 5 stay disabled.
  ASSERT_EQ(Execute("RoutineMode.Method.ButtonList.SelectAll"), S_OK);
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(Enabled("RoutineMode.Method.Button" + std::to_string(k)), k <= 3) << k;
  EXPECT_EQ(TextOf("RoutineMode.Method.Button2"), "Red");
  EXPECT_EQ(Flags("RoutineMode.Method.SelectButtons"), (std::vector<LONG>{1, 1, 1}));
  // Taking method 2 ("Red") off the buttons moves "Blue" up.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("RoutineMode.Method.SelectButtons"), 1), S_OK);
  // Selecting an entry only makes it the one described; its flag changes with the SetLongValue
  // call further down.
  EXPECT_EQ(TextOf("RoutineMode.Method.ButtonDescription"), "Red method");
  CComPtr<IDarvoGuidedModeDatabase> db = Database();
  VARIANT_BOOL moved = VARIANT_FALSE;
  CComBSTR notes;
  // The database index is zero-based like the list's, so 1 is "Red" in both. The expected notes
  // are read from the stored record itself.
  ASSERT_EQ(db->MoveIndex(1, &moved), S_OK);
  ASSERT_EQ(db->get_RecordingNotes(&notes), S_OK);
  EXPECT_EQ(TextOf("RoutineMode.Method.ButtonNotes"), yrel::com::BstrToUtf8(notes));
  // A value of 0 takes the selected entry off the buttons, and 1 puts it on. With two methods
  // left, button 3 has nothing to show and is disabled.
  ASSERT_EQ(distributor.SetLongValue(Handle("RoutineMode.Method.SelectButtons"), 0), S_OK);
  EXPECT_EQ(TextOf("RoutineMode.Method.Button2"), "Blue");
  EXPECT_FALSE(Enabled("RoutineMode.Method.Button3"));
  // The list: two methods chosen for it.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("RoutineMode.Method.SelectList"), 2), S_OK);
  EXPECT_EQ(TextOf("RoutineMode.Method.ListDescription"), "Blue method");
  ASSERT_EQ(distributor.SetLongValue(Handle("RoutineMode.Method.SelectList"), 1), S_OK);
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("RoutineMode.Method.SelectList"), 0), S_OK);
  ASSERT_EQ(distributor.SetLongValue(Handle("RoutineMode.Method.SelectList"), 1), S_OK);
  // The list keeps the order of choosing, so "Blue", chosen first, stands before "Green". The
  // flags below stay in catalogue order: Green 1, Red 0, Blue 1.
  EXPECT_EQ(List("RoutineMode.Method.List"), (std::vector<std::string>{"Blue", "Green"}));
  EXPECT_EQ(Flags("RoutineMode.Method.SelectList"), (std::vector<LONG>{1, 0, 1}));

  // The selections were written to the database: a new load shows them again.
  ConfigurationLoaded();
  // The order of choosing must survive the load too; flags stored alone would bring back "Green"
  // first.
  EXPECT_EQ(List("RoutineMode.Method.List"), (std::vector<std::string>{"Blue", "Green"}));
  EXPECT_EQ(TextOf("RoutineMode.Method.Button1"), "Green");
  EXPECT_EQ(TextOf("RoutineMode.Method.Button2"), "Blue");
  EXPECT_FALSE(Enabled("RoutineMode.Method.Button3"));

  // The list and the buttons are cleared by separate commands, and the load after them shows that
  // the empty selections were stored as well.
  ASSERT_EQ(Execute("RoutineMode.Method.List.ClearAll"), S_OK);
  ASSERT_EQ(Execute("RoutineMode.Method.ButtonList.ClearAll"), S_OK);
  ConfigurationLoaded();
  EXPECT_TRUE(List("RoutineMode.Method.List").empty());
  EXPECT_FALSE(Enabled("RoutineMode.Method.Button1"));
  ASSERT_EQ(Execute("RoutineMode.Method.List.SelectAll"), S_OK);
  // Selecting all fills the list in catalogue order, with no trace of the earlier order of
  // choosing.
  EXPECT_EQ(List("RoutineMode.Method.List"), (std::vector<std::string>{"Green", "Red", "Blue"}));
}

TEST_F(RoutineModeOnTheInstrument, AMethodThatFindsNoMemoryForTheListLeavesTheListAsItWas) {
  StoreMethods({"Green", "Red", "Blue"});
  // "Blue" goes in first, so the list already holds an entry that the failed addition could
  // damage.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("RoutineMode.Method.SelectList"), 2), S_OK);
  ASSERT_EQ(distributor.SetLongValue(Handle("RoutineMode.Method.SelectList"), 1), S_OK);
  EXPECT_EQ(List("RoutineMode.Method.List"), std::vector<std::string>{"Blue"});
  // "Red" asks the list's block to grow, and it cannot.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("RoutineMode.Method.SelectList"), 1), S_OK);
  // Armed directly before the call under test, so that no other container allocation uses up the
  // failure. The call with 0 afterwards disarms it before the lists are read, since reading may
  // allocate too.
  CContainerMemory::FailNextAllocations(1);
  // The result is not checked; what counts is the state left behind.
  distributor.SetLongValue(Handle("RoutineMode.Method.SelectList"), 1);
  CContainerMemory::FailNextAllocations(0);
  EXPECT_EQ(List("RoutineMode.Method.List"), std::vector<std::string>{"Blue"});
  // The flag of "Red" must stay 0 too, or the flags and the list would disagree about what is
  // chosen.
  EXPECT_EQ(Flags("RoutineMode.Method.SelectList"), (std::vector<LONG>{0, 0, 1}));
  ConfigurationLoaded();
  EXPECT_EQ(List("RoutineMode.Method.List"), std::vector<std::string>{"Blue"}) << "and so was the stored list";
  // Clearing is written back, so no list selection stays in the database for a later test.
  ASSERT_EQ(Execute("RoutineMode.Method.List.ClearAll"), S_OK);
}

TEST_F(RoutineModeOnTheInstrument, ThePagesFollowTheChosenMethodAndTheRecordingsModes) {
  const std::vector<LONG> ids = StoreMethods({"Green", "Red"});
  ASSERT_EQ(ids.size(), 2u);
  // The page list shows only methods chosen for it, so it has to be filled before one can be
  // selected there.
  ASSERT_EQ(Execute("RoutineMode.Method.List.SelectAll"), S_OK);
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(Enabled("RoutineMode.Page.Previous"));
  EXPECT_EQ(Execute("RoutineMode.Page.Previous"), S_OK) << "nothing changes, but it succeeds";
  EXPECT_EQ(Page(), 0);
  EXPECT_FALSE(Enabled("RoutineMode.Page.Next")) << "no method chosen";
  // Selecting in this list only marks the method; it is not applied until Next is executed.
  ASSERT_EQ(distributor.ExecuteListSelection(Handle("RoutineMode.Method.List"), 1), S_OK);
  EXPECT_EQ(Selected("RoutineMode.Method.List"), 1);
  EXPECT_TRUE(Enabled("RoutineMode.Page.Next"));
  // Next applies the chosen method: the host reuses the stored recording.
  ASSERT_EQ(Execute("RoutineMode.Page.Next"), S_OK);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(TextOf("RoutineMode.Method.Current"), "Red");
  double zoom = 0;
  // This is the fixture's recording, the one the host works with, not one of those made in
  // StoreMethods. "Red" was stored second, so its zoom is 1.5 + 1 = 2.5.
  ASSERT_EQ(recording->get_ZoomX(&zoom), S_OK);
  EXPECT_DOUBLE_EQ(zoom, 2.5) << "the second method's zoom";

  // Frame mode without time series: page 2 goes on to page 5 and back.
  ASSERT_EQ(recording->put_TimeSeries(VARIANT_FALSE), S_OK);
  DataChanged();
  ASSERT_EQ(Execute("RoutineMode.Page.Next"), S_OK);
  EXPECT_EQ(Page(), 2);
  // Whether the stack page is offered depends on the recording's modes. The way from 2 to 5 and
  // back is tried only without it, and in both cases the test goes on from page 2.
  if (!Enabled("RoutineMode.Page.StackSetup")) {
    ASSERT_EQ(Execute("RoutineMode.Page.Next"), S_OK);
    EXPECT_EQ(Page(), 5);
    EXPECT_FALSE(Visible("RoutineMode.Page.Next"));
    // The two ends differ: Next on the last page fails, while Previous on the first page succeeds
    // without effect.
    EXPECT_EQ(Execute("RoutineMode.Page.Next"), E_FAIL);
    ASSERT_EQ(Execute("RoutineMode.Page.Previous"), S_OK);
    EXPECT_EQ(Page(), 2);
  }
  // With a time series the time-series page is on the way.
  ASSERT_EQ(recording->put_TimeSeries(VARIANT_TRUE), S_OK);
  DataChanged();
  EXPECT_TRUE(Visible("RoutineMode.Display.Time"));
  ASSERT_EQ(Execute("RoutineMode.Page.Next"), S_OK);
  // From page 2 the next offered page is 3 when the stack page is enabled, and 4 when it is
  // skipped.
  EXPECT_EQ(Page(), Enabled("RoutineMode.Page.StackSetup") ? 3 : 4);

  // A configuration load starts over.
  ConfigurationLoaded();
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(Selected("RoutineMode.Method.List"), -1);
  EXPECT_EQ(TextOf("RoutineMode.Method.Current"), "");
}

TEST_F(RoutineModeOnTheInstrument, AMethodTheHostCannotReuseStillBecomesCurrentAndThePagesGoOn) {
  const std::vector<LONG> ids = StoreMethods({"Green", "Red"});
  ASSERT_EQ(ids.size(), 2u);
  // Fills the buttons in catalogue order: button 1 is "Green" and button 2 is "Red".
  ASSERT_EQ(Execute("RoutineMode.Method.ButtonList.SelectAll"), S_OK);
  EXPECT_EQ(TextOf("RoutineMode.Method.Button2"), "Red");
  double before = 0, zoom = 0;
  // Kept from before the button is pressed, to show later that the host's recording was left
  // alone.
  ASSERT_EQ(recording->get_ZoomX(&before), S_OK);
  // The stored method is gone from the database behind the catalogue's back:
  // the host keeps its recording, the group goes on with the method chosen.
  DeleteMethod(ids[1]);
  // A button applies its method and goes on to page 1 in one step, where the list needs a
  // selection and then Next. It succeeds even though the stored row is gone.
  EXPECT_EQ(Execute("RoutineMode.Method.Button2"), S_OK);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(TextOf("RoutineMode.Method.Current"), "Red");
  ASSERT_EQ(recording->get_ZoomX(&zoom), S_OK);
  EXPECT_DOUBLE_EQ(zoom, before) << "the recording is the one the host had";
  // Back on the method page the other button's method is reused.
  ASSERT_EQ(Execute("RoutineMode.Page.Previous"), S_OK);
  EXPECT_EQ(Page(), 0);
  // The row of "Green" is still in the file, so this time the host's recording does change, which
  // shows that the earlier miss does not block later methods.
  ASSERT_EQ(Execute("RoutineMode.Method.Button1"), S_OK);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(TextOf("RoutineMode.Method.Current"), "Green");
  ASSERT_EQ(recording->get_ZoomX(&zoom), S_OK);
  EXPECT_DOUBLE_EQ(zoom, 1.5) << "the first method's zoom";
  // A reload drops the deleted method's button.
  ConfigurationLoaded();
  EXPECT_TRUE(Enabled("RoutineMode.Method.Button1"));
  EXPECT_EQ(TextOf("RoutineMode.Method.Button1"), "Green");
  // Only one method is left in the catalogue, so the second button has nothing to hold.
  EXPECT_FALSE(Enabled("RoutineMode.Method.Button2"));
}

}  // namespace
}  // namespace frontis::testing
