// The render properties record: its single render property file byte for
// byte, any version read, normalising as a table and profile clamping.
#include <gtest/gtest.h>

#include <string>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/render3d/tests/RenderFileTest.h"

namespace {

// The spelling of the keys is part of the format and has to stay as it is. Colours are decimal
// COLORREF values with red in the low byte: 255 is 0x0000FF, red, and 65535 is 0x00FFFF, yellow.
const char kDefaultFile[] =
    "Gorm Kvist KQV 770 - Render property file Version = 1.000\r\n"
    "BEGIN Render properties 10000\r\n"
    "\tName = Default\r\n"
    "\tLigthAmbient = 1.000\r\n"
    "\tLigthDiffuse = 1.000\r\n"
    "\tLigthSpecular = 1.000\r\n"
    "\tMaterialAmbient = 0.200\r\n"
    "\tMaterialDiffuse = 0.000\r\n"
    "\tLigthDistance = 1.000\r\n"
    "\tLigthAzimut = 1.571\r\n"
    "\tLigthElongation = 0.000\r\n"
    "\tMaterialSpecular = 1.000\r\n"
    "\tMaterialEmission = 0.000\r\n"
    "\tMaterialShininess = 0.250\r\n"
    "\tProjectionAngle = 0.785\r\n"
    "\tProjectionDistance = 1.000\r\n"
    "\tLigthAmbientColor = 16777215\r\n"
    "\tLigthDiffuseColor = 16777215\r\n"
    "\tLigthSpecularColor = 16777215\r\n"
    "\tMaterialAmbientColor = 255\r\n"
    "\tMaterialDiffuseColor = 0\r\n"
    "\tMaterialSpecularColor = 65535\r\n"
    "\tMaterialEmissionColor = 0\r\n"
    "\tBackgroundColor = 16777215\r\n"
    "END\r\n";

using Render3dPropertiesTest = RenderFileTest;

TEST_F(Render3dPropertiesTest, TheFileIsTheArchiveTextWithItsZeroByte) {
  CRender3dProperties p;
  ASSERT_TRUE(p.SaveToFile(ProgramPath("default.rnd").c_str(), FALSE));
  // sizeof counts the literal's closing zero, so the expected string ends with that byte. Building
  // it from the pointer alone would stop before it and the comparison would fail.
  EXPECT_EQ(Bytes("default.rnd"), std::string(kDefaultFile, sizeof kDefaultFile));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Render3dPropertiesTest, AnyVersionIsReadAndFailuresReport) {
  const struct {
    const char* name;
    std::string text;
    bool reads;
  } cases[] = {
      {"version 1", kDefaultFile, true},
      {"version 2", Replace(kDefaultFile, "Version = 1.000", "Version = 2.000"), true},
      {"no version line", std::string(kDefaultFile).substr(std::string(kDefaultFile).find("BEGIN")), true},
      {"no block", Replace(kDefaultFile, "BEGIN Render properties 10000\r\n", ""), false},
  };
  for (const auto& c : cases) {
    // A fresh record is already called Default, so only another name proves that the value came
    // from the file.
    Write("model.rnd", Replace(c.text, "Name = Default", "Name = Glossy"));
    CRender3dProperties p;
    EXPECT_EQ(p.LoadFromFile(ProgramPath("model.rnd").c_str(), FALSE), c.reads) << c.name;
    // Fetched once into a local, because asking for the messages also empties the list.
    const auto messages = Messages();
    if (c.reads) {
      EXPECT_STREQ(p.name, "Glossy") << c.name;
      EXPECT_EQ(std::string(p.filePath), ProgramPath("model.rnd")) << c.name;
      EXPECT_TRUE(messages.empty()) << c.name;
    } else {
      // The assertion has to come first, since the next line reads messages[0].
      ASSERT_EQ(messages.size(), 1u) << c.name;
      EXPECT_NE(messages[0].find("Unable to read from render-property-file."), std::string::npos);
    }
  }
  CRender3dProperties missing;
  EXPECT_FALSE(missing.LoadFromFile(ProgramPath("none.rnd").c_str(), TRUE));
  EXPECT_TRUE(Messages().empty()) << "silent";
}

TEST_F(Render3dPropertiesTest, NormalizingFoldsLightEmissionAndDiffuse) {
  // One row holds a change to a default record and the material values expected after Normalize.
  // Captureless lambdas convert to the plain function pointer.
  struct Case {
    const char* name;
    void (*set)(CRender3dProperties&);
    double ambient, specular, shininess;
    COLORREF ambientColor, specularColor;
  };
  // Light is multiplied into the material. Ambient 0.2 under light 0.5 gives 0.1, and red 0x0000FF
  // under grey 0x808080 gives 0x000080.
  const Case cases[] = {
      {"defaults unchanged", [](CRender3dProperties&) {}, 0.2, 1.0, 0.25, 0x0000FF, 0x00FFFF},
      {"grey light ambient", [](CRender3dProperties& p) { p.lightAmbientColor = 0x808080; }, 0.2, 1.0, 0.25, 0x000080,
       0x00FFFF},
      {"light intensities multiply",
       [](CRender3dProperties& p) { p.lightAmbientIntensity = 0.5, p.lightSpecularIntensity = 0.5; }, 0.1, 0.5, 0.25,
       0x0000FF, 0x00FFFF},
      {"diffuse into specular",
       [](CRender3dProperties& p) {
         // With no specular part the diffuse one takes its place: intensity 0.4 and white move
         // over, and shininess rises from 0.25 to 0.35.
         p.materialDiffuseIntensity = 0.4, p.materialDiffuseColor = 0xFFFFFF, p.materialSpecularIntensity = 0;
       },
       0.2, 0.4, 0.35, 0x0000FF, 0xFFFFFF},
      {"no specular and no diffuse", [](CRender3dProperties& p) { p.materialSpecularIntensity = 0; }, 0.2, 0.0, 0.25,
       0x0000FF, 0},
      {"emission without ambient",
       [](CRender3dProperties& p) {
         // Black ambient adds nothing, so the emission's 0.6 and green become the ambient values
         // unchanged.
         p.materialAmbientColor = 0, p.materialEmissionIntensity = 0.6, p.materialEmissionColor = 0x00FF00;
       },
       0.6, 1.0, 0.25, 0x00FF00, 0x00FFFF},
      {"emission beside ambient",
       [](CRender3dProperties& p) {
         // Red at 1.0 on top of red at 1.0 stays at 1.0 and 0x0000FF instead of reaching 2.0.
         p.materialAmbientIntensity = 1.0, p.materialEmissionIntensity = 1.0, p.materialEmissionColor = 0x0000FF;
       },
       1.0, 1.0, 0.25, 0x0000FF, 0x00FFFF},
  };
  for (const Case& c : cases) {
    CRender3dProperties p;
    c.set(p);
    p.Normalize();
    EXPECT_DOUBLE_EQ(p.materialAmbientIntensity, c.ambient) << c.name;
    EXPECT_DOUBLE_EQ(p.materialSpecularIntensity, c.specular) << c.name;
    EXPECT_DOUBLE_EQ(p.materialShininess, c.shininess) << c.name;
    EXPECT_EQ(p.materialAmbientColor, c.ambientColor) << c.name;
    EXPECT_EQ(p.materialSpecularColor, c.specularColor) << c.name;
    // Whatever the row, the folded sources end up neutral: the light at full white, the diffuse
    // intensity at 0 and the emission black.
    EXPECT_EQ(p.lightAmbientIntensity, 1.0) << c.name;
    EXPECT_EQ(p.lightDiffuseColor, 0xFFFFFFu) << c.name;
    EXPECT_EQ(p.materialDiffuseIntensity, 0.0) << c.name;
    EXPECT_EQ(p.materialEmissionColor, 0u) << c.name;
  }
}

TEST_F(Render3dPropertiesTest, TheProfileIsClampedToTheRanges) {
  // Each of the three values lies outside its range: 50 comes back as 10, -1 as 0, and 0x7FFFFFFF
  // as 0xFFFFFF, the largest 24-bit colour.
  WriteProfileDouble(CRender3dProperties::kSection, "LigthDistance", 50, 3);
  WriteProfileDouble(CRender3dProperties::kSection, "ProjectionAngle", -1, 3);
  WriteProfileLong(CRender3dProperties::kSection, "BackgroundColor", 0x7FFFFFFF);
  CRender3dProperties p;
  p.LoadFromProfile();
  EXPECT_EQ(p.lightDistance, 10.0);
  EXPECT_EQ(p.projectionAngle, 0.0);
  EXPECT_EQ(p.backgroundColor, 0xFFFFFFu);
  p.lightDistance = 2.5;
  p.SaveToProfile();
  // A new record starts from its defaults, so 2.5 can only have come from the profile.
  CRender3dProperties q;
  q.LoadFromProfile();
  EXPECT_EQ(q.lightDistance, 2.5);
}

}  // namespace
