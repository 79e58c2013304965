#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMetaObject>
#include <QImageReader>
#include <QPixmap>
#include <QSocketNotifier>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTranslator>
#include <QWidget>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "vcl/native/application.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/font_substitutes.h"
#include "vcl/qt/form_widget.h"
#include "vcl/qt/icons.h"

namespace vcl::native {

namespace {

// Qt wants the program's arguments, which it keeps for its whole life: the
// system's record of them, split at its zero bytes.
struct ProgramArguments {
    ProgramArguments() {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), {});
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\0', at);
            texts.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (texts.empty()) texts.emplace_back("zarbel");
        for (std::string& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(texts.size());
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    int count = 0;
};

// Qt ends the process with an abort when its X11 platform finds no display;
// asked first, the program can say so in one line and end as a failed start.
void EndUnlessDisplayReachable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return;
    // A Wayland session without X may still suit Qt's own choice.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!platform && wayland && *wayland) return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = connection && !xcb_connection_has_error(connection);
    if (connection) xcb_disconnect(connection);
    if (reachable) return;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr, "zarbel: cannot open the display %s\n", display);
    else
        std::fprintf(stderr, "zarbel: no display (DISPLAY is not set)\n");
    std::exit(1);
}

// Qt's own texts (the edit fields' menu, the standard buttons) in the
// desktop's language.
void LoadQtTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// A clipboard of megabytes passes through a few copies of its size. After
// the first such block is freed glibc raises its threshold for mapping
// blocks of their own and keeps the later ones in the heap, which it seldom
// gives back: the window held a third more than it used. With the threshold
// fixed, each large block goes back to the system once freed.
void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

// A signal handler may do next to nothing: it writes a byte into this pipe,
// and the loop, watching the other end, does the rest.
int wakePipe[2] = {-1, -1};

void WatchWakePipe() {
    if (wakePipe[0] >= 0 || pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[64];
        while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        events::LoopWokenBySignal();
    });
}

}  // namespace

void WakeLoopFromSignal() noexcept {
    if (wakePipe[1] < 0) return;
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], "", 1);
    errno = saved;
}

void Initialize() {
    static ProgramArguments arguments;
    if (!QApplication::instance()) {
        KeepLargeBlocksMapped();
        EndUnlessDisplayReachable();
        new QApplication(arguments.count, arguments.pointers.data());
        LoadQtTranslations();
        WatchWakePipe();
        qt::WatchFocusAndInput();
    }
    // The program ends through its own shutdown, never because its last
    // window was hidden or closed.
    QApplication::setQuitOnLastWindowClosed(false);
    qt::InstallFontSubstitutes();
}

bool Initialized() {
    return QApplication::instance() != nullptr;
}

HWND NewApplicationWindow() {
    const HWND handle = qt::NewHandle(nullptr);
    qt::SetApplicationHandle(handle);
    qt::SetApplicationWindowShown(true);
    return handle;
}

HICON LoadMainIcon() {
    // The program's icon resource "MAINICON"; the system's stock picture
    // when the program has none.
    // Read as the PNG it is: a name without a suffix given to QIcon makes
    // Qt load the MIME database to learn the format, for good, and a reader
    // free to guess loads every image plug-in to ask them.
    QImageReader reader(QStringLiteral(":/MAINICON"), "png");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    QIcon icon;
    if (!picture.isNull())
        icon = QIcon(QPixmap::fromImage(picture));
    else
        icon = QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
    QApplication::setWindowIcon(icon);
    return qt::NewIconHandle(icon);
}

void RunLoop() {
    QApplication::exec();
}

void QuitLoop() {
    QCoreApplication::exit(0);
}

void ProcessMessages() {
    QCoreApplication::processEvents();
}

void ClosePopups() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

void Release() {
    qt::ReleaseIcons();
    delete QApplication::instance();
    for (int& end : wakePipe) {
        if (end >= 0) close(end);
        end = -1;
    }
}

void PostToLoop(std::function<void()> call) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

void QueueCall(ControlImpl& context, std::function<void()> call) {
    QWidget* widget = context.Widget();
    if (!widget) return;
    QMetaObject::invokeMethod(widget, std::move(call), Qt::QueuedConnection);
}

}  // namespace vcl::native
