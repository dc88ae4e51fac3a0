#pragma once
// The outline of a module that does not compile: its Sub and Function
// headings, read line by line, so that the procedures of a module with an
// error elsewhere are still listed (and a run of one then reports the
// compile error). The procedures have no code; a heading with parameters
// gets one unnamed parameter.
#include <memory>
#include <string_view>

#include "platform/vba/basic/BasicAst.h"

namespace yrel::vba::basic {

std::unique_ptr<Module> OutlineModule(std::string_view name, std::string_view source);

}  // namespace yrel::vba::basic
