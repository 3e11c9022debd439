// src/ads/engine/testing/test_folder.cpp
#include "ads/engine/testing/test_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#ifdef _WIN32
#include "ads/os/win32_file_system.h"
#endif

namespace adt {
namespace testing {

// Gives each disk test a folder that lives as long as its TestFolder object, and picks the
// platform's file system at compile time.
TestFolder::TestFolder() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter keeps apart folders made in one process at the same clock reading.
  std::filesystem::path p = std::filesystem::current_path() /
                            ("adt_test_" + std::to_string(stamp) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(p);
  path_ = p.string();
}

TestFolder::~TestFolder() {
  std::error_code ec;
  // The error_code form does not throw on a failed removal, which would end the program from a
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TestFolder::File(const std::string& name) const {
  return (std::filesystem::path(path_) / name).string();
}

FileSystem* PlatformFileSystem() {
#ifdef _WIN32
  return Win32FileSystem();
#else
  return PosixFileSystem();
#endif
}

}  // namespace testing
}  // namespace adt
