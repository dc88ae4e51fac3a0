/*
 * Compares two sets of render settings and reports the cheapest update that brings the display up
 * to date. Each comparison names the modes in which the difference needs a new frame and those in
 * which a redraw is enough; a mode in neither list ignores it. The findings accumulate in one
 * Analysis object, whose flags are only ever set, so the order of the comparisons does not affect
 * the result.
 */
#include "dataserver/render3d/windows/FrameChangeAnalysis.h"

#include <initializer_list>

namespace {

// Bit n stands for mode n: modes 4 and 8 give 0x10 | 0x100 = 0x110.
constexpr unsigned Modes(std::initializer_list<int> modes) {
  unsigned mask = 0;
  for (int m : modes) mask |= 1u << m;
  return mask;
}

// Collects the outcome for one render mode, held as a single bit that is tested against the mode
// masks.
class Analysis {
 public:
  // A mode outside 0 to 8 gets no bit, which also avoids an invalid shift; such a mode matches no
  // mask and only DiffersForcing can report a change for it.
  explicit Analysis(LONG mode) : bit_(mode >= 0 && mode <= 8 ? 1u << mode : 0) {}
  // A difference sets a new frame for the modes of `frame`, a redraw for
  // those of `redraw`.
  void Differs(bool differs, unsigned frame, unsigned redraw = 0) {
    if (!differs) return;
    if (bit_ & frame) change.newFrame = true;
    if (bit_ & redraw) change.redraw = true;
  }
  // For differences that invalidate the frame in whatever mode, so the mode bit is not consulted.
  void DiffersForcing(bool differs) {
    if (!differs) return;
    change.newFrame = true;
    change.force = true;
  }
  CFrameChange change;

 private:
  unsigned bit_;
};

// Exact comparison without a tolerance. Unlike a != b it is false when either value is NaN, so a
// NaN does not count as a change on every call.
bool Differ(double a, double b) { return a < b || a > b; }

}  // namespace

// a holds the applied settings and c the current ones; the mode that decides the cost is the
// current one.
CFrameChange AnalyseFrameChange(const CRenderPropertyData& a, const CRenderPropertyData& c, int channels, bool force) {
  const LONG mode = c.GetRenderMode();
  Analysis x(mode);
  x.DiffersForcing(force || a.GetRenderMode() != c.GetRenderMode() || a.GetTimeIndex() != c.GetTimeIndex());
  // Example: switching the frame on gives a new frame in mode 4 and a redraw in mode 7, and is
  // ignored in modes 0 and 1.
  x.Differs(a.GetDrawFrame() != c.GetDrawFrame() || a.GetDrawScale() != c.GetDrawScale() ||
                a.GetDrawAxes() != c.GetDrawAxes(),
            Modes({4, 8}), Modes({2, 3, 5, 6, 7}));
  x.DiffersForcing(a.GetStepX() != c.GetStepX() || a.GetStepY() != c.GetStepY() || a.GetStepZ() != c.GetStepZ() ||
                   a.GetSubsampleBySkipping() != c.GetSubsampleBySkipping());
  x.Differs(a.GetSurfaceDetailLimit() != c.GetSurfaceDetailLimit(), Modes({7}));
  x.Differs(a.GetDrawBackground() != c.GetDrawBackground(), 0, Modes({0, 1, 2}));
  x.Differs(Differ(a.GetBackgroundDistance(), c.GetBackgroundDistance()), 0, Modes({2}));
  // The two masks together cover modes 0 to 8, so a new background colour is ignored in none of
  // them.
  x.Differs(a.GetBackgroundColor() != c.GetBackgroundColor(), Modes({3, 4, 5, 8}), Modes({0, 1, 2, 6, 7}));
  x.Differs(Differ(a.GetLightAzimut(), c.GetLightAzimut()) || Differ(a.GetLightElongation(), c.GetLightElongation()),
            Modes({2, 8}), Modes({7}));
  x.Differs(Differ(a.GetLightDistance(), c.GetLightDistance()), Modes({8}), Modes({7}));
  x.Differs(Differ(a.GetBrightness(), c.GetBrightness()), Modes({3, 4, 5}), Modes({0, 1, 2}));
  x.Differs(Differ(a.GetRoughness(), c.GetRoughness()), Modes({0, 1, 2}));
  x.Differs(Differ(a.GetViewAngle(), c.GetViewAngle()) ||
                Differ(a.GetProjectionDistance(), c.GetProjectionDistance()),
            Modes({4, 8}), Modes({7}));
  x.Differs(Differ(a.GetProjectionZoom(), c.GetProjectionZoom()), 0, Modes({0, 1, 2, 3, 5, 6}));
  for (int i = 0; i < channels; ++i) {
    // Compared as true or false, so two different nonzero values are equal. This comes before the
    // skip below, so switching a channel off is still noticed.
    x.Differs((a.GetChannelEnabled(i) != 0) != (c.GetChannelEnabled(i) != 0), Modes({0, 1, 2, 3, 4, 5, 8}),
              Modes({6, 7}));
    // The other settings of a channel that is now disabled are skipped: editing them costs neither
    // a frame nor a redraw.
    if (!c.GetChannelEnabled(i)) continue;
    x.Differs(a.GetChannelColor(i) != c.GetChannelColor(i), Modes({0, 1, 2, 3, 4, 5, 8}));
    x.Differs(a.GetAmbientLightColor(i) != c.GetAmbientLightColor(i) ||
                  Differ(a.GetAmbientLightIntensity(i), c.GetAmbientLightIntensity(i)) ||
                  a.GetDirectionalLightColor(i) != c.GetDirectionalLightColor(i) ||
                  Differ(a.GetDirectionalLightIntensity(i), c.GetDirectionalLightIntensity(i)) ||
                  Differ(a.GetShininess(i), c.GetShininess(i)),
              Modes({8}), Modes({6, 7}));
    x.Differs(Differ(a.GetTransparencyAscent(i), c.GetTransparencyAscent(i)) ||
                  Differ(a.GetTransparencyOffset(i), c.GetTransparencyOffset(i)) ||
                  Differ(a.GetTransparencyMaximum(i), c.GetTransparencyMaximum(i)),
              Modes({0, 1, 2, 3, 4}));
    x.Differs(Differ(a.GetLowerThreshold(i), c.GetLowerThreshold(i)), Modes({5, 6, 7, 8}));
    // The upper threshold matters in mode 5 only, while the lower one above also invalidates modes
    // 6, 7 and 8.
    x.Differs(Differ(a.GetUpperThreshold(i), c.GetUpperThreshold(i)), Modes({5}));
  }
  x.Differs(a.GetRendererType() != c.GetRendererType(), Modes({4, 8}), Modes({7}));
  if (mode >= 2 && mode <= 8) {
    const CMatrix4& ta = a.Transformation();
    const CMatrix4& tc = c.Transformation();
    // The 16 elements are split in two: the first three columns and element (3,3) count as
    // orientation, and the top three of the last column as position. Neither sets newFrame or
    // redraw, which leaves that choice to the caller.
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 3; ++column)
        if (Differ(ta.GetElement(row, column), tc.GetElement(row, column))) x.change.orientationChanged = true;
    if (Differ(ta.GetElement(3, 3), tc.GetElement(3, 3))) x.change.orientationChanged = true;
    for (int row = 0; row < 3; ++row)
      if (Differ(ta.GetElement(row, 3), tc.GetElement(row, 3))) x.change.positionChanged = true;
  }
  return x.change;
}
