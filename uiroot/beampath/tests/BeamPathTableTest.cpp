// The beam-path group's command table, row by row as the user-interface
// configurations bind to it: names, identifiers, callback sets and the
// ranges the records keep; and what a group without the host's objects
// answers.
#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>

#include "platform/atl/AtlBase.h"
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/testing/TestCommandDistributor.h"

namespace {

using frontis::CBeamPathGroup;

// One expected record of the command table. The array index of a row is its handle, so the order
// of the rows is itself under test. Moving a row, or adding one in the middle, shifts the handle
// of each row after it.
struct Row {
  const char* name;
  // Identifier of the command, independent of the handle. For example BeamPath.BeamSplitter.HT
  // stands at index 31 but has identifier 41, while identifier 31 belongs to
  // BeamPath.EmissionFilter.Ch1 at index 35.
  LONG id;
  // Words separated by single spaces, which Expected turns into callbacks and ranges. The words of
  // a row add up, so their order carries no meaning in this table. A word Expected doesn't know
  // fails the test.
  const char* sets;  // callback sets by letter, as the table gives them
};

// The table in handle order. Sets: S switch, B button, L list, F filter
// list, K channel, N number, V visibility; the rest name one callback each.
const Row kRows[] = {
      {"BeamPath.Mode.SingleTrack", 0, "S"},
      {"BeamPath.Mode.MultiTrack", 1, "S"},
      {"BeamPath.Mode.LambdaTrack", 2, "S"},
      {"BeamPath.Mode.ChannelTrack", 4, "S"},
      {"BeamPath.Mode.UnmixingTrack", 3, "S"},
      {"BeamPath.Mode.MultiTrackFrame", 5, "V"},
      {"BeamPath.Mode.ChannelRecordingFrame", 6, "V Checked Execute"},
      {"BeamPath.Mode.LambdaRecordingFrame", 7, "V Checked Execute"},
      {"BeamPath.Mode.ZOVFrame", 8, "V"},
      {"BeamPath.Track.Ratio.Enable", 9, "S"},
      {"BeamPath.Track.Ratio.Frame", 10, "V"},
      {"BeamPath.Advanced.1Channel", 11, "S"},
      {"BeamPath.Advanced.2Channel", 12, "S"},
      {"BeamPath.Advanced.3Channel", 13, "S"},
      {"BeamPath.Advanced.4Channel", 14, "S"},
      {"BeamPath.Recording.LoadSave", 15, "V B"},
      {"BeamPath.Track.Name", 16, "L SelText TrackName"},
      {"BeamPath.Track.Channels", 17, "L"},
      {"BeamPath.Track.LaserLines", 18, "L"},
      {"BeamPath.Track.AddNew", 19, "B"},
      {"BeamPath.Track.Remove", 20, "B"},
      {"BeamPath.Track.MoveUp", 21, "B"},
      {"BeamPath.Track.MoveDown", 22, "B"},
      {"BeamPath.Track.LoadSave", 23, "V B"},
      {"BeamPath.Track.Switch.Line", 24, "V S"},
      {"BeamPath.Track.Switch.Frame", 25, "V S"},
      {"BeamPath.Track.Switch.FrameFast", 26, "V S"},
      {"BeamPath.Track.Mode.Standart", 27, "V S"},
      {"BeamPath.Track.Mode.Advanced", 28, "S"},
      {"BeamPath.Track.Mode.NDD", 29, "S"},
      {"BeamPath.Track.Mode.Camera", 30, "S"},
      {"BeamPath.BeamSplitter.HT", 41, "F"},
      {"BeamPath.BeamSplitter.NT1", 42, "F"},
      {"BeamPath.BeamSplitter.NT2", 43, "F"},
      {"BeamPath.BeamSplitter.NT3", 44, "F"},
      {"BeamPath.EmissionFilter.Ch1", 31, "F"},
      {"BeamPath.EmissionFilter.Ch2", 32, "F"},
      {"BeamPath.EmissionFilter.Ch3", 33, "F"},
      {"BeamPath.EmissionFilter.Ch4", 34, "F"},
      {"BeamPath.EmissionFilter.ChM1", 39, "F"},
      {"BeamPath.EmissionFilter.ChM2", 40, "F"},
      {"BeamPath.BeamSplitter.NDDNT1", 46, "F"},
      {"BeamPath.BeamSplitter.NDDNT2", 47, "F"},
      {"BeamPath.EmissionFilter.ChD", 35, "V Text Color"},
      {"BeamPath.EmissionFilter.ChNDD2", 36, "V Text Color"},
      {"BeamPath.EmissionFilter.ChNDD3", 37, "V Text Color"},
      {"BeamPath.EmissionFilter.ChNDD4", 38, "V Text Color"},
      {"BeamPath.BeamSplitter.FW1", 45, "F ListCommand"},
      {"BeamPath.Track.Ratio.Source1R1", 100, "L"},
      {"BeamPath.Track.Ratio.Source1R2", 102, "L"},
      {"BeamPath.Track.Ratio.Source2R1", 101, "L"},
      {"BeamPath.Track.Ratio.Source2R2", 103, "L"},
      {"BeamPath.DataChannel.BandWidth.ChZOV1", 134, "Double Range0"},
      {"BeamPath.DataChannel.Ch1", 48, "K"},
      {"BeamPath.DataChannel.Ch2", 49, "K"},
      {"BeamPath.DataChannel.Ch3", 50, "K"},
      {"BeamPath.DataChannel.Ch4", 51, "K"},
      {"BeamPath.DataChannel.ChM", 52, "K"},
      {"BeamPath.DataChannel.ChD", 53, "K"},
      {"BeamPath.DataChannel.ChNDD2", 54, "K"},
      {"BeamPath.DataChannel.ChNDD3", 55, "K"},
      {"BeamPath.DataChannel.ChNDD4", 56, "K"},
      {"BeamPath.DataChannel.ChZOV1", 57, "K"},
      {"BeamPath.DataChannel.ChZOV2", 58, "K"},
      {"BeamPath.DataChannel.ChZOV3", 59, "K"},
      {"BeamPath.DataChannel.ChZOV4", 60, "K"},
      {"BeamPath.DataChannel.ChZOV5", 61, "K"},
      {"BeamPath.DataChannel.ChZOV6", 62, "K"},
      {"BeamPath.DataChannel.ChZOV7", 63, "K"},
      {"BeamPath.DataChannel.ChZOV8", 64, "K"},
      {"BeamPath.DataChannel.TV", 66, "K"},
      {"BeamPath.DataChannel.TVColor", 67, "V Text Execute"},
      {"BeamPath.DataChannel.ChR1", 68, "K"},
      {"BeamPath.DataChannel.ChR2", 69, "K"},
      {"BeamPath.DataChannel.ChRSPI1", 70, "K"},
      {"BeamPath.DataChannel.ChRSPI2", 71, "K"},
      {"BeamPath.DataChannel.ChRSPI3", 72, "K"},
      {"BeamPath.DataChannel.ChRSPI4", 73, "K"},
      {"BeamPath.DataChannel.ChRSPI5", 74, "K"},
      {"BeamPath.DataChannel.ChRSPI6", 75, "K"},
      {"BeamPath.DataChannel.ChRSPI7", 76, "K"},
      {"BeamPath.DataChannel.ChRSPI8", 77, "K"},
      {"BeamPath.DataChannelAcquire.Ch1", 78, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.Ch2", 79, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.Ch3", 80, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.Ch4", 81, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChM", 82, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChD", 83, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChNDD2", 92, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChNDD3", 93, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChNDD4", 94, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV1", 84, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV2", 85, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV3", 86, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV4", 87, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV5", 88, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV6", 89, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV7", 90, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChZOV8", 91, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChR1", 95, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChR2", 96, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI1", 162, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI2", 163, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI3", 164, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI4", 165, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI5", 166, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI6", 167, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI7", 168, "V Checked Execute"},
      {"BeamPath.DataChannelAcquire.ChRSPI8", 169, "V Checked Execute"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV1", 105, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV2", 106, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV3", 107, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV4", 108, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV5", 109, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV6", 110, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV7", 111, "N"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV8", 112, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV1", 114, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV2", 115, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV3", 116, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV4", 117, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV5", 118, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV6", 119, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV7", 120, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV8", 121, "N"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV1", 123, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV2", 124, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV3", 125, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV4", 126, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV5", 127, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV6", 128, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV7", 129, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV8", 130, "Long Range01"},
      {"BeamPath.DataChannel.ChZOV", 65, "V Color"},
      {"BeamPath.DataChannel.WavelengthStart.ChZOV", 113, "N"},
      {"BeamPath.DataChannel.WavelengthEnd.ChZOV", 122, "N"},
      {"BeamPath.DataChannel.WavelengthAllowed.ChZOV", 131, "Long Range01"},
      {"BeamPath.DataChannel.WavelengthStep.ChZOV", 132, "L"},
      {"BeamPath.DataChannel.NumberOfPasses.ChZOV", 133, "V Long Range0"},
      {"BeamPath.DataChannel.Color.ChZOV1", 141, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV2", 142, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV3", 143, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV4", 144, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV5", 145, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV6", 146, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV7", 147, "V Color"},
      {"BeamPath.DataChannel.Color.ChZOV8", 148, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI1", 149, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI2", 150, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI3", 151, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI4", 152, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI5", 153, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI6", 154, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI7", 155, "V Color"},
      {"BeamPath.DataChannel.Color.ChRSPI8", 156, "V Color"},
      {"BeamPath.ChannelColors", 98, "Colors"},
      {"BeamPath.DefineChannelColors", 99, "Execute"},
      {"BeamPath.FiberOut.Ch4", 97, "V Face"},
      {"BeamPath.ShowSpectraDialog", 104, "B"},
      {"BeamPath.Track.CenterWavelength", 135, "N"},
      {"BeamPath.Track.BandWidth", 136, "Double Range0"},
      {"BeamPath.Track.CenterWavelengthSpectra", 137, "MinMax Double"},
      {"BeamPath.Track.BandWidthSpectra", 138, "Double Range0"},
      {"BeamPath.Track.DyeSpectra", 139, "Interface"},
      {"BeamPath.DataChannel.DyeSpectra", 140, "Interface"},
      {"DyeDatabase.Folder", 157, "L"},
      {"DyeDatabase.Dye", 158, "L ListCommand"},
      {"DyeDatabase.UnknownDye", 159, "L ListCommand"},
      {"DyeDatabase.DyeDatabaseDialog", 160, "V B"},
      {"DyeDatabase.DyeName", 161, "Text"},
      {"BeamPath.Track.FrontLensSwitch", 170, "V Checked Execute"},
      {"BeamPath.Track.FielStop", 171, "V N"},
      {"BeamPath.Track.CondensorAperture", 172, "V N"},
      {"BeamPath.Track.CondensorFilter", 173, "L ListV"},
      {"BeamPath.Track.TransmissionFilter", 174, "L ListV ListDouble Double SetDouble ListCommand"},
      {"BeamPath.Track.ReflectionLamp.Excitation", 175, "V Double SetDouble Range100"},
      {"BeamPath.Track.TransmissionLamp.Excitation", 176, "V Double SetDouble Range100"},
      {"BeamPath.Track.ReflectionLamp.On", 177, "V Checked Text Execute"},
      {"BeamPath.Track.TransmissionLamp.On", 178, "V Checked Text Execute"},
      {"BeamPath.Track.TubeLens", 179, "L ListV SelText ListCommand"},
};

using G = CBeamPathGroup;
using Record = frontis::CCommandRecord<G>;

// The record a set of letters makes.
Record Expected(const Row& row) {
  // Starts from a default record, so a callback or range that no word mentions keeps its default.
  // The comparison therefore also catches a callback the table sets without the row saying so.
  Record r;
  std::string sets = row.sets, word;
  // A word is handled when the space after it is reached. The added space makes that happen for
  // the last word too: "V Checked Execute" gives three words, and without it Execute would be
  // lost.
  sets += ' ';
  for (char c : sets) {
    if (c != ' ') {
      word += c;
      continue;
    }
    // Shared by L and F, which differ in what they add to a plain list. It captures the record by
    // reference, so calling it changes the record being built.
    auto list = [&] {
      r.GetListSize = &G::GetListSize;
      r.GetListString = &G::GetListString;
      r.GetLongValue = &G::GetSelectionIndex;
      r.ExecuteListSelection = &G::ExecuteListSelectionById;
    };
    // A switch has a state to show, so it takes IsChecked besides enabling and execution. Neither
    // S nor B touches IsVisible, which is why rows with a visibility callback spell out V, as in
    // "V S" or "V B".
    if (word == "S") {
      r.IsEnabled = &G::IsCommandEnabled;
      r.IsChecked = &G::IsCommandChecked;
      r.ExecuteCommand = &G::ExecuteCommandById;
    } else if (word == "B") {
      // The same as S without IsChecked.
      r.IsEnabled = &G::IsCommandEnabled;
      r.ExecuteCommand = &G::ExecuteCommandById;
    } else if (word == "L") {
      list();
    } else if (word == "F") {
      // A filter list is a plain list plus colors, the text of the selection and its own
      // visibility callback. IsVisible gets IsListCommandVisible here, not the IsCommandVisible
      // that V sets. Both words write the same slot, so a row holding both would keep the later
      // one.
      list();
      r.IsVisible = &G::IsListCommandVisible;
      r.GetListColor = &G::GetListColor;
      r.GetStringValue = &G::GetSelectionText;
      r.GetColor = &G::GetSelectionColor;
    } else if (word == "K") {
      // Equal to writing "V Text Color Execute". BeamPath.DataChannel.TVColor has no color
      // callback and therefore lists "V Text Execute" instead of K.
      r.IsVisible = &G::IsCommandVisible;
      r.GetStringValue = &G::GetChannelText;
      r.GetColor = &G::GetChannelColor;
      r.ExecuteCommand = &G::ExecuteCommandById;
    } else if (word == "N") {
      // Equal to "MinMax Double SetDouble". The bounds come from callbacks, so these rows carry no
      // Range word and their stored range must stay at the default.
      r.GetMinimum = &G::GetMinimum;
      r.GetMaximum = &G::GetMaximum;
      r.GetDoubleValue = &G::GetDoubleValue;
      r.SetDoubleValue = &G::SetDoubleValueById;
    } else if (word == "V") {
      r.IsVisible = &G::IsCommandVisible;
    } else if (word == "ListV") {
      // Gives a plain list the visibility callback that F includes. It is a separate word because
      // most L rows must have no visibility callback at all.
      r.IsVisible = &G::IsListCommandVisible;
    } else if (word == "Checked") {
      r.IsChecked = &G::IsCommandChecked;
    } else if (word == "Execute") {
      r.ExecuteCommand = &G::ExecuteCommandById;
    } else if (word == "SelText") {
      // Text of the selected entry. It fills the same slot as Text below, which takes
      // GetChannelText, so a row can use one or the other.
      r.GetStringValue = &G::GetSelectionText;
    } else if (word == "TrackName") {
      // One word for three slots. BeamPath.Track.Name uses it together with SelText, so its text
      // is read through GetSelectionText but written through SetTrackName. The long value is read
      // per list entry and has its own setter, while the GetLongValue slot stays with the
      // selection index from L.
      r.SetStringValue = &G::SetTrackName;
      r.GetListLongValue = &G::GetTrackAcquire;
      r.SetLongValue = &G::SetTrackAcquire;
    } else if (word == "Text") {
      r.GetStringValue = &G::GetChannelText;
    } else if (word == "Color") {
      r.GetColor = &G::GetChannelColor;
    } else if (word == "Face") {
      // Fills the same slot as Color from a different source, so a row takes one of the two.
      r.GetColor = &G::GetButtonFaceColor;
    } else if (word == "ListCommand") {
      // Separate from ExecuteListSelection, which L and F already set. A row such as "F
      // ListCommand" must have both.
      r.ExecuteListCommand = &G::ExecuteListCommandById;
    } else if (word == "Double") {
      // Reading only. A row whose value can also be written adds SetDouble, as the lamp excitation
      // rows do; the band width rows have Double alone.
      r.GetDoubleValue = &G::GetDoubleValue;
    } else if (word == "SetDouble") {
      r.SetDoubleValue = &G::SetDoubleValueById;
    } else if (word == "ListDouble") {
      r.GetListDoubleValue = &G::GetTransmissionValue;
    } else if (word == "Long") {
      // Writes the slot that L, F and Colors use for the selection index, so it belongs on rows
      // that aren't lists.
      r.GetLongValue = &G::GetLongValue;
    } else if (word == "MinMax") {
      // Bounds without a setter. BeamPath.Track.CenterWavelengthSpectra is "MinMax Double" and not
      // N because its record must have no SetDoubleValue.
      r.GetMinimum = &G::GetMinimum;
      r.GetMaximum = &G::GetMaximum;
    } else if (word == "Interface") {
      r.GetInterface = &G::GetDyeSpectraSource;
    } else if (word == "Colors") {
      // A list of colors without text: GetListString stays unset, which is what sets it apart from
      // L. Unlike F it also brings no visibility callback and no selection text.
      r.GetListSize = &G::GetListSize;
      r.GetListColor = &G::GetListColor;
      r.GetLongValue = &G::GetSelectionIndex;
      r.GetColor = &G::GetSelectionColor;
      r.ExecuteListSelection = &G::ExecuteListSelectionById;
    } else if (word == "Range0") {
      // The Range words change stored numbers, not callbacks. SameCallbacks doesn't see them, so
      // the table test compares Minimum and Maximum on their own.
      r.Minimum = r.Maximum = 0;
    } else if (word == "Range01") {
      r.Minimum = 0, r.Maximum = 1;
    } else if (word == "Range100") {
      r.Minimum = 0, r.Maximum = 100;
    } else {
      // Also reached with an empty word, which a doubled space or an empty set string would
      // produce. The failure is non-fatal because the fatal gtest assertions can't be used in a
      // function that returns a value.
      ADD_FAILURE() << "unknown set " << word;
    }
    // Without this the next word would be appended to the last one, and "V Checked" would be
    // looked up as "VChecked".
    word.clear();
  }
  return r;
}

// Compares callback slots only; name, identifier and range are left to the caller. No set word
// fills SetColor or RequestForServer, so comparing them requires the table to leave both at their
// defaults. A slot added to the record has to be added here as well, or differences in it go
// unnoticed.
bool SameCallbacks(const Record& a, const Record& b) {
  return a.IsVisible == b.IsVisible && a.IsEnabled == b.IsEnabled && a.IsChecked == b.IsChecked &&
         a.GetMinimum == b.GetMinimum && a.GetMaximum == b.GetMaximum && a.GetListSize == b.GetListSize &&
         a.GetListString == b.GetListString && a.GetListColor == b.GetListColor &&
         a.GetListDoubleValue == b.GetListDoubleValue && a.GetListLongValue == b.GetListLongValue &&
         a.GetDoubleValue == b.GetDoubleValue && a.GetLongValue == b.GetLongValue &&
         a.GetStringValue == b.GetStringValue && a.GetColor == b.GetColor && a.GetInterface == b.GetInterface &&
         a.ExecuteCommand == b.ExecuteCommand && a.ExecuteListCommand == b.ExecuteListCommand &&
         a.ExecuteListSelection == b.ExecuteListSelection && a.SetDoubleValue == b.SetDoubleValue &&
         a.SetLongValue == b.SetLongValue && a.SetStringValue == b.SetStringValue && a.SetColor == b.SetColor &&
         a.RequestForServer == b.RequestForServer;
}

// Gives each test a new group connected to a recording distributor, so calls and transmission
// entries from one test can't show up in another.
class BeamPathTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CComObject<CBeamPathGroup>::CreateInstance(&group), S_OK);
    // CreateInstance of CComObject hands out an object with a reference count of zero. This
    // reference keeps it alive until the matching Release in TearDown.
    group->AddRef();
    distributor = frontis::testing::CTestCommandDistributor::Create();
    // The tests that ask the distributor whether a name is served make no registration call of
    // their own, so they depend on this step.
    ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  }
  void TearDown() override {
    // Detaches the distributor while both objects still exist. The fixture gives up its own two
    // references only after that.
    group->SetCommandDistributor(nullptr);
    group->Release();
    distributor->Release();
  }
  // Holds the reference taken in SetUp.
  CComObject<CBeamPathGroup>* group = nullptr;
  frontis::testing::CTestCommandDistributor* distributor = nullptr;
};

TEST_F(BeamPathTable, EveryRowHasItsNameIdCallbacksAndRangeInHandleOrder) {
  // Both sizes are fatal checks because the loop indexes the array and the records up to 179. A
  // new command needs its row here and a new count in each place that says 180.
  ASSERT_EQ(sizeof(kRows) / sizeof(kRows[0]), 180u);
  auto& records = group->Records();
  ASSERT_EQ(records.GetCount(), 180);
  std::set<LONG> ids;
  for (int i = 0; i < 180; ++i) {
    const Row& row = kRows[i];
    Record* record = records.GetAt(i);
    // EXPECT_STREQ needs C strings, hence the cast. The message shows the index, since on a
    // mismatch the names don't tell which position is wrong.
    EXPECT_STREQ(static_cast<const char*>(record->Name), row.name) << i;
    EXPECT_EQ(record->CommandId, row.id) << row.name;
    const Record expected = Expected(row);
    // SameCallbacks answers only yes or no, so the message prints the set words to show what the
    // record was expected to hold.
    EXPECT_TRUE(SameCallbacks(*record, expected)) << row.name << " has other callbacks than " << row.sets;
    EXPECT_EQ(record->Minimum, expected.Minimum) << row.name;
    EXPECT_EQ(record->Maximum, expected.Maximum) << row.name;
    ids.insert(row.id);
    // Registered under its table index.
    EXPECT_TRUE(distributor->IsServed(row.name)) << row.name;
  }
  // With 180 distinct whole numbers, a smallest of 0 and a largest of 179, each identifier in that
  // range is used exactly once. The loop over identifiers in the change test relies on this.
  EXPECT_EQ(ids.size(), 180u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 179);
}

// Names as controls bind to them, spelled as they stand.
TEST_F(BeamPathTable, TheOddlySpelledNamesAreServedAsTheyStand) {
  // These spellings are binding keys. Correcting one in the table would cut off the configurations
  // that use it, so they are pinned here apart from the row check.
  for (const char* name : {"BeamPath.Track.Mode.Standart", "BeamPath.Track.FielStop", "BeamPath.Track.CondensorAperture"})
    EXPECT_TRUE(distributor->IsServed(name)) << name;
}

// Without the host's objects every question is answered neutrally; the
// frame commands have no execution; stored ranges are answered.
TEST_F(BeamPathTable, WithoutTheHostsObjectsTheServerAnswersNeutrallyAndByItsRecords) {
  // The questions go through the server interface and take handles, whereas FireCommandChanged
  // further down is called on the group and takes identifiers.
  IYrelCommandServer* server = group;
  // Finds the handle as the index of the row with that name. A name missing from the rows gives
  // -1, which is no index of the table, so the names used below must match a row exactly.
  auto handleOf = [&](const char* name) {
    for (int i = 0; i < 180; ++i)
      if (std::string(kRows[i].name) == name) return static_cast<LONG>(i);
    return LONG(-1);
  };
  // Rows with V alone, so their ExecuteCommand slot is empty. The two recording frames are left
  // out because their rows include Execute.
  for (const char* frame : {"BeamPath.Mode.MultiTrackFrame", "BeamPath.Mode.ZOVFrame", "BeamPath.Track.Ratio.Frame"})
    EXPECT_EQ(server->ExecuteCommand(handleOf(frame)), E_NOTIMPL) << frame;
  struct RangeCase {
    const char* name;
    double minimum, maximum;
  };
  // None of these rows has N or MinMax, so there is no bounds callback and the answer has to come
  // from the record. BeamPath.Track.Name has no Range word either and shows the default, the full
  // range of a double.
  for (const RangeCase& c : {RangeCase{"BeamPath.DataChannel.NumberOfPasses.ChZOV", 0, 0},
                             RangeCase{"BeamPath.DataChannel.BandWidth.ChZOV1", 0, 0},
                             RangeCase{"BeamPath.Track.BandWidth", 0, 0}, RangeCase{"BeamPath.Track.BandWidthSpectra", 0, 0},
                             RangeCase{"BeamPath.DataChannel.WavelengthAllowed.ChZOV3", 0, 1},
                             RangeCase{"BeamPath.Track.ReflectionLamp.Excitation", 0, 100},
                             RangeCase{"BeamPath.Track.Name", -DBL_MAX, DBL_MAX}}) {
    // A start value of 1 equals none of the expected minimums, so a call that returned S_OK
    // without writing the minimum would be noticed.
    double low = 1, high = 1;
    EXPECT_EQ(server->GetMinimum(handleOf(c.name), &low), S_OK);
    EXPECT_EQ(server->GetMaximum(handleOf(c.name), &high), S_OK);
    EXPECT_EQ(low, c.minimum) << c.name;
    EXPECT_EQ(high, c.maximum) << c.name;
  }
  // The three state questions must succeed even where the record has no callback for them.
  // BeamPath.DefineChannelColors, for example, has Execute alone and still has to answer S_OK to
  // all three.
  for (int i = 0; i < 180; ++i) {
    VARIANT_BOOL flag = VARIANT_TRUE;
    EXPECT_EQ(server->IsVisible(i, &flag), S_OK);
    EXPECT_EQ(server->IsEnabled(i, &flag), S_OK);
    EXPECT_EQ(server->IsChecked(i, &flag), S_OK);
    // Neither 0 nor 1, so a successful call that left the size unwritten would fail the
    // comparison. A row for which GetListSize reports an error is passed over.
    LONG size = -1;
    // Every list is empty; the manual FW1 wheel offers its one neutral entry.
    if (SUCCEEDED(server->GetListSize(i, &size))) EXPECT_EQ(size, kRows[i].id == 45 ? 1 : 0) << kRows[i].name;
  }
  // Changes by identifier reach exactly one record each.
  distributor->ForgetCalls();
  // The argument is an identifier, not a handle: 3 means BeamPath.Mode.UnmixingTrack at handle 4,
  // and 4 means BeamPath.Mode.ChannelTrack at handle 3.
  for (LONG id = 0; id < 180; ++id) EXPECT_EQ(group->FireCommandChanged(id), S_OK) << id;
  // The calls recorded earlier were dropped just before the loop, so this total counts the loop
  // alone: 180 identifiers, 180 notifications.
  EXPECT_EQ(distributor->Calls("FireChanged"), 180);
  // The first value past the largest identifier has no record and must be refused.
  EXPECT_EQ(group->FireCommandChanged(180), E_INVALIDARG);
}

// Transmission choices are kept sorted by their product with one entry per
// product, the first combination giving it kept.
TEST_F(BeamPathTable, TransmissionCombinationsAreSortedByDistinctProducts) {
  // Offers (1, 1), (1, 0.5), (0.5, 1) and (0.5, 0.5), with products 1, 0.5, 0.5 and 0.25. The
  // largest product comes first, so the entries have to be reordered, and 0.5 comes twice.
  for (double t1 : {1.0, 0.5})
    for (double t2 : {1.0, 0.5}) group->OfferTransmission(t1, t2);
  // Four offers leave three entries. The check is fatal because the loop below reads entries 0 to
  // 2.
  ASSERT_EQ(group->GetTransmissionCount(), 3);
  // Each line holds t1, t2 and product. The middle one is (1, 0.5) because that pair was offered
  // before (0.5, 1), which gives the same product.
  const double expected[3][3] = {{0.5, 0.5, 0.25}, {1.0, 0.5, 0.5}, {1.0, 1.0, 1.0}};
  for (int i = 0; i < 3; ++i) {
    // Exact comparison works because 1, 0.5 and 0.25 have exact binary representations. Factors
    // such as 0.1 would need a tolerance.
    EXPECT_EQ(group->GetTransmissionEntry(i).t1, expected[i][0]) << i;
    EXPECT_EQ(group->GetTransmissionEntry(i).t2, expected[i][1]) << i;
    EXPECT_EQ(group->GetTransmissionEntry(i).product, expected[i][2]) << i;
  }
}

}  // namespace
