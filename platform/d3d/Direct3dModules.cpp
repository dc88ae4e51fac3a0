/*
 * Maps the D3D8 and DDRAW names, with and without extension, to shared objects in the folder of
 * the module holding this code.
 */
#include "platform/d3d/Direct3dModules.h"

#include <string>

#include "platform/base/Module.h"

namespace yrel::platform::d3d {

void RegisterDirect3dModules() {
  std::string folder = ModuleFilePath(YREL_THIS_MODULE());
  // The slash is kept: "/a/b.so" gives "/a/". Without a slash, npos + 1 wraps to 0 and the folder
  // is empty.
  folder = folder.substr(0, folder.find_last_of('/') + 1);
  for (const char* name : {"D3D8", "D3D8.DLL"}) RegisterLibraryAlias(name, (folder + "libyrel_d3d8.so").c_str());
  for (const char* name : {"DDRAW", "DDRAW.DLL"}) RegisterLibraryAlias(name, (folder + "libyrel_ddraw.so").c_str());
}

}  // namespace yrel::platform::d3d
