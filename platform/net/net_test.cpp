/*
 * Runs the socket and carrier functions against real loopback sockets, pipes and temporary files
 * within one process. For the socket cases a Listener supplies a free port and a helper thread
 * plays the peer, while the test thread connects and checks what it gets. Peers accept with a time
 * limit so that joining them cannot hang on a missing connection. Elapsed times are checked
 * against loose bounds, which leaves room for a slow machine.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <istream>
#include <thread>

#include "net/carrier.h"
#include "net/tcp.h"

using namespace kx::net;

namespace {

// A listening socket on 127.0.0.1 with an ephemeral port.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so the system picks a free one and getsockname
    // reads it back below. Parallel runs therefore do not compete for a fixed port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  // Returns -1 when no connection arrives within ms, where a bare accept would block the peer
  // thread for good.
  int accept_for(int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) != 1) return -1;
    return ::accept(fd, nullptr, nullptr);
  }
  ~Listener() { ::close(fd); }
};

ConnectOptions quick() {
  ConnectOptions o;
  o.timeout_ms = 2000;
  o.pause_ms = 10;
  o.recv_timeout_ms = 2000;
  return o;
}

TEST(Tcp, ReceiveAssemblesPiecesAndReportsAClosedPeer) {
  Listener l;
  std::thread peer([&] {
    int c = l.accept_for(2000);
    if (c < 0) return;
    const char* msg = "abcdefghij";
    // The message leaves in pieces of 3, 3, 3 and 1 bytes with pauses between them, so one receive
    // of 10 bytes has to collect several arrivals.
    for (int i = 0; i < 10; i += 3) {
      ::send(c, msg + i, static_cast<size_t>(std::min(3, 10 - i)), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::send(c, "XYZ", 3, 0);  // then close in the middle of the next receive
    ::close(c);
  });
  int s = -1;
  ASSERT_EQ(SOCKCONNECT("127.0.0.1", l.port, quick(), s), 0);
  char buf[16] = {};
  EXPECT_EQ(SOCKRECV(s, buf, 0), 0);
  EXPECT_EQ(SOCKRECV(s, buf, 10), 0);
  EXPECT_EQ(std::string(buf, 10), "abcdefghij");
  long got = -1;
  char tail[8] = {};
  // Eight bytes are wanted but only three come before the close. The call must report the closed
  // link and still hand over those three with their count.
  EXPECT_EQ(SOCKRECV(s, tail, 8, &got), LINK_CLOSED);
  EXPECT_EQ(got, 3);
  EXPECT_EQ(std::string(tail, 3), "XYZ");
  peer.join();
  SOCKCLOSE(s);
}

TEST(Tcp, PortUsesLowSixteenBitsAndSendToClosedPeerFails) {
  Listener l;
  std::thread peer([&] {
    int c = l.accept_for(2000);
    if (c >= 0) ::close(c);
  });
  int s = -1;
  // Adding 65536 leaves the low sixteen bits alone: 105536 and 40000 name the same port.
  ASSERT_EQ(SOCKCONNECT("127.0.0.1", l.port + 65536, quick(), s), 0);
  // Joining first makes sure that the peer's end is closed before the sends begin.
  peer.join();
  std::vector<char> big(1 << 16, 'x');
  int st = 0;
  // Early sends can succeed because the system buffers them before the peer's reset arrives, so
  // the loop repeats up to 50 times until one fails.
  for (int i = 0; i < 50 && st == 0; ++i) st = SOCKSEND(s, big.data(), static_cast<long>(big.size()));
  EXPECT_NE(st, 0);  // the process is still alive: no SIGPIPE
  EXPECT_EQ(SOCKSEND(s, big.data(), 0), 0);
  SOCKCLOSE(s);
}

TEST(Tcp, ConnectGivesUpAfterItsTimeOutAndRejectsBadAddresses) {
  int port;
  {
    Listener l;
    // The port is noted before the listener closes at the end of this block, so later connection
    // attempts should be refused at once.
    port = l.port;
  }  // nobody listens there now
  ConnectOptions o;
  o.timeout_ms = 300;
  o.pause_ms = 50;
  int s = -1;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_NE(SOCKCONNECT("127.0.0.1", port, o, s), 0);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // Refusals come back quickly, so lasting this long shows that the connect kept retrying until
  // its 300 ms were nearly used up.
  EXPECT_GE(ms, 250);
  EXPECT_LT(ms, 3000);
  EXPECT_EQ(s, -1);
  // 256 does not fit an address byte, so this is an argument error and not a failed connection.
  EXPECT_EQ(SOCKCONNECT("127.0.0.256", port, o, s), EINVAL);
  EXPECT_FALSE(valid_ipv4("localhost"));
  EXPECT_TRUE(valid_ipv4("127.0.0.1"));
}

TEST(Carrier, LittleEndianEncoding) {
  Bytes b;
  put_i32(b, -2);
  put_i32(b, 6000);
  put_f64(b, 1.0);
  // The fields start at offsets 0, 4 and 8: -2, then 6000 = 0x1770 with its low byte first, then
  // the eight bytes of 1.0, whose sign and exponent come last.
  const unsigned char want[] = {0xFE, 0xFF, 0xFF, 0xFF, 0x70, 0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  ASSERT_EQ(b.size(), sizeof want);
  EXPECT_EQ(0, std::memcmp(b.data(), want, sizeof want));
  EXPECT_EQ(get_i32(b.data()), -2);
  EXPECT_EQ(get_f64(b.data() + 8), 1.0);
}

TEST(Carrier, FdSinkHoldsBytesUntilFlushAndSurvivesAClosedReader) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  FdSink sink(p[1]);
  sink.write("ab", 2);
  pollfd pf{p[0], POLLIN, 0};
  EXPECT_EQ(::poll(&pf, 1, 0), 0);  // nothing before the flush
  EXPECT_TRUE(sink.flush());
  char buf[4] = {};
  EXPECT_EQ(::read(p[0], buf, 4), 2);
  ::close(p[0]);
  // This only buffers, so the missing reader is noticed in the flush. That flush also empties the
  // buffer, so the sink's destructor has nothing left to write to the closed descriptor.
  sink.write("cd", 2);
  EXPECT_FALSE(sink.flush());
  ::close(p[1]);
}

TEST(Carrier, ExchangeFilesReportShortReads) {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char dir[] = "/tmp/kxnetXXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string f = std::string(dir) + "/x.bin";
  EXPECT_FALSE(wait_for_file(f, 10, 50));
  Bytes b{1, 2, 3};
  ASSERT_TRUE(write_file(f, b));
  EXPECT_TRUE(wait_for_file(f, 10, 50));
  Bytes in;
  ASSERT_TRUE(read_file(f, 8, in));
  EXPECT_EQ(in, b);
  std::remove(f.c_str());
  ::rmdir(dir);
  EXPECT_FALSE(read_file(f, 8, in));
}

// Time-outs far beyond an int of milliseconds (3,000,000 s) still mean "wait
// long", never "fail at once" or "no time-out".
TEST(Carrier, LongTimeOutsWaitInsteadOfOverflowing) {
  char dir[] = "/tmp/kxnetXXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string f = std::string(dir) + "/late.bin";
  std::thread maker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    write_file(f, Bytes{1});
  });
  // 3,000,000,000 ms exceeds the largest 32-bit int, 2,147,483,647. A wrapped, negative time-out
  // would give up before the file appears after 150 ms.
  EXPECT_TRUE(wait_for_file(f, 10, 3000000LL * 1000));
  maker.join();
  std::remove(f.c_str());
  ::rmdir(dir);

  Listener l;
  std::thread peer([&] {
    int c = l.accept_for(2000);
    if (c >= 0) ::close(c);
  });
  ConnectOptions o = quick();
  o.recv_timeout_ms = 3000000LL * 1000;
  int s = -1;
  ASSERT_EQ(SOCKCONNECT("127.0.0.1", l.port, o, s), 0);
  timeval tv{};
  socklen_t len = sizeof tv;
  ASSERT_EQ(::getsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, &len), 0);
  // The option is read back from the socket, since a zero there would mean waiting without limit;
  // 3,000,000,000 ms must arrive as 3,000,000 s.
  EXPECT_EQ(tv.tv_sec, 3000000);
  peer.join();
  SOCKCLOSE(s);
}

TEST(Carrier, LineReadsOverADescriptorAreBoundedInTime) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  FdStreamBuf buf(p[0]);
  std::istream in(&buf);
  // All 17 bytes are in the pipe before the first read, so the first call buffers them together
  // and the second line needs no wait.
  const std::string two = "first\nsecond\npart";
  ASSERT_EQ(::write(p[1], two.data(), two.size()), static_cast<ssize_t>(two.size()));
  std::string line;
  // Buffered lines come at once; a line that never ends and a silent peer
  // that keeps its end open both run into the time-out.
  EXPECT_EQ(read_line_within(in, p[0], 200, line), LineStatus::ok);
  EXPECT_EQ(line, "first");
  EXPECT_EQ(read_line_within(in, p[0], 200, line), LineStatus::ok);
  EXPECT_EQ(line, "second");
  auto t0 = std::chrono::steady_clock::now();
  // This call consumes "part" and then waits 200 ms for a line feed. The next one starts with an
  // empty line and waits as long again, about 400 ms together, against a lower bound of 350.
  EXPECT_EQ(read_line_within(in, p[0], 200, line), LineStatus::timeout);
  EXPECT_EQ(read_line_within(in, p[0], 200, line), LineStatus::timeout);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 350);
  EXPECT_LT(ms, 3000);
  ASSERT_EQ(::write(p[1], "\n", 1), 1);
  ::close(p[1]);
  EXPECT_EQ(read_line_within(in, p[0], 200, line), LineStatus::ok);
  EXPECT_EQ(line, "");  // the rest of the unfinished line was dropped by the time-out
  // With the writing end closed, poll returns at once and the read finds no bytes, so the answer
  // is end and not timeout.
  EXPECT_EQ(read_line_within(in, p[0], 200, line), LineStatus::end);
  ::close(p[0]);
}

}  // namespace
