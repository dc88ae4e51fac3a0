/*
 * Draws one image in a hardware render mode and presents it, using settings and a scene that were
 * put in place beforehand. SetScene must precede the render and DropScene must wait until it has
 * stopped, because Render reads the stored pointers without a lock.
 */
#include "dataserver/render3d/windows/BitmapRenderWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/device/SurfaceScene.h"

void CBitmapRenderWindow::SetScene(IUnknown* image, CHardwareRenderWindow* display, int width, int height) {
  m_image.Attach(image);
  // This pointer and the display pointer are stored without a reference of their own, so both
  // objects must outlive the render.
  m_imageObject = image;
  m_display = display;
  m_target = RECT{0, 0, width, height};
}

void CBitmapRenderWindow::DropScene() {
  m_image.Attach(nullptr);
  m_imageObject = nullptr;
  m_display = nullptr;
}

HRESULT CBitmapRenderWindow::Render(IRenderDevice* renderer, CProgressSink* sink) {
  if (!m_imageObject) return S_OK;
  IUnknown* progress = sink ? sink->GetCallback() : nullptr;
  HRESULT hr = S_OK;
  switch (m_settings.GetRenderMode()) {
    case 4: {
      CVolumePipelineHolder pipeline;
      hr = pipeline.Render(renderer, m_settings, m_image, progress);
      // The pipeline is local to this call, so its device resources are released here while the
      // device is at hand, also after a failed render.
      pipeline.ReleaseResources(renderer, -1);
      break;
    }
    case 7: {
      CSurfaceSet surfaces;
      bool copied = false;
      if (m_display && m_display->GetWindow()) {
        copied = SUCCEEDED(surfaces.Assign(&m_display->GetSurfaces()));
        if (!copied) {
          // A failed copy is no failure of the render: its error is cleared so that the check at
          // the end does not report it, and the set is emptied before the rebuild.
          ClearRecordedError();
          surfaces.Assign(nullptr);
        }
      }
      LONG meshes = 0;
      // An empty set, as when the display has not extracted its meshes yet, would draw nothing, so
      // it counts as not copied.
      if (copied && (FAILED(surfaces.GetMeshCount(&meshes)) || meshes == 0)) copied = false;
      if (!copied) hr = surfaces.BuildFromImage(m_imageObject, progress, m_settings);
      if (SUCCEEDED(hr)) hr = surfaces.Draw(renderer, m_settings);
      // The set dies with this block, so the lists it may have made on the device are deleted
      // first, whatever Draw returned.
      surfaces.DeleteDisplayLists(renderer);
      break;
    }
    case 8:
      hr = DrawSurfaceScene(renderer, m_imageObject, progress, m_settings);
      break;
    default:
      return RecordError(E_NOTIMPL);
  }
  if (FAILED(hr)) return FAILED(GetRecordedError()) ? GetRecordedError() : RecordError(hr);
  return Present();
}
