// The member detail view without its window: the layout of its eight panels,
// the three load-stage history plots (lower band), the section sketch and
// the four through-depth profiles of one member (upper band), the hover
// read-out and the clipboard text of a plot.
//
// Lower band (60 % of the height): plots Three, One and Two from the left,
// each plot drawn in a square of two thirds of the panel height about the
// panel's centre. Upper band: the member sketch and the ex, ey, gxy and vc
// profiles, five panels of equal width. A plot is drawn once its series is
// ready; until then its panel reads "Loading Data". Every coordinate is
// truncated toward zero before it reaches the canvas.
#pragma once
#include <string>
#include <vector>

#include "viewer/data/plot_records.h"
#include "viewer/plots/plot_canvas.h"
#include "viewer/plots/plot_scale.h"

class CHistoryPlots;
class CMesh3dData;

struct CRectI {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
  bool operator==(const CRectI& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Panels of the view, in the order of m_rcPanel.
enum DetailPanel { kPanelPlotOne, kPanelPlotTwo, kPanelPlotThree, kPanelSketch, kPanelEx, kPanelEy, kPanelGxy,
                   kPanelVc, kPanelCount };

// The hover read-out of a plot: its text and the rounded box behind it.
struct CReadout {
  int plot = 0;  // 1-3
  std::string text;
  CRectI box;
  int text_x = 0, text_y = 0;  // bottom-left corner of the text
};

// What one plot panel needs: the plot's state and a copy of its table.
struct CPlotPanelData {
  int preset = 9;
  bool ready = false;
  CPlotData definition;
  std::vector<CPlotRow> rows;
  int first_stage = 1;  // the model's first stage number (row 0)
};

class CDetailDrawing {
 public:
  CDetailDrawing();

  // Client width and height in pixels: the panels and the plot squares.
  void Layout(int width, int height);
  // The whole view of the plots' owner and its model (null: nothing drawn).
  void Draw(CPlotCanvas& dc, const CHistoryPlots& plots, CMesh3dData* model, int width, int height);
  // One history plot in plot area k (0-2) with the detail stage range.
  void DrawPlot(CPlotCanvas& dc, int k, const CPlotPanelData& data, int detail_first, int detail_stage);
  // The sketch and the profiles of the plots' member at the loaded stage.
  void DrawUpperPanels(CPlotCanvas& dc, const CHistoryPlots& plots, const CMesh3dData& model);
  // Takes plot k's state and table from the model under the table lock.
  static CPlotPanelData PanelData(const CHistoryPlots& plots, const CMesh3dData& model, int k);

  // The read-out at a client point inside a plot area, and its drawing.
  bool Readout(int mx, int my, CPlotCanvas& measure, CReadout& out) const;
  static void DrawReadout(CPlotCanvas& dc, const CReadout& r);
  // The plot whose area holds the point (1-3), or 0.
  int PlotAt(int mx, int my) const;
  // The clipboard text of plot k (1-3): one "%f \t %f \n" line per row.
  static std::string ClipboardText(int k, const CPlotPanelData& data);

  float m_rcPlot[3][4];      // left, top, right, bottom of each plot area
  float m_AxisWindow[3][4];  // x min, x max, y min, y max of the last paint
  CRectI m_rcClient;
  CRectI m_rcPanel[kPanelCount];
  bool m_bReadoutShown = false;
  bool m_bDialogPlaced = false;
};
