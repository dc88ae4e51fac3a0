// The tunable laser: its kind, its AOM path, its wavelength and the
// dialog that connects wavelengths to AOTF lines.
#include <cstdlib>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kNloKinds[][2] = {{"OptionNLOLaserOffline", "Titanium:Sapphire"},
                                        {"OptionNLOLaserMaiTai", "Mai Tai"},
                                        {"OptionNLOLaserChameleon", "Chameleon"}};

// A whole text that is a number (blanks around it allowed); false otherwise.
bool ParseNumber(const std::string& text, double& number) {
  const char* begin = text.c_str();
  char* end = nullptr;
  number = std::strtod(begin, &end);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  return *end == 0;
}

}  // namespace

void Form1::SetNloLaserInUse(const std::string& laserId, bool inUse) {
  if (laserId.empty()) return;
  // The id may be NloLaserId itself, which this changes.
  const std::string id = laserId;
  Tools::UpdateField("Available Lasers", "ID Available", id, "Status", COleVariant(inUse ? " " : "Do not use"));
  const std::string control = Tools::NullToEmpty(Tools::LookupField("Available Lasers", "ID Available", id, "Control"));
  if (!control.empty() && control != "none" && control != "None") ConfigureInterface(control, inUse, id);
  NloLaserId = inUse ? id : std::string();
  if (!inUse) {
    ShowMessage("");
    return;
  }
  CheckConnectionConflict(id, control);
}

void Form1::SetNloAomInUse(bool inUse) {
  if (!Tools::RecordExists(*SystemDatabase(), "Available AOM Drivers", "ID Available", "NLO AOM Driver")) {
    Beep();
    ShowMessage("No NLO AOM Driver exists!");
    return;
  }
  const COleVariant status(inUse ? " " : "Do not use");
  Tools::UpdateField("Available AOM Drivers", "ID Available", "NLO AOM Driver", "Status", status);
  const std::string control =
      Tools::NullToEmpty(Tools::LookupField("Available AOM Drivers", "ID Available", "NLO AOM Driver", "Control"));
  if (inUse)
    Tools::UpdateField("Available Interfaces", "ID Available", control, "Status", status);
  else
    ReleaseInterface(control);
  if (!Tools::RecordExists(*SystemDatabase(), "Available AOMs", "ID Available", "AOM NLO")) {
    Beep();
    ShowMessage("No AOM NLO exists!");
    return;
  }
  Tools::UpdateField("Available AOMs", "ID Available", "AOM NLO", "Status", status);
  const auto channelOfAom = [] {
    CDaoRecordset lines(SystemDatabase());
    lines.Open(dbOpenSnapshot, "SELECT * FROM [Available Attenuator Channels] WHERE [ID Available AOM] = ?",
               {COleVariant("AOM NLO")});
    return lines.IsEOF() ? dao::NullVariant() : lines.GetFieldValue("Channel No");
  };
  COleVariant channel = channelOfAom();
  if (channel.vt == VT_NULL) {
    MergeTemplateRecords("Calibration Attenuator Channels", "Calibration Attenuator Channels", "Wavelength");
    MergeTemplateRecords("Available Attenuator Channels", "Available Attenuator Channels", "Wavelength");
    channel = channelOfAom();
    if (channel.vt == VT_NULL) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "attenuator channel of AOM NLO");
  }
  {
    CDaoRecordset line(SystemDatabase());
    line.Open(dbOpenDynaset, "SELECT * FROM [Available AOTF Lines] WHERE [Channel] = ?", {channel});
    if (line.IsEOF())
      dao::ThrowDaoError(dao::kErrNoCurrentRecord, "AOTF line of channel " + Tools::NullToEmpty(channel));
    line.Edit();
    const char* kind = inUse ? "tunable" : Check("CheckProgrAOTF").Checked() ? "switchable" : "fixed";
    line.SetFieldValue("Kind of Wavelength Change", COleVariant(kind));
    line.SetFieldValue("Line", COleVariant(inUse ? 1L : 6L));
    line.Update();
  }
  if (inUse)
    CheckConnectionConflict("NLO AOM Driver", control);
  else
    ShowMessage("");
}

void Form1::NloClick() {
  if (!HandlersActive) return;
  SetMousePointer(forms::kHourglass);
  struct Pointer {
    Form1& form;
    ~Pointer() { form.SetMousePointer(form.DefaultMousePointer); }
  } pointer{*this};
  forms::CheckBox& nlo = Check("CheckNLO");
  SetNloLaserInUse(NloLaserId, false);
  for (const auto& [option, laser] : kNloKinds)
    if (Option(option).Value()) {
      SetNloLaserInUse(laser, nlo.Value() != 0);
      break;
    }
  if (nlo.Checked()) {
    for (const char* name : {"CheckEnterprise", "CheckKr413", "CheckBlueLaser"}) Check(name).SetEnabled(false);
    Check("CheckLineIR").SetEnabled(true);
    Check("CheckLineIR").SetChecked(true);
    SetNloAomInUse(true);
    Tools::UpdateField("Available AOM Drivers", "ID Available", "AOTF Driver", "ID Potential", COleVariant("AA.MOD.5C"));
  } else {
    for (const char* name : {"CheckEnterprise", "CheckKr413", "CheckBlueLaser"}) Check(name).SetEnabled(true);
    Check("CheckLineIR").SetEnabled(false);
    SetNloAomInUse(false);
    Tools::UpdateField("Available AOM Drivers", "ID Available", "AOTF Driver", "ID Potential", COleVariant("AA.MOD.6C"));
    // A disabled box still runs its handler when its value changes.
    Check("CheckLineIR").SetChecked(false);
  }
  SetCollimatorInUse("NIR", nlo.Value() == forms::CheckBox::kChecked);
  ConfigureInterface(Combo("ComboConnectionAOM").Text(), true, "AOM");
  LoadLaserModulePage();
}

void Form1::NloKindClick(const char* laser) {
  if (!Check("CheckNLO").Checked()) return;
  SetNloLaserInUse(NloLaserId, false);
  SetNloLaserInUse(laser, true);
  LoadLaserModulePage();
}

void Form1::ApplyNloWavelengthClick() {
  forms::TextBox& text = Text("ENLOWavelength");
  double wavelength = 0;
  if (!ParseNumber(text.Text(), wavelength) || wavelength < 650 || wavelength > 1100) {
    text.SetText(std::to_string(NloWavelength));
    Button("CmdApplyNLOWavelength").SetEnabled(false);
    return;
  }
  {
    CDaoRecordset lines(SystemDatabase());
    lines.Open(dbOpenDynaset, "SELECT * FROM [Available Attenuator Channels] WHERE [Wavelength] = ?",
               {COleVariant(static_cast<double>(NloWavelength))});
    if (!lines.IsEOF()) {
      lines.Edit();
      lines.SetFieldValue("Wavelength", COleVariant(wavelength));
      lines.Update();
    }
  }
  Tools::UpdateField("Available Laser Wavelength", "ID Available", NloLaserId, "Wavelength", COleVariant(wavelength));
  Button("CmdApplyNLOWavelength").SetEnabled(false);
  LoadLaserModulePage();
}

void Form1::LaserConnectClick() {
  WavelengthToLine().Show();
  LoadLaserModulePage();
}

}  // namespace yrel::setarn
