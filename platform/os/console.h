// Console services: waiting for Enter and sleeping.
#pragma once
#include <iosfwd>

namespace kx::os {

// Waits for one line on in and discards it. Returns at once when the input
// is at its end (no terminal, closed pipe), so an unattended run never hangs.
void wait_enter(std::istream& in);

void sleep_ms(int ms);

// Monotonic tick counter and its rate (ticks per second).
long long clock_count();
long long clock_rate();

}  // namespace kx::os
