#pragma once
// Gives the test program the button pictures the data server library
// carries, as bitmap resources of the program.
#include <cstdlib>

#include "dataserver/toolbars/pictures/ButtonPictures.h"
#include "platform/win/Resources.h"

inline bool AddButtonPictureResources() {
  for (const ButtonPicture& picture : ButtonPictures()) {
    LPCSTR name =
        picture.resource[0] == '#' ? MAKEINTRESOURCEA(std::atoi(picture.resource + 1)) : picture.resource;
    if (!yrel::platform::AddBitmapResource(nullptr, name, ButtonPictureFile(picture))) return false;
  }
  return true;
}
