// The scan head's collimators: switching one with its servo and shutter
// switch, and showing its default position.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {

void Form1::SetCollimatorInUse(const std::string& collimatorId, bool inUse) {
  if (collimatorId.empty()) return;
  if (!Tools::RecordExists(*SystemDatabase(), "Available Collimators", "ID Available", collimatorId))
    MergeTemplateRecords("Available Collimators FCS", "Available Collimators", "ID Available");
  const COleVariant status(inUse ? " " : "Do not use");
  Tools::UpdateField("Available Collimators", "ID Available", collimatorId, "Status", status);
  const std::string servo =
      Tools::NullToEmpty(Tools::LookupField("Available Collimators", "ID Available", collimatorId, "Control"));
  Tools::UpdateField("Available Servos", "ID Available", servo, "Status", status);
  const char* shutter = collimatorId == "UV/Vis" || collimatorId == "NIR" ? "MainShutter2" : "MainShutter1";
  Tools::UpdateField("Available Switches", "ID Available", shutter, "Next Optical Device",
                     COleVariant(inUse ? "C/\"" + collimatorId + "\"" : std::string("none")));
  ShowCollimatorDefault(collimatorId, inUse);
}

void Form1::ShowCollimatorDefault(const std::string& collimatorId, bool inUse) {
  const char* label = collimatorId == "NIR"                            ? "LDefaultIR"
                      : collimatorId == "UV/Vis"                       ? "LDefaultUV"
                      : collimatorId == "IR/Vis" || collimatorId == "VIS" ? "LDefaultVis"
                                                                       : nullptr;
  if (!label) return;
  Caption(label).SetCaption(
      inUse ? Tools::NullToEmpty(Tools::LookupField("Available Collimators", "ID Available", collimatorId, "Default"))
            : std::string());
}

}  // namespace yrel::setarn
