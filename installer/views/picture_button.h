#pragma once
// A skinned picture button: a transparent caption label (`Label_Btn_<Name>`)
// over three pictures of the skin (`Image_Btn_<Name>_Up`, `_Down`, `_Move`),
// one of them shown by the button's state. The pictures are painted at the
// control's size, again after every rescale. The label is the control: the
// mouse and the keys act through it, and only while it is enabled. A double
// click acts as one click.

#include <QLabel>
#include <QObject>
#include <QRect>
#include <functional>

#include "installer/views/skin_painter.h"

class Image_Control;

class Picture_Button_Label : public QLabel {
public:
    Picture_Button_Label(QWidget* parent, Skin_Button which);
    const Skin_Button Which;
    std::function<void()> On_Mouse_Down;
    std::function<void()> On_Mouse_Up;
    std::function<void()> On_Mouse_Move;
    void Keep_Caption_Room();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class Picture_Button : public QObject {
public:
    // Made as children of parent; placed with Place.
    Picture_Button(QWidget* parent, Skin_Button which);

    Skin_Button Which() const { return which_; }
    Picture_Button_Label* Label = nullptr;
    Image_Control* Image_Up = nullptr;
    Image_Control* Image_Down = nullptr;
    Image_Control* Image_Move = nullptr;

    void Place(const QRect& geometry);
    // Shows the pictures by the three flags (the first set wins when the
    // caller sets more than one) and colours the caption for that state.
    void Set_State(bool up, bool down, bool move);
    Skin_Button_State State() const { return state_; }

private:
    void Show_Caption_Colour();

    Skin_Button which_;
    Skin_Button_State state_ = Skin_Button_State::Up;
};
