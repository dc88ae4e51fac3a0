#include "configtool/dialogs/FormWavelengthToLine.h"

#include <cmath>

#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {
namespace {

constexpr long kRowWavelengths[] = {351, 364, 405, 413, 458, 477, 488, 514, 543, 568, 633};

long Number(const VARIANT& value) {
  COleVariant number;
  if (value.vt == VT_NULL || value.vt == VT_EMPTY || FAILED(number.ChangeType(VT_R8, &value))) return 0;
  return std::lround(number.dblVal);
}

std::string RowName(int row) { return row < 11 ? std::to_string(kRowWavelengths[row]) : "IR"; }

std::string CellName(int row, int column) { return "Option" + RowName(row) + "_" + std::to_string(column); }

}  // namespace

FormWavelengthToLine::FormWavelengthToLine() : ModelessForm("Connect Wavelength to AOTF Line") {
  Add<forms::Label>("Label1").SetCaption("Line No:");
  Add<forms::Label>("Label2").SetCaption(" 1    2   3   4   5    6        off");
  for (int row = 0; row < kRows; ++row) {
    Add<forms::Label>("Label" + RowName(row)).SetCaption(row < 11 ? RowName(row) + " nm" : "IR");
    for (int column = 1; column <= kOff; ++column)
      Add<forms::OptionButton>(CellName(row, column), &Group(RowName(row)))
          .SetCaption(column == kOff ? "off" : std::to_string(column));
    Get<forms::Label>("Label" + RowName(row)).SetNewRow();
  }
  Add<forms::CommandButton>("CmdApply").SetCaption("Apply");
  Get<forms::CommandButton>("CmdApply").OnClick([this] { Apply(); });
  // A row per line: its wavelength, then the channels' options.
  SetColumns(8, 64);
  Get<forms::Label>("Label2").SetSpan(7);
  Get<forms::CommandButton>("CmdApply").SetNewRow().SetSpan(2);
}

forms::OptionButton& FormWavelengthToLine::Cell(int row, int column) const {
  return Get<forms::OptionButton>(CellName(row, column));
}

int FormWavelengthToLine::RowOf(long wavelength) {
  if (wavelength > 650) return 11;
  for (int row = 0; row < 11; ++row)
    if (kRowWavelengths[row] == wavelength) return row;
  return -1;
}

int FormWavelengthToLine::Selected(int row) const {
  for (int column = 1; column <= kOff; ++column)
    if (Cell(row, column).Value()) return column;
  return 0;
}

void FormWavelengthToLine::Show() {
  for (int row = 0; row < kRows; ++row) {
    Cell(row, kOff).SetValue(true);
    for (int column = 1; column <= kOff; ++column) Cell(row, column).SetEnabled(false);
  }
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenSnapshot, "Ketra Attenuator Channels");
  for (; !lines.IsEOF(); lines.MoveNext()) {
    const long channel = Number(lines.GetFieldValue("Channel No"));
    if (!Tools::IsStatusUsable(lines.GetFieldValue("Status")) || channel == 0) continue;
    const int row = RowOf(Number(lines.GetFieldValue("Wavelength")));
    if (row < 0 || channel < 1 || channel > kOff) continue;
    Cell(row, static_cast<int>(channel)).SetValue(true);
    for (int column = 1; column <= kOff; ++column) Cell(row, column).SetEnabled(true);
  }
  ModelessForm::Show();
}

void FormWavelengthToLine::Apply() {
  for (int channel = 1; channel < kOff; ++channel) {
    int rows = 0;
    for (int row = 0; row < kRows; ++row) rows += Selected(row) == channel;
    if (rows > 1) {
      const std::string text = "Channel " + std::to_string(channel) + " is multiple checked, you must change !";
      MessageBoxA(nullptr, text.c_str(), "Setarn", MB_OK | MB_SETFOREGROUND);
      return;
    }
  }
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenDynaset, "SELECT * FROM [Available Attenuator Channels]");
  for (; !lines.IsEOF(); lines.MoveNext()) {
    const COleVariant notInclude = lines.GetFieldValue("Not Include");
    if (notInclude.vt == VT_NULL || Tools::IsTrue(notInclude)) continue;
    if (!Tools::IsStatusUsable(lines.GetFieldValue("Status"))) continue;
    const int row = RowOf(Number(lines.GetFieldValue("Wavelength")));
    // A row shown disabled had no line in use: its lines keep their channel.
    if (row < 0 || !Cell(row, kOff).Enabled()) continue;
    const int column = Selected(row);
    lines.Edit();
    lines.SetFieldValue("Channel No", COleVariant(static_cast<long>(column >= 1 && column < kOff ? column : 0)));
    lines.Update();
  }
  Hide();
}

}  // namespace yrel::setarn
