#pragma once
// The shared pages as a window holds them: General to About, each on a sheet
// the window gives, the frame strip on its panel, the timers their hosts and
// handlers drive, the handlers bound and the start values shown. Built and
// started here, so every window that holds them (the workshop's main window,
// the tests' plain window) holds the same pages, started the same way.

#include <functional>

class Link_Driver;
class Panel_Control;
class QObject;
class QWidget;
struct Page_Views;

// The window's sheets for the pages, and the panel of the frame strip.
struct Page_Sheets {
    QWidget* General = nullptr;
    QWidget* Configuration = nullptr;
    QWidget* Calibration = nullptr;
    QWidget* Oscilloscope = nullptr;
    QWidget* AutoCalibration = nullptr;
    QWidget* Errors = nullptr;
    QWidget* Settings = nullptr;
    QWidget* About = nullptr;
    Panel_Control* Strip = nullptr;
};

// Builds every page into views' page views and the strip into views.Frame;
// the shared code shows on them from now on.
void Page_Set_Build(const Page_Sheets& sheets, const Page_Views& views);
// The shared code lets go of those of views it still shows on.
void Page_Set_Release(const Page_Views& views);

// The pages' timers on owner, all stopped but the frozen-data check, with
// their ticks, into views' timer fields. show_automatic_calibration turns the
// window to that page (the animated transfer's way back).
void Page_Timers_Create(QObject* owner, Page_Views& views, std::function<void()> show_automatic_calibration);

// The pages' handlers: the frame strip, the General, Configuration (its car
// files and help too), Calibration, Errors, Settings and About pages, and the
// port setup button on the link; controls are looked up in the bound window.
void Page_Handlers_Bind(Link_Driver& link, const Page_Views& views, QWidget& window);

// Once the handlers are bound: the digit displays, the settings read
// (Program_Start_Settings) and shown on the pages, the record and the curve made, the oscilloscope
// and the automatic calibration started, the work mode shown, the controls
// that need an ECU off.
void Page_Set_Start(QWidget& window);
// The start values on the pages: the cylinder rows, the live fields of no
// answer yet, the level mode, the settings not at their defaults marked, the hints.
void Page_Set_Show_Start_Values();
