// The camera on the Configuration page: its kind, its adapter lens and the
// microscope port it sits on, all in the record "Kaltrix" of "Available Cameras".
#include "configtool/mainwindow/Form1.h"
#include "configtool/mainwindow/TemplateDatabase.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kCameras = "Available Cameras";
constexpr const char* kCamera = "Kaltrix";

struct Kind {
  const char* shown;
  const char* id;
};
constexpr Kind kKinds[] = {{"Quendo 1.4", "Kaltrix Quendo"},
                           {"Quendo 2.0", "Kaltrix Quendo 2.0"},
                           {"Falvi 1.4", "Kaltrix Falvi"},
                           {"Falvi 2.0", "Kaltrix Falvi 2.0"}};

COleVariant CameraField(const char* field) { return Tools::LookupField(kCameras, "ID Available", kCamera, field); }

void WriteCamera(const char* field, const COleVariant& value) {
  Tools::UpdateField(kCameras, "ID Available", kCamera, field, value);
}

// The stored port as the list shows it.
std::string StoredPort() {
  const std::string port = Tools::NullToEmpty(CameraField("Port"));
  return port == "TV" ? "FRONT" : port;
}

}  // namespace

void Form1::LoadCamera() {
  CDaoDatabase& database = *SystemDatabase();
  forms::OptionButton& one = Option("Option1mag");
  forms::OptionButton& reduced = Option("Option063mag");
  if (!Tools::TableExists(database, kCameras)) {
    one.SetEnabled(false);
    reduced.SetEnabled(false);
    return;
  }
  const bool magnification = FieldExists(kCameras, "Adapter Magnification");
  const bool sensor = Tools::TableExists(database, "Potential Cameras") && FieldExists("Potential Cameras", "CCD Size X");
  if (!magnification || !sensor) {
    if (!magnification) {
      AddField(kCameras, "Adapter Magnification", dbDouble);
      WriteCamera("Adapter Magnification", COleVariant(1.0));
    }
    if (!sensor && Tools::TableExists(database, "Potential Cameras")) {
      AddField("Potential Cameras", "CCD Size X", dbLong);
      AddField("Potential Cameras", "CCD Size Y", dbLong);
      for (const char* field : {"CCD Size X", "CCD Size Y"})
        for (const char* id : {"Kaltrix Quendo", "Kaltrix Falvi", "Kaltrix Falvi 2.0"})
          Tools::UpdateField("Potential Cameras", "ID Potential", id, field, COleVariant(0L));
    }
    CopyTemplateQuery("Ketra Cameras", "Ketra Cameras");
  }
  if (!Tools::IsAvailableEntryUsable(kCameras, kCamera)) {
    Combo("ComboCamera").SetText("None");
    one.SetEnabled(false);
    reduced.SetEnabled(false);
    return;
  }
  one.SetEnabled(true);
  reduced.SetEnabled(true);
  const std::string id = Tools::NullToEmpty(CameraField("ID Potential"));
  std::string shown = "Falvi 2.0";
  for (const Kind& kind : kKinds)
    if (id == kind.id) shown = kind.shown;
  Combo("ComboCamera").SetText(shown);
  // Read from the camera record itself: a kind missing from the catalogue
  // must not hide the stored lens (and have it overwritten).
  const COleVariant lens = CameraField("Adapter Magnification");
  COleVariant number;
  const bool oneTimes = lens.vt != VT_NULL && SUCCEEDED(number.ChangeType(VT_R8, &lens)) && number.dblVal == 1.0;
  (oneTimes ? one : reduced).SetValue(true);
  forms::ComboBox& ports = Combo("ComboCameraPort");
  ports.Clear();
  for (const char* port : {"FRONT", "SPL", "SPR", "BASE", "FOTO"}) ports.AddItem(port);
  ports.SetText(StoredPort());
}

void Form1::CameraClick() {
  if (!HandlersActive) return;
  CDaoDatabase& database = *SystemDatabase();
  if (!Tools::TableExists(database, kCameras)) {
    CDaoTableDef cameras(&database);
    cameras.Create(kCameras);
    const std::pair<const char*, short> fields[] = {{"ID Available", dbText}, {"Status", dbText},
                                                    {"ID Potential", dbText}, {"Control Dll", dbText},
                                                    {"Port", dbText},         {"Adapter Magnification", dbDouble},
                                                    {"Summary", dbText}};
    for (const auto& [field, type] : fields) cameras.CreateField(field, type, type == dbDouble ? 8 : 50);
    cameras.Append();
    cameras.Close();
    MergeTemplateRecords(kCameras, kCameras, "ID Available");
    if (!Tools::TableExists(database, "Potential Cameras")) {
      CDaoTableDef potential(&database);
      potential.Create("Potential Cameras");
      const std::pair<const char*, short> kinds[] = {
          {"ID Potential", dbText},    {"Kind", dbText},       {"RGB", dbBoolean},     {"Pixel Size X", dbDouble},
          {"Pixel Size Y", dbDouble}, {"Binning Brightness", dbText}, {"CCD Size X", dbLong}, {"CCD Size Y", dbLong}};
      for (const auto& [field, type] : kinds)
        potential.CreateField(field, type, type == dbText ? 50 : type == dbBoolean ? 1 : type == dbDouble ? 8 : 4);
      potential.Append();
      potential.Close();
      MergeTemplateRecords("Potential Cameras", "Potential Cameras", "ID Potential");
    }
    if (!QueryExists("Ketra Cameras")) {
      CDaoQueryDef query(&database);
      query.Create("Ketra Cameras", kCamerasQuery);
      query.Append();
    }
  }
  MergeTemplateRecords("Potential Cameras", "Potential Cameras", "ID Potential");
  const std::string text = Combo("ComboCamera").Text();
  WriteCamera("Status", COleVariant(text == "None" ? "Do not use" : " "));
  for (const Kind& kind : kKinds)
    if (text == kind.shown) WriteCamera("ID Potential", COleVariant(kind.id));
  WriteCamera("Adapter Magnification", COleVariant(Option("Option1mag").Value() ? 1.0 : 0.63));
  LoadCamera();
}

void Form1::CameraPortClick() {
  if (!HandlersActive) return;
  const std::string stored = StoredPort();
  const bool scanHead = !Option("OptionButtonHeadNone").Value();
  const bool fcsHead = !Option("OptionButtonFCSNone").Value();
  std::vector<std::string> occupied;
  if (scanHead && fcsHead)
    occupied = {"BASE", "SPL"};
  else if (scanHead)
    occupied = {Option("OptionButtonHeadSideport").Value() ? "SPL" : "BASE"};
  else if (fcsHead)
    occupied = {Option("OptionButtonFCSSideport").Value() ? "SPL" : "BASE"};
  const std::string chosen = Combo("ComboCameraPort").Text();
  for (const std::string& port : occupied)
    if (chosen == port) {
      Combo("ComboCameraPort").SetText(stored);
      return;
    }
  WriteCamera("Port", COleVariant(chosen));
}

void Form1::AdapterLensClick(bool oneTimes) {
  if (!HandlersActive) return;
  if (Option(oneTimes ? "Option1mag" : "Option063mag").Value())
    WriteCamera("Adapter Magnification", COleVariant(oneTimes ? 1.0 : 0.63));
}

}  // namespace yrel::setarn
