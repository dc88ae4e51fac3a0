#pragma once
// The one printf entry of the data server's text code: formats into a bounded
// buffer with the platform's Windows C runtime rules (three-digit exponents),
// returning the count written, or -1 when the text and its NUL do not fit.
#include <cstdarg>
#include <cstddef>

namespace darvo {

int VFormatBounded(char* buffer, size_t size, const char* format, va_list args);

}  // namespace darvo
