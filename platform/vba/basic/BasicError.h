#pragma once
// A run-time or compile error of the macro language: its number (the
// language's error numbers: 6 overflow, 13 type mismatch, 18 user interrupt,
// ...; a failing HRESULT keeps its value), its text and source. Thrown by
// the interpreter and caught by the statement that has an error handler or
// by the run that reports it.
#include <stdexcept>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::vba::basic {

enum ErrorNumber : LONG {
  kErrReturnWithoutGoSub = 3,
  kErrInvalidCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  kErrFixedArray = 10,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrUserInterrupt = 18,
  kErrResumeWithoutError = 20,
  kErrOutOfStack = 28,
  kErrNotDefined = 35,
  kErrObjectNotSet = 91,
  kErrForNotInitialised = 92,
  kErrInvalidNull = 94,
  kErrObjectRequired = 424,
  kErrCannotCreate = 429,
  kErrNoSuchMember = 438,
  kErrArgumentNotOptional = 449,
  kErrWrongArguments = 450,
};

// The language's own text for one of its error numbers ("Application-defined
// or object-defined error" for others).
std::string ErrorText(LONG number);

struct BasicError : std::runtime_error {
  BasicError(LONG n, std::string text, std::string src = {})
      : std::runtime_error(text), number(n), description(std::move(text)), source(std::move(src)) {}
  explicit BasicError(LONG n) : BasicError(n, ErrorText(n)) {}
  LONG number;
  std::string description;
  std::string source;
  // Where it was raised and not handled (filled by the frame it leaves first).
  std::string module, procedure;
  int line = 0;
  bool uncatchable = false;  // a stop: no handler takes it
};

// A module that does not compile: the text and its line (from 1).
struct CompileError : std::runtime_error {
  CompileError(std::string text, int l) : std::runtime_error(text), line(l) {}
  int line;
};

// The error a failing HRESULT raises: automation's conversion failures keep
// the language's numbers, others the HRESULT as a signed number.
LONG ErrorNumberOfHresult(HRESULT hr);

}  // namespace yrel::vba::basic
