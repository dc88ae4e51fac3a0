#pragma once
// The dialog templates of the image calculation dialogs: the common groups
// (sources, destination, preview, buttons) around an operation's own
// controls, written as resource scripts and registered once per id.
#include <string>
#include <vector>

struct CalculationTemplate {
  int id = 0;
  const char* caption = "";
  bool modal = false;          // "&OK", "&Cancel", "&Help" instead of "&Close", "&Apply" and the preview
  bool preview = true;          // the " Preview" group of the modeless form
  bool source2 = true;
  bool destination = true;
  bool firstImages = false;     // "1st Images:" in the " Source 2" group
  bool secondChannels = false;  // a second channel box per source
  bool channelBoxes = true;     // false: the source channel boxes exist hidden
  const char* planeLabel = "Plane";  // the preview's plane slider label
  const char* timeLabel = "Time";    // the preview's time slider label
  const char* source1Title = " Source 1";
  const char* channelLabel = "Channel";            // beside each source's channel box
  const char* secondChannelLabel = "2nd Channel";  // beside each second channel box
  const char* source2Title = " Source 2";
  const char* groupTitle = "";  // the group around the operation's controls
  int groupId = -1;             // its control id
  std::string body;             // the operation's controls, placed from y = 0 inside the group
  int bodyHeight = 0;           // dialog units
};

// The resource script of the template.
std::string BuildCalculationTemplate(const CalculationTemplate& form);
// Registers the template unless its id is registered already; FALSE when it does not parse.
bool RegisterCalculationTemplate(const CalculationTemplate& form);

// One element of a formula: a label, or an edit field when editId is set.
struct FormulaPart {
  const char* text;
  int editId;
};
// A formula of the body at height y (dialog units inside the group): the
// numerator above the fraction bar, the denominator below and the rest
// after it; empty denominators draw no bar.
std::string FormulaRow(int x, int y, const std::vector<FormulaPart>& numerator,
                       const std::vector<FormulaPart>& denominator, const std::vector<FormulaPart>& after);
