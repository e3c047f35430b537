/*
 * Writes the movie front to back through one stdio stream, with every size and count that is not
 * yet known stored as zero and filled in later. OpenMovie lays down the headers and starts the
 * first segment, WriteFrame appends chunks and remembers where they went, and CloseMovie writes
 * the last index and the totals. The write helpers share one sticky failure flag: after the first
 * error they do nothing, so the long write sequences run without checks and the result is tested
 * at the end. Frame size, rate and file name have to be set before OpenMovie, which uses them for
 * the headers and the temporary file.
 */
#include "platform/winui/avi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace winui {

namespace {
constexpr uint32_t kKeyFrame = 0x10;    // AVIIF_KEYFRAME
constexpr uint32_t kHasIndex = 0x10;    // AVIF_HASINDEX
constexpr uint32_t kDmlhSize = 248;     // the OpenDML extended header
constexpr uint32_t kIndexOfIndexes = 0;
constexpr uint32_t kIndexOfChunks = 1;

// "a.avi" gives ".", "/a.avi" gives "/" and "/tmp/a.avi" gives "/tmp".
std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

CMovieWriter::CMovieWriter() : m_strFileName("Untitled.avi") {}

CMovieWriter::~CMovieWriter() { Abandon(); }

// Starts from a fresh header, so the other fields return to their defaults. A negative side counts
// as 0 in imageSize, which keeps it out of the unsigned arithmetic of DibStride, but stays in the
// header, where OpenMovie refuses it. For 10.9 by 6 the width is 10, the stride 32 and imageSize
// 192.
void CMovieWriter::SizeFrame(float width, float height) {
  m_Header = BitmapInfoHeader();
  m_Header.width = static_cast<int32_t>(width);
  m_Header.height = static_cast<int32_t>(height);
  const int32_t w = m_Header.width > 0 ? m_Header.width : 0;
  const int32_t h = m_Header.height > 0 ? m_Header.height : 0;
  m_Header.imageSize = DibStride(w) * static_cast<uint32_t>(h);
}

// 801 by 603 becomes 800 by 600. A width that is a multiple of 4 makes each row a multiple of 12
// bytes, so its rows need no padding.
void CMovieWriter::SizeFrameFromClient(int width, int height) {
  SizeFrame(static_cast<float>(width / 4 * 4), static_cast<float>(height / 4 * 4));
}

// Keeps the first message since OpenMovie, since a later error is usually a consequence of it.
void CMovieWriter::Fail(const std::string& text) {
  if (m_strLastError == "Ok") m_strLastError = text;
  m_bWriteFailed = true;
}

void CMovieWriter::Put(const void* data, size_t n) {
  if (!m_pFile || m_bWriteFailed) return;
  if (std::fwrite(data, 1, n, m_pFile) != n)
    Fail("A disk error occurred while writing the file " + m_strFileName + ".");
}

void CMovieWriter::Put32(uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  Put(b, 4);
}

void CMovieWriter::Put16(uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  Put(b, 2);
}

uint64_t CMovieWriter::Tell() {
  if (!m_pFile) return 0;
  const off_t p = ftello(m_pFile);
  return p < 0 ? 0 : static_cast<uint64_t>(p);
}

void CMovieWriter::Seek(uint64_t pos) {
  if (!m_pFile || m_bWriteFailed) return;
  if (fseeko(m_pFile, static_cast<off_t>(pos), SEEK_SET) != 0)
    Fail("A disk error occurred while writing the file " + m_strFileName + ".");
}

// Overwrites a field already written and returns to the previous position, so that appending
// continues where it was.
void CMovieWriter::Patch32(uint64_t pos, uint32_t v) {
  const uint64_t here = Tell();
  Seek(pos);
  Put32(v);
  Seek(here);
}

int CMovieWriter::OpenMovie() {
  Abandon();
  m_strLastError = "Ok";
  m_bWriteFailed = false;
  m_Segments.clear();
  m_Current.clear();
  m_First.clear();
  // A rate below 1 has to be stopped here because WriteHeaderList divides by it.
  if (m_Header.width <= 0 || m_Header.height <= 0 || m_nFrameRate < 1) {
    m_strLastError = "AVI Stream creation failed. Check Bitmap info.";
    return 1;
  }
  // The temporary goes into the target's own folder because rename cannot move a file across file
  // systems.
  std::string tmpl = Folder(m_strFileName) + "/.Untitled.avi.XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  // mkstemp creates the file readable by its owner alone; the finished movie keeps this file's
  // mode.
  if (fd >= 0) {
    ::fchmod(fd, 0644);
    m_pFile = ::fdopen(fd, "w+b");
    if (!m_pFile) ::close(fd);
  }
  if (!m_pFile) {
    // Saved before unlink, which may change errno.
    const int err = errno;
    if (fd >= 0) ::unlink(name.data());
    m_strLastError = "AVI Engine failed to initialize. Check filename " + m_strFileName + "." +
                     "A disk error occurred while opening the file." + " (" + std::strerror(err) + ")";
    return err != 0 ? err : 1;
  }
  m_strTempName = name.data();
  WriteHeaderList();
  StartSegment(true);
  if (m_bWriteFailed) {
    const std::string text = m_strLastError;
    Abandon();
    m_strLastError = text;
    return EIO;
  }
  m_nFrameIndex = 0;
  return 0;
}

// The header's length does not depend on the movie, so the first 'movi' list starts at byte 1536
// and the fields patched later can be filled without moving a frame.
void CMovieWriter::WriteHeaderList() {
  const uint32_t fps = static_cast<uint32_t>(m_nFrameRate);
  PutTag("RIFF");
  Put32(0);
  PutTag("AVI ");
  const uint64_t hdrl = Tell();
  PutTag("LIST");
  Put32(0);
  PutTag("hdrl");
  // Main header.
  PutTag("avih");
  Put32(56);
  // Truncated to whole microseconds (33333 at 30 frames a second); the stream header below holds
  // the exact rate.
  Put32(1000000u / fps);
  Put32(m_Header.imageSize * fps);
  Put32(0);
  Put32(kHasIndex);
  m_nAvihFramesPos = Tell();
  Put32(0);  // frames in the first segment, patched
  Put32(0);
  Put32(1);
  Put32(m_Header.imageSize);
  Put32(static_cast<uint32_t>(m_Header.width));
  Put32(static_cast<uint32_t>(m_Header.height));
  for (int i = 0; i < 4; ++i) Put32(0);
  // Stream list.
  const uint64_t strl = Tell();
  PutTag("LIST");
  Put32(0);
  PutTag("strl");
  PutTag("strh");
  Put32(56);
  PutTag("vids");
  Put32(0);  // no handler: uncompressed frames
  Put32(0);
  Put16(0);
  Put16(0);
  Put32(0);
  Put32(1);    // scale
  Put32(fps);  // rate: frames per second = rate / scale
  Put32(0);
  m_nStrhLengthPos = Tell();
  Put32(0);  // length in frames, patched
  Put32(m_Header.imageSize);
  Put32(0);
  Put32(0);
  Put16(0);
  Put16(0);
  Put16(static_cast<uint16_t>(m_Header.width));
  Put16(static_cast<uint16_t>(m_Header.height));
  PutTag("strf");
  Put32(40);
  Put32(m_Header.size);
  Put32(static_cast<uint32_t>(m_Header.width));
  Put32(static_cast<uint32_t>(m_Header.height));
  Put16(m_Header.planes);
  Put16(m_Header.bitCount);
  Put32(m_Header.compression);
  Put32(m_Header.imageSize);
  Put32(static_cast<uint32_t>(m_Header.xPelsPerMeter));
  Put32(static_cast<uint32_t>(m_Header.yPelsPerMeter));
  Put32(m_Header.clrUsed);
  Put32(m_Header.clrImportant);
  // OpenDML super index, filled on close.
  m_nSuperIndexPos = Tell();
  PutTag("indx");
  Put32(24 + 16 * kMaxAviSegments);
  // Each entry is four 32-bit words: a 64-bit position, a size and a frame count, as CloseMovie
  // writes them.
  Put16(4);
  const unsigned char sub = 0, type = kIndexOfIndexes;
  Put(&sub, 1);
  Put(&type, 1);
  Put32(0);  // entries in use, patched
  PutTag("00db");
  for (int i = 0; i < 3; ++i) Put32(0);
  const std::vector<unsigned char> zeros(16 * kMaxAviSegments, 0);
  Put(zeros.data(), zeros.size());
  Patch32(strl + 4, static_cast<uint32_t>(Tell() - strl - 8));
  // OpenDML extended header: the total frame count.
  PutTag("LIST");
  Put32(4 + 8 + kDmlhSize);
  PutTag("odml");
  PutTag("dmlh");
  Put32(kDmlhSize);
  m_nDmlhFramesPos = Tell();
  const std::vector<unsigned char> dmlh(kDmlhSize, 0);
  Put(dmlh.data(), dmlh.size());
  Patch32(hdrl + 4, static_cast<uint32_t>(Tell() - hdrl - 8));
}

// The first segment uses the RIFF header that WriteHeaderList put at byte 0; later ones write
// their own. Call EndSegment on the previous segment first, as this clears the frame list its
// index is built from.
void CMovieWriter::StartSegment(bool first) {
  Segment s;
  if (first) {
    s.riffPos = 0;
  } else {
    s.riffPos = Tell();
    PutTag("RIFF");
    Put32(0);
    PutTag("AVIX");
  }
  s.moviPos = Tell();
  PutTag("LIST");
  Put32(0);
  PutTag("movi");
  m_Segments.push_back(s);
  m_Current.clear();
}

void CMovieWriter::EndSegment() {
  Segment& s = m_Segments.back();
  s.frames = static_cast<uint32_t>(m_Current.size());
  // The segment's standard index, inside its 'movi' list; offsets point at
  // the chunks' data, from the 'movi' list.
  const uint64_t base = s.moviPos;
  s.indexPos = Tell();
  // Counts the 8-byte chunk header too, unlike the size field written below: with 3 frames 56
  // against 48.
  s.indexSize = 8 + 24 + 8 * s.frames;
  PutTag("ix00");
  Put32(24 + 8 * s.frames);
  Put16(2);
  const unsigned char sub = 0, type = kIndexOfChunks;
  Put(&sub, 1);
  Put(&type, 1);
  Put32(s.frames);
  PutTag("00db");
  Put32(static_cast<uint32_t>(base));
  Put32(static_cast<uint32_t>(base >> 32));
  Put32(0);
  for (const IndexEntry& e : m_Current) {
    // Relative to the 64-bit base, so 32 bits are enough even far into a large file. The first
    // frame of a segment gets 20: 12 bytes of list header and 8 of chunk header.
    Put32(static_cast<uint32_t>(e.offset - base));
    Put32(e.size);  // bit 31 clear: a key frame
  }
  // Patched before 'idx1' is written, because that index lies outside the 'movi' list but inside
  // the RIFF chunk, whose size is patched last.
  Patch32(s.moviPos + 4, static_cast<uint32_t>(Tell() - s.moviPos - 8));
  if (m_Segments.size() == 1) {
    m_First = m_Current;
    // The classic index of the first segment; offsets from the 'movi' tag
    // to each chunk's header.
    PutTag("idx1");
    Put32(16 * s.frames);
    for (const IndexEntry& e : m_First) {
      PutTag("00db");
      Put32(kKeyFrame);
      // The same first frame gets 4 here, just past the 'movi' tag.
      Put32(static_cast<uint32_t>(e.offset - 8 - (s.moviPos + 8)));
      Put32(e.size);
    }
  }
  Patch32(s.riffPos + 4, static_cast<uint32_t>(Tell() - s.riffPos - 8));
}

// The buffer must hold imageSize bytes. That size is read on each call while the file's headers
// date from OpenMovie, so the frame size must stay unchanged while a movie is open.
bool CMovieWriter::WriteFrame(const unsigned char* pixels) {
  if (!m_pFile || !pixels) return false;
  const uint32_t size = m_Header.imageSize;
  // Not to be used after StartSegment below, whose push_back may move the segments.
  const Segment& s = m_Segments.back();
  const uint64_t n = m_Current.size() + 1;
  // The segment's full size if it took this frame and were then closed: the chunk, the 'ix00'
  // index and, in the first segment, 'idx1'. With 9216-byte frames and a limit of 40000 the fourth
  // frame gives 38580 and fits; the fifth gives 47828 and opens a new segment.
  const uint64_t grown = Tell() - s.riffPos + 8 + size + 32 + 8 * n + (m_Segments.size() == 1 ? 8 + 16 * n : 0);
  // An empty segment takes its frame whatever the size; otherwise a frame larger than the limit
  // would only leave empty segments behind.
  if (!m_Current.empty() && grown > m_nSegmentLimit) {
    if (static_cast<int>(m_Segments.size()) >= kMaxAviSegments) {
      Fail("The movie " + m_strFileName + " is too large.");
      return false;
    }
    EndSegment();
    StartSegment(false);
  }
  PutTag("00db");
  Put32(size);
  const uint64_t at = Tell();
  Put(pixels, size);
  ++m_nFrameIndex;
  if (m_bWriteFailed) return false;
  // Recorded only once the whole chunk was accepted, so the indexes list no frame whose write
  // reported an error.
  m_Current.push_back({at, size});
  return true;
}

// After an earlier failure the patches below do nothing, but the file is still closed and the
// temporary removed.
bool CMovieWriter::CloseMovie() {
  if (!m_pFile) return false;
  EndSegment();
  uint32_t total = 0;
  for (const Segment& s : m_Segments) total += s.frames;
  // The main header counts the first segment's frames only; the stream header and 'dmlh' hold the
  // total of all segments.
  Patch32(m_nAvihFramesPos, m_Segments.front().frames);
  Patch32(m_nStrhLengthPos, total);
  Patch32(m_nDmlhFramesPos, total);
  Patch32(m_nSuperIndexPos + 12, static_cast<uint32_t>(m_Segments.size()));
  // The entries start after the 8-byte chunk header and 24 bytes of index fields.
  Seek(m_nSuperIndexPos + 32);
  for (const Segment& s : m_Segments) {
    Put32(static_cast<uint32_t>(s.indexPos));
    Put32(static_cast<uint32_t>(s.indexPos >> 32));
    Put32(s.indexSize);
    Put32(s.frames);
  }
  // Data is flushed to storage before the rename, so the target is not replaced by a file whose
  // contents are still pending.
  if (std::fflush(m_pFile) != 0 || ::fsync(::fileno(m_pFile)) != 0)
    Fail("A disk error occurred while writing the file " + m_strFileName + ".");
  const bool closed = std::fclose(m_pFile) == 0;
  m_pFile = nullptr;
  if (!closed) Fail("A disk error occurred while writing the file " + m_strFileName + ".");
  if (!m_bWriteFailed && std::rename(m_strTempName.c_str(), m_strFileName.c_str()) != 0)
    Fail("AVI Engine failed to initialize. Check filename " + m_strFileName + ".");
  if (m_bWriteFailed) ::unlink(m_strTempName.c_str());
  // Cleared on success as well, so that a later Abandon has nothing to unlink.
  m_strTempName.clear();
  return !m_bWriteFailed;
}

// Also run by the destructor and at the start of OpenMovie; with no movie open it has no effect.
// The last error text is left as it is.
void CMovieWriter::Abandon() {
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  if (!m_strTempName.empty()) ::unlink(m_strTempName.c_str());
  m_strTempName.clear();
}

}  // namespace winui
