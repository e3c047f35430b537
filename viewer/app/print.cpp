// One printed page of the view: the picture rendered offscreen at the
// page's resolution, scaled to fit the page whole and centred on it.
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/prntbase.h>

#include "mainfrm.h"
#include "media.h"
#include "print_layout.h"
#include "view.h"

namespace {
PrintPlacement g_lastPlacement;
}  // namespace

const PrintPlacement& LastPrintPlacement() { return g_lastPlacement; }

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
  wxSize size;
  pelix::PrintImageSize(view.x, view.y, pw, ph, IsPreview(), size.x, size.y);
  wxImage image;
  // A view without area, or an offscreen target that cannot be made,
  // prints an empty page.
  if (size.x <= 0 || !canvas->RenderOffscreen(size.x, size.y, image)) return true;
  const pelix::PixelRect dest = pelix::PrintDestination(size.x, size.y, pw, ph);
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
