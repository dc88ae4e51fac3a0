/*
 * Puts two maker functions in the back-end table, row 0 for Direct3D 8 and row 1 for Direct3D 7; a
 * maker returns null when the allocation fails.
 */
#include "dataserver/render3d/direct3d/Direct3dBackEnds.h"

#include <new>

#include "dataserver/render3d/direct3d/Direct3D7BackEnd.h"
#include "dataserver/render3d/direct3d/Direct3D8BackEnd.h"

namespace {
IRenderBackEnd* MakeDirect3D8() { return new (std::nothrow) CDirect3D8BackEnd; }
IRenderBackEnd* MakeDirect3D7() { return new (std::nothrow) CDirect3D7BackEnd; }
}  // namespace

void RegisterDirect3dBackEnds() {
  SetRenderBackEndMaker(0, &MakeDirect3D8);
  SetRenderBackEndMaker(1, &MakeDirect3D7);
}
