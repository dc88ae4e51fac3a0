#pragma once
// The render settings of a 3D view: light, material and projection (the
// common part), and the view values tilt, rotation and height that the
// extended record adds. Intensities and distances are doubles, colours
// 0x00BBGGRR words, angles degrees. Kept by value in object arrays, key
// frames of a series among them.
#include "platform/base/WinTypes.h"

struct CRender3dProperties {
  double lightAmbientIntensity = 0;
  COLORREF lightAmbientColor = 0;
  double lightDiffuseIntensity = 0;
  COLORREF lightDiffuseColor = 0;
  double lightSpecularIntensity = 0;
  COLORREF lightSpecularColor = 0;
  double lightDistance = 0;
  double lightAzimuth = 0;
  double lightElongation = 0;
  double materialAmbientIntensity = 0;
  COLORREF materialAmbientColor = 0;
  double materialDiffuseIntensity = 0;
  COLORREF materialDiffuseColor = 0;
  double materialSpecularIntensity = 0;
  COLORREF materialSpecularColor = 0;
  double materialEmissionIntensity = 0;
  COLORREF materialEmissionColor = 0;
  double materialShininess = 0;
  COLORREF backgroundColor = 0;
  double projectionAngle = 0;
  double projectionDistance = 0;
};

class CRender3dPropertiesEx : public CRender3dProperties {
 public:
  // Copies the common part and the view values; 1 on success.
  int CopyFrom(const CRender3dPropertiesEx& other) {
    static_cast<CRender3dProperties&>(*this) = other;
    tilt = other.tilt;
    rotation = other.rotation;
    height = other.height;
    return 1;
  }

  double tilt = 0;
  double rotation = 0;
  double height = 0;
};
