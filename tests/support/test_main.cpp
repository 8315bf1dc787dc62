/*
 * Gives the process a sandbox, then each test its own.
 */
#include "test_sandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    testing::InitGoogleTest(&argc, argv);
    testsupport::GiveEveryTestItsOwnSandbox();
    return RUN_ALL_TESTS();
}
