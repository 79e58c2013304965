#pragma once
// A fresh working folder as the current directory, and the main window
// built in it, with message boxes recorded and a notification area present.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "shell/main_form.h"
#include "tests/support/temp_folder.h"
#include "tests/vcl/vcl_fixture.h"

namespace zarbel::shell::test {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) { testing::WriteFile(path, bytes); }

inline std::string ReadBytes(const fs::path& path) { return testing::ReadFile(path); }

// Seven role lines and an eighth copied one, LF-ended.
inline const std::string kTemplate = "[site]\nname\nurl\nline4\nline5\nline6\nline7\n[end]\n";
inline const std::string kHeader = "QuelmarDat20\r\n0\r\n";

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("zarbel-shell-");
        previous_ = fs::current_path();
        fs::current_path(folder_->Path());
        vcl::testing::SetNotifyAreaOverride(true);
        vcl::ShowWindow(vcl::Application->Handle(), SW_SHOW);
    }
    void TearDown() override {
        if (form_) form_->Free();
        vcl::testing::SetNotifyAreaOverride(std::nullopt);
        vcl::Clipboard()->Clear();
        fs::current_path(previous_);
        folder_.reset();
    }
    // Builds the window in the folder as it stands now.
    TfrmCreatefromClipBoard& Form() {
        if (!form_) vcl::Application->CreateForm(&form_);  // the main form, as at start-up
        return *form_;
    }
    fs::path Path(const std::string& name) const { return folder_->Path() / name; }

    vcl::test::MessageBoxRecorder boxes;

private:
    std::optional<testing::TempFolder> folder_;
    fs::path previous_;
    TfrmCreatefromClipBoard* form_ = nullptr;
};

}  // namespace zarbel::shell::test
