// An independent reading of a table of the engine's text files, for tests
// that compare what a reader shows with the file itself.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kxtest {

using TableRowMap = std::map<int, std::vector<double>>;  // by the row's first number

// The rows of the first table titled `title`: the lines after the first line
// holding the title that start with a whole number, up to the first line
// after them that does not (lines before the first row are passed).
inline TableRowMap TableRows(const std::string& text, const std::string& title) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && line.find(title) == std::string::npos) {
  }
  EXPECT_TRUE(in) << title;
  TableRowMap rows;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string first;
    if (!(w >> first) || first.find_first_not_of("0123456789") != std::string::npos) {
      if (rows.empty()) continue;
      break;
    }
    std::vector<double>& r = rows[std::stoi(first)];
    for (std::string v; w >> v;) r.push_back(std::strtod(v.c_str(), nullptr));
  }
  return rows;
}

}  // namespace kxtest
