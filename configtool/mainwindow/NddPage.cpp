// The NDD page: the four non-descanned detectors with their signal chains,
// the transmission detector (NDD or transmission PMT), the NDD beam
// splitter of the reflector turret and the emission filter displays.
#include <string>
#include <tuple>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

// Switches the non-descanned detectors on and off in the working database and shows the result on
// the page. A click handler turns its box into a status, writes it to a whole chain of records
// through SwitchChain, adjusts filters or partner detectors and in most cases reloads the page.
// The reload sets the boxes from the records, so a handler has to write first. While loading,
// HandlersActive is off, which keeps the boxes from starting those handlers again. NDD1 and the
// transmission PMT share one chain and differ in filter, mirror and detector type records.
constexpr const char* kFilterSets = "Available FilterSets";
constexpr const char* kDetectors = "Available Point Detectors";
constexpr const char* kNotPrepared = "This is not a correct Rel 3.x database, not NDD prepared !";
constexpr const char* kInsertBeamSplitter =
    "You have to insert a NDD beamsplitter into the reflector turret ( use Microscope tab ) !";
constexpr const char* kFluorescenceStand = "Tolmarin FS mot";
constexpr const char* kBeamSplitter = "NDD LP680";

// The records one detector switch writes; the existence test comes first.
struct DetectorChain {
  // Table and id of the record whose presence shows that the database is prepared. For the first
  // chain this is a filter set, not the detector itself.
  const char* testTable;
  const char* testId;
  const char* detector;
  const char* supply;
  const char* firstDac;
  const char* secondDac;
  // Written to both DACs as their control voltage and to the register as its control, and switched
  // as an interface of its own.
  const char* interfaceId;
  const char* integrator;
  // The trailing underscore is needed because register is a reserved word in C++.
  const char* register_;
};

// NDD1 (and the transmission PMT), NDD2, NDD3, NDD4.
const DetectorChain kChains[] = {
    {kFilterSets, "NDD_NT2", "PmtD", "HVSupply5", "DAC511", "DAC521", "CANK", "IntegratorD", "REG530"},
    {kDetectors, "NDD_Pmt6", "NDD_Pmt6", "HVSupply6", "DAC611", "DAC621", "CANL", "Integrator6", "REG630"},
    {kDetectors, "NDD_Pmt7", "NDD_Pmt7", "HVSupply7", "DAC711", "DAC721", "CANM", "Integrator7", "REG730"},
    {kDetectors, "NDD_Pmt8", "NDD_Pmt8", "HVSupply8", "DAC811", "DAC821", "CANB", "Integrator8", "REG830"}};

void Write(const char* table, const char* id, const char* field, const std::string& value) {
  Tools::UpdateField(table, "ID Available", id, field, COleVariant(value));
}

// Switches the chain; false (nothing written) when the database lacks the NDD records.
bool SwitchChain(const DetectorChain& chain, const char* status) {
  // Tested before the first write, so an unprepared database is not left with half a chain
  // switched. The callers answer false with a message and stop.
  if (!Tools::RecordExists(*SystemDatabase(), chain.testTable, "ID Available", chain.testId)) return false;
  Write(kDetectors, chain.detector, "Status", status);
  Write("Available High Voltage Supplies", chain.supply, "Status", status);
  Write("Available DACs", chain.firstDac, "Status", status);
  // The link to the interface is written on switching off as well; only the status tells the two
  // states apart. For NDD2, DAC611 and DAC621 both get "CANL".
  Write("Available DACs", chain.firstDac, "Control Voltage", chain.interfaceId);
  Write("Available Interfaces", chain.interfaceId, "Status", status);
  Write("Available Integrators", chain.integrator, "Status", status);
  Write("Available DACs", chain.secondDac, "Status", status);
  Write("Available DACs", chain.secondDac, "Control Voltage", chain.interfaceId);
  Write("Available DIOs", chain.register_, "Status", status);
  Write("Available DIOs", chain.register_, "Control", chain.interfaceId);
  return true;
}

// Any state other than unchecked counts as on and gives a single space, not an empty text.
// Ndd2Click compares with exactly that space.
const char* StatusOf(const forms::CheckBox& box) { return box.Value() != forms::CheckBox::kUnchecked ? " " : "Do not use"; }

bool Usable(const char* table, const char* id) { return Tools::IsAvailableEntryUsable(table, id); }

// The reflector turret's placements by position: position, filter, and whether it counts.
struct Placement {
  long position = 0;
  std::string filter;
  // The database stores the opposite, "Not Include", so the value is inverted on reading.
  bool included = true;
};

// The rows come sorted by position, which PlaceNddBeamSplitter relies on when it counts free
// places.
std::vector<Placement> TurretPlacements() {
  CDaoRecordset rows(SystemDatabase());
  rows.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? ORDER BY [Position]",
            {COleVariant("FW1")});
  std::vector<Placement> placements;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    if (Tools::NullToEmpty(rows.GetFieldValue("ID Available")) != "FW1") continue;
    placements.push_back({Tools::WholeNumber(rows.GetFieldValue("Position")),
                          Tools::NullToEmpty(rows.GetFieldValue("ID Potential")),
                          !Tools::IsTrue(rows.GetFieldValue("Not Include"))});
  }
  return placements;
}

void SetTurretFilter(long position, const char* filter) {
  CDaoRecordset row(SystemDatabase());
  row.Open(dbOpenDynaset, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
           {COleVariant("FW1"), COleVariant(position)});
  while (!row.IsEOF() && Tools::NullToEmpty(row.GetFieldValue("ID Available")) != "FW1") row.MoveNext();
  // A position without a row is left out silently; no placement is added.
  if (row.IsEOF()) return;
  row.Edit();
  row.SetFieldValue("ID Potential", COleVariant(filter));
  row.Update();
}

}  // namespace

// Looks for "NDD" anywhere in the filter name and at every position, including those marked as not
// included.
bool Form1::HasNddBeamSplitter() {
  for (const Placement& placement : TurretPlacements())
    if (placement.filter.find("NDD") != std::string::npos) return true;
  return false;
}

void Form1::PlaceNddBeamSplitter() {
  // Leaves an existing splitter where it is, so repeated clicks on NDD2 do not place a second one.
  if (HasNddBeamSplitter()) return;
  const std::vector<Placement> placements = TurretPlacements();
  int free = 0;
  for (const Placement& placement : placements) {
    // Only an included position that holds exactly "None" is free; an empty text does not count.
    if (!placement.included || placement.filter != "None") continue;
    // The second free position is taken, so one empty position stays in front of the splitter.
    // With "None" at 1, a filter at 2 and "None" at 3, the splitter goes to 3.
    if (++free == 2) {
      SetTurretFilter(placement.position, kBeamSplitter);
      return;
    }
  }
  // Too few free positions: the splitter goes to position 2 behind an empty
  // position 1, which replaces what they hold only when the user agrees.
  std::string replaced;
  for (const Placement& placement : placements) {
    if (placement.position != 1 && placement.position != 2) continue;
    // Empty places lose nothing and are not listed. If both positions are empty, the list stays
    // blank and no question is asked.
    if (placement.filter.empty() || placement.filter == "None") continue;
    replaced += (replaced.empty() ? "" : ", ") + placement.filter + " (position " +
                std::to_string(placement.position) + ")";
  }
  // On refusal the turret stays unchanged, and the reminder to insert a splitter comes from
  // LoadNddPage when the page is reloaded.
  if (!replaced.empty() &&
      !Ask("The reflector turret has no two free positions for the NDD beamsplitter. Replace " + replaced +
           " by it ?"))
    return;
  SetTurretFilter(1, "None");
  SetTurretFilter(2, kBeamSplitter);
}

// Turns the shared detector "PmtD" into a transmission detector: the mirror goes in, both NDD
// filter records go out of use, and the link to the emission filter is replaced by a space. The
// NDD branch of Ndd1Click writes the opposite set.
void Form1::UseTransmissionPmt() {
  Check("CheckTransmissionMirror").SetChecked(true);
  Write(kFilterSets, "NDD_NT2", "Status", "Do not use");
  Write(kFilterSets, "NDD_EF5", "Status", "Do not use");
  Write(kDetectors, "PmtD", "Next Optical Device", " ");
  Write(kDetectors, "PmtD", "Detector Type", "Transmission");
}

void Form1::Ndd1Click(bool transmissionPmtBox) {
  if (!HandlersActive) return;
  const forms::CheckBox& box = Check(transmissionPmtBox ? "CheckTransmissionPmt" : "CheckNDD1");
  const char* status = StatusOf(box);
  const bool on = box.Value() != forms::CheckBox::kUnchecked;
  // NDD4 works only beside NDD1, so it is unchecked before the shared chain goes off and before
  // the reload sets its box from the records.
  if (!on && Check("CheckNDD4").Checked()) Check("CheckNDD4").SetChecked(false);
  if (!SwitchChain(kChains[0], status)) return ShowMessage(kNotPrepared);
  // The transmission PMT box changes just the mirror and detector records and returns without
  // reloading the NDD page.
  if (transmissionPmtBox) {
    if (on)
      UseTransmissionPmt();
    else
      Check("CheckTransmissionMirror").SetChecked(false);
    return;
  }
  // With OptD not selected the detector serves as NDD: both filter records follow the box, while
  // the optical link and detector type are written in either state.
  if (!Option("OptD").Value()) {
    Write(kFilterSets, "NDD_NT2", "Status", status);
    Write(kFilterSets, "NDD_EF5", "Status", status);
    Write(kDetectors, "PmtD", "Next Optical Device", "F/NDD_EF5");
    Write(kDetectors, "PmtD", "Detector Type", "NDD");
    Check("CheckTransmissionMirror").SetChecked(false);
  } else if (on) {
    UseTransmissionPmt();
  } else {
    Check("CheckTransmissionMirror").SetChecked(false);
  }
  LoadNddPage();
}

void Form1::Ndd2Click() {
  if (!HandlersActive) return;
  const char* status = StatusOf(Check("CheckNDD2"));
  const bool on = std::string(status) == " ";
  if (!SwitchChain(kChains[1], status)) return ShowMessage(kNotPrepared);
  Write(kFilterSets, "NDD_NT1", "Status", status);
  Write(kFilterSets, "NDD_EF6", "Status", status);
  // On other stands the user inserts the splitter by hand and is only reminded. The fluorescence
  // stand has its turret record switched here and the splitter placed by the program.
  if (Caption("LIDMicroscope").Caption() != kFluorescenceStand) {
    ShowMessage(on && !HasNddBeamSplitter() ? kInsertBeamSplitter : "");
  } else if (on) {
    Write(kFilterSets, "FW1", "Status", "Dummy");
    Write(kFilterSets, "FW1", "Control Position", "None");
    PlaceNddBeamSplitter();
  } else {
    Write(kFilterSets, "FW1", "Status", "Do not use");
    // Switching off gives the turret its "CANH" control back, which switching on had replaced with
    // "None".
    Write(kFilterSets, "FW1", "Control Position", "CANH");
  }
  // NDD3 cannot stay on without NDD2. It is unchecked before the reload, which would otherwise
  // show it from its old record.
  if (!on && Check("CheckNDD3").Checked()) Check("CheckNDD3").SetChecked(false);
  LoadNddPage();
}

void Form1::NddPartnerClick(const char* box, const char* partner, int chain, const char* emissionFilter) {
  if (!HandlersActive) return;
  // NDD3 works only beside NDD2, NDD4 only beside NDD1.
  if (!Check(partner).Checked()) Check(box).SetChecked(false);
  // Read after the partner check: if NDD3 is checked while NDD2 is off, its box is cleared first
  // and "Do not use" is written to its chain.
  const char* status = StatusOf(Check(box));
  if (!SwitchChain(kChains[chain], status)) return ShowMessage(kNotPrepared);
  Write(kFilterSets, emissionFilter, "Status", status);
  LoadNddPage();
}

void Form1::NddEmissionFilterClick(bool reflection) {
  // The whole list is set again on each call, because LoadNddPage replaces its first entry with
  // "FT" for the splitters.
  FilterKinds = {"BP-NDD", "LP-NDD", "KP-NDD"};
  const std::string text = Combo(reflection ? "ComboNDDRefl" : "ComboNDDTransm").Text();
  // Any text other than "NDD2", or "NDD1" on the transmission side, selects the second wheel, and
  // so does an empty box.
  const char* wheel = reflection ? (text == "NDD2" ? "NDD_EF6" : "NDD_EF7") : (text == "NDD1" ? "NDD_EF5" : "NDD_EF8");
  UserChangeFilter& display = reflection ? userChangeFilter6_ : userChangeFilter8_;
  display.Choose(Usable("Available Filtersets", wheel) ? 3 : 0, wheel, 3, FilterKinds);
}

void Form1::LoadNddPage() {
  // Nothing is loaded or reset while the NDD box is unchecked.
  if (!Check("CheckNDD").Checked()) return;
  const bool active = HandlersActive;
  // Setting the boxes below must not run the click handlers, which would write to the database and
  // load the page again. The old value is put back in the last line, so a return added in between
  // has to restore it too.
  HandlersActive = false;

  forms::Label& reflection = Caption("PictureReflection");
  forms::Label& transmission = Caption("PictureTransmission");
  const int r = reflection.Top(), t = transmission.Top();
  if ((IsInvertedStand && r < t) || (!IsInvertedStand && t < r)) {
    reflection.SetTop(t);
    transmission.SetTop(r);
  }

  const std::pair<const char*, const char*> detectors[] = {
      {"CheckNDD2", "NDD_Pmt6"}, {"CheckNDD3", "NDD_Pmt7"}, {"CheckNDD4", "NDD_Pmt8"}, {"CheckNDD1", "PmtD"}};
  // The records decide, not the earlier state of the boxes; a switch that was refused is therefore
  // shown as it really is at the next load.
  for (const auto& [box, id] : detectors) Check(box).SetChecked(Usable(kDetectors, id));

  // The list must already hold an entry, since at() throws on an empty one.
  FilterKinds.at(0) = "FT";
  const std::tuple<const char*, UserChangeFilter*, const char*> splitters[] = {
      {"NDD_NT1", &userChangeFilter5_, "ComboNDDRefl"}, {"NDD_NT2", &userChangeFilter7_, "ComboNDDTransm"}};
  for (const auto& [wheel, display, combo] : splitters) {
    const bool usable = Usable("Available Filtersets", wheel);
    display->Choose(usable ? 3 : 0, wheel, 1, FilterKinds);
    Combo(combo).SetVisible(usable);
  }

  const bool mirror = Usable("Available Shutters", "Transmission Mirror");
  // OptNDD is selected first and OptD then follows the mirror, so a usable mirror wins even if the
  // splitter record is usable too. With neither, the options stay as they are.
  if (Usable("Available Filtersets", "NDD_NT2") || mirror) {
    Option("OptNDD").SetValue(true);
    Option("OptD").SetValue(mirror);
  }
  // NDD4 and OptD lock each other out, and both lines need the box and option values set above.
  Check("CheckNDD4").SetEnabled(!Option("OptD").Value());
  Option("OptD").SetEnabled(!Check("CheckNDD4").Checked());

  // Must follow the splitter displays, because the call replaces the filter list they use.
  NddEmissionFilterClick(true);
  NddEmissionFilterClick(false);

  forms::CheckBox& reflectedLamp = Check("CheckLampRefl");
  forms::CheckBox& transmittedLamp = Check("CheckLampTransm");
  // Both lamps start neutral, so a lamp that is no longer usable does not stay on display.
  for (forms::CheckBox* lamp : {&reflectedLamp, &transmittedLamp}) {
    lamp->SetEnabled(false);
    lamp->SetCaption("Lamp");
    lamp->SetChecked(false);
  }
  // An old database without the light side counts every lamp as transmitted light.
  const bool sides = FieldExists("Available Lamps", "Is Reflected Light");
  const auto showLamp = [&](const char* id, const char* caption) {
    if (!Usable("Available Lamps", id)) return;
    // The side is looked up only when the field exists; the order of the condition keeps an older
    // database from being asked for it.
    const bool reflected =
        sides && Tools::IsTrue(Tools::LookupField("Available Lamps", "ID Available", id, "Is Reflected Light"));
    forms::CheckBox& lamp = reflected ? reflectedLamp : transmittedLamp;
    lamp.SetCaption(caption);
    lamp.SetChecked(true);
  };
  // Later lamps overwrite earlier ones on the same side. If the side field is missing and both
  // "HBO" and "HAL" are usable, the transmitted box ends up showing "HAL".
  showLamp("HBO", "HBO");
  if (Caption("LIDMicroscope").Caption() != kFluorescenceStand) {
    showLamp("HAL", "HAL");
    // This record belongs to the reflected side by its id, so no side is looked up, and it
    // replaces an "HBO" caption shown there.
    if (Usable("Available Lamps", "HAL Refl")) {
      reflectedLamp.SetCaption("HAL");
      reflectedLamp.SetChecked(true);
    }
  }

  // Written on every load, so an earlier message disappears once the splitter is in place or NDD2
  // is off.
  ShowMessage(Check("CheckNDD2").Checked() && !HasNddBeamSplitter() ? kInsertBeamSplitter : "");
  HandlersActive = active;
}

}  // namespace yrel::setarn
