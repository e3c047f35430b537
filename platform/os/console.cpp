/*
 * Waits for a line of input, pauses the thread and reads a steady clock in whole milliseconds,
 * hence the fixed rate of 1000.
 */
#include "os/console.h"

#include <chrono>
#include <istream>
#include <string>
#include <thread>

namespace kx::os {

void wait_enter(std::istream& in) {
  std::string line;
  if (in.good()) std::getline(in, line);
}

void sleep_ms(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

long long clock_count() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long clock_rate() { return 1000; }

}  // namespace kx::os
