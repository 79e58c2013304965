// Runs the stand-in's tests with one application for the whole run (on
// Qt's offscreen platform where the backend is Qt).
#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    vcl::ApplicationScope scope;
    vcl::Application->Initialize();
    vcl::Application->SetTitle("zaRbel!");
    return RUN_ALL_TESTS();
}
