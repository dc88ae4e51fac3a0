#pragma once
// The pictures of the bars' and tool windows' buttons, drawn in code: one
// table of named pictures, each with its resource name, file name, size and
// painter. Pixels of the key colour 0xC0C0C0 show the button's face through
// (the toolbar control masks them); backgrounds use no key colour.
//
// Stateless; any thread that may use GDI.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

inline constexpr COLORREF kPictureKeyColor = 0xC0C0C0;

struct ButtonPicture {
  const char* resource;  // "#1089" for a number, else the name
  const char* file;      // beside the others in dataserver/toolbars/res
  int width, height;     // pixels
  void (*paint)(HDC dc, int width, int height);
  bool icon = false;     // kept as an icon (.ico): its key colour is transparent
};

const std::vector<ButtonPicture>& ButtonPictures();
// The picture as the bytes of a 24-bit .bmp file; empty when GDI fails.
std::vector<BYTE> ButtonPictureFile(const ButtonPicture& picture);
// The picture in the form its file keeps: the .bmp above, or for an icon a
// one-image 24-bit .ico whose mask leaves the key colour's pixels out.
std::vector<BYTE> ButtonPictureResourceFile(const ButtonPicture& picture);
