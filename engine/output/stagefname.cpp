#include "output/stagefname.h"

#include "common/fortfmt.h"

namespace kx {

void STAGEFNAME(std::string& name, const std::string& base, int number, const std::string& ext) {
  std::string b = base.substr(0, 20);
  b.resize(20, ' ');
  size_t s = b.find_first_not_of(' ');
  if (s == std::string::npos) {
    name.assign(15, ' ');
    return;
  }
  size_t e = s;
  while (e < 20 && e - s < 5 && b[e] != ' ') ++e;

  std::string num;
  if (number < 10)
    num = "0" + fI(1, number);  // a negative number does not fit its one column
  else if (number < 100)
    num = fI(2, number);
  else if (number < 1000)
    num = fI(3, number);
  else if (number < 10000)
    num = fI(4, number);
  else
    num = fI(5, number);

  name = b.substr(s, e - s) + "_" + num + ext.substr(0, 4);
  name.resize(15, ' ');
}

std::string stage_file_name(const std::string& base, int number, const std::string& ext) {
  std::string n;
  STAGEFNAME(n, base, number, ext);
  size_t last = n.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : n.substr(0, last + 1);
}

}  // namespace kx
