// The floor for the start: a bare Qt 6 widgets program showing one window
// of zarbel's size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setFixedSize(282, 360);
    window.show();
    return QApplication::exec();
}
