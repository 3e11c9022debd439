// src/freeadt/command_line.h
// The tool's arguments: FREEADT [-y] <table.ADT | folder\>
#ifndef FREEADT_COMMAND_LINE_H
#define FREEADT_COMMAND_LINE_H

#include <string>
#include <vector>

namespace freeadt {

struct CommandLine {
  bool ok = false;     // false: error says what is wrong; the caller shows the usage line
  std::string error;
  bool yes = false;    // -y: every question is answered yes
  std::string path;    // a table file, or a folder (normally with its trailing backslash)
};

extern const char kUsage[];

// args are the arguments after the program name. Options begin with '-' or '/' and are matched
// without regard to case; exactly one path is required.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace freeadt

#endif  // FREEADT_COMMAND_LINE_H
