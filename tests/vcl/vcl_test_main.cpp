// Runs the stand-in's tests on Qt's offscreen platform, with one application
// for the whole run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::ApplicationScope scope(argc, argv);
    vcl::Application->Initialize();
    vcl::Application->SetTitle("zaRbel!");
    return RUN_ALL_TESTS();
}
