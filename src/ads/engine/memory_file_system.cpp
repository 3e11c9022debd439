// src/ads/engine/memory_file_system.cpp
#include "memory_file_system.h"

#include <cstring>

namespace adt {

// An open handle on bytes held in memory, together with the file system calls that make and move
// such files. Handles share the stored string with the path map, so a write is seen by other
// handles on the same string, and a handle keeps its bytes after the path is replaced or removed.
// An update handle also holds its path in updating_ until destroyed, so the file system must
// outlive it.
class MemoryFile final : public File {
 public:
  MemoryFile(MemoryFileSystem* fs, std::string path, std::shared_ptr<std::string> data, bool update)
      : fs_(fs), path_(std::move(path)), data_(std::move(data)), update_(update) {}
  ~MemoryFile() override {
    // A reader never entered the path, so it must not release a writer's claim.
    if (update_) fs_->updating_.erase(path_);
  }
  Status Size(uint64_t* size) override {
    *size = data_->size();
    return Status::OK();
  }
  Status ReadAt(uint64_t offset, void* buffer, size_t n) override {
    // Comparing n with what remains avoids overflow in offset + n. Of 10 bytes, 3 at offset 8
    // fail, since 2 remain.
    if (offset > data_->size() || n > data_->size() - offset)
      return Status::IOError("Cannot read " + path_ + ": the file ends early");
    if (n) std::memcpy(buffer, data_->data() + offset, n);
    return Status::OK();
  }
  Status WriteAt(uint64_t offset, const void* data, size_t n) override {
    if (!update_) return Status::IOError("Cannot write " + path_ + ": opened for reading");
    // Writing past the end fills the gap with zero bytes.
    if (offset + n > data_->size()) data_->resize(offset + n);
    if (n) std::memcpy(&(*data_)[offset], data, n);
    return Status::OK();
  }
  Status Sync() override { return Status::OK(); }

 private:
  MemoryFileSystem* fs_;
  std::string path_;
  std::shared_ptr<std::string> data_;
  bool update_;
};

Status MemoryFileSystem::ListFolder(const std::string& folder, std::vector<std::string>* names) {
  const std::string f = Trim(folder);
  if (!folders_.count(f)) return Status::NotFound("Folder " + folder + " not found");
  names->clear();
  for (const auto& e : files_) {
    // Takes direct children only: for "d", "d/T.ADT" is listed, but "d/e/T.ADT" and "data/T.ADT"
    // are not.
    if (e.first.size() > f.size() + 1 && e.first.compare(0, f.size(), f) == 0 && e.first[f.size()] == '/' &&
        e.first.find('/', f.size() + 1) == std::string::npos)
      names->push_back(e.first.substr(f.size() + 1));
  }
  return Status::OK();
}

Status MemoryFileSystem::Open(const std::string& path, bool update, std::unique_ptr<File>* file) {
  auto it = files_.find(path);
  if (it == files_.end()) return Status::NotFound(path + " not found");
  if (update) {
    if (updating_.count(path)) return Status::InUse(path + " is in use by another process");
    updating_.insert(path);
  }
  file->reset(new MemoryFile(this, path, it->second, update));
  return Status::OK();
}

Status MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return Status::NotFound(from + " not found");
  // Moves the shared pointer, not the bytes; handles open on the old target keep the old content.
  files_[to] = it->second;
  files_.erase(from);
  return Status::OK();
}

}  // namespace adt
