// Printing, the clipboard copy and movie recording of Pelix, under its own
// Xvfb and driven through the test probe, on a job the engine has just run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/image.h>
#include <wx/init.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testkit/media_probe.h"
#include "testkit/probe_driver.h"

using kxtest::ProbeDirs;
using kxtest::ReadDump;
using kxtest::RunPelix;

namespace {

std::string Shell(const std::string& cmd) { return kxtest::ShellOutput(cmd); }

// Any kind of entry counts, a directory included, so where the difference matters the caller
// checks the mode itself, as the failed-movie test does with S_ISDIR.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

using kxtest::Ints;

struct Rgb {
  int r, g, b;
};
// Row 0 is the top of the image. The coordinates are not checked here, so callers keep them inside
// the image and first assert equal sizes when they read two images with one pair of coordinates.
Rgb At(const wxImage& im, int x, int y) { return {im.GetRed(x, y), im.GetGreen(x, y), im.GetBlue(x, y)}; }
// The tolerance is inclusive and applies to each channel separately: with the default 6, a red of
// 198 is near 192 and 199 is not. A tolerance of 0 asks for exact equality.
bool Near(Rgb a, Rgb b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// ffprobe's "key=value" lines for the video stream of a movie.
std::map<std::string, std::string> Probe(const std::string& file) {
  // nb_read_frames is counted by decoding the stream, so the tests check the frames really present
  // and not just a number in the header.
  return kxtest::FfprobeEntries(file, "codec_type,codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames");
}

// The portal example run by the engine once, for the tests of this file.
class PelixMedia : public kxtest::PelixJobTest<PelixMedia> {
 protected:
  static void SetUpTestSuite() {
    // The flag lasts for the whole process, so a suite set up again, as with a repeated run, does
    // not register the image handlers twice. The PNG loads in the tests depend on these handlers.
    static bool handlers = false;
    if (!handlers) wxInitAllImageHandlers();
    handlers = true;
    RunJob("portal-eqr", "/tmp/pelixmediaXXXXXX");
  }
};

}  // namespace

TEST_F(PelixMedia, PreviewAndPrintPutTheWholePictureCentredOnOnePage) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  // The frame keeps only the last placement, so the preview is dumped before the print command
  // overwrites it. The two dumps can then be held to the same centring rules.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 700", "wait 300", "open " + job, "cmd 57609", "wait 300", "dump preview.txt",
                           "shot view.png", "print page.ps", "dump printed.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(kxtest::ReadMessages(d.probe()).empty());
  // Preview: one page, the view's own size as the picture, centred.
  auto p = ReadDump(d.file("preview.txt"));
  EXPECT_EQ(p["preview_frames"], "1");
  EXPECT_EQ(p["print.drawn"], "yes");
  EXPECT_EQ(p["print.preview"], "yes");
  // The preview uses the view's exact pixel size, whereas printing renders at another resolution;
  // that is why the printed picture is compared by its aspect further down.
  EXPECT_EQ(p["print.image"], p["view.pixel_size"]);
  // Printing: a picture of the view's aspect, fitted to the page width.
  auto s = ReadDump(d.file("printed.txt"));
  EXPECT_EQ(s["print.preview"], "no");
  for (const auto& dump : {p, s}) {
    const auto page = Ints(dump.at("print.page")), rect = Ints(dump.at("print.rect"));
    ASSERT_EQ(page.size(), 2u);
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_GT(page[1], page[0]);  // portrait
    // The division truncates, so an odd remainder leaves the smaller margin at the left or top: a
    // page 1000 high with a picture 701 high gives y = 299 / 2 = 149.
    EXPECT_EQ(rect[0], (page[0] - rect[2]) / 2);
    EXPECT_EQ(rect[1], (page[1] - rect[3]) / 2);
    EXPECT_GE(rect[0], 0);
    EXPECT_GE(rect[1], 0);
    EXPECT_EQ(rect[2], page[0]);  // a wide view fills the page's width
  }
  const auto view = Ints(s["view.pixel_size"]), image = Ints(s["print.image"]);
  ASSERT_EQ(image.size(), 2u);
  // Image sizes are whole pixels, so the two height-to-width ratios can differ slightly by
  // rounding; 0.01 allows for that.
  EXPECT_NEAR(double(image[1]) / image[0], double(view[1]) / view[0], 0.01);

  // The PostScript file: one page, rendered by ghostscript.
  const std::string ps = d.file("page.ps");
  ASSERT_TRUE(Exists(ps));
  // The colon in the pattern keeps the document's "%%Pages:" line out of the count, so only the
  // page starts are counted.
  EXPECT_NE(Shell("grep -c '^%%Page:' '" + ps + "'"), "0\n");
  EXPECT_EQ(Shell("grep -c '^%%Page:' '" + ps + "'"), "1\n");
  const std::string png = d.file("page.png");
  // At 40 dots per inch the raster is small and has a different scale from the page pixels in the
  // dump, so positions must be converted before pixels are read.
  Shell("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r40 -sOutputFile='" + png + "' '" + ps + "'");
  wxImage pageImage;
  ASSERT_TRUE(pageImage.LoadFile(png, wxBITMAP_TYPE_PNG));
  const int W = pageImage.GetWidth(), H = pageImage.GetHeight();
  EXPECT_GT(H, W);
  const auto page = Ints(s["print.page"]), rect = Ints(s["print.rect"]);
  // Factors from page pixels to raster pixels. For a page 4000 wide rendered 400 wide, kx is 0.1,
  // and an x of 1000 lands in column 100.
  const double kx = double(W) / page[0], ky = double(H) / page[1];
  const int top = int(rect[1] * ky), bottom = int((rect[1] + rect[3]) * ky);
  const Rgb white{255, 255, 255}, grey{192, 192, 192};
  // White above and below the picture, the background at its edges (so
  // nothing is cut), and the frame's lines somewhere inside it.
  EXPECT_TRUE(Near(At(pageImage, W / 2, top / 2), white));
  EXPECT_TRUE(Near(At(pageImage, W / 2, (bottom + H) / 2), white));
  // The samples lie two or three pixels inside the picture, because the conversion to raster
  // pixels truncates and the outermost pixels may be blended with the white paper.
  EXPECT_TRUE(Near(At(pageImage, int(rect[0] * kx) + 2, (top + bottom) / 2), grey));
  EXPECT_TRUE(Near(At(pageImage, int((rect[0] + rect[2]) * kx) - 3, top + 3), grey));
  EXPECT_TRUE(Near(At(pageImage, int((rect[0] + rect[2]) * kx) - 3, bottom - 3), grey));
  // Counts pixels that are neither background nor paper. The wide tolerance of 30 leaves out
  // slightly blended edges, so what remains must come from the drawing; without this count an
  // empty grey picture would pass.
  int other = 0;
  for (int y = top + 2; y < bottom - 2; ++y)
    for (int xx = 2; xx < W - 2; ++xx) {
      const Rgb c = At(pageImage, xx, y);
      if (!Near(c, grey, 30) && !Near(c, white, 30)) ++other;
    }
  EXPECT_GT(other, 20);
}

TEST_F(PelixMedia, CopyViewPutsTheViewsOwnPixelsOnTheClipboard) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  const std::string clip = d.file("clip.png");
  // The clipboard is read by another X client while Pelix still owns it.
  std::atomic<bool> stop{false};
  // The dump file follows the copy command in the script, so its appearance tells this thread that
  // the copy has been made. The thread starts before the program because RunPelix returns only
  // after the run has ended.
  std::thread reader([&] {
    // The deadline bounds the polling, so the join below cannot wait forever for a dump that does
    // not come.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop && !Exists(d.file("copied.txt")) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The run is already over, so no owner is left to serve the selection. Returning without the
    // flag file makes the test fail with its own message.
    if (stop) return;
    // The command gets the display of the test's X server, not that of the surrounding session,
    // and the timeout ends it if the selection owner does not answer.
    Shell("DISPLAY=" + x.display() + " timeout 20 xclip -selection clipboard -t image/png -o > '" + clip + "'");
    // The flag says that the read attempt has finished, not that it succeeded; loading the clip as
    // a PNG decides that.
    std::ofstream(d.file("read.flag")) << "1";
  });
  // The view is captured just before the copy, so both pictures show the same state. The long wait
  // keeps the program alive while the other thread reads the selection.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 900 700", "wait 300", "open " + job, "shot view.png", "cmd 57634", "dump copied.txt",
                           "wait 2500", "quit"});
  // Stop and join come before the first assertion: a failed ASSERT returns from the test, and
  // destroying a thread that is still joinable would terminate the whole test program.
  stop = true;
  reader.join();
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  ASSERT_TRUE(Exists(d.file("read.flag"))) << "the clipboard was not read in time";
  wxImage view, copy;
  ASSERT_TRUE(view.LoadFile(d.file("view.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(copy.LoadFile(clip, wxBITMAP_TYPE_PNG)) << Shell("ls -l '" + clip + "'");
  const auto px = Ints(ReadDump(d.file("copied.txt"))["view.pixel_size"]);
  ASSERT_EQ(px.size(), 2u);
  EXPECT_EQ(copy.GetWidth(), px[0]);
  EXPECT_EQ(copy.GetHeight(), px[1]);
  // The sizes must match before the loop, which reads both images at the view's coordinates.
  ASSERT_EQ(copy.GetWidth(), view.GetWidth());
  ASSERT_EQ(copy.GetHeight(), view.GetHeight());
  // Every pixel the same, corners included: no border offset.
  int differ = 0;
  for (int y = 0; y < view.GetHeight(); ++y)
    for (int xx = 0; xx < view.GetWidth(); ++xx)
      if (!Near(At(view, xx, y), At(copy, xx, y), 0)) ++differ;
  EXPECT_EQ(differ, 0);
  // Two equally black pictures would also have no differing pixels; the grey corner rules that
  // out.
  EXPECT_TRUE(Near(At(copy, 0, 0), {192, 192, 192}, 1));
}

TEST_F(PelixMedia, RecorderOpensOnceAndRecordsTheWholeView) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  const std::string folder = job.substr(0, job.rfind('/'));
  // The recorder command is given twice while the dialog is open, to show that the second creates
  // no other. The four fields then ask for 5 frames per second, stages 1 to 3, step 1; the later
  // opening is cancelled.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 1000 700", "wait 300", "open " + job, "cmd 32989", "dump open.txt", "cmd 32989",
                           "dump second.txt", "dialog set 1019 5", "dialog set 1020 1", "dialog set 1021 3",
                           "dialog set 1022 1", "dialog ok", "wait 100", "dump recorded.txt", "cmd 32989",
                           "dump again.txt", "dialog cancel", "wait 100", "dump cancelled.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(kxtest::ReadMessages(d.probe()).empty());
  auto o = ReadDump(d.file("open.txt"));
  EXPECT_EQ(o["tool 261"], "shown");
  EXPECT_EQ(o["recorders"], "1");
  EXPECT_EQ(o["recorder.title"], "Video Recorder");
  EXPECT_EQ(o["recorder.full_screen"], "checked");
  const auto px = Ints(o["view.pixel_size"]);
  ASSERT_EQ(px.size(), 2u);
  // The order is x, y, width, height, so full-screen recording starts with the whole view as its
  // region.
  EXPECT_EQ(o["recorder.region"], "0 0 " + std::to_string(px[0]) + " " + std::to_string(px[1]));
  for (int id : {1019, 1020, 1021, 1022}) EXPECT_EQ(o["recorder.edit." + std::to_string(id)], "") << id;
  // While the full-screen box is checked the region fields show the view's values but cannot be
  // edited.
  EXPECT_EQ(o["recorder.edit.1521"], "0 (disabled)");
  EXPECT_EQ(o["recorder.edit.1523"], std::to_string(px[0]) + " (disabled)");
  const auto client = Ints(o["client_size"]);
  // The x position follows the frame's client width: a client 1000 wide puts the dialog at 450.
  EXPECT_EQ(o["recorder.position"], std::to_string(client[0] - 550) + " 440");
  EXPECT_EQ(ReadDump(d.file("second.txt"))["recorders"], "1");
  // After the recording the recorder is gone and can be opened again.
  auto rec = ReadDump(d.file("recorded.txt"));
  EXPECT_EQ(rec["tool 261"], "closed");
  EXPECT_EQ(rec["doc.video_dlg_open"], "0");
  // Recording moves the document through the stages and leaves it on the last one recorded; it
  // does not return to the stage shown before.
  EXPECT_EQ(rec["doc.stage"], "3");
  EXPECT_EQ(ReadDump(d.file("again.txt"))["tool 261"], "shown");
  EXPECT_EQ(ReadDump(d.file("cancelled.txt"))["tool 261"], "closed");
  const std::string movie = folder + "/Untitled.avi";
  ASSERT_TRUE(Exists(movie));
  auto m = Probe(movie);
  EXPECT_EQ(m["nb_streams"], "1");
  EXPECT_EQ(m["codec_type"], "video");
  EXPECT_EQ(m["codec_name"], "rawvideo");
  EXPECT_EQ(m["pix_fmt"], "bgr24");
  EXPECT_EQ(m["r_frame_rate"], "5/1");
  EXPECT_EQ(m["nb_read_frames"], "3");
  // Integer division rounds each side down to a multiple of four: 998 / 4 * 4 is 996.
  EXPECT_EQ(m["width"], std::to_string(px[0] / 4 * 4));
  EXPECT_EQ(m["height"], std::to_string(px[1] / 4 * 4));
  // The last frame is the view's picture, upright: the corners have the
  // background colour.
  Shell("ffmpeg -v error -i '" + movie + "' -vf 'select=eq(n\\,2)' -vframes 1 '" + d.file("frame3.png") + "'");
  wxImage f;
  ASSERT_TRUE(f.LoadFile(d.file("frame3.png"), wxBITMAP_TYPE_PNG));
  EXPECT_TRUE(Near(At(f, 1, 1), {192, 192, 192}, 1));
  EXPECT_TRUE(Near(At(f, f.GetWidth() - 2, f.GetHeight() - 2), {192, 192, 192}, 1));
}

TEST_F(PelixMedia, RegionRecordingDrawsTheOutlineAndClampsTheRegion) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  const std::string folder = job.substr(0, job.rfind('/'));
  // The fields are set to x -5, y 100, width 301 and an oversized height. Checking and unchecking
  // full screen then removes the outline without losing the region, as the movie's size shows at
  // the end.
  const auto r = RunPelix(
      x, d.probe(), d.home(),
      {"size 1000 700", "wait 300", "open " + job, "shot before.png", "cmd 32989", "dialog set 1014 0",
       "dialog set 1521 -5", "dialog set 1024 100", "dialog set 1523 301", "dialog set 1522 5000", "shot outline.png",
       "dump region.txt", "dialog set 1014 1", "shot plain.png", "dialog set 1014 0", "dialog set 1019 2",
       "dialog set 1020 2", "dialog set 1021 9", "dialog set 1022 2", "dialog ok", "wait 100", "dump done.txt",
       "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(kxtest::ReadMessages(d.probe()).empty());
  auto s = ReadDump(d.file("region.txt"));
  const auto px = Ints(s["view.pixel_size"]);
  ASSERT_EQ(px.size(), 2u);
  EXPECT_EQ(s["doc.record_region"], "1");
  EXPECT_EQ(s["recorder.full_screen"], "unchecked");
  EXPECT_EQ(s["recorder.edit.1521"], "0");
  // Height beyond the view: the view's height, as the field shows.
  EXPECT_EQ(s["recorder.edit.1522"], std::to_string(px[1]));
  // Each field is limited on its own, so y 100 plus the full view height still reaches beyond the
  // view. That excess is cut off when the movie is recorded, not in the fields.
  EXPECT_EQ(s["recorder.region"], "0 100 301 " + std::to_string(px[1]));
  // The outline is drawn at once and goes with the check box.
  wxImage before, outline, plain;
  ASSERT_TRUE(before.LoadFile(d.file("before.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(outline.LoadFile(d.file("outline.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(plain.LoadFile(d.file("plain.png"), wxBITMAP_TYPE_PNG));
  const Rgb blue{5, 100, 166};
  // The region's right edge x = 301, from y = 100 (window rows count up).
  int onEdge = 0;
  // The region's y counts from the bottom but image rows count from the top: in a view 600 high, a
  // region from y 100 upwards covers rows 0 to 499. The line may fall one column to either side,
  // and the break counts each row once.
  for (int y = 0; y < px[1] - 100; y += 10)
    for (int dx = -1; dx <= 1; ++dx)
      if (Near(At(outline, 301 + dx, y), blue, 8)) {
        ++onEdge;
        break;
      }
  // More than half of the sampled rows must show the line: with 500 rows there are 50 samples, and
  // at least 26 have to match.
  EXPECT_GT(onEdge, (px[1] - 100) / 10 / 2);
  int blueBefore = 0, bluePlain = 0;
  // The same columns are sampled without the outline, before the recorder opens and with full
  // screen checked. Finding no such blue there shows that the pixels counted above belong to the
  // outline.
  for (int y = 0; y < px[1]; y += 10)
    for (int dx = -1; dx <= 1; ++dx) {
      blueBefore += Near(At(before, 301 + dx, y), blue, 8);
      bluePlain += Near(At(plain, 301 + dx, y), blue, 8);
    }
  EXPECT_EQ(blueBefore, 0);
  EXPECT_EQ(bluePlain, 0);
  // Stages 2, 4, 6, 8 from 2 to 9 by 2: four frames of the region clamped
  // into the view (300 x (view height - 100), rounded down to fours).
  auto m = Probe(folder + "/Untitled.avi");
  EXPECT_EQ(m["nb_read_frames"], "4");
  EXPECT_EQ(m["r_frame_rate"], "2/1");
  EXPECT_EQ(m["width"], "300");
  EXPECT_EQ(m["height"], std::to_string((px[1] - 100) / 4 * 4));
  // The next step, 10, would pass the requested last stage 9, so recording ends at 8 and adds no
  // frame for 9.
  EXPECT_EQ(ReadDump(d.file("done.txt"))["doc.stage"], "8");
}

TEST_F(PelixMedia, RecorderRefusesBadFieldsAndStepsByTheIncrement) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  const std::string folder = job.substr(0, job.rfind('/'));
  // Five confirmations are refused in turn: step empty, step 0, step -1, rate 0, rate "x". Each
  // attempt changes only what it needs, so the messages can be matched by position. The sixth,
  // with rate 5 and step 2, records.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 800 600", "wait 300", "open " + job, "cmd 32989", "dialog set 1019 5",
                           "dialog set 1020 1", "dialog set 1021 9", "dialog ok", "dialog set 1022 0", "dialog ok",
                           "dialog set 1022 -1", "dialog ok", "dialog set 1019 0", "dialog set 1022 2", "dialog ok",
                           "dialog set 1019 x", "dialog ok", "dump refused.txt", "dialog set 1019 5", "dialog ok",
                           "wait 100", "dump done.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  const auto msgs = kxtest::ReadMessages(d.probe());
  const std::string empty =
      "Please enter the frame rate, the initial and final load steps and the load step increment.";
  const std::string below = "The frame rate and the load step increment must be at least 1.";
  ASSERT_EQ(msgs.size(), 5u);
  EXPECT_EQ(msgs[0], empty);
  EXPECT_EQ(msgs[1], below);
  EXPECT_EQ(msgs[2], below);
  EXPECT_EQ(msgs[3], below);
  // Text that is not a number gets the same message as an empty field, not the one about values
  // below 1.
  EXPECT_EQ(msgs[4], empty);
  auto s = ReadDump(d.file("refused.txt"));
  // A refusal leaves the dialog open for correction, and neither moves the stage nor creates a
  // movie.
  EXPECT_EQ(s["tool 261"], "shown");
  EXPECT_EQ(s["doc.stage"], "1");
  EXPECT_EQ(s["doc.movie"], "absent");
  // Stages 1, 3, 5, 7, 9.
  auto m = Probe(folder + "/Untitled.avi");
  EXPECT_EQ(m["nb_read_frames"], "5");
  // A frame-edition job: each stage's file was read, the last one shown.
  auto done = ReadDump(d.file("done.txt"));
  EXPECT_EQ(done["doc.structure_type"], "5");
  EXPECT_EQ(done["doc.stage"], "9");
  EXPECT_EQ(done["pane.1"], "Load stage: 9");
  // Each frame shows its own stage: the deformed frame moves between
  // stage 1 and stage 9.
  Shell("ffmpeg -v error -i '" + folder + "/Untitled.avi' -vf 'select=eq(n\\,0)' -vframes 1 '" + d.file("s1.png") + "'");
  // With step 2 from stage 1, frame index 4 shows stage 1 + 4 * 2 = 9.
  Shell("ffmpeg -v error -i '" + folder + "/Untitled.avi' -vf 'select=eq(n\\,4)' -vframes 1 '" + d.file("s9.png") + "'");
  wxImage s1, s9;
  ASSERT_TRUE(s1.LoadFile(d.file("s1.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(s9.LoadFile(d.file("s9.png"), wxBITMAP_TYPE_PNG));
  ASSERT_EQ(s1.GetWidth(), s9.GetWidth());
  ASSERT_EQ(s1.GetHeight(), s9.GetHeight());
  int differ = 0;
  for (int y = 0; y < s1.GetHeight(); ++y)
    for (int xx = 0; xx < s1.GetWidth(); ++xx) differ += !Near(At(s1, xx, y), At(s9, xx, y), 0);
  EXPECT_GT(differ, 50);
  // Nothing but the movie was left in the folder.
  EXPECT_EQ(Shell("ls -A '" + folder + "' | grep -ci untitled"), "1\n");
}

TEST_F(PelixMedia, AMovieThatCannotBeWrittenGivesTheWritersMessageAndNoFile) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  const std::string folder = job.substr(0, job.rfind('/'));
  // A folder in the movie's place: the finished movie cannot take its name.
  ProbeDirs::Shell("mkdir '" + folder + "/Untitled.avi'");
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 800 600", "wait 300", "open " + job, "cmd 32989", "dialog set 1019 5",
                           "dialog set 1020 1", "dialog set 1021 2", "dialog set 1022 1", "dialog ok", "wait 100",
                           "dump done.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  const auto msgs = kxtest::ReadMessages(d.probe());
  ASSERT_EQ(msgs.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // message may continue after the file name.
  EXPECT_EQ(msgs[0].rfind("AVI Engine failed to initialize. Check filename " + folder + "/Untitled.avi.", 0), 0u)
      << msgs[0];
  // A failed recording closes the dialog, unlike a refused field, which keeps it open.
  EXPECT_EQ(ReadDump(d.file("done.txt"))["tool 261"], "closed");
  // No temporary or partial movie is left beside the job.
  EXPECT_EQ(Shell("ls -A '" + folder + "' | grep -ci untitled"), "1\n");
  struct stat st;
  // The single entry counted above must still be the folder: the failed recording has neither
  // removed nor replaced it.
  ASSERT_EQ(::stat((folder + "/Untitled.avi").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(PelixMedia, CancellingPrintSetupAndPrintChangesNothing) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  // The state is dumped once before the printing dialogs and once after all of them, with a
  // clipboard copy and a cancelled recorder in between, so none of these may change the view or
  // the document.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          // The View Options panel that opens with the job is closed
                          // first, so the dialogs counted are the printing ones.
                          {"size 800 600", "wait 300", "open " + job, "cmd 33086", "dump open.txt", "cmd 57606",
                           "dump setup.txt",
                           "dialog cancel", "cmd 57607", "dump print.txt", "dialog cancel", "cmd 57634",
                           "cmd 32989", "dialog cancel", "dump after.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(kxtest::ReadMessages(d.probe()).empty());
  EXPECT_EQ(ReadDump(d.file("setup.txt"))["shown_dialogs"], "1");
  EXPECT_EQ(ReadDump(d.file("print.txt"))["shown_dialogs"], "1");
  auto open = ReadDump(d.file("open.txt")), after = ReadDump(d.file("after.txt"));
  EXPECT_EQ(after["shown_dialogs"], "0");
  // Neither cancelled dialog got as far as laying out a page.
  EXPECT_EQ(after["print.drawn"], "no");
  EXPECT_EQ(after["doc.movie"], "absent");
  for (const char* key : {"camera.rotation", "camera.translation", "doc.stage", "doc.family", "pane.1", "tool 261"})
    EXPECT_EQ(after[key], open[key]) << key;
}

TEST_F(PelixMedia, RecordingClampsTheStagesIntoTheLoadedRangeAndReplacesTheMovie) {
  const std::string job = CopyJob(d, "job") + "/KOLVEX.JOB";
  const std::string folder = job.substr(0, job.rfind('/'));
  { std::ofstream(folder + "/Untitled.avi") << "an earlier movie"; }
  // Stages 25, then 35 beyond the last of 31: the last stage ends the movie.
  // A first stage below the first loaded one starts there.
  const auto r = RunPelix(x, d.probe(), d.home(),
                          {"size 800 600", "wait 300", "open " + job, "dump open.txt", "cmd 32989",
                           "dialog set 1019 1", "dialog set 1020 25", "dialog set 1021 100", "dialog set 1022 10",
                           "dialog ok", "wait 100", "dump past.txt", "cmd 32989", "dialog set 1019 1",
                           "dialog set 1020 -3", "dialog set 1021 1", "dialog set 1022 2", "dialog ok", "wait 100",
                           "dump below.txt", "quit"});
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(kxtest::ReadMessages(d.probe()).empty());
  EXPECT_EQ(ReadDump(d.file("open.txt"))["doc.loaded_stages"], "1 31");
  // The second step, 35, is still within the requested 100 but beyond the loaded 31, so it is
  // pulled back to 31 and ends the movie. Overshooting the requested last stage, by contrast, adds
  // no frame.
  EXPECT_EQ(ReadDump(d.file("past.txt"))["doc.stage"], "31");
  EXPECT_EQ(ReadDump(d.file("past.txt"))["pane.1"], "Load stage: 31");
  // The second recording (stages 1 and, from it, 3 > 1: one frame) replaced
  // the first one's movie.
  EXPECT_EQ(ReadDump(d.file("below.txt"))["doc.stage"], "1");
  // Steps count from the clamped start: -3 becomes 1, and 1 + 2 = 3 is already past the requested
  // last stage 1, which leaves one frame.
  auto m = Probe(folder + "/Untitled.avi");
  EXPECT_EQ(m["nb_read_frames"], "1");
  EXPECT_EQ(m["r_frame_rate"], "1/1");
}
