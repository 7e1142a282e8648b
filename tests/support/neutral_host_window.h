#pragma once
// A plain window made of shared code only, for tests of shared views: every
// shared page (General to About) on a sheet of its own and the frame strip
// below them, the port and the link, bound through the shared hosts as a
// program's start-up binds them, and a test frame host that tells which page
// is in front (Show_Sheet turns to it). No program's main window is linked.
// The fixture runs it in an empty work folder, the current directory, under
// the program name of the profile in force (its settings file is that name's).

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "link/link_timing.h"
#include "shell/views/pages_main_window.h"
#include "support/test_hosts.h"

class QStackedWidget;
class TTimer;

namespace test_support {

class Neutral_Host_Window;

// The test frame host of the plain window: the page in front is the sheet
// shown, and the steps that turn a page turn the sheet.
struct Neutral_Frame_Host : Test_Frame_Host {
    explicit Neutral_Frame_Host(Neutral_Host_Window& window) : window_(window) {}
    void Show_Calibration() override;
    void Show_Function_Key_Page(int number) override;
    void Lang_Apply() override;
    // The window takes input or not, as a program's main window does.
    void Enable_Main_Window(bool on) override;
    bool Main_Window_Enabled() const override;
    void Lang_Apply_Fonts() override;
    // As a program's window: a locked ECU turns the sheets and the
    // step-by-step button off, and the password window closed locked shows
    // the General sheet.
    void Apply_Access_Lock(bool access) override;
    void Access_Window_Closed_Locked() override;

private:
    Neutral_Host_Window& window_;
};

class Neutral_Host_Window : public Pages_Main_Window {
public:
    // program: the name the window runs under (its settings file's); the
    // profile's standard name when empty.
    explicit Neutral_Host_Window(const Link_Timing& timing = Product_Link_Timing, const QString& program = {});
    ~Neutral_Host_Window() override;
    Neutral_Host_Window(const Neutral_Host_Window&) = delete;
    Neutral_Host_Window& operator=(const Neutral_Host_Window&) = delete;

    // The port (or its search) starts, as a program's start does once its windows exist.
    void Start_Up();
    // Turns to the sheet of view and tells the frame host it is in front.
    void Show_Sheet(Shown_View view);

    QStackedWidget* Sheets = nullptr;
    QWidget* Sheet_General = nullptr;
    QWidget* Sheet_Configuration = nullptr;
    QWidget* Sheet_Calibration = nullptr;
    QWidget* Sheet_Oscilloscope = nullptr;
    QWidget* Sheet_AutoCalibration = nullptr;
    QWidget* Sheet_Errors = nullptr;
    QWidget* Sheet_Settings = nullptr;
    QWidget* Sheet_About = nullptr;
    Panel_Control* Panel_Strip = nullptr;
    // The service indicators' timer: the service display runs it by its name.
    TTimer* Timer_TT = nullptr;
    Neutral_Frame_Host Frame_Host{*this};

protected:
    void FormShow() override;
    void FormActivate() override;

private:
    void Build_Sheets();
    void Shut_Down_Steps();
};

class Neutral_Window_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new neutral window; the previous one goes first.
    Neutral_Host_Window& Start(const Link_Timing& timing = Product_Link_Timing, const QString& program = {});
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
