#pragma once
// The ECU password window: set a password with the owner's data, check the
// ECU's password, delete it, or reset the ECU to factory settings. A
// top-level window without a Qt parent that stays on top; it lives as long
// as the main window. Questions go through the callback dialogs, so nothing
// here waits in a nested event loop.

#include <QWidget>
#include <memory>
#include <vector>

#include "config/ecu_password.h"
#include "frame/views/pages/control_names.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTimer;

// X(Kind, Name) for every control of the window, in creation order.
#define PSW_WINDOW_CONTROLS(X)           \
    X(QFrame, Panel_PSW_Set)             \
    X(QLabel, Label_PSW_pass1)           \
    X(QLineEdit, Edit_PSW_pass1)         \
    X(QLabel, Label_PSW_pass2)           \
    X(QLineEdit, Edit_PSW_pass2)         \
    X(QLabel, Label_PSW_Date)            \
    X(QLabel, Label_PSW_Date_Set)        \
    X(QLabel, Label_PSW_Name)            \
    X(QLineEdit, Edit_PSW_Name)          \
    X(QLabel, Label_PSW_Phone)           \
    X(QLineEdit, Edit_PSW_Phone)         \
    X(QLabel, Label_PSW_Comm)            \
    X(QPlainTextEdit, Memo_PSW_Comm)     \
    X(QLabel, Label_PSW_Cnt)             \
    X(QPushButton, Button_PSW_Set)       \
    X(QPushButton, Button_PSW_Clr)       \
    X(QFrame, Panel_PSW_Check)           \
    X(QLabel, Label_PSW_Input)           \
    X(QLineEdit, Edit_PSW_Input)         \
    X(QPushButton, Button_PSW_Check)     \
    X(QPushButton, Button_PSW_Default)   \
    X(QCheckBox, CheckBox_PSW_Save)      \
    X(QLabel, Label_PSW_Save)            \
    X(QPlainTextEdit, Memo_PSW)          \
    X(QFrame, Panel_PSW_Warning)         \
    X(QLabel, Label_PSW_Warning)         \
    X(QPushButton, Button_PSW_Setting)   \
    X(QPushButton, Button_PSW_Cancel)    \
    X(QFrame, Panel_PSW_Ok)              \
    X(QLabel, Label_PSW_Ok)

const std::vector<Control_Name>& PSW_Window_Names();

class TForm_PSW : public QWidget, public PSW_Host {
public:
    TForm_PSW();
    ~TForm_PSW() override;

    PSW_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_PSW_OK = nullptr;

    QString PSW_Prompt_Prefix;

    void FormActivate();
    void FormShow();
    void Button_PSW_CheckClick();
    void Button_PSW_SetClick();
    void Button_PSW_ClrClick();
    void Button_PSW_DefaultClick();
    void Button_PSW_SettingClick();
    void PSW_Show_Ok(const QString& text);
    void PSW_Show_Owner();
    // The panel shown now, by name.
    QString Panel_Shown() const;

    // PSW_Host
    void Show_Fields(bool fill_password_edits) override;
    void Show_Window() override;
    void Apply_Lock(bool access) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_Panel(QFrame* panel);
    void Field_Entered(QWidget* field);
    void Password_Changed();
    void Owner_Changed(PSW_Field field);
    void Show_Free_Count();
    bool Passwords_Valid() const;
    void Confirm(std::function<void()> yes);
    QWidget* active_field_ = nullptr;
    bool filling_ = false;
    // A question is open: its box belongs to the main window, so this
    // window still takes clicks meanwhile.
    bool asking_ = false;
    // The owner's data as the program last filled the fields (read, cleared
    // or sent): what a close without a write gives back.
    PSW_Owner shown_owner_;
};

// The window of the running program; null while none is made.
extern TForm_PSW* Form_PSW;

// Makes the window and binds the password's script steps and lock (on), or
// takes them away and deletes the window (off).
void Bind_PSW_Window(bool on);
// Button_CFG_User_Password: the window shown, centred on the main window.
void PSW_Show();
// The main window's caption, with the owner's name while the password is in use.
void PSW_Title();
