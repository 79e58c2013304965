#pragma once

namespace zarbel::shell {

// The taskbar entry's text, the icon's tip and the exception display's caption.
inline constexpr const char* ApplicationTitle = "zaRbel!";

}  // namespace zarbel::shell
