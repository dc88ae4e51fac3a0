// Writes every button picture into a folder as its .bmp or .ico file:
//   darvo_write_pictures <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "dataserver/toolbars/pictures/ButtonPictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  for (const ButtonPicture& picture : ButtonPictures()) {
    const std::vector<BYTE> bytes = ButtonPictureResourceFile(picture);
    const std::string path = std::string(argv[1]) + "/" + picture.file;
    std::ofstream out(path, std::ios::binary);
    if (bytes.empty() || !out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
