// The Windows names of the OpenGL modules. Only these modules are ever
// loaded under those names: the module of this layer that "OPENGL32"
// names lies beside this library, and no folder or search path is asked.
#include <string>

#include "platform/gl/WinGl.h"

namespace yrel::platform::gl {

void RegisterOpenGlModules() {
  static const bool registered = [] {
    std::string folder = ModuleFilePath(YREL_THIS_MODULE());
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    const std::string module = folder + "libyrel_opengl32.so";
    for (const char* name : {"OPENGL32", "OPENGL32.DLL", "OPENGL", "OPENGL.DLL", "MESAGL", "MESAGL.DLL"})
      RegisterLibraryAlias(name, module.c_str());
    for (const char* name : {"GLU32", "GLU32.DLL", "GLU", "GLU.DLL", "MESAGLU", "MESAGLU.DLL"})
      RegisterLibraryAlias(name, "libGLU.so.1");
    RegisterLibraryAlias("gdi32.dll", "libyrel_gl.so");
    RegisterLibraryAlias("gdi32", "libyrel_gl.so");
    return true;
  }();
  (void)registered;
}

}  // namespace yrel::platform::gl
