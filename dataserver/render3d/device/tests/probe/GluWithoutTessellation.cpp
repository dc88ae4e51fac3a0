// A stand-in GLU module with every entry the function table requires as a
// no-op and none of the tessellation entries it may go without. Loaded by
// the function table tests under the name "GLU32".
#define EXPORT extern "C" __attribute__((visibility("default")))
EXPORT void gluBeginCurve() {}
EXPORT void gluBeginPolygon() {}
EXPORT void gluBeginSurface() {}
EXPORT void gluBeginTrim() {}
EXPORT void gluBuild1DMipmaps() {}
EXPORT void gluBuild2DMipmaps() {}
EXPORT void gluCylinder() {}
EXPORT void gluDeleteNurbsRenderer() {}
EXPORT void gluDeleteQuadric() {}
EXPORT void gluDeleteTess() {}
EXPORT void gluDisk() {}
EXPORT void gluEndCurve() {}
EXPORT void gluEndPolygon() {}
EXPORT void gluEndSurface() {}
EXPORT void gluEndTrim() {}
EXPORT void gluErrorString() {}
EXPORT void gluGetNurbsProperty() {}
EXPORT void gluGetString() {}
EXPORT void gluLoadSamplingMatrices() {}
EXPORT void gluLookAt() {}
EXPORT void gluNewNurbsRenderer() {}
EXPORT void gluNewQuadric() {}
EXPORT void gluNewTess() {}
EXPORT void gluNextContour() {}
EXPORT void gluNurbsCallback() {}
EXPORT void gluNurbsCurve() {}
EXPORT void gluNurbsProperty() {}
EXPORT void gluNurbsSurface() {}
EXPORT void gluOrtho2D() {}
EXPORT void gluPartialDisk() {}
EXPORT void gluPerspective() {}
EXPORT void gluPickMatrix() {}
EXPORT void gluProject() {}
EXPORT void gluPwlCurve() {}
EXPORT void gluQuadricCallback() {}
EXPORT void gluQuadricDrawStyle() {}
EXPORT void gluQuadricNormals() {}
EXPORT void gluQuadricOrientation() {}
EXPORT void gluQuadricTexture() {}
EXPORT void gluScaleImage() {}
EXPORT void gluSphere() {}
EXPORT void gluTessCallback() {}
EXPORT void gluTessVertex() {}
EXPORT void gluUnProject() {}
