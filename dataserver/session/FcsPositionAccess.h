#pragma once
// IFcsPositionAccess: what the FCS position markers need of the image
// window they mark: a view ready for markers, the marker overlay handed
// over or taken back, the conversions between stage coordinates (metres)
// and image pixels, and burning the marks into the image's own overlay.
// The session root passes it down its FCS position link.
#include "interfaces/dataserver/links/FcsPositionLink.h"

class CVectorOverlay;

class IFcsPositionAccess {
 public:
  virtual ~IFcsPositionAccess() = default;
  virtual int PrepareMarkerView() = 0;
  // The marks changed: the view redraws them.
  virtual int MarkersChanged() = 0;
  // The overlay shown over the image, or null to show none; nonzero when
  // the view took it.
  virtual int SetMarkerOverlay(CVectorOverlay* overlay) = 0;
  // The pixel of a stage position; FALSE when it lies in no image.
  virtual int StageToImage(double* pixelX, double* pixelY, double* third, double x, double y, double z,
                           int crosshair) = 0;
  // The stage position of the view's marker position.
  virtual void ImageToStage(double* x, double* y, double* z, int crosshair) = 0;
  virtual void BurnMarkers(CVectorOverlay* overlay) = 0;
};

// The session root's typed end: every operation goes down the session's
// FCS position link (to the current recording document's view) and answers
// 0, doing nothing, where the link ends.
class CFcsPositionForwarder : public IFcsPositionAccess {
 public:
  explicit CFcsPositionForwarder(IFcsPositionLink& link) : m_link(link) {}
  int PrepareMarkerView() override { return m_link.PrepareMarkerView() ? 1 : 0; }
  int MarkersChanged() override { return m_link.MarkersChanged() ? 1 : 0; }
  int SetMarkerOverlay(CVectorOverlay* overlay) override {
    return m_link.SetMarkerOverlay(reinterpret_cast<LinkWord>(overlay)) ? 1 : 0;
  }
  int StageToImage(double* pixelX, double* pixelY, double* third, double x, double y, double z,
                   int crosshair) override {
    LinkWord w[6] = {};
    LinkWordsOfDouble(x, &w[0], &w[1]);
    LinkWordsOfDouble(y, &w[2], &w[3]);
    LinkWordsOfDouble(z, &w[4], &w[5]);
    return m_link.StageToImage(reinterpret_cast<LinkWord>(pixelX), reinterpret_cast<LinkWord>(pixelY),
                               reinterpret_cast<LinkWord>(third), w[0], w[1], w[2], w[3], w[4], w[5], crosshair)
               ? 1
               : 0;
  }
  void ImageToStage(double* x, double* y, double* z, int crosshair) override {
    m_link.ImageToStage(reinterpret_cast<LinkWord>(x), reinterpret_cast<LinkWord>(y), reinterpret_cast<LinkWord>(z),
                        crosshair);
  }
  void BurnMarkers(CVectorOverlay* overlay) override { m_link.BurnMarkers(reinterpret_cast<LinkWord>(overlay)); }

 private:
  IFcsPositionLink& m_link;
};
