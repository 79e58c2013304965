// The floor for the first click: a Qt 6 tray program that, on the icon's
// left button, reads the clipboard's text into two one-line fields of a
// window with zarbel's controls and shows it; "/m" shows it at once. Built
// with ZARBEL_FLOOR_JAPANESE, its labels are zarbel's Japanese ones in the
// face zarbel's stands in for, IPA P Gothic at 12 pixels.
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

#ifdef ZARBEL_FLOOR_JAPANESE
#define LABEL(ascii, japanese) QStringLiteral(japanese)
#else
#define LABEL(ascii, japanese) QStringLiteral(ascii)
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor window"));
    window.setFixedSize(282, 360);
#ifdef ZARBEL_FLOOR_JAPANESE
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12);
    window.setFont(face);
#endif
    auto* site = new QGroupBox(LABEL("site", "サイト情報"), &window);
    site->setGeometry(8, 8, 265, 129);
    new QLabel(LABEL("name", "サイトの名前 :"), site);
    auto* name = new QLineEdit(site);
    name->setGeometry(8, 40, 241, 20);
    auto* url = new QLineEdit(site);
    url->setGeometry(8, 85, 241, 20);
    (new QLabel(LABEL("URL", "URL (クリップボードの内容) :"), site))->move(8, 68);
    (new QLabel(LABEL("data file", "追加するデータファイル :"), &window))->move(16, 152);
    auto* files = new QComboBox(&window);
    files->setGeometry(24, 168, 249, 20);
    files->addItem(QStringLiteral("zarbel.dat"));
    auto* cut = new QGroupBox(LABEL("cut", "切り出し設定"), &window);
    cut->setGeometry(16, 200, 257, 121);
    auto* templates = new QComboBox(cut);
    templates->setGeometry(24, 37, 217, 20);
    (new QRadioButton(LABEL("template", "テンプレートファイル指定 :"), cut))->setGeometry(8, 16, 169, 17);
    (new QRadioButton(LABEL("range", "切り出し範囲指定 :"), cut))->setGeometry(8, 64, 153, 17);
    (new QLineEdit(cut))->setGeometry(24, 85, 97, 20);
    (new QLineEdit(cut))->setGeometry(144, 85, 97, 20);
    (new QLabel(LABEL("~", "～"), cut))->move(128, 88);
    (new QPushButton(LABEL("reset", "初期化(&I)"), &window))->setGeometry(24, 328, 73, 25);
    (new QPushButton(LABEL("add", "追加(&O)"), &window))->setGeometry(120, 328, 73, 25);
    (new QPushButton(LABEL("exit", "終了(&X)"), &window))->setGeometry(200, 328, 73, 25);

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
