#include <unistd.h>

#include <iostream>

#include "driver/main.h"
#include "net/carrier.h"

int main() {
  std::ios::sync_with_stdio(true);
  // Standard input through a buffer of our own over the descriptor, so that
  // a coupled run can tell buffered lines from a wait on the coordinator.
  kx::net::FdStreamBuf inbuf(STDIN_FILENO);
  std::istream in(&inbuf);
  return kx::run_engine(".", in, std::cout, STDIN_FILENO);
}
