#include "vcl/exception.h"

#include "core/system/code_page.h"

namespace vcl {

using zarbel::system::IsLeadByte;

std::string ExceptionDisplayText(const std::string& message) {
    if (message.empty()) return message;
    // The first byte of the last character: a lead byte takes the next one.
    std::size_t last = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        last = i;
        if (IsLeadByte(static_cast<unsigned char>(message[i])) && i + 1 < message.size()) ++i;
    }
    if (static_cast<unsigned char>(message[last]) <= 0x2E) return message;
    return message + ".";
}

}  // namespace vcl
