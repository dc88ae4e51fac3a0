#pragma once
// Gives the test program the button pictures the data server library
// carries, as bitmap and icon resources of the program.
#include <cstdlib>

#include "dataserver/toolbars/pictures/ButtonPictures.h"
#include "platform/win/Resources.h"
#include "platform/win/gdi/CursorResource.h"

inline LPCSTR ButtonPictureResourceName(const ButtonPicture& picture) {
  return picture.resource[0] == '#' ? MAKEINTRESOURCEA(std::atoi(picture.resource + 1)) : picture.resource;
}

// The picture drawn for resource number `id` as a bitmap (the caller
// deletes it); null when no picture has the number.
inline HBITMAP DrawnButtonPicture(UINT id) {
  for (const ButtonPicture& picture : ButtonPictures())
    if (picture.resource[0] == '#' && static_cast<UINT>(std::atoi(picture.resource + 1)) == id) {
      const std::vector<BYTE> file = ButtonPictureFile(picture);
      return yrel::platform::CreateBitmapFromFileBytes(file.data(), file.size());
    }
  return nullptr;
}

inline bool AddButtonPictureResources() {
  for (const ButtonPicture& picture : ButtonPictures()) {
    const LPCSTR name = ButtonPictureResourceName(picture);
    const std::vector<BYTE> file = ButtonPictureResourceFile(picture);
    if (!(picture.icon ? yrel::platform::gdi::AddIconFileResource(nullptr, name, file)
                       : yrel::platform::AddBitmapResource(nullptr, name, file)))
      return false;
  }
  return true;
}

inline void RemoveButtonPictureResources() {
  for (const ButtonPicture& picture : ButtonPictures())
    picture.icon ? yrel::platform::gdi::RemoveIconFileResource(nullptr, ButtonPictureResourceName(picture))
                 : yrel::platform::RemoveBitmapResource(nullptr, ButtonPictureResourceName(picture));
}

// The pictures for as long as it lives. The registry is the whole process's,
// and bars are longer with their pictures than with captions alone, so a test
// that left them behind would change the size of the windows of every later
// test in the same program.
class ScopedButtonPictures {
 public:
  ScopedButtonPictures() : added_(AddButtonPictureResources()) {}
  ~ScopedButtonPictures() { RemoveButtonPictureResources(); }
  ScopedButtonPictures(const ScopedButtonPictures&) = delete;
  ScopedButtonPictures& operator=(const ScopedButtonPictures&) = delete;
  bool Added() const { return added_; }

 private:
  bool added_;
};
