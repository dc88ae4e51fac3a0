#pragma once
// Making a pane of an analysis view: a visible child window of the view
// (empty rectangle, the view's document in the creation context), added to
// the document's views, then its first update. Null when it cannot be made
// (the pane object is deleted then).
#include <new>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/views/base/RecordingView.h"
#include "platform/win/WinUser.h"

template <class Pane>
Pane* MakeAnalysisPane(CRecordingView* view) {
  auto* pane = new (std::nothrow) Pane;
  if (!pane) return nullptr;
  CRecordingDocument* document = view->GetRecordingDocument();
  if (document) document->AddView(pane);
  CCreateContext context;
  context.m_pCurrentDoc = document;
  if (!pane->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, view, 0, &context)) {
    delete pane;
    return nullptr;
  }
  pane->OnInitialUpdate();
  return pane;
}
