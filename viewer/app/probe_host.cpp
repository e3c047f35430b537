/*
 * Lets a test probe drive the running program and read its state back as text. One Host object,
 * handed out by PelixProbeHost, opens jobs, sends commands and keys, saves pictures, prints,
 * resizes, changes stage and quits, acting on the main window or the active job window. ProbeDump
 * writes "name = value" lines about the windows, document, camera and menus. The host stores
 * nothing between calls: the window, document and view are looked up afresh each time and tested
 * for null, because a probe may call before a job is open.
 */
#include "probe_host.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/filename.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>
#include <wx/time.h>
#include <wx/toolbar.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <ostream>

#include "app.h"
#include "doc.h"
#include "doc_menus.h"
#include "loadstatus_dlg.h"
#include "mainfrm.h"
#include "media.h"
#include "member_commands.h"
#include "mesh_link.h"
#include "platform/winui/ids.h"
#include "platform/winui/probe.h"
#include "splash.h"
#include "view.h"
#include "view_options_dlg.h"
#include "viewer/data/records.h"
#include "viewer/scene/mesh.h"
#include "viewer/app/plots/detailed_view.h"
#include "viewer/app/plots/data_platform_dlg.h"
#include "viewer/app/plots/history_window.h"
#include "viewer/app/plots/plotter_view.h"

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Writes the items of a menu and, by recursion, of its submenus; a submenu's own entry gets no
// line. The accelerators count is a running total that the caller starts at 0 and carries from
// menu to menu. The states printed are those the items hold now, so UpdateUI has to run first.
void DumpMenu(std::ostream& out, wxMenu* menu, int& accelerators) {
  for (wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    if (item->IsSubMenu()) {
      DumpMenu(out, item->GetSubMenu(), accelerators);
      continue;
    }
    // GetAccel hands over a new entry that the caller must delete; here it only serves to show
    // that the item has a shortcut.
    if (wxAcceleratorEntry* a = item->GetAccel()) {
      ++accelerators;
      delete a;
    }
    const int number = winui::FrameworkNumber(item->GetId());
    // An item that cannot be checked reads "unchecked", without being asked for a check state it
    // does not have.
    out << "menu " << number << " = " << (item->IsCheckable() && item->IsChecked() ? "checked" : "unchecked") << ", "
        << (item->IsEnabled() ? "enabled" : "disabled") << "\n";
    out << "menu_label " << number << " = " << Utf8(item->GetItemLabel()) << "\n";
  }
}

// Controls with an id of their own: "control <id> = <enabled|disabled>
// <shown|hidden> <value or label>".
void DumpControls(std::ostream& out, wxWindow* parent, const std::string& prefix = "control ") {
  for (wxWindow* c : parent->GetChildren()) {
    // Ids that wxWidgets gives out by itself are negative and change from run to run, so they are
    // left out. Stock ids such as wxID_OK (5100) are within the range and do get a line.
    if (c->GetId() > 0 && c->GetId() < 30000) {
      std::string value;
      // The first cast that fits decides what is printed: a text field's content, 1 or 0 for a
      // check box or radio button, and the label for other controls.
      if (auto* t = dynamic_cast<wxTextCtrl*>(c)) value = Utf8(t->GetValue());
      else if (auto* b = dynamic_cast<wxCheckBox*>(c)) value = b->GetValue() ? "1" : "0";
      else if (auto* r = dynamic_cast<wxRadioButton*>(c)) value = r->GetValue() ? "1" : "0";
      else value = Utf8(c->GetLabel());
      out << prefix << c->GetId() << " = " << (c->IsEnabled() ? "enabled" : "disabled") << " "
          << (c->IsShown() ? "shown" : "hidden") << " " << value << "\n";
      // Where it stands on the screen, for real pointer input.
      const wxRect r = c->GetScreenRect();
      out << prefix << "rect " << c->GetId() << " = " << r.x << " " << r.y << " " << r.width << " " << r.height << "\n";
      // A bitmap's centre pixel.
      if (auto* sb = dynamic_cast<wxStaticBitmap*>(c)) {
        const wxBitmap bmp = sb->GetBitmap();
        if (bmp.IsOk()) {
          const wxImage img = bmp.ConvertToImage();
          const int cx = img.GetWidth() / 2, cy = img.GetHeight() / 2;
          // The three numbers after "=" are the centre's red, green and blue; the one after
          // "border" is the red of the top left pixel alone.
          out << prefix << "pixel " << c->GetId() << " = " << int(img.GetRed(cx, cy)) << " " << int(img.GetGreen(cx, cy))
              << " " << int(img.GetBlue(cx, cy)) << " border " << int(img.GetRed(0, 0)) << " " << img.GetWidth() << "x"
              << img.GetHeight() << "\n";
        }
      }
      // A button's label shows only when the size it needs fits the size it has.
      if (auto* b = dynamic_cast<wxButton*>(c)) {
        // Both directions must fit: a best size of 90x30 in 80x30 gives "no", and the label would
        // be cut.
        const wxSize best = b->GetBestSize(), size = b->GetSize();
        out << prefix << "fit " << c->GetId() << " = " << (best.x <= size.x && best.y <= size.y ? "yes" : "no") << " "
            << best.x << "x" << best.y << " in " << size.x << "x" << size.y << "\n";
      }
    }
    // Outside the id test on purpose, so that controls inside a panel without an id of its own are
    // still found.
    DumpControls(out, c, prefix);
  }
}

// The active job window, or null.
wxDocMDIChildFrame* ActiveChild() {
  // The cast also gives null for a child window that is not a document window, so callers need
  // only one test.
  CMainFrame* main = GetMainFrame();
  return main ? dynamic_cast<wxDocMDIChildFrame*>(main->GetActiveChild()) : nullptr;
}

class Host : public winui::ProbeHost {
 public:
  bool ProbeOpen(const std::string& path) override { return wxGetApp().OpenJob(path); }

  // Sends the command to the main window as a menu choice and returns when its handlers have run.
  // The result of ProcessEvent is dropped: true means that there was a main window, not that a
  // handler took the command.
  bool ProbeCommand(int number) override {
    CMainFrame* main = GetMainFrame();
    if (!main) return false;
    wxCommandEvent e(wxEVT_MENU, winui::CommandFromNumber(number));
    e.SetEventObject(main);
    main->GetEventHandler()->ProcessEvent(e);
    return true;
  }

  // Passes a key to the first of three takers: the first dialog, which uses the key up when
  // HideFirstDialogOnInput returns true, then the active view's canvas, then the main window. As
  // with ProbeCommand, true does not tell whether a handler used the key.
  bool ProbeKey(wxKeyEvent& event) override {
    if (HideFirstDialogOnInput(event)) return true;
    wxWindow* target = nullptr;
    if (CMirvakView* v = GetActiveMirvakView()) target = v->GetCanvas();
    if (!target) target = GetMainFrame();
    if (!target) return false;
    // The event was made by the caller, so it gets the target's object and id here; handlers that
    // look at either see it as coming from that window.
    event.SetEventObject(target);
    event.SetId(target->GetId());
    target->GetEventHandler()->ProcessEvent(event);
    return true;
  }

  // Saves the active window's picture as a PNG, whatever the file's extension. The plot windows
  // are tried first, by the type of the active child's view; a plot view without a canvas returns
  // false and does not fall through to the main view.
  bool ProbeShot(const std::string& file) override {
    // The member detail view, when it is the active window.
    if (auto* child = ActiveChild())
      if (auto* dv = dynamic_cast<DetailedView*>(child->GetView()))
        return dv->GetCanvas() && dv->GetCanvas()->Render().ConvertToImage().SaveFile(wxString::FromUTF8(file),
                                                                                       wxBITMAP_TYPE_PNG);
    // The plotter view likewise.
    if (auto* child = ActiveChild())
      if (auto* pv = dynamic_cast<CPlotterView*>(child->GetView()))
        return pv->GetCanvas() && pv->GetCanvas()->Render().ConvertToImage().SaveFile(wxString::FromUTF8(file),
                                                                                       wxBITMAP_TYPE_PNG);
    // Reached when the active child is neither kind of plot window, or when there is no active
    // child.
    CMirvakView* v = GetActiveMirvakView();
    if (!v || !v->GetCanvas()) return false;
    wxImage image;
    if (!v->GetCanvas()->RenderToImage(image)) return false;
    return image.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
  }

  bool ProbePrint(const std::string& file) override {
    // The view of the active window: the main view, or a plotter view.
    if (auto* child = ActiveChild())
      if (wxView* v = child->GetView()) return PrintViewToFile(v, file);
    // Without an active view this passes null, which PrintViewToFile answers with false.
    return PrintViewToFile(GetActiveMirvakView(), file);
  }

  // Sets the client area and waits up to three seconds for it to take effect. It returns true even
  // when the time runs out, so a test that depends on the exact size should compare the
  // client_size line of the dump.
  bool ProbeSize(int width, int height) override {
    CMainFrame* main = GetMainFrame();
    if (!main) return false;
    // A maximized window's size is held by the window manager, so it is restored before a size is
    // asked for.
    main->Maximize(false);
    main->SetClientSize(width, height);
    // The X server applies the size asynchronously: let it arrive (GTK
    // keeps at least one pixel of height) before the next line runs.
    const wxLongLong end = wxGetLocalTimeMillis() + 3000;
    while (wxGetLocalTimeMillis() < end) {
      const wxSize c = main->GetClientSize();
      // A requested height of 0 or 1 may never be met exactly, so then the width alone ends the
      // wait.
      if (c.x == width && (c.y == height || height <= 1)) break;
      // Yield lets the pending size events be handled, without which the loop would wait in vain;
      // the true keeps wxWidgets from complaining if a yield is already running.
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    // Makes the window lay itself out again even if the size asked for was the one it already had.
    main->SendSizeEvent();
    return true;
  }

  // True means that a document was active; the outcome of GoToStage itself is not reported.
  bool ProbeGoToStage(int number) override {
    CMirvakDoc* doc = GetActiveMirvakDoc();
    if (!doc) return false;
    doc->GoToStage(number);
    return true;
  }

  void ProbeQuit() override {
    // The true forces the close: handlers of the close event cannot veto it, so the window does
    // not stay open against the probe.
    if (CMainFrame* main = GetMainFrame()) main->Close(true);
  }

  // Writes the whole state, one item to a line. Lines about an object that does not exist are
  // mostly left out, so a reader should take a missing name as "not there" and not as an error.
  // Without a main window nothing is written at all.
  void ProbeDump(std::ostream& out) override {
    CMainFrame* main = GetMainFrame();
    if (!main) return;
    out << "title = " << Utf8(main->GetTitle()) << "\n";
    CMirvakDoc* job = GetActiveMirvakDoc();
    DumpHistoryPlots(out, job);
    DumpPlotToolWindows(out, job);
    const wxSize client = main->GetClientSize();
    out << "client_size = " << client.x << " " << client.y << "\n";
    DumpMemberViewState(out, job, GetActiveMirvakView());
    if (CFirstDialog* s = FirstDialog()) {
      const wxSize sz = s->GetSize();
      out << "splash = " << (s->IsShown() ? "shown" : "hidden") << " " << sz.x << " " << sz.y << "\n";
    } else {
      out << "splash = none\n";
    }
    if (wxStatusBar* sb = main->GetStatusBar()) {
      out << "status_bar = " << (sb->IsShown() ? "shown" : "hidden") << "\n";
      out << "status_panes = " << sb->GetFieldsCount() << "\n";
      for (int i = 0; i < sb->GetFieldsCount(); ++i) {
        out << "pane." << i << " = " << Utf8(sb->GetStatusText(i)) << "\n";
        // This is the width as it was set, which wxWidgets gives as a negative share for a pane
        // that stretches, so it is not always in pixels.
        out << "pane_width." << i << " = " << sb->GetStatusWidth(i) << "\n";
        wxClientDC dc(sb);
        // Measured in the bar's own font, as a new DC need not have it; otherwise the text width
        // would not match what the pane shows.
        dc.SetFont(sb->GetFont());
        out << "pane_text_width." << i << " = " << dc.GetTextExtent(sb->GetStatusText(i)).x << "\n";
        out << "pane_style." << i << " = " << sb->GetStatusStyle(i) << "\n";
      }
      const wxFont f = sb->GetFont();
      out << "status_font = " << Utf8(f.GetFaceName()) << " " << f.GetPixelSize().y << "\n";
    }
    if (wxToolBar* tb = main->GetToolBar()) {
      out << "toolbar_shown = " << (tb->IsShown() ? "yes" : "no") << "\n";
      const wxRect tr = tb->GetScreenRect();
      out << "toolbar_rect = " << tr.x << " " << tr.y << " " << tr.width << " " << tr.height << "\n";
      // The width all the buttons need: wider than the bar, the last ones
      // go into the bar's overflow menu.
      const wxSize need = tb->GetBestSize();
      out << "toolbar_needs = " << need.x << " " << need.y << "\n";
      const wxSize bs = tb->GetToolBitmapSize();
      out << "tool_bitmap_size = " << bs.x << " " << bs.y << "\n";
      // Opens a line that the loop fills and that is closed only after it. Details of each tool
      // are therefore collected in tips and written afterwards, or they would break into this
      // line.
      out << "toolbar =";
      int n = 0;
      std::string tips;
      for (size_t i = 0; i < tb->GetToolsCount(); ++i) {
        const wxToolBarToolBase* t = tb->GetToolByPos(static_cast<int>(i));
        if (!t) continue;
        if (t->IsSeparator()) {
          out << " |";
          continue;
        }
        // Counts buttons without the separators, so the numbers in tool_tip, tool_enabled and
        // tool_icon run on from 1 and agree with the order of the ids on the toolbar line.
        ++n;
        out << " " << winui::FrameworkNumber(t->GetId());
        tips += "tool_tip." + std::to_string(n) + " = " + Utf8(t->GetShortHelp()) + "\n";
        tips += "tool_enabled." + std::to_string(n) + " = " + (t->IsEnabled() ? "yes" : "no") + "\n";
        // The button's picture: its size, how many of its pixels are drawn
        // (not transparent) and a hash of them, so that tests can tell the
        // pictures apart.
        const wxBitmap bmp = t->GetNormalBitmap();
        if (bmp.IsOk()) {
          const wxImage img = bmp.ConvertToImage();
          long drawn = 0;
          // Unsigned, so that the multiplications below wrap round in a defined way and the same
          // picture gives the same hash each time.
          unsigned long long hash = 1469598103934665603ull;
          for (int y = 0; y < img.GetHeight(); ++y)
            for (int x = 0; x < img.GetWidth(); ++x) {
              // An alpha of 32 or less counts as transparent; a picture without an alpha channel
              // counts as drawn throughout.
              const bool opaque = !img.HasAlpha() || img.GetAlpha(x, y) > 32;
              if (!opaque) continue;
              ++drawn;
              for (unsigned char c : {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)})
                hash = (hash ^ c) * 1099511628211ull;
              // The place goes into the hash as well, so the same colours in another arrangement
              // give another value. The pixel at x = 3, y = 2 adds 131; up to a width of 64 no two
              // places share a number.
              hash = (hash ^ static_cast<unsigned>(x + 64 * y)) * 1099511628211ull;
            }
          tips += "tool_icon." + std::to_string(n) + " = " + std::to_string(img.GetWidth()) + "x" +
                  std::to_string(img.GetHeight()) + " " + std::to_string(drawn) + " " + std::to_string(hash) + "\n";
        }

      }
      out << "\ntool_count = " << n << "\n" << tips;
    }
    if (wxDocManager* dm = wxGetApp().GetDocManager()) {
      wxFileHistory* h = dm->GetFileHistory();
      out << "recent_count = " << h->GetCount() << "\n";
      // The history counts from 0, the printed names from 1.
      for (size_t i = 0; i < h->GetCount(); ++i) out << "recent." << i + 1 << " = " << Utf8(h->GetHistoryFile(i)) << "\n";
      out << "documents = " << dm->GetDocumentsVector().size() << "\n";
    }
    int dialogs = 0;
    // Hidden dialogs are skipped and take no number, so "dialog.1" is the first one shown in the
    // order of the window list and may change as dialogs open and close.
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxDialog*>(w))
        if (d->IsShown()) out << "dialog." << ++dialogs << " = " << Utf8(d->GetTitle()) << "\n";
    out << "shown_dialogs = " << dialogs << "\n";
    // The controls of the dialog a "dialog" line would act on.
    if (wxDialog* cur = winui::TestProbe::CurrentDialog()) {
      out << "current_dialog = " << Utf8(cur->GetTitle()) << "\n";
      DumpControls(out, cur);
    }
    int previews = 0;
    for (wxWindow* w : wxTopLevelWindows)
      if (dynamic_cast<wxPreviewFrame*>(w) && w->IsShown()) ++previews;
    out << "preview_frames = " << previews << "\n";
    // The record left by the last printed or previewed page, which stays until the next one.
    // Before any page it reads "no" and zeros; a page size together with drawn = no means that the
    // page was reached but no picture was put on it.
    const PrintPlacement& pp = LastPrintPlacement();
    out << "print.drawn = " << (pp.drawn ? "yes" : "no") << "\n";
    out << "print.preview = " << (pp.preview ? "yes" : "no") << "\n";
    out << "print.page = " << pp.pageWidth << " " << pp.pageHeight << "\n";
    out << "print.image = " << pp.imageWidth << " " << pp.imageHeight << "\n";
    out << "print.rect = " << pp.x << " " << pp.y << " " << pp.width << " " << pp.height << "\n";
    // Asked of the class and not of a window, so the lines can be read whether or not the status
    // window is open.
    const pelix::LoadStatusLines& lines = CLoadStatusDlg::LastLines();
    out << "load_status_window = " << (CLoadStatusDlg::LastWindowOpen() ? "open" : "closed") << "\n";
    for (int i = 0; i < pelix::LoadStatusLines::kLineCount; ++i)
      out << "load_status." << i + 1 << " = " << lines.Line(i) << "\n";

    wxMenuBar* bar = main->GetMenuBar();
    wxFrame* active = main->GetActiveChild();
    // A job window may carry a menu bar of its own, which then replaces the main window's in the
    // dump.
    if (active && active->GetMenuBar()) bar = active->GetMenuBar();
    if (active) out << "window.caption = " << Utf8(active->GetTitle()) << "\n";
    if (CMirvakDoc* doc = job) {
      out << "doc.path = " << Utf8(doc->GetFilename()) << "\n";
      out << "doc.family = " << doc->m_nResultFamily << "\n";
      out << "doc.component = " << doc->m_nComponent << "\n";
      out << "doc.caption = " << doc->m_strVariable << "\n";
      out << "doc.polygon_mode = " << doc->m_nPolygonMode << "\n";
      DumpDisplayState(out, *doc);
      // The document's tool windows by dialog resource.
      const std::pair<int, const winui::ToolWindowRef<wxDialog>*> tools[] = {
          {252, &doc->m_pLegendDlg}, {232, &doc->m_pLoadcaseDlg}, {261, &doc->m_pVideoDlg},
          {267, &doc->m_pViewOptions}, {269, &doc->m_pInfoLegend}};
      // The array holds pointers to the document's own references, so their present state is read.
      // "hidden" means open but not shown; Get is used only while the window is open.
      for (const auto& [id, ref] : tools) {
        out << "tool " << id << " = " << (ref->IsShown() ? "shown" : ref->IsOpen() ? "hidden" : "closed") << "\n";
        if (ref->IsOpen()) {
          const wxPoint at = ref->Get()->GetScreenPosition();
          out << "tool_origin " << id << " = " << at.x << " " << at.y << "\n";
          // "none" stands for any parent other than the main window, not just for having no
          // parent.
          out << "tool_owner " << id << " = " << (ref->Get()->GetParent() == main ? "main" : "none") << "\n";
        }
      }
      const wxRect mr = main->GetScreenRect();
      out << "main.screen_rect = " << mr.x << " " << mr.y << " " << mr.width << " " << mr.height << "\n";
      out << "doc.record_region = " << int(doc->m_bRecordRegion) << "\n";
      out << "doc.video_dlg_open = " << int(doc->m_bVideoDlgOpen) << "\n";
      // These values stand if LoadedStageRange leaves them alone. The stage printed below is the
      // control's current stage plus first: with first = 5 and a current stage of 2 the line says
      // 7.
      int first = 1, count = 0;
      LoadedStageRange(*doc, first, count);
      if (const CStageControl* sc = doc->GetMesh() ? doc->GetMesh()->StageControl() : nullptr)
        out << "doc.stage = " << sc->GetCurrentStage() + first << "\n";
      out << "doc.loaded_stages = " << first << " " << count << "\n";
      out << "doc.structure_type = " << (doc->GetMesh() ? doc->GetMesh()->GetStructureType() : 0) << "\n";
      // Looks for the movie under its fixed name in the job file's own folder; only its presence
      // is reported, not its content.
      const wxFileName movie(wxFileName(doc->GetFilename()).GetPath(), "Untitled.avi");
      out << "doc.movie = " << (movie.FileExists() ? "present" : "absent") << "\n";
      // Hidden recorders count too. A closed window can stay in the list until wxWidgets deletes
      // it later, so those already being deleted are passed over.
      int recorders = 0;
      // C++ RTTI: CVideoDlg carries no wx class information of its own, so a
      // wx cast would count every dialog.
      for (wxWindow* w : wxTopLevelWindows)
        if (dynamic_cast<CVideoDlg*>(w) && !w->IsBeingDeleted()) ++recorders;
      out << "recorders = " << recorders << "\n";
      // When no recorder is open the cast gives null and the whole recorder block is left out.
      if (auto* r = dynamic_cast<CVideoDlg*>(doc->m_pVideoDlg.Get())) {
        const wxPoint p = r->GetPosition();
        out << "recorder.title = " << Utf8(r->GetTitle()) << "\n";
        out << "recorder.position = " << p.x << " " << p.y << "\n";
        out << "recorder.region = " << r->m_nRegionX << " " << r->m_nRegionY << " " << r->m_nRegionWidth << " "
            << r->m_nRegionHeight << "\n";
        // An id that is not found, or does not belong to a text field, fails the cast and gets no
        // line.
        for (int id : {1019, 1020, 1021, 1022, 1521, 1024, 1522, 1523})
          if (auto* t = dynamic_cast<wxTextCtrl*>(r->FindWindow(id)))
            out << "recorder.edit." << id << " = " << Utf8(t->GetValue()) << (t->IsEnabled() ? "" : " (disabled)")
                << "\n";
        if (auto* c = dynamic_cast<wxCheckBox*>(r->FindWindow(1014)))
          out << "recorder.full_screen = " << (c->GetValue() ? "checked" : "unchecked") << "\n";
      }
    }
    if (CMirvakView* v = GetActiveMirvakView()) {
      out << "camera.rotation = " << v->m_fRotX << " " << v->m_fRotY << " " << v->m_fRotZ << "\n";
      out << "camera.translation = " << v->m_fTransX << " " << v->m_fTransY << " " << v->m_fTransZ << "\n";
      out << "camera.scale = " << v->m_fScaleX << " " << v->m_fScaleY << " " << v->m_fScaleZ << "\n";
      out << "camera.projection = " << v->m_nProjection << "\n";
      out << "camera.aspect = " << v->m_fAspect << "\n";
      out << "camera.background = " << v->m_BackColor[0] << " " << v->m_BackColor[1] << " " << v->m_BackColor[2]
          << "\n";
      if (v->GetCanvas()) {
        // Two different measures: the size is that of the canvas's pixels, the origin below is its
        // place on the screen, for aiming pointer input.
        const wxSize px = v->GetCanvas()->PixelSize();
        out << "view.pixel_size = " << px.x << " " << px.y << "\n";
        const wxPoint origin = v->GetCanvas()->GetScreenPosition();
        out << "view.screen_origin = " << origin.x << " " << origin.y << "\n";
      }
      if (CMirvakDoc* doc = v->GetDocument())
        if (CMesh3d* m = doc->GetMesh())
          if (const CStageControl* sc = m->StageControl())
            out << "stage.deformation_scale = " << sc->GetDeformationScale() << "\n"
                << "stage.model_scale = " << sc->GetModelScale() << "\n"
                << "stage.index = " << m->current_stage_index << "\n";
      if (CMirvakDoc* doc = v->GetDocument())
        if (CMesh3d* m = doc->GetMesh()) {
          out << "diagram.flags = " << int(m->show_shear_diagram) << " " << int(m->show_axial_diagram) << " "
              << int(m->show_moment_diagram) << "\n";
          // The number of members comes first, as the member1 lines appear only when the list has
          // an entry; they describe entry 0.
          out << "diagram.members = " << m->diagram_members.size() << "\n";
          if (!m->diagram_members.empty())
            out << "diagram.member1 = " << m->diagram_members[0].GetDiagramValue1() << " "
                << m->diagram_members[0].GetDiagramValue2() << "\n";
          if (!m->diagram_members.empty()) {
            const Member& d = m->diagram_members[0];
            // Repeats the two values of diagram.member1 and adds the other four, so this line has
            // six numbers.
            out << "diagram.member1.ends = " << d.GetDiagramValue1() << " " << d.GetDiagramValue2() << " "
                << d.GetDiagramValue3() << " " << d.GetDiagramValue4() << " " << d.GetDiagramValue5() << " "
                << d.GetDiagramValue6() << "\n";
          }
          out << "diagram.stage = " << doc->m_nDiagramStage << "\n";
          // The stage as text in the panel, next to the document's own number above, lets a test
          // compare the two. It is missing when there is no panel.
          if (CViewOptions* panel = ViewOptionsOf(*doc)) out << "diagram.stage_box = " << panel->GetStageText() << "\n";
        }
      if (CMirvakDoc* doc = v->GetDocument())
        if (CViewOptions* panel = ViewOptionsOf(*doc))
          out << "view_options.playing = " << panel->IsPlayingForward() << "\n"
              << "view_options.playing_back = " << panel->IsPlayingBack() << "\n"
              << "view_options.yield_search = " << panel->IsNextYieldingArmed() << "\n";
      // The longer prefix keeps these lines apart from the "control" lines of the current dialog,
      // which may use the same ids.
      if (CMirvakDoc* doc = v->GetDocument())
        if (CViewOptions* panel = ViewOptionsOf(*doc)) DumpControls(out, panel, "view_options.control ");
    }
    if (bar) {
      out << "menubar =";
      for (size_t i = 0; i < bar->GetMenuCount(); ++i) out << " " << Utf8(bar->GetMenuLabel(i));
      out << "\n";
      int accelerators = 0;
      // The active job window, if there is one, is asked for the items' states, even when the bar
      // shown is the main window's.
      wxEvtHandler* source = active ? static_cast<wxEvtHandler*>(active) : main;
      for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        // Has to come before DumpMenu: wxWidgets otherwise refreshes enabled and checked states at
        // moments of its own, and the dump could show old ones.
        bar->GetMenu(i)->UpdateUI(source);
        DumpMenu(out, bar->GetMenu(i), accelerators);
      }
      // The total over the whole bar, submenus included.
      out << "accelerators = " << accelerators << "\n";
    }
  }
};

}  // namespace

// The host is made on the first call and lives until the program ends; callers get a reference and
// must not delete it.
winui::ProbeHost& PelixProbeHost() {
  static Host host;
  return host;
}
