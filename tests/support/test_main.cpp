#include "test_sandbox.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
