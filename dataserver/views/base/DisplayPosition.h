#pragma once
// IDisplayPosition: the positions of a view's display object (the section
// x, y, z, the time point and the plane index). Each setter returns the
// previous value, so a view can put it back after a temporary change.
// Without a display the setters do nothing and everything answers 0.
//
// Ownership and threads: as IDisplayMode.
class CImageDisplay;

class IDisplayPosition {
 public:
  explicit IDisplayPosition(CImageDisplay* display = nullptr) : m_display(display) {}
  void Bind(CImageDisplay* display) { m_display = display; }

  int SetSectionX(int x);
  int SetSectionY(int y);
  int SetSectionZ(int z);
  int SetTimeIndex(int time);
  int SetPlane(int plane);
  int GetSectionX() const;
  int GetSectionY() const;
  int GetSectionZ() const;
  int GetTimeIndex() const;
  int GetPlane() const;

 private:
  CImageDisplay* m_display;
};
