#pragma once
// The 3D rendering library's render properties: every setting of one
// rendered view as get/put pairs (the per-channel pairs take the channel
// index first), the view's rotation, and a copy of another object's
// settings. Setters never reject a value: they bring it into the setting's
// range. Booleans cross as VARIANT_BOOL (a put counts the low 16 bits),
// colours as COLORREF (0x00BBGGRR; a non-zero top byte names a system
// colour), angles in degrees, translations in volume diagonals.
//
// Any thread: reads of one object run side by side, a change waits for the
// readers. Every failure is recorded for the calling thread (E_INVALIDARG
// for a null out pointer or a negative channel, E_UNEXPECTED for an object
// that serves no settings, E_OUTOFMEMORY when a channel list cannot grow).
#include "platform/com/DispatchInterface.h"
#include "platform/com/VarType.h"

// A per-channel read-write property.
#define YREL_RENDER_CHANNEL_RW(M, dispid, name, type)                  \
  M(PROPGET, dispid, name, (LONG channel, RETVAL type * value))        \
  M(PROPPUT, dispid, name, (LONG channel, type value))

#define IRENDERPROPERTIES_MEMBERS(M)                                                 \
  /* 0 to 8: shadow front, back, plain; voxel transparency; accurate surface; */     \
  /* a further volume mode; texture transparency; triangle and voxel surface */      \
  YREL_DISP_RW(M, 1, RenderMode, LONG)                                               \
  /* the twelve edges of the volume's box */                                         \
  YREL_DISP_RW(M, 2, DrawFrame, VARIANT_BOOL)                                        \
  /* one axis scale per axis */                                                      \
  YREL_DISP_RW(M, 3, DrawScale, VARIANT_BOOL)                                        \
  /* the box edges at the origin as coloured axes */                                 \
  YREL_DISP_RW(M, 4, DrawAxes, VARIANT_BOOL)                                         \
  YREL_DISP_RW(M, 5, TimeIndex, LONG)                                                \
  /* every n-th sample, line and plane (at least 1) */                               \
  YREL_DISP_RW(M, 6, StepX, LONG)                                                    \
  YREL_DISP_RW(M, 7, StepY, LONG)                                                    \
  YREL_DISP_RW(M, 8, StepZ, LONG)                                                    \
  /* 0: a step block's mean; else one sample of the block */                         \
  YREL_DISP_RW(M, 9, SubsampleBySkipping, LONG)                                      \
  /* the triangle count limit of the triangle surface mode */                        \
  YREL_DISP_RW(M, 10, SurfaceDetailLimit, LONG)                                      \
  YREL_DISP_RW(M, 11, DrawBackground, VARIANT_BOOL)                                  \
  YREL_DISP_RW(M, 12, BackgroundDistance, double)                                    \
  YREL_DISP_RW(M, 13, BackgroundColor, COLORREF)                                     \
  YREL_DISP_RW(M, 14, LightAzimut, double)                                           \
  YREL_DISP_RW(M, 15, LightElongation, double)                                       \
  YREL_DISP_RW(M, 16, LightDistance, double)                                         \
  YREL_DISP_RW(M, 17, Brightness, double)                                            \
  YREL_DISP_RW(M, 18, Roughness, double)                                             \
  YREL_RENDER_CHANNEL_RW(M, 19, ChannelEnabled, VARIANT_BOOL)                        \
  YREL_RENDER_CHANNEL_RW(M, 20, ChannelColor, COLORREF)                              \
  YREL_RENDER_CHANNEL_RW(M, 21, AmbientLightColor, COLORREF)                         \
  YREL_RENDER_CHANNEL_RW(M, 22, AmbientLightIntensity, double)                       \
  YREL_RENDER_CHANNEL_RW(M, 23, DirectionalLightColor, COLORREF)                     \
  YREL_RENDER_CHANNEL_RW(M, 24, DirectionalLightIntensity, double)                   \
  YREL_RENDER_CHANNEL_RW(M, 25, Shininess, double)                                   \
  YREL_RENDER_CHANNEL_RW(M, 26, TransparencyAscent, double)                          \
  YREL_RENDER_CHANNEL_RW(M, 27, TransparencyOffset, double)                          \
  YREL_RENDER_CHANNEL_RW(M, 28, TransparencyMaximum, double)                         \
  YREL_RENDER_CHANNEL_RW(M, 29, LowerThreshold, double)                              \
  YREL_RENDER_CHANNEL_RW(M, 30, UpperThreshold, double)                              \
  /* the full vertical opening angle of the perspective */                           \
  YREL_DISP_RW(M, 31, ViewAngle, double)                                             \
  /* the camera distance factor; its put sets the zoom to 1 */                       \
  YREL_DISP_RW(M, 32, ProjectionDistance, double)                                    \
  YREL_DISP_RW(M, 33, ProjectionZoom, double)                                        \
  M(METHOD, 34, ResetTransformation, ())                                             \
  /* turns the view by degrees about (x, y, z), after its current turn */            \
  M(METHOD, 35, Rotate, (double degrees, double x, double y, double z))              \
  /* the view's turn as Rz(z) Ry(y) Rx(x) */                                         \
  M(METHOD, 36, GetRotationAngles, (double* x, double* y, double* z))                \
  /* replaces the turn, keeping the centre of rotation */                            \
  M(METHOD, 37, SetRotationAngles, (double x, double y, double z))                   \
  YREL_DISP_RW(M, 38, AutoRotate, VARIANT_BOOL)                                      \
  /* the render window's back-end 0..4 */                                            \
  YREL_DISP_RW(M, 39, RendererType, LONG)                                            \
  /* every setting of another render properties object but its translation */        \
  M(METHOD, 40, CopyFrom, (IUnknown * source))                                       \
  /* the longest per-channel list */                                                 \
  YREL_DISP_RO(M, 41, ChannelCount, LONG)

YREL_DUAL_INTERFACE(IRenderProperties, IDispatch, IRENDERPROPERTIES_MEMBERS, 0xD9C232F0, 0x22A9, 0x468C, 0xA1, 0x3A,
                    0xC5, 0x86, 0x2A, 0xFC, 0x45, 0x17);
