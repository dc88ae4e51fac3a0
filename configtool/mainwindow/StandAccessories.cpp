// The stand's accessories on the Microscope page: fluorescence shutter,
// field stop, optovar, base and side ports, transmission filter wheels and
// the two lamps.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kFiltersets = "Available Filtersets";

void Write(const char* table, const char* id, const char* field, const char* value) {
  Tools::UpdateField(table, "ID Available", id, field, COleVariant(value));
}

void SetStatus(const char* table, const char* id, const char* status) { Write(table, id, "Status", status); }

// Sets the "ID Potential" of a filter set's placement at a position, when it has one.
void SetPlacement(const char* filterSetId, long position, const char* potential) {
  CDaoRecordset placement(SystemDatabase());
  placement.Open(dbOpenDynaset, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                 {COleVariant(filterSetId), COleVariant(position)});
  while (!placement.IsEOF() && Tools::NullToEmpty(placement.GetFieldValue("ID Available")) != filterSetId)
    placement.MoveNext();
  if (placement.IsEOF()) return;
  placement.Edit();
  placement.SetFieldValue("ID Potential", COleVariant(potential));
  placement.Update();
}

}  // namespace

void Form1::DeviceBoxClick(const char* box, const char* table, const char* id) {
  if (!HandlersActive) return;
  SetStatus(table, id, Check(box).Checked() ? " " : "Do not use");
}

void Form1::OptovarClick() {
  if (!HandlersActive) return;
  const std::string text = Combo("ComboOptovar").Text();
  if (text == "None") {
    SetStatus(kFiltersets, "Tubelens", "Do not use");
  } else if (text == "1x/KQV" || text == "1x/KQV/1.6x") {
    SetStatus(kFiltersets, "Tubelens", "");
    SetPlacement("Tubelens", 3, text == "1x/KQV" ? "None" : "Lens 1,6x");
  }
}

void Form1::BaseportClick() {
  if (!HandlersActive) return;
  const std::string text = Combo("ComboBaseport").Text();
  if (text == "None")
    SetStatus(kFiltersets, "Baseport turret", "Dummy");
  else if (text == "BP/Vis/Front")
    SetStatus(kFiltersets, "Baseport turret", "");
}

void Form1::SideportClick() {
  if (!HandlersActive) return;
  const std::string text = Combo("ComboSideport").Text();
  if (text == "None") {
    // The side port cannot be removed here: "None" shows and stores "SPL/BP".
    Combo("ComboSideport").SetText("SPL/BP");
    SetPlacement("Sideport turret", 3, "None");
    SetPlacement("Sideport turret", 2, "SP");
  } else if (text == "SPL/BP") {
    SetPlacement("Sideport turret", 3, "None");
    SetPlacement("Sideport turret", 2, "SP");
  } else if (text == "SPL/BP/SPR-Cam") {
    SetPlacement("Sideport turret", 3, "50SPr/50VIS-BP");
    SetPlacement("Sideport turret", 2, "SP");
  } else if (text == "SPL-Cam/BP") {
    SetPlacement("Sideport turret", 2, "50SPl/50VIS-BP");
    SetPlacement("Sideport turret", 3, "None");
  }
}

void Form1::TransmissionWheelClick(const char* motorization) {
  if (!HandlersActive) return;
  const bool virtualWheel = Tools::RecordExists(*SystemDatabase(), kFiltersets, "ID Available", "FWVirtual");
  if (!motorization) {
    if (virtualWheel) SetStatus(kFiltersets, "FWVirtual", "Do not use");
    SetStatus(kFiltersets, "FW3", "Do not use");
    SetStatus(kFiltersets, "FW4", "Do not use");
    return;
  }
  if (Caption("LIDMicroscope").Caption() == "Dravinel2 imaging e" && virtualWheel) {
    Write(kFiltersets, "FWVirtual", "Motorization", motorization);
    SetStatus(kFiltersets, "FWVirtual", "");
  }
  Write(kFiltersets, "FW3", "Motorization", motorization);
  Write(kFiltersets, "FW4", "Motorization", motorization);
  SetStatus(kFiltersets, "FW3", "");
  SetStatus(kFiltersets, "FW4", "");
}

void Form1::ReflectedLampClick() {
  if (!HandlersActive) return;
  const std::string text = Combo("ComboReflLamp").Text();
  if (text == "None") {
    SetStatus("Available Lamps", "HAL Refl", "Do not use");
    SetStatus("Available Lamps", "HBO", "Do not use");
    SetStatus("Available Interfaces", "CANA", "Do not use");
  } else if (text == "Halogen") {
    SetStatus("Available Lamps", "HAL Refl", "");
    SetStatus("Available Lamps", "HBO", "Do not use");
    SetStatus("Available Interfaces", "CANA", "Do not use");
    SetStatus("Available Lamps", "HAL", "Do not use");
  } else {
    SetStatus("Available Lamps", "HAL Refl", "Do not use");
    SetStatus("Available Lamps", "HBO", "");
    SetStatus("Available Interfaces", "CANA", "");
  }
  ReloadLampPages();
}

void Form1::TransmittedLampClick() {
  if (!HandlersActive) return;
  if (Combo("ComboTransmLamp").Text() == "None") {
    SetStatus("Available Lamps", "HAL", "Do not use");
  } else {
    SetStatus("Available Lamps", "HAL Refl", "Do not use");
    SetStatus("Available Lamps", "HAL", "");
  }
  ReloadLampPages();
}

void Form1::ReloadLampPages() {
  const bool active = HandlersActive;
  HandlersActive = false;
  RunLoader("LoadNddPage");
  LoadMicroscopePage();
  HandlersActive = active;
}

}  // namespace yrel::setarn
