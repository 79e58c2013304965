#pragma once
// A one-line edit field. It selects its whole text when it gets the focus
// by the keyboard or from the program, not by a mouse click.

#include "vcl/control.h"

namespace vcl {

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    // The focus from the program selects the whole text, also when it
    // arrives later, as the window comes up.
    void SetFocus() override;
    void SelectAll();
    // The selection, in characters.
    int SelStart() const;
    int SelLength() const;
    std::string SelText() const;
    // The text in UTF-8, with the characters that code page 932 lacks, which
    // Text() reads as "?".
    std::string Utf8Text() const;
    void SetUtf8Text(const std::string& utf8);

protected:
    void FocusArrived(FocusReason reason) override;
};

}  // namespace vcl
