/*
 * Opens an IPv4 stream connection with retries, then moves blocks of a given size over it. A
 * caller connects first, passes the resulting descriptor to the send and receive loops, and
 * finally closes it through the same variable. The loops turn partial transfers into whole ones,
 * and nothing but that descriptor carries over from one call to the next.
 */
#include "net/tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace kx::net {

bool valid_ipv4(const std::string& text) {
  in_addr a{};
  return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

int SOCKCONNECT(const std::string& address, int port, const ConnectOptions& opt, int& sock) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(static_cast<unsigned>(port) & 0xFFFFu));
  if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return EINVAL;

  using clock = std::chrono::steady_clock;
  // A zero or negative time-out puts the deadline at the present moment, so one attempt is still
  // made before giving up.
  const auto deadline = clock::now() + std::chrono::milliseconds(opt.timeout_ms > 0 ? opt.timeout_ms : 0);
  int last = ETIMEDOUT;
  for (;;) {
    int s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s < 0) return -1;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
      int one = 1;
      ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      if (opt.recv_timeout_ms > 0) {
        timeval tv{};
        tv.tv_sec = static_cast<time_t>(opt.recv_timeout_ms / 1000);
        // The remainder goes into microseconds, as tv_usec must stay below one million: 1500 ms
        // gives 1 s and 500000 us.
        tv.tv_usec = static_cast<suseconds_t>((opt.recv_timeout_ms % 1000) * 1000);
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      }
      sock = s;
      return 0;
    }
    // Saved before close, which may overwrite errno.
    last = errno;
    ::close(s);  // a failed connect leaves the socket unusable: start afresh
    if (clock::now() >= deadline) return last;
    std::this_thread::sleep_for(std::chrono::milliseconds(opt.pause_ms > 0 ? opt.pause_ms : 1));
  }
}

int SOCKSEND(int sock, const void* buffer, long n) {
  if (n <= 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  long done = 0;
  while (done < n) {
    ssize_t k = ::send(sock, p + done, static_cast<size_t>(n - done), MSG_NOSIGNAL);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += k;
  }
  return 0;
}

int SOCKRECV(int sock, void* buffer, long n, long* got) {
  if (got) *got = 0;
  if (n <= 0) return 0;
  char* p = static_cast<char*>(buffer);
  long done = 0;
  while (done < n) {
    ssize_t k = ::recv(sock, p + done, static_cast<size_t>(n - done), 0);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (k == 0) return LINK_CLOSED;
    done += k;
    if (got) *got = done;
  }
  return 0;
}

void SOCKCLOSE(int& sock) {
  if (sock >= 0) ::close(sock);
  // Makes a repeated call do nothing; the old number may by then belong to another descriptor.
  sock = -1;
}

}  // namespace kx::net
