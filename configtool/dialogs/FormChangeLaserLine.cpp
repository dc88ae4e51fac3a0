/*
 * Frees an attenuator channel by taking it from one laser line that the user picks. Activate fills
 * the list and offered_ with the wavelengths that may be given up, and Apply accepts a choice only
 * if offered_ holds it, so Activate has to run first. The outcome stays in released_ for the
 * caller to read afterwards.
 */
#include "configtool/dialogs/FormChangeLaserLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"

namespace yrel::setarn {
namespace {

// Null, empty and unconvertible values become 0, which as a channel number falls outside the range
// Activate accepts. Other values are rounded to the nearest whole number.
long Number(const VARIANT& value) {
  COleVariant number;
  if (value.vt == VT_NULL || value.vt == VT_EMPTY || FAILED(number.ChangeType(VT_R8, &value))) return 0;
  return std::lround(number.dblVal);
}

// A whole wavelength typed or chosen; false for anything else.
bool ParseWavelength(const std::string& text, long& wavelength) {
  const char* end = text.data() + text.size();
  // from_chars accepts no leading blank and reports overflow, and at == end refuses trailing text:
  // "488" passes, " 488" and "488 nm" do not.
  const auto [at, error] = std::from_chars(text.data(), end, wavelength);
  return error == std::errc() && at == end && wavelength > 0;
}

}  // namespace

// Both limits belong to the visible class: 419 gives 1, 420 and 650 give 2, 651 gives 3.
short LineWavelengthClass(long wavelength) { return wavelength < 420 ? 1 : wavelength > 650 ? 3 : 2; }

FormChangeLaserLine::FormChangeLaserLine(long wavelength) : ModalDialog("Change Laserline"), wavelength_(wavelength) {
  // Left only through "Apply" or "Cancel".
  SetControlBox(false);
  Add<forms::Label>("Label1").SetBold();
  Get<forms::Label>("Label1").SetCaption("There is no free channel, You must remove   another line !");
  Add<forms::Label>("Label2").SetCaption("Line to remove:");
  Add<forms::ComboBox>("ComboLine", forms::ComboBox::Style::DropDownCombo);
  Add<forms::CommandButton>("Apply").OnClick([this] { Apply(); });
  Add<forms::CommandButton>("Cancel").OnClick([this] { Close(); });
  for (const char* button : {"Apply", "Cancel"}) Get<forms::CommandButton>(button).SetCaption(button);
  SetColumns(2, 200);
  Get<forms::Label>("Label1").SetSpan(forms::Control::kWholeRow, 2);
}

std::string FormChangeLaserLine::InputText() const { return Get<forms::ComboBox>("ComboLine").Text(); }

void FormChangeLaserLine::TakeInputText(const std::string& text) { Get<forms::ComboBox>("ComboLine").SetText(text); }

void FormChangeLaserLine::Activate() {
  // Reset at each showing, so a release from an earlier one is not reported again after "Cancel".
  released_ = 0;
  offered_.clear();
  forms::ComboBox& list = LineList();
  list.Clear();
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenSnapshot, "Ketra Attenuator Channels");
  for (; !lines.IsEOF(); lines.MoveNext()) {
    const long channel = Number(lines.GetFieldValue("Channel No"));
    // A line that Apply has switched off holds channel 0 and is left out here.
    if (!Tools::IsStatusUsable(lines.GetFieldValue("Status")) || channel < 1 || channel > 6) continue;
    const long wavelength = Number(lines.GetFieldValue("Wavelength"));
    if (LineWavelengthClass(wavelength) != LineWavelengthClass(wavelength_)) continue;
    offered_.push_back(wavelength);
    list.AddItem(std::to_string(wavelength));
  }
  if (list.ListCount() > 0) list.SetListIndex(0);
}

void FormChangeLaserLine::Apply() {
  long wavelength = 0;
  // Only a line offered: one typed from another class keeps its channel.
  if (ParseWavelength(LineList().Text(), wavelength) &&
      std::find(offered_.begin(), offered_.end(), wavelength) != offered_.end()) {
    CDaoRecordset lines(SystemDatabase());
    lines.Open(dbOpenDynaset, "SELECT * FROM [Available Attenuator Channels] WHERE [Wavelength] = ?",
               {COleVariant(static_cast<double>(wavelength))});
    if (!lines.IsEOF()) {
      // The line gives up its channel and is switched off with it.
      lines.Edit();
      lines.SetFieldValue("Channel No", COleVariant(0L));
      lines.SetFieldValue("Not Include", COleVariant(short(-1), VT_BOOL));
      lines.Update();
      // Set after Update, so it stays 0 when no record matches or the write throws.
      released_ = wavelength;
    }
  }
  // Closes even if nothing was released; ReleasedWavelength tells the two cases apart.
  Close();
}

}  // namespace yrel::setarn
