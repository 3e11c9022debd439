// src/vcl/SysUtils.h
// The exception classes of the class layer. Every error that the layer or the database
// components raise is one of these; the application's default exception handler shows Message().
#ifndef VCL_SYSUTILS_H
#define VCL_SYSUTILS_H

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class name, as the run-time's error box names it.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

#define VCL_EXCEPTION_CLASS(Name, Base)                          \
  class Name : public Base {                                     \
   public:                                                       \
    using Inherited = Base;                                      \
    using Inherited::Inherited;                                  \
    const char* ClassName() const override { return #Name; }     \
  }

// Raised to end an operation silently: the default exception handler shows nothing for it.
VCL_EXCEPTION_CLASS(EAbort, Exception);
VCL_EXCEPTION_CLASS(EOSError, Exception);
VCL_EXCEPTION_CLASS(EOutOfMemory, Exception);
VCL_EXCEPTION_CLASS(EConvertError, Exception);
VCL_EXCEPTION_CLASS(EInvalidOperation, Exception);
VCL_EXCEPTION_CLASS(EResNotFound, Exception);
VCL_EXCEPTION_CLASS(EReadError, Exception);
VCL_EXCEPTION_CLASS(ERegistryException, Exception);
VCL_EXCEPTION_CLASS(EDatabaseError, Exception);

// Formats like the run-time's Format for the %s and %d directives the program uses.
std::string Format(const char* pattern, const std::string& a);
std::string Format(const char* pattern, const std::string& a, const std::string& b);

// The text Windows gives for a system error code, without its trailing line break.
std::string SysErrorMessage(unsigned long code);

// Raises EOSError with the text of GetLastError() (or of code).
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseOSError(unsigned long code);

// Upper-cases the bytes a to z and nothing else.
std::string AsciiUpper(std::string text);

}  // namespace vcl

#endif  // VCL_SYSUTILS_H
