// src/vcl/SysUtils.cpp
#include "vcl/SysUtils.h"

#include <windows.h>

namespace vcl {

namespace {

// Replaces the %s directives of pattern in order with args.
std::string FormatStrings(const char* pattern, const std::string* args, size_t count) {
  // Each %s takes the next argument, and one with no argument left adds nothing. "%%" gives one
  // percent sign, and any other character, a lone percent sign included, is copied.
  std::string out;
  size_t next = 0;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      if (next < count) out += args[next++];
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

std::string Format(const char* pattern, const std::string& a) { return FormatStrings(pattern, &a, 1); }

std::string Format(const char* pattern, const std::string& a, const std::string& b) {
  const std::string args[] = {a, b};
  return FormatStrings(pattern, args, 2);
}

std::string SysErrorMessage(unsigned long code) {
  char* buffer = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
  // through the buffer argument, hence the cast and the LocalFree. Inserts such as %1 stay as
  // text, since no arguments are passed.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
          FORMAT_MESSAGE_ARGUMENT_ARRAY,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text;
  if (length && buffer) text.assign(buffer, length);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

void RaiseOSError(unsigned long code) {
  // Code 0 means that no error was recorded, so there is no system text to add.
  if (code == 0) throw EOSError("A call to an OS function failed");
  throw EOSError("System Error.  Code: " + std::to_string(code) + ".\r\n" + SysErrorMessage(code));
}

void RaiseLastOSError() { RaiseOSError(GetLastError()); }

// Works on its own copy and ignores the locale, so bytes above 0x7F stay unchanged.
std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace vcl
