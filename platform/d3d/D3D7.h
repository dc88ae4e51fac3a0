/*
 * Sets the compile-time contract for DirectDraw 7 and Direct3D 7 calls: flag values, plain
 * structures and abstract COM interfaces. IDirectDraw7 creates surfaces, palettes and clippers;
 * IDirect3D7 lists devices and depth formats through callbacks and creates an IDirect3DDevice7 on
 * a target surface, and that device then takes state and draws. Callers and the implementing
 * module must be built from the same declarations, because a method added in the middle of an
 * interface shifts the slots after it.
 */
#pragma once
// DirectDraw 7 and Direct3D 7 as the render back-ends call them, reached
// through "DDRAW.DLL" (DirectDraw.h). Only the members the back-ends use are
// declared, in this layer's own slot order; structures hold the fields
// they read or fill.
#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"
#include "platform/d3d/D3D7Types.h"
#include "platform/d3d/D3DCommon.h"
#include "platform/d3d/DirectDraw.h"
#include "platform/win/gdi/GdiTypes.h"

// DDSD_ bits in DDSURFACEDESC2::dwFlags say which fields carry a value: caps, height and width
// together make 0x7. Mind the prefix, since 0x1000 is DDSD_PIXELFORMAT, DDSCAPS_TEXTURE and
// DDSCL_FPUPRESERVE, each for a different word.
#define DDSD_CAPS 0x00000001L
#define DDSD_HEIGHT 0x00000002L
#define DDSD_WIDTH 0x00000004L
#define DDSD_PIXELFORMAT 0x00001000L
#define DDSD_TEXTURESTAGE 0x00100000L
#define DDSCAPS_ZBUFFER 0x00020000L
#define DDSCAPS_OFFSCREENPLAIN 0x00000040L
#define DDSCAPS_PRIMARYSURFACE 0x00000200L
#define DDSCAPS_SYSTEMMEMORY 0x00000800L
#define DDSCAPS_TEXTURE 0x00001000L
#define DDSCAPS_3DDEVICE 0x00002000L
#define DDSCAPS_VIDEOMEMORY 0x00004000L
#define DDSCAPS_LOCALVIDMEM 0x10000000L
#define DDSCAPS2_TEXTUREMANAGE 0x00000010L
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_FPUPRESERVE 0x00001000L
#define DDCAPS2_CANRENDERWINDOWED 0x00080000L
#define DDPF_ALPHAPIXELS 0x00000001L
#define DDPF_FOURCC 0x00000004L
#define DDPF_PALETTEINDEXED8 0x00000020L
#define DDPF_RGB 0x00000040L
#define DDPF_ZBUFFER 0x00000400L
#define DDPF_BUMPLUMINANCE 0x00040000L
#define DDPF_BUMPDUDV 0x00080000L
#define DDPCAPS_8BIT 0x00000004L
#define DDPCAPS_ALLOW256 0x00000040L
#define DDBLT_WAIT 0x01000000L
#define D3DENUMRET_CANCEL 0
#define D3DENUMRET_OK 1
#define D3DPTEXTURECAPS_SQUAREONLY 0x00000020L

// dwFlags decides which other fields count: DDPF_FOURCC points to dwFourCC, DDPF_RGB to the bit
// count and colour masks. A 16-bit 5-6-5 format has the masks 0xF800, 0x07E0 and 0x001F.
struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS2 {
  DWORD dwCaps;
  DWORD dwCaps2;
};

struct DDSURFACEDESC2 {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  // Distance in bytes between rows, which can exceed the width times the pixel size. With a pitch
  // of 512 and 4-byte pixels, pixel (3, 2) lies 2 * 512 + 3 * 4 = 1036 bytes past lpSurface.
  LONG lPitch;
  void* lpSurface;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
  DWORD dwTextureStage;
};

struct DDCAPS {
  DWORD dwSize;
  DWORD dwCaps;
  DWORD dwCaps2;
  DWORD dwVidMemTotal;
};

struct D3DPRIMCAPS {
  DWORD dwTextureCaps;
};

struct D3DDEVICEDESC7 {
  DWORD dwDevCaps;
  D3DPRIMCAPS dpcTriCaps;
  DWORD dwMinTextureWidth;
  DWORD dwMinTextureHeight;
  DWORD dwMaxTextureWidth;
  DWORD dwMaxTextureHeight;
  GUID deviceGUID;
};

struct D3DVIEWPORT7 {
  DWORD dwX;
  DWORD dwY;
  DWORD dwWidth;
  DWORD dwHeight;
  float dvMinZ;
  float dvMaxZ;
};

struct D3DMATERIAL7 {
  D3DCOLORVALUE diffuse;
  D3DCOLORVALUE ambient;
  D3DCOLORVALUE specular;
  D3DCOLORVALUE emissive;
  float power;
};

// The colours run diffuse, specular, ambient, while D3DMATERIAL7 puts ambient before specular, so
// a positional initializer does not carry over. Attenuation divides by a0 + a1 * d + a2 * d * d:
// with 1, 0 and 0.25, a light at distance 2 arrives at half strength.
struct D3DLIGHT7 {
  DWORD dltType;
  D3DCOLORVALUE dcvDiffuse;
  D3DCOLORVALUE dcvSpecular;
  D3DCOLORVALUE dcvAmbient;
  D3DVECTOR dvPosition;
  D3DVECTOR dvDirection;
  float dvRange;
  float dvFalloff;
  float dvAttenuation0;
  float dvAttenuation1;
  float dvAttenuation2;
  float dvTheta;
  float dvPhi;
};

struct IDirectDrawPalette : IUnknown {};

struct IDirectDrawClipper : IUnknown {
  STDMETHOD(SetHWnd)(DWORD flags, HWND window) = 0;
};

struct IDirectDrawSurface7 : IUnknown {
  STDMETHOD(AddAttachedSurface)(IDirectDrawSurface7* surface) = 0;
  STDMETHOD(DeleteAttachedSurface)(DWORD flags, IDirectDrawSurface7* surface) = 0;
  STDMETHOD(Blt)(RECT* destination, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, void* effects) = 0;
  STDMETHOD(GetDC)(HDC* dc) = 0;
  STDMETHOD(ReleaseDC)(HDC dc) = 0;
  STDMETHOD(Lock)(RECT* rect, DDSURFACEDESC2* description, DWORD flags, HANDLE event) = 0;
  STDMETHOD(Unlock)(RECT* rect) = 0;
  STDMETHOD(SetClipper)(IDirectDrawClipper* clipper) = 0;
  STDMETHOD(SetPalette)(IDirectDrawPalette* palette) = 0;
};

struct IDirect3DDevice7;

typedef HRESULT(WINAPI* LPD3DENUMDEVICESCALLBACK7)(LPSTR description, LPSTR name, D3DDEVICEDESC7* device,
                                                   LPVOID context);
// The callback steers the enumeration by its result: D3DENUMRET_OK asks for the next format,
// D3DENUMRET_CANCEL ends it.
typedef HRESULT(WINAPI* LPD3DENUMPIXELFORMATSCALLBACK)(DDPIXELFORMAT* format, LPVOID context);

struct IDirect3D7 : IUnknown {
  STDMETHOD(EnumDevices)(LPD3DENUMDEVICESCALLBACK7 callback, LPVOID context) = 0;
  STDMETHOD(CreateDevice)(REFCLSID device, IDirectDrawSurface7* target, IDirect3DDevice7** created) = 0;
  STDMETHOD(EnumZBufferFormats)(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
};

struct IDirect3DDevice7 : IUnknown {
  STDMETHOD(GetCaps)(D3DDEVICEDESC7* description) = 0;
  STDMETHOD(EnumTextureFormats)(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
  STDMETHOD(SetRenderTarget)(IDirectDrawSurface7* target, DWORD flags) = 0;
  STDMETHOD(SetTexture)(DWORD stage, IDirectDrawSurface7* texture) = 0;
  STDMETHOD(BeginScene)() = 0;
  STDMETHOD(EndScene)() = 0;
  STDMETHOD(Clear)(DWORD count, const void* rects, DWORD flags, DWORD color, float z, DWORD stencil) = 0;
  STDMETHOD(SetTransform)(DWORD state, D3DMATRIX* matrix) = 0;
  STDMETHOD(SetViewport)(D3DVIEWPORT7* viewport) = 0;
  STDMETHOD(SetMaterial)(D3DMATERIAL7* material) = 0;
  STDMETHOD(SetLight)(DWORD index, D3DLIGHT7* light) = 0;
  STDMETHOD(LightEnable)(DWORD index, BOOL enable) = 0;
  STDMETHOD(SetRenderState)(DWORD state, DWORD value) = 0;
  STDMETHOD(SetTextureStageState)(DWORD stage, DWORD type, DWORD value) = 0;
  // count is a number of vertices, unlike the primitive count of
  // IDirect3DDevice8::DrawPrimitiveUP: two triangles as a list need 6 here and 2 there.
  STDMETHOD(DrawPrimitive)(DWORD type, DWORD vertexFormat, LPVOID vertices, DWORD count, DWORD flags) = 0;
};

struct IDirectDraw7 : IUnknown {
  STDMETHOD(CreateClipper)(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer) = 0;
  STDMETHOD(CreatePalette)(DWORD flags, PALETTEENTRY* entries, IDirectDrawPalette** palette, IUnknown* outer) = 0;
  STDMETHOD(CreateSurface)(DDSURFACEDESC2* description, IDirectDrawSurface7** surface, IUnknown* outer) = 0;
  STDMETHOD(GetCaps)(DDCAPS* driver, DDCAPS* emulation) = 0;
  STDMETHOD(GetDisplayMode)(DDSURFACEDESC2* description) = 0;
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) = 0;
};

// The first DirectDraw object: its capabilities tell the display's memory.
struct IDirectDraw : IUnknown {
  STDMETHOD(GetCaps)(DDCAPS* driver, DDCAPS* emulation) = 0;
};

// IDirectDraw gets no identifier here: LPDIRECTDRAWCREATE returns that type directly, while
// LPDIRECTDRAWCREATEEX has to be told the interface by IID.
YREL_DECLARE_IID(IDirectDraw7, 0x15E65EC0, 0x3B9C, 0x11D2, 0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B);
YREL_DECLARE_IID(IDirect3D7, 0xF5049E77, 0x4861, 0x11D2, 0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8);

// Results of the DirectDraw and Direct3D 7 calls.
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_UNSUPPORTED E_NOTIMPL
// Where long has 64 bits the bare literal is positive and would not equal a negative 32-bit
// HRESULT; the cast gives it the type and sign that comparisons need.
#define DDERR_INVALIDOBJECT static_cast<HRESULT>(0x88760082L)
// Goes in DDPIXELFORMAT::dwFlags beside DDPF_ZBUFFER; a depth format with stencil bits carries
// both, 0x4400.
#define DDPF_STENCILBUFFER 0x00004000L
