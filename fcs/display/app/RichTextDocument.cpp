/*
 * Marks the text as modified only after the string operation has succeeded, so a failure leaves
 * the flag alone.
 */
#include "fcs/display/app/RichTextDocument.h"

BOOL CRichTextDocument::SetText(const char* text) {
  CSafeString copy;
  if (!copy.Assign(text)) return FALSE;
  m_text = copy;
  m_modified = TRUE;
  return TRUE;
}

BOOL CRichTextDocument::AppendText(const char* text) {
  if (!m_text.Append(text)) return FALSE;
  m_modified = TRUE;
  return TRUE;
}
