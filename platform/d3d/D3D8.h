/*
 * Lays down the interfaces and structures through which Direct3D 8 calls pass between the
 * back-ends and the module. Direct3DCreate8 yields an IDirect3D8, which answers adapter and format
 * queries; its CreateDevice gives an IDirect3DDevice8, which hands out surfaces and textures,
 * takes state, draws between BeginScene and EndScene and shows the result with Present. Both sides
 * must be compiled from the same declarations, because a differing slot or field order breaks
 * calls without a compile error.
 */
#pragma once
// Direct3D 8 as the render back-ends call it, loaded at run time as
// "D3D8.DLL" through the platform's library table (Direct3DCreate8). Only
// the members the back-ends use are declared, in this layer's own slot
// order; structures hold the fields they read.
#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"
#include "platform/d3d/D3D8Types.h"
#include "platform/d3d/D3DCommon.h"
#include "platform/win/gdi/GdiTypes.h"

// Direct3DCreate8 compares its argument with this value and returns null on a difference, so
// caller and module must agree on it.
#define D3D_SDK_VERSION 120
#define D3DENUM_NO_WHQL_LEVEL 0x00000002L
#define D3DUSAGE_DEPTHSTENCIL 0x00000002L
#define D3DRTYPE_SURFACE 1
#define D3DPOOL_MANAGED 1
#define D3DSWAPEFFECT_COPY 3
#define D3DBACKBUFFER_TYPE_MONO 0
#define D3DDEVCAPS_PUREDEVICE 0x00100000L
// D3D7Types.h repeats this definition, and D3D7.h the one below it; the texts must stay identical
// for one source file to include both headers.
#define D3DDEVCAPS_HWTRANSFORMANDLIGHT 0x00010000L
#define D3DPTEXTURECAPS_SQUAREONLY 0x00000020L
#define D3DPTEXTURECAPS_ALPHAPALETTE 0x00000080L

struct D3DVIEWPORT8 {
  DWORD X;
  DWORD Y;
  DWORD Width;
  DWORD Height;
  float MinZ;
  float MaxZ;
};

struct D3DMATERIAL8 {
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Ambient;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Emissive;
  float Power;
};

struct D3DLIGHT8 {
  DWORD Type;
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Ambient;
  D3DVECTOR Position;
  D3DVECTOR Direction;
  float Range;
  float Falloff;
  float Attenuation0;
  float Attenuation1;
  float Attenuation2;
  float Theta;
  float Phi;
};

// GetAdapterDisplayMode fills this by position; swapping two of the UINT members would still
// compile and deliver wrong values.
struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER8 {
  char Driver[512];
  char Description[512];
};

struct D3DCAPS8 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD DevCaps;
  DWORD TextureCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxPrimitiveCount;
};

// CreateDevice checks AutoDepthStencilFormat only when EnableAutoDepthStencil is set; otherwise
// the field has no say in that check.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  DWORD MultiSampleType;
  DWORD SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
};

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  UINT Width;
  UINT Height;
};

struct D3DLOCKED_RECT {
  INT Pitch;
  void* pBits;
};

struct IDirect3DSurface8 : IUnknown {
  STDMETHOD(GetDesc)(D3DSURFACE_DESC* description) = 0;
  STDMETHOD(LockRect)(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  STDMETHOD(UnlockRect)() = 0;
};

// Adds no methods; it gives IDirect3DDevice8::SetTexture a parameter type that IDirect3DTexture8
// converts to.
struct IDirect3DBaseTexture8 : IUnknown {};

struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
  // A level has half the width and height of the one before: level 2 of a 256 by 256 texture is 64
  // by 64. Unlock with the same level.
  STDMETHOD(LockRect)(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  STDMETHOD(UnlockRect)(UINT level) = 0;
};

struct IDirect3DDevice8 : IUnknown {
  STDMETHOD_(UINT, GetAvailableTextureMem)() = 0;
  STDMETHOD(GetDeviceCaps)(D3DCAPS8* caps) = 0;
  STDMETHOD(Reset)(D3DPRESENT_PARAMETERS* parameters) = 0;
  STDMETHOD(Present)(const RECT* source, const RECT* destination, HWND window, const void* dirty) = 0;
  STDMETHOD(GetBackBuffer)(UINT index, DWORD type, IDirect3DSurface8** surface) = 0;
  STDMETHOD(CreateTexture)(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, DWORD pool,
                           IDirect3DTexture8** texture) = 0;
  STDMETHOD(CreateImageSurface)(UINT width, UINT height, D3DFORMAT format, IDirect3DSurface8** surface) = 0;
  STDMETHOD(CopyRects)(IDirect3DSurface8* source, const RECT* rects, UINT count, IDirect3DSurface8* target,
                       const POINT* points) = 0;
  STDMETHOD(GetFrontBuffer)(IDirect3DSurface8* target) = 0;
  STDMETHOD(GetRenderTarget)(IDirect3DSurface8** target) = 0;
  STDMETHOD(SetTexture)(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  STDMETHOD(SetPaletteEntries)(UINT palette, const PALETTEENTRY* entries) = 0;
  STDMETHOD(SetCurrentTexturePalette)(UINT palette) = 0;
  STDMETHOD(BeginScene)() = 0;
  STDMETHOD(EndScene)() = 0;
  STDMETHOD(Clear)(DWORD count, const void* rects, DWORD flags, DWORD color, float z, DWORD stencil) = 0;
  STDMETHOD(SetTransform)(DWORD state, const D3DMATRIX* matrix) = 0;
  STDMETHOD(SetViewport)(const D3DVIEWPORT8* viewport) = 0;
  STDMETHOD(SetMaterial)(const D3DMATERIAL8* material) = 0;
  STDMETHOD(SetLight)(DWORD index, const D3DLIGHT8* light) = 0;
  STDMETHOD(LightEnable)(DWORD index, BOOL enable) = 0;
  STDMETHOD(SetRenderState)(DWORD state, DWORD value) = 0;
  STDMETHOD(SetTextureStageState)(DWORD stage, DWORD type, DWORD value) = 0;
  // Direct3D 8 also takes a vertex format code here, such as D3DFVF_XYZ | D3DFVF_DIFFUSE; it has
  // to match the data that DrawPrimitiveUP gets.
  STDMETHOD(SetVertexShader)(DWORD shader) = 0;
  // stride is the size of one vertex: position, normal and one texture pair take 12 + 12 + 8 = 32
  // bytes. primitiveCount counts shapes, so a triangle strip of 4 vertices passes 2.
  STDMETHOD(DrawPrimitiveUP)(DWORD type, UINT primitiveCount, const void* vertices, UINT stride) = 0;
};

struct IDirect3D8 : IUnknown {
  // Returns a plain number, not an HRESULT, so 0 means no adapter and must not be read as success.
  STDMETHOD_(UINT, GetAdapterCount)() = 0;
  STDMETHOD(GetAdapterIdentifier)(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) = 0;
  STDMETHOD(GetAdapterDisplayMode)(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  STDMETHOD(CheckDeviceType)(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                             BOOL windowed) = 0;
  STDMETHOD(CheckDeviceFormat)(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                               DWORD resourceType, D3DFORMAT format) = 0;
  STDMETHOD(GetDeviceCaps)(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
  STDMETHOD_(HMONITOR, GetAdapterMonitor)(UINT adapter) = 0;
  STDMETHOD(CreateDevice)(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behaviour,
                          D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) = 0;
};

typedef IDirect3D8*(WINAPI* LPDIRECT3DCREATE8)(UINT sdkVersion);
