#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <commctrl.h>

#include <cwchar>

#include "core/system/code_page.h"
#include "vcl/native/control.h"
#include "vcl/native/edit.h"
#include "vcl/win32/control_impl.h"
#include "vcl/win32/line_field.h"
#include "vcl/win32/pasted_text.h"

namespace vcl {

namespace {

// Selecting again what is selected makes the system measure the text up to
// both ends once more: seconds for a text of megabytes under Wine.
bool WholeTextSelected(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == static_cast<DWORD>(SendMessageW(edit, EM_LINELENGTH, 0, 0));
}

// The first characters of the text, up to length.
std::wstring WideHead(HWND hwnd, std::size_t length) {
    if (!hwnd) return {};
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring WideText(const ControlImpl& edit) {
    return edit.hwnd ? WideHead(edit.hwnd, static_cast<size_t>(GetWindowTextLengthW(edit.hwnd))) : std::wstring();
}

// The system counts characters; the class library counts bytes of the
// text's code page 932 form. Only the text up to the selection's end, or
// its start when the end is not asked for, is read.
void Selection(const ControlImpl& edit, DWORD& start, DWORD& end, bool withEnd = true) {
    start = end = 0;
    if (!edit.hwnd) return;
    SendMessageW(edit.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (!withEnd) end = start;
    const std::wstring head = WideHead(edit.hwnd, end);
    const auto bytes = [&head](DWORD characters) {
        return static_cast<DWORD>(
            zarbel::system::Utf8ToCp932Lossy(win32::Utf8OfWide(head.substr(0, characters))).size());
    };
    start = bytes(start);
    end = bytes(end);
}

// ---------------------------------------------------------------------------
// The window of the kind the text's length asks for

enum class Behind { Nothing, BeforeTheChange, WithTheChange };

// A window of the other kind, hidden, with the control's window's style,
// font and the text.
HWND NewField(const ControlImpl& impl, bool longField, std::wstring text, DWORD anchor, DWORD cursor) {
    HWND from = impl.hwnd;
    const DWORD style = static_cast<DWORD>(GetWindowLongW(from, GWL_STYLE)) & ~WS_VISIBLE;
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(from, GWL_EXSTYLE));
    auto* id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(from)));
    // The edit control takes its short text as it is made: set later, it
    // would tell the parent of a change of its own.
    HWND to = longField ? win32::CreateLineField(exStyle, style, GetParent(from), id, std::move(text))
                        : CreateWindowExW(exStyle, L"EDIT", text.c_str(), style, 0, 0, 0, 0, GetParent(from), id,
                                          GetModuleHandleW(nullptr), nullptr);
    if (!to) return nullptr;
    if (!longField) SendMessageW(to, EM_LIMITTEXT, 0, 0);
    SendMessageW(to, WM_SETFONT, SendMessageW(from, WM_GETFONT, 0, 0), FALSE);
    SendMessageW(to, EM_SETSEL, anchor, cursor);
    return to;
}

void MoveToolTip(const ControlImpl& impl, HWND from, HWND to) {
    if (!impl.toolTip) return;
    wchar_t text[1024] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = from;
    tool.uId = reinterpret_cast<UINT_PTR>(from);
    tool.lpszText = text;
    SendMessageW(impl.toolTip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(impl.toolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = to;
    tool.uId = reinterpret_cast<UINT_PTR>(to);
    tool.lpszText = text;
    SendMessageW(impl.toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void DropKept(ControlImpl& impl) {
    for (const ControlImpl::KeptField& kept : impl.keptFields) DestroyWindow(kept.hwnd);
    impl.keptFields.clear();
}

// The window to takes the control's window's place: parent, place in the
// tab order, size, font, state, focus and subclass; the window it took over
// from is destroyed or kept for undo.
void Swap(ControlImpl& impl, HWND to, Behind behind) {
    HWND from = impl.hwnd;
    RECT place;
    GetWindowRect(from, &place);
    MapWindowPoints(nullptr, GetParent(from), reinterpret_cast<POINT*>(&place), 2);
    // A kept window stays where the control was when it was kept.
    if (GetParent(to) != GetParent(from)) ::SetParent(to, GetParent(from));
    const LONG fromStyle = GetWindowLongW(from, GWL_STYLE);
    constexpr LONG Carried = WS_TABSTOP | WS_GROUP | WS_DISABLED;
    SetWindowLongW(to, GWL_STYLE, (GetWindowLongW(to, GWL_STYLE) & ~Carried) | (fromStyle & Carried));
    SendMessageW(to, WM_SETFONT, SendMessageW(from, WM_GETFONT, 0, 0), FALSE);
    SetWindowPos(to, from, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOACTIVATE);
    MoveToolTip(impl, from, to);
    const bool focused = GetFocus() == from;
    SetWindowLongPtrW(from, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(impl.systemProc));
    SetWindowLongPtrW(from, GWLP_USERDATA, 0);
    impl.hwnd = to;
    impl.longField = !impl.longField;
    SetWindowLongPtrW(to, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&impl));
    impl.systemProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(to, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(win32::ControlProcedure())));
    if (fromStyle & WS_VISIBLE) ShowWindow(to, SW_SHOWNA);
    if (focused) {
        impl.swappingField = true;
        ::SetFocus(to);
        impl.swappingField = false;
    }
    ShowWindow(from, SW_HIDE);
    if (behind == Behind::Nothing) {
        // Once the message at hand is done: the window may be the one
        // handling it.
        win32::PostToLoop([from] {
            if (IsWindow(from) && !GetWindowLongPtrW(from, GWLP_USERDATA) && !IsWindowVisible(from))
                DestroyWindow(from);
        });
    } else {
        impl.keptFields.push_back({from, behind == Behind::WithTheChange});
    }
}

void NotifyChange(HWND hwnd) {
    const WPARAM id = static_cast<WPARAM>(GetDlgCtrlID(hwnd));
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, EN_UPDATE), reinterpret_cast<LPARAM>(hwnd));
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(hwnd));
}

// Puts text into a window of the kind its length asks for; false when the
// control's window is of that kind already.
bool MoveText(ControlImpl& impl, std::wstring text, DWORD anchor, DWORD cursor, Behind behind) {
    const bool longField = native::NeedsLongField(text.size());
    if (longField == impl.longField) return false;
    HWND to = NewField(impl, longField, std::move(text), anchor, cursor);
    if (!to) return false;
    Swap(impl, to, behind);
    return true;
}

// Undo past the change that brought the text here: the window it came
// from, as it was.
void GoBack(ControlImpl& impl) {
    const ControlImpl::KeptField kept = impl.keptFields.back();
    impl.keptFields.pop_back();
    Swap(impl, kept.hwnd, Behind::Nothing);
    if (kept.changed) SendMessageW(impl.hwnd, EM_UNDO, 0, 0);
}

// The system's field would lay out a pasted text of megabytes: one that
// makes the text long goes into the long-text field with no pass through
// it. Each line break pasted is a blank, as in the long-text field.
LRESULT PasteIntoShortField(ControlImpl& impl) {
    HWND hwnd = impl.hwnd;
    if (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) return 0;
    const std::wstring pasted = win32::AsOneLine(win32::ClipboardText(hwnd));
    if (pasted.empty()) return 0;
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<std::size_t>(GetWindowTextLengthW(hwnd));
    if (native::NeedsLongField(length - (end - start) + pasted.size())) {
        std::wstring text = WideHead(hwnd, length);
        text.replace(start, end - start, pasted);
        const auto cursor = static_cast<DWORD>(start + pasted.size());
        if (MoveText(impl, std::move(text), cursor, cursor, Behind::BeforeTheChange)) {
            NotifyChange(impl.hwnd);
            return 0;
        }
    }
    return win32::CallSystem(impl, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
}

// Messages after which the user's or another program's change may have
// made the text cross the threshold.
bool MayChangeText(UINT msg) {
    switch (msg) {
        case WM_CHAR:
        case WM_IME_CHAR:
        case WM_IME_COMPOSITION:
        case WM_KEYDOWN:
        case WM_CUT:
        case WM_CLEAR:
        case WM_PASTE:
        case WM_UNDO:
        case EM_UNDO:
        case EM_REPLACESEL:
        case WM_CONTEXTMENU: return true;
        default: return false;
    }
}

}  // namespace

namespace win32 {

LRESULT EditProc(ControlImpl& impl, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND self = impl.hwnd;
    switch (msg) {
        case WM_SETTEXT: {
            // The program's text, or another program's, starts a new
            // history; a text of the other kind goes straight into a new
            // window.
            DropKept(impl);
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            const std::size_t length = text ? std::wcslen(text) : 0;
            // Emptied in place: a window being given up lays out nothing.
            if (length > 0 && MoveText(impl, std::wstring(text, length), 0, 0, Behind::Nothing)) {
                NotifyChange(impl.hwnd);
                return TRUE;
            }
            return CallSystem(impl, msg, wParam, lParam);
        }
        case WM_PASTE:
            if (!impl.longField) return PasteIntoShortField(impl);
            break;
        case WM_UNDO:
        case EM_UNDO:
            if (!impl.keptFields.empty() && !CallSystem(impl, EM_CANUNDO, 0, 0)) {
                GoBack(impl);
                return TRUE;
            }
            break;
        case EM_CANUNDO: return !impl.keptFields.empty() || CallSystem(impl, msg, wParam, lParam);
        default: break;
    }
    const LRESULT result = CallSystem(impl, msg, wParam, lParam);
    if (MayChangeText(msg) && Alive(&impl) && impl.hwnd == self) {
        const auto length = static_cast<std::size_t>(GetWindowTextLengthW(self));
        if (native::NeedsLongField(length) != impl.longField) {
            DWORD start = 0, end = 0;
            SendMessageW(self, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            MoveText(impl, WideHead(self, length), start, end, Behind::WithTheChange);
        }
    }
    return result;
}

}  // namespace win32

namespace native {

void SelectAll(ControlImpl& edit) {
    if (win32::WindowOf(edit) && !WholeTextSelected(edit.hwnd)) SendMessageW(edit.hwnd, EM_SETSEL, 0, -1);
}

int SelStart(const ControlImpl& edit) {
    DWORD start, end;
    Selection(edit, start, end, false);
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
    if (win32::WindowOf(edit)) SetWindowTextW(edit.hwnd, win32::Wide(utf8).c_str());
}

}  // namespace native
}  // namespace vcl
