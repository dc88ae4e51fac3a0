// The Microscope page loader: turrets, objectives, transmission filter
// wheels, shutter, field stop, optovar, ports, focus step, light path order
// and lamps as the working copy has them.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

// Fills the controls of the microscope page from the records of the working database. Three
// separate loaders run first, then each block looks up a few records and turns their status or
// filter placement into a check box, an option or a list index. The list boxes are cleared and
// refilled before an index is chosen, so the indexes depend on the order of the entries given in
// the code. The lamps come last because one stand ends the loading early at that point.
constexpr const char* kFiltersets = "Available Filtersets";

bool Exists(const char* table, const char* id) { return Tools::RecordExists(*SystemDatabase(), table, "ID Available", id); }

// Returns the raw variant, so callers can hand a Null status on to the usability test or turn it
// into an empty text themselves.
COleVariant Lookup(const char* table, const char* id, const char* field) {
  return Tools::LookupField(table, "ID Available", id, field);
}

// The "ID Potential" of a filter set's placement at a position; false when it has none.
bool PlacementAt(const std::string& filterSetId, long position, std::string& potential) {
  CDaoRecordset placement(SystemDatabase());
  placement.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                 {COleVariant(filterSetId), COleVariant(position)});
  for (; !placement.IsEOF(); placement.MoveNext()) {
    // The query may also return ids that differ only in case, so the exact id is checked again.
    // When no row passes, the caller's string is left as it was.
    if (Tools::NullToEmpty(placement.GetFieldValue("ID Available")) != filterSetId) continue;
    potential = Tools::NullToEmpty(placement.GetFieldValue("ID Potential"));
    return true;
  }
  return false;
}

}  // namespace

void Form1::LoadMicroscopePage() {
  RunLoader("LoadObjectives");
  RunLoader("LoadReflectorList");
  RunLoader("LoadCondenserList");
  const std::string stand = Caption("LIDMicroscope").Caption();

  // Transmission filter wheels.
  const char* wheel = stand == "Dravinel2 imaging e" && Exists(kFiltersets, "FWVirtual") ? "FWVirtual"
                      : Exists(kFiltersets, "FW3")                                        ? "FW3"
                                                                                          : nullptr;
  // With neither wheel in the database the three option buttons keep their state.
  if (wheel) {
    const COleVariant status = Lookup(kFiltersets, wheel, "Status");
    const std::string motorization = Tools::NullToEmpty(Lookup(kFiltersets, wheel, "Motorization"));
    // A usable wheel is shown by its motorization text, and "Do not use" counts as manual whatever
    // that text is. Other combinations, such as a usable wheel with an unlisted motorization,
    // change no option.
    const bool usable = Tools::IsStatusUsable(status);
    if (usable && motorization == "motorized")
      Option("OMotorized").SetValue(true);
    else if (usable && motorization == "coded")
      Option("OEncoded").SetValue(true);
    else if ((usable && motorization == "manual") || Tools::NullToEmpty(status) == "Do not use")
      Option("OManual").SetValue(true);
  }

  Check("CheckFLShutter").SetChecked(Tools::IsStatusUsable(Lookup("Available Shutters", "Shutter Auflicht", "Status")));
  Check("CheckMotFielStop").SetChecked(Tools::IsStatusUsable(Lookup("Available Servos", "LFB1", "Status")));

  forms::ComboBox& optovar = Combo("ComboOptovar");
  optovar.Clear();
  for (const char* entry : {"None", "1x/KQV", "1x/KQV/1.6x"}) optovar.AddItem(entry);
  if (Exists(kFiltersets, "Tubelens") && Tools::IsStatusUsable(Lookup(kFiltersets, "Tubelens", "Status"))) {
    std::string lens;
    // Position 3 decides: "None" selects entry 1, "1x/KQV", and "Lens 1,6x" with its comma selects
    // entry 2. A missing placement or any other text gives the message and selects nothing.
    const bool placed = PlacementAt("Tubelens", 3, lens);
    if (placed && lens == "None") {
      optovar.SetListIndex(1);
    } else if (placed && lens == "Lens 1,6x") {
      optovar.SetListIndex(2);
    } else {
      ShowMessage("Unknown Optovar");
    }
  } else {
    optovar.SetListIndex(0);
  }

  forms::ComboBox& baseport = Combo("ComboBaseport");
  baseport.Clear();
  for (const char* entry : {"None", "BP/Vis/Front"}) baseport.AddItem(entry);
  // A missing record means no port here, which differs from an existing record whose status is
  // Null.
  if (Exists(kFiltersets, "Baseport turret")) {
    // Only these exact texts mean no port; Null and any other text mean the front port.
    const std::string status = Tools::NullToEmpty(Lookup(kFiltersets, "Baseport turret", "Status"));
    baseport.SetListIndex(status == "Dummy" || status == "dummy" || status == "Do not use" ? 0 : 1);
  } else {
    baseport.SetListIndex(0);
  }

  forms::ComboBox& sideport = Combo("ComboSideport");
  sideport.Clear();
  for (const char* entry : {"None", "SPL/BP", "SPL/BP/SPR-Cam", "SPL-Cam/BP"}) sideport.AddItem(entry);
  if (Tools::IsAvailableEntryUsable(kFiltersets, "Sideport turret")) {
    std::string third, second;
    const bool hasThird = PlacementAt("Sideport turret", 3, third);
    // The result can be ignored because second stays empty without a placement, which leads to
    // entry 1 below.
    PlacementAt("Sideport turret", 2, second);
    // Position 3 is judged first. "None" there with "50SPl/50VIS-BP" at position 2 gives entry 3,
    // "None" with anything else at 2 gives entry 1, and a missing or different filter at 3 gives
    // entry 2.
    if (hasThird && third == "None")
      sideport.SetListIndex(second == "50SPl/50VIS-BP" ? 3 : 1);
    else
      sideport.SetListIndex(2);
  } else {
    sideport.SetListIndex(0);
  }

  // A missing focus record or step shows an empty box.
  Text("EFocusStep").SetText(Tools::NullToEmpty(Lookup("Available Focus Control", "Focus", "Step Size")));

  // Upright stands show reflection above transmission, inverted ones the other way round.
  forms::Label& reflection = Caption("FrameRefl");
  forms::Label& transmission = Caption("FrameTransm");
  // Both positions are read before either label moves, so they can be swapped. The swap happens
  // only when the order is wrong: on an upright stand tops of 50 and 10 become 10 and 50, and the
  // next load leaves them alone.
  const int r = reflection.Top(), t = transmission.Top();
  if ((!IsInvertedStand && t < r) || (IsInvertedStand && r < t)) {
    reflection.SetTop(t);
    transmission.SetTop(r);
  }

  forms::ComboBox& reflected = Combo("ComboReflLamp");
  forms::ComboBox& transmitted = Combo("ComboTransmLamp");
  // This stand shows both lamp boxes disabled with "None". The return skips the refilling below,
  // so anything that must load for every stand belongs above this block.
  if (stand == "Tolmarin FS mot") {
    reflected.SetEnabled(false);
    transmitted.SetEnabled(false);
    reflected.SetText("None");
    transmitted.SetText("None");
    return;
  }
  reflected.SetEnabled(true);
  transmitted.SetEnabled(true);
  reflected.Clear();
  for (const char* entry : {"None", "Halogen", "HBO Velkarn"}) reflected.AddItem(entry);
  // Halogen takes precedence: if both "HAL Refl" and "HBO" are usable, entry 1 is shown.
  reflected.SetListIndex(Tools::IsAvailableEntryUsable("Available Lamps", "HAL Refl") ? 1
                         : Tools::IsAvailableEntryUsable("Available Lamps", "HBO")    ? 2
                                                                                       : 0);
  transmitted.Clear();
  for (const char* entry : {"None", "Halogen"}) transmitted.AddItem(entry);
  transmitted.SetListIndex(Tools::IsAvailableEntryUsable("Available Lamps", "HAL") ? 1 : 0);
}

}  // namespace yrel::setarn
