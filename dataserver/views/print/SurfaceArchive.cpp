#include "dataserver/views/print/SurfaceArchive.h"

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/topography/Pseudo3dRenderer.h"

namespace {

BOOL Colour(CParameterArchive& a, COLORREF& c) {
  int v = static_cast<int>(c);
  if (!a.ExchangeBinaryInt(v)) return FALSE;
  c = static_cast<COLORREF>(v);
  return TRUE;
}

BOOL Renderer(CParameterArchive& a, CPseudo3dRenderer& r) {
  double scale[3] = {r.GetScale(0), r.GetScale(1), r.GetScale(2)};
  double tilt = r.GetTilt(), rotation = r.GetRotation(), height = r.GetHeight() * 100.0;
  int mode = r.GetDisplayMode();
  COLORREF fill = r.GetFillColor(), pen = r.GetPenColor(), back[2] = {r.GetBackground(0), r.GetBackground(1)};
  BOOL ok = a.ExchangeBinaryDouble(scale[0]) && a.ExchangeBinaryDouble(scale[1]) && a.ExchangeBinaryDouble(scale[2]) &&
            a.ExchangeBinaryDouble(tilt) && a.ExchangeBinaryDouble(rotation) && a.ExchangeBinaryDouble(height) &&
            a.ExchangeBinaryInt(mode) && Colour(a, fill) && Colour(a, pen) && Colour(a, back[0]) && Colour(a, back[1]) &&
            a.ExchangeBinaryInt(r.m_gridX) && a.ExchangeBinaryInt(r.m_gridY);
  if (!ok || a.IsWriting()) return ok;
  if (!r.SetXScale(scale[0]) || !r.SetYScale(scale[1]) || !r.SetZScale(scale[2])) return FALSE;
  r.SetTilt(tilt);
  r.SetRotation(rotation);
  r.SetHeight(height);
  switch (mode) {
    case CPseudo3dRenderer::kModeFilled: r.SetFilledDisplay(); break;
    case CPseudo3dRenderer::kModeProfile: r.SetProfileDisplay(); break;
    case CPseudo3dRenderer::kModeGrid: r.SetGridDisplay(); break;
    case CPseudo3dRenderer::kModeThree: r.SetModeThreeDisplay(); break;
    case CPseudo3dRenderer::kModeLit: r.SetLitDisplay(); break;
    default: return FALSE;
  }
  r.SetFillColor(fill);
  r.SetPenColor(pen);
  r.SetBackgroundPair(back[0], back[1]);
  return TRUE;
}

BOOL Properties(CParameterArchive& a, CRender3dProperties& p) {
  double* doubles[] = {&p.lightAmbientIntensity, &p.lightDiffuseIntensity, &p.lightSpecularIntensity, &p.lightDistance,
                       &p.lightAzimuth, &p.lightElongation, &p.materialAmbientIntensity, &p.materialDiffuseIntensity,
                       &p.materialSpecularIntensity, &p.materialEmissionIntensity, &p.materialShininess,
                       &p.projectionAngle, &p.projectionDistance};
  COLORREF* colours[] = {&p.lightAmbientColor, &p.lightDiffuseColor, &p.lightSpecularColor, &p.materialAmbientColor,
                         &p.materialDiffuseColor, &p.materialSpecularColor, &p.materialEmissionColor,
                         &p.backgroundColor};
  for (double* d : doubles)
    if (!a.ExchangeBinaryDouble(*d)) return FALSE;
  for (COLORREF* c : colours)
    if (!Colour(a, *c)) return FALSE;
  return TRUE;
}

}  // namespace

BOOL ExchangeSurface(CParameterArchive& archive, CPseudo3dRenderer& renderer, CRender3dProperties& properties,
                     SurfacePicture& picture) {
  if (!Renderer(archive, renderer) || !Properties(archive, properties)) return FALSE;
  RECT& r = picture.surfaceRect;
  int corners[4] = {r.left, r.top, r.right, r.bottom};
  for (int& c : corners)
    if (!archive.ExchangeBinaryInt(c)) return FALSE;
  r = RECT{corners[0], corners[1], corners[2], corners[3]};
  if (!archive.ExchangeBinaryInt(picture.sampleWidth) || !archive.ExchangeBinaryInt(picture.sampleHeight)) return FALSE;
  const int64_t count = int64_t(picture.sampleWidth) * picture.sampleHeight;
  if (picture.sampleWidth <= 0 || picture.sampleHeight <= 0 || count > kMaxSurfaceSamples) return FALSE;
  if (archive.IsWriting()) {
    if (picture.samples.size() != static_cast<size_t>(count)) return FALSE;
  } else {
    picture.samples.assign(static_cast<size_t>(count), 0);
  }
  // The stored bytes must be exactly the plane: the archive refuses any other size.
  return archive.ExchangeBinaryBytes(picture.samples.data(), static_cast<DWORD>(count));
}
