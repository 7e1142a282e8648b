#pragma once
// A plain window made of shared code only, for tests of shared views: the
// Configuration, Calibration and AutoCalibration pages' controls on sheets
// of their own,
// the configuration logic's view of them, the shared handlers (the password
// window too) and the shared live displays bound as a program's start-up
// binds them, and a test frame host that tells which page is in front. No
// program's main window is linked. The fixture runs it in an empty work
// folder, the current directory, under the program name of the profile in
// force (its settings file is that name's).

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <vector>

#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "link/reply_ticks.h"
#include "shell/views/gen_display.h"
#include "support/test_hosts.h"

class Configuration_Page;
class TTimer;

namespace test_support {

class Neutral_Host_Window : public QWidget {
public:
    Neutral_Host_Window();
    ~Neutral_Host_Window() override;
    Neutral_Host_Window(const Neutral_Host_Window&) = delete;
    Neutral_Host_Window& operator=(const Neutral_Host_Window&) = delete;

    QWidget* Sheet_Configuration = nullptr;
    QWidget* Sheet_Calibration = nullptr;
    QWidget* Sheet_AutoCalibration = nullptr;
    Cfg_View CFG;
    Clb_View CLB;
    Acb_View ACB;
    // The automatic level mode's blink, as a program's window owns it.
    TTimer* Timer_Led_Automat = nullptr;
    TTimer* Timer_KnikPoint = nullptr;
    Test_Frame_Host Frame_Host;
    // The shared displays that follow every answer.
    Live_Display_Host Live_Host{nullptr, nullptr, nullptr};

private:
    std::unique_ptr<Configuration_Page> configuration_page_;
    std::vector<Reply_Tick_List::Registration> live_views_;
    Reply_Tick_List::Registration curve_view_;
};

class Neutral_Window_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new neutral window; the previous one goes first.
    Neutral_Host_Window& Start();
    void Finish() { window.reset(); }
    // Shows the window and waits until it is exposed and active.
    void Show(Neutral_Host_Window& w);
    void Write_File(const QString& name, const QByteArray& bytes) const;

    QString Path(const QString& name) const { return work.path() + QLatin1Char('/') + name; }

    QTemporaryDir work;
    QString old_dir;
    std::unique_ptr<Neutral_Host_Window> window;
};

}  // namespace test_support
