/*
 * Checks the notification area calls: adding and removing an icon, its tip, its picture, its menu
 * and the clicks it reports. Record fills the structure that Shell_NotifyIconA takes, and IconForm
 * collects the callback messages that come back to the window. The observer and the overrides are
 * not tied to a form, so the tests that set them take them off again. On Windows two more tests
 * look at the icon's sizes and at a restarted taskbar.
 */
#include <cstring>

#include "tests/vcl/vcl_fixture.h"

namespace vcl::test {
namespace {

constexpr UINT kCallback = WM_USER + 1;

// Keeps a copy of each callback message and still passes everything on to TForm, so the form
// behaves as usual.
class IconForm : public TForm {
public:
    IconForm() : TForm(nullptr) {}
    std::vector<TMessage> seen;
    void Dispatch(TMessage& message) override {
        if (message.Msg == kCallback) seen.push_back(message);
        TForm::Dispatch(message);
    }
};

// Window and uID together name the icon in later calls, so tests that pass data.hWnd and 1 mean
// this one.
NOTIFYICONDATA Record(HWND window, const char* tip) {
    NOTIFYICONDATA data;
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallback;
    data.hIcon = Application->Icon();
    std::strncpy(data.szTip, tip, sizeof data.szTip - 1);
    return data;
}

TEST(NotifyIcon, AddedOnceRemovedOnceAndEveryCallIsSeen) {
    auto* form = new IconForm;
    FormHolder holder(form);
    std::vector<DWORD> calls;
    testing::SetNotifyIconObserver([&](DWORD message, const NOTIFYICONDATA&) { calls.push_back(message); });
    NOTIFYICONDATA data = Record(form->Handle(), "zaRbel!");
    const int before = testing::NotifyIconCount();

    EXPECT_EQ(Shell_NotifyIconA(NIM_ADD, &data), TRUE);
    EXPECT_EQ(Shell_NotifyIconA(NIM_ADD, &data), FALSE);  // already there
    EXPECT_EQ(testing::NotifyIconCount(), before + 1);
    EXPECT_EQ(testing::NotifyIconTip(data.hWnd, 1), "zaRbel!");
    EXPECT_EQ(Shell_NotifyIconA(NIM_DELETE, &data), TRUE);
    EXPECT_EQ(Shell_NotifyIconA(NIM_DELETE, &data), FALSE);
    EXPECT_EQ(testing::NotifyIconCount(), before);
    // Taken off before the local calls vector, which the observer holds by reference, goes out of
    // scope.
    testing::SetNotifyIconObserver({});
    // The refused second add and second delete are reported too: four entries, of which two
    // succeeded.
    EXPECT_EQ(calls, (std::vector<DWORD>{NIM_ADD, NIM_ADD, NIM_DELETE, NIM_DELETE}));
}

#ifdef _WIN32
// The icon resource holds a 32-bit image at each size the notification area
// and the window's frame take at 96 to 192 dpi, beside the original 4-bit
// one; the notification area gets the one made for its size, never the
// 32-pixel image shrunk.
TEST(NotifyIcon, TheAreaGetsTheProgramsIconAtItsOwnSize) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    // Two-byte values are stored low byte first, here and in the bit depth below.
    const int count = group[4] | group[5] << 8;
    std::vector<std::pair<int, int>> images;  // size and bits a pixel
    for (int i = 0; i < count; ++i) {
        // A 6-byte header comes before entries of 14 bytes, so the entry with index 2 starts at
        // byte 34.
        const BYTE* entry = group + 6 + 14 * i;  // GRPICONDIRENTRY
        // The size is held in one byte, where 0 means 256.
        images.emplace_back(entry[0] ? entry[0] : 256, entry[6] | entry[7] << 8);
    }
    EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{32, 4}, {16, 32}, {20, 32}, {24, 32}, {32, 32}, {48, 32}, {256, 32}}));

    auto* form = new IconForm;
    FormHolder holder(form);
    NOTIFYICONDATA data = Record(form->Handle(), "x");
    ASSERT_EQ(Shell_NotifyIconA(NIM_ADD, &data), TRUE);
    const HICON shown = testing::NotifyIconPicture(data.hWnd, data.uID);
    Shell_NotifyIconA(NIM_DELETE, &data);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(shown, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    // GetIconInfo makes new bitmaps that the caller must delete; the size has been read by now.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // The small icon size must follow the screen: at 144 dpi 16 becomes 24.
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), MulDiv(16, dpi, 96));
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(colour.bmHeight, GetSystemMetrics(SM_CYSMICON));
}

// A restarted Explorer has forgotten every icon and announces the new
// taskbar with "TaskbarCreated": the icon is there again without the
// program doing anything.
TEST(NotifyIcon, ARestartedTaskbarGetsTheIconAgain) {
    auto* form = new IconForm;
    FormHolder holder(form);
    NOTIFYICONDATA data = Record(form->Handle(), "x");
    ASSERT_EQ(Shell_NotifyIconA(NIM_ADD, &data), TRUE);
    ::NOTIFYICONDATAW system{};
    system.cbSize = NOTIFYICONDATAW_V1_SIZE;
    system.hWnd = data.hWnd;
    system.uID = data.uID;
    // Removed by the system's own function, so that the code under test is not told. From then on
    // NIM_MODIFY serves as a probe: it fails while the icon is missing.
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &system));  // as the taskbar's end loses it
    ASSERT_FALSE(::Shell_NotifyIconW(NIM_MODIFY, &system));

    // SendMessageW returns once the window has handled the message, so the icon can be looked for
    // on the next line.
    SendMessageW(Application->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(::Shell_NotifyIconW(NIM_MODIFY, &system));
    EXPECT_EQ(Shell_NotifyIconA(NIM_DELETE, &data), TRUE);
}
#endif

// Three refusals: a cbSize of 80, a record without a window, and a null pointer. The record is
// built anew in between, so the second case no longer carries the wrong size.
TEST(NotifyIcon, RefusesARecordOfTheWrongSizeOrWithoutAWindow) {
    auto* form = new IconForm;
    FormHolder holder(form);
    NOTIFYICONDATA data = Record(form->Handle(), "x");
    data.cbSize = 80;
    EXPECT_EQ(Shell_NotifyIconA(NIM_ADD, &data), FALSE);
    data = Record(NoSuchWindow(), "x");
    EXPECT_EQ(Shell_NotifyIconA(NIM_ADD, &data), FALSE);
    EXPECT_EQ(Shell_NotifyIconA(NIM_ADD, nullptr), FALSE);
}

TEST(NotifyIcon, TipHoldsAtMostSixtyThreeBytes) {
    auto* form = new IconForm;
    FormHolder holder(form);
    NOTIFYICONDATA data = Record(form->Handle(), "");
    // Filled to the last byte with no terminator, so the reader must stop by count: 63 characters
    // are kept.
    std::memset(data.szTip, 'a', sizeof data.szTip);  // no zero byte at all
    Shell_NotifyIconA(NIM_ADD, &data);
    EXPECT_EQ(testing::NotifyIconTip(data.hWnd, 1), std::string(63, 'a'));
    Shell_NotifyIconA(NIM_DELETE, &data);
}

TEST(NotifyIcon, ClicksReachTheWindowAsItsCallbackMessage) {
    auto* form = new IconForm;
    FormHolder holder(form);
    NOTIFYICONDATA data = Record(form->Handle(), "zaRbel!");
    Shell_NotifyIconA(NIM_ADD, &data);
    using A = testing::IconAction;
    for (A action : {A::Trigger, A::Context, A::DoubleClick, A::MiddleClick})
        EXPECT_TRUE(testing::ActOnNotifyIcon(data.hWnd, 1, action));
    Shell_NotifyIconA(NIM_DELETE, &data);
    // A click after the removal must fail and bring no message, so seen holds just the four before
    // it. In those, WParam carries the icon's id 1 and LParam the mouse message.
    EXPECT_FALSE(testing::ActOnNotifyIcon(data.hWnd, 1, A::Trigger));

    std::vector<LPARAM> mouse;
    for (const auto& message : form->seen) {
        EXPECT_EQ(message.WParam, 1u);
        mouse.push_back(message.LParam);
    }
    EXPECT_EQ(mouse, (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MBUTTONDOWN}));
}

TEST(NotifyIcon, MenuIsAttachedOnlyWhereTheHostOpensNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' notification area never opens a menu of its own: every click reaches the window";
#endif
    auto* form = new IconForm;
    FormHolder holder(form);
    auto* menu = new TPopupMenu(form);
    NOTIFYICONDATA data = Record(form->Handle(), "zaRbel!");
    Shell_NotifyIconA(NIM_ADD, &data);

    // The override decides whether the menu is taken: with false the call attaches nothing, with
    // true the same call does.
    testing::SetMenuOnlyNotifyAreaOverride(false);
    AttachNotifyIconMenu(data.hWnd, 1, menu);
    EXPECT_FALSE(testing::NotifyIconHasAttachedMenu(data.hWnd, 1));

    testing::SetMenuOnlyNotifyAreaOverride(true);
    AttachNotifyIconMenu(data.hWnd, 1, menu);
    EXPECT_TRUE(testing::NotifyIconHasAttachedMenu(data.hWnd, 1));
    // The host opens the attached menu: a right click brings no second one.
    testing::ActOnNotifyIcon(data.hWnd, 1, testing::IconAction::Context);
    testing::ActOnNotifyIcon(data.hWnd, 1, testing::IconAction::Trigger);
    ASSERT_EQ(form->seen.size(), 1u);
    EXPECT_EQ(form->seen[0].LParam, WM_LBUTTONDOWN);

    // An empty value ends the override, so it does not reach into later tests.
    testing::SetMenuOnlyNotifyAreaOverride(std::nullopt);
    Shell_NotifyIconA(NIM_DELETE, &data);
}

TEST(NotifyIcon, AvailabilityCanBeForcedForTests) {
    testing::SetNotifyAreaOverride(true);
    EXPECT_TRUE(NotifyAreaAvailable());
    testing::SetNotifyAreaOverride(false);
    EXPECT_FALSE(NotifyAreaAvailable());
    // Without an override the answer comes from the platform, and the two branches below expect
    // different ones.
    testing::SetNotifyAreaOverride(std::nullopt);
#ifdef _WIN32
    EXPECT_TRUE(NotifyAreaAvailable());  // Windows always has one
#else
    EXPECT_FALSE(NotifyAreaAvailable());  // the offscreen platform has none
#endif
}

}  // namespace
}  // namespace vcl::test
