// src/vcl/Registry.cpp
#include "vcl/Registry.h"

#include <vector>

#include "vcl/SysUtils.h"

namespace vcl {

// Clearing the handle makes a second call harmless, so Receive() and the destructor can both call
// this whatever the state.
void TRegKey::Close() {
  if (key_) {
    RegCloseKey(key_);
    key_ = nullptr;
  }
}

TRegIniFile::TRegIniFile(HKEY root, const std::string& key, REGSAM access)
    : root_(root), access_(access) {
  if (RegOpenKeyExA(root_, key.c_str(), 0, access_, key_.Receive()) != ERROR_SUCCESS) {
    key_.Close();
  }
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def) const {
  TRegKey subkey;
  HKEY parent = key_.IsOpen() ? key_.Get() : root_;
  if (RegOpenKeyExA(parent, section.c_str(), 0, access_, subkey.Receive()) != ERROR_SUCCESS) {
    return def;
  }

  DWORD type = REG_NONE;
  DWORD size = 0;
  // With no buffer this call reports only the type and the size in bytes.
  if (RegQueryValueExA(subkey.Get(), ident.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return def;
  }
  // This comes before the type check, so an empty value of any type reads as an empty string.
  if (size == 0) return std::string();

  std::vector<char> data(size);
  DWORD read_size = size;
  if (RegQueryValueExA(subkey.Get(), ident.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(data.data()), &read_size) != ERROR_SUCCESS) {
    throw ERegistryException(Format("Failed to get data for '%s'", ident));
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw ERegistryException(Format("Invalid data type for '%s'", ident));
  }
  // Registry text need not end in a NUL, so the scan is also bounded by the bytes read. The four
  // bytes 'a', 'b', NUL, NUL give "ab".
  size_t length = 0;
  while (length < read_size && data[length] != '\0') ++length;
  return std::string(data.data(), length);
}

}  // namespace vcl
