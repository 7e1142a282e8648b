/*
 * Qt controls with behaviour the stock widgets lack, followed by small helpers that mostly check
 * for a null control and forward to Qt. In the stepper, a position set by the program is clamped
 * and written to its line edit with signals blocked, while a user's click writes the edit
 * unblocked and then calls OnClick. Tool buttons that share a parent and a non-zero group index
 * lift one another, with signals blocked, when one goes down. The label panel asks Number_Text at
 * every paint whether its text can be drawn from glyphs, and must ask before it opens its own
 * painter.
 */
#include "platform/views/vcl_controls.h"

#include "platform/views/number_text.h"

#include <algorithm>

#include <QSlider>

#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QSignalBlocker>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

Up_Down::Up_Down(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // Auto-repeat makes a held arrow emit clicked again and again, so holding it runs Step once
    // per repeat.
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { Step(Up_Down_Button::Up); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(Up_Down_Button::Down); });
}

void Up_Down::Set_Orientation(Qt::Orientation orientation)
{
    // The cast relies on the constructor having installed a QBoxLayout.
    auto* box = static_cast<QBoxLayout*>(layout());
    const bool horizontal = orientation == Qt::Horizontal;
    // up_ was added to the layout first, so RightToLeft puts it on the right, where the larger
    // value is expected, and TopToBottom puts it on top.
    box->setDirection(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
}

void Up_Down::Set_Min(int value)
{
    Set_Range(value, max_);
}

void Up_Down::Set_Max(int value)
{
    Set_Range(min_, value);
}

// Keeps min_ <= max_ by raising the maximum: with a minimum of 5, Set_Max(3) leaves 5 .. 5. The
// value is then applied again, because a new range can clamp the position, or can take in a value
// that was outside before.
void Up_Down::Set_Range(int min, int max)
{
    min_ = min;
    max_ = max < min ? min : max;
    // Show_Value takes its argument by value, so the number survives the reset of outside_ inside
    // it. It also removes the old mark and sets a new one, which brings the hint's range up to
    // date.
    if (outside_)
        Show_Value(*outside_);
    else
        Set_Position(position_);
}

void Up_Down::Set_Associate(QLineEdit* edit)
{
    // Has to run before associate_ changes, since the mark may sit on the old edit, whose font and
    // hint must be restored. A value outside the range is dropped here, and the new edit shows
    // position_.
    Mark_Outside_Range(false);
    associate_ = edit;
    Show_In_Associate();
}

void Up_Down::Set_Shown_On(QWidget* control)
{
    // Clearing the mark resets outside_, so the value is copied first and shown again once the
    // mark can go to the new control.
    const std::optional<int> outside = outside_;
    Mark_Outside_Range(false);
    shown_on_ = control;
    if (outside)
        Show_Value(*outside);
}

QWidget* Up_Down::Shown_On() const
{
    // The mark goes to the control set for it, or to the associated edit when there is none; both
    // may be null.
    return shown_on_ ? shown_on_.data() : associate_;
}

void Up_Down::Set_Position(int value)
{
    position_ = value < min_ ? min_ : (value > max_ ? max_ : value);
    Mark_Outside_Range(false);
    Show_In_Associate();
}

// Shows a value even when the range does not allow it. With range 0 .. 10, Show_Value(15) sets
// position_ to 10, keeps 15 in outside_, writes "15" in the edit and marks the control. A value
// inside the range ends after Set_Position.
void Up_Down::Show_Value(int value)
{
    Set_Position(value);
    if (value == position_)
        return;
    outside_ = value;
    if (associate_) {
        // Replaces the clamped number that Set_Position has just written; blocked, so the edit's
        // change handler does not take it for typing.
        const QSignalBlocker blocker(associate_);
        associate_->setText(QString::number(value));
    }
    Mark_Outside_Range(true);
}

void Up_Down::Mark_Outside_Range(bool on)
{
    // Reset even when no control carries the mark, so the early return below cannot leave a stale
    // value behind.
    if (!on)
        outside_.reset();
    QWidget* const control = Shown_On();
    // Marking twice would save the marked hint as the unmarked one, and the control's own hint
    // would be lost.
    if (!control || marked_ == on)
        return;
    marked_ = on;
    QFont font = control->font();
    font.setItalic(on);
    control->setFont(font);
    // The range stands below the control's own hint, which comes back after
    // (unless a hint was set anew while marked).
    if (on) {
        tip_unmarked_ = control->toolTip();
        const QString range = QStringLiteral("%1 .. %2").arg(min_).arg(max_);
        tip_marked_ = tip_unmarked_.isEmpty() ? range : tip_unmarked_ + QLatin1Char('\n') + range;
        control->setToolTip(tip_marked_);
    } else if (control->toolTip() == tip_marked_) {
        control->setToolTip(tip_unmarked_);
    }
}

void Up_Down::Step(Up_Down_Button button)
{
    const int step = button == Up_Down_Button::Up ? increment_ : -increment_;
    // From a value outside the range the step lands inside it, never wraps.
    const bool outside = outside_.has_value();
    // Both the starting value and the outside flag are taken before the mark is cleared, because
    // clearing it resets outside_.
    long next = static_cast<long>(Value()) + step;
    Mark_Outside_Range(false);
    // With range 0 .. 10, increment 1 and wrap_ on, Up at 10 gives 11 and so 0; with wrap_ off it
    // stays at 10. If an outside value was on show, passing an end stops at that end whatever
    // wrap_ says.
    if (next > max_)
        next = wrap_ && !outside ? min_ : max_;
    else if (next < min_)
        next = wrap_ && !outside ? max_ : min_;
    // Set before the edit is written, so a change handler that reads the position back finds the
    // new one.
    position_ = static_cast<int>(next);
    // A user step writes the edit as typing would, so the edit's change
    // handler runs before OnClick.
    if (associate_)
        associate_->setText(QString::number(position_));
    if (OnClick)
        OnClick(button);
}

void Up_Down::Show_In_Associate()
{
    if (!associate_)
        return;
    const QSignalBlocker blocker(associate_);
    associate_->setText(QString::number(position_));
}

Choice_Combo::Choice_Combo(QWidget* parent) : QComboBox(parent) {}

bool Choice_Combo::Opens_List(const QKeyEvent& event)
{
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    switch (event.key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return alt;
    default:
        return false;
    }
}

void Choice_Combo::wheelEvent(QWheelEvent* event)
{
    // A wheel over the list scrolls whatever holds it; it never picks an entry.
    event->ignore();
}

void Choice_Combo::keyPressEvent(QKeyEvent* event)
{
    // On a list that is not editable, arrows, letters and other keys would change the choice
    // without opening it. They are ignored and passed on to the parent; the keys that open the
    // list still reach QComboBox.
    if (isEditable() || Opens_List(*event)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void Choice_Combo::keyReleaseEvent(QKeyEvent* event)
{
    if (isEditable()) {
        QComboBox::keyReleaseEvent(event);
        return;
    }
    event->ignore();
}

Speed_Button::Speed_Button(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(false);
    connect(this, &QToolButton::clicked, this, [this] {
        // Qt has already toggled a checkable button when clicked arrives, so isChecked() is the
        // state after the click. An unchecked button here was down before, and is put back down
        // unless the group may have all its buttons up.
        if (group_index_ != 0) {
            if (!isChecked() && !allow_all_up_) {
                Set_Down(true);
                return;  // a down button of an exclusive group stays down: nothing happened
            }
            if (isChecked())
                Lift_Group_Siblings();
        }
        if (OnClick)
            OnClick();
    });
}

// Looks at direct children of the same parent, so equal group indexes under different parents do
// not affect each other. Set_Down(false) does not call back into this method, which ends the
// chain.
void Speed_Button::Lift_Group_Siblings()
{
    if (!parentWidget())
        return;
    for (auto* sibling : parentWidget()->findChildren<Speed_Button*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != this && sibling->group_index_ == group_index_ && sibling->Down())
            sibling->Set_Down(false);
    }
}

void Speed_Button::Set_Group_Index(int index)
{
    group_index_ = index;
    // Index 0 makes a plain push button. Qt ignores setChecked on a button that is not checkable,
    // so the group index has to be set before Set_Down can have an effect.
    setCheckable(index != 0);
}

void Speed_Button::Set_Down(bool down)
{
    {
        // Blocked so that a state set by the program emits no toggled signal.
        const QSignalBlocker blocker(this);
        setChecked(down);
    }
    if (down && group_index_ != 0)
        Lift_Group_Siblings();
}

namespace {

// How much darker a sunken down face is than the button's (percent, as QColor::darker).
constexpr int Down_Face_Darker = 118;

}  // namespace

void Speed_Button::mousePressEvent(QMouseEvent* event)
{
    // The press a double click is made of is the same click again, not a
    // second command (forcing on then off, Start then Stop).
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void Speed_Button::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's default handler passes a double click on to mousePressEvent, which would press the
    // button a second time.
    event->accept();
}

void Speed_Button::Set_Sunken_When_Down(bool on)
{
    sunken_when_down_ = on;
    update();
}

namespace {

// Sides a caption keeps clear of the button's frame.
constexpr int Caption_Margin = 2;

// Gives the caption as it is read, for measuring. A doubled ampersand is parked as a control
// character while the single ones are removed: "Save && &Exit" becomes "Save & Exit".
QString Without_Mnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1F)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1F), QLatin1Char('&'));
    return text;
}

}  // namespace

// Returns the text untouched, mnemonic included, when it fits on one line; otherwise breaks it in
// two if the room is high enough, and as a last resort shortens it with an ellipsis.
QString Fitted_Caption(const QString& text, const QFont& font, QSize room)
{
    const QFontMetrics fm(font);
    const QString plain = Without_Mnemonic(text);
    if (fm.horizontalAdvance(plain) <= room.width())
        return text;
    const QString words = plain.simplified();
    if (fm.lineSpacing() + fm.height() <= room.height()) {
        // The break whose longer line is shortest.
        int best = -1;
        int best_width = 0;
        // If every character were 10 pixels wide, "Read all codes" would give 90 for the break
        // after "Read" and 80 for the one after "all", so the second is chosen. Without a space
        // best stays -1 and the text is elided.
        for (int at = words.indexOf(QLatin1Char(' ')); at > 0; at = words.indexOf(QLatin1Char(' '), at + 1)) {
            const int width = std::max(fm.horizontalAdvance(words.left(at)), fm.horizontalAdvance(words.mid(at + 1)));
            if (best < 0 || width < best_width) {
                best = at;
                best_width = width;
            }
        }
        if (best > 0) {
            // A first line too long for the room breaks at the last space that fits.
            int at = best;
            // In the same example a room of 70 refuses "Read all" at 80 and steps back to "Read";
            // the rest, at 90, is elided. at is above 0 here, so at - 1 cannot become -1, which
            // lastIndexOf would read as the end of the string.
            while (at > 0 && fm.horizontalAdvance(words.left(at)) > room.width())
                at = words.lastIndexOf(QLatin1Char(' '), at - 1);
            if (at > 0)
                return words.left(at) + QLatin1Char('\n') +
                       fm.elidedText(words.mid(at + 1), Qt::ElideRight, room.width());
        }
    }
    return fm.elidedText(words, Qt::ElideRight, room.width());
}

QString Speed_Button::Shown_Caption() const
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + Caption_Margin;
    // The frame and margin come off both sides: at 4 pixels together, a 60 x 24 button leaves 52 x
    // 16 for the caption.
    return Fitted_Caption(text(), font(), size() - QSize(2 * frame, 2 * frame));
}

void Speed_Button::paintEvent(QPaintEvent* event)
{
    const QString caption = Shown_Caption();
    if (!sunken_when_down_ || !Down()) {
        // A button that shows its icon draws as the style lays it out.
        if (caption == text() || (!icon().isNull() && toolButtonStyle() != Qt::ToolButtonTextOnly)) {
            QToolButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Changed in the style option alone, so text() keeps the full caption and the next paint
        // fits it afresh to the size at that time.
        option.text = caption;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        return;
    }
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect r = rect();
    // A darker face inside a sunken bevel: two dark lines on top and left,
    // light ones on the bottom and right.
    const QColor face = colours.color(QPalette::Button).darker(Down_Face_Darker);
    painter.fillRect(r, face);
    const int right = r.right();
    const int bottom = r.bottom();
    painter.setPen(colours.color(QPalette::Shadow));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawLine(1, 1, right - 1, 1);
    painter.drawLine(1, 1, 1, bottom - 1);
    // Drawn last, so the light lines take over the bottom-left and top-right corner pixels from
    // the dark ones.
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    // The caption one pixel down and right, as a pressed button's; a greyed
    // one halfway between text and face, which stays legible on the darker face.
    QColor text = colours.color(QPalette::Active, QPalette::ButtonText);
    if (!isEnabled())
        text = QColor((text.red() + face.red()) / 2, (text.green() + face.green()) / 2, (text.blue() + face.blue()) / 2);
    painter.setPen(text);
    painter.drawText(r.translated(1, 1), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
}

Panel_Control::Panel_Control(QWidget* parent) : QLabel(parent), number_(std::make_unique<Number_Text>())
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    Set_Bevel(Bevel::Raised);
}

// A new frame style changes what Number_Text compares between paints, so the place of the glyphs
// is checked again at the next number.
void Panel_Control::Set_Bevel(Bevel bevel)
{
    switch (bevel) {
    case Bevel::None:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Bevel::Raised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Lowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
}

void Panel_Control::Set_Colour(const QColor& colour)
{
    if (colour == colour_)
        return;
    colour_ = colour;
    // The bevel is drawn in the palette's colours over the ground: a lamp
    // that changes with every answer repaints inside it.
    update(contentsRect());
}

// Defined where Number_Text is a complete type, which its unique_ptr needs in order to delete it.
Panel_Control::~Panel_Control() = default;

long Panel_Control::Numbers_From_Glyphs() const
{
    return number_->Drawn_From_Glyphs;
}

void Panel_Control::paintEvent(QPaintEvent* event)
{
    // Asked before any painter is open on the panel, because a first width makes Ready render a
    // hidden label for comparison.
    const bool number = number_->Ready(*this);
    const bool blank = text().isEmpty() && pixmap().isNull() && !movie();
    // Over the palette's ground, which the widget filled first; a panel
    // whose ground is left to its parent shows none.
    if (!number && !blank) {
        // The temporary painter ends with this statement; QLabel::paintEvent opens its own, and a
        // widget takes one active painter at a time.
        if (colour_.isValid() && autoFillBackground())
            QPainter(this).fillRect(rect(), colour_);
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (colour_.isValid() && autoFillBackground())
        painter.fillRect(event->rect(), colour_);
    // A new number or colour repaints inside the bevel, which stays as drawn.
    if (!contentsRect().contains(event->rect()))
        drawFrame(&painter);
    if (number)
        number_->Draw(*this, painter);
}

Shape_Control::Shape_Control(QWidget* parent) : QWidget(parent) {}

void Shape_Control::Set_Brush_Colour(const QColor& colour)
{
    if (brush_ == colour)
        return;
    brush_ = colour;
    update();
}

void Shape_Control::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(brush_);
    // One pixel less in width and height, so the outline's right and bottom edges stay inside the
    // widget.
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

void Enable_Control(QWidget* control, bool on)
{
    if (control)
        control->setEnabled(on);
}

void Show_Control(QWidget* control, bool on)
{
    if (control)
        control->setVisible(on);
}

bool Own_Enabled(const QWidget* control)
{
    // Qt sets WA_ForceDisabled when the widget itself is disabled, not when a parent is. A control
    // in a disabled panel therefore still counts as enabled here, unlike with isEnabled(); null
    // counts as disabled.
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}

// Red is in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
// Bits above the lower 24 are ignored, and Colour_To_Value returns them as zero.
QColor Colour_From_Value(unsigned value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

unsigned Colour_To_Value(const QColor& colour)
{
    return static_cast<unsigned>(colour.red()) | (static_cast<unsigned>(colour.green()) << 8) |
           (static_cast<unsigned>(colour.blue()) << 16);
}

void Set_Text(QLineEdit* edit, const QString& text)
{
    if (edit)
        edit->setText(text);
}

void Set_Text(QLabel* label, const QString& text)
{
    if (label)
        label->setText(text);
}

void Set_Position(Up_Down* up_down, int position)
{
    if (up_down)
        up_down->Set_Position(position);
}

void Set_Checked(QCheckBox* box, bool on)
{
    if (box)
        box->setChecked(on);
}

void On_Click(QPushButton* button, void (*handler)())
{
    // Each call adds a connection, so setting a handler twice runs both; the overload for
    // Speed_Button replaces the earlier one. The handler is called without a null check.
    if (button)
        QObject::connect(button, &QPushButton::clicked, button, [handler] { handler(); });
}

void On_Click(Speed_Button* button, void (*handler)())
{
    if (button)
        button->OnClick = handler;
}

namespace {

// Drops a double click's second press before the button sees it.
class Double_Click_Filter final : public QObject {
public:
    using QObject::QObject;
    // Returning true stops the event here; passed on, it would be handled as another press and end
    // in a second click.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MouseButtonDblClick; }
};

}  // namespace

void Ignore_Double_Click(QAbstractButton* button)
{
    // The button owns the filter, which is deleted with it.
    if (button)
        button->installEventFilter(new Double_Click_Filter(button));
}

void Set_Palette_Colour(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    // Without a colour group this sets the role for the active, inactive and disabled states
    // alike.
    palette.setColor(role, colour);
    control->setPalette(palette);
}

void Set_Gauge_Progress(QProgressBar* gauge, int step, bool done)
{
    if (gauge)
        gauge->setValue(done ? gauge->maximum() : qBound(gauge->minimum(), step, gauge->maximum()));
}

void Set_Track_Bar_Selection(QSlider* bar, int start, int end)
{
    if (!bar)
        return;
    // Kept as properties on the slider, beside its own value and range; the two ends are neither
    // ordered nor clamped here.
    bar->setProperty(Track_Bar_Sel_Start, start);
    bar->setProperty(Track_Bar_Sel_End, end);
}
