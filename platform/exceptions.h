// Exception classes of the platform layer. Portable: no windows.h.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // Class name as the error box and message arguments show it.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
};

#define VELMORINE_EXCEPTION_CLASS(Name, Base)                          \
  class Name : public Base {                                           \
   public:                                                             \
    using Base::Base;                                                  \
    const char* ClassName() const override { return #Name; }           \
  };

VELMORINE_EXCEPTION_CLASS(EStreamError, Exception)
VELMORINE_EXCEPTION_CLASS(EFOpenError, EStreamError)
VELMORINE_EXCEPTION_CLASS(EFCreateError, EStreamError)
VELMORINE_EXCEPTION_CLASS(EReadError, EStreamError)
VELMORINE_EXCEPTION_CLASS(EWriteError, EStreamError)
VELMORINE_EXCEPTION_CLASS(ERegistryException, Exception)
VELMORINE_EXCEPTION_CLASS(EResNotFound, Exception)
VELMORINE_EXCEPTION_CLASS(EInvalidGraphic, Exception)
VELMORINE_EXCEPTION_CLASS(EInOutError, Exception)

#undef VELMORINE_EXCEPTION_CLASS

// A system call failed; the message is the system's own text for the code.
class EOSError : public Exception {
 public:
  EOSError(std::string message, unsigned long code) : Exception(std::move(message)), code_(code) {}
  const char* ClassName() const override { return "EOSError"; }
  unsigned long ErrorCode() const { return code_; }

 private:
  unsigned long code_;
};

// The text the error box shows: the message with a full stop added when its
// last character sorts above '.'.
std::string ErrorBoxText(const std::string& message);
