#pragma once
// Gives the test program the button pictures the data server library
// carries, as bitmap resources of the program.
#include <cstdlib>

#include "dataserver/toolbars/pictures/ButtonPictures.h"
#include "platform/win/Resources.h"

inline LPCSTR ButtonPictureResourceName(const ButtonPicture& picture) {
  return picture.resource[0] == '#' ? MAKEINTRESOURCEA(std::atoi(picture.resource + 1)) : picture.resource;
}

inline bool AddButtonPictureResources() {
  for (const ButtonPicture& picture : ButtonPictures())
    if (!yrel::platform::AddBitmapResource(nullptr, ButtonPictureResourceName(picture), ButtonPictureFile(picture)))
      return false;
  return true;
}

inline void RemoveButtonPictureResources() {
  for (const ButtonPicture& picture : ButtonPictures())
    yrel::platform::RemoveBitmapResource(nullptr, ButtonPictureResourceName(picture));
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
