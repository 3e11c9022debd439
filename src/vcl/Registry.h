// src/vcl/Registry.h
// A reader of text values under one registry key, in the manner of an INI file: sections are
// subkeys of the open key, identifiers are value names. It only reads.
#ifndef VCL_REGISTRY_H
#define VCL_REGISTRY_H

#include <windows.h>

#include <string>

#include "vcl/Classes.h"

namespace vcl {

// Owns one registry key handle and closes it when destroyed. Not copyable.
class TRegKey {
 public:
  TRegKey() = default;
  explicit TRegKey(HKEY key) : key_(key) {}
  ~TRegKey() { Close(); }
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;

  HKEY Get() const { return key_; }
  HKEY* Receive() { Close(); return &key_; }
  bool IsOpen() const { return key_ != nullptr; }
  void Close();

 private:
  HKEY key_ = nullptr;
};

class TRegIniFile : public TObject {
 public:
  // Opens key under root with access (RegOpenKeyExA; nothing is created). When the key cannot
  // be opened the reader holds no key, and sections are looked for directly under root.
  TRegIniFile(HKEY root, const std::string& key, REGSAM access);

  HKEY RootKey() const { return root_; }
  bool HasOpenKey() const { return key_.IsOpen(); }

  // The text of value ident in subkey section. def when the subkey cannot be opened or the
  // value is missing; empty when its size is 0. Raises ERegistryException "Invalid data type
  // for '<ident>'" when the value is not REG_SZ or REG_EXPAND_SZ, and "Failed to get data for
  // '<ident>'" when its data cannot be read after its size was. The text ends at its first NUL;
  // REG_EXPAND_SZ references stay unexpanded.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& def) const;

 private:
  HKEY root_;
  REGSAM access_;
  TRegKey key_;
};

}  // namespace vcl

#endif  // VCL_REGISTRY_H
