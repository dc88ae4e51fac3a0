// The FCS page: the FCS filter wheels, the dampening DAC and its voltages
// in the registry, the shutters in the laser paths and the FCS mirrors.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kFiltersets = "Available Filtersets";
constexpr const char* kLasers = "Available Lasers";
constexpr const char* kFcsNode = "CANO";

void Write(const char* table, const char* id, const char* field, const std::string& value) {
  Tools::UpdateField(table, "ID Available", id, field, COleVariant(value));
}

std::string Read(const char* table, const char* id, const char* field) {
  return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, field));
}

// A stored voltage with two decimals; a text that is no number shows as it is.
std::string VoltageText(const std::string& stored) {
  const char* begin = stored.c_str();
  char* end = nullptr;
  const double volts = std::strtod(begin, &end);
  if (end == begin) return stored;
  for (; *end == ' '; ++end) {
  }
  if (*end != '\0') return stored;
  char text[64];
  std::snprintf(text, sizeof(text), "%.2f", volts);
  return text;
}

}  // namespace

void Form1::LoadFcsPage() {
  // HandlersActive stays as the caller has it: from the tab click or the
  // piezo box the wheel, dampening and shutter boxes it changes write
  // through their handlers.

  forms::ComboBox& wheels = Combo("ComboFCSFilterWheel");
  wheels.Clear();
  {
    CDaoRecordset sets(SystemDatabase());
    sets.Open(dbOpenSnapshot, "SELECT * FROM [Available Filtersets] WHERE [Control Position] = ?",
              {COleVariant(kFcsNode)});
    for (; !sets.IsEOF(); sets.MoveNext()) {
      if (Tools::NullToEmpty(sets.GetFieldValue("Control Position")) != kFcsNode) continue;
      const std::string id = Tools::NullToEmpty(sets.GetFieldValue("ID Available"));
      const int positions = Tools::CountIncludedFilterPlacements(id);
      if (!Tools::IsStatusUsable(sets.GetFieldValue("Status"))) continue;
      wheels.AddItem(id);
      wheels.SetItemData(wheels.ListCount() - 1, positions);
    }
  }
  if (wheels.ListCount() > 0) wheels.SetListIndex(0);
  FilterKinds = {"BP", "LP", "KP"};
  if (wheels.ListCount() > 0)
    userChangeFilter4_.Choose(static_cast<int>(wheels.ItemData(0)), wheels.List(0), 3, FilterKinds);
  else
    userChangeFilter4_.Choose(0, "", 3, FilterKinds);

  static const char* const kLines[] = {"458", "477", "488", "514", "543", "568", "633"};
  for (const char* line : kLines) Caption(std::string("Label") + line).SetVisible(false);
  {
    CDaoRecordset channels(SystemDatabase());
    channels.Open(dbOpenSnapshot, "Ketra Attenuator Channels");
    // Databases older than the FCS head know no FCS lines.
    bool hasFcs = false;
    for (const std::string& field : Tools::FieldNames(channels)) hasFcs = hasFcs || field == "FCS";
    for (; hasFcs && !channels.IsEOF(); channels.MoveNext()) {
      if (Tools::WholeNumber(channels.GetFieldValue("Channel No")) == 0) continue;
      if (!Tools::IsStatusUsable(channels.GetFieldValue("Status"))) continue;
      if (!Tools::IsTrue(channels.GetFieldValue("FCS"))) continue;
      const std::string wavelength = std::to_string(Tools::WholeNumber(channels.GetFieldValue("Wavelength")));
      for (const char* line : kLines)
        if (wavelength == line) Caption(std::string("Label") + line).SetVisible(true);
    }
  }

  forms::ComboBox& piezo = Combo("ComboConnectionPiezo");
  if (Check("CheckPiezo1").Checked()) {
    piezo.SetText(Read("Available Stages", "StageP", "Control"));
    piezo.SetEnabled(true);
  } else {
    piezo.SetText("");
    piezo.SetEnabled(false);
  }

  Check("CheckFading").SetChecked(Tools::IsAvailableEntryUsable("Available DACs", "DAC413"));

  std::string* const kept[] = {&StepDacVoltage0, &StepDacVoltage1, &StepDacVoltage2, &StepDacVoltage3};
  static const char* const kBoxes[] = {"EU100", "EU10", "EU1", "EU01"};
  for (int i = 0; i < 4; ++i)
    *kept[i] = Tools::GetMachineRegistryString(Tools::kStepDacKey, "Voltage " + std::to_string(i));
  if (!StepDacVoltage0.empty()) {
    for (int i = 0; i < 4; ++i) Text(kBoxes[i]).SetText(VoltageText(*kept[i]));
  } else if (!Tools::CreateMachineRegistryKey("\\Ketra\\StepDAC")) {
    ShowMessage("Can't create registry key for fading voltage");
  }

  Check("CheckShutters").SetChecked(Tools::IsAvailableEntryUsable(kFiltersets, "AF1"));
}

void Form1::FcsFilterWheelClick() {
  if (!HandlersActive) return;
  forms::ComboBox& wheels = Combo("ComboFCSFilterWheel");
  const int index = wheels.ListIndex();
  if (index < 0) return;
  const std::string wheel = wheels.List(index);
  const int positions = static_cast<int>(wheels.ItemData(index));
  int kinds = 0;
  if (wheel == "FCS_EF1" || wheel == "FCS_EF2") {
    FilterKinds = {"BP", "LP", "KP"};
    kinds = 3;
  } else if (wheel == "FCS_EF5") {
    FilterKinds.at(0) = "FW3";
    kinds = 1;
  } else if (wheel.find("FCS_MBS") != std::string::npos) {
    FilterKinds.at(0) = "HFT";
    kinds = 1;
  } else if (wheel.find("FCS_DBS") != std::string::npos) {
    FilterKinds.at(0) = "NFT";
    kinds = 1;
  } else {
    return;
  }
  userChangeFilter4_.Choose(positions, wheel, kinds, FilterKinds);
}

void Form1::FadingClick() {
  if (!HandlersActive) return;
  Write("Available DACs", "DAC413", "Status", Check("CheckFading").Checked() ? " " : "Do not use");
}

void Form1::ShuttersClick() {
  if (!HandlersActive) return;
  MergeTemplateRecords("Available FilterSets Shutter", "Available FilterSets", "ID Available");
  MergeTemplateRecords("Potential Filters Shutter", "Potential Filters", "ID Potential");
  MergeTemplateRecordsByTwoKeys("Available FilterPlacement Shutter", "Available FilterPlacement", "ID Available",
                                "Position");
  const std::string behindHeNe = Read(kLasers, "HeNe1", "Next Optical Device");
  const bool on = Check("CheckShutters").Checked();
  const char* status = on ? " " : "Do not use";
  Write(kFiltersets, "AF1", "Status", status);
  Write(kFiltersets, "AF2", "Status", status);
  const auto leadArgonTo = [](const std::string& device) {
    for (const char* argon : {"Argon", "Argon/2"})
      if (Tools::IsAvailableEntryUsable(kLasers, argon)) Write(kLasers, argon, "Next Optical Device", device);
  };
  const auto leadHeNeTo = [](const std::string& device) {
    for (const char* hene : {"HeNe1", "HeNe2"}) Write(kLasers, hene, "Next Optical Device", device);
  };
  if (on && behindHeNe != "F/AF2") {
    Write(kFiltersets, "AF1", "Next Optical Device", behindHeNe);
    Write(kFiltersets, "AF2", "Next Optical Device", behindHeNe);
    leadArgonTo("F/AF1");
    leadHeNeTo("F/AF2");
    return;
  }
  // The shutters leave the paths; a shutter set that leads nowhere would cut the lasers off.
  const std::string behindShutters = Read(kFiltersets, "AF1", "Next Optical Device");
  if (behindShutters.empty()) return;
  leadArgonTo(behindShutters);
  leadHeNeTo(behindShutters);
}

void Form1::FcsMirrorClick(const char* box, const char* switchId) {
  if (!HandlersActive) return;
  const char* status = Check(box).Checked() ? " " : "Do not use";
  if (!Tools::RecordExists(*SystemDatabase(), "Available Switches", "ID Available", switchId)) return;
  Write("Available Switches", switchId, "Status", status);
  const std::string servo = Read("Available Switches", switchId, "Control Position");
  if (!servo.empty()) Write("Available Servos", servo.c_str(), "Status", status);
}

}  // namespace yrel::setarn

namespace yrel::setarn {
namespace {

// A voltage text as a number; false when it is none.
bool Volts(const std::string& text, double& volts) {
  if (text.empty()) return false;
  char* end = nullptr;
  volts = std::strtod(text.c_str(), &end);
  return end && *end == 0;
}

// The dampening DAC's limits (V): its record's, else the step DAC's range.
std::pair<double, double> DampeningLimits() {
  std::pair<double, double> limits{0.0, 10.0};
  const std::pair<const char*, const char*> fields[] = {{"Minimum Voltage", "Maximum Voltage"},
                                                        {"Lower Limit", "Upper Limit"}};
  for (const auto& [low, high] : fields) {
    try {
      const COleVariant lower = Tools::LookupField("Available DACs", "ID Available", "DAC413", low);
      const COleVariant upper = Tools::LookupField("Available DACs", "ID Available", "DAC413", high);
      COleVariant a, b;
      if (lower.vt != VT_NULL && upper.vt != VT_NULL && SUCCEEDED(a.ChangeType(VT_R8, &lower)) &&
          SUCCEEDED(b.ChangeType(VT_R8, &upper)) && a.dblVal < b.dblVal)
        limits = {std::max(limits.first, a.dblVal), std::min(limits.second, b.dblVal)};
    } catch (CDaoException* e) {
      e->Delete();  // a record without those fields: the range as it stands
    }
  }
  return limits;
}

std::string VoltsText(double volts) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", volts);
  return text;
}

}  // namespace

std::string Form1::DampeningRefusal() const {
  // The steps attenuate from 100 % down to 0.1 %: each voltage lies within
  // the DAC's limits, below the step above it and above the step below it.
  const char* boxes[] = {"EU100", "EU10", "EU1", "EU01"};
  const char* steps[] = {"100%", "10%", "1%", "0.1%"};
  const std::string* kept[] = {&StepDacVoltage0, &StepDacVoltage1, &StepDacVoltage2, &StepDacVoltage3};
  double volts[4];
  bool known[4];
  for (int i = 0; i < 4; ++i) {
    const std::string& text = Text(boxes[i]).Text();
    if (!text.empty() && !Volts(text, volts[i]))
      return std::string("The dampening voltage ") + text + " for " + steps[i] + " is not a number ! Nothing stored.";
    known[i] = text.empty() ? Volts(*kept[i], volts[i]) : true;
  }
  const auto [lowest, highest] = DampeningLimits();
  // A neighbour outside the range bounds nothing: its own refusal says why.
  for (int i = 0; i < 4; ++i) known[i] = known[i] && volts[i] >= lowest && volts[i] <= highest;
  for (int pass = 0; pass < 2; ++pass)
  for (int i = 0; i < 4; ++i) {
    if (pass == 0 && known[i]) continue;  // the values outside the range first
    if (Text(boxes[i]).Text().empty()) continue;
    double low = lowest, high = highest;
    for (int k = i + 1; k < 4; ++k)
      if (known[k]) {
        low = std::max(low, volts[k]);
        break;
      }
    for (int k = i - 1; k >= 0; --k)
      if (known[k]) {
        high = std::min(high, volts[k]);
        break;
      }
    if (volts[i] < low || volts[i] > high)
      return std::string("The dampening voltage ") + Text(boxes[i]).Text() + " for " + steps[i] + " is outside " +
             VoltsText(low) + " to " + VoltsText(high) + " V (the DAC's range " + VoltsText(lowest) + " to " +
             VoltsText(highest) + " V, between the neighbouring steps) ! Nothing stored.";
  }
  return {};
}

}  // namespace yrel::setarn
