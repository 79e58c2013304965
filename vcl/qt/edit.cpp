#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalBlocker>
#include <limits>

#include "vcl/native/edit.h"
#include "vcl/qt/control_impl.h"
#include "vcl/qt/edit_field.h"
#include "vcl/qt/line_field.h"
#include "vcl/qt/qt_text.h"

namespace vcl {

namespace qt {

namespace {

bool IsLong(qsizetype size) {
    return native::NeedsLongField(static_cast<std::size_t>(size));
}

// The cursor and the other end of the selection.
struct Selection {
    int cursor = 0;
    int anchor = 0;
};

template <class Field>
Selection SelectionOf(const Field& field) {
    const int cursor = field.cursorPosition();
    if (!field.hasSelectedText()) return {cursor, cursor};
    const int start = field.selectionStart(), end = field.selectionEnd();
    return {cursor, cursor == start ? end : start};
}

template <class Field>
void Select(Field& field, Selection selection) {
    if (selection.cursor == selection.anchor)
        field.setCursorPosition(selection.cursor);
    else
        field.setSelection(selection.anchor, selection.cursor - selection.anchor);
}

// Kept by a field whose text came from the other kind by the user's change:
// that field, hidden, so that undo can go back to it.
struct Previous {
    ~Previous() { delete previous.data(); }
    QPointer<QWidget> previous;
    // Whether the change is in the previous field's own history too.
    bool previousHasTheChange = false;
};

enum class Behind { Nothing, BeforeTheChange, WithTheChange };

bool MoveText(QWidget* from, const QString& text, Selection selection, Behind behind);
void GoBack(QWidget* current, Previous& kept);

class ShortField : public QLineEdit, public Previous {
public:
    ShortField() {
        setMaxLength(std::numeric_limits<int>::max());
        // Made long by an input method, a drop or assistive technology: moved
        // after the fact.
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (IsLong(text.size())) MoveText(this, text, SelectionOf(*this), Behind::Nothing);
        });
    }

    // As the line edit's own paste, with each line break as a blank; a text
    // made long goes into the long-text field with no pass through this one.
    void Paste(QClipboard::Mode mode) {
        if (isReadOnly()) return;
        const QString pasted = AsOneLine(QGuiApplication::clipboard()->text(mode));
        if (pasted.isEmpty() && !hasSelectedText()) return;
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? selectionLength() : 0;
        if (IsLong(text().size() - length + pasted.size())) {
            const int cursor = from + static_cast<int>(pasted.size());
            const QString result = QString(text()).replace(from, length, pasted);
            if (MoveText(this, result, {cursor, cursor}, Behind::BeforeTheChange)) return;
        }
        EndUndoStep();
        insert(pasted);
        EndUndoStep();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event == QKeySequence::Paste) {
            Paste(QClipboard::Clipboard);
            event->accept();
        } else if (event == QKeySequence::Undo && !isUndoAvailable() && previous) {
            GoBack(this, *this);
            event->accept();
        } else {
            QLineEdit::keyPressEvent(event);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            Paste(QClipboard::Selection);
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    // The line edit's own menu, with this field's paste and undo. The menu
    // ties its items to the slots by name.
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste()))) {
                connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
            } else if (previous && disconnect(action, SIGNAL(triggered()), this, SLOT(undo()))) {
                action->setEnabled(true);
                connect(action, &QAction::triggered, this,
                        [this] { isUndoAvailable() ? undo() : GoBack(this, *this); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    void dropEvent(QDropEvent* event) override {
        const QMimeData* dragged = event->mimeData();
        const QString oneLine = dragged && dragged->hasText() ? AsOneLine(dragged->text()) : QString();
        if (oneLine.isNull() || oneLine == dragged->text()) return QLineEdit::dropEvent(event);
        QMimeData shown;
        shown.setText(oneLine);
        QDropEvent dropped(event->position(), event->possibleActions(), &shown, event->buttons(), event->modifiers());
        dropped.setDropAction(event->dropAction());
        QLineEdit::dropEvent(&dropped);
        event->setDropAction(dropped.dropAction());
        event->setAccepted(dropped.isAccepted());
    }

private:
    // The line edit ends the step that undo takes back when its cursor
    // moves; moved there and back, the selection stays as it was.
    void EndUndoStep() {
        if (text().isEmpty()) return;
        const Selection kept = SelectionOf(*this);
        const QSignalBlocker quiet(this);
        setCursorPosition(kept.cursor == 0 ? 1 : 0);
        Select(*this, kept);
    }
};

class LongField : public LineField, public Previous {
public:
    // Undo goes on past the change that brought the text here.
    bool isUndoAvailable() const override { return LineField::isUndoAvailable() || previous; }
    void undo() override { LineField::isUndoAvailable() ? LineField::undo() : GoBack(this, *this); }

protected:
    void Edited() override {
        if (!IsLong(text().size())) MoveText(this, text(), SelectionOf(*this), Behind::WithTheChange);
    }
};

// Calls act with the field as its own kind.
template <class Widget, class Act>
auto OnField(Widget* widget, Act act) {
    if (auto* field = dynamic_cast<LongField*>(widget)) return act(*field);
    return act(*static_cast<ShortField*>(widget));
}

// Puts the text into a new field of the kind its length asks for, in the
// place of the control's widget from. False for a widget of no control.
bool MoveText(QWidget* from, const QString& text, Selection selection, Behind behind) {
    TControl* control = ControlOf(from);
    if (!control) return false;
    QWidget* to = IsLong(text.size()) ? static_cast<QWidget*>(new LongField) : new ShortField;
    OnField(to, [&](auto& field) {
        field.setText(text);
        Select(field, selection);
    });
    control->Impl().ReplaceWidget(to);
    if (behind == Behind::Nothing) {
        from->deleteLater();
    } else {
        auto& kept = dynamic_cast<Previous&>(*to);
        kept.previous = from;
        kept.previousHasTheChange = behind == Behind::WithTheChange;
    }
    return true;
}

// Undo past the change that brought the text here: the field it came from,
// as it was.
void GoBack(QWidget* current, Previous& kept) {
    QWidget* previous = kept.previous.data();
    TControl* control = ControlOf(current);
    if (!previous || !control) return;
    kept.previous = nullptr;
    control->Impl().ReplaceWidget(previous);
    if (kept.previousHasTheChange) OnField(previous, [](auto& field) { field.undo(); });
    current->deleteLater();
}

}  // namespace

QWidget* NewEditWidget() {
    return new ShortField;
}

bool IsEditField(const QWidget* widget) {
    return dynamic_cast<const Previous*>(widget) != nullptr;
}

QString EditFieldText(const QWidget* widget) {
    return OnField(const_cast<QWidget*>(widget), [](const auto& field) { return field.text(); });
}

void SetEditFieldText(QWidget* widget, const QString& text) {
    // Emptied in place: a field being given up lays out nothing more.
    const bool longField = dynamic_cast<LongField*>(widget) != nullptr;
    if (!text.isEmpty() && IsLong(text.size()) != longField) {
        const int end = static_cast<int>(text.size());
        if (MoveText(widget, text, {end, end}, Behind::Nothing)) return;
    }
    // The program's text starts a new history.
    auto& kept = dynamic_cast<Previous&>(*widget);
    delete kept.previous.data();
    OnField(widget, [&](auto& field) { field.setText(text); });
}

}  // namespace qt

namespace native {

void SelectAll(ControlImpl& edit) {
    if (QWidget* widget = edit.Widget()) qt::OnField(widget, [](auto& field) { field.selectAll(); });
}

int SelStart(const ControlImpl& edit) {
    QWidget* widget = edit.Widget();
    if (!widget) return 0;
    return qt::OnField(widget, [](const auto& field) {
        return field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
    });
}

int SelLength(const ControlImpl& edit) {
    QWidget* widget = edit.Widget();
    if (!widget) return 0;
    return qt::OnField(widget, [](const auto& field) {
        return field.hasSelectedText() ? field.selectionEnd() - field.selectionStart() : 0;
    });
}

std::string SelText(const ControlImpl& edit) {
    QWidget* widget = edit.Widget();
    if (!widget) return {};
    return qt::OnField(widget, [](const auto& field) { return qt::FromQt(field.selectedText()); });
}

std::string TextUtf8(const ControlImpl& edit) {
    const QWidget* widget = edit.Widget();
    return widget ? qt::ToUtf8(qt::EditFieldText(widget)) : std::string();
}

void SetTextUtf8(ControlImpl& edit, const std::string& utf8) {
    edit.Apply([text = QString::fromStdString(utf8)](QWidget* widget) { qt::SetEditFieldText(widget, text); });
}

}  // namespace native
}  // namespace vcl
