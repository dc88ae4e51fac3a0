#pragma once
// The scene set-up of the hardware renderers: the render settings and the
// volume's physical size become a render device's model-view and projection
// matrices, its light, the per-channel material, the clear colour and the
// fixed-function switches.
//
// The volume fills the box (0, 0, 0)-(sizeX, sizeY, sizeZ) in world units;
// D is its diagonal. The camera looks down -z at the box centre (moved by
// the transformation's pivot, in diagonals) from ProjectionDistance * D *
// 0.5 / tan(ViewAngle / 2); the perspective's vertical opening is the view
// angle, taken as 1e-3 degrees when it is 0 and as 179 when it is 180 or
// more (the settings keep what was set).
//
// Free functions; nothing changes the settings. Each returns S_OK or the
// recorded error: E_INVALIDARG for a missing device or out pointer, the
// device's own error for a failing device call. A failure leaves the device
// as the calls before it left it. Called on the device's thread.
#include "dataserver/render3d/core/Matrix4.h"
#include "dataserver/render3d/core/RenderPropertyData.h"
#include "interfaces/render3d/RenderDevice.h"

// The view angle the set-up works with (degrees), from the stored one.
double UsableViewAngle(double degrees);

HRESULT ComputeViewMatrices(CMatrix4& modelView, CMatrix4& projection, IRenderDevice* device,
                            const CRenderPropertyData& props, double sizeX, double sizeY, double sizeZ);
// Both matrices to the device as 16 floats in column order: model-view first.
HRESULT ApplyViewMatrices(const CRenderPropertyData& props, IRenderDevice* device, double sizeX, double sizeY,
                          double sizeZ);
// *inside is 0 when a corner of the box leaves the normalised depth range
// [-0.98, 0.98], else 1.
HRESULT IsVolumeInDepthRange(int* inside, const CRenderPropertyData& props, IRenderDevice* device, double sizeX,
                             double sizeY, double sizeZ);
// Smooth shading, depth test, normalising and lighting on, blending off,
// back faces culled only when the whole box lies in the depth range, the
// light, both matrices and the background cleared.
HRESULT SetUpScene(const CRenderPropertyData& props, IRenderDevice* device, double sizeX, double sizeY, double sizeZ);
// The channel's directional and ambient colours scaled by their intensities,
// and its shininess.
HRESULT SetChannelMaterial(int channel, const CRenderPropertyData& props, IRenderDevice* device);

// Records the error of a device call that failed with hr (the device's own
// record where it keeps one) and returns it.
HRESULT RecordDeviceFailure(IRenderDevice* device, HRESULT hr);

// A matrix as the device takes it: 16 floats, column after column.
void MatrixToColumnFloats(const CMatrix4& matrix, FLOAT out[16]);
