// One printed page of the view: the picture rendered offscreen at the
// page's resolution, scaled to fit the page whole and centred on it.
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/prntbase.h>

#include "mainfrm.h"
#include "media.h"
#include "view.h"

namespace {
PrintPlacement g_lastPlacement;
}  // namespace

const PrintPlacement& LastPrintPlacement() { return g_lastPlacement; }

wxSize PrintImageSize(int viewW, int viewH, int pageW, int pageH, bool preview) {
  if (viewW <= 0 || viewH <= 0) return wxSize(0, 0);
  if (preview) return wxSize(viewW, viewH);
  if (pageW <= 0 || pageH <= 0) return wxSize(0, 0);
  const double r = static_cast<double>(viewH) / viewW;
  long long w, h;
  if (pageH > pageW * r) {
    w = pageW;
    h = static_cast<long long>(pageW * r);
  } else {
    w = static_cast<long long>(pageH / r);
    h = pageH;
  }
  while (w * h > 20000000LL) {
    w /= 2;
    h /= 2;
  }
  if (w <= 0 || h <= 0) return wxSize(0, 0);
  return wxSize(static_cast<int>(w), static_cast<int>(h));
}

wxRect PrintDestination(int imageW, int imageH, int pageW, int pageH) {
  if (imageW <= 0 || imageH <= 0 || pageW <= 0 || pageH <= 0) return wxRect();
  // Fitted by the same test that sized the picture, so the whole picture
  // is on the page.
  const double r = static_cast<double>(imageH) / imageW;
  int dw, dh;
  if (pageH > pageW * r) {
    dw = pageW;
    dh = static_cast<int>(pageW * r);
  } else {
    dw = static_cast<int>(pageH / r);
    dh = pageH;
  }
  return wxRect((pageW - dw) / 2, (pageH - dh) / 2, dw, dh);
}

CMirvakPrintout::CMirvakPrintout(CMirvakView* view) : wxPrintout("Pelix"), m_pView(view) {}

void CMirvakPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CMirvakPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || page != 1) return false;
  g_lastPlacement = PrintPlacement();
  CMirvakCanvas* canvas = m_pView ? m_pView->GetCanvas() : nullptr;
  int pw = 0, ph = 0;
  GetPageSizePixels(&pw, &ph);
  g_lastPlacement.preview = IsPreview();
  g_lastPlacement.pageWidth = pw;
  g_lastPlacement.pageHeight = ph;
  if (!canvas) return true;  // an empty page
  const wxSize view = canvas->PixelSize();
  const wxSize size = PrintImageSize(view.x, view.y, pw, ph, IsPreview());
  wxImage image;
  // A view without area, or an offscreen target that cannot be made,
  // prints an empty page.
  if (size.x <= 0 || !canvas->RenderOffscreen(size.x, size.y, image)) return true;
  const wxRect dest = PrintDestination(size.x, size.y, pw, ph);
  // Logical units = page pixels, whatever the device (printer or preview).
  FitThisSizeToPage(wxSize(pw, ph));
  double sx = 1, sy = 1;
  dc->GetUserScale(&sx, &sy);
  const double kx = static_cast<double>(dest.width) / size.x, ky = static_cast<double>(dest.height) / size.y;
  dc->SetUserScale(sx * kx, sy * ky);
  dc->DrawBitmap(wxBitmap(image), static_cast<wxCoord>(dest.x / kx), static_cast<wxCoord>(dest.y / ky), false);
  dc->SetUserScale(sx, sy);
  g_lastPlacement.drawn = true;
  g_lastPlacement.imageWidth = size.x;
  g_lastPlacement.imageHeight = size.y;
  g_lastPlacement.x = dest.x;
  g_lastPlacement.y = dest.y;
  g_lastPlacement.width = dest.width;
  g_lastPlacement.height = dest.height;
  return true;
}

bool PrintViewToFile(CMirvakView* view, const std::string& path) {
  if (!view || !view->GetCanvas()) return false;
  wxPrintData data;
  data.SetPrintMode(wxPRINT_MODE_FILE);
  data.SetFilename(wxString::FromUTF8(path));
  data.SetOrientation(wxPORTRAIT);
  data.SetPaperId(wxPAPER_A4);
  wxPrintDialogData dialogData(data);
  dialogData.SetMinPage(1);
  dialogData.SetMaxPage(1);
  dialogData.SetFromPage(1);
  dialogData.SetToPage(1);
  wxPrinter printer(&dialogData);
  CMirvakPrintout printout(view);
  return printer.Print(GetMainFrame(), &printout, false);
}
