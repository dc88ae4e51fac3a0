#pragma once
// Sanitized builds keep libraries mapped after their last FreeLibrary, so
// that leak reports at exit can name the frames of servers already freed;
// a kept library's static objects then end at exit instead of at the unload.

namespace yrel::platform {
#ifdef YREL_KEEP_MODULES
inline constexpr bool kLibrariesStayMapped = true;
#else
inline constexpr bool kLibrariesStayMapped = false;
#endif
}  // namespace yrel::platform
