// A stand-in OpenGL module with scripted answers: every OpenGL 1.1 entry
// (glViewport only without YREL_WITHOUT_VIEWPORT) and the wgl names as
// no-ops, glGetString answering a settable extension string, glGetError a
// settable code and glGetIntegerv settable values. It links nothing that
// could lend it an entry. Loaded by the binding and device tests under the
// name "OPENGL32".

namespace {
// This state belongs to the loaded module and lasts until it is set again, so a test that changes
// it also changes what later users of the same loaded module see.
const char* g_extensions = "";
unsigned g_error = 0;
// One scripted answer. A `name` of 0 marks a free slot, so 0 cannot serve as a scripted name,
// while a `value` of 0 is an ordinary answer.
struct Integer {
  unsigned name;
  int value;
};
// Zero-initialised, so all eight slots start free. They fill from the front and are not freed
// again.
Integer g_integers[8] = {};
}  // namespace

// C linkage keeps each name unmangled, so a lookup by its plain name finds it; default visibility
// exports it even in a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))
// Keeps the pointer, not a copy: the caller's string has to stay alive as long as glGetString may
// be asked.
EXPORT void SetScriptedExtensions(const char* extensions) { g_extensions = extensions; }
EXPORT void SetScriptedError(unsigned error) { g_error = error; }
// 0x1F03 is GL_EXTENSIONS, written as a number because no OpenGL header is included. Other names,
// such as the vendor or the version, get null.
EXPORT const unsigned char* glGetString(unsigned name) {
  return name == 0x1F03 ? reinterpret_cast<const unsigned char*>(g_extensions) : nullptr;
}
// Sets what glGetIntegerv answers for `name` (other names leave the output alone).
EXPORT void SetScriptedInteger(unsigned name, int value) {
  // Takes the first slot that holds the name or is free. As the slots fill without gaps, a known
  // name is met before any free slot and is replaced, not doubled. Eight different names fit; a
  // ninth finds no slot and is dropped.
  for (Integer& slot : g_integers)
    if (slot.name == name || slot.name == 0) {
      slot = Integer{name, value};
      return;
    }
}
// Writes a single int for a scripted name, even where real OpenGL would return several. Without a
// match the caller's variable keeps what it held. The test against 0 keeps a query for name 0 from
// matching a free slot.
EXPORT void glGetIntegerv(unsigned name, int* value) {
  for (const Integer& slot : g_integers)
    if (slot.name == name && slot.name != 0) *value = slot.value;
}
// Hands the code out once and then reports no error: after setting 5, the first call gives 5 and
// the next 0. A loop that reads errors until 0 therefore ends.
EXPORT unsigned glGetError() {
  const unsigned error = g_error;
  g_error = 0;
  return error;
}
// Null for every name, so an extension function looks absent even when the scripted extension
// string lists its extension.
EXPORT void* wglGetProcAddress(const char*) { return nullptr; }
// From here on the entries are there to be found by name. They return nothing, so no test may rely
// on a context handle or success value from them.
EXPORT void wglCreateContext() {}
EXPORT void wglDeleteContext() {}
EXPORT void wglGetCurrentContext() {}
EXPORT void wglGetCurrentDC() {}
EXPORT void wglMakeCurrent() {}
EXPORT void wglShareLists() {}
// The W and A spellings are separate exports, and a lookup of either succeeds.
EXPORT void wglUseFontBitmapsW() {}
EXPORT void wglUseFontOutlinesW() {}
EXPORT void wglUseFontBitmapsA() {}
EXPORT void wglUseFontOutlinesA() {}
#ifndef YREL_WITHOUT_VIEWPORT
// Building with the macro defined gives a module that lacks exactly this entry, for the case where
// a required function is missing.
EXPORT void glViewport() {}
#endif

// The empty parameter list does not hinder a lookup, since a C symbol carries no types. Arguments
// a caller passes are ignored.
EXPORT void glAccum() {}
EXPORT void glAlphaFunc() {}
EXPORT void glAreTexturesResident() {}
EXPORT void glArrayElement() {}
// Pairing with glEnd is not checked, and vertices sent in between go nowhere.
EXPORT void glBegin() {}
EXPORT void glBindTexture() {}
EXPORT void glBitmap() {}
EXPORT void glBlendFunc() {}
EXPORT void glCallList() {}
EXPORT void glCallLists() {}
EXPORT void glClear() {}
EXPORT void glClearAccum() {}
EXPORT void glClearColor() {}
EXPORT void glClearDepth() {}
EXPORT void glClearIndex() {}
EXPORT void glClearStencil() {}
EXPORT void glClipPlane() {}
// C has no overloads, so every suffix for count, type and vector form is an entry of its own and
// has to be exported separately.
EXPORT void glColor3b() {}
EXPORT void glColor3bv() {}
EXPORT void glColor3d() {}
EXPORT void glColor3dv() {}
EXPORT void glColor3f() {}
EXPORT void glColor3fv() {}
EXPORT void glColor3i() {}
EXPORT void glColor3iv() {}
EXPORT void glColor3s() {}
EXPORT void glColor3sv() {}
EXPORT void glColor3ub() {}
EXPORT void glColor3ubv() {}
EXPORT void glColor3ui() {}
EXPORT void glColor3uiv() {}
EXPORT void glColor3us() {}
EXPORT void glColor3usv() {}
EXPORT void glColor4b() {}
EXPORT void glColor4bv() {}
EXPORT void glColor4d() {}
EXPORT void glColor4dv() {}
EXPORT void glColor4f() {}
EXPORT void glColor4fv() {}
EXPORT void glColor4i() {}
EXPORT void glColor4iv() {}
EXPORT void glColor4s() {}
EXPORT void glColor4sv() {}
EXPORT void glColor4ub() {}
EXPORT void glColor4ubv() {}
EXPORT void glColor4ui() {}
EXPORT void glColor4uiv() {}
EXPORT void glColor4us() {}
EXPORT void glColor4usv() {}
EXPORT void glColorMask() {}
EXPORT void glColorMaterial() {}
EXPORT void glColorPointer() {}
EXPORT void glCopyPixels() {}
EXPORT void glCopyTexImage1D() {}
EXPORT void glCopyTexImage2D() {}
EXPORT void glCopyTexSubImage1D() {}
EXPORT void glCopyTexSubImage2D() {}
EXPORT void glCullFace() {}
EXPORT void glDeleteLists() {}
EXPORT void glDeleteTextures() {}
EXPORT void glDepthFunc() {}
EXPORT void glDepthMask() {}
EXPORT void glDepthRange() {}
// Neither this nor glEnable keeps a state, so a switch made through them cannot be read back.
EXPORT void glDisable() {}
EXPORT void glDisableClientState() {}
EXPORT void glDrawArrays() {}
EXPORT void glDrawBuffer() {}
EXPORT void glDrawElements() {}
EXPORT void glDrawPixels() {}
EXPORT void glEdgeFlag() {}
EXPORT void glEdgeFlagPointer() {}
EXPORT void glEdgeFlagv() {}
EXPORT void glEnable() {}
EXPORT void glEnableClientState() {}
EXPORT void glEnd() {}
EXPORT void glEndList() {}
EXPORT void glEvalCoord1d() {}
EXPORT void glEvalCoord1dv() {}
EXPORT void glEvalCoord1f() {}
EXPORT void glEvalCoord1fv() {}
EXPORT void glEvalCoord2d() {}
EXPORT void glEvalCoord2dv() {}
EXPORT void glEvalCoord2f() {}
EXPORT void glEvalCoord2fv() {}
EXPORT void glEvalMesh1() {}
EXPORT void glEvalMesh2() {}
EXPORT void glEvalPoint1() {}
EXPORT void glEvalPoint2() {}
EXPORT void glFeedbackBuffer() {}
EXPORT void glFinish() {}
EXPORT void glFlush() {}
EXPORT void glFogf() {}
EXPORT void glFogfv() {}
EXPORT void glFogi() {}
EXPORT void glFogiv() {}
EXPORT void glFrontFace() {}
EXPORT void glFrustum() {}
// Gives no list number back; the call can be made, but its result means nothing.
EXPORT void glGenLists() {}
// Leaves the caller's array of names as it was, so texture names are whatever the caller put
// there.
EXPORT void glGenTextures() {}
// Unlike glGetIntegerv, the getters from here to glGetTexParameteriv write nothing: the output
// keeps its earlier contents.
EXPORT void glGetBooleanv() {}
EXPORT void glGetClipPlane() {}
EXPORT void glGetDoublev() {}
EXPORT void glGetFloatv() {}
EXPORT void glGetLightfv() {}
EXPORT void glGetLightiv() {}
EXPORT void glGetMapdv() {}
EXPORT void glGetMapfv() {}
EXPORT void glGetMapiv() {}
EXPORT void glGetMaterialfv() {}
EXPORT void glGetMaterialiv() {}
EXPORT void glGetPixelMapfv() {}
EXPORT void glGetPixelMapuiv() {}
EXPORT void glGetPixelMapusv() {}
EXPORT void glGetPointerv() {}
EXPORT void glGetPolygonStipple() {}
EXPORT void glGetTexEnvfv() {}
EXPORT void glGetTexEnviv() {}
EXPORT void glGetTexGendv() {}
EXPORT void glGetTexGenfv() {}
EXPORT void glGetTexGeniv() {}
EXPORT void glGetTexImage() {}
EXPORT void glGetTexLevelParameterfv() {}
EXPORT void glGetTexLevelParameteriv() {}
EXPORT void glGetTexParameterfv() {}
EXPORT void glGetTexParameteriv() {}
EXPORT void glHint() {}
EXPORT void glIndexMask() {}
EXPORT void glIndexPointer() {}
EXPORT void glIndexd() {}
EXPORT void glIndexdv() {}
EXPORT void glIndexf() {}
EXPORT void glIndexfv() {}
EXPORT void glIndexi() {}
EXPORT void glIndexiv() {}
EXPORT void glIndexs() {}
EXPORT void glIndexsv() {}
EXPORT void glIndexub() {}
EXPORT void glIndexubv() {}
EXPORT void glInitNames() {}
EXPORT void glInterleavedArrays() {}
// This and the two queries after it have no defined answer, so code under test must not branch on
// them here.
EXPORT void glIsEnabled() {}
EXPORT void glIsList() {}
EXPORT void glIsTexture() {}
EXPORT void glLightModelf() {}
EXPORT void glLightModelfv() {}
EXPORT void glLightModeli() {}
EXPORT void glLightModeliv() {}
EXPORT void glLightf() {}
EXPORT void glLightfv() {}
EXPORT void glLighti() {}
EXPORT void glLightiv() {}
EXPORT void glLineStipple() {}
EXPORT void glLineWidth() {}
EXPORT void glListBase() {}
// Matrix calls change nothing, and a matrix loaded here cannot be read back through glGetDoublev
// or glGetFloatv.
EXPORT void glLoadIdentity() {}
EXPORT void glLoadMatrixd() {}
EXPORT void glLoadMatrixf() {}
EXPORT void glLoadName() {}
EXPORT void glLogicOp() {}
EXPORT void glMap1d() {}
EXPORT void glMap1f() {}
EXPORT void glMap2d() {}
EXPORT void glMap2f() {}
EXPORT void glMapGrid1d() {}
EXPORT void glMapGrid1f() {}
EXPORT void glMapGrid2d() {}
EXPORT void glMapGrid2f() {}
EXPORT void glMaterialf() {}
EXPORT void glMaterialfv() {}
EXPORT void glMateriali() {}
EXPORT void glMaterialiv() {}
EXPORT void glMatrixMode() {}
EXPORT void glMultMatrixd() {}
EXPORT void glMultMatrixf() {}
// Records nothing: the calls up to glEndList are no-ops too, and glCallList replays nothing.
EXPORT void glNewList() {}
EXPORT void glNormal3b() {}
EXPORT void glNormal3bv() {}
EXPORT void glNormal3d() {}
EXPORT void glNormal3dv() {}
EXPORT void glNormal3f() {}
EXPORT void glNormal3fv() {}
EXPORT void glNormal3i() {}
EXPORT void glNormal3iv() {}
EXPORT void glNormal3s() {}
EXPORT void glNormal3sv() {}
EXPORT void glNormalPointer() {}
EXPORT void glOrtho() {}
EXPORT void glPassThrough() {}
EXPORT void glPixelMapfv() {}
EXPORT void glPixelMapuiv() {}
EXPORT void glPixelMapusv() {}
EXPORT void glPixelStoref() {}
EXPORT void glPixelStorei() {}
EXPORT void glPixelTransferf() {}
EXPORT void glPixelTransferi() {}
EXPORT void glPixelZoom() {}
EXPORT void glPointSize() {}
EXPORT void glPolygonMode() {}
EXPORT void glPolygonOffset() {}
EXPORT void glPolygonStipple() {}
// Popping without a push raises no error, because glGetError knows only the scripted code.
EXPORT void glPopAttrib() {}
EXPORT void glPopClientAttrib() {}
EXPORT void glPopMatrix() {}
EXPORT void glPopName() {}
EXPORT void glPrioritizeTextures() {}
EXPORT void glPushAttrib() {}
EXPORT void glPushClientAttrib() {}
EXPORT void glPushMatrix() {}
EXPORT void glPushName() {}
EXPORT void glRasterPos2d() {}
EXPORT void glRasterPos2dv() {}
EXPORT void glRasterPos2f() {}
EXPORT void glRasterPos2fv() {}
EXPORT void glRasterPos2i() {}
EXPORT void glRasterPos2iv() {}
EXPORT void glRasterPos2s() {}
EXPORT void glRasterPos2sv() {}
EXPORT void glRasterPos3d() {}
EXPORT void glRasterPos3dv() {}
EXPORT void glRasterPos3f() {}
EXPORT void glRasterPos3fv() {}
EXPORT void glRasterPos3i() {}
EXPORT void glRasterPos3iv() {}
EXPORT void glRasterPos3s() {}
EXPORT void glRasterPos3sv() {}
EXPORT void glRasterPos4d() {}
EXPORT void glRasterPos4dv() {}
EXPORT void glRasterPos4f() {}
EXPORT void glRasterPos4fv() {}
EXPORT void glRasterPos4i() {}
EXPORT void glRasterPos4iv() {}
EXPORT void glRasterPos4s() {}
EXPORT void glRasterPos4sv() {}
EXPORT void glReadBuffer() {}
// Does not touch the caller's buffer, so this module suits checks of binding and control flow, not
// of pictures.
EXPORT void glReadPixels() {}
EXPORT void glRectd() {}
EXPORT void glRectdv() {}
EXPORT void glRectf() {}
EXPORT void glRectfv() {}
EXPORT void glRecti() {}
EXPORT void glRectiv() {}
EXPORT void glRects() {}
EXPORT void glRectsv() {}
EXPORT void glRenderMode() {}
EXPORT void glRotated() {}
EXPORT void glRotatef() {}
EXPORT void glScaled() {}
EXPORT void glScalef() {}
EXPORT void glScissor() {}
EXPORT void glSelectBuffer() {}
EXPORT void glShadeModel() {}
EXPORT void glStencilFunc() {}
EXPORT void glStencilMask() {}
EXPORT void glStencilOp() {}
EXPORT void glTexCoord1d() {}
EXPORT void glTexCoord1dv() {}
EXPORT void glTexCoord1f() {}
EXPORT void glTexCoord1fv() {}
EXPORT void glTexCoord1i() {}
EXPORT void glTexCoord1iv() {}
EXPORT void glTexCoord1s() {}
EXPORT void glTexCoord1sv() {}
EXPORT void glTexCoord2d() {}
EXPORT void glTexCoord2dv() {}
EXPORT void glTexCoord2f() {}
EXPORT void glTexCoord2fv() {}
EXPORT void glTexCoord2i() {}
EXPORT void glTexCoord2iv() {}
EXPORT void glTexCoord2s() {}
EXPORT void glTexCoord2sv() {}
EXPORT void glTexCoord3d() {}
EXPORT void glTexCoord3dv() {}
EXPORT void glTexCoord3f() {}
EXPORT void glTexCoord3fv() {}
EXPORT void glTexCoord3i() {}
EXPORT void glTexCoord3iv() {}
EXPORT void glTexCoord3s() {}
EXPORT void glTexCoord3sv() {}
EXPORT void glTexCoord4d() {}
EXPORT void glTexCoord4dv() {}
EXPORT void glTexCoord4f() {}
EXPORT void glTexCoord4fv() {}
EXPORT void glTexCoord4i() {}
EXPORT void glTexCoord4iv() {}
EXPORT void glTexCoord4s() {}
EXPORT void glTexCoord4sv() {}
EXPORT void glTexCoordPointer() {}
EXPORT void glTexEnvf() {}
EXPORT void glTexEnvfv() {}
EXPORT void glTexEnvi() {}
EXPORT void glTexEnviv() {}
EXPORT void glTexGend() {}
EXPORT void glTexGendv() {}
EXPORT void glTexGenf() {}
EXPORT void glTexGenfv() {}
EXPORT void glTexGeni() {}
EXPORT void glTexGeniv() {}
// The pixel pointer is not read, so the image data of an upload has no effect here.
EXPORT void glTexImage1D() {}
EXPORT void glTexImage2D() {}
EXPORT void glTexParameterf() {}
EXPORT void glTexParameterfv() {}
EXPORT void glTexParameteri() {}
EXPORT void glTexParameteriv() {}
EXPORT void glTexSubImage1D() {}
EXPORT void glTexSubImage2D() {}
EXPORT void glTranslated() {}
EXPORT void glTranslatef() {}
EXPORT void glVertex2d() {}
EXPORT void glVertex2dv() {}
EXPORT void glVertex2f() {}
EXPORT void glVertex2fv() {}
EXPORT void glVertex2i() {}
EXPORT void glVertex2iv() {}
EXPORT void glVertex2s() {}
EXPORT void glVertex2sv() {}
EXPORT void glVertex3d() {}
EXPORT void glVertex3dv() {}
EXPORT void glVertex3f() {}
EXPORT void glVertex3fv() {}
EXPORT void glVertex3i() {}
EXPORT void glVertex3iv() {}
EXPORT void glVertex3s() {}
EXPORT void glVertex3sv() {}
EXPORT void glVertex4d() {}
EXPORT void glVertex4dv() {}
EXPORT void glVertex4f() {}
EXPORT void glVertex4fv() {}
EXPORT void glVertex4i() {}
EXPORT void glVertex4iv() {}
EXPORT void glVertex4s() {}
EXPORT void glVertex4sv() {}
// The pointer is not kept, and glDrawArrays and glDrawElements read no vertex memory.
EXPORT void glVertexPointer() {}
