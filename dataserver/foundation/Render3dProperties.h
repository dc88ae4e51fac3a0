#pragma once
// The render settings of a 3D view: light, material, projection and
// background (the common part), and the view values tilt, rotation and
// height that the extended record adds. Intensities are doubles, colours
// 0x00BBGGRR words, angles radians. The record keeps its light white and its
// material reduced to ambient, specular and shininess: every load ends with
// Normalize. Stored in the profile section "Render3D" and as single render
// property files (".rnd", text parameter archives). A plain value object,
// kept by value in object arrays, key frames of a series among them; the
// renderers copy it.
#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

class CParameterArchive;

struct CRender3dProperties {
  static constexpr const char* kSection = "Render3D";
  static constexpr const char* kVersionKey = "Gorm Kvist KQV 770 - Render property file Version";

  CRender3dProperties();

  double lightAmbientIntensity = 1.0;
  COLORREF lightAmbientColor = 0xFFFFFF;
  double lightDiffuseIntensity = 1.0;
  COLORREF lightDiffuseColor = 0xFFFFFF;
  double lightSpecularIntensity = 1.0;
  COLORREF lightSpecularColor = 0xFFFFFF;
  double lightDistance = 1.0;
  double lightAzimuth;  // pi / 2
  double lightElongation = 0.0;
  double materialAmbientIntensity = 0.2;
  COLORREF materialAmbientColor = 0x0000FF;
  double materialDiffuseIntensity = 0.0;
  COLORREF materialDiffuseColor = 0x000000;
  double materialSpecularIntensity = 1.0;
  COLORREF materialSpecularColor = 0x00FFFF;
  double materialEmissionIntensity = 0.0;
  COLORREF materialEmissionColor = 0x000000;
  double materialShininess = 0.25;
  COLORREF backgroundColor = 0xFFFFFF;
  double projectionAngle;  // pi / 4
  double projectionDistance = 1.0;
  CSafeString name;      // string 3802 "Default"
  CSafeString filePath;  // not stored in the file or the profile

  // Copies every field, both strings included.
  void CopyFrom(const CRender3dProperties& other);
  // Every field from "Render3D", clamped to its range, then Normalize.
  void LoadFromProfile();
  void SaveToProfile() const;
  // The record in the version line and the block "Render properties";
  // Normalize after a complete exchange. FALSE when an exchange fails.
  BOOL Serialize(CParameterArchive& archive);
  // The archive text and its closing zero byte, written beside the file and
  // renamed over it (defined with the render files, render3d/RenderFileIo).
  BOOL SaveToFile(const char* path, BOOL silent);
  // Reads the whole file; on success the file path becomes `path`.
  BOOL LoadFromFile(const char* path, BOOL silent);
  // White light of intensity 1, emission folded into ambient, diffuse into
  // specular.
  void Normalize();
};

class CRender3dPropertiesEx : public CRender3dProperties {
 public:
  // Copies the common part and the view values; 1 on success.
  int CopyFrom(const CRender3dPropertiesEx& other) {
    CRender3dProperties::CopyFrom(other);
    tilt = other.tilt;
    rotation = other.rotation;
    height = other.height;
    return 1;
  }
  // The same from a source that may be null (then nothing changes and the
  // copy counts as done): the view values first, then the common part.
  int CopyFrom(const CRender3dPropertiesEx* other) {
    if (!other) return 1;
    tilt = other->tilt;
    rotation = other->rotation;
    height = other->height;
    CRender3dProperties::CopyFrom(*other);
    return 1;
  }

  double tilt = 0;
  double rotation = 0;
  double height = 0;
};
