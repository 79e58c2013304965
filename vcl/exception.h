#pragma once
// The class library's base exception. Its message is code page 932 text.

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// The text of the exception display: the message with a "." added, unless
// it is empty or its last character begins with a byte of 0x2E or less.
std::string ExceptionDisplayText(const std::string& message);

}  // namespace vcl
