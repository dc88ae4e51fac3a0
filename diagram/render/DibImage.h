#pragma once
// CDibImage: a CBitmapImage that can be drawn into and copied to a device
// context. The DIB section and its memory DC are made on demand (GetDc, or
// for the length of one Draw); while the section exists the pixels are its
// bits. DeleteDib returns to the memory pixels, which do not receive what
// was drawn into the section.
//
// Draw copies a part of the image, optionally with one key colour replaced;
// DrawInRect places the image in a rectangle filled with a background
// colour. Failing GDI calls record 0x80100001 with the system's text, a
// memory DC that cannot be made 0x8010001B. Threads: one at a time.
#include "diagram/render/BitmapImage.h"
#include "platform/win/gdi/WinGdi.h"

class CDibImage : public CBitmapImage {
 public:
  CDibImage() = default;
  ~CDibImage() override;

  void Clear() override;
  HRESULT Create(int width, int height, int bytesPerPixel) override;
  // Flushes GDI first when the memory DC was handed out.
  uint8_t* GetPixels() override;

  HRESULT CreateDib();
  void DeleteDib();
  HRESULT CreateMemoryDc();
  void DeleteMemoryDc();
  // newColour/keyColour ColourNone: a plain copy; else key pixels become
  // newColour. copyOnly: BitBlt instead of StretchBlt with equal sizes.
  HRESULT Draw(HDC target, int x, int y, int width, int height, int sourceX, int sourceY, LONG newColour,
               LONG keyColour, bool copyOnly);
  HRESULT DrawInRect(HANDLE target, int left, int top, int right, int bottom, int imageX, int imageY,
                     LONG backColour, LONG keyColour);
  // The memory DC with the DIB section selected; both stay until Clear or
  // DeleteDib.
  HRESULT GetDc(HDC* dc);

 private:
  HRESULT Blit(HDC target, int x, int y, int width, int height, int sourceX, int sourceY, bool copyOnly);

  HBITMAP m_dib = nullptr;
  HGDIOBJ m_displaced = nullptr;
  HDC m_memoryDc = nullptr;
  bool m_gdiPending = false;
};
