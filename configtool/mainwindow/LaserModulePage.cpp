// The Laser Modul page: lasers, lines in use, connections and the AOTF
// driver's channel count, rebuilt from the working copy.
#include <cmath>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {
namespace {

constexpr long kLineBoxes[] = {351, 364, 405, 413, 458, 477, 488, 514, 543, 568, 633};

bool Usable(const char* table, const char* id) { return Tools::IsAvailableEntryUsable(table, id); }

std::string LookupText(const char* table, const char* id, const char* field) {
  return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, field));
}

long AsWavelength(const VARIANT& value) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return 0;
  COleVariant number;
  if (FAILED(number.ChangeType(VT_R8, &value))) return 0;
  return static_cast<long>(std::lround(number.dblVal));
}

}  // namespace

bool Form1::ExistLaserLine(long wavelength) {
  return Tools::RecordExistsByValue(*SystemDatabase(), "Available Attenuator Channels", "Wavelength",
                                    COleVariant(static_cast<double>(wavelength)));
}

void Form1::EnableNloControls(bool enabled) {
  for (const char* name : {"CheckNLO", "OptionNLOLaserOffline", "OptionNLOLaserMaiTai", "OptionNLOLaserChameleon"})
    Get<forms::Control>(name).SetEnabled(enabled);
  Check("CheckLineIR").SetEnabled(enabled && Check("CheckNLO").Checked());
}

void Form1::LoadLaserModulePage() {
  if (LaserPageBusy) return;
  LaserPageBusy = true;
  const bool active = HandlersActive;
  HandlersActive = false;
  // A database error leaves the page; the flags come back all the same.
  struct Restore {
    Form1& form;
    bool active;
    bool done = false;
    ~Restore() {
      if (done) return;
      form.HandlersActive = active;
      form.LaserPageBusy = false;
    }
  } restore{*this, active};

  const auto enable = [this](const char* name, bool on) { Get<forms::Control>(name).SetEnabled(on); };
  const auto line = [this](long wavelength) -> forms::CheckBox& {
    return Check("CheckLine" + std::to_string(wavelength));
  };

  if (IsKaltor) {
    Check("CheckArKr").SetVisible(false);
    enable("CheckEnterprise", false);
    enable("CheckKr413", false);
    EnableNloControls(false);
    for (const char* name : {"CheckBMIR", "CheckAMIR", "CheckProgrAOTF", "CheckLineIR", "CheckLine351", "CheckLine364",
                             "CheckLine413", "CheckLine477", "CmdLaserConnect", "ComboConnectionUVLaser",
                             "ComboConnectionNLOLaser", "ComboConnectionAOTF", "ComboConnectionAOM",
                             "CmdApplyNLOWavelength", "OptionNLOLaserMaiTai", "OptionNLOLaserChameleon"})
      enable(name, false);
  } else {
    MergeTemplateRecords("Potential Lasers", "Potential Lasers", "ID Potential");
    MergeTemplateRecords("Available Lasers", "Available Lasers", "ID Available");
    MergeTemplateRecords("Available Laser Wavelength", "Available Laser Wavelength", "ID Available");
    const bool headNone = Option("OptionButtonHeadNone").Value();
    const bool fcsNone = Option("OptionButtonFCSNone").Value();
    if (!headNone && !fcsNone) SetLaserLedControl("REG100,FCS_LED");
    if (headNone && !fcsNone) SetLaserLedControl("FCS_LED");
  }

  if (!Tools::RecordExists(*SystemDatabase(), "Available Lasers", "ID Available", "Laser Diode 405")) {
    MergeTemplateRecords("Potential Lasers", "Potential Lasers", "ID Potential");
    MergeTemplateRecords("Available Lasers Kaltor", "Available Lasers", "ID Available");
    MergeTemplateRecords("Available Laser Wavelength", "Available Laser Wavelength", "ID Available");
  }

  forms::CheckBox& argon = Check("CheckArgon");
  forms::CheckBox& argon2 = Check("CheckArgon2");
  forms::CheckBox& arKr = Check("CheckArKr");
  argon.SetChecked(Usable("Available Lasers", "Argon"));
  argon2.SetChecked(Usable("Available Lasers", "Argon/2"));
  arKr.SetChecked(Usable("Available Lasers", "Ar/Kr"));

  forms::TextBox& special = Text("ESpecialValue");
  if (argon2.Checked()) {
    special.SetText(LookupText("Available Lasers", "Argon/2", "Special Value"));
    for (long w : {458L, 488L, 514L}) line(w).SetEnabled(true);
    if (!IsKaltor) line(477).SetEnabled(true);
  } else if (!IsKaltor) {
    line(477).SetEnabled(false);
  }
  if (argon.Checked()) {
    special.SetText(LookupText("Available Lasers", "Argon", "Special Value"));
    line(458).SetEnabled(true);
    line(488).SetEnabled(true);
    line(514).SetEnabled(ExistLaserLine(514));
  } else if (!argon2.Checked()) {
    for (long w : {458L, 488L, 514L}) line(w).SetEnabled(false);
  }
  if (arKr.Checked()) {
    special.SetText(LookupText("Available Lasers", "Ar/Kr", "Special Value"));
    line(488).SetEnabled(true);
    line(568).SetEnabled(true);
  } else {
    line(568).SetEnabled(false);
    if (!argon2.Checked() && !argon.Checked()) line(488).SetEnabled(false);
  }
  special.SetEnabled(argon.Checked() || argon2.Checked() || arKr.Checked());
  Button("CmdApplySpecialValue").SetEnabled(false);

  const bool green = Usable("Available Lasers", "HeNe1");
  Check("CheckHeNeGreen").SetChecked(green);
  line(543).SetEnabled(green);
  const bool red = Usable("Available Lasers", "HeNe2");
  Check("CheckHeNeRed").SetChecked(red);
  line(633).SetEnabled(red);

  forms::CheckBox& enterprise = Check("CheckEnterprise");
  forms::CheckBox& krypton = Check("CheckKr413");
  enterprise.SetChecked(Usable("Available Lasers", "Enterprise"));
  krypton.SetChecked(Usable("Available Lasers", "Krypton 413"));

  // The tunable laser: the first kind in use decides.
  forms::CheckBox& nlo = Check("CheckNLO");
  forms::CheckBox& ir = Check("CheckLineIR");
  std::string nloId;
  for (const char* id : {"Titanium:Sapphire", "Mai Tai", "Chameleon"})
    if (Usable("Available Lasers", id)) {
      nloId = id;
      break;
    }
  if (nloId.empty()) {
    nlo.SetChecked(false);
    ir.SetEnabled(false);
  } else {
    nlo.SetChecked(true);
    if (nloId == "Titanium:Sapphire") {
      Option("OptionNLOLaserOffline").SetValue(true);
    } else {
      ir.SetEnabled(true);
      Option(nloId == "Mai Tai" ? "OptionNLOLaserMaiTai" : "OptionNLOLaserChameleon").SetValue(true);
    }
  }
  NloLaserId = nloId;

  forms::TextBox& wavelength = Text("ENLOWavelength");
  if (nlo.Checked()) {
    {
      CDaoRecordset wavelengths(SystemDatabase());
      wavelengths.Open(dbOpenSnapshot, "Ketra Wavelength");
      for (; !wavelengths.IsEOF(); wavelengths.MoveNext())
        if (Tools::NullToEmpty(wavelengths.GetFieldValue("ID Available")) == NloLaserId) {
          wavelength.SetText(Tools::NullToEmpty(wavelengths.GetFieldValue("Wavelength")));
          break;
        }
    }
    for (const char* name : {"CheckEnterprise", "CheckKr413", "CheckBlueLaser"}) enable(name, false);
    RunHandler("CmdApplyNLOWavelength");
    NloWavelength = static_cast<long>(Tools::LeadingNumber(wavelength.Text()));
  }
  if (NloWavelength != 0) ir.SetCaption(std::to_string(NloWavelength) + " nm");

  forms::CheckBox& blue = Check("CheckBlueLaser");
  blue.SetChecked(Usable("Available Lasers", "Laser Diode 405"));
  line(405).SetEnabled(blue.Checked());

  forms::ComboBox& uvConnection = Combo("ComboConnectionUVLaser");
  if (enterprise.Checked()) {
    uvConnection.SetText(LookupText("Available Lasers", "Enterprise", "Control"));
    uvConnection.SetEnabled(true);
  }
  line(351).SetEnabled(enterprise.Checked());
  line(364).SetEnabled(enterprise.Checked());
  if (krypton.Checked()) {
    uvConnection.SetText(LookupText("Available Lasers", "Krypton 413", "Control"));
    uvConnection.SetEnabled(true);
  }
  line(413).SetEnabled(krypton.Checked());
  if (enterprise.Checked() || krypton.Checked()) {
    EnableNloControls(false);
  } else {
    uvConnection.SetText("");
    uvConnection.SetEnabled(false);
  }

  forms::ComboBox& nloConnection = Combo("ComboConnectionNLOLaser");
  const char* nloControl = !nlo.Checked()                               ? nullptr
                           : Option("OptionNLOLaserMaiTai").Value()     ? "Mai Tai"
                           : Option("OptionNLOLaserChameleon").Value()  ? "Chameleon"
                                                                        : nullptr;
  nloConnection.SetText(nloControl ? LookupText("Available Lasers", nloControl, "Control") : "");
  nloConnection.SetEnabled(nloControl != nullptr);

  enable("CheckAMIR", !IsKaltor && Tools::RecordExists(*SystemDatabase(), "Available Switches", "ID Available", "FCS_AMIR"));
  enable("CheckBMIR", !IsKaltor && Tools::RecordExists(*SystemDatabase(), "Available Switches", "ID Available", "FCS_BMIR"));
  Check("CheckBMIR").SetChecked(Usable("Available Servos", "FCS_BMIR"));
  Check("CheckAMIR").SetChecked(Usable("Available Servos", "FCS_AMIR"));

  for (long w : kLineBoxes) line(w).SetChecked(false);
  ir.SetChecked(false);
  wavelength.SetText("");
  {
    CDaoRecordset lines(SystemDatabase());
    lines.Open(dbOpenSnapshot, "Ketra Attenuator Channels");
    for (; !lines.IsEOF(); lines.MoveNext()) {
      if (!Tools::IsStatusUsable(lines.GetFieldValue("Status"))) continue;
      if (AsWavelength(lines.GetFieldValue("Channel No")) == 0) continue;
      const long w = AsWavelength(lines.GetFieldValue("Wavelength"));
      for (long box : kLineBoxes)
        if (box == w) line(box).SetChecked(true);
      if (w > 650) {
        ir.SetChecked(true);
        wavelength.SetText(std::to_string(w));
      }
    }
  }

  forms::ComboBox& aotfConnection = Combo("ComboConnectionAOTF");
  forms::ComboBox& channels = Combo("ComboAOTFChannels");
  const bool aotf = Usable("Available AOM Drivers", "AOTF Driver");
  Check("CheckProgrAOTF").SetChecked(aotf);
  aotfConnection.SetText(aotf ? LookupText("Available AOM Drivers", "AOTF Driver", "Control") : "");
  aotfConnection.SetEnabled(aotf);
  channels.SetEnabled(aotf);

  forms::ComboBox& aomConnection = Combo("ComboConnectionAOM");
  const bool aom = Usable("Available AOM Drivers", "NLO AOM Driver");
  aomConnection.SetText(aom ? LookupText("Available AOM Drivers", "NLO AOM Driver", "Control") : "");
  aomConnection.SetEnabled(aom);

  channels.Clear();
  for (const char* count : {"4", "5", "6"}) channels.AddItem(count);
  channels.SetText(LookupText("Ketra AOM Drivers", "AOTF Driver", "Lines"));

  HandlersActive = active;
  bool duplicate = false;
  CheckAttenuatorChannels(duplicate, 0, 2);
  if (duplicate)
    MessageBoxA(nullptr, "Channels are multiple checked, you must change !", kTitle,
                MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
  restore.done = true;
  LaserPageBusy = false;
}

}  // namespace yrel::setarn
