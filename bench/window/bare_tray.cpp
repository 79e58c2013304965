// The floor for zarbel's resident cost: a bare Qt 6 widgets program with a
// tray icon and a hidden window of the same size, or shown at once with
// "/m", doing nothing else.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap picture(32, 32);
    picture.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("bare"));
    tray.show();
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(282, 360);
    if (argc > 1 && std::strcmp(argv[1], "/m") == 0) window.show();
    return QApplication::exec();
}
