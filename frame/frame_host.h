#pragma once
// What the shared units ask of the program's own main window: where it stands,
// which page it shows, whether it takes input, and the simulator, which only
// the workshop program has. Each program implements this and binds it; every
// operation has a default for a program (or a test) without that part.

#include <QStringList>

class Frame_Host {
public:
    virtual ~Frame_Host() = default;

    // The window's place and size from the settings.
    virtual void Set_Window_Position() {}
    // The page the settings name (or the first) is shown.
    virtual void Select_Start_Page() {}
    virtual void Enable_Main_Window(bool /*on*/) {}
    // A transfer or a tool window that disables the window holds edits back.
    virtual bool Main_Window_Enabled() const { return true; }
    // The page shown as the settings keep it (Page_Number) and a key in the
    // grid records it: a number only the program itself reads back; -1 none.
    virtual int Active_Page() const { return -1; }

    // Which view the main window has in front, for the shared units that act
    // on it: what a car file's load and save take, which live values are
    // drawn, which hints show. The workshop answers from its pages; a window
    // without those views answers false.
    virtual bool General_Shown() const { return false; }
    virtual bool Configuration_Shown() const { return false; }
    virtual bool Calibration_Shown() const { return false; }
    virtual bool Oscilloscope_Shown() const { return false; }
    virtual bool Automatic_Calibration_Shown() const { return false; }
    // The calibration brought to the front (an animated calibration shows
    // each transfer of the curve).
    virtual void Show_Calibration() {}
    // Function key F<number> reached a control that keeps it from the main
    // window: the page of that key, in a program whose pages have keys.
    virtual void Show_Function_Key_Page(int /*number*/) {}
    // The sheets of the main window's pages in the order of their function
    // keys (F1 first): their tabs take the key and the language's caption.
    virtual QStringList Page_Sheets() const { return {}; }
    // Client height of the maximised main window, else 0.
    virtual int Maximised_Height() const { return 0; }

    // A language's fonts and texts on the program's own windows (start-up and
    // a language change), and its fonts alone (a font chosen). Each program
    // has its own bodies of these; shared code reaches them only through here.
    virtual void Lang_Apply_Fonts() {}
    virtual void Lang_Apply() {}

    // An ECU that holds a password not given here: the program's controls that
    // change what the ECU holds are off while !access, on again with access.
    virtual void Apply_Access_Lock(bool /*access*/) {}
    // The password window closed and the ECU stays locked.
    virtual void Access_Window_Closed_Locked() {}

    // The simulator feeds the displays instead of an ECU.
    virtual bool Simulator_Running() const { return false; }
    // Rebuild and decode a simulated answer (after the work mode changed).
    virtual void Simulator_Refresh() {}
};

// The bound host; a default host while none is bound. Never null.
Frame_Host& Frame_Host_Get();
// Binds host (nullptr unbinds). The caller keeps it alive while bound.
void Set_Frame_Host(Frame_Host* host);
