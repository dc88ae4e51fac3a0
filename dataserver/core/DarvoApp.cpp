/*
 * Publishes the application object through one atomic pointer and passes boxes, texts and profile
 * access on to the platform. A text from another thread travels as a raw pointer in a posted
 * message: once the post succeeds it belongs to OnPostedText, which shows and deletes it, and
 * otherwise PostTextToMainFrame deletes it itself. The caller must not touch the text after
 * handing it over.
 */
#include "dataserver/core/DarvoApp.h"

#include <atomic>
#include <cstdio>

#include "platform/base/ThreadObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {
std::atomic<CDarvoApp*> g_current{nullptr};
}

CDarvoApp::CDarvoApp() : m_mainThreadId(GetCurrentThreadId()) { g_current.store(this); }

CDarvoApp::~CDarvoApp() {
  CDarvoApp* self = this;
  // Clears the pointer only while it still names this object, so a newer one stays current. The
  // exchange overwrites its first argument on failure, hence the local copy.
  g_current.compare_exchange_strong(self, nullptr);
}

CDarvoApp* CDarvoApp::Current() { return g_current.load(); }

int CDarvoApp::DoMessageBox(const char* text, UINT type, UINT helpId) {
  (void)helpId;
  // The UI service shows a worker's box on the main thread and waits for it.
  return MessageBoxA(m_hostMainWindow, text, m_caption.empty() ? nullptr : m_caption.c_str(), type);
}

void CDarvoApp::PostTextToMainFrame(char* text) {
  if (!text) return;
  if (m_mainFrame && IsWindow(m_mainFrame) &&
      PostMessageA(m_mainFrame, kPostedTextMessage, 0, reinterpret_cast<LPARAM>(text)))
    return;
  // Nobody will show it: keep it in the log rather than lose it.
  std::fprintf(stderr, "message: %s\n", text);
  delete[] text;
}

bool CDarvoApp::GetProfileString(const char* section, const char* entry, const char* defaultValue,
                                 CSafeString& value) {
  // Both names are needed to locate the profile, and a null default becomes an empty text.
  if (m_profile.company.empty() || m_profile.application.empty()) {
    value.Assign(defaultValue ? defaultValue : "");
    return false;
  }
  std::string text = yrel::platform::GetProfileString(m_profile, section, entry, defaultValue);
  return value.Assign(text.c_str(), static_cast<int>(text.size())) != 0;
}

BOOL CDarvoApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (m_profile.company.empty() || m_profile.application.empty()) return FALSE;
  return yrel::platform::WriteProfileString(m_profile, section, entry, value);
}

LRESULT OnPostedText(LPARAM lParam) {
  char* text = reinterpret_cast<char*>(lParam);
  if (!text) return 0;
  if (CDarvoApp* app = CDarvoApp::Current())
    app->DoMessageBox(text, MB_OK, 0);
  else
    std::fprintf(stderr, "message: %s\n", text);
  // Deleted only now, because the box reads the text until it is answered.
  delete[] text;
  return 0;
}
