// A resource script, parsed and compiled into the module source.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/resources/ResourceScript.h"
#include "platform/resources/ResourceSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(".rc");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  yrel::resources::Script script;
  std::string error;
  // Only a script that parses is compiled. The generated source goes into a string stream and is
  // dropped, so what counts is that the generator runs to its end.
  if (yrel::resources::ParseScript(path, script, error)) {
    std::ostringstream source;
    source << yrel::resources::ResourceSource(script, path);
  }
  return 0;
}
