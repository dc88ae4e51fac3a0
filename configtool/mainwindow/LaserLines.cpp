// The laser lines of the Laser Modul page and their attenuator channels:
// channel choice per wavelength class, switching a line, the line boxes.
#include <algorithm>
#include <array>
#include <cmath>

#include "configtool/dialogs/FormChangeLaserLine.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr long kChannels = 6;
constexpr long kLineBoxes[] = {351, 364, 405, 413, 458, 477, 488, 514, 543, 568, 633};

short WavelengthClass(long wavelength) { return LineWavelengthClass(wavelength); }

long AsLong(const VARIANT& value) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return 0;
  COleVariant number;
  if (FAILED(number.ChangeType(VT_R8, &value))) return 0;
  return std::lround(number.dblVal);
}

// The in-use lines of "Ketra Attenuator Channels": wavelength and channel.
template <class F>
void ForEachLineInUse(F visit) {
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenSnapshot, "Ketra Attenuator Channels");
  for (; !lines.IsEOF(); lines.MoveNext()) {
    if (!Tools::IsStatusUsable(lines.GetFieldValue("Status"))) continue;
    visit(AsLong(lines.GetFieldValue("Wavelength")), AsLong(lines.GetFieldValue("Channel No")));
  }
}

// The line records of one wavelength, or of one channel, as a dynaset (values bound).
void OpenLine(CDaoRecordset& records, long wavelength) {
  records.Open(dbOpenDynaset, "SELECT * FROM [Available Attenuator Channels] WHERE [Wavelength] = ?",
               {COleVariant(static_cast<double>(wavelength))});
}

std::string LineName(long wavelength) { return "Line " + std::to_string(wavelength) + " nm"; }

// An AOTF channel passes the line whose frequency its driver line is driven
// at: a line put on a fixed or switchable channel gets that channel driven
// at its own frequency, which the hardware server programs at its next
// start. The frequency falls with the inverse wavelength, anchored at the
// driver's calibration (lower wavelength at maximum frequency). A tunable
// channel follows its laser, and a database without these records is left.
void TuneChannelToLine(long channel, long wavelength) {
  CDaoDatabase* database = SystemDatabase();
  if (wavelength <= 0 || !Tools::TableExists(*database, "Available AOTF Lines") ||
      !Tools::TableExists(*database, "Calibration AOM Drivers"))
    return;
  CDaoRecordset aotf(database);
  aotf.Open(dbOpenDynaset, "SELECT * FROM [Available AOTF Lines] WHERE [Channel] = ?", {COleVariant(channel)});
  if (aotf.IsEOF()) return;
  const std::vector<std::string> fields = Tools::FieldNames(aotf);
  const auto has = [&](const char* name) { return std::find(fields.begin(), fields.end(), name) != fields.end(); };
  if (!has("Frequency") || !has("Available AOM Driver")) return;
  if (has("Kind of Wavelength Change") &&
      Tools::NullToEmpty(aotf.GetFieldValue("Kind of Wavelength Change")) == "tunable")
    return;
  const std::string driver = Tools::NullToEmpty(aotf.GetFieldValue("Available AOM Driver"));
  const long lower = AsLong(Tools::LookupField("Calibration AOM Drivers", "ID Available", driver, "Lower Wavelength"));
  const COleVariant stored = Tools::LookupField("Calibration AOM Drivers", "ID Available", driver, "Maximum Frequency");
  COleVariant upper;
  if (lower <= 0 || FAILED(upper.ChangeType(VT_R8, &stored)) || !(upper.dblVal > 0)) return;
  // Kept to a thousandth of a MHz, as the driver takes it.
  const double frequency = std::round(lower * upper.dblVal / double(std::max(wavelength, lower)) * 1000.0) / 1000.0;
  aotf.Edit();
  aotf.SetFieldValue("Frequency", COleVariant(frequency));
  aotf.Update();
}

}  // namespace

void Form1::LoadAttenuatorChannels() {
  if (LineChannelsLoaded) return;
  LineChannels.clear();
  ForEachLineInUse([this](long wavelength, long channel) {
    if (channel != 0) LineChannels.push_back({wavelength, channel});
  });
  LineChannelsLoaded = true;
}

long Form1::LookupLineChannel(long wavelength) const {
  for (const LineChannel& line : LineChannels)
    if (line.wavelength == wavelength) return line.channel;
  if (wavelength > 650)
    for (const LineChannel& line : LineChannels)
      if (line.wavelength > 650) return line.channel;
  return 0;
}

namespace {

// The channels a class searches, within 1 to 6.
std::pair<long, long> ChannelRange(short wavelengthClass, bool kaltor) {
  if (wavelengthClass == 1) return {5, 6};
  if (wavelengthClass == 3) return {6, 6};
  if (kaltor) return {1, 5};
  const long lines = AsLong(Tools::LookupField("Ketra AOM Drivers", "ID Available", "AOTF Driver", "Lines"));
  return {1, std::clamp(lines, 0L, kChannels)};
}

}  // namespace

short Form1::FindFreeChannel(short wavelengthClass) const {
  const auto [first, last] = ChannelRange(wavelengthClass, IsKaltor);
  for (long channel = first; channel <= last; ++channel) {
    bool held = false;
    for (const LineChannel& line : LineChannels) held = held || line.channel == channel;
    if (!held) return static_cast<short>(channel);
  }
  return 0;
}

long Form1::CheckAttenuatorChannels(bool& duplicate, long preferred, short wavelengthClass) {
  std::array<bool, kChannels + 1> used{};
  duplicate = false;
  ForEachLineInUse([&](long, long channel) {
    if (channel < 1 || channel > kChannels) return;
    if (used[channel]) duplicate = true;
    used[channel] = true;
  });
  const auto isFree = [&](long channel) { return channel >= 1 && channel <= kChannels && !used[channel]; };
  if (isFree(preferred)) return preferred;
  const long remembered = FindFreeChannel(wavelengthClass);
  if (isFree(remembered)) return remembered;
  const auto [first, last] = ChannelRange(wavelengthClass, IsKaltor);
  for (long channel = first; channel <= last; ++channel)
    if (isFree(channel)) return channel;
  return 0;
}

short Form1::ChannelWavelengthClass(long channel) {
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenSnapshot, "SELECT * FROM [Available Attenuator Channels] WHERE [Channel No] = ? AND [Not Include] = FALSE",
             {COleVariant(channel)});
  // No line on the channel: no class, so nothing is taken from it.
  if (lines.IsEOF()) return 0;
  return WavelengthClass(AsLong(lines.GetFieldValue("Wavelength")));
}

void Form1::ReleaseChannel(long channel, long takenBy) {
  CDaoRecordset lines(SystemDatabase());
  lines.Open(dbOpenDynaset, "SELECT * FROM [Available Attenuator Channels] WHERE [Channel No] = ?",
             {COleVariant(channel)});
  if (lines.IsEOF()) return;
  // The line that loses its channel is switched off, not left in use without one.
  const long wavelength = AsLong(lines.GetFieldValue("Wavelength"));
  lines.Edit();
  lines.SetFieldValue("Channel No", COleVariant(0L));
  lines.SetFieldValue("Not Include", COleVariant(short(-1), VT_BOOL));
  lines.Update();
  ShowMessage(LineName(wavelength) + " switched off: its channel " + std::to_string(channel) + " goes to " +
              LineName(takenBy) + ".");
}

void Form1::SwitchLaserLine(long wavelength, bool on, long& preferred, bool skipCalibrationMerge) {
  if (lineSwitchBusy_) return;
  lineSwitchBusy_ = true;
  struct Idle {
    bool& busy;
    ~Idle() { busy = false; }
  } idle{lineSwitchBusy_};
  const short wavelengthClass = WavelengthClass(wavelength);
  const auto servo = [this, wavelength](const char* status) {
    const long channel = AsLong(Tools::LookupFieldByNumber("Available Attenuator Channels", "Wavelength", wavelength,
                                                           "Channel No"));
    const std::string id = Tools::NullToEmpty(
        Tools::LookupFieldByNumber("Available Channel Controls", "Channel No", channel, "Control Attenuation"));
    if (id.empty()) return;
    Tools::UpdateField("Available Servos", "ID Available", id, "Status", COleVariant(status));
    const std::string offset =
        Tools::NullToEmpty(Tools::LookupField("Available Servos", "ID Available", id, "Control FirmwareOffset"));
    if (!offset.empty())
      Tools::UpdateField("Available Firmware Parameters", "ID Available", offset, "Status", COleVariant(status));
  };

  bool exists = false;
  {
    auto line = std::make_unique<CDaoRecordset>(SystemDatabase());
    OpenLine(*line, wavelength);
    if (line->IsEOF()) {
      line.reset();
      if (!skipCalibrationMerge)
        MergeTemplateRecords("Calibration Attenuator Channels", "Calibration Attenuator Channels", "Wavelength");
      if (IsKaltor) {
        MergeTemplateRecords("Available Attenuator Channels Kaltor", "Available Attenuator Channels", "Wavelength");
        MergeTemplateRecords("Available Servos Kaltor", "Available Servos", "ID Available");
        MergeTemplateRecords("Calibration Servos Kaltor", "Calibration Servos", "ID Available");
      } else {
        MergeTemplateRecords("Available Attenuator Channels", "Available Attenuator Channels", "Wavelength");
      }
      line = std::make_unique<CDaoRecordset>(SystemDatabase());
      OpenLine(*line, wavelength);
    }
    exists = !line->IsEOF();
    if (!exists) {
      ShowMessage("Line " + std::to_string(wavelength) + " nm not exist! Database Error!");
    } else {
      if (!on && IsKaltor) servo("Do not use");
      line->Edit();
      if (on) {
        if (AsLong(line->GetFieldValue("Channel No")) != 0) {
          line->SetFieldValue("Channel No", COleVariant(0L));
          line->Update();
          line->Edit();
        }
        const long remembered = LookupLineChannel(wavelength);
        if (remembered != 0) preferred = remembered;
        bool duplicate = false;
        long channel = CheckAttenuatorChannels(duplicate, preferred, wavelengthClass);
        if (channel == 0) {
          if (preferred != 0 && wavelengthClass == 2) {
            const short holder = ChannelWavelengthClass(preferred);
            if (holder == 1 || holder == 3) preferred = 0;
          }
          if (preferred != 0)
            ReleaseChannel(preferred, wavelength);
          else
            ChangeLaserLine(wavelength);
          channel = CheckAttenuatorChannels(duplicate, preferred, wavelengthClass);
        }
        line->SetFieldValue("Channel No", COleVariant(channel));
        if (channel != 0) {
          TuneChannelToLine(channel, wavelength);
          line->SetFieldValue("Status", COleVariant(" "));
          line->SetFieldValue("Not Include", COleVariant(short(0), VT_BOOL));
        } else {
          // No channel to be had: the line stays off.
          line->SetFieldValue("Not Include", COleVariant(short(-1), VT_BOOL));
          ShowMessage(LineName(wavelength) + " has no free attenuator channel and stays off.");
        }
      } else {
        // A line switched off is left out: one kept in use without a channel
        // would be a choice of a switchable channel, and the main program
        // would switch it back on for a recording that asks for it.
        line->SetFieldValue("Not Include", COleVariant(short(-1), VT_BOOL));
        const bool keepsChannel = wavelength >= 450 && wavelength <= 650 && !Check("CheckProgrAOTF").Checked();
        if (!keepsChannel) line->SetFieldValue("Channel No", COleVariant(0L));
      }
      line->Update();
    }
  }
  if (on && IsKaltor && exists) servo(" ");
  ShowLaserLines();
}

void Form1::ChangeLaserLine(long wavelength) {
  FormChangeLaserLine dialog(wavelength);
  dialog.ShowModal();
  if (dialog.ReleasedWavelength() != 0)
    ShowMessage(LineName(dialog.ReleasedWavelength()) + " switched off: its channel goes to " + LineName(wavelength) +
                ".");
}

void Form1::ShowLaserLines() {
  const bool active = HandlersActive;
  HandlersActive = false;
  for (long wavelength : kLineBoxes) Check("CheckLine" + std::to_string(wavelength)).SetChecked(false);
  Check("CheckLineIR").SetChecked(false);
  Text("ENLOWavelength").SetText("");
  ForEachLineInUse([this](long wavelength, long channel) {
    if (channel == 0) return;
    for (long box : kLineBoxes)
      if (box == wavelength) Check("CheckLine" + std::to_string(box)).SetChecked(true);
    if (wavelength > 650) {
      Check("CheckLineIR").SetChecked(true);
      Text("ENLOWavelength").SetText(std::to_string(wavelength));
    }
  });
  HandlersActive = active;
}

void Form1::LineClick(long wavelength, long standardChannel, long kaltorChannel) {
  if (!HandlersActive) return;
  const std::string box = "CheckLine" + std::to_string(wavelength);
  long preferred = IsKaltor ? kaltorChannel : standardChannel;
  SwitchLaserLine(wavelength, Check(box).Checked(), preferred, false);
  if (IsKaltor && (wavelength == 405 || wavelength == 633)) {
    const bool five = Check("CheckLine405").Checked() || Check("CheckLine633").Checked();
    Tools::UpdateField("Available AOMs", "ID Available", "Kaltor Attenuator", "ID Potential",
                       COleVariant(five ? "Kaltor Attenuator5" : "Kaltor Attenuator4"));
  }
}

void Form1::LineIrClick() {
  if (!HandlersActive) return;
  long wavelength = 0;
  if (!NloLaserId.empty())
    wavelength = AsLong(Tools::LookupField("Ketra Wavelength", "ID Available", NloLaserId, "Wavelength"));
  if (wavelength == 0) wavelength = NloWavelength;
  if (wavelength == 0) return;
  const std::string catalogue =
      NloLaserId.empty() ? std::string()
                         : Tools::NullToEmpty(Tools::LookupField("Available Lasers", "ID Available", NloLaserId, "ID Potential"));
  int calibrationLines = 0;
  if (!catalogue.empty()) {
    const long lowest = AsLong(Tools::LookupField("Potential Lasers", "ID Potential", catalogue, "Minimum Wavelength"));
    const long highest = AsLong(Tools::LookupField("Potential Lasers", "ID Potential", catalogue, "Maximum Wavelength"));
    const auto inRange = [&](long w) { return w >= lowest && w <= highest; };
    if (!Tools::RecordExistsByValue(*SystemDatabase(), "Available Attenuator Channels", "Wavelength",
                                    COleVariant(static_cast<double>(wavelength)))) {
      MergeTemplateRecords("Available Attenuator Channels", "Available Attenuator Channels", "Wavelength");
      MergeTemplateRecords("Calibration Attenuator Channels", "Calibration Attenuator Channels", "Wavelength");
    }
    const long calibration = AsLong(
        Tools::LookupFieldByNumber("Available Attenuator Channels", "Wavelength", wavelength, "Calibration Wavelength"));
    {
      CDaoRecordset records(SystemDatabase());
      records.Open(dbOpenDynaset, "SELECT * FROM [Calibration Attenuator Channels]");
      for (; !records.IsEOF(); records.MoveNext()) {
        const long w = AsLong(records.GetFieldValue("Wavelength"));
        if (!inRange(w)) continue;
        ++calibrationLines;
        if (calibration > 0 && calibration != w) records.Delete();
      }
    }
    if (calibrationLines > 1) ShowMessage("In Calibration Attenuator Channels was more then 1 NLO line, now deleted !");
    CDaoRecordset lines(SystemDatabase());
    lines.Open(dbOpenDynaset, "SELECT * FROM [Available Attenuator Channels]");
    for (; !lines.IsEOF(); lines.MoveNext()) {
      const long w = AsLong(lines.GetFieldValue("Wavelength"));
      if (inRange(w) && w != wavelength) lines.Delete();
    }
  }
  long preferred = 6;
  SwitchLaserLine(wavelength, Check("CheckLineIR").Checked(), preferred, calibrationLines > 0);
  if (Check("CheckLineIR").Checked()) CheckConnectionConflict("NLO AOM Driver", Combo("ComboConnectionAOM").Text());
}

}  // namespace yrel::setarn
