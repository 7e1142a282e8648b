#pragma once
// The installer's oscilloscope window `Form_OSC`: the oscilloscope's shared
// controls placed on a window of their own, with the shared handlers. Made at
// start-up and kept until the program ends; closing it only hides it, so a
// running display or recording goes on while the link answers.

#include <QWidget>

#include "frame/views/pages/osc_page.h"

class Panel_Control;
class TTimer;

namespace drova {

class TForm_OSC : public QWidget {
    Q_OBJECT
public:
    TForm_OSC();
    ~TForm_OSC() override;

    Panel_Control* Panel_OSC = nullptr;
    Osc_View View;
    TTimer* Timer_OSC_Record = nullptr;

    void FormActivate();

protected:
    bool event(QEvent* event) override;
};

// Made by Bind_OSC_Window(owner), gone with Bind_OSC_Window(nullptr); null while unbound.
extern TForm_OSC* Form_OSC;
void Bind_OSC_Window(QWidget* owner);

// Set by the oscilloscope button when it shows the window, cleared when the
// window goes: while set, every live answer shows its values in the window.
extern bool OSC_Window_Open;
// The oscilloscope button: shows the window centred on the main window.
void Open_OSC_Window();
// After a live answer: the value edits while the window has been opened.
void OSC_Window_Live_Answer();

// Design client size.
inline constexpr int OSC_Client_Width = 780;
inline constexpr int OSC_Client_Height = 460;

}  // namespace drova
