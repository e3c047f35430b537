// The byte carriers of the coupling link besides TCP: the binary stream onto
// standard output, exchange files, and the little-endian encoding of the
// coupling's integers and reals. The carriers know nothing of messages.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

namespace kx::net {

using Bytes = std::vector<unsigned char>;

// 32-bit two's-complement integers and IEEE 754 binary64 reals, little-endian.
void put_i32(Bytes& b, int32_t v);
void put_f64(Bytes& b, double v);
int32_t get_i32(const unsigned char* p);
double get_f64(const unsigned char* p);

// A buffered byte stream. write() keeps the bytes until flush().
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(const void* p, size_t n) = 0;
  // false when the bytes could not be delivered.
  virtual bool flush() = 0;
  void write(const Bytes& b) { write(b.data(), b.size()); }
};

// Onto a file descriptor of its own (a duplicate of standard output, say).
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd);
  ~FdSink() override;
  void write(const void* p, size_t n) override;
  bool flush() override;

 private:
  int fd_;
  Bytes buf_;
  bool failed_ = false;
};

// Onto a C++ stream (in-process runs, where the console is a stream).
class StreamSink : public ByteSink {
 public:
  explicit StreamSink(std::ostream& os) : os_(&os) {}
  void write(const void* p, size_t n) override;
  bool flush() override;

 private:
  std::ostream* os_;
};

// Exchange files: the whole file is written and closed in one call; false on
// any failure.
bool write_file(const std::string& path, const Bytes& b);
// Reads up to n bytes of path into out (out.size() tells how many were
// there); false when the file cannot be opened.
bool read_file(const std::string& path, size_t n, Bytes& out);
bool file_exists(const std::string& path);
// Tests for path at once and then every poll_ms until timeout_ms has passed;
// true when the file is there.
bool wait_for_file(const std::string& path, long long poll_ms, long long timeout_ms);

enum class LineStatus { ok, end, timeout };
// Reads one line (without its line feed) from in. With fd >= 0, the
// descriptor under in's buffer, every wait for more bytes is bounded: the
// whole line must have come within timeout_ms. With fd < 0 it is a plain
// getline (an in-process stream never blocks).
LineStatus read_line_within(std::istream& in, int fd, long long timeout_ms, std::string& line);

// Unbuffered-enough stream buffer over a file descriptor (pipes), for
// driving the console of an in-process run from another thread.
class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd);
  ~FdStreamBuf() override { sync(); }

 protected:
  int_type underflow() override;
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  bool drain();
  int fd_;
  char in_[4096];
  std::string out_;
};

}  // namespace kx::net
