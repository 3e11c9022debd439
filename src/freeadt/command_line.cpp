// src/freeadt/command_line.cpp
#include "command_line.h"

namespace freeadt {

const char kUsage[] = "usage: FREEADT [-y] <table.ADT | folder\\>";

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  for (const std::string& a : args) {
    if (a.size() >= 2 && (a[0] == '-' || a[0] == '/') && a.find_first_of("\\:") == std::string::npos) {
      if (a.size() == 2 && (a[1] == 'y' || a[1] == 'Y')) {
        c.yes = true;
        continue;
      }
      c.error = "unknown option " + a;
      return c;
    }
    if (a.empty()) continue;
    if (!c.path.empty()) {
      c.error = "more than one path";
      return c;
    }
    c.path = a;
    // A quoted folder ("C:\My Data\") reaches us as C:\My Data" because the C run-time reads \"
    // as a literal quote; the quote stands for the trailing backslash.
    if (c.path.back() == '"') c.path.back() = '\\';
  }
  if (c.path.empty()) {
    c.error = "no table or folder given";
    return c;
  }
  c.ok = true;
  return c;
}

}  // namespace freeadt
