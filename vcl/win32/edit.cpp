#include "core/system/code_page.h"
#include "vcl/native.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

namespace {
void Selection(const ControlImpl& edit, DWORD& start, DWORD& end) {
    start = end = 0;
    if (edit.hwnd) SendMessageA(edit.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}
}  // namespace

void SelectAll(ControlImpl& edit) {
    if (edit.hwnd) SendMessageA(edit.hwnd, EM_SETSEL, 0, -1);
}

// The system counts bytes of code page 932 text, as the class library does.
int SelStart(const ControlImpl& edit) {
    DWORD start, end;
    Selection(edit, start, end);
    return static_cast<int>(start);
}

int SelLength(const ControlImpl& edit) {
    DWORD start, end;
    Selection(edit, start, end);
    return static_cast<int>(end - start);
}

std::string SelText(const ControlImpl& edit) {
    DWORD start, end;
    Selection(edit, start, end);
    const std::string text = Text(edit);
    if (start >= text.size() || end <= start) return {};
    return text.substr(start, end - start);
}

// The control holds code page 932 text here, so its UTF-8 form is a
// conversion that gives back the same bytes.
std::string TextUtf8(const ControlImpl& edit) { return zarbel::system::Cp932ToUtf8Lossy(Text(edit)); }

void SetTextUtf8(ControlImpl& edit, const std::string& utf8) {
    SetText(edit, zarbel::system::Utf8ToCp932Lossy(utf8));
}

}  // namespace vcl::native
