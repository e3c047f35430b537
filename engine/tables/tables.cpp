#include "tables/tables.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <vector>

namespace kx::tabdetail {

thread_local bool buildingOnZeroBytes = false;

namespace {
size_t page_size() {
  static const size_t s = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return s;
}
size_t rounded(size_t bytes) { return (bytes + page_size() - 1) / page_size() * page_size(); }
}  // namespace

void* zero_pages(size_t bytes) {
  void* p = mmap(nullptr, rounded(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void free_pages(void* p, size_t bytes) { munmap(p, rounded(bytes)); }

void clear_pages(void* p, size_t bytes) {
  const size_t ps = page_size();
  const size_t n = rounded(bytes) / ps;
  char* base = static_cast<char*>(p);
  std::vector<unsigned char> in(n);
  if (mincore(p, n * ps, in.data()) != 0) {
    // No residency map: clear it all.
    std::memset(p, 0, n * ps);
    return;
  }
  // Pages in memory are cleared in place (they stay mapped for the next
  // run); pages not in memory were never touched or are swapped out, and are
  // dropped, so that they read as zero when next touched.
  size_t k = 0;
  while (k < n) {
    size_t e = k;
    const bool resident = (in[k] & 1) != 0;
    while (e < n && ((in[e] & 1) != 0) == resident) ++e;
    if (resident)
      std::memset(base + k * ps, 0, (e - k) * ps);
    else
      madvise(base + k * ps, (e - k) * ps, MADV_DONTNEED);
    k = e;
  }
}

}  // namespace kx::tabdetail
