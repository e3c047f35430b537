// An uncompressed 24-bit AVI writer: one video stream of bottom-up BGR rows
// padded to 4 bytes, every frame a key frame. Movies that outgrow one RIFF
// segment continue in further 'AVIX' segments with the OpenDML indexes
// (a super index in the stream header, a standard index per segment), so
// the file may pass 1 GiB; the first segment keeps an 'idx1' index for
// older readers.
//
// The movie is written to a temporary file beside the target and renamed
// over it by CloseMovie, so a failed or abandoned recording never leaves a
// half-written file under the movie's name.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace winui {

// The 40-byte Windows bitmap header, kept in host order and written
// little-endian.
struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // positive: rows bottom-up
  uint16_t planes = 1;
  uint16_t bitCount = 24;
  uint32_t compression = 0;  // BI_RGB
  uint32_t imageSize = 0;
  int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
  uint32_t clrUsed = 0, clrImportant = 0;
};

// Bytes per stored row of a 24-bit image: 3 per pixel rounded up to 4.
inline uint32_t DibStride(int width) { return ((24u * static_cast<uint32_t>(width) + 31u) / 32u) * 4u; }

class CMovieWriter {
 public:
  // The segment size limit; RIFF segments are kept below it.
  static constexpr uint64_t kSegmentLimit = 1ull << 30;

  CMovieWriter();
  ~CMovieWriter();  // an unclosed movie is abandoned (its temporary removed)
  CMovieWriter(const CMovieWriter&) = delete;
  CMovieWriter& operator=(const CMovieWriter&) = delete;

  void SetFileName(const std::string& path) { m_strFileName = path; }
  const std::string& GetFileName() const { return m_strFileName; }
  void SetFrameRate(int fps) { m_nFrameRate = fps; }
  int GetFrameRate() const { return m_nFrameRate; }
  // Sizes the frames; each side is truncated to an integer.
  void SizeFrame(float width, float height);
  // Sizes the frames from a client size, each side rounded down to a
  // multiple of 4.
  void SizeFrameFromClient(int width, int height);
  const BitmapInfoHeader& FrameHeader() const { return m_Header; }
  // For tests: a smaller segment limit.
  void SetSegmentLimit(uint64_t bytes) { m_nSegmentLimit = bytes; }

  // Creates the movie; 0 on success, else nonzero with LastError() set.
  int OpenMovie();
  // Appends one frame of FrameHeader().imageSize bytes as a key frame;
  // false when the movie is not open or the write failed.
  bool WriteFrame(const unsigned char* pixels);
  // Finishes the file and moves it to its name; false (LastError() set,
  // nothing left under the movie's name from this recording) when any
  // write failed.
  bool CloseMovie();
  // Drops an open movie without touching the target file.
  void Abandon();

  const std::string& LastError() const { return m_strLastError; }
  int FrameIndex() const { return m_nFrameIndex; }
  bool IsOpen() const { return m_pFile != nullptr; }

 private:
  struct IndexEntry {
    uint64_t offset;  // of the chunk's data, from the start of the file
    uint32_t size;
  };
  struct Segment {
    uint64_t riffPos, moviPos;  // of the RIFF and LIST 'movi' size fields
    uint64_t indexPos = 0;      // of the segment's 'ix00' chunk
    uint32_t indexSize = 0;
    uint32_t frames = 0;
  };
  void StartSegment(bool first);
  void EndSegment();
  void Put(const void* data, size_t n);
  void Put32(uint32_t v);
  void Put16(uint16_t v);
  void PutTag(const char* t) { Put(t, 4); }
  void Patch32(uint64_t pos, uint32_t v);
  uint64_t Tell();
  void Seek(uint64_t pos);
  void WriteHeaderList();
  void Fail(const std::string& text);

  std::string m_strFileName;
  int m_nFrameRate = 30;
  BitmapInfoHeader m_Header;
  std::string m_strLastError;
  int m_nFrameIndex = 0;
  std::FILE* m_pFile = nullptr;
  std::string m_strTempName;
  bool m_bWriteFailed = false;
  uint64_t m_nSegmentLimit = kSegmentLimit;
  // Positions patched on close.
  uint64_t m_nAvihFramesPos = 0, m_nStrhLengthPos = 0, m_nDmlhFramesPos = 0, m_nSuperIndexPos = 0;
  std::vector<Segment> m_Segments;
  std::vector<IndexEntry> m_Current;  // frames of the open segment
  std::vector<IndexEntry> m_First;    // frames of the first segment, for idx1
};

// The super index has room for this many segments (about 64 GiB of movie);
// frames beyond it are refused.
constexpr int kMaxAviSegments = 64;

}  // namespace winui
