#pragma once
// CRichTextDocument: the documentation text of an FCS document, edited in
// its documentation view. The text is kept plain (no formatting runs) and
// its modified flag is the document's to clear.
//
// Owner: its FCS document. Threads: the main thread.
#include "dataserver/foundation/SafeString.h"

class CRichTextDocument {
 public:
  const CSafeString& GetText() const { return m_text; }
  // FALSE when memory runs out (the text stays as it was).
  BOOL SetText(const char* text);
  BOOL AppendText(const char* text);
  BOOL IsModified() const { return m_modified; }
  void SetModified(BOOL modified) { m_modified = modified ? TRUE : FALSE; }

 private:
  CSafeString m_text;
  BOOL m_modified = FALSE;
};
