// View > Copy View to Clipboard: the view's picture, exactly its client
// area, as a bitmap on the clipboard.
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "media.h"
#include "view.h"

void CopyViewToClipboard(CMirvakView* view) {
  CMirvakCanvas* canvas = view ? view->GetCanvas() : nullptr;
  if (!canvas) return;
  // Another program holding the clipboard: nothing happens.
  if (!wxTheClipboard->Open()) return;
  wxBusyCursor wait;
  wxImage image;
  if (canvas->RenderToImage(image) && image.IsOk())
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
  else
    wxTheClipboard->Clear();
  wxTheClipboard->Close();
}
