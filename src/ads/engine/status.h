// src/ads/engine/status.h
// The outcome of an engine operation: ok, or a code with a message that names the table, field,
// folder or check that failed. The engine throws nothing.
#ifndef ADS_ENGINE_STATUS_H
#define ADS_ENGINE_STATUS_H

#include <string>
#include <utility>

namespace adt {

class Status {
 public:
  enum class Code {
    kOk,
    kNotFound,         // a table, column or file that does not exist
    kCorruption,       // a file that fails a check of the format
    kInvalidArgument,  // a statement that does not parse or does not fit the table
    kNotSupported,     // something the engine refuses to do (encrypted, bound, stale index, ...)
    kInUse,            // another process has the table open for writing
    kIOError,          // the operating system refused a read or a write
  };

  Status() = default;
  static Status OK() { return Status(); }
  static Status NotFound(std::string m) { return Status(Code::kNotFound, std::move(m)); }
  static Status Corruption(std::string m) { return Status(Code::kCorruption, std::move(m)); }
  static Status InvalidArgument(std::string m) { return Status(Code::kInvalidArgument, std::move(m)); }
  static Status NotSupported(std::string m) { return Status(Code::kNotSupported, std::move(m)); }
  static Status InUse(std::string m) { return Status(Code::kInUse, std::move(m)); }
  static Status IOError(std::string m) { return Status(Code::kIOError, std::move(m)); }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }

 private:
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  Code code_ = Code::kOk;
  std::string message_;
};

}  // namespace adt

#endif  // ADS_ENGINE_STATUS_H
