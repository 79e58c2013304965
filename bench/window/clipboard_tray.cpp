// The floor for the first click: a Qt 6 tray program that, on the icon's
// left button, reads the clipboard's text into two one-line fields of a
// window with zarbel's controls and shows it; "/m" shows it at once.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor window"));
    window.setFixedSize(282, 360);
    auto* site = new QGroupBox(QStringLiteral("site"), &window);
    site->setGeometry(8, 8, 265, 129);
    new QLabel(QStringLiteral("name"), site);
    auto* name = new QLineEdit(site);
    name->setGeometry(8, 40, 241, 20);
    auto* url = new QLineEdit(site);
    url->setGeometry(8, 85, 241, 20);
    (new QLabel(QStringLiteral("URL"), site))->move(8, 68);
    (new QLabel(QStringLiteral("data file"), &window))->move(16, 152);
    auto* files = new QComboBox(&window);
    files->setGeometry(24, 168, 249, 20);
    files->addItem(QStringLiteral("zarbel.dat"));
    auto* cut = new QGroupBox(QStringLiteral("cut"), &window);
    cut->setGeometry(16, 200, 257, 121);
    auto* templates = new QComboBox(cut);
    templates->setGeometry(24, 37, 217, 20);
    (new QRadioButton(QStringLiteral("template"), cut))->setGeometry(8, 16, 169, 17);
    (new QRadioButton(QStringLiteral("range"), cut))->setGeometry(8, 64, 153, 17);
    (new QLineEdit(cut))->setGeometry(24, 85, 97, 20);
    (new QLineEdit(cut))->setGeometry(144, 85, 97, 20);
    (new QLabel(QStringLiteral("~"), cut))->move(128, 88);
    (new QPushButton(QStringLiteral("reset"), &window))->setGeometry(24, 328, 73, 25);
    (new QPushButton(QStringLiteral("add"), &window))->setGeometry(120, 328, 73, 25);
    (new QPushButton(QStringLiteral("exit"), &window))->setGeometry(200, 328, 73, 25);

    QPixmap picture(32, 32);
    picture.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("floor"));
    QObject::connect(&tray, &QSystemTrayIcon::activated, [&](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger) return;
        const QString text = QApplication::clipboard()->text();
        name->setText(text);
        url->setText(text);
        window.show();
        name->setFocus();
    });
    tray.show();
    if (argc > 1 && std::strcmp(argv[1], "/m") == 0) window.show();
    return QApplication::exec();
}
