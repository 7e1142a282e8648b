// Test main for every test binary: a QApplication on the headless platform,
// so widgets, timers and queued calls work the same as in the programs.
#include <QApplication>
#include <gtest/gtest.h>

#include "frame/views/message_popups.h"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bind_Popup_Message_Sink();  // messages show as in the programs
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
