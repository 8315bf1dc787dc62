#include "test_sandbox.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need one QApplication for the whole process; the process's own
// sandbox is made first so that Qt already sees its runtime folder. Every test
// then gets a sandbox of its own.
int main(int argc, char** argv)
{
    testsupport::TestSandbox sandbox;
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testsupport::GiveEveryTestItsOwnSandbox();
    return RUN_ALL_TESTS();
}
