#pragma once
// Pictures of a program's windows for documentation and review:
//   <program> --screenshots <folder> [<view> ...]
// writes a picture of every view of the program's tour into the folder (only
// the views named, when names are given; "*" and "?" match any text): at the
// design size, then the main window's views maximised on a screen whose width
// limits the scale (suffix _1280x1024) and on one larger than the largest
// scale (_largest). A view of the main window whose name has no "_" (a page)
// is written a second time as page_<n>_<name>.png. The program runs in a fresh
// temporary work folder, so no settings of the user change; copies of the
// starting folder's settings files and Language/ go there, so the pictures
// show the language chosen there. The tour itself,
// which views there are and how each is shown, is each program's own.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>

class QWidget;

// Called with the view's name (fit for a file name) and the window that shows
// it, once the view is set up; the window may be a tool window.
using Tour_Visit = std::function<void(const QString& name, QWidget* window)>;

// Lets queued events and repaints run.
void Tour_Settle();

// What a program gives the pictures.
struct Screens_Program {
    // The main window's client size at the design scale.
    QSize Design_Size;
    // Makes the program's windows in the current (fresh) work folder and
    // returns the main window; Destroy takes them down again.
    std::function<QWidget*()> Create;
    std::function<void()> Destroy;
    // The main window's views; what was shown before is shown again afterwards.
    std::function<void(const Tour_Visit&)> Tour_Main;
    // Every other window, each shown, visited and closed again.
    std::function<void(const Tour_Visit&)> Tour_Tools;
    // The main window has rescaled to its present size.
    std::function<bool()> Rescaled;
};

// The command line's request, read in main() before the application exists:
// when it asks for pictures and no platform is chosen, or the off-screen one
// without screens of its own, the off-screen platform with the screens of the
// pictures is set up.
class Screens_Request {
public:
    Screens_Request(int argc, char* argv[]);
    Screens_Request(const Screens_Request&) = delete;
    Screens_Request& operator=(const Screens_Request&) = delete;

    bool Asked() const { return asked_; }
    QString Folder() const { return folder_; }
    // The views asked for; empty: every view.
    QStringList Views() const { return views_; }

private:
    bool asked_ = false;
    QString folder_;
    QStringList views_;
    QTemporaryFile screens_;
};

// The off-screen platform's screens for the pictures (its configfile).
QByteArray Screens_Platform_Config();

// The exit code: 0 when every picture asked for was written.
int Render_Screens(const Screens_Request& request, const Screens_Program& program);
