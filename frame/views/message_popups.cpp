#include "frame/views/message_popups.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

TForm_MsgOK* Form_MsgOK = nullptr;
TForm_MSG* Form_MSG = nullptr;

namespace {

QPointer<QWidget> main_window;
constexpr int Front_Wait_Ms = 2000;
// Windows asked for during start-up, shown once the main window is.
std::vector<QPointer<QWidget>> waiting_for_main;

// The current language's font; stands in for the font setters of the text
// appliers. Qt fonts cover every script, so the character set needs no setting.
void Set_Language_Font(QWidget* control)
{
    if (!Settings || Settings->Font_Name.isEmpty())
        return;
    QFont font = control->font();
    font.setFamily(Settings->Font_Name);
    control->setFont(font);
}

void Set_Text_Colour(QWidget* control, QColor colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

void Centre_On_Main_Window(QWidget* window)
{
    if (main_window)
        Centre_Over(window, main_window);
}

// The window manager keeps a transient window above its owner, also when the
// owner is maximised or raised later.
void Set_Transient_For(QWidget* window, const QWidget* owner)
{
    if (!owner || window->parentWidget())
        return;
    window->winId();  // the native window, to carry the hint
    if (QWindow* own = window->windowHandle())
        own->setTransientParent(owner->windowHandle());
}

void Set_Transient_For_Main_Window(QWidget* window)
{
    Set_Transient_For(window, main_window);
}

// The window the user acts in (the one a key was pressed in) when it is one
// of the program's own and not a pop-up; otherwise the main window.
QWidget* Acting_Window()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active != Form_MsgOK && active != Form_MSG)
        return active;
    return main_window;
}

void Bring_To_Front(QWidget* window)
{
    Centre_On_Main_Window(window);
    Set_Transient_For_Main_Window(window);
    window->show();
    // Its frame is known only once shown.
    Centre_On_Main_Window(window);
    Set_Transient_For_Main_Window(window);
    window->raise();
    window->activateWindow();
}

void Popup_Window_Flags(QWidget* window, Qt::WindowFlags buttons)
{
    window->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           buttons);
    // The program ends with its main window, whatever pop-up is still open.
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

}  // namespace

namespace {

const QScreen* Placement_Screen(const QWidget* window, const QWidget* near)
{
    if (near && near->screen())
        return near->screen();
    if (window && window->screen())
        return window->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace

void Keep_On_Screen(QWidget* window, const QWidget* near)
{
    if (!window)
        return;
    const QScreen* screen = Placement_Screen(window, near);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        window->move(left, top);
}

void Centre_Over(QWidget* window, const QWidget* owner)
{
    if (!window)
        return;
    if (owner) {
        const QRect over = owner->frameGeometry();
        const QRect own = window->frameGeometry();
        window->move(over.left() + (over.width() - own.width()) / 2, over.top() + (over.height() - own.height()) / 2);
    }
    Keep_On_Screen(window, owner);
}

void Set_Popup_Main_Window(QWidget* window)
{
    main_window = window;
    if (window)
        return;
    // Nothing to come up in front of: a window that waited goes as if closed
    // (a message box never shown would refuse a close).
    for (const QPointer<QWidget>& waiting : std::exchange(waiting_for_main, {})) {
        if (!waiting)
            continue;
        if (waiting->testAttribute(Qt::WA_DeleteOnClose))
            waiting->deleteLater();
        else
            waiting->hide();
    }
}

void Show_In_Front_Of_Main_Window(QWidget* window)
{
    if (!window)
        return;
    if (main_window && !main_window->isVisible() && !Main_Shown) {
        waiting_for_main.emplace_back(window);
        return;
    }
    Bring_To_Front(window);
}

namespace {

void Bring_Waiting_To_Front()
{
    for (const QPointer<QWidget>& waiting : std::exchange(waiting_for_main, {}))
        if (waiting)
            Bring_To_Front(waiting);
}

// Waits for the main window to be on the screen (exposed, at its maximised
// size): shown before it, a window would end up under it.
class Wait_For_Expose final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                deleteLater();
                window->removeEventFilter(this);
                Bring_Waiting_To_Front();
            }
        }
        return false;
    }
};

}  // namespace

void Popup_Main_Window_Shown()
{
    if (waiting_for_main.empty() || !main_window)
        return;
    QWindow* native = main_window->windowHandle();
    if (!native || native->isExposed()) {
        Bring_Waiting_To_Front();
        return;
    }
    native->installEventFilter(new Wait_For_Expose(native));
    // Never exposed (a window manager that maps it late, or never): not lost.
    QTimer::singleShot(Front_Wait_Ms, native, Bring_Waiting_To_Front);
}

QWidget* Popup_Main_Window()
{
    return main_window;
}

QColor Msg_Severity_Colour(int severity)
{
    switch (severity) {
    case 0:
        return QColor(0, 0, 255);
    case 1:
        return QColor(255, 0, 0);
    default:
        return QColor(0, 0, 0);
    }
}

// ---- OK pop-up

TForm_MsgOK::TForm_MsgOK()
{
    setObjectName(QStringLiteral("Form_MsgOK"));
    Popup_Window_Flags(this, Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(341, 167);

    Image_MsgOK = new QLabel(this);
    Image_MsgOK->setObjectName(QStringLiteral("Image_MsgOK"));
    Image_MsgOK->setGeometry(14, 40, 32, 32);
    Image_MsgOK->setAlignment(Qt::AlignCenter);

    Label_MsgOK = new QLabel(this);
    Label_MsgOK->setObjectName(QStringLiteral("Label_MsgOK"));
    Label_MsgOK->setGeometry(54, 8, 277, 97);
    Label_MsgOK->setAlignment(Qt::AlignCenter);
    Label_MsgOK->setWordWrap(true);

    Button_MsgOK = new QPushButton(QStringLiteral("OK"), this);
    Button_MsgOK->setObjectName(QStringLiteral("Button_MsgOK"));
    Button_MsgOK->setGeometry(133, 122, 75, 25);
    Button_MsgOK->setCursor(Qt::PointingHandCursor);
    // Return and Enter answer it as Space does, as in any message box: the
    // button has the focus, and the window takes them where it has not.
    Button_MsgOK->setAutoDefault(true);
    Button_MsgOK->setDefault(true);
    connect(Button_MsgOK, &QPushButton::clicked, this, [this] { Button_MsgOKClick(); });
}

QStyle::StandardPixmap Msg_Severity_Icon(int severity)
{
    return severity == 1 ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
}

void TForm_MsgOK::Show_Message(const Message& message)
{
    Shown = message;
    Set_Text_Colour(Label_MsgOK, message.Colour);
    Set_Text_Colour(Button_MsgOK, message.Colour);
    Label_MsgOK->setText(message.Text);
    // Drawn for the screen's scale, not stretched.
    Image_MsgOK->setPixmap(
        style()->standardIcon(message.Icon, nullptr, this).pixmap(Image_MsgOK->size(), devicePixelRatioF()));
}

void TForm_MsgOK::Add_Message(const QString& text, QColor colour, QStyle::StandardPixmap icon)
{
    const Message message{text, colour, icon};
    if (!isVisible()) {
        Waiting.clear();
        Show_Message(message);
        // Over the window the user acts in: the one whose key or button
        // brought it, else the main window.
        QWidget* owner = Acting_Window();
        Centre_Over(this, owner);
        Set_Transient_For(this, owner);
        show();
        // Its frame is known only once shown the first time.
        Centre_Over(this, owner);
        return;
    }
    // A fault reported after every reply must not pile up one pop-up per reply.
    if (message == Shown || std::find(Waiting.begin(), Waiting.end(), message) != Waiting.end())
        return;
    Waiting.push_back(message);
    // A window shown since (the stay-on-top port search) must not hide that
    // something waits to be read.
    raise();
}

void TForm_MsgOK::Button_MsgOKClick()
{
    if (Waiting.empty()) {
        close();
        return;
    }
    Show_Message(Waiting.front());
    Waiting.pop_front();
}

void TForm_MsgOK::closeEvent(QCloseEvent* event)
{
    // The user closing it by its system menu reads on like OK; the program
    // closing it drops what waits.
    if (event->spontaneous() && !Waiting.empty()) {
        event->ignore();
        Button_MsgOKClick();
        return;
    }
    Waiting.clear();
    event->accept();
}

void TForm_MsgOK::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        Button_MsgOKClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- timed message

TForm_MSG::TForm_MSG()
{
    setObjectName(QStringLiteral("Form_MSG"));
    Popup_Window_Flags(this, {});
    setWindowTitle(QStringLiteral("Message"));
    setFixedSize(400, 150);

    Label_MSG = new QLabel(this);
    Label_MSG->setObjectName(QStringLiteral("Label_MSG"));
    Label_MSG->setGeometry(10, 10, 380, 100);
    Label_MSG->setAlignment(Qt::AlignCenter);
    Label_MSG->setWordWrap(true);
    QFont big = Label_MSG->font();
    big.setPointSize(14);
    big.setBold(true);
    Label_MSG->setFont(big);
    Set_Text_Colour(Label_MSG, QColor(0, 0, 255));

    Label_MSG_Close = new QLabel(this);
    Label_MSG_Close->setObjectName(QStringLiteral("Label_MSG_Close"));
    Label_MSG_Close->setGeometry(10, 118, 380, 20);
    Label_MSG_Close->setAlignment(Qt::AlignCenter);
    Set_Text_Colour(Label_MSG_Close, QColor(0, 255, 255));

    Timer_MSG = new TTimer(this);
    Timer_MSG->setObjectName(QStringLiteral("Timer_MSG"));
    Timer_MSG->Set_Interval(100);
    Timer_MSG->OnTimer = [this] { Timer_MSGTimer(); };
}

TForm_MSG::~TForm_MSG() = default;

void TForm_MSG::Timer_MSGTimer()
{
    if (MSG_Ticks_Left > 0) {
        MSG_Time_Left -= Timer_MSG->Interval();
        Label_MSG_Close->setText(MSG_Close_Text + u' ' + QLocale().toString(MSG_Time_Left / 1000.0, 'f', 1) +
                                 u' ' + MSG_Unit_Text);
        --MSG_Ticks_Left;
        return;
    }
    Timer_MSG->Set_Enabled(false);
    close();
}

void TForm_MSG::showEvent(QShowEvent* event)
{
    Centre_On_Main_Window(this);
    QWidget::showEvent(event);
}

// ---- operations

void Message_Popups_Create()
{
    if (!Form_MsgOK)
        Form_MsgOK = new TForm_MsgOK;
    if (!Form_MSG)
        Form_MSG = new TForm_MSG;
}

void Message_Popups_Destroy()
{
    delete Form_MsgOK;
    Form_MsgOK = nullptr;
    delete Form_MSG;
    Form_MSG = nullptr;
}

void Show_Popup_Message(const User_Message& message)
{
    if (!Main_Shown) {
        // No window to show it on (start-up, shut-down): the log keeps it.
        qWarning().noquote() << (message.Translate ? Lang_Text(message.Key_Or_Text) : message.Key_Or_Text);
        return;
    }
    Message_Popups_Create();
    Set_Language_Font(Form_MsgOK->Label_MsgOK);
    Set_Language_Font(Form_MsgOK->Button_MsgOK);
    Form_MsgOK->Add_Message(message.Translate ? Lang_Text(message.Key_Or_Text) : message.Key_Or_Text,
                            Msg_Severity_Colour(message.Severity), Msg_Severity_Icon(message.Severity));
}

void Bind_Popup_Message_Sink()
{
    Set_User_Message_Sink(Show_Popup_Message);
}

void Show_Timed_Message(const QString& text, int ms)
{
    Message_Popups_Create();
    TForm_MSG* form = Form_MSG;
    Set_Language_Font(form->Label_MSG);
    Set_Language_Font(form->Label_MSG_Close);
    form->Label_MSG->setText(text);
    form->MSG_Time_Left = ms;
    form->MSG_Ticks_Left = ms / form->Timer_MSG->Interval();
    form->Timer_MSG->Set_Enabled(true);
    form->MSG_Close_Text = Lang_Text(QStringLiteral("URL_Msg_Loader_Close"));
    form->MSG_Unit_Text = Lang_Text(QStringLiteral("Dim_Sec_Long"));
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/message_popups", Binding,
    main_window, waiting_for_main);
// The pop-ups are made on first use and outlive a window: gone, they come back fresh.
ZELMAR_STATE_RESET("frame/views/message_popups windows", Binding, Message_Popups_Destroy);
