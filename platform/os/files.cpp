/*
 * Resolves file names in a folder whose entries may differ in case from the name asked for. The
 * lookups for reading and for writing both strip trailing blanks, probe the exact path with stat,
 * and scan the directory only when that fails. Nothing is cached, so a call sees the folder as it
 * is then.
 */
#include "os/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace kx::os {

namespace {

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool is_regular(const std::string& p) {
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts too.
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string strip(const std::string& name) {
  size_t e = name.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : name.substr(0, e + 1);
}

std::string find_ci(const std::string& dir, const std::string& n) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, n.c_str()) == 0) {
      std::string p = join(dir, e->d_name);
      // A directory with a matching name is passed over and the scan goes on; among files
      // differing only in case, the first that readdir returns wins.
      if (is_regular(p)) {
        found = p;
        break;
      }
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string find_file(const std::string& dir, const std::string& name) {
  std::string n = strip(name);
  if (n.empty()) return {};
  std::string p = join(dir, n);
  if (is_regular(p)) return p;
  return find_ci(dir, n);
}

std::string write_path(const std::string& dir, const std::string& name) {
  std::string n = strip(name);
  std::string p = join(dir, n);
  if (is_regular(p)) return p;
  std::string ci = find_ci(dir, n);
  // A folder that cannot be opened also gives an empty ci, so p is returned then too.
  return ci.empty() ? p : ci;
}

bool remove_file(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool list_folder(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  ::closedir(d);
  return true;
}

bool is_file(const std::string& path) { return is_regular(path); }

std::string join_path(const std::string& dir, const std::string& name) { return join(dir, name); }

}  // namespace kx::os
