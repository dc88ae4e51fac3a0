#pragma once
// The Windows names of the layer's Direct3D modules: "D3D8.DLL" (and
// "D3D8") and "DDRAW.DLL" (and "DDRAW") for the modules beside this library. Only that module is ever
// loaded under the names; no folder or search path is asked. Idempotent;
// again after another module took a name, it gives the name back.
namespace yrel::platform::d3d {
void RegisterDirect3dModules();
}  // namespace yrel::platform::d3d
