// Writes the configuration tool's template database into a program folder.
#include <cstdio>
#include <string>

#include "configtool/mainwindow/TemplateDatabase.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/" + yrel::setarn::kTemplateFileName;
  if (!yrel::setarn::WriteTemplateDatabase(path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
