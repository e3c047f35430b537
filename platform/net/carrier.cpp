/*
 * Moves raw bytes through descriptors, streams and files, and reports failures by return value.
 * Numbers are packed and unpacked by shifts, so the host's byte order does not matter. Descriptor
 * output gathers in memory and leaves in loops that finish partial writes; interrupted read, write
 * and poll calls are repeated. read_line_within bounds its input by polling the descriptor beneath
 * a stream buffer before it takes more characters. Constructing an FdSink or an FdStreamBuf makes
 * the whole process ignore SIGPIPE.
 */
#include "net/carrier.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <thread>

namespace kx::net {

void put_i32(Bytes& b, int32_t v) {
  // Going through unsigned gives negative values defined shifts: -2 becomes FE FF FF FF.
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

void put_f64(Bytes& b, double v) {
  uint64_t u;
  // Copies the bit pattern; a cast would convert the number instead.
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

int32_t get_i32(const unsigned char* p) {
  uint32_t u = 0;
  // p must have four readable bytes. Each is widened before the shift so that a high top byte
  // cannot run into the sign bit of an int.
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

double get_f64(const unsigned char* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// A write to a pipe whose reader has gone must be a failure the caller sees,
// not the death of the process.
static void ignore_sigpipe() { ::signal(SIGPIPE, SIG_IGN); }

FdSink::FdSink(int fd) : fd_(fd) { ignore_sigpipe(); }

FdSink::~FdSink() { flush(); }

void FdSink::write(const void* p, size_t n) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  buf_.insert(buf_.end(), c, c + n);
  // The result is dropped here, but failed_ remembers a failure and the caller's next flush()
  // returns it.
  if (buf_.size() >= (1u << 16)) flush();
}

// A failure is permanent: from then on buffered bytes are discarded unwritten and the answer stays
// false.
bool FdSink::flush() {
  size_t done = 0;
  while (done < buf_.size() && !failed_) {
    ssize_t k = ::write(fd_, buf_.data() + done, buf_.size() - done);
    if (k < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
    } else {
      done += static_cast<size_t>(k);
    }
  }
  buf_.clear();
  return !failed_;
}

void StreamSink::write(const void* p, size_t n) {
  os_->write(static_cast<const char*>(p), static_cast<std::streamsize>(n));
}

bool StreamSink::flush() {
  os_->flush();
  // The stream's state also carries failures of earlier writes.
  return static_cast<bool>(*os_);
}

bool write_file(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // Closing pushes out what the stream still buffers, so a late write error shows only in the test
  // after it.
  f.close();
  return !f.fail();
}

bool read_file(const std::string& path, size_t n, Bytes& out) {
  out.clear();
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.resize(n);
  f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
  // A short file is no error: asking for 8 bytes of a 3-byte file returns true with 3 bytes in
  // out.
  out.resize(static_cast<size_t>(f.gcount()));
  return true;
}

bool file_exists(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool wait_for_file(const std::string& path, long long poll_ms, long long timeout_ms) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Testing before the deadline gives one look even with a zero time-out, and finds a file that
    // appeared during the last sleep.
    if (file_exists(path)) return true;
    if (clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms > 0 ? poll_ms : 1));
  }
}

LineStatus read_line_within(std::istream& in, int fd, long long timeout_ms, std::string& line) {
  line.clear();
  if (fd < 0) return std::getline(in, line) ? LineStatus::ok : LineStatus::end;
  using clock = std::chrono::steady_clock;
  // One deadline covers the whole line, so a peer that trickles single bytes cannot extend it.
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  std::streambuf* sb = in.rdbuf();
  for (;;) {
    // Bytes already buffered are taken without a wait; otherwise the
    // descriptor must become readable before the deadline.
    while (sb->in_avail() <= 0) {
      const long long left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
      if (left <= 0) return LineStatus::timeout;
      pollfd p{fd, POLLIN, 0};
      // poll takes an int, so longer waits are cut into slices; 3,000,000,000 ms takes several
      // rounds.
      const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000000000LL)));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return LineStatus::end;
      if (r == 0) continue;  // the deadline is checked above
      break;                 // readable, or at its end: underflow tells
    }
    const std::streambuf::int_type c = sb->sbumpc();
    if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
      // Reading the buffer directly bypasses the stream, so its end flag must be set by hand. A
      // last line without a line feed still counts as ok, and the next call reports the end.
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineStatus::end : LineStatus::ok;
    }
    const char ch = std::streambuf::traits_type::to_char_type(c);
    if (ch == '\n') return LineStatus::ok;
    line.push_back(ch);
  }
}

FdStreamBuf::FdStreamBuf(int fd) : fd_(fd) { ignore_sigpipe(); }

FdStreamBuf::int_type FdStreamBuf::underflow() {
  // Blocks until at least one byte arrives and may deliver fewer than in_ can hold.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    ssize_t k = ::read(fd_, in_, sizeof in_);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return traits_type::eof();
    setg(in_, in_, in_ + k);
    return traits_type::to_int_type(*gptr());
  }
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
  // No put area is ever set, so single characters arrive here and out_ is the real buffer, drained
  // from 4096 bytes on.
  if (!traits_type::eq_int_type(c, traits_type::eof())) out_.push_back(traits_type::to_char_type(c));
  if (out_.size() >= 4096 && !drain()) return traits_type::eof();
  return traits_type::not_eof(c);
}

std::streamsize FdStreamBuf::xsputn(const char* s, std::streamsize n) {
  out_.append(s, static_cast<size_t>(n));
  if (out_.size() >= 4096 && !drain()) return 0;
  return n;
}

int FdStreamBuf::sync() { return drain() ? 0 : -1; }

// Unsent bytes are dropped on failure, but unlike in FdSink the failure is not remembered and a
// later call tries to write again.
bool FdStreamBuf::drain() {
  size_t done = 0;
  bool ok = true;
  while (done < out_.size()) {
    ssize_t k = ::write(fd_, out_.data() + done, out_.size() - done);
    if (k < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(k);
  }
  out_.clear();
  return ok;
}

}  // namespace kx::net
