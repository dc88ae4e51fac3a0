#pragma once
// Enumerations of the diagram and table classes.

enum enumPlotwerkGraph {
  ePlotwerkGraphStyleRectangle = 0,
  ePlotwerkGraphStylePoint = 1,
  ePlotwerkGraphStyleBox = 2,
  ePlotwerkGraphStyleStar = 3,
  ePlotwerkGraphStyleDiagonalCross = 4,
  ePlotwerkGraphStyleOrthogonalCross = 5,
  ePlotwerkGraphStyleTriangleUp = 6,
  ePlotwerkGraphStyleTriangleDown = 7,
  ePlotwerkGraphStyleBeamI = 8,
  ePlotwerkGraphStyleBeamH = 9,
};

enum enumPlotwerkAutoScaleMode {
  ePlotwerkScaleFixed = 0,
  ePlotwerkScaleAuto = 1,
  ePlotwerkScaleAutoExceed = 2,
};

enum enumYrelTableTextAlign {
  eYrelTableTextAlignLeftTop = 0,
  eYrelTableTextAlignLeftCenter = 1,
  eYrelTableTextAlignLeftBottom = 2,
  eYrelTableTextAlignCenterTop = 3,
  eYrelTableTextAlignCenterCenter = 4,
  eYrelTableTextAlignCenterBottom = 5,
  eYrelTableTextAlignRigthTop = 6,
  eYrelTableTextAlignRigthCenter = 7,
  eYrelTableTextAlignRigthBottom = 8,
};

enum enumYrelTableColumnArrangeMode {
  eYrelTableColumnArrangeFixed = 0,
  eYrelTableColumnArrangeFree = 1,
  eYrelTableColumnArrangeFit = 2,
};
