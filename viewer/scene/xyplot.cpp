// The in-scene x-y response plot.
#include "viewer/scene/mesh.h"

int CMesh3d::DrawResponsePlot() { return 1; }
int CMesh3d::SetPlotParameters(float xMin, float xMax, float yMin, float yMax, std::string xLabel, std::string yLabel,
                               float xTick, float yTick, int xLabelEvery, int yLabelEvery, int xDigits, int yDigits,
                               int xAuto, int yAuto, std::string title) {
  return 1;
}
int CMesh3d::RoundHalfAway(float value) { return 0; }
