#pragma once
// The tool started on the installed database for the Microscope page and
// the stand: placements and statuses read back as short texts.
#include <string>

#include "configtool/mainwindow/tests/LaserPageFixture.h"

namespace yrel::setarn::testing {

class MicroscopeFixture : public LaserPageFixture {
 protected:
  // "position:filter:excluded:output" of each placement of a filter set, by position.
  static std::string Placements(const std::string& filterSetId) {
    CDaoRecordset rows(SystemDatabase());
    rows.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] ORDER BY [Position]");
    std::string text;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      if (Tools::NullToEmpty(rows.GetFieldValue("ID Available")) != filterSetId) continue;
      if (!text.empty()) text += " ";
      text += Tools::NullToEmpty(rows.GetFieldValue("Position")) + ":" +
              Tools::NullToEmpty(rows.GetFieldValue("ID Potential")) + ":" +
              (Tools::IsTrue(rows.GetFieldValue("Not Include")) ? "x" : "-") + ":" +
              Tools::NullToEmpty(rows.GetFieldValue("Output Position"));
    }
    return text;
  }
  static std::string FilterSet(const char* id, const char* field = "Status") {
    return Field("Available Filtersets", id, field);
  }
  static std::string SystemField(const char* field) {
    CDaoRecordset systems(SystemDatabase());
    systems.Open(dbOpenSnapshot, "Available Systems");
    return Tools::NullToEmpty(systems.GetFieldValue(field));
  }
  // "XY MX MY" flags of the signal processor, 1 or 0 each.
  static std::string Flip() {
    std::string text;
    for (const char* field : {"Exchange XY", "Mirror X", "Mirror Y"})
      text += Tools::IsTrue(Tools::LookupField("Available Dsps", "ID Available", "Dsp1", field)) ? "1" : "0";
    return text;
  }
  // Reloads the Microscope page as the full load does, handlers off.
  void ShowPage() {
    f().HandlersActive = false;
    f().LoadMicroscopePage();
    f().HandlersActive = true;
  }
  // Chooses a list entry as the user does.
  void Choose(const char* combo, const std::string& entry) {
    forms::ComboBox& list = f().Combo(combo);
    for (int i = 0; i < list.ListCount(); ++i)
      if (list.List(i) == entry) {
        // The user's choice of the entry already shown still clicks.
        if (list.ListIndex() == i)
          list.RaiseClick();
        else
          list.SetListIndex(i);
        return;
      }
    ADD_FAILURE() << entry << " is not in " << combo;
  }
};

}  // namespace yrel::setarn::testing
