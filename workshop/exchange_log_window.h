#pragma once
// The exchange-error log window of the workshop program: the entries of the
// log, the last request and reply, the running state of the link timers and
// buttons that switch them by hand. It opens by itself at the first entry.
// A top-level window without a Qt parent, so it works while the main window
// is disabled. The logic is link/exchange_log.h.

#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "link/exchange_log.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Speed_Button;
class TTimer;
class Up_Down;

// X(Kind, Name) for every control of the window, in creation order.
#define ZK_ERROR_WINDOW_CONTROLS(X)                          \
    X(QLineEdit, Edit_ZkErr_ConnectTimer)                    \
    X(QLineEdit, Edit_ZkErr_SendingTimer)                    \
    X(QLineEdit, Edit_ZkErr_SendingTimerData)                \
    X(QLineEdit, Edit_Tx_byte)                               \
    X(QLineEdit, Edit_Tx_buf)                                \
    X(QLineEdit, Edit_Rx_byte)                               \
    X(QLineEdit, Edit_Rx_buf)                                \
    X(QPlainTextEdit, Memo_ZkErr_Msg)                        \
    X(Speed_Button, Button_ZkErr_Save)                       \
    X(QLineEdit, Edit_ZkErr_Save)                            \
    X(Up_Down, UpDown_ZkErr_Save)                            \
    X(Speed_Button, Button_ZkErr_Apply)                      \
    X(QCheckBox, CheckBox_ZkErr_Apply_TxRx)                  \
    X(QPushButton, Button_ZkErr_Clear)                       \
    X(QPushButton, Button_ZkErr_Connect_TMR_True)            \
    X(QPushButton, Button_ZkErr_Connect_TMR_False)           \
    X(QPushButton, Button_ZkErr_Sending_TMR_True)            \
    X(QPushButton, Button_ZkErr_Sending_TMR_False)           \
    X(QPushButton, Button_ZkErr_ConnectSending_TMR_True)     \
    X(QPushButton, Button_ZkErr_ConnectSending_TMR_False)    \
    X(QCheckBox, CheckBox_ZkErr_Check_Tx)

const std::vector<Control_Name>& ZK_Error_Window_Names();

class TForm_ZK_Error : public QWidget, public Exchange_Log_View {
    Q_OBJECT
public:
    TForm_ZK_Error();
    ~TForm_ZK_Error() override;

    ZK_ERROR_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_ZkErr_Apply;  // 1 ms, off at start: refresh from the main window
    TTimer* Timer_ZkErr_Save;   // 10 ms, off at start: periodic write

    void Button_ZkErr_ClearClick();
    void Button_ZkErr_ApplyClick();
    void Button_ZkErr_SaveClick();
    void Timer_ZkErr_ApplyTimer();
    void Timer_ZkErr_SaveTimer();
    // Ct, Cf, St, Sf and the two combined buttons.
    void Switch_Link_Timers(bool connect, bool sending, bool on);
    void CheckBox_ZkErr_Check_TxClick();

    // Exchange_Log_View.
    void Log_Window_Open(bool check_tx) override;
    void Periodic_Steps_Stop() override;
    void Refresh_Resume() override;
    void Show_Fields(const Exchange_Log_Fields& fields) override;
    void Memo_Clear() override;
    void Memo_Add(const QString& line) override;
    void Show_Write_Error(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Stop_Periodic_Timers();
};

// The window of the running program; null until Exchange_Log_Window_Attach.
extern TForm_ZK_Error* Form_ZK_Error;

// Creates the window, makes it the log's view and binds the frame's
// Open_Error_Log_Window (a kind-0 entry). Call after Exchange_Log_Attach.
void Exchange_Log_Window_Attach();
void Exchange_Log_Window_Detach();
