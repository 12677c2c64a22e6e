// Exception classes of the platform layer. Portable: no windows.h.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)), text_(message_) {}
  // A failed system call: the system's own reason, as it words it, follows
  // the message on a line of its own, so the user learns why.
  Exception(std::string message, uint32_t system_error, std::string reason)
      : message_(std::move(message)),
        reason_(std::move(reason)),
        text_(reason_.empty() ? message_ : message_ + "\r\n" + reason_),
        system_error_(system_error) {}
  // The message without the system's reason.
  const std::string& Message() const { return message_; }
  // What follows the message; empty when nothing does.
  const std::string& Reason() const { return reason_; }
  // The system's error code; 0 when no system call failed.
  uint32_t SystemError() const { return system_error_; }
  // What the user sees: the message, then the system's reason.
  const char* what() const noexcept override { return text_.c_str(); }
  // Class name as the error box and message arguments show it.
  virtual const char* ClassName() const { return "Exception"; }

 private:
  std::string message_;
  std::string reason_;
  std::string text_;
  uint32_t system_error_ = 0;
};

#define DECLARE_EXCEPTION_CLASS(Name, Base)                  \
  class Name : public Base {                                 \
   public:                                                   \
    using Base::Base;                                        \
    const char* ClassName() const override { return #Name; } \
  };

DECLARE_EXCEPTION_CLASS(EStreamError, Exception)
DECLARE_EXCEPTION_CLASS(EFOpenError, EStreamError)
DECLARE_EXCEPTION_CLASS(EFCreateError, EStreamError)
DECLARE_EXCEPTION_CLASS(EReadError, EStreamError)
DECLARE_EXCEPTION_CLASS(EWriteError, EStreamError)
DECLARE_EXCEPTION_CLASS(ERegistryException, Exception)
DECLARE_EXCEPTION_CLASS(EResNotFound, Exception)
DECLARE_EXCEPTION_CLASS(EInvalidGraphic, Exception)
// A system call failed and nothing more is known: the message is the
// system's own text for the code (RaiseLastOSError).
DECLARE_EXCEPTION_CLASS(EOSError, Exception)

#undef DECLARE_EXCEPTION_CLASS

// The text the error box shows: the message with a full stop added when its
// last character sorts above '.'.
std::string ErrorBoxText(const std::string& message);
