/*
 * Titles the print sheet's document on construction, with a literal if the string cannot be
 * loaded, and keeps the pointer to its session root.
 */
#include "dataserver/views/print/PrintDocument.h"

#include "dataserver/foundation/SafeString.h"
#include "dataserver/views/print/PrintStrings.h"

IMPLEMENT_DYNCREATE(CPrintDocument, CDocument)

CPrintDocument::CPrintDocument() {
  CSafeString title;
  SetTitle(title.LoadString(print_strings::kPrintTitle) ? static_cast<const char*>(title) : "Print");
}

BOOL CPrintDocument::SetOwner(CDarvoSessionRoot* owner) {
  m_owner = owner;
  return TRUE;
}
