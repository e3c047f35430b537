// The AVI writer: the RIFF structure read back chunk by chunk, and the file
// decoded by ffprobe/ffmpeg.
#include "platform/winui/avi.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/media_probe.h"

using winui::CMovieWriter;

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/avitestXXXXXX";
    path = ::mkdtemp(t);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::string Shell(const std::string& cmd) { return kxtest::ShellOutput(cmd); }

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<unsigned char>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
std::string Tag(const std::vector<unsigned char>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// A frame whose pixels tell the frame, the row and the column apart.
std::vector<unsigned char> Frame(int w, int h, int k) {
  const uint32_t stride = winui::DibStride(w);
  std::vector<unsigned char> f(stride * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &f[y * stride + x * 3];
      p[0] = static_cast<unsigned char>(10 * x);       // blue
      p[1] = static_cast<unsigned char>(20 * y);       // green
      p[2] = static_cast<unsigned char>(60 * k + 7);  // red
    }
  return f;
}

std::map<std::string, std::string> Probe(const std::string& file) {
  return kxtest::FfprobeEntries(file, "codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames,bits_per_coded_sample",
                                "v:0");
}

// Frame k decoded by ffmpeg as top-down RGB rows.
std::vector<unsigned char> Decode(const std::string& file, int k) {
  const std::string out = Shell("ffmpeg -v error -i '" + file + "' -vf 'select=eq(n\\," + std::to_string(k) +
                              ")' -vframes 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
  return std::vector<unsigned char>(out.begin(), out.end());
}

}  // namespace

TEST(AviWriter, RiffStructureOfAThreeFrameMovie) {
  TempDir d;
  const std::string file = d.path + "/Untitled.avi";
  CMovieWriter w;
  EXPECT_EQ(w.GetFileName(), "Untitled.avi");
  EXPECT_EQ(w.GetFrameRate(), 30);
  w.SetFileName(file);
  w.SetFrameRate(5);
  w.SizeFrameFromClient(801, 603);
  EXPECT_EQ(w.FrameHeader().width, 800);
  EXPECT_EQ(w.FrameHeader().height, 600);
  w.SizeFrame(10.9f, 6.0f);  // 30 bytes of pixels padded to a stride of 32
  EXPECT_EQ(w.FrameHeader().imageSize, 32u * 6u);
  ASSERT_EQ(w.OpenMovie(), 0) << w.LastError();
  EXPECT_EQ(w.LastError(), "Ok");
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(w.WriteFrame(Frame(10, 6, k).data()));
  EXPECT_EQ(w.FrameIndex(), 3);
  ASSERT_TRUE(w.CloseMovie()) << w.LastError();

  const auto b = ReadAll(file);
  ASSERT_GT(b.size(), 12u);
  EXPECT_EQ(Tag(b, 0), "RIFF");
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(Tag(b, 8), "AVI ");
  EXPECT_EQ(Tag(b, 12), "LIST");
  EXPECT_EQ(Tag(b, 20), "hdrl");
  EXPECT_EQ(Tag(b, 24), "avih");
  EXPECT_EQ(U32(b, 32), 200000u);  // microseconds per frame
  EXPECT_EQ(U32(b, 32 + 12) & 0x10u, 0x10u);
  EXPECT_EQ(U32(b, 32 + 16), 3u);  // frames
  EXPECT_EQ(U32(b, 32 + 24), 1u);  // streams
  EXPECT_EQ(U32(b, 32 + 32), 10u);
  EXPECT_EQ(U32(b, 32 + 36), 6u);
  // Stream header and format.
  const size_t strl = 32 + 56;
  EXPECT_EQ(Tag(b, strl), "LIST");
  EXPECT_EQ(Tag(b, strl + 8), "strl");
  const size_t strh = strl + 12;
  EXPECT_EQ(Tag(b, strh), "strh");
  EXPECT_EQ(Tag(b, strh + 8), "vids");
  EXPECT_EQ(U32(b, strh + 8 + 20), 1u);  // scale
  EXPECT_EQ(U32(b, strh + 8 + 24), 5u);  // rate
  EXPECT_EQ(U32(b, strh + 8 + 32), 3u);  // length
  EXPECT_EQ(U32(b, strh + 8 + 36), 192u);
  EXPECT_EQ(U16(b, strh + 8 + 52), 10u);
  EXPECT_EQ(U16(b, strh + 8 + 54), 6u);
  const size_t strf = strh + 64;
  EXPECT_EQ(Tag(b, strf), "strf");
  EXPECT_EQ(U32(b, strf + 4), 40u);
  EXPECT_EQ(U32(b, strf + 8), 40u);
  EXPECT_EQ(U32(b, strf + 12), 10u);
  EXPECT_EQ(U32(b, strf + 16), 6u);  // positive: bottom-up
  EXPECT_EQ(U16(b, strf + 20), 1u);
  EXPECT_EQ(U16(b, strf + 22), 24u);
  EXPECT_EQ(U32(b, strf + 24), 0u);
  EXPECT_EQ(U32(b, strf + 28), 192u);
  // The 'movi' list: three '00db' chunks of the frames' bytes, each a key
  // frame in 'idx1'.
  size_t at = 12;
  size_t movi = 0, idx1 = 0;
  while (at + 8 <= b.size()) {
    const std::string t = Tag(b, at);
    if (t == "LIST" && Tag(b, at + 8) == "movi") movi = at;
    if (t == "idx1") idx1 = at;
    at += 8 + ((U32(b, at + 4) + 1) & ~1u);
  }
  EXPECT_EQ(at, b.size());
  ASSERT_NE(movi, 0u);
  ASSERT_NE(idx1, 0u);
  EXPECT_EQ(U32(b, idx1 + 4), 48u);
  for (int k = 0; k < 3; ++k) {
    const size_t e = idx1 + 8 + 16 * k;
    EXPECT_EQ(Tag(b, e), "00db");
    EXPECT_EQ(U32(b, e + 4), 0x10u);
    const size_t chunk = movi + 8 + U32(b, e + 8);
    EXPECT_EQ(Tag(b, chunk), "00db");
    EXPECT_EQ(U32(b, chunk + 4), 192u);
    const auto f = Frame(10, 6, k);
    EXPECT_TRUE(std::equal(f.begin(), f.end(), b.begin() + chunk + 8)) << k;
  }
}

TEST(AviWriter, FfprobeReadsOneRawStreamAndFfmpegDecodesItUpright) {
  TempDir d;
  const std::string file = d.path + "/Untitled.avi";
  CMovieWriter w;
  w.SetFileName(file);
  w.SetFrameRate(5);
  w.SizeFrame(10, 6);
  ASSERT_EQ(w.OpenMovie(), 0);
  for (int k = 0; k < 3; ++k) w.WriteFrame(Frame(10, 6, k).data());
  ASSERT_TRUE(w.CloseMovie());
  auto p = Probe(file);
  EXPECT_EQ(p["codec_name"], "rawvideo");
  EXPECT_EQ(p["pix_fmt"], "bgr24");
  EXPECT_EQ(p["width"], "10");
  EXPECT_EQ(p["height"], "6");
  EXPECT_EQ(p["r_frame_rate"], "5/1");
  EXPECT_EQ(p["nb_read_frames"], "3");
  EXPECT_EQ(p["nb_streams"], "1");
  // The stored first row is the bottom of the picture.
  const auto rgb = Decode(file, 2);
  ASSERT_EQ(rgb.size(), 10u * 6u * 3u);
  for (int y : {0, 5})
    for (int x : {0, 9}) {
      const unsigned char* px = &rgb[(y * 10 + x) * 3];
      EXPECT_EQ(px[0], 127) << x << "," << y;
      EXPECT_EQ(px[1], 20 * (5 - y)) << x << "," << y;
      EXPECT_EQ(px[2], 10 * x) << x << "," << y;
    }
}

TEST(AviWriter, LongMoviesContinueInOpenDmlSegments) {
  TempDir d;
  const std::string file = d.path + "/Untitled.avi";
  CMovieWriter w;
  w.SetFileName(file);
  w.SetFrameRate(2);
  w.SizeFrame(64, 48);  // 9216 bytes a frame
  w.SetSegmentLimit(40000);
  ASSERT_EQ(w.OpenMovie(), 0);
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(w.WriteFrame(Frame(64, 48, k % 4).data()));
  ASSERT_TRUE(w.CloseMovie());
  const auto b = ReadAll(file);
  // Top-level chunks: one 'AVI ' RIFF and further 'AVIX' ones, none above
  // the limit.
  std::vector<std::string> forms;
  size_t at = 0;
  while (at + 12 <= b.size()) {
    EXPECT_EQ(Tag(b, at), "RIFF");
    forms.push_back(Tag(b, at + 8));
    EXPECT_LE(U32(b, at + 4) + 8u, 40000u);
    at += 8 + U32(b, at + 4);
  }
  EXPECT_EQ(at, b.size());
  ASSERT_GE(forms.size(), 3u);
  EXPECT_EQ(forms[0], "AVI ");
  for (size_t i = 1; i < forms.size(); ++i) EXPECT_EQ(forms[i], "AVIX");
  auto p = Probe(file);
  EXPECT_EQ(p["nb_read_frames"], "10");
  const auto rgb = Decode(file, 9);
  ASSERT_EQ(rgb.size(), 64u * 48u * 3u);
  EXPECT_EQ(rgb[0], 60 * 1 + 7);  // frame 9 carries k = 1
}

TEST(AviWriter, FailuresLeaveNoMovieAndKeepTheOldOne) {
  TempDir d;
  // A folder that cannot be written: the writer's message with the full path.
  const std::string locked = d.path + "/locked";
  ::mkdir(locked.c_str(), 0555);
  if (::geteuid() != 0) {
    CMovieWriter w;
    w.SetFileName(locked + "/Untitled.avi");
    w.SizeFrame(8, 8);
    EXPECT_NE(w.OpenMovie(), 0);
    EXPECT_EQ(w.LastError().rfind("AVI Engine failed to initialize. Check filename " + locked + "/Untitled.avi.", 0), 0u)
        << w.LastError();
    EXPECT_FALSE(w.WriteFrame(Frame(8, 8, 0).data()));
  }
  // A missing folder fails the same way, for every user.
  {
    CMovieWriter w;
    w.SetFileName(d.path + "/gone/Untitled.avi");
    w.SizeFrame(8, 8);
    EXPECT_NE(w.OpenMovie(), 0);
    EXPECT_NE(w.LastError().find(d.path + "/gone/Untitled.avi"), std::string::npos);
    EXPECT_FALSE(w.IsOpen());
  }
  // An abandoned recording leaves the earlier movie as it was and no
  // temporary behind; a finished one replaces it.
  const std::string file = d.path + "/Untitled.avi";
  { std::ofstream(file) << "earlier"; }
  {
    CMovieWriter w;
    w.SetFileName(file);
    w.SizeFrame(8, 8);
    ASSERT_EQ(w.OpenMovie(), 0);
    w.WriteFrame(Frame(8, 8, 0).data());
  }
  EXPECT_EQ(ReadAll(file).size(), 7u);
  EXPECT_EQ(Shell("ls -A '" + d.path + "' | grep -c Untitled"), "1\n");
  CMovieWriter w;
  w.SetFileName(file);
  w.SizeFrame(8, 8);
  ASSERT_EQ(w.OpenMovie(), 0);
  ASSERT_TRUE(w.CloseMovie());  // no frames: still a movie
  EXPECT_EQ(Probe(file)["codec_name"], "rawvideo");
  // A zero frame size or rate is refused before any file is made.
  CMovieWriter z;
  z.SetFileName(d.path + "/zero.avi");
  z.SizeFrame(0, 8);
  EXPECT_NE(z.OpenMovie(), 0);
  EXPECT_EQ(z.LastError(), "AVI Stream creation failed. Check Bitmap info.");
  EXPECT_NE(::access((d.path + "/zero.avi").c_str(), F_OK), 0);
}
