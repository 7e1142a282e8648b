#pragma once
// The installer's calibration window: the shared calibration chart and its
// controls (curve and MAP view, trace, editing by mouse and keys) placed in
// the installer's layout. It owns no data; the chart logic and the link do.
// Made with the main window and shown by a double click on its diagram.

#include <QWidget>

#include "frame/views/pages/clb_page.h"

class Key_Act;
class Key_Preview;
class Panel_Control;
class TTimer;
struct Key_Event;

namespace drova {

class TForm_CLB : public QWidget {
    Q_OBJECT
public:
    TForm_CLB();
    ~TForm_CLB() override;

    // The whole client area; the workshop's live panel of that name does not
    // exist here, and the shared handlers never reach this one.
    Panel_Control* Panel_CLB = nullptr;
    Clb_View View;
    TTimer* Timer_KnikPoint = nullptr;

    void FormActivate();
    // The language steps of activation; run inside a Lang_Load .. Lang_Release.
    void CLB_Lang_Captions();
    void CLB_Lang_Hints();
    void CLB_Show_Hints();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Create_Controls();
    void Place_Controls();
    Key_Act Key(const Key_Event& key);

    Key_Preview* keys_ = nullptr;
};

// Design client size.
inline constexpr int CLB_Client_Width = 780;
inline constexpr int CLB_Client_Height = 460;

// The window of the main window's life: made and bound by
// Bind_Calibration_Window(owner), gone with Bind_Calibration_Window(nullptr).
extern TForm_CLB* Form_CLB;
void Bind_Calibration_Window(QWidget* owner);

// The diagram's double click: only while connected and no installation check
// runs, a read of everything (the curve included) is queued and the window
// shown centred on the main window.
void Open_Calibration_Window();
// Closed at every connection and disconnection.
void Close_Calibration_Window();
bool Calibration_Window_Open();

}  // namespace drova
