/*
 * Builds message texts in two stages. FormatMessageA picks the raw message from the caller's
 * string, a module's message table or the built-in system table, then Expand replaces the inserts
 * and escapes. Expand scans the message twice: first to learn which inserts occur and in what
 * form, so that the arguments can be read in order, then to write the output. The result goes into
 * the caller's buffer or a LocalAlloc block, and a return of 0 means failure.
 */
#include "platform/base/FormatMessage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Resources.h"
#include "platform/base/WinPrintf.h"

namespace yrel::platform {
namespace {

// The map is built on first use and never deleted, so it stays usable while other statics are
// being destroyed. The texts carry no line break; SystemMessageText adds it.
const std::unordered_map<DWORD, const char*>& SystemTexts() {
  static const auto* texts = new std::unordered_map<DWORD, const char*>{
      {ERROR_SUCCESS, "The operation completed successfully."},
      {ERROR_INVALID_FUNCTION, "Incorrect function."},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
      {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
      {ERROR_ACCESS_DENIED, "Access is denied."},
      {ERROR_INVALID_HANDLE, "The handle is invalid."},
      {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
      {ERROR_INVALID_DATA, "The data is invalid."},
      {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
      {ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
      {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive."},
      {ERROR_NO_MORE_FILES, "There are no more files."},
      {ERROR_WRITE_PROTECT, "The media is write protected."},
      {ERROR_NOT_READY, "The device is not ready."},
      {ERROR_CRC, "Data error (cyclic redundancy check)."},
      {ERROR_SEEK, "The drive cannot locate a specific area or track on the disk."},
      {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
      {ERROR_READ_FAULT, "The system cannot read from the specified device."},
      {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
      {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
      {ERROR_LOCK_VIOLATION,
       "The process cannot access the file because another process has locked a portion of the file."},
      {ERROR_HANDLE_EOF, "Reached the end of the file."},
      {ERROR_HANDLE_DISK_FULL, "The disk is full."},
      {ERROR_NOT_SUPPORTED, "The request is not supported."},
      {ERROR_BAD_NETPATH, "The network path was not found."},
      {ERROR_FILE_EXISTS, "The file exists."},
      {ERROR_CANNOT_MAKE, "The directory or file cannot be created."},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
      {ERROR_BROKEN_PIPE, "The pipe has been ended."},
      {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
      {ERROR_DISK_FULL, "There is not enough space on the disk."},
      {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
      {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
      {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
      {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
      {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
      {ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer before the beginning of the file."},
      {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
      {ERROR_SIGNAL_REFUSED, "The recipient process has refused the signal."},
      {ERROR_BAD_PATHNAME, "The specified path is invalid."},
      {ERROR_BUSY, "The requested resource is in use."},
      {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
      {ERROR_ENVVAR_NOT_FOUND, "The system could not find the environment option that was entered."},
      {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
      {ERROR_MORE_DATA, "More data is available."},
      {WAIT_TIMEOUT, "The wait operation timed out."},
      {ERROR_NO_MORE_ITEMS, "No more data is available."},
      {ERROR_DIRECTORY, "The directory name is invalid."},
      {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller."},
      {ERROR_TOO_MANY_POSTS, "Too many posts were made to a semaphore."},
      {ERROR_PARTIAL_COPY, "Only part of a ReadProcessMemory or WriteProcessMemory request was completed."},
      {ERROR_MR_MID_NOT_FOUND, "The system cannot find message text for message number 0x%1 in the message file for %2."},
      {ERROR_INVALID_ADDRESS, "Attempt to access invalid address."},
      {ERROR_ARITHMETIC_OVERFLOW, "Arithmetic result exceeded 32 bits."},
      {ERROR_OPERATION_ABORTED,
       "The I/O operation has been aborted because of either a thread exit or an application request."},
      {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state."},
      {ERROR_IO_PENDING, "Overlapped I/O operation is in progress."},
      {ERROR_NOACCESS, "Invalid access to memory location."},
      {ERROR_INVALID_FLAGS, "Invalid flags."},
      {ERROR_FILE_INVALID,
       "The volume for a file has been externally altered so that the opened file is no longer valid."},
      {ERROR_BADDB, "The configuration registry database is corrupt."},
      {ERROR_BADKEY, "The configuration registry key is invalid."},
      {ERROR_CANTOPEN, "The configuration registry key could not be opened."},
      {ERROR_CANTREAD, "The configuration registry key could not be read."},
      {ERROR_CANTWRITE, "The configuration registry key could not be written."},
      {ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion."},
      {ERROR_DLL_INIT_FAILED, "A dynamic link library (DLL) initialization routine failed."},
      {ERROR_MAPPED_ALIGNMENT, "The base address or the file offset specified does not have the proper alignment."},
      {ERROR_USER_MAPPED_FILE, "The requested operation cannot be performed on a file with a user-mapped section open."},
      {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
      {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
      {ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section."},
      {ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file."},
      {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
      {ERROR_RESOURCE_LANG_NOT_FOUND, "The specified resource language ID cannot be found in the image file."},
      // HRESULTs of their own (those of Win32 codes, 0x8007xxxx, use the code's text).
      {0x80004001u, "Not implemented"},
      {0x80004002u, "No such interface supported"},
      {0x80004003u, "Invalid pointer"},
      {0x80004004u, "Operation aborted"},
      {0x80004005u, "Unspecified error"},
      {0x8000FFFFu, "Catastrophic failure"},
      {0x80040110u, "Class does not support aggregation (or class object is remote)"},
      {0x80040111u, "ClassFactory cannot supply requested class"},
      {0x80040154u, "Class not registered"},
      {0x800401F3u, "Invalid class string"},
      {0x80020003u, "Member not found."},
      {0x80020005u, "Type mismatch."},
      {0x80020006u, "Unknown name."},
      {0x80020009u, "Exception occurred."},
      {0x8002000Eu, "Invalid number of parameters."},
  };
  return *texts;
}

struct Insert {
  std::string format = "%s";  // printf form of the insert
};

// The printf conversion of an insert's "!...!" form decides how its argument is read.
enum class ArgKind { Pointer, Int, Int64, Double };

// Decides by the last character, then by a 64-bit size prefix: "%.2f" is Double, "%I64d" is Int64,
// "%08X" is Int. The format must not be empty; Expand ensures that by starting each one with "%".
ArgKind KindOf(const std::string& format) {
  char conversion = format.back();
  if (conversion == 's' || conversion == 'S' || conversion == 'p') return ArgKind::Pointer;
  if (conversion == 'e' || conversion == 'E' || conversion == 'f' || conversion == 'g' || conversion == 'G')
    return ArgKind::Double;
  if (format.find("I64") != std::string::npos || format.find("ll") != std::string::npos) return ArgKind::Int64;
  return ArgKind::Int;
}

std::string Render(const std::string& format, ArgKind kind, DWORD_PTR raw, double real) {
  std::string printfFormat = format;
  // Turns the Windows size prefix into the standard one, "%I64u" into "%llu". The loop ends
  // because the replacement holds no "I64".
  for (size_t at; (at = printfFormat.find("I64")) != std::string::npos;) printfFormat.replace(at, 3, "ll");
  switch (kind) {
    case ArgKind::Pointer: {
      // A null string skips formatting altogether, so a width such as "%-10s" is not applied to
      // it.
      if (format.back() == 's' && !raw) return "(null)";
      return WinFormat(printfFormat.c_str(), reinterpret_cast<const char*>(raw));
    }
    case ArgKind::Double: return WinFormat(printfFormat.c_str(), real);
    case ArgKind::Int64: return WinFormat(printfFormat.c_str(), static_cast<long long>(raw));
    case ArgKind::Int: return WinFormat(printfFormat.c_str(), static_cast<int>(raw));
  }
  return {};
}

// Expands a message; false (with the last error set) for a bad insert.
bool Expand(const std::string& message, DWORD flags, va_list* arguments, std::string& out) {
  const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  const bool array = flags & FORMAT_MESSAGE_ARGUMENT_ARRAY;
  // First pass: the inserts used and their forms, so a va_list can be read in order.
  std::vector<Insert> inserts(100);
  // The highest insert number seen, which is also how many arguments get read. Numbers start at 1,
  // so slot 0 of inserts and of values stays unused.
  int highest = 0;
  // Stops one short of the end, because a lone "%" there has nothing after it and is plain text.
  for (size_t i = 0; i + 1 < message.size(); ++i) {
    if (message[i] != '%') continue;
    size_t j = i + 1;
    int number = 0;
    // Takes a further digit only while the number is below 10, which caps it at 99 and keeps it
    // inside the 100 slots. "%123" is therefore insert 12 followed by the text "3".
    while (j < message.size() && isdigit(static_cast<unsigned char>(message[j])) && number < 10)
      number = number * 10 + (message[j++] - '0');
    // Not an insert: the character after "%" is skipped with it, so that "%%1" is not taken for
    // insert 1. "%0" does not stop this pass, so inserts after it still count.
    if (number == 0) {
      ++i;
      continue;
    }
    if (j < message.size() && message[j] == '!') {
      size_t end = message.find('!', j + 1);
      // "%1!08X!" gives "%08X". Without a closing "!" the default form stays and the "!" is
      // ordinary text.
      if (end != std::string::npos) inserts[number].format = "%" + message.substr(j + 1, end - j - 1);
    }
    if (number > highest) highest = number;
    i = j - 1;
  }
  std::vector<std::string> values(highest + 1);
  // Arguments are touched only if an insert needs them, so a null list is fine for a message
  // without inserts or with FORMAT_MESSAGE_IGNORE_INSERTS.
  if (!ignoreInserts && highest > 0) {
    if (!arguments) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    const DWORD_PTR* list = array ? reinterpret_cast<const DWORD_PTR*>(arguments) : nullptr;
    va_list copy;
    // Reading goes through a copy, which leaves the caller's va_list where it was. The va_end
    // below has to stay under the same condition.
    if (!array) va_copy(copy, *arguments);
    // Numbers the message skips are read too, as pointers by default, because a va_list can only
    // be walked from its start. Reading an argument with the wrong kind would also misplace the
    // ones after it.
    for (int n = 1; n <= highest; ++n) {
      ArgKind kind = KindOf(inserts[n].format);
      DWORD_PTR raw = 0;
      double real = 0;
      if (array) {
        raw = list[n - 1];
        // The array slot holds the bits of the double, so they are copied, not converted from an
        // integer.
        if (kind == ArgKind::Double) memcpy(&real, &raw, sizeof real);
      } else if (kind == ArgKind::Double) {
        real = va_arg(copy, double);
      } else if (kind == ArgKind::Pointer) {
        raw = reinterpret_cast<DWORD_PTR>(va_arg(copy, const void*));
      } else if (kind == ArgKind::Int64) {
        raw = static_cast<DWORD_PTR>(va_arg(copy, long long));
      } else {
        // Going through unsigned avoids sign extension: -1 is kept as 0xFFFFFFFF, and the cast to
        // int in Render turns it back into -1.
        raw = static_cast<DWORD_PTR>(static_cast<unsigned>(va_arg(copy, int)));
      }
      values[n] = Render(inserts[n].format, kind, raw, real);
    }
    if (!array) va_end(copy);
  }
  // Only the full mask value has an effect; other widths leave the text as it is.
  const bool noBreaks = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK;
  out.clear();
  for (size_t i = 0; i < message.size(); ++i) {
    char c = message[i];
    if (c != '%' || i + 1 >= message.size()) {
      // Affects breaks written in the message itself. Those from "%n" or inside an insert's value
      // are kept.
      if (noBreaks && (c == '\r' || c == '\n')) {
        // A "\r\n" pair gives one space: the "\r" adds nothing when "\n" follows, and the "\n"
        // adds the space. "a\r\nb" becomes "a b", and a lone "\r" gets a space of its own.
        if (c == '\n' || i + 1 >= message.size() || message[i + 1] != '\n') out += ' ';
        continue;
      }
      out += c;
      continue;
    }
    char next = message[i + 1];
    if (isdigit(static_cast<unsigned char>(next))) {
      size_t j = i + 1;
      int number = 0;
      // Has to parse numbers exactly as the first pass does; that is what guarantees
      // values[number] exists.
      while (j < message.size() && isdigit(static_cast<unsigned char>(message[j])) && number < 10)
        number = number * 10 + (message[j++] - '0');
      if (number == 0) return true;  // %0: the text ends here, without a line break
      size_t end = j;
      if (j < message.size() && message[j] == '!') {
        size_t close = message.find('!', j + 1);
        // Skips the form with its closing "!", since it is already applied in the rendered value.
        if (close != std::string::npos) end = close + 1;
      }
      // With inserts ignored the sequence is copied as written, form included, so it can be
      // expanded later.
      out += ignoreInserts ? message.substr(i, end - i) : values[number];
      i = end - 1;
    } else if (next == 'n') {
      // Comes before the ignoreInserts test, so "%n" becomes a line break in either mode.
      out += "\r\n";
      ++i;
    } else if (ignoreInserts) {
      // Copies just the "%" and leaves the next character for its own turn, so "%." stays "%.".
      out += c;
    } else {
      out += next;  // %% %. %! and "% "
      ++i;
    }
  }
  return true;
}

// The text of id in the module's message table (8-bit entries as stored,
// 16-bit ones narrowed); false when the module has no table or no such id.
bool ModuleMessageText(HMODULE module, DWORD id, std::string& text) {
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCE(1), RT_MESSAGETABLE);
  if (!resource) return false;
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
  const size_t size = SizeofResource(module, resource);
  // Assembles a little-endian value byte by byte, so the offset need not be aligned. It checks no
  // bounds; callers do that first. The top byte is widened before its shift to stay clear of the
  // sign bit.
  auto read32 = [&](size_t at) {
    return static_cast<DWORD>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<DWORD>(bytes[at + 3]) << 24);
  };
  if (!bytes || size < 4) return false;
  const DWORD blocks = read32(0);
  // The table starts with a block count, then 12 bytes per block: first id, last id and offset of
  // the entries. Dividing instead of multiplying cannot overflow, and size - 4 cannot wrap after
  // the test above. A 28-byte resource can hold 2 blocks at most.
  if (blocks > (size - 4) / 12) return false;
  for (DWORD b = 0; b < blocks; ++b) {
    const DWORD low = read32(4 + 12 * b), high = read32(8 + 12 * b);
    size_t at = read32(12 + 12 * b);
    if (id < low || id > high) continue;
    // Entries vary in length, so the one for id is reached by stepping over those before it. The
    // range test above means current meets id before it can pass high.
    for (DWORD current = low;; ++current) {
      if (at + 4 > size) return false;
      const size_t length = bytes[at] | bytes[at + 1] << 8;
      const bool wide = (bytes[at + 2] | bytes[at + 3] << 8) & 1;
      // The length includes the 4-byte entry header, so a smaller one is malformed, as is an entry
      // running past the resource.
      if (length < 4 || at + length > size) return false;
      if (current == id) {
        text.clear();
        for (size_t i = at + 4; i < at + length; i += wide ? 2 : 1) {
          // An odd last byte of a 16-bit text counts as a terminator instead of being paired with
          // a byte beyond the entry.
          const unsigned value = wide ? (i + 1 < at + length ? bytes[i] | bytes[i + 1] << 8 : 0) : bytes[i];
          if (value == 0) break;
          // 0x00E9 is kept as the byte E9, while 0x20AC does not fit in one byte and becomes "?".
          text += static_cast<char>(value < 0x100 ? value : '?');
        }
        return true;
      }
      at += length;
    }
  }
  return false;
}

}  // namespace

// The returned pointer stays valid until the next successful lookup on the same thread, so callers
// that keep the text must copy it.
const char* SystemMessageText(DWORD code) {
  static thread_local std::string text;
  const auto& texts = SystemTexts();
  auto it = texts.find(code);
  // The full code is tried first, then a wrapped Win32 code: 0x80070005 is looked up as 5, "Access
  // is denied."
  if (it == texts.end() && (code & 0xFFFF0000u) == 0x80070000u) it = texts.find(code & 0xFFFFu);
  if (it == texts.end()) return nullptr;
  text = std::string(it->second) + "\r\n";
  return text.c_str();
}

}  // namespace yrel::platform

// Sources are tried in a fixed order: string, module, system. A string source wins over the other
// flags, and the language id is ignored.
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD, LPSTR buffer, DWORD size,
                     va_list* arguments) {
  using namespace yrel::platform;
  std::string message;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    message = static_cast<const char*>(source);
  } else if ((flags & FORMAT_MESSAGE_FROM_HMODULE) &&
             ModuleMessageText(static_cast<HMODULE>(const_cast<void*>(source)), messageId, message)) {
    // the module's own text
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    // Also reached when a module was asked first but had no text for the id.
    const char* text = SystemMessageText(messageId);
    if (!text) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    message = text;
  } else {
    // A module asked alone without success lacks the message; with no source flag at all the call
    // itself is wrong.
    SetLastError(flags & FORMAT_MESSAGE_FROM_HMODULE ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text;
  if (!Expand(message, flags, arguments, text)) return 0;
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // In this mode size is a minimum for the block: a 10-character text takes 11 bytes with size 0
    // and 64 bytes with size 64.
    const size_t bytes = text.size() + 1 > size ? text.size() + 1 : size;
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
    if (!block) return 0;
    memcpy(block, text.c_str(), text.size() + 1);
    *reinterpret_cast<LPSTR*>(buffer) = block;
    return static_cast<DWORD>(text.size());
  }
  // The NUL needs room too, so a 10-character text requires a size of 11. Nothing is written when
  // it does not fit.
  if (!buffer || size < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}
