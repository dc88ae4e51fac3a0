/*
 * Checks the camera settings of the form against the camera records. One test has the loader add
 * fields that a database lacks; the others choose a kind, a lens or a port and read back both the
 * record and what the controls show. Shown and stored names differ, for example "FRONT" for a
 * stored "TV", so the two sides are compared separately.
 */
#include <gtest/gtest.h>

#include "configtool/mainwindow/tests/MicroscopeFixture.h"

namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;

// The camera in use with the full adapter lens.
constexpr const char* kCameraInUse =
    "UPDATE [Available Cameras] SET [Status] = ' ', [Adapter Magnification] = 1 WHERE [ID Available] = 'Kaltrix';";

// Names the one camera record the tests work on and reads the SQL text of a stored query.
class Camera : public tool::MicroscopeFixture {
 protected:
  static std::string CameraField(const char* field) { return Field("Available Cameras", "Kaltrix", field); }
  static std::string Query(const char* name) {
    CDaoQueryDef query(SystemDatabase());
    query.Open(name);
    return query.GetSQL();
  }
};

TEST_F(Camera, TheLoaderCompletesTheCameraFieldsOnce) {
  // Camera tables of a release without the lens and the sensor size.
  tool::InstallTool();
  {
    // The fields are dropped through a database object of the test's own, closed before the form
    // loads.
    CDaoDatabase installed;
    installed.Open(tool::SystemDatabaseFile().c_str());
    installed.DeleteQueryDef("Ketra Cameras");  // it reads the fields dropped
    const std::pair<const char*, const char*> dropped[] = {
        {"Available Cameras", "Adapter Magnification"}, {"Potential Cameras", "CCD Size X"}, {"Potential Cameras", "CCD Size Y"}};
    for (const auto& [table, field] : dropped) {
      CDaoTableDef definition(&installed);
      definition.Open(table);
      definition.DeleteField(field);
      definition.Close();
    }
    installed.Close();
  }
  Form1Options options;
  // A wait that returns at once keeps the form from pausing the test.
  options.wait = [](long) {};
  // The form is made here and not by Start, because the fields must be gone before Load runs.
  form_ = std::make_unique<Form1>(options);
  form_->Load();
  ASSERT_TRUE(SystemDatabase()) << f().Message();
  EXPECT_EQ(CameraField("Adapter Magnification"), "1");
  // The two sensor sizes checked are filled differently: "Kaltrix Quendo" gets 0, while "Kaltrix
  // Quendo 2.0" reads as empty, which NullToEmpty also gives for a null.
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Potential Cameras", "ID Potential", "Kaltrix Quendo", "CCD Size X")),
            "0");
  EXPECT_EQ(Tools::NullToEmpty(Tools::LookupField("Potential Cameras", "ID Potential", "Kaltrix Quendo 2.0", "CCD Size Y")),
            "");
  // The query deleted above is back and reads the added field.
  EXPECT_NE(Query("Ketra Cameras").find("[Adapter Magnification]"), std::string::npos);
  // The instrument's camera is in use; its kind is none of the list's.
  EXPECT_EQ(f().Combo("ComboCamera").Text(), "Falvi 2.0");
  EXPECT_TRUE(f().Option("Option1mag").Enabled());
  // Loading the page a second time must find nothing left to complete, so the whole database stays
  // equal to this copy.
  const auto once = tool::DumpDatabase(*SystemDatabase());
  f().LoadConfigurationPage();
  EXPECT_EQ(tool::DumpDatabase(*SystemDatabase()), once);
}

// The list shows short kinds and the record holds full ones: "Falvi 1.4" is stored as "Kaltrix
// Falvi". "None" changes only the status, so the kind and the lens survive until a camera is
// chosen again.
TEST_F(Camera, KindsAndLensesAreWrittenAndShown) {
  Start();
  Choose("ComboCamera", "Falvi 1.4");
  EXPECT_EQ(CameraField("Status"), " ");
  EXPECT_EQ(CameraField("ID Potential"), "Kaltrix Falvi");
  EXPECT_EQ(f().Combo("ComboCamera").Text(), "Falvi 1.4");
  EXPECT_TRUE(f().Option("Option1mag").Enabled());
  EXPECT_EQ(f().Combo("ComboCameraPort").Text(), "FRONT");  // stored "TV"
  f().Option("Option063mag").Press();
  EXPECT_EQ(CameraField("Adapter Magnification"), "0.63");
  Choose("ComboCamera", "None");
  EXPECT_EQ(CameraField("Status"), "Do not use");
  EXPECT_EQ(CameraField("ID Potential"), "Kaltrix Falvi");  // kept
  EXPECT_FALSE(f().Option("Option063mag").Enabled());
  Choose("ComboCamera", "Quendo 2.0");
  EXPECT_EQ(CameraField("ID Potential"), "Kaltrix Quendo 2.0");
  EXPECT_EQ(CameraField("Adapter Magnification"), "0.63");  // the lens selected
}

TEST_F(Camera, TheStoredLensIsShownFromTheCameraRecord) {
  struct Case {
    const char* sql;
    bool oneTimes;
    const char* kind;
  };
  // Two stored kinds with a lens of 1: one that the list knows, and "Unknown", for which the text
  // falls to "Falvi 2.0".
  for (const Case& c : {Case{"UPDATE [Available Cameras] SET [ID Potential] = 'Kaltrix Quendo' WHERE [ID Available] = 'Kaltrix';",
                             true, "Quendo 1.4"},
                        Case{"UPDATE [Available Cameras] SET [ID Potential] = 'Unknown' WHERE [ID Available] = 'Kaltrix';",
                             true, "Falvi 2.0"}}) {
    Start(std::string(kCameraInUse) + c.sql);
    EXPECT_EQ(f().Option("Option1mag").Value(), c.oneTimes) << c.sql;
    EXPECT_EQ(f().Combo("ComboCamera").Text(), c.kind) << c.sql;
    // Loading again shows and keeps the stored 1.
    f().LoadConfigurationPage();
    EXPECT_EQ(CameraField("Adapter Magnification"), "1") << c.sql;
    // The old form is destroyed before the next round starts on a new installation.
    form_.reset();
  }
  Start(kCameraInUse);
  // A null magnification is shown as the 0.63 lens, not as the full one.
  SystemDatabase()->Execute(
      "UPDATE [Available Cameras] SET [Adapter Magnification] = NULL WHERE [ID Available] = 'Kaltrix'");
  f().LoadConfigurationPage();
  EXPECT_TRUE(f().Option("Option063mag").Value());
}

TEST_F(Camera, APortAHeadOccupiesIsRefused) {
  struct Case {
    const char* head;
    const char* fcs;
    const char* refused;
    const char* accepted;
  };
  // Ports are listed by name with blanks between them. With the scan head on the side port and the
  // FCS head on the base port, SPL and BASE are refused; with no head at all nothing is.
  for (const Case& c : {Case{"OptionButtonHeadSideport", "OptionButtonFCSBaseport", "BASE SPL", "FRONT SPR FOTO"},
                        Case{"OptionButtonHeadSideport", "OptionButtonFCSNone", "SPL", "BASE"},
                        Case{"OptionButtonHeadBasePort", "OptionButtonFCSNone", "BASE", "SPL"},
                        Case{"OptionButtonHeadNone", "OptionButtonFCSSideport", "SPL", "BASE"},
                        Case{"OptionButtonHeadNone", "OptionButtonFCSNone", "", "BASE SPL"}}) {
    Start(kCameraInUse);
    // The handlers stay off while the heads are set, so only the option values change and the port
    // check alone is tested.
    f().HandlersActive = false;
    f().Option(c.head).SetValue(true);
    f().Option(c.fcs).SetValue(true);
    f().HandlersActive = true;
    const std::string refused = c.refused, accepted = c.accepted;
    for (const char* port : {"FRONT", "SPL", "SPR", "BASE", "FOTO"}) {
      // The added blanks make the search match whole names, also at either end of the list. A port
      // in neither list is skipped for that case.
      const bool refuse = (" " + refused + " ").find(std::string(" ") + port + " ") != std::string::npos;
      const bool accept = (" " + accepted + " ").find(std::string(" ") + port + " ") != std::string::npos;
      if (!refuse && !accept) continue;
      // Each port starts from "TV", so a refusal shows as an unchanged record and as "FRONT" in
      // the list.
      SystemDatabase()->Execute("UPDATE [Available Cameras] SET [Port] = 'TV' WHERE [ID Available] = 'Kaltrix'");
      Choose("ComboCameraPort", port);
      EXPECT_EQ(CameraField("Port"), refuse ? "TV" : port) << c.head << " " << c.fcs << " " << port;
      EXPECT_EQ(f().Combo("ComboCameraPort").Text(), refuse ? "FRONT" : port) << c.head << " " << c.fcs << " " << port;
    }
    form_.reset();
  }
}

}  // namespace
