/*
 * Tests the dialog that assigns laser wavelengths to channels, one grid row for a wavelength and
 * one column for a channel or "off". Open stores the given lines and a saved query over them, then
 * installs the database; showing the dialog fills the grid from there. Cells are pressed next, and
 * CmdApply either writes the channels back and hides the dialog or reports a conflict and stays
 * open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/dialogs/FormWavelengthToLine.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/UiService.h"

namespace {

using yrel::setarn::FormWavelengthToLine;
using yrel::setarn::testing::DialogScript;

class WavelengthToLine : public ::testing::Test {
 protected:
  // Lines as "(wavelength, status, not include, channel)".
  void Open(const std::vector<std::string>& lines) {
    path_ = yrel::dao::testing::NewTestDatabasePath("wavelengthtoline");
    std::string script =
        "CREATE TABLE [Available Attenuator Channels] ([Wavelength] DOUBLE, [Status] TEXT(50), [Not Include] YESNO, "
        "[Channel No] LONG, [Available AOM Driver] TEXT(50));";
    // Each line is pasted into the SQL as a complete value list, so it must give its four values
    // in column order. The driver column is not named and stays Null.
    for (const std::string& line : lines)
      script += "INSERT INTO [Available Attenuator Channels] ([Wavelength], [Status], [Not Include], [Channel No]) VALUES " +
                line + ";";
    yrel::dao::testing::BuildDatabase(path_, script);
    database_.Open(path_.c_str());
    // The saved query lets through only lines whose [Not Include] equals 0. A Null flag fails that
    // comparison too, so such a line is left out.
    CDaoQueryDef query(&database_);
    query.Create("Ketra Attenuator Channels",
                 "SELECT [Available Attenuator Channels].Wavelength, [Available Attenuator Channels].Status, "
                 "[Available Attenuator Channels].[Channel No], [Available Attenuator Channels].[Available AOM Driver] "
                 "FROM [Available Attenuator Channels] WHERE [Available Attenuator Channels].[Not Include] = 0;");
    query.Append();
    yrel::setarn::SetSystemDatabase(&database_);
  }
  void TearDown() override {
    yrel::setarn::SetSystemDatabase(nullptr);
    yrel::platform::ClearUiScript();
  }
  // "wavelength:channel" of every line in stored order.
  std::vector<std::string> Channels() {
    std::vector<std::string> rows;
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, "Available Attenuator Channels");
    for (; !records.IsEOF(); records.MoveNext())
      rows.push_back(yrel::setarn::Tools::NullToEmpty(records.GetFieldValue("Wavelength")) + ":" +
                     yrel::setarn::Tools::NullToEmpty(records.GetFieldValue("Channel No")));
    return rows;
  }
  // Gives -1 for a wavelength without a row.
  static int Row(long wavelength) { return FormWavelengthToLine::RowOf(wavelength); }
  std::string path_;
  CDaoDatabase database_;
};

TEST_F(WavelengthToLine, ShowingPlacesTheLinesInUseOnTheirChannels) {
  Open({"(488, ' ', 0, 2)", "(1064, 'Dummy', 0, 5)", "(561, ' ', 0, 3)", "(543, 'Do not use', 0, 4)",
        "(633, ' ', -1, 6)", "(458, ' ', 0, 9)", "(514, ' ', 0, 7)"});
  FormWavelengthToLine dialog;
  dialog.Show();
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(dialog.Caption(), "Connect Wavelength to AOTF Line");
  // Expected column and state for each wavelength. 458 nm is stored on channel 9, which has no
  // column, so its row is disabled in column 7, as are the rows for excluded, unusable and absent
  // lines. The status 'Dummy' does not disable 1064 nm.
  const struct {
    long wavelength;
    int selected;
    bool enabled;
  } rows[] = {{488, 2, true},  {1064, 5, true}, {543, 7, false}, {633, 7, false},
              {458, 7, false}, {514, 7, true},  {351, 7, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.wavelength);
    for (int column = 1; column <= FormWavelengthToLine::kOff; ++column) {
      EXPECT_EQ(dialog.Cell(Row(row.wavelength), column).Value(), column == row.selected) << column;
      EXPECT_EQ(dialog.Cell(Row(row.wavelength), column).Enabled(), row.enabled) << column;
    }
  }
  EXPECT_EQ(Row(561), -1);
  // Different wavelengths can share a row: 651 and 800 nm do, while 650 nm has none.
  EXPECT_EQ(Row(651), Row(800));
  EXPECT_EQ(Row(650), -1);
}

TEST_F(WavelengthToLine, ApplyWritesTheEnabledRowsOnly) {
  Open({"(488, ' ', 0, 2)", "(1064, ' ', 0, 5)", "(561, ' ', 0, 3)", "(543, 'Do not use', 0, 4)",
        "(633, ' ', -1, 6)", "(458, ' ', 0, 9)", "(514, ' ', NULL, 1)"});
  FormWavelengthToLine dialog;
  dialog.Show();
  dialog.Cell(Row(488), 4).Press();
  // Switching a line off stores channel 0, as the expected "1064:0" shows.
  dialog.Cell(Row(1064), FormWavelengthToLine::kOff).Press();
  dialog.Get<yrel::setarn::forms::CommandButton>("CmdApply").Press();
  EXPECT_FALSE(dialog.Visible());
  // 561 nm has no row, 543 nm is not usable, 633 nm left out, 458 nm was shown disabled, 514 nm's flag is Null.
  EXPECT_EQ(Channels(), (std::vector<std::string>{"488:4", "1064:0", "561:3", "543:4", "633:6", "458:9", "514:1"}));
}

TEST_F(WavelengthToLine, AChannelChosenTwiceStoresNothing) {
  Open({"(488, ' ', 0, 2)", "(514, ' ', 0, 1)", "(543, ' ', 0, 4)"});
  FormWavelengthToLine dialog;
  dialog.Show();
  dialog.Cell(Row(488), 3).Press();
  dialog.Cell(Row(514), 3).Press();
  // This change conflicts with nothing, yet it is not stored either: one doubled channel holds
  // back the whole grid, and 543 nm stays on 4.
  dialog.Cell(Row(543), 1).Press();
  DialogScript script({});
  dialog.Get<yrel::setarn::forms::CommandButton>("CmdApply").Press();
  EXPECT_EQ(script.Boxes(), std::vector<std::string>{"Channel 3 is multiple checked, you must change !|Setarn"});
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(Channels(), (std::vector<std::string>{"488:2", "514:1", "543:4"}));
  // Each showing starts from the database again.
  dialog.Show();
  // The unsaved 3 is gone and 488 nm is back on its stored channel 2.
  EXPECT_TRUE(dialog.Cell(Row(488), 2).Value());
}

}  // namespace
