#pragma once
// CDirect3D7DeviceSet: the Direct3D 7 half of a render back-end. Through
// "DDRAW.DLL" it keeps, per display driver that can render into a window,
// a DirectDraw object, a clipped primary surface, a back and a depth
// buffer, the chosen Direct3D device, a texture table and a palette, and
// implements the device, texture, read-back and query members of
// IRenderBackEnd on every adapter alike; the drawing members are left to
// the class that derives from it.
//
// Owner: the render window owns the derived back-end. Threads: as
// IRenderBackEnd.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/render3d/direct3d/DirectDrawLibrary.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"
#include "platform/d3d/D3D7.h"

class CDirect3D7DeviceSet : public IRenderBackEnd {
 public:
  struct Device {
    std::string description, name;
    GUID guid{};
    DWORD caps = 0;
  };
  struct Adapter {
    std::vector<Device> devices;
    std::vector<IDirectDrawSurface7*> textures;
    HMONITOR monitor = nullptr;
    std::string description, driver;
    DDCAPS driverCaps{}, emulationCaps{};
    GUID guid{};
    IDirectDraw7* directDraw = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* backBuffer = nullptr;
    IDirectDrawSurface7* depthBuffer = nullptr;
    IDirect3DDevice7* device = nullptr;
    IDirectDrawPalette* palette = nullptr;
    int chosen = 0;
    BOOL visible = TRUE;
    ~Adapter();
  };

  CDirect3D7DeviceSet();
  ~CDirect3D7DeviceSet() override;

  HRESULT Initialize(BOOL hardware, BOOL hardwareVertexProcessing, BOOL backBuffer, BOOL zBuffer,
                     HWND window) override;
  void Shutdown() override;
  HRESULT GetClientRect(RECT* rect) override;
  HRESULT Resize(int width, int height) override;
  HRESULT Present() override;
  HRESULT CopyToDC(HDC dc, BOOL fromBackBuffer) override;
  HRESULT Flush() override;
  HRESULT GetDeviceName(CSafeString* text, int adapter) override;
  HRESULT GetVersionText(CSafeString* text) override;
  BOOL IsHardwareAccelerated() override;
  DWORD GetTextureMemory() override;
  BOOL HasZBuffer() override { return m_zBuffer; }
  BOOL HasBackBuffer() override { return m_backBuffer; }
  int GetAdapterCount() override { return static_cast<int>(m_adapters.size()); }

  // Textures and their capabilities.
  HRESULT GetFreeTextureId(int* id) override;
  HRESULT CreateTextureArgb(int id, int width, int height, const DWORD* pixels) override;
  HRESULT CreateTexturePaletted(int id, int width, int height, const BYTE* indices) override;
  HRESULT SetTexturePalette(const PALETTEENTRY* entries) override;
  void ReleaseAllTextures() override;
  void DeleteTexture(int id) override;
  HRESULT BindTexture(int stage, int id) override;
  BOOL SupportsPalettedTextures() override;
  BOOL RequiresSquareTextures() override;
  HRESULT GetTextureSizeRange(int* minWidth, int* minHeight, int* maxWidth, int* maxHeight) override;

  Adapter* GetAdapter(int i);
  IDirect3DDevice7* GetDevice(int i);
  BOOL HasDeviceCaps(int i, DWORD bits);
  BOOL IsVisible(int i);
  HRESULT GetMonitorRect(int i, RECT* rect);
  void UpdateVisibility();
  HRESULT CreateSurfaces(int width, int height);
  void ReleaseSurfaces();

 protected:
  // A failed call of a DirectX interface: 0x8015000F with its text.
  static HRESULT DeviceFailed(IUnknown* object);

 private:
  static BOOL WINAPI OnDriver(GUID* guid, LPSTR description, LPSTR driver, LPVOID context, HMONITOR monitor);
  static HRESULT WINAPI OnDevice(LPSTR description, LPSTR name, D3DDEVICEDESC7* device, LPVOID context);
  void AddDriver(GUID* guid, const char* description, const char* driver, HMONITOR monitor);
  HRESULT Setup(BOOL backBuffer, BOOL zBuffer, HWND window);
  HRESULT CreateAdapterSurfaces(Adapter& adapter, int width, int height);
  HRESULT CreateTextureSurface(IDirectDrawSurface7** surface, int adapter, bool paletted, int width, int height);
  HRESULT CreateTexture(int id, int width, int height, bool paletted, const BYTE* texels);

  CDirectDrawLibrary m_library;
  int m_mode = 0;
  BOOL m_backBuffer = FALSE;
  BOOL m_zBuffer = FALSE;
  HWND m_window = nullptr;
  std::vector<std::unique_ptr<Adapter>> m_adapters;
};
