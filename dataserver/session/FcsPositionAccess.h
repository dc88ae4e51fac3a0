#pragma once
// IFcsPositionAccess: what the FCS position markers need of the image
// window they mark: a view ready for markers, the marker overlay handed
// over or taken back, the conversions between stage coordinates (metres)
// and image pixels, and burning the marks into the image's own overlay.
// The session root forwards it to the current recording document.
class CVectorOverlay;

class IFcsPositionAccess {
 public:
  virtual ~IFcsPositionAccess() = default;
  virtual int PrepareMarkerView() = 0;
  // The marks changed: the view redraws them.
  virtual int MarkersChanged() = 0;
  // The overlay shown over the image, or null to show none.
  virtual void SetMarkerOverlay(CVectorOverlay* overlay) = 0;
  // The pixel of a stage position; FALSE when it lies in no image.
  virtual int StageToImage(double* pixelX, double* pixelY, double* third, double x, double y, double z,
                           int crosshair) = 0;
  // The stage position of the view's marker position.
  virtual void ImageToStage(double* x, double* y, double* z, int crosshair) = 0;
  virtual void BurnMarkers(CVectorOverlay* overlay) = 0;
};

// The session root's part: passes every operation on to the current
// document's FCS position interface while there is one (answers 0 and does
// nothing without).
class CFcsPositionForwarder : public IFcsPositionAccess {
 public:
  void SetTarget(IFcsPositionAccess* target) { m_target = target; }
  IFcsPositionAccess* GetTarget() const { return m_target; }
  int PrepareMarkerView() override { return m_target ? m_target->PrepareMarkerView() : 0; }
  int MarkersChanged() override { return m_target ? m_target->MarkersChanged() : 0; }
  void SetMarkerOverlay(CVectorOverlay* overlay) override {
    if (m_target) m_target->SetMarkerOverlay(overlay);
  }
  int StageToImage(double* pixelX, double* pixelY, double* third, double x, double y, double z,
                   int crosshair) override {
    return m_target ? m_target->StageToImage(pixelX, pixelY, third, x, y, z, crosshair) : 0;
  }
  void ImageToStage(double* x, double* y, double* z, int crosshair) override {
    if (m_target) m_target->ImageToStage(x, y, z, crosshair);
  }
  void BurnMarkers(CVectorOverlay* overlay) override {
    if (m_target) m_target->BurnMarkers(overlay);
  }

 private:
  IFcsPositionAccess* m_target = nullptr;  // not owned
};
