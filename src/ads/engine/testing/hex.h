// src/ads/engine/testing/hex.h
// Hex text for byte-pinning tests: "04 00 0a" <-> bytes.
#ifndef ADS_ENGINE_TESTING_HEX_H
#define ADS_ENGINE_TESTING_HEX_H

#include <string>

namespace adt {
namespace testing {

// Turns hex text into bytes and back for tests; Hex writes lower-case pairs with one space between
// them, and Unhex reads that form back to the same bytes.
inline std::string Unhex(const std::string& hex) {
  std::string out;
  int hi = -1;
  for (char c : hex) {
    int v = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    // Anything but a hex digit is passed over, even between the two digits of a byte: "0 4" gives
    // the one byte 0x04.
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<char>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

inline std::string Hex(const std::string& bytes) {
  static const char d[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    out.push_back(d[static_cast<unsigned char>(bytes[i]) >> 4]);
    out.push_back(d[static_cast<unsigned char>(bytes[i]) & 15]);
  }
  return out;
}

}  // namespace testing
}  // namespace adt

#endif  // ADS_ENGINE_TESTING_HEX_H
