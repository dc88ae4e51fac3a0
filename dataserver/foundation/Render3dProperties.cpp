/*
 * Loads, saves and simplifies the light, material and projection settings of a 3D rendering. Two
 * tables bind keys to fields through member pointers, and the profile and archive methods walk the
 * same tables, so one entry serves both stores. After loading, Normalize folds the lights into the
 * material, emission into ambient and diffuse into specular, which leaves white lights of
 * intensity 1 and a material described by its ambient and specular parts.
 */
#include "dataserver/foundation/Render3dProperties.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/ProfileSettings.h"

namespace {
constexpr UINT kDefaultName = 3802;  // "Default"
const double kHalfPi = std::acos(0.0);

// The range is applied by LoadFromProfile; Serialize does not use it. The keys must stay spelled
// as they are, because existing profiles and files hold them.
struct DoubleKey {
  const char* key;
  double CRender3dProperties::*field;
  double low, high;
};
struct ColorKey {
  const char* key;
  COLORREF CRender3dProperties::*field;
};
// The order in which files and the profile write them.
const DoubleKey kDoubles[] = {
    {"LigthAmbient", &CRender3dProperties::lightAmbientIntensity, 0, 100},
    {"LigthDiffuse", &CRender3dProperties::lightDiffuseIntensity, 0, 100},
    {"LigthSpecular", &CRender3dProperties::lightSpecularIntensity, 0, 100},
    {"MaterialAmbient", &CRender3dProperties::materialAmbientIntensity, 0, 100},
    {"MaterialDiffuse", &CRender3dProperties::materialDiffuseIntensity, 0, 100},
    {"LigthDistance", &CRender3dProperties::lightDistance, 0.1, 10.0},
    {"LigthAzimut", &CRender3dProperties::lightAzimuth, 0, kHalfPi},
    {"LigthElongation", &CRender3dProperties::lightElongation, -2 * kHalfPi, 2 * kHalfPi},
    {"MaterialSpecular", &CRender3dProperties::materialSpecularIntensity, 0, 100},
    {"MaterialEmission", &CRender3dProperties::materialEmissionIntensity, 0, 100},
    {"MaterialShininess", &CRender3dProperties::materialShininess, 0, 100},
    {"ProjectionAngle", &CRender3dProperties::projectionAngle, 0, kHalfPi},
    {"ProjectionDistance", &CRender3dProperties::projectionDistance, 0.1, 10.0},
};
const ColorKey kColors[] = {
    {"LigthAmbientColor", &CRender3dProperties::lightAmbientColor},
    {"LigthDiffuseColor", &CRender3dProperties::lightDiffuseColor},
    {"LigthSpecularColor", &CRender3dProperties::lightSpecularColor},
    {"MaterialAmbientColor", &CRender3dProperties::materialAmbientColor},
    {"MaterialDiffuseColor", &CRender3dProperties::materialDiffuseColor},
    {"MaterialSpecularColor", &CRender3dProperties::materialSpecularColor},
    {"MaterialEmissionColor", &CRender3dProperties::materialEmissionColor},
    {"BackgroundColor", &CRender3dProperties::backgroundColor},
};

// COLORREF holds red in its low byte, so k = 0, 1, 2 means red, green, blue.
int Channel(COLORREF c, int k) { return static_cast<int>((c >> (8 * k)) & 0xFF); }
// Channel-wise product, each trunc(a x b / 255).
COLORREF Product(COLORREF a, COLORREF b) {
  // 200 x 128 / 255 gives 100; a factor of 255 leaves the other channel unchanged, so white is
  // neutral.
  COLORREF out = 0;
  for (int k = 0; k < 3; ++k) out |= static_cast<COLORREF>(Channel(a, k) * Channel(b, k) / 255) << (8 * k);
  return out;
}
// (wa x a_k + wb x b_k) / scale per channel, then scaled back so that no
// channel exceeds 255 (red first), the scale following; the colour and the
// final scale.
COLORREF Blend(double wa, COLORREF a, double wb, COLORREF b, double& scale) {
  // scale must be above 0 on entry, which both uses in Normalize ensure. Two weights of 0.5 on
  // channels of 200 with scale 0.5 give 400; the excess 400 / 255 moves into scale, making it
  // about 0.784, and 0.784 x 255 is again the wanted 200.
  double v[3];
  for (int k = 0; k < 3; ++k) v[k] = (wa * Channel(a, k) + wb * Channel(b, k)) / scale;
  for (int k = 0; k < 3; ++k)
    if (v[k] > 255) {
      const double over = v[k] / 255;
      // The channels shrink by the same factor, which keeps their ratios and so the hue.
      for (double& x : v) x /= over;
      scale *= over;
      // Set outright, as the division may land just below 255 and the cast would truncate it to
      // 254.
      v[k] = 255;
    }
  COLORREF out = 0;
  for (int k = 0; k < 3; ++k) out |= static_cast<COLORREF>(static_cast<int>(v[k]) & 0xFF) << (8 * k);
  return out;
}
}  // namespace

CRender3dProperties::CRender3dProperties() : lightAzimuth(kHalfPi), projectionAngle(kHalfPi / 2) {
  if (!LoadModuleString(kDefaultName, name)) name.Assign("Default");
}

void CRender3dProperties::CopyFrom(const CRender3dProperties& other) {
  if (&other != this) *this = other;
}

void CRender3dProperties::LoadFromProfile() {
  // The current field value is the default, so a missing key changes nothing before Normalize.
  for (const DoubleKey& d : kDoubles) this->*d.field = GetProfileDouble(kSection, d.key, this->*d.field, d.low, d.high);
  for (const ColorKey& c : kColors)
    this->*c.field = static_cast<COLORREF>(
        GetProfileLong(kSection, c.key, static_cast<long>(this->*c.field & 0xFFFFFF), 0, 0xFFFFFF));
  Normalize();
}

void CRender3dProperties::SaveToProfile() const {
  for (const DoubleKey& d : kDoubles) WriteProfileDouble(kSection, d.key, this->*d.field, 3);
  for (const ColorKey& c : kColors) WriteProfileLong(kSection, c.key, static_cast<long>(this->*c.field));
}

BOOL CRender3dProperties::Serialize(CParameterArchive& a) {
  double version = 1.0;
  if (!a.IsWriting()) backgroundColor = 0xFFFFFF;
  // The version line is written, and read when it is there; its value is not checked.
  if (a.IsWriting()) {
    if (!a.ExchangeDouble(kVersionKey, version, 3, 1.0, nullptr)) return FALSE;
  } else {
    a.ExchangeDouble(kVersionKey, version, 3, 1.0, nullptr);
  }
  LONG blockVersion = 0x10000;
  if (!a.BeginBlock("Render properties", blockVersion)) return FALSE;
  if (!a.ExchangeString("Name", name)) return FALSE;
  for (const DoubleKey& d : kDoubles)
    if (!a.ExchangeDouble(d.key, this->*d.field, 3, 1.0, nullptr)) return FALSE;
  for (const ColorKey& c : kColors) {
    ULONG v = this->*c.field;
    if (!a.ExchangeULong(c.key, v)) return FALSE;
    this->*c.field = static_cast<COLORREF>(v);
  }
  if (!a.EndBlock()) return FALSE;
  // Runs after writing too: the archive holds the values as they were, while this object ends up
  // normalized.
  Normalize();
  return TRUE;
}

void CRender3dProperties::Normalize() {
  // Ambient.
  materialAmbientIntensity *= lightAmbientIntensity;
  // Light and material must be multiplied before the light is reset to white, or its colour would
  // be lost.
  materialAmbientColor = Product(lightAmbientColor, materialAmbientColor);
  lightAmbientIntensity = 1.0;
  lightAmbientColor = 0xFFFFFF;
  // Emission into ambient.
  if (materialEmissionColor != 0 && materialEmissionIntensity > 0.001) {
    if (materialAmbientColor != 0 && materialAmbientIntensity > 0.001) {
      // Dividing by the larger intensity keeps the stronger colour near its own brightness; Blend
      // raises the scale when a channel overflows.
      double scale = std::max(materialAmbientIntensity, materialEmissionIntensity);
      materialAmbientColor =
          Blend(materialAmbientIntensity, materialAmbientColor, materialEmissionIntensity, materialEmissionColor, scale);
      materialAmbientIntensity = std::min(scale, 1.0);
    } else {
      // There is no ambient part worth mixing, so the emission replaces it.
      materialAmbientIntensity = materialEmissionIntensity;
      materialAmbientColor = materialEmissionColor;
    }
  }
  materialEmissionIntensity = 0.0;
  materialEmissionColor = 0;
  // Diffuse and specular.
  const double d = materialDiffuseIntensity * lightDiffuseIntensity;
  const COLORREF diffuse = Product(lightDiffuseColor, materialDiffuseColor);
  lightDiffuseIntensity = 1.0;
  lightDiffuseColor = 0xFFFFFF;
  const double s = materialSpecularIntensity * lightSpecularIntensity;
  const COLORREF specular = Product(lightSpecularColor, materialSpecularColor);
  lightSpecularIntensity = 1.0;
  lightSpecularColor = 0xFFFFFF;
  // With s = 0.4, d = 0.8, a specular channel of 255 and a diffuse one of 100, the result is (102
  // + 80) / 0.8 = 227.5, cut to 227, at intensity 0.8.
  double o = std::max(d, s);
  // Blend divides by o, so a material without diffuse and specular intensity is handled apart.
  if (o > 0) {
    materialSpecularColor = Blend(s, specular, d, diffuse, o);
    materialSpecularIntensity = std::min(o, 1.0);
  } else {
    materialSpecularColor = 0;
    materialSpecularIntensity = 0.0;
  }
  // A quarter of the diffuse intensity is added, capped at 1: shininess 0.5 with d = 0.8 becomes
  // 0.7.
  materialShininess = std::min(materialShininess + d * 0.25, 1.0);
  materialDiffuseIntensity = 0.0;
  materialDiffuseColor = 0;
}
