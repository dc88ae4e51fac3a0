#pragma once
// The decorations around a rendered volume, drawn through a render device:
// the twelve edges of its box (DrawFrame), the three edges at the origin
// corner as thick coloured axes (DrawAxes: x red, y blue, z green) and one
// scale per axis with ticks, value labels and a title (DrawScale), along an
// outline edge of the box. Edges behind the volume are drawn in a hidden
// pass, dimmed towards the background, before the volume; the visible ones
// and the scales in a visible pass after it.
//
// The box is (0, 0, 0)-(sizeX, sizeY, sizeZ), corner i at (i & 1 ? sizeX :
// 0, i & 2 ? sizeY : 0, i & 4 ? sizeZ : 0); the view is the scene set-up's.
// Screen space: projection x model-view with rows scaled by (w / 2, h / 2,
// 1): pixels from the viewport centre, y upwards, z the normalised depth.
//
// Free functions, called on the device's thread; nothing persists between
// calls. Each returns S_OK or the recorded error (E_INVALIDARG for missing
// pointers, the device's error for a failing device call); what was drawn
// before a failure stays drawn, and EndScene follows every BeginScene.
#include "dataserver/drawing/ScaleAxis.h"
#include "dataserver/foundation/DynArray.h"
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "interfaces/render3d/RenderDevice.h"

// 1 when the corner lies inside the box's screen outline, with *hidden 1
// when the box lies in front of it there; 0 (and *hidden 0) on the outline.
int ClassifyBoxCorner(int* hidden, const double corners[8][3], int index, const CMatrix4& m);

// The world vector that moves the middle of the edge from-to `pixels`
// pixels outwards on screen, away from the viewport centre; (0, 0, 0) for a
// viewport below 1 pixel, E_UNEXPECTED for a singular screen matrix.
HRESULT ComputeLabelOffset(double offset[3], IRenderDevice* device, const CMatrix4& m, const double* from,
                           const double* to, double pixels);

// One axis scale along from-to, its ticks pointing along offset, in the
// colour given: labels that would meet each other are thinned (a scale
// that keeps fewer than two draws nothing; two keep the first and last),
// labels meeting one in `occupied` are left out, and the drawn label
// rectangles are added to `occupied`. The scale's ticks must be computed.
HRESULT DrawAxisScale(IRenderDevice* device, const CMatrix4& m, CScaleAxis& scale, COLORREF color,
                      const double* from, const double* to, const double* offset, CDynArray<RECT>& occupied);

// The decorations the settings switch on, in the passes asked for.
// `uncalibrated`: the sizes are voxel steps (the scales show no unit).
HRESULT DrawVolumeFrame(IRenderDevice* device, const CRenderPropertyData& props, double sizeX, double sizeY,
                        double sizeZ, int uncalibrated, int drawVisible, int drawHidden, int drawScales,
                        float hiddenBlend);
