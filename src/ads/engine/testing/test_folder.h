// src/ads/engine/testing/test_folder.h
// What the engine's disk tests share: a fresh folder of their own and the platform's file
// system.
#ifndef ADS_ENGINE_TESTING_TEST_FOLDER_H
#define ADS_ENGINE_TESTING_TEST_FOLDER_H

#include <string>

#include "ads/engine/file_system.h"

namespace adt {
namespace testing {

// A new empty folder under the current directory (the build tree, so no blanks), removed with
// everything in it when the object goes.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& path() const { return path_; }  // without a trailing separator
  std::string File(const std::string& name) const;   // path() + separator + name

 private:
  std::string path_;
};

// The file system the disk tests run on: Win32 in the Windows build, POSIX in the native one.
FileSystem* PlatformFileSystem();

}  // namespace testing
}  // namespace adt

#endif  // ADS_ENGINE_TESTING_TEST_FOLDER_H
