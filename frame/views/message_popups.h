#pragma once
// The OK pop-up and the timed message window: they tell the user something
// without stopping the exchange with the ECU, so neither is modal. Both are
// top-level windows without a Qt parent, so they work while the main window
// is disabled, and neither keeps the program running once the main window closes.

#include <QColor>
#include <QString>
#include <QStyle>
#include <QWidget>
#include <deque>

#include "frame/user_message.h"

class QLabel;
class QPushButton;
class TTimer;

// The window pop-ups centre on (the main window) when the user acts in none
// of the program's other windows; none before it is set.
// Unsetting it closes what still waits for it (below).
void Set_Popup_Main_Window(QWidget* main_window);
QWidget* Popup_Main_Window();

// Where a window appears: over the window that opened it, and always whole
// on the screen, so that no window opens out of reach.
// Centres window (its outer frame) over owner's frame, then keeps it on
// owner's screen. Without an owner the window is only kept on its screen.
void Centre_Over(QWidget* window, const QWidget* owner);
// Moves window so that its frame lies within the available area of the
// screen it is on (or near's screen); a window larger than the area is put
// at the area's top left corner.
void Keep_On_Screen(QWidget* window, const QWidget* near = nullptr);

// Shows a window without a Qt parent (a disabled main window must not
// disable it) in front of the main window: centred over it, transient for
// it, raised and active. Asked before the main window is first shown
// (start-up), it waits and comes up right after it, never behind it.
void Show_In_Front_Of_Main_Window(QWidget* window);
// The main window has been shown: what waited for it comes up in front.
void Popup_Main_Window_Shown();

// Severity 0 blue, 1 red, anything else black.
QColor Msg_Severity_Colour(int severity);
// Its icon: a warning for red, else information.
QStyle::StandardPixmap Msg_Severity_Icon(int severity);

class TForm_MsgOK : public QWidget {
    Q_OBJECT
public:
    TForm_MsgOK();

    QLabel* Image_MsgOK;  // the severity's icon
    QLabel* Label_MsgOK;
    QPushButton* Button_MsgOK;

    // Shows the message, or lines it up behind the one shown so that the user
    // reads every message; one already shown or waiting is not added again.
    // Shown, it comes up over the window the user acts in (the active one of
    // the program's windows), else over the main window.
    void Add_Message(const QString& text, QColor colour,
                     QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation);
    // Messages waiting behind the one shown.
    int Waiting_Count() const { return int(Waiting.size()); }

    // Shows the next waiting message, or closes the pop-up.
    void Button_MsgOKClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Message {
        QString Text;
        QColor Colour;
        QStyle::StandardPixmap Icon = QStyle::SP_MessageBoxInformation;
        bool operator==(const Message&) const = default;
    };
    void Show_Message(const Message& message);

    Message Shown;
    std::deque<Message> Waiting;
};

class TForm_MSG : public QWidget {
    Q_OBJECT
public:
    TForm_MSG();
    ~TForm_MSG() override;

    QLabel* Label_MSG;
    QLabel* Label_MSG_Close;  // the countdown line
    TTimer* Timer_MSG;        // 100 ms, off at start

    int MSG_Time_Left = 0;   // milliseconds still to go
    int MSG_Ticks_Left = 0;  // ticks of Timer_MSG still to go
    QString MSG_Close_Text;  // text of "URL_Msg_Loader_Close", taken at the start
    QString MSG_Unit_Text;   // text of "Dim_Sec_Long", taken at the start

    // One countdown step; the step after the last closes the window.
    void Timer_MSGTimer();

protected:
    void showEvent(QShowEvent* event) override;
};

// Created on first use and kept until Message_Popups_Destroy.
extern TForm_MsgOK* Form_MsgOK;
extern TForm_MSG* Form_MSG;
void Message_Popups_Create();
void Message_Popups_Destroy();

// The user-message sink of both programs: the OK pop-up with the message,
// ignored until the main window has been shown (Main_Shown).
void Show_Popup_Message(const User_Message& message);
void Bind_Popup_Message_Sink();

// Fills the timed message window and starts its countdown; the caller shows
// the window before or after the call.
void Show_Timed_Message(const QString& text, int ms);
