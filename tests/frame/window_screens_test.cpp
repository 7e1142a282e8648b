// The pictures' request read in main(): the platform it leaves for the
// application, whatever the session had chosen.
#include <gtest/gtest.h>

#include <QFile>

#include "frame/views/platform_choices.h"
#include "frame/views/window_screens.h"

namespace {

// The platform as the request leaves it, the session's own put back after.
QByteArray Platform_After(const char* before, QByteArray* screens)
{
    const QByteArray session = qgetenv("QT_QPA_PLATFORM");
    if (before)
        qputenv("QT_QPA_PLATFORM", before);
    else
        qunsetenv("QT_QPA_PLATFORM");
    char program[] = "ZelmarGAS";
    char option[] = "--screenshots";
    char folder[] = "/tmp/pictures";
    char* argv[] = {program, option, folder, nullptr};
    const Screens_Request request(3, argv);
    const QByteArray after = qgetenv("QT_QPA_PLATFORM");
    const qsizetype at = after.indexOf("configfile=");
    if (at >= 0) {
        QFile file(QString::fromLocal8Bit(after.mid(at + 11)));
        *screens = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    qputenv("QT_QPA_PLATFORM", session);
    return after;
}

// A headless session that chose the off-screen platform still gets the
// pictures' screens: without them the maximised pictures come out at that
// platform's one screen, and those of the other screens are missing.
TEST(Screens_Request, The_Off_Screen_Platform_Gets_The_Pictures_Screens_Also_When_Chosen_Already)
{
    struct Case {
        const char* before;
        const char* starts;  // what the platform starts with after
        bool screens;        // the pictures' screens given
    };
    const Case cases[] = {
        {nullptr, "offscreen:configfile=", true},
        {"offscreen", "offscreen:configfile=", true},
        {"offscreen:fontengine=freetype", "offscreen:fontengine=freetype:configfile=", true},
        {"offscreen:configfile=/own/screens.json", "offscreen:configfile=/own/screens.json", false},
        {"xcb", "xcb", false},
    };
    for (const Case& c : cases) {
        QByteArray screens;
        const QByteArray after = Platform_After(c.before, &screens);
        EXPECT_TRUE(after.startsWith(c.starts)) << (c.before ? c.before : "(none)") << " -> " << after.constData();
        if (c.screens) {
            EXPECT_EQ(screens, Screens_Platform_Config()) << (c.before ? c.before : "(none)");
        } else {
            EXPECT_EQ(after, QByteArray(c.before));
        }
    }
}

// Both programs choose Qt's own event loop and X images sent over the
// connection, unless the user chose otherwise; the session's values are put
// back after.
TEST(Platform_Choices, Made_Before_The_Application_Unless_The_User_Chose)
{
    const char* const names[] = {"QT_NO_GLIB", "QT_XCB_NO_MITSHM"};
    QByteArray session[2];
    bool was_set[2];
    for (int i = 0; i < 2; ++i) {
        was_set[i] = qEnvironmentVariableIsSet(names[i]);
        session[i] = qgetenv(names[i]);
    }
    for (const char* const own : {static_cast<const char*>(nullptr), "", "0"}) {
        SCOPED_TRACE(own ? own : "(unset)");
        for (const char* name : names)
            if (own)
                qputenv(name, own);
            else
                qunsetenv(name);
        Choose_Platform_Defaults();
        for (const char* name : names) {
            EXPECT_TRUE(qEnvironmentVariableIsSet(name)) << name;
            EXPECT_EQ(qgetenv(name), QByteArray(own ? own : "1")) << name;
        }
    }
    for (int i = 0; i < 2; ++i)
        if (was_set[i])
            qputenv(names[i], session[i]);
        else
            qunsetenv(names[i]);
}

}  // namespace
