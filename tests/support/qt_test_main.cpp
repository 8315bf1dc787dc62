#include "test_sandbox.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need one QApplication for the whole process; the sandbox is made
// first so that Qt already sees its runtime folder.
int main(int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
