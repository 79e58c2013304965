#include "core/system/code_page.h"
#include "vcl/native/control.h"
#include "vcl/native/edit.h"
#include "vcl/win32/control_impl.h"

namespace vcl::native {

namespace {

// Selecting again what is selected makes the system measure the text up to
// both ends once more: seconds for a text of megabytes under Wine.
bool WholeTextSelected(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(SendMessageW(edit, EM_LINELENGTH, 0, 0));
}

std::wstring WideText(const ControlImpl& edit) {
    if (!edit.hwnd) return {};
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit.hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit.hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The system counts characters; the class library counts bytes of the
// text's code page 932 form.
void Selection(const ControlImpl& edit, DWORD& start, DWORD& end) {
    start = end = 0;
    if (!edit.hwnd) return;
    SendMessageW(edit.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WideText(edit);
    const auto bytes = [&text](DWORD characters) {
        const std::wstring head = text.substr(0, characters);
        return static_cast<DWORD>(zarbel::system::Utf8ToCp932Lossy(win32::Utf8OfWide(head)).size());
    };
    start = bytes(start);
    end = bytes(end);
}

}  // namespace

void SelectAll(ControlImpl& edit) {
    if (edit.hwnd && !WholeTextSelected(edit.hwnd)) SendMessageW(edit.hwnd, EM_SETSEL, 0, -1);
}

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

// The field holds Unicode text, so what code page 932 lacks stays itself.
std::string TextUtf8(const ControlImpl& edit) { return win32::Utf8OfWide(WideText(edit)); }

void SetTextUtf8(ControlImpl& edit, const std::string& utf8) {
    if (edit.hwnd) SetWindowTextW(edit.hwnd, win32::Wide(utf8).c_str());
}

}  // namespace vcl::native
