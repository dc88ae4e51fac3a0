#pragma once
// The macro language's parser: one module's source to its declarations and
// procedures (BasicAst.h). A text that is not in the language throws
// CompileError with its line. Nesting of blocks and expressions is bounded
// (kMaxNesting), so no input exhausts the stack.
#include <memory>
#include <string_view>

#include "platform/vba/basic/BasicAst.h"

namespace yrel::vba::basic {

inline constexpr int kMaxNesting = 200;

std::unique_ptr<Module> ParseModule(std::string_view name, std::string_view source);

// One line outside any procedure, as a procedure of its own (the engine's
// execute-line operation).
std::unique_ptr<Module> ParseLine(std::string_view line);

// The language's scalar type names ("Integer" ... "Object"); false for others.
bool ScalarTypeOf(std::string_view name, VARTYPE* vt);

}  // namespace yrel::vba::basic
