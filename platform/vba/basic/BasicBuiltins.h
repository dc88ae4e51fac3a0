#pragma once
// The language's built-in functions (conversions, numbers, text, dates on
// the platform clock, types, arrays, the boxes through the host) and its
// vb... constants: one table each, looked up by name once at binding.
#include <string>
#include <vector>

#include "platform/vba/basic/BasicValue.h"

namespace yrel::vba::basic {

class Program;

struct Builtin {
  const char* name;
  int minArgs;
  int maxArgs;
  Value (*call)(Program& program, std::vector<Value>& args);
  // A function of one number giving a Double: the same function on the
  // number itself, which the interpreter calls without an argument list.
  double (*real)(double) = nullptr;
};

// The index of a built-in function ("Left" and "Left$" alike), or -1.
int FindBuiltin(const std::string& lowerName);
const Builtin& BuiltinAt(int index);
// A vb... constant (and Empty, Null).
bool FindBuiltinConstant(const std::string& lowerName, Value* value);

}  // namespace yrel::vba::basic
