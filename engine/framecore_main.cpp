#include <iostream>

#include "driver/main.h"

int main() {
  std::ios::sync_with_stdio(true);
  return kx::run_engine(".", std::cin, std::cout);
}
