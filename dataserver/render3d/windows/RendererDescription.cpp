/*
 * Makes a hardware render window without a parent just to ask it for one text, and turns the
 * answer, or the starting text when there is none, into a BSTR.
 */
#include "dataserver/render3d/windows/RendererDescription.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"

HRESULT DescribeRenderer(LONG kind, RendererText which, BSTR* text) {
  if (!text) return RecordError(E_INVALIDARG);
  *text = nullptr;
  CSafeString result;
  if (which == RendererText::kName && !result.LoadTableString(kTextNotSupported)) return RecordOutOfMemory();
  ClearRecordedError();
  auto* window = new (std::nothrow) CHardwareRenderWindow;
  if (!window) return RecordOutOfMemory();
  CSafeString answer;
  HRESULT hr = window->SetRendererKind(kind);
  if (SUCCEEDED(hr)) hr = window->Create(nullptr, 0);
  if (SUCCEEDED(hr)) {
    switch (which) {
      case RendererText::kName:
        // Name and report are asked only when OpenGL or a back end is there; the version is asked
        // without this test.
        hr = window->HasOpenGl() || window->HasBackEnd() ? window->GetRendererName(&answer) : E_FAIL;
        break;
      case RendererText::kVersion:
        hr = window->GetRendererVersion(&answer);
        break;
      case RendererText::kCapabilities:
        hr = window->HasOpenGl() || window->HasBackEnd() ? window->GetCapabilityReport(&answer) : E_FAIL;
        break;
    }
  }
  if (SUCCEEDED(hr) && !answer.IsEmpty()) result = answer;
  window->Destroy();
  window->Release();
  // A kind that cannot be made is an answer, not a failure, so what the attempt recorded must not
  // reach the caller.
  ClearRecordedError();
  *text = reinterpret_cast<BSTR>(result.AllocSysString());
  return *text ? S_OK : RecordOutOfMemory();
}
