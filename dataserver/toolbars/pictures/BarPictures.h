#pragma once
// The pictures of the image window's bar buttons, 16 x 16 each, appended to
// the table of button pictures.
#include <vector>

#include "dataserver/toolbars/pictures/ButtonPictures.h"

inline constexpr int kBarPictureSize = 16;

void AppendSelectBarPictures(std::vector<ButtonPicture>& pictures);
void AppendDisplayBarPictures(std::vector<ButtonPicture>& pictures);
void AppendRenderBarPictures(std::vector<ButtonPicture>& pictures);
// Shared by the bars with diagrams and value tables.
void AppendDiagramBarPictures(std::vector<ButtonPicture>& pictures);
void AppendMeasureBarPictures(std::vector<ButtonPicture>& pictures);
void AppendProfileBarPictures(std::vector<ButtonPicture>& pictures);
void AppendSectionBarPictures(std::vector<ButtonPicture>& pictures);
void AppendGalleryBarPictures(std::vector<ButtonPicture>& pictures);
void AppendLineBarPictures(std::vector<ButtonPicture>& pictures);
// The six line widths of the width choosers (1 to 6 pixels).
void AppendLineWidthPictures(std::vector<ButtonPicture>& pictures);
// Shared by the overlay bar and the bars with region tools.
void AppendOverlayToolPictures(std::vector<ButtonPicture>& pictures);
void AppendTopographyBarPictures(std::vector<ButtonPicture>& pictures);
void AppendHistogramBarPictures(std::vector<ButtonPicture>& pictures);
void AppendRegionBarPictures(std::vector<ButtonPicture>& pictures);
// The channel extraction strip of the spectral-region mode.
void AppendSpectralBarPictures(std::vector<ButtonPicture>& pictures);
// The player, shape and slider symbols of the display tool windows.
void AppendToolDialogPictures(std::vector<ButtonPicture>& pictures);
// The print sheet's bar.
void AppendPrintBarPictures(std::vector<ButtonPicture>& pictures);
// The session bar of the main frame.
void AppendMainBarPictures(std::vector<ButtonPicture>& pictures);
// The labels of the pseudo-3D view's angle bars (not 16 x 16).
void AppendAngleBarPictures(std::vector<ButtonPicture>& pictures);
