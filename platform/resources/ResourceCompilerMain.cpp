// yrel_rc <script.rc> <output.cpp> <depfile>: compiles a resource script into
// the C++ source that a module builds in (see cmake/Yrel.cmake, yrel_resources).
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/resources/ResourceScript.h"
#include "platform/resources/ResourceSource.h"

namespace {

std::string DepfileName(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '$') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: yrel_rc script.rc output.cpp output.d\n");
    return 2;
  }
  yrel::resources::Script script;
  std::string error;
  if (!yrel::resources::ParseScript(argv[1], script, error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary) << yrel::resources::ResourceSource(script, argv[1]);
  std::ofstream depfile(argv[3]);
  // The script itself is always listed: a depfile without inputs is dropped
  // by the build tool, which then rebuilds the resources on every run.
  depfile << DepfileName(argv[2]) << ": " << DepfileName(argv[1]);
  for (const std::string& file : script.dependencies) depfile << " " << DepfileName(file);
  depfile << "\n";
  return 0;
}
