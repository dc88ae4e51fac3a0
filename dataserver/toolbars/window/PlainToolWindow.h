#pragma once
// CPlainToolWindow: a tool window of the image window whose controls are not
// built yet: a captioned modeless window from its own template that follows
// the show conditions of every tool window.
//
// Owned by the image window's bar set; UI thread only.
#include <string>

#include "dataserver/dialogs/ImageToolDialog.h"

class CPlainToolWindow : public CImageToolDialog {
 public:
  CPlainToolWindow(UINT templateId, const char* caption) : m_template(templateId), m_caption(caption) {}
  ~CPlainToolWindow() override;

  // The window from the template (entered on first use); FALSE when it
  // exists already or without owner.
  BOOL Create(CWnd* owner);
  UINT GetTemplateId() const { return m_template; }
  const std::string& GetCaption() const { return m_caption; }

 private:
  UINT m_template;
  std::string m_caption;
};
