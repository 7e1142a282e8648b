#pragma once
// An image control: a widget that shows a picture the program draws into,
// with the pen and brush the picture's canvas keeps between drawings.
// The digit displays and the busy wheels draw on these.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class Image_Control : public QWidget {
    Q_OBJECT
public:
    explicit Image_Control(QWidget* parent = nullptr);

    // The picture, created at the control's size (white) on first use.
    QImage& Picture();
    // Repaints the control after its picture was drawn on: all of it, or
    // only a changed part (in the picture's pixels).
    void Picture_Changed();
    void Picture_Changed(const QRegion& changed);
    // The picture's bits were moved dx pixels sideways (a trace moving
    // along): what the screen shows is moved alike, and only the strip that
    // comes in and the `fresh` parts (drawn anew after the move) are painted.
    // The window system copies the rest itself, so a moving trace costs a
    // strip a step, not the whole picture. A picture shown stretched, or one
    // whose last change is not on the screen yet, is painted whole.
    void Picture_Scrolled(int dx, const QRegion& fresh);
    // Drops the picture; the next Picture() makes a new one at the control's
    // size (after the control was rescaled).
    void Picture_Drop();

    // The picture keeps its own size and is shown stretched over the control
    // (a chart whose coordinates are computed for its design size).
    bool Stretch_Picture = false;

    // A picture drawn from state alone: the painter draws the whole picture at
    // the control's size. It draws when the picture is next shown or read
    // (Picture()), so several changes before a repaint cost one drawing, and
    // again whenever the control is resized (a rescale), so the picture always
    // fits the control. A painter reads its state when it draws.
    using Painter = std::function<void(QImage& picture)>;
    void Set_Painter(Painter painter);
    bool Has_Painter() const { return static_cast<bool>(painter_); }
    // The painter's picture is drawn and fits the control: a caller may change
    // its parts itself (Picture(), Picture_Changed) until the next Set_Painter.
    bool Picture_Drawn() const { return painter_ && !Stale && !Bits.isNull() && Bits.size() == size(); }

    int Pen_Width = 1;
    QColor Pen_Colour = Qt::black;
    QColor Brush_Colour = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Paint_Anew();

    QImage Bits;
    Painter painter_;
    // The painter's picture waits to be drawn.
    bool Stale = false;
    // Every change so far has been painted: the screen shows the picture.
    bool Shown = false;
};
