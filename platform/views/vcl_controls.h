#pragma once
// Small controls that keep the behaviour the program's logic was written for,
// where Qt's nearest widget behaves differently.

#include <functional>
#include <optional>
#include <memory>

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class Number_Text;
class QAbstractButton;
class QCheckBox;
class QPushButton;
class QLineEdit;
class QProgressBar;
class QSlider;

enum class Up_Down_Button { Up, Down };

// An up-down with an associated edit, kept as two controls. OnClick fires on
// user steps only; Set_Position writes the edit without firing anything, while a
// user step writes it as typing would (the edit's change handler runs first).
class Up_Down : public QWidget {
    Q_OBJECT
public:
    explicit Up_Down(QWidget* parent = nullptr);
    // Horizontal: the right arrow is Up, the left arrow Down.
    void Set_Orientation(Qt::Orientation orientation);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int Increment() const { return increment_; }
    bool Wrap() const { return wrap_; }
    QLineEdit* Associate() const { return associate_; }

    void Set_Min(int value);
    void Set_Max(int value);
    void Set_Range(int min, int max);
    void Set_Increment(int value) { increment_ = value; }
    void Set_Wrap(bool value) { wrap_ = value; }
    void Set_Associate(QLineEdit* edit);
    // The control the user reads the value on where it is not the associated
    // edit (an edit showing the value scaled, a digit display): a value
    // outside the range is marked there.
    void Set_Shown_On(QWidget* control);
    // That control, else the associated edit (none: nullptr).
    QWidget* Shown_On() const;
    // Clamped to Min..Max; the associated edit shows the position, silently.
    void Set_Position(int value);
    // A value from outside (the ECU, a file) shown as it is, silently: one the
    // range cannot hold is marked on the control the user reads it on (in
    // italics, the range added to its tip), the position takes the range's
    // nearest end, and a user step goes from the value into the range. Inside
    // the range it is Set_Position.
    void Show_Value(int value);
    // The value shown: the position, or the value outside the range.
    int Value() const { return outside_ ? *outside_ : position_; }
    bool Shows_Outside_Range() const { return outside_.has_value(); }

    // A user step, as the arrow keys of a value edit or a click on an arrow:
    // moves the position by Increment (wrapping when Wrap), then OnClick.
    void Step(Up_Down_Button button);

    std::function<void(Up_Down_Button)> OnClick;

private:
    void Show_In_Associate();
    void Mark_Outside_Range(bool on);

    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* associate_ = nullptr;
    QPointer<QWidget> shown_on_;
    QString tip_unmarked_;  // the marked control's tip before the mark
    QString tip_marked_;    // and with the range added
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    std::optional<int> outside_;  // a shown value the range cannot hold
    bool marked_ = false;          // the control the value is read on shows outside_ marked
};

// A caption as room (width and height) can show it in font: whole where it
// fits, else broken at a space onto two lines where two lines fit (the second
// ending in an ellipsis if it must), else cut at its end with an ellipsis;
// never cut at both ends. A mnemonic's '&' takes no room.
QString Fitted_Caption(const QString& text, const QFont& font, QSize room);

// A speed button: stays down when pressed if it has a group. Buttons of one
// parent with the same group index are exclusive: one going down lifts the
// others; the down one stays down when clicked again unless Allow_All_Up.
// Set_Down changes the state without firing OnClick; a user click fires it
// after the state changed. A double click is one click: its second press
// does nothing. A caption longer than the button is shown fitted
// (Fitted_Caption); its text stays whole.
class Speed_Button : public QToolButton {
    Q_OBJECT
public:
    explicit Speed_Button(QWidget* parent = nullptr);

    int Group_Index() const { return group_index_; }
    void Set_Group_Index(int index);
    bool Allow_All_Up() const { return allow_all_up_; }
    void Set_Allow_All_Up(bool value) { allow_all_up_ = value; }

    bool Down() const { return isChecked(); }
    void Set_Down(bool down);
    // Drawn sunken while down, greyed or not: the style's own down look is
    // faint and vanishes on a disabled button.
    void Set_Sunken_When_Down(bool on);
    bool Sunken_When_Down() const { return sunken_when_down_; }

    std::function<void()> OnClick;

    // The caption as the button shows it at its size.
    QString Shown_Caption() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Lift_Group_Siblings();

    int group_index_ = 0;
    bool allow_all_up_ = false;
    bool sunken_when_down_ = false;
};

// A list that changes only by a deliberate choice: an entry picked from its
// open list, by mouse or by keys once the list is open. While the list is
// closed a wheel passes over it and keys other than the ones that open it
// (F4, Alt+Up/Down, Space) go on to the window: a letter is the window's hot
// key, never an entry's first letter, and an arrow does not step the entry.
class Choice_Combo : public QComboBox {
    Q_OBJECT
public:
    explicit Choice_Combo(QWidget* parent = nullptr);

    // Keys that open the list while it is closed.
    static bool Opens_List(const QKeyEvent& event);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// A panel with a centred caption and a bevel; it may hold other controls.
// Opaque, in the window colour unless given one.
class Panel_Control : public QLabel {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };
    explicit Panel_Control(QWidget* parent = nullptr);
    void Set_Bevel(Bevel bevel);
    // The panel's ground. Painted by the panel itself, not through its
    // palette: a lamp that changes with every answer of the ECU would
    // otherwise cost a palette change (its propagation and events) each time.
    void Set_Colour(const QColor& colour);
    QColor Colour() const { return colour_; }

    ~Panel_Control() override;
    // Paints that drew a number from its glyphs (for tests and benchmarks).
    long Numbers_From_Glyphs() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    // A read-out's number, drawn without laying it out each time.
    std::unique_ptr<Number_Text> number_;
};

// A round lamp (the LEDs of the level display and the like).
class Shape_Control : public QWidget {
    Q_OBJECT
public:
    explicit Shape_Control(QWidget* parent = nullptr);
    QColor Brush_Colour() const { return brush_; }
    void Set_Brush_Colour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::white;
};

// Controls that one program lacks are null: these do nothing for them.
// A track bar's selection (the lambda bar's lean/rich range) lives in these
// dynamic int properties of the slider: a QSlider has no selection of its own.
inline constexpr char Track_Bar_Sel_Start[] = "SelStart";
inline constexpr char Track_Bar_Sel_End[] = "SelEnd";
void Set_Track_Bar_Selection(QSlider* bar, int start, int end);

void Enable_Control(QWidget* control, bool on);
void Show_Control(QWidget* control, bool on);
void Set_Text(QLineEdit* edit, const QString& text);
void Set_Text(QLabel* label, const QString& text);
// A transfer gauge at step, or at its end when done; a step outside its range
// is held at the nearer end (a progress bar would ignore it).
void Set_Gauge_Progress(QProgressBar* gauge, int step, bool done);
void Set_Position(Up_Down* up_down, int position);
void Set_Checked(QCheckBox* box, bool on);
// A button's click (a speed button's OnClick), for the pages' handler tables.
void On_Click(QPushButton* button, void (*handler)());
void On_Click(Speed_Button* button, void (*handler)());
// The second press of a double click does nothing on button: a double click
// is one click, never two commands.
void Ignore_Double_Click(QAbstractButton* button);
// One colour of the control's palette (Base for an edit's field, WindowText for a caption).
void Set_Palette_Colour(QWidget* control, QPalette::ColorRole role, const QColor& colour);
// The control's own Enabled flag, as the logic reads it: a disabled window
// or group around it does not make it read as disabled (Qt's isEnabled would).
bool Own_Enabled(const QWidget* control);

// A colour value as settings and language files store it: red in the low byte.
QColor Colour_From_Value(unsigned value);
unsigned Colour_To_Value(const QColor& colour);
