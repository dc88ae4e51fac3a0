#pragma once
// COpenGlLibrary: owns the run-time loaded OpenGL and GLU modules and the
// table of their entry points; nothing links OpenGL.
//
// Owner: the OpenGL render window, which derives from it and is the only code
// that builds and destroys one. No lock: Load, Unload, destruction and calls
// through the table must not overlap. Destruction unloads.
#include <cstddef>

#include "dataserver/foundation/OpenGlEntryNames.h"
#include "platform/base/Module.h"

class COpenGlLibrary {
 public:
  // Slots of the entry-point table, group by group.
  static constexpr std::size_t kCoreFirst = 0;
  static constexpr std::size_t kExtensionFirst = kCoreFirst + kOpenGlCoreCount;
  static constexpr std::size_t kGluFirst = kExtensionFirst + kOpenGlExtensionCount;
  static constexpr std::size_t kWglFirst = kGluFirst + kGluCount;
  static constexpr std::size_t kUseFontFirst = kWglFirst + kWglCount;        // wglUseFontBitmaps, wglUseFontOutlines
  static constexpr std::size_t kUseFontAFirst = kUseFontFirst + 2;           // wglUseFontBitmapsA, wglUseFontOutlinesA
  static constexpr std::size_t kWindowSystemFirst = kUseFontAFirst + 2;
  static constexpr std::size_t kEntryCount = kWindowSystemFirst + kWindowSystemCount;
  static constexpr std::size_t kProcAddressSlot = kWglFirst + 4;

  COpenGlLibrary();
  // Not virtual: only ever destroyed as part of the render window.
  ~COpenGlLibrary();
  COpenGlLibrary(const COpenGlLibrary&) = delete;
  COpenGlLibrary& operator=(const COpenGlLibrary&) = delete;

  virtual BOOL PresentFrame();

  // Loads the first pair that is present, releasing any pair held before.
  // TRUE with the table filled; FALSE after Unload.
  BOOL Load();
  void Unload();
  void ResetEntryPoints();

  bool IsLoaded() const { return m_hGl != nullptr; }
  HMODULE GlModule() const { return m_hGl; }
  HMODULE GluModule() const { return m_hGlu; }
  HMODULE GdiModule() const { return m_hGdi; }
  BOOL IsMesa() const { return m_bMesa; }
  BOOL IsOpenGlGlu() const { return m_bOpenGlGlu; }
  FARPROC Entry(std::size_t slot) const { return slot < kEntryCount ? m_entries[slot] : nullptr; }
  // The entry of a named function, or null when it is not in the table or not bound.
  FARPROC Entry(const char* name) const;

 private:
  BOOL LoadPair(const char* glName, const char* gluName);
  BOOL BindEntries();

  HMODULE m_hGl;
  HMODULE m_hGlu;
  HMODULE m_hGdi;  // not owned: looked up, never released
  BOOL m_bMesa;
  BOOL m_bOpenGlGlu;
  FARPROC m_entries[kEntryCount];
};
