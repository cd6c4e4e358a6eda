#include <gtest/gtest.h>

#include <QCoreApplication>

// Every test program gets a Qt application object, as Qt programs expect one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
