#include "vcl/win_types.h"  // <windows.h> before the other system headers
#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "vcl/native/control.h"
#include "vcl/win32/control_impl.h"
#include "vcl/win32/font_cache.h"

namespace vcl::win32 {

// One tip window shows every control's tip, as the class library has one
// hint window: each window more is one more for the system to tell of
// every activation.
HWND ToolTipWindow() {
    static HWND window = nullptr;
    if (!IsWindow(window))
        window = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    return window;
}

void RemoveToolTip(ControlImpl& impl) {
    if (!impl.toolTip) return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.hwnd = impl.hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(impl.hwnd);
    SendMessageW(impl.toolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    impl.toolTip = nullptr;
}

// A drop-down list's closed box takes its height from the font; the
// design's height holds, through the height of its selection field.
void FitComboHeight(ControlImpl& impl) {
    if (impl.kind != NativeKind::ComboBox || !impl.hwnd) return;
    const int wanted = win32::Scaled(impl.control->Height());
    if (wanted == impl.listFitHeight && impl.font == impl.listFitFont) return;
    RECT client;
    GetClientRect(impl.hwnd, &client);
    if (client.bottom <= 0) return;  // not in its place yet: fitted there
    impl.listFitHeight = wanted;
    impl.listFitFont = impl.font;
    // The box grows with the field as it was set; what the system reads back
    // is measured otherwise, so each step starts from the height last set.
    // Once a box has fitted, what it adds to its field is known, the same
    // for every list, and the next is fitted at the first step.
    static LRESULT frame = -1;
    LRESULT field = SendMessageW(impl.hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 3 && field > 0; ++attempt) {
        if (attempt > 0) GetClientRect(impl.hwnd, &client);
        if (client.bottom == wanted) {
            // Only a height set is measured as the box measures it.
            if (attempt > 0) frame = wanted - field;
            return;
        }
        const LRESULT next = attempt == 0 && frame >= 0 ? wanted - frame : field + wanted - client.bottom;
        if (client.bottom <= 0 || next <= 0) return;
        field = next;
        SendMessageW(impl.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
}

}  // namespace vcl::win32

namespace vcl::native {

namespace {

RECT ScaledRect(const TRect& bounds) {
    return RECT{win32::Scaled(bounds.Left), win32::Scaled(bounds.Top), win32::Scaled(bounds.Right),
                win32::Scaled(bounds.Bottom)};
}

// A move to where a window stands still costs a round of messages through
// the control: a control put into its parent is already where it was set.
bool StandsAt(HWND hwnd, const RECT& rect) {
    RECT now;
    GetWindowRect(hwnd, &now);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&now), 2);
    return EqualRect(&now, &rect);
}

bool Shown(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Moves the control to its bounds and shows or hides it, in one change of
// the window: each is a round of messages through the control. Put into a
// parent, it also goes after its siblings, where the tab chain, which
// mostly follows the order of making, leaves it.
void Place(ControlImpl& impl, const TRect& bounds, bool show, bool last = false) {
    const RECT rect = ScaledRect(bounds);
    if (impl.kind == NativeKind::Form) {
        SetWindowPos(impl.hwnd, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const bool list = impl.kind == NativeKind::ComboBox;
    const bool placed = list ? EqualRect(&impl.listPlace, &rect) != FALSE : StandsAt(impl.hwnd, rect);
    const bool shown = Shown(impl.hwnd);
    if (placed && show == shown) return;
    UINT flags = SWP_NOACTIVATE | (last ? 0 : SWP_NOZORDER);
    if (placed) flags |= SWP_NOMOVE | SWP_NOSIZE;
    if (show != shown) flags |= show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    SetWindowPos(impl.hwnd, HWND_BOTTOM, rect.left, rect.top, rect.right - rect.left,
                 win32::NativeHeight(impl, rect.bottom - rect.top), flags);
    if (placed) return;
    if (list) impl.listPlace = rect;
    win32::FitComboHeight(impl);
}

bool Parked(const ControlImpl& impl) {
    return GetParent(impl.hwnd) == win32::ParkingWindow();
}

}  // namespace

void SetParent(ControlImpl& impl, ControlImpl* parent, const TRect& bounds, bool visible) {
    if (impl.kind == NativeKind::Form) return;
    HWND parentWindow = parent ? win32::WindowOf(*parent) : nullptr;
    if (!impl.hwnd) {
        // Made where it goes, the window comes last among its siblings, as
        // the system puts a new window.
        if (parentWindow) win32::MakeWindow(impl, parentWindow, ScaledRect(bounds), visible);
        return;
    }
    ::SetParent(impl.hwnd, parentWindow ? parentWindow : win32::ParkingWindow());
    Place(impl, bounds, visible && parentWindow, true);
}

// A control without a parent is put in its place when it gets one.
void SetBounds(ControlImpl& impl, const TRect& bounds) {
    if (impl.hwnd && (impl.kind == NativeKind::Form || !Parked(impl))) Place(impl, bounds, Shown(impl.hwnd));
}

TPoint ClientOrigin(const ControlImpl& impl) {
    POINT point{0, 0};
    if (!impl.hwnd) return point;
    // A control's bounds are its outer ones, an edit's sunken edge
    // included: its origin is where they start.
    if (impl.kind != NativeKind::Form) {
        RECT frame;
        GetWindowRect(impl.hwnd, &frame);
        return TPoint{frame.left, frame.top};
    }
    ClientToScreen(impl.hwnd, &point);
    return point;
}

TRect ShownBounds(const ControlImpl& impl) {
    if (!impl.hwnd) return {};
    RECT rect;
    if (impl.kind == NativeKind::Form) {
        GetClientRect(impl.hwnd, &rect);
        POINT origin{0, 0};
        ClientToScreen(impl.hwnd, &origin);
        return TRect{origin.x, origin.y, origin.x + rect.right, origin.y + rect.bottom};
    }
    GetWindowRect(impl.hwnd, &rect);
    if (impl.kind == NativeKind::ComboBox) {
        // The closed box, without its list.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (GetComboBoxInfo(impl.hwnd, &info)) {
            RECT client;
            GetClientRect(impl.hwnd, &client);
            rect.bottom = rect.top + client.bottom;
        }
    }
    MapWindowPoints(nullptr, GetParent(impl.hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return TRect{rect.left, rect.top, rect.right, rect.bottom};
}

std::string Text(const ControlImpl& impl) {
    if (!impl.hwnd) return {};
    // The system would give a near character where code page 932 has none;
    // the class library reads "?".
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(impl.hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(impl.hwnd, text.data(), static_cast<int>(text.size()))));
    return win32::Cp932OfWide(text);
}

void SetText(ControlImpl& impl, const std::string& text) {
    if (!impl.hwnd && text.empty()) return;  // a window is made empty
    if (win32::WindowOf(impl)) SetWindowTextW(impl.hwnd, win32::WideOfCp932(text).c_str());
}

void SetVisible(ControlImpl& impl, bool visible) {
    if (impl.hwnd && impl.kind != NativeKind::Form && GetParent(impl.hwnd) != win32::ParkingWindow())
        ShowWindow(impl.hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

bool Showing(const ControlImpl& impl) {
    return impl.hwnd && IsWindowVisible(impl.hwnd);
}

void SetEnabled(ControlImpl& impl, bool enabled) {
    if (!impl.hwnd && enabled) return;  // and enabled
    if (win32::WindowOf(impl)) EnableWindow(impl.hwnd, enabled);
}

void SetToolTip(ControlImpl& impl, const std::string& tip) {
    if (!impl.hwnd && tip.empty()) return;
    if (!win32::WindowOf(impl)) return;
    if (tip.empty()) {
        win32::RemoveToolTip(impl);
        return;
    }
    std::wstring text = win32::WideOfCp932(tip);
    if (!impl.toolTip) {
        impl.toolTip = win32::ToolTipWindow();
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = impl.hwnd;
        tool.uId = reinterpret_cast<UINT_PTR>(impl.hwnd);
        tool.lpszText = text.data();
        SendMessageW(impl.toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = impl.hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(impl.hwnd);
    tool.lpszText = text.data();
    SendMessageW(impl.toolTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void SetFont(ControlImpl& impl, const TFont& font) {
    LOGFONTW log{};
    log.lfHeight = font.Height < 0 ? -win32::Scaled(-font.Height) : win32::Scaled(font.Height);
    log.lfWeight = FW_NORMAL;
    log.lfCharSet = font.Charset;
    log.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(log.lfFaceName, win32::WideOfCp932(font.Name).c_str(), LF_FACESIZE);
    HFONT held = win32::HoldFont(log);
    if (held == impl.font) {
        // Handed down again as it was: nothing for the window to redo.
        win32::ReleaseFont(held);
        return;
    }
    // A window not yet made gets the font at its making.
    if (impl.hwnd) SendMessageW(impl.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(held), TRUE);
    if (impl.font) win32::ReleaseFont(impl.font);
    impl.font = held;
    win32::FitComboHeight(impl);
}

void DefaultHandler(ControlImpl& impl, TMessage& message) {
    if (!win32::WindowOf(impl)) return;
    // The class library's messages carry code page 932 text; the windows
    // are Unicode ones.
    if (message.Msg == WM_SETTEXT) {
        SetText(impl, message.LParam ? reinterpret_cast<const char*>(message.LParam) : "");
        message.Result = TRUE;
        return;
    }
    if (message.Msg == WM_GETTEXT || message.Msg == WM_GETTEXTLENGTH) {
        const std::string text = Text(impl);
        if (message.Msg == WM_GETTEXTLENGTH || message.WParam == 0 || message.LParam == 0) {
            message.Result = message.Msg == WM_GETTEXTLENGTH ? static_cast<LRESULT>(text.size()) : 0;
            return;
        }
        const std::size_t length = std::min<std::size_t>(text.size(), message.WParam - 1);
        char* buffer = reinterpret_cast<char*>(message.LParam);
        text.copy(buffer, length);
        buffer[length] = '\0';
        message.Result = static_cast<LRESULT>(length);
        return;
    }
    if (impl.unicode) {
        message.Result = SendMessageW(impl.hwnd, message.Msg, message.WParam, message.LParam);
        return;
    }
    message.Result = impl.systemProc
                         ? CallWindowProcW(impl.systemProc, impl.hwnd, message.Msg, message.WParam, message.LParam)
                         : DefWindowProcW(impl.hwnd, message.Msg, message.WParam, message.LParam);
}

void SetFocus(ControlImpl& impl) {
    if (win32::WindowOf(impl)) ::SetFocus(impl.hwnd);
}

bool Focused(const ControlImpl& impl) {
    if (!impl.hwnd) return false;
    HWND focus = GetFocus();
    return focus == impl.hwnd || (impl.kind == NativeKind::ComboBox && focus && GetParent(focus) == impl.hwnd);
}

bool CanFocus(const ControlImpl& impl) {
    // Never made: it has no parent, and it is enabled (disabling makes it).
    if (!impl.hwnd) return impl.kind != NativeKind::Form;
    if (!IsWindowEnabled(impl.hwnd)) return false;
    HWND root = GetAncestor(impl.hwnd, GA_ROOT);
    return IsWindowVisible(impl.hwnd) || !IsWindowVisible(root) || root == win32::ParkingWindow();
}

namespace {
// The chain is applied again on each control a form gains while it is
// built: a window already in place is left alone, since each change of
// style or place costs the system a round of messages.
void SetStyle(HWND hwnd, LONG_PTR style) {
    if (GetWindowLongPtrW(hwnd, GWL_STYLE) != style) SetWindowLongPtrW(hwnd, GWL_STYLE, style);
}
}  // namespace

void ApplyTabChain(const std::vector<TWinControl*>& controls, const std::vector<TWinControl*>&) {
    for (TWinControl* control : controls) {
        HWND hwnd = control->Impl().hwnd;
        if (!hwnd) continue;
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetStyle(hwnd, control->Focusable() && control->TabStop() ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
    // The dialog keys follow the order of the windows among their siblings
    // and go into a frame where it stands: every control, frames included,
    // takes its place in the order handed over.
    std::vector<std::pair<HWND, HWND>> lastOfParent;
    for (TWinControl* control : controls) {
        HWND hwnd = control->Impl().hwnd;
        if (!hwnd) continue;
        HWND parent = GetParent(hwnd);
        HWND after = HWND_TOP;
        for (auto& entry : lastOfParent)
            if (entry.first == parent) after = entry.second;
        const HWND before = GetWindow(hwnd, GW_HWNDPREV);
        if (after == HWND_TOP ? before != nullptr : before != after)
            SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The radio buttons that follow each other in one parent are a group,
        // which the system's radio buttons and arrow keys keep to.
        const ControlImpl* previous = after == HWND_TOP ? nullptr : win32::ImplOf(after);
        const bool radio = control->Impl().kind == NativeKind::RadioButton;
        const bool continues = radio && previous && previous->kind == NativeKind::RadioButton;
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        SetStyle(hwnd, continues ? style & ~WS_GROUP : style | WS_GROUP);
        bool found = false;
        for (auto& entry : lastOfParent)
            if (entry.first == parent) entry.second = hwnd, found = true;
        if (!found) lastOfParent.emplace_back(parent, hwnd);
    }
}

}  // namespace vcl::native
