// One printed page of a view: its picture scaled to fit the page whole and
// centred on it, in portrait.
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/prntbase.h>

#include "frame_services.h"
#include "media.h"
#include "print_layout.h"
#include "view.h"

namespace {
// The outcome of the last page 1 printed or previewed. It is reset at the start of such a page,
// but a call refused for want of a DC or for its page number leaves it as it was.
PrintPlacement g_lastPlacement;
}  // namespace

const PrintPlacement& LastPrintPlacement() { return g_lastPlacement; }

void CPagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CPagePrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || page != 1) return false;
  g_lastPlacement = PrintPlacement();
  int pw = 0, ph = 0;
  GetPageSizePixels(&pw, &ph);
  g_lastPlacement.preview = IsPreview();
  g_lastPlacement.pageWidth = pw;
  g_lastPlacement.pageHeight = ph;
  const wxRect picture = PictureRect(pw, ph, IsPreview());
  if (picture.width <= 0 || picture.height <= 0) return true;  // an empty page
  const pelix::PixelRect dest = pelix::PrintDestination(picture.width, picture.height, pw, ph);
  // Logical units = page pixels, whatever the device (printer or preview);
  // then the picture's own units onto its place on the page.
  FitThisSizeToPage(wxSize(pw, ph));
  double sx = 1, sy = 1;
  dc->GetUserScale(&sx, &sy);
  const wxPoint origin = dc->GetLogicalOrigin();
  const double kx = static_cast<double>(dest.width) / picture.width;
  const double ky = static_cast<double>(dest.height) / picture.height;
  dc->SetUserScale(sx * kx, sy * ky);
  // A logical y lands at (y - origin) * scale. For a 2480 x 3100 picture on a page of 4960 x 7016,
  // ky is 2 and dest.y is 408, so an old origin of 0 becomes -204 and the picture's top lands at
  // 408.
  dc->SetLogicalOrigin(picture.x + static_cast<wxCoord>((origin.x - dest.x) / kx),
                       picture.y + static_cast<wxCoord>((origin.y - dest.y) / ky));
  const bool drawn = DrawPicture(*dc, picture);
  // Put back before drawn is tested, so the DC is left the same whether or not there was a
  // picture.
  dc->SetLogicalOrigin(origin.x, origin.y);
  dc->SetUserScale(sx, sy);
  // True all the same, because false would make wxWidgets cancel the job. The record keeps the
  // page size with drawn still false.
  if (!drawn) return true;
  g_lastPlacement.drawn = true;
  g_lastPlacement.imageWidth = picture.width;
  g_lastPlacement.imageHeight = picture.height;
  g_lastPlacement.x = dest.x;
  g_lastPlacement.y = dest.y;
  g_lastPlacement.width = dest.width;
  g_lastPlacement.height = dest.height;
  return true;
}

CMirvakPrintout::CMirvakPrintout(CMirvakView* view) : m_pView(view) {}

wxRect CMirvakPrintout::PictureRect(int pageW, int pageH, bool preview) {
  CMirvakCanvas* canvas = m_pView ? m_pView->GetCanvas() : nullptr;
  if (!canvas) return wxRect();
  // A view without area gives a zero rectangle, which OnPrintPage takes as an empty page.
  const wxSize view = canvas->PixelSize();
  int w = 0, h = 0;
  pelix::PrintImageSize(view.x, view.y, pageW, pageH, preview, w, h);
  return wxRect(0, 0, w, h);
}

bool CMirvakPrintout::DrawPicture(wxDC& dc, const wxRect& picture) {
  CMirvakCanvas* canvas = m_pView ? m_pView->GetCanvas() : nullptr;
  wxImage image;
  // An offscreen target that cannot be made prints an empty page.
  if (!canvas || !canvas->RenderOffscreen(picture.width, picture.height, image)) return false;
  dc.DrawBitmap(wxBitmap(image), picture.x, picture.y, false);
  return true;
}

bool PrintViewToFile(wxView* view, const std::string& path) {
  if (!view) return false;
  // The printout belongs to this function, since wxPrinter does not take it over; hence the delete
  // after Print.
  wxPrintout* printout = view->OnCreatePrintout();
  if (!printout) return false;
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
  // The false skips the print dialog, so the page range and file name set above are used as they
  // stand.
  const bool printed = printer.Print(FrameServices().MainWindow(), printout, false);
  delete printout;
  return printed;
}
