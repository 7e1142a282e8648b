/*
 * Turns key events that reach a window's native QWindow into actions chosen by a table. The filter
 * on the widget notices when a native window appears or is replaced and moves the key filter
 * there; the filter on the native window passes presses and releases to Preview. Preview builds a
 * Key_Event, asks the table for a Key_Act and runs it, and the key then continues to the focused
 * control.
 */
#include "frame/views/key_preview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include "platform/views/vcl_controls.h"

Key_Act Key_Act::Window(std::function<void()> act)
{
    Key_Act key;
    key.act_ = std::move(act);
    return key;
}

Key_Act Key_Act::Through(QWidget* control, std::function<void()> act)
{
    Key_Act key;
    key.through_ = true;
    key.control_ = control;
    key.act_ = std::move(act);
    return key;
}

Key_Act Key_Act::Click(QAbstractButton* button)
{
    // The lambda holds a plain pointer, which is sound only because Run checks the guarded
    // control_ first and never calls the act once the button is gone.
    return Through(button, [button] { button->click(); });
}

bool Key_Act::Run() const
{
    if (!act_)
        return false;
    // A disabled control ignores its key as it ignores the mouse.
    if (through_ && (!control_ || !control_->isEnabled()))
        return false;
    act_();
    return true;
}

// The first matching type decides. Choice_Combo is asked before the general QComboBox test, so one
// that is not editable gives false there. A read-only edit gives false too, which leaves its
// letters to the window.
bool Accepts_Typed_Text(const QWidget* focus)
{
    if (!focus)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(focus))
        return !memo->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    // A choice list's letters are the window's while its list is closed.
    if (const auto* choice = qobject_cast<const Choice_Combo*>(focus))
        return choice->isEditable();
    if (qobject_cast<const QComboBox*>(focus) || qobject_cast<const QAbstractItemView*>(focus))
        return true;
    return focus->testAttribute(Qt::WA_InputMethodEnabled);
}

Key_Preview::Key_Preview(QWidget& window, Table table) : QObject(&window), window_(window), table_(std::move(table))
{
    window_.installEventFilter(this);
    Watch();
}

void Key_Preview::Watch()
{
    QWindow* native = window_.windowHandle();
    // Before the window is first shown there may be no native window yet; a later Show event tries
    // again. The same handle is not filtered twice.
    if (!native || native == native_)
        return;
    // native_ is a QPointer, so it is already null when the old native window was destroyed.
    if (native_)
        native_->removeEventFilter(this);
    native->installEventFilter(this);
    native_ = native;
}

bool Key_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            Watch();
    } else if (watched == native_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        Preview(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

void Key_Preview::Preview(QKeyEvent* event)
{
    // A held key acts once; only the arrows repeat, to move a curve point along.
    if (event->isAutoRepeat() && !Is_Arrow_Key(event->key()))
        return;
    // A wizard, the loader or a tool search holds the window: its keys are theirs.
    if (!window_.isEnabled() || !table_)
        return;
    Key_Event key;
    key.Key = To_Virtual_Key(event->key(), event->modifiers(), event->nativeScanCode());
    // A key without a virtual key code never reaches the table.
    if (key.Key.Key == 0)
        return;
    key.Pressed = event->type() == QEvent::KeyPress;
    key.Focus = window_.focusWidget();
    key.Text_Focus = Accepts_Typed_Text(key.Focus);
    // For a key it does not use, the table can return a default Key_Act, whose Run does nothing.
    table_(key).Run();
}
