/*
 * Builds the text of a C++ file that holds a script's resources: one byte array per resource, a
 * table with a row for each array, and a constant object constructed from the table and its row
 * count. The resource's index ties the array kData0, kData1 and so on to its row, so both loops
 * must walk the resources in the same order. The text is only returned; writing it out is the
 * caller's task.
 */
#include "platform/resources/ResourceSource.h"

#include <cstdio>

namespace yrel::resources {
namespace {

// Other bytes become exactly three octal digits, so a digit that follows cannot join the escape:
// 0xC2 gives \302. The question mark is escaped too, so that no trigraph can form.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      char code[8];
      snprintf(code, sizeof code, "\\%03o", c);
      out += code;
    }
  }
  return out + "\"";
}

}  // namespace

std::string ResourceSource(const Script& script, const std::string& scriptPath) {
  std::string out = "// Made from " + scriptPath + " by the resource compiler.\n"
                    "#include \"platform/base/Module.h\"\n"
                    "#include \"platform/base/Resources.h\"\n\nnamespace {\n\n";
  for (size_t i = 0; i < script.resources.size(); ++i) {
    const std::string& data = script.resources[i].data;
    out += "alignas(8) const unsigned char kData" + std::to_string(i) + "[] = {";
    for (size_t k = 0; k < data.size(); ++k) {
      if (k % 24 == 0) out += "\n   ";
      char byte[8];
      snprintf(byte, sizeof byte, " %u,", static_cast<unsigned char>(data[k]));
      out += byte;
    }
    // C++ has no arrays of length zero, so an empty resource gets one filler byte while its table
    // row still says size 0.
    if (data.empty()) out += "0";
    out += "\n};\n";
  }
  out += "\nconst yrel::platform::ResourceEntry kEntries[] = {\n";
  for (size_t i = 0; i < script.resources.size(); ++i) {
    const Resource& r = script.resources[i];
    out += "    {" + std::to_string(r.typeId) + ", " + (r.typeName.empty() ? "nullptr" : Literal(r.typeName)) + ", " +
           std::to_string(r.nameId) + ", " + (r.name.empty() ? "nullptr" : Literal(r.name)) + ", kData" +
           std::to_string(i) + ", " + std::to_string(r.data.size()) + "},\n";
  }
  // The filler row serves the same end for the table; the count passed below stays 0.
  if (script.resources.empty()) out += "    {0, nullptr, 0, nullptr, nullptr, 0},\n";
  out += "};\n\nconst yrel::platform::ResourceRegistration kRegistration(YREL_THIS_MODULE(), kEntries, " +
         std::to_string(script.resources.size()) + ");\n\n}  // namespace\n";
  return out;
}

}  // namespace yrel::resources
