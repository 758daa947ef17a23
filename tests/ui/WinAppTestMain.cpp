// The application object of the ui tests: a plain one, named after this
// executable like the program's own, with the program's resources; the main
// window of every test's dialog, the owner of what it opens.
#include <gtest/gtest.h>

#include "platform/CWinApp.h"

int main(int argc, char** argv)
{
    CWinApp app(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
