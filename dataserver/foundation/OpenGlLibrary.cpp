#include "dataserver/foundation/OpenGlLibrary.h"

#include <cstring>
#include <string>

namespace {

// The Windows library names stand for the system's Mesa libraries.
struct LibraryAliases {
  LibraryAliases() {
    yrel::platform::RegisterLibraryAlias("OPENGL", "libGL.so.1");
    yrel::platform::RegisterLibraryAlias("GLU", "libGLU.so.1");
    yrel::platform::RegisterLibraryAlias("MESAGL", "libGL.so.1");
    yrel::platform::RegisterLibraryAlias("MESAGLU", "libGLU.so.1");
    yrel::platform::RegisterLibraryAlias("gdi32.dll", "libyrel_win.so");
  }
};

void EnsureAliases() { static LibraryAliases aliases; }

bool IsOptionalGlu(const char* name) {
  for (const char* optional : kGluOptionalNames)
    if (std::strcmp(optional, name) == 0) return true;
  return false;
}

}  // namespace

COpenGlLibrary::COpenGlLibrary() : m_hGl(nullptr), m_hGlu(nullptr), m_hGdi(nullptr), m_bMesa(0), m_bOpenGlGlu(0) {
  ResetEntryPoints();
}

COpenGlLibrary::~COpenGlLibrary() { Unload(); }

BOOL COpenGlLibrary::PresentFrame() { return FALSE; }

void COpenGlLibrary::ResetEntryPoints() {
  for (FARPROC& entry : m_entries) entry = nullptr;
}

void COpenGlLibrary::Unload() {
  // The utility library goes first, the library it builds on last.
  if (m_hGlu) FreeLibrary(m_hGlu);
  if (m_hGl) FreeLibrary(m_hGl);
  m_hGl = nullptr;
  m_hGlu = nullptr;
  m_hGdi = nullptr;
  ResetEntryPoints();
}

BOOL COpenGlLibrary::Load() {
  EnsureAliases();
  static const char* const kPairs[][2] = {{"OPENGL32", "GLU32"}, {"OPENGL", "GLU"}, {"MESAGL", "MESAGLU"}};
  for (const auto& pair : kPairs)
    if (LoadPair(pair[0], pair[1])) return TRUE;
  return FALSE;
}

BOOL COpenGlLibrary::LoadPair(const char* glName, const char* gluName) {
  Unload();
  m_bMesa = std::strcmp(glName, "MESAGL") == 0;
  m_bOpenGlGlu = std::strcmp(glName, "OPENGL") == 0;
  m_hGl = LoadLibraryA(glName);
  if (m_hGl) m_hGlu = LoadLibraryA(gluName);
  m_hGdi = GetModuleHandleA("gdi32.dll");
  if (!m_hGl || !m_hGlu || !BindEntries()) {
    Unload();
    return FALSE;
  }
  return TRUE;
}

BOOL COpenGlLibrary::BindEntries() {
  for (std::size_t i = 0; i < kOpenGlCoreCount; ++i)
    if (!(m_entries[kCoreFirst + i] = GetProcAddress(m_hGl, kOpenGlCoreNames[i]))) return FALSE;
  for (std::size_t i = 0; i < kGluCount; ++i) {
    m_entries[kGluFirst + i] = GetProcAddress(m_hGlu, kGluNames[i]);
    if (!m_entries[kGluFirst + i] && !IsOptionalGlu(kGluNames[i])) return FALSE;
  }
  // The window-system group is bound where the module has it; on this system
  // the render window reaches GLX instead, and only the procedure-address
  // entry has a GLX stand-in.
  for (std::size_t i = 0; i < kWglCount; ++i) m_entries[kWglFirst + i] = GetProcAddress(m_hGl, kWglNames[i]);
  if (!m_entries[kProcAddressSlot]) m_entries[kProcAddressSlot] = GetProcAddress(m_hGl, "glXGetProcAddressARB");
  m_entries[kUseFontAFirst] = GetProcAddress(m_hGl, "wglUseFontBitmapsA");
  m_entries[kUseFontAFirst + 1] = GetProcAddress(m_hGl, "wglUseFontOutlinesA");
  m_entries[kUseFontFirst] = m_entries[kUseFontAFirst];
  m_entries[kUseFontFirst + 1] = m_entries[kUseFontAFirst + 1];
  const bool fromGl = m_bMesa || m_bOpenGlGlu;
  for (std::size_t i = 0; i < kWindowSystemCount; ++i) {
    if (fromGl) {
      std::string name = std::string("wgl") + kWindowSystemNames[i];
      m_entries[kWindowSystemFirst + i] = GetProcAddress(m_hGl, name.c_str());
    } else if (m_hGdi) {
      m_entries[kWindowSystemFirst + i] = GetProcAddress(m_hGdi, kWindowSystemNames[i]);
    }
  }
  return TRUE;
}

FARPROC COpenGlLibrary::Entry(const char* name) const {
  auto find = [&](const char* const* names, std::size_t count, std::size_t first) -> FARPROC {
    for (std::size_t i = 0; i < count; ++i)
      if (std::strcmp(names[i], name) == 0) return m_entries[first + i];
    return nullptr;
  };
  if (FARPROC entry = find(kOpenGlCoreNames, kOpenGlCoreCount, kCoreFirst)) return entry;
  if (FARPROC entry = find(kGluNames, kGluCount, kGluFirst)) return entry;
  if (FARPROC entry = find(kWglNames, kWglCount, kWglFirst)) return entry;
  return find(kWindowSystemNames, kWindowSystemCount, kWindowSystemFirst);
}
