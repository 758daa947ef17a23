// The application object of the shell tests: a plain one, named after this
// executable like the program's own, with the program's resources.
#include <gtest/gtest.h>

#include "platform/CWinApp.h"

int main(int argc, char** argv)
{
    CWinApp app(nullptr);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
