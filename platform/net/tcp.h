// A small IPv4 TCP client over POSIX sockets for the coupling link.
//
// Status codes: 0 success; an errno value when a call fails; -1 when no
// socket can be created; LINK_CLOSED when the peer closed the connection in
// the middle of a receive. A send to a closed peer never raises SIGPIPE: it
// is reported as EPIPE like any other failure.
#pragma once
#include <string>

namespace kx::net {

constexpr int LINK_CLOSED = 84215045;  // 0x05050505

// Times in milliseconds, held in 64 bits so that long time-outs cannot
// overflow.
struct ConnectOptions {
  long long timeout_ms = 60000;   // give up after this long
  long long pause_ms = 100;       // pause between two attempts
  long long recv_timeout_ms = 0;  // time-out of one receive call, 0 for none
};

// Connects to address:port (dotted IPv4 text; only the low 16 bits of port
// are used), retrying with a pause until the time-out. On success sock holds
// the connected socket, with TCP_NODELAY set. A malformed address gives
// EINVAL, a time-out the errno of the last attempt (ETIMEDOUT if none).
int SOCKCONNECT(const std::string& address, int port, const ConnectOptions& opt, int& sock);

// Sends all n bytes (n <= 0 sends nothing and returns 0).
int SOCKSEND(int sock, const void* buffer, long n);

// Receives exactly n bytes into buffer, in order (n <= 0 returns 0). Bytes
// that arrived before an early return stay in the buffer; got (when given)
// tells how many.
int SOCKRECV(int sock, void* buffer, long n, long* got = nullptr);

void SOCKCLOSE(int& sock);

// True when text is a dotted-decimal IPv4 address.
bool valid_ipv4(const std::string& text);

}  // namespace kx::net
