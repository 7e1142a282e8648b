/*
 * Turns mouse events on a caption label into callbacks, and shows one picture of a skin button for
 * its state. The label lies over the three pictures and takes the mouse for all of them; it
 * changes no state itself, so whoever sets its callbacks answers them with Set_State. That call
 * swaps the pictures and recolours the caption, while Place puts all four widgets on one rectangle
 * and fits the caption beside the icon.
 */
#include "installer/views/picture_button.h"

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

#include "frame/views/image_control.h"

Picture_Button_Label::Picture_Button_Label(QWidget* parent, Skin_Button which) : QLabel(parent), Which(which)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a mouse button is held, and On_Mouse_Move would
    // miss a mere hover.
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
}

void Picture_Button_Label::mousePressEvent(QMouseEvent* event)
{
    // A double click is one press: its second press (the one the double
    // click comes from) and the double click itself do nothing.
    const bool second_of_double = event->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
    // Accepting the event for the other mouse buttons too keeps their presses from going on to the
    // parent widget.
    if (event->button() == Qt::LeftButton && On_Mouse_Down && !second_of_double)
        On_Mouse_Down();
    event->accept();
}

void Picture_Button_Label::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's own handler passes a double click to mousePressEvent, which would run
    // On_Mouse_Down a second time.
    event->accept();
}

void Picture_Button_Label::mouseReleaseEvent(QMouseEvent* event)
{
    // A double click brings two releases but only one On_Mouse_Down, so the callback must bear a
    // release with no press before it.
    if (event->button() == Qt::LeftButton && On_Mouse_Up)
        On_Mouse_Up();
    event->accept();
}

void Picture_Button_Label::mouseMoveEvent(QMouseEvent* event)
{
    if (On_Mouse_Move)
        On_Mouse_Move();
    QLabel::mouseMoveEvent(event);
}

void Picture_Button_Label::enterEvent(QEnterEvent* event)
{
    // Entering counts as a move, so the hover shows at once. The callback therefore runs many
    // times during one hover and must bear repeats.
    if (On_Mouse_Move)
        On_Mouse_Move();
    QLabel::enterEvent(event);
}

void Picture_Button_Label::Keep_Caption_Room()
{
    // The caption keeps to the part of the picture the painter leaves it, at
    // every size.
    const QRect room = Skin_Button_Caption_Rect(Which, size());
    // QRect::right() is the last column inside, hence the extra 1. On a 94x30 label the room spans
    // columns 28 to 91, which gives margins of 28 on the left and 94 - 91 - 1 = 2 on the right.
    setContentsMargins(room.left(), room.top(), std::max(0, width() - room.right() - 1),
                       std::max(0, height() - room.bottom() - 1));
}

void Picture_Button_Label::resizeEvent(QResizeEvent* event)
{
    Keep_Caption_Room();
    QLabel::resizeEvent(event);
}

namespace {

Image_Control* Make_Picture(QWidget* parent, Skin_Button which, Skin_Button_State state, const char* suffix)
{
    auto* image = new Image_Control(parent);
    image->setObjectName(QStringLiteral("Image_Btn_") + Skin_Button_Name(which) + QLatin1String(suffix));
    // The lambda holds copies of the button and state, so the control can paint again at any later
    // size.
    image->Set_Painter(Skin_Image_Painter([which, state](QSize size) { return Paint_Skin_Button(which, state, size); }));
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

}  // namespace

Picture_Button::Picture_Button(QWidget* parent, Skin_Button which) : QObject(parent), which_(which)
{
    Image_Up = Make_Picture(parent, which, Skin_Button_State::Up, "_Up");
    Image_Down = Make_Picture(parent, which, Skin_Button_State::Down, "_Down");
    Image_Move = Make_Picture(parent, which, Skin_Button_State::Move, "_Move");
    Label = new Picture_Button_Label(parent, which);
    Label->setObjectName(QStringLiteral("Label_Btn_") + Skin_Button_Name(which));
    // The switch panel's keys carry their letters; the others take the language's caption.
    if (const QString fixed = Skin_Button_Fixed_Caption(which); !fixed.isEmpty()) {
        Label->setText(fixed);
        QFont bold = Label->font();
        bold.setBold(true);
        Label->setFont(bold);
    }
    Label->raise();
    // Comes last because it shows and hides the pictures and colours the label, which must all
    // exist by then.
    Set_State(true, false, false);
}

void Picture_Button::Place(const QRect& geometry)
{
    for (QWidget* picture : {static_cast<QWidget*>(Image_Up), static_cast<QWidget*>(Image_Down),
                             static_cast<QWidget*>(Image_Move)})
        picture->setGeometry(geometry);
    Label->setGeometry(geometry);
    Label->Keep_Caption_Room();  // now: a hidden label gets its resize event only when shown
    Label->raise();
}

void Picture_Button::Set_State(bool up, bool down, bool move)
{
    // With no flag set all three pictures are hidden, yet the state and the caption colour are
    // those of Up.
    Image_Up->setVisible(up);
    Image_Down->setVisible(down);
    Image_Move->setVisible(move);
    state_ = up ? Skin_Button_State::Up : down ? Skin_Button_State::Down : move ? Skin_Button_State::Move
                                                                                  : Skin_Button_State::Up;
    Show_Caption_Colour();
}

void Picture_Button::Show_Caption_Colour()
{
    QPalette palette = Label->palette();
    palette.setColor(QPalette::WindowText, Skin_Button_Caption_Colour(which_, state_));
    // A disabled caption stays readable on the dark picture, only dimmer.
    QColor dim = Skin_Button_Caption_Colour(which_, state_);
    dim.setAlpha(110);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, dim);
    Label->setPalette(palette);
}
