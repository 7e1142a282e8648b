#pragma once
// A program's main window sees every key aimed at it first: an event filter
// on its native window, which each key event reaches exactly once before the
// focused control, and which never consumes the key. A held key acts once
// (only the arrows repeat), and no key acts while the window is disabled (a
// wizard, the loader or a tool search holds it). What a key does is the
// program's own hot-key table; a key that stands for a control acts only
// through that control, and only while it is enabled, as a click would.

#include <QObject>
#include <QPointer>
#include <functional>

#include "frame/virtual_keys.h"

class QAbstractButton;
class QKeyEvent;
class QWidget;
class QWindow;

// What a key does.
class Key_Act {
public:
    Key_Act() = default;
    // A key of the window itself (a page key, the shut-down key).
    static Key_Act Window(std::function<void()> act);
    // A key that stands for control: act runs only while the control exists
    // and is enabled (its window and every parent too).
    static Key_Act Through(QWidget* control, std::function<void()> act);
    // A click on the button, under the same rule.
    static Key_Act Click(QAbstractButton* button);

    // Runs the act; true when it ran.
    bool Run() const;
    // The key does something (though maybe not now: its control may be disabled).
    bool Bound() const { return static_cast<bool>(act_); }

private:
    bool through_ = false;
    QPointer<QWidget> control_;
    std::function<void()> act_;
};

// A key as the program's table is asked about it.
struct Key_Event {
    Virtual_Key Key;
    bool Pressed = true;         // false: released
    QWidget* Focus = nullptr;    // the window's focus control
    bool Text_Focus = false;     // Accepts_Typed_Text(Focus)
};

// A control where a typed letter means something of its own: text, or an
// entry chosen by its first letter in a list or combo box.
bool Accepts_Typed_Text(const QWidget* focus);

class Key_Preview : public QObject {
public:
    using Table = std::function<Key_Act(const Key_Event&)>;

    // Watches window (a child of it) from its first show on, again whenever
    // its native window changes.
    Key_Preview(QWidget& window, Table table);

    // One key aimed at the window, as the filter passes it on.
    void Preview(QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch();

    QWidget& window_;
    Table table_;
    QPointer<QWindow> native_;
};
