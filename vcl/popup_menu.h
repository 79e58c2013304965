#pragma once
// A popup menu and its items. The caption "-" makes a separator line.

#include <memory>
#include <string>
#include <vector>

#include "vcl/component.h"

namespace vcl {

class MenuItemImpl;
class PopupMenuImpl;
class TMenuItem;
class TPopupMenu;

namespace events {
void MenuItemChosen(TMenuItem* item);
}

// Free the backend's sides through the backend.
struct MenuItemImplDeleter {
    void operator()(MenuItemImpl* impl) const;
};
struct PopupMenuImplDeleter {
    void operator()(PopupMenuImpl* impl) const;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    TNotifyEvent OnClick;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool IsLine() const { return caption_ == "-"; }
    // Runs OnClick.
    void Click();

    MenuItemImpl& Impl() const { return *impl_; }

private:
    std::unique_ptr<MenuItemImpl, MenuItemImplDeleter> impl_;
    std::string caption_;
    TPopupMenu* menu_ = nullptr;
    // Expires with the item: a choice queued for it is dropped.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
    friend class TPopupMenu;
    friend void events::MenuItemChosen(TMenuItem* item);
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // Appends an item to the menu.
    void Add(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }

    // Opens the menu with its top-left corner at the screen point (moved
    // where it would leave the screen) and returns once it has closed. The
    // chosen item's OnClick runs after that, from the message loop.
    void Popup(int x, int y);

    PopupMenuImpl& Impl() const { return *impl_; }

private:
    friend class TMenuItem;
    void Removed(TMenuItem* item);
    std::unique_ptr<PopupMenuImpl, PopupMenuImplDeleter> impl_;
    std::vector<TMenuItem*> items_;
};

}  // namespace vcl
