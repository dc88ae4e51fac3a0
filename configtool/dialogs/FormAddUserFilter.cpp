#include "configtool/dialogs/FormAddUserFilter.h"

#include <cstdlib>

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {
namespace {

void Tell(const std::string& text) { MessageBoxA(nullptr, text.c_str(), "Add New Filter", MB_OK); }

// An empty box is 0; anything else must be a number as a whole.
bool ReadNumber(const std::string& text, double& number) {
  number = 0;
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  const char* begin = text.c_str() + first;
  char* end = nullptr;
  number = std::strtod(begin, &end);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  return *end == 0;
}

}  // namespace

FormAddUserFilter::FormAddUserFilter() : ModalDialog("Add New Filter") {
  const std::pair<const char*, const char*> boxes[] = {
      {"EProducer", kProducer}, {"EName", "New Filter"}, {"ESeries", ""}, {"ESummary", ""}, {"ELower", ""},
      {"ECenter", ""},          {"EUpper", ""},           {"ECutOff", ""}, {"EOpaque", ""}};
  for (const auto& [name, text] : boxes) Add<forms::TextBox>(name).SetText(text);
  Box("EProducer").SetEnabled(false);
  Add<forms::CheckBox>("CheckNonKvist").SetCaption("Non Kvist");
  Get<forms::CheckBox>("CheckNonKvist").OnClick([this] { NonKvistClick(); });
  Add<forms::ComboBox>("ComboFilterType", forms::ComboBox::Style::DropDownCombo);
  Add<forms::ComboBox>("ComboSpectralType", forms::ComboBox::Style::DropDownCombo);
  Add<forms::CommandButton>("CmdLastValues").SetCaption("Use last values");
  Get<forms::CommandButton>("CmdLastValues").OnClick([this] { UseLastValues(); });
  Add<forms::CommandButton>("CmdApply").SetCaption("Apply");
  Get<forms::CommandButton>("CmdApply").OnClick([this] { Apply(); });
  Add<forms::CommandButton>("CmdClose").SetCaption("Close");
  Get<forms::CommandButton>("CmdClose").OnClick([this] { Close(); });
  // Each field under its label's dotted line, in the layout's order.
  const std::pair<const char*, const char*> labels[] = {
      {"EProducer", "Producer ........................................."},
      {"CheckNonKvist", nullptr},
      {"EName", "Filter Name ......................................"},
      {"ESeries", "Series Number ................................."},
      {"ESummary", "Summary .........................................."},
      {"ComboFilterType", "Filter Type ........................................"},
      {"ComboSpectralType", "Spectral Type .................................."},
      {"ELower", "Lower Wavelength .........................."},
      {"ECenter", "Center Wavelength ........................."},
      {"EUpper", "Upper Wavelength .........................."},
      {"ECutOff", "Cut Off Wavelength ........................."},
      {"EOpaque", "Opaque for ......................................."}};
  std::vector<std::string> order;
  for (const auto& [field, caption] : labels) {
    if (caption) {
      Add<forms::Label>(std::string("Label") + field).SetCaption(caption);
      order.push_back(std::string("Label") + field);
    }
    order.push_back(field);
  }
  for (const char* button : {"CmdLastValues", "CmdApply", "CmdClose"}) order.push_back(button);
  SetColumns(2, 210);
  Arrange(order);
  Get<forms::CheckBox>("CheckNonKvist").SetSpan(forms::Control::kWholeRow);
}

void FormAddUserFilter::Activate() {
  static const char* const kSpectral[] = {"FW1", "FW2", "FW3", "KP", "BP", "LP", "HFT", "HFT KP", "HFT UV", "NFT", "NF", ""};
  static const char* const kTypes[] = {"FW1",    "FW2", "FW3",    "KP",  "BP",  "BP-NDD", "LP", "LP-NDD",
                                       "HFT",    "HFT KP", "HFT UV", "NFT", "NF", ""};
  SpectralType().Clear();
  for (const char* entry : kSpectral) SpectralType().AddItem(entry);
  FilterType().Clear();
  for (const char* entry : kTypes) FilterType().AddItem(entry);
  const FilterSelection& selection = CurrentFilterSelection();
  const std::string first = selection.types.empty() ? std::string() : selection.types.front();
  const std::string preset = first == "FW1" ? "FW1" : first == "FW2" ? "FW2" : first == "FW3" ? "KP" : "";
  SpectralType().SetText(preset);
  FilterType().SetText(preset);
}

void FormAddUserFilter::NonKvistClick() {
  const bool other = Get<forms::CheckBox>("CheckNonKvist").Checked();
  if (!other) Box("EProducer").SetText(kProducer);
  Box("EProducer").SetEnabled(other);
}

void FormAddUserFilter::UseLastValues() {
  FilterSelection& selection = CurrentFilterSelection();
  const std::string id = selection.Current();
  Box("EName").SetText(id);
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenSnapshot, "SELECT * FROM [Potential Filters] WHERE [ID Potential] = ?", {COleVariant(id)});
  while (!records.IsEOF() && Tools::NullToEmpty(records.GetFieldValue("ID Potential")) != id) records.MoveNext();
  if (records.IsEOF()) return;
  const auto field = [&records](const char* name) { return Tools::NullToEmpty(records.GetFieldValue(name)); };
  Box("ESeries").SetText(field("Kvist Code No"));
  Box("ELower").SetText(field("Lower Wavelength"));
  Box("ECenter").SetText(field("Center Wavelength"));
  Box("EUpper").SetText(field("Upper Wavelength"));
  Box("EOpaque").SetText(field("Opaque for"));
  const std::string producer = field("Producer");
  Box("EProducer").SetText(producer.empty() ? kProducer : producer);
  FilterType().SetText(field("Type"));
  const std::string spectral = field("Spectral Type");
  SpectralType().SetText(spectral);
  Box("ESummary").SetText(field("Summary"));
  if (spectral == "LP") Box("ECutOff").SetText(field("Lower Wavelength"));
  if (spectral == "KP") Box("ECutOff").SetText(field("Upper Wavelength"));
  if (spectral == "NFT") Box("ECutOff").SetText(field("Center Wavelength"));
}

void FormAddUserFilter::Apply() {
  const std::string series = Box("ESeries").Text();
  if (series.empty()) return Tell("Series number must not be empty !");
  const std::string name = Box("EName").Text();
  if (name.find_first_not_of(' ') == std::string::npos) return Tell("Filter name must not be empty !");
  double lower = 0, center = 0, upper = 0, cutOff = 0;
  const std::pair<const char*, double*> numbers[] = {
      {"ELower", &lower}, {"ECenter", &center}, {"EUpper", &upper}, {"ECutOff", &cutOff}};
  for (const auto& [box, value] : numbers)
    if (!ReadNumber(Box(box).Text(), *value)) return Tell("\"" + Box(box).Text() + "\" is not a wavelength !");
  const std::string spectral = SpectralType().Text();
  if (spectral == "LP") {
    lower = cutOff;
    upper = 1000;
  } else if (spectral == "KP") {
    lower = 200;
    upper = cutOff;
  } else if (spectral == "NFT") {
    center = cutOff;
  }
  const auto orBlank = [](const std::string& text) { return text.empty() ? std::string(" ") : text; };
  if (Tools::RecordExists(*SystemDatabase(), "Potential Filters", "ID Potential", name))
    return Tell("Filter already existing!");
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenDynaset, "SELECT * FROM [Potential Filters]");
  records.AddNew();
  records.SetFieldValue("ID Potential", COleVariant(name));
  records.SetFieldValue("Kvist Code No", COleVariant(series));
  records.SetFieldValue("Lower Wavelength", COleVariant(lower));
  records.SetFieldValue("Upper Wavelength", COleVariant(upper));
  records.SetFieldValue("Center Wavelength", COleVariant(center));
  records.SetFieldValue("Average Transmission", COleVariant(1.0));
  records.SetFieldValue("Opaque for", COleVariant(orBlank(Box("EOpaque").Text())));
  records.SetFieldValue("Producer", COleVariant(Box("EProducer").Text()));
  records.SetFieldValue("Type", COleVariant(FilterType().Text()));
  records.SetFieldValue("Spectral Type", COleVariant(spectral));
  records.SetFieldValue("Summary", COleVariant(orBlank(Box("ESummary").Text())));
  records.SetFieldValue("Customer Added", COleVariant(short(-1), VT_BOOL));
  records.Update();
}

}  // namespace yrel::setarn
