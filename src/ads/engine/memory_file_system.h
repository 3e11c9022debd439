// src/ads/engine/memory_file_system.h
// A FileSystem held in memory, for tests and fuzzing: one flat namespace of paths, folders
// implied by the paths. Update opens exclude each other as the real systems' do.
#ifndef ADS_ENGINE_MEMORY_FILE_SYSTEM_H
#define ADS_ENGINE_MEMORY_FILE_SYSTEM_H

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "file_system.h"

namespace adt {

class MemoryFileSystem final : public FileSystem {
 public:
  // Puts a file at path ("folder/NAME.ADT"), replacing any.
  void SetFile(const std::string& path, std::string bytes) { files_[path] = std::make_shared<std::string>(std::move(bytes)); }
  // The bytes at path, or "" when there is none.
  std::string GetFile(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? std::string() : *it->second;
  }
  void AddFolder(const std::string& folder) { folders_.insert(Trim(folder)); }

  Status ListFolder(const std::string& folder, std::vector<std::string>* names) override;
  bool FolderExists(const std::string& folder) override { return folders_.count(Trim(folder)) != 0; }
  bool FileExists(const std::string& path) override { return files_.count(path) != 0; }
  Status OpenForRead(const std::string& path, std::unique_ptr<File>* file) override { return Open(path, false, file); }
  Status OpenForUpdate(const std::string& path, std::unique_ptr<File>* file) override { return Open(path, true, file); }
  Status Create(const std::string& path, std::unique_ptr<File>* file) override {
    SetFile(path, "");
    return Open(path, true, file);
  }
  Status Replace(const std::string& from, const std::string& to) override;
  Status Remove(const std::string& path) override {
    return files_.erase(path) ? Status::OK() : Status::NotFound(path + " not found");
  }
  char Separator() const override { return '/'; }

 private:
  friend class MemoryFile;
  static std::string Trim(std::string f) {
    while (!f.empty() && f.back() == '/') f.pop_back();
    return f;
  }
  Status Open(const std::string& path, bool update, std::unique_ptr<File>* file);

  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::set<std::string> folders_;
  std::set<std::string> updating_;
};

}  // namespace adt

#endif  // ADS_ENGINE_MEMORY_FILE_SYSTEM_H
