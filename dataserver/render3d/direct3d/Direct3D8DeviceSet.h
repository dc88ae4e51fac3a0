#pragma once
// CDirect3D8DeviceSet: the Direct3D 8 half of a render back-end. It loads
// "D3D8.DLL" through the platform's library table, keeps one record per
// adapter that can render into the window (its device choices, the chosen
// one, its device, texture table and visibility), creates the devices for
// the window's client size and implements the device, texture, read-back
// and query members of IRenderBackEnd; the drawing members are left to the
// class that derives from it.
//
// Owner: the render window owns the derived back-end. Threads: as
// IRenderBackEnd.
#include <memory>
#include <string>
#include <vector>

#include "dataserver/render3d/direct3d/Direct3D8Choice.h"
#include "dataserver/render3d/direct3d/RenderBackEnd.h"
#include "platform/d3d/D3D8.h"

class CDibSurface;

class CDirect3D8DeviceSet : public IRenderBackEnd {
 public:
  struct Adapter {
    struct Choice : Direct3D8Choice {
      std::string description;
    };
    std::vector<Choice> choices;
    std::vector<IDirect3DTexture8*> textures;
    std::vector<DWORD> textureSizes;
    HMONITOR monitor = nullptr;
    D3DDISPLAYMODE mode{};
    IDirect3DDevice8* device = nullptr;
    int chosen = 0;
    BOOL visible = FALSE;
    ~Adapter();
  };

  CDirect3D8DeviceSet();
  ~CDirect3D8DeviceSet() override;

  HRESULT Initialize(BOOL hardwareRasterizer, BOOL hardwareVertexProcessing, BOOL backBuffer, BOOL zBuffer,
                     HWND window) override;
  void Shutdown() override;
  HRESULT GetClientRect(RECT* rect) override;
  HRESULT Resize(int width, int height) override;
  HRESULT Present() override;
  HRESULT GetFreeTextureId(int* id) override;
  HRESULT CreateTextureArgb(int id, int width, int height, const DWORD* pixels) override;
  HRESULT CreateTexturePaletted(int id, int width, int height, const BYTE* indices) override;
  HRESULT SetTexturePalette(const PALETTEENTRY* entries) override;
  void ReleaseAllTextures() override;
  void DeleteTexture(int id) override;
  HRESULT BindTexture(int stage, int id) override;
  HRESULT CopyToDC(HDC dc, BOOL fromBackBuffer) override;
  HRESULT Flush() override;
  HRESULT GetDeviceName(CSafeString* text, int adapter) override;
  HRESULT GetVersionText(CSafeString* text) override;
  BOOL SupportsPalettedTextures() override;
  BOOL IsHardwareAccelerated() override;
  DWORD GetTextureMemory() override;
  BOOL HasZBuffer() override { return m_zBuffer; }
  BOOL HasBackBuffer() override { return m_backBuffer; }
  int GetAdapterCount() override { return static_cast<int>(m_adapters.size()); }

  Adapter* GetAdapter(int i);
  IDirect3DDevice8* GetDevice(int i);
  BOOL IsAdapterVisible(int i);
  HRESULT GetAdapterWorkArea(RECT* rect, int i);
  void UpdateAdapterVisibility();
  HRESULT ChooseDevices(int kind);
  HRESULT CreateDevices(int width, int height);
  void ReleaseDevices();
  HRESULT GetMaxPrimitiveCount(unsigned* limit);

 protected:
  // A failed call of a Direct3D interface: 0x8015000F with its text.
  static HRESULT DeviceFailed(IUnknown* object);

 private:
  HRESULT Setup(BOOL backBuffer, BOOL zBuffer, HWND window);
  HRESULT AddAdapter(UINT index);
  HRESULT CreateTexture(int id, int width, int height, D3DFORMAT format, int texelBytes, const BYTE* texels);
  // The adapter's back or front buffer over the client rectangle, into the DIB.
  HRESULT ReadAdapterImage(int index, const RECT& client, BOOL fromBackBuffer, CDibSurface& dib);
  void FreeLibrary();

  int m_kind = 0;
  BOOL m_backBuffer = FALSE;
  BOOL m_zBuffer = FALSE;
  HWND m_window = nullptr;
  IDirect3D8* m_direct3d = nullptr;
  std::vector<std::unique_ptr<Adapter>> m_adapters;
  D3DPRESENT_PARAMETERS m_present{};
  HMODULE m_library = nullptr;
};
