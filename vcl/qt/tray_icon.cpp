#include "vcl/qt/tray_icon.h"

#include <QSystemTrayIcon>

#include "vcl/messages.h"
#include "vcl/qt/status_notifier_item.h"

namespace vcl::qt {

namespace {

unsigned MouseMessageOf(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
        case QSystemTrayIcon::Trigger: return WM_LBUTTONDOWN;
        case QSystemTrayIcon::Context: return WM_RBUTTONDOWN;
        case QSystemTrayIcon::DoubleClick: return WM_LBUTTONDBLCLK;
        case QSystemTrayIcon::MiddleClick: return WM_MBUTTONDOWN;
        default: return 0;
    }
}

}  // namespace

TrayIcon::TrayIcon(std::function<void(unsigned)> clicked)
    : clicked_(std::move(clicked)), item_(std::make_unique<StatusNotifierItem>(clicked_)) {
    item_->onShownChanged([this] { Place(); });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::SetIcon(const QIcon& icon) {
    icon_ = icon;
    item_->setIcon(icon);
    if (xembed_) xembed_->setIcon(icon);
}

void TrayIcon::SetToolTip(const QString& tip) {
    tip_ = tip;
    item_->setToolTip(tip);
    if (xembed_) xembed_->setToolTip(tip);
}

void TrayIcon::SetMenu(QMenu* menu) {
    item_->setMenu(menu);
}

void TrayIcon::Show() {
    shown_ = true;
    Place();
}

void TrayIcon::Hide() {
    shown_ = false;
    Place();
}

// Qt's icon only while no host shows the item: two icons would stand side
// by side otherwise. Made when first needed, so that Qt looks for a tray
// as late as it can.
void TrayIcon::Place() {
    const bool xembed = shown_ && !item_->shownByHost();
    if (xembed && !xembed_) {
        xembed_ = std::make_unique<QSystemTrayIcon>();
        xembed_->setIcon(icon_);
        xembed_->setToolTip(tip_);
        QObject::connect(xembed_.get(), &QSystemTrayIcon::activated, xembed_.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (const unsigned mouse = MouseMessageOf(reason)) clicked_(mouse);
                         });
    }
    // Without a notification area yet, Qt shows the icon once one appears.
    if (xembed_) xembed_->setVisible(xembed);
}

}  // namespace vcl::qt
