// The edit field as assistive technology sees it: an editable text, as
// Qt's line edit shows itself.
#include <QAccessibleWidget>

#include "vcl/qt/line_field.h"

namespace vcl::qt {

namespace {

// Holds no text or selection of its own: each query is put to the LineField at the moment it is
// asked, so an answer matches the field's current state.
class LineFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit LineFieldAccessible(LineField* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    // The casts matter: with several base classes each interface lies at its own address within
    // the object, and the caller reads the untyped pointer as exactly the interface it asked for.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) return Field()->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.editable = true;
        shown.selectableText = true;
        return shown;
    }

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // There is one selection at most, with index 0. For another index, or with nothing
        // selected, both offsets stay 0.
        if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
        *startOffset = Field()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Field()->selectedText().size());
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { Field()->setCursorPosition(Field()->cursorPosition()); }
    void setSelection(int, int startOffset, int endOffset) override {
        // Offsets come as start and exclusive end, while the field takes start and length: 3 and 7
        // become 4 characters from 3.
        Field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    // Known for the characters in view.
    QRect characterRect(int offset) const override {
        const QRect shown = Field()->CharacterRect(offset);
        // An empty rectangle means the character is out of view and is passed on as it is; others
        // go from field to screen coordinates.
        return shown.isEmpty() ? shown : QRect(Field()->mapToGlobal(shown.topLeft()), shown.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Field()->mapFromGlobal(point);
        // A point outside the field gives -1. Inside, x alone decides, as there is one line, and
        // the character under the point is wanted rather than the nearest gap.
        return Field()->rect().contains(local) ? Field()->PositionAt(local.x(), QTextLine::CursorOnCharacter) : -1;
    }
    // Done by placing the cursor at startIndex, so the cursor changes as well; the end index is
    // not used.
    void scrollToSubstring(int startIndex, int) override { Field()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Editable text
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    // An insertion is the replacement of an empty range, as a deletion is a replacement by empty
    // text.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // The range has to be selected first, because insert replaces the selection: for 2, 5 and
        // "x", the three characters from 2 give way to "x".
        Field()->setSelection(startOffset, endOffset - startOffset);
        Field()->insert(text);
    }

private:
    // The cast needs no check, as the constructor accepts nothing but a LineField.
    LineField* Field() const { return static_cast<LineField*>(widget()); }
};

// LineField has no Q_OBJECT, so Qt's class name and qobject_cast would not tell it from a plain
// QWidget; dynamic_cast does, and finds derived fields too. Null leaves the object to Qt's other
// factories.
QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* field = dynamic_cast<LineField*>(object)) return new LineFieldAccessible(field);
    return nullptr;
}

}  // namespace

void InstallLineFieldAccessibility() {
    // The initializer of a local static runs at the first call only, so later calls do not install
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(AccessibleFor);
        return true;
    }();
    (void)installed;
}

}  // namespace vcl::qt
