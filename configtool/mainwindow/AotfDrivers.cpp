// The programmable AOTF, its driver's channel count, the UV AOTF that the
// UV lasers switch, and the two resets of the AOM/AOTF calibration.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {
namespace {

// Rewrites the AOTF line record of each included line of one AOTF;
// `write` gets the open line record. A line without one is skipped.
template <class F>
void ForEachAotfLine(const char* aotf, F write) {
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenSnapshot, "SELECT * FROM [Available Attenuator Channels]");
  for (; !lines.IsEOF(); lines.MoveNext()) {
    if (Tools::NullToEmpty(lines.GetFieldValue("ID Available AOM")) != aotf) continue;
    if (Tools::IsTrue(lines.GetFieldValue("Not Include"))) continue;
    const COleVariant channel = lines.GetFieldValue("Channel No");
    CDaoRecordset line(SystemDatabase());
    line.Open(dbOpenDynaset, "SELECT * FROM [Available AOTF Lines] WHERE [Channel] = ?", {channel});
    if (line.IsEOF()) continue;
    line.Edit();
    write(line);
    line.Update();
  }
}

bool Sure(const char* title) {
  return MessageBoxA(nullptr, "Are You sure ?", title, MB_YESNO | MB_SETFOREGROUND) == IDYES;
}

}  // namespace

void Form1::SetUvAotfInUse(bool inUse) {
  Tools::UpdateField("Available AOMs", "ID Available", "AOTF UV", "Status", COleVariant(inUse ? " " : "Do not use"));
  long counter = inUse ? 1 : 5;
  ForEachAotfLine("AOTF UV", [&counter](CDaoRecordset& line) {
    line.SetFieldValue("Kind of Wavelength Change", COleVariant("fixed"));
    line.SetFieldValue("Line", COleVariant(counter++));
  });
}

void Form1::ProgrammableAotfClick() {
  if (!HandlersActive) return;
  const bool on = Check("CheckProgrAOTF").Checked();
  Combo("ComboAOTFChannels").SetEnabled(on);
  const char* status = on ? " " : "Do not use";
  Tools::UpdateField("Available AOM Drivers", "ID Available", "AOTF Driver", "Status", COleVariant(status));
  const std::string control =
      Tools::NullToEmpty(Tools::LookupField("Available AOM Drivers", "ID Available", "AOTF Driver", "Control"));
  if (on && !control.empty())
    Tools::UpdateField("Available Interfaces", "ID Available", control, "Status", COleVariant(status));
  else if (!on)
    ReleaseInterface(control);
  ForEachAotfLine("AOTF 4 PR", [on](CDaoRecordset& line) {
    line.SetFieldValue("Kind of Wavelength Change", COleVariant(on ? "switchable" : "fixed"));
  });
  if (on) {
    CheckConnectionConflict("AOTF Driver", control);
    ConfigureInterface(control, true, "AOM");
    ReapplyOtherInterfaces("AOTF");
  } else {
    ShowMessage("");
  }
  LoadLaserModulePage();
}

void Form1::AotfChannelsClick() {
  if (!HandlersActive) return;
  const std::string& text = Combo("ComboAOTFChannels").Text();
  const char* model = text == "4" ? "AA.MOD.4C" : text == "5" ? "AA.MOD.5C" : text == "6" ? "AA.MOD.6C" : nullptr;
  if (model) Tools::UpdateField("Available AOM Drivers", "ID Available", "AOTF Driver", "ID Potential", COleVariant(model));
}

void Form1::AomResetClick() {
  if (!Sure("Reset AOM frequency to standard values")) return;
  const std::pair<const char*, short> values[] = {
      {"Lower Wavelength", 690}, {"Upper Wavelength", 1064}, {"Minimum Frequency", 85}, {"Maximum Frequency", 135}};
  for (const auto& [field, value] : values)
    Tools::UpdateField("Calibration AOM Drivers", "ID Available", "NLO AOM Driver", field, COleVariant(value));
}

void Form1::AotfCalibrationResetClick() {
  if (!Sure("Reset all AOTF calibration data")) return;
  CDaoRecordset calibrations(SystemDatabase());
  calibrations.Open(dbOpenDynaset, "SELECT * FROM [Calibration Attenuator Channels]");
  for (; !calibrations.IsEOF(); calibrations.MoveNext()) {
    calibrations.Edit();
    for (int i = 0; i <= 10; ++i) {
      const short a = i == 1 ? 100 : 0;
      const short b = i == 1 ? (IsKaltor ? 999 : 1) : 0;
      calibrations.SetFieldValue(("a" + std::to_string(i)).c_str(), COleVariant(a));
      calibrations.SetFieldValue(("b" + std::to_string(i)).c_str(), COleVariant(b));
    }
    calibrations.Update();
  }
}

}  // namespace yrel::setarn
