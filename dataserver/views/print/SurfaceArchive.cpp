/*
 * Reads or writes a surface picture in one pass, the archive's direction deciding which. The
 * renderer comes first, then the properties, the rectangle, the sample size and the samples.
 * Reading and writing share this order, so changing it changes the stored format. The first
 * failure ends the pass, and values already read stay in the caller's objects.
 */
#include "dataserver/views/print/SurfaceArchive.h"

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/topography/Pseudo3dRenderer.h"

namespace {

// The archive exchanges signed integers, so the colour passes through one; when writing, it gets
// its own value back.
BOOL Colour(CParameterArchive& a, COLORREF& c) {
  int v = static_cast<int>(c);
  if (!a.ExchangeBinaryInt(v)) return FALSE;
  c = static_cast<COLORREF>(v);
  return TRUE;
}

BOOL Properties(CParameterArchive& a, CRender3dProperties& p) {
  // The order in both arrays is the order in the archive, all doubles before all colours. Moving
  // an entry would make existing data load into the wrong properties.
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
  if (!renderer.Serialize(archive) || !Properties(archive, properties)) return FALSE;
  RECT& r = picture.surfaceRect;
  // RECT holds LONG members, which cannot bind to the archive's int reference, so the corners go
  // through a copy.
  int corners[4] = {r.left, r.top, r.right, r.bottom};
  for (int& c : corners)
    if (!archive.ExchangeBinaryInt(c)) return FALSE;
  r = RECT{corners[0], corners[1], corners[2], corners[3]};
  if (!archive.ExchangeBinaryInt(picture.sampleWidth) || !archive.ExchangeBinaryInt(picture.sampleHeight)) return FALSE;
  // The product is formed in 64 bits so that the limit can catch it: 70000 by 70000 is 4.9
  // billion, beyond 32 bits. Each side is also tested alone, since two negative sizes would give a
  // positive count.
  const int64_t count = int64_t(picture.sampleWidth) * picture.sampleHeight;
  if (picture.sampleWidth <= 0 || picture.sampleHeight <= 0 || count > kMaxSurfaceSamples) return FALSE;
  if (archive.IsWriting()) {
    // When writing, the samples must already match the size just stored; when reading, the buffer
    // is allocated only after the limit has been checked.
    if (picture.samples.size() != static_cast<size_t>(count)) return FALSE;
  } else {
    picture.samples.assign(static_cast<size_t>(count), 0);
  }
  // The stored bytes must be exactly the plane: the archive refuses any other size.
  return archive.ExchangeBinaryBytes(picture.samples.data(), static_cast<DWORD>(count));
}
