#pragma once
// Making a pane of an analysis view: a visible child window of the view in
// `area` (empty by default), with the view's document in the creation
// context, added to the document's views; an owner given is set before the
// window is made. Null when it cannot be made (the pane object is deleted
// then). MakeAnalysisPane also gives the pane its first update.
#include <cstddef>
#include <new>
#include <type_traits>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/views/base/RecordingView.h"
#include "platform/win/WinUser.h"

template <class Pane, class Owner = std::nullptr_t>
Pane* CreateAnalysisPane(CRecordingView* view, const RECT& area = RECT{0, 0, 0, 0}, Owner owner = nullptr) {
  auto* pane = new (std::nothrow) Pane;
  if (!pane) return nullptr;
  CRecordingDocument* document = view->GetRecordingDocument();
  if (document) document->AddView(pane);
  CCreateContext context;
  context.m_pCurrentDoc = document;
  if constexpr (!std::is_same_v<Owner, std::nullptr_t>) pane->SetOwner(owner);
  if (!pane->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, area, view, 0, &context)) {
    delete pane;
    return nullptr;
  }
  return pane;
}

template <class Pane>
Pane* MakeAnalysisPane(CRecordingView* view) {
  Pane* pane = CreateAnalysisPane<Pane>(view);
  if (pane) pane->OnInitialUpdate();
  return pane;
}
