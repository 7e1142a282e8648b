#pragma once
// A label's number drawn from its glyphs, without laying the text out.
//
// A read-out that shows a new value with every answer of the ECU spends most
// of its paint laying out and shaping its text. Where a font sets its digits
// and signs side by side at their own advances (no kerning and no ligature
// among them: checked once a font, on every pair), a number is those glyphs
// at summed advances, and where the label puts the first one depends only on
// the text's width. That place is checked once a width against the label's
// own drawing (a hidden twin label with the same look draws the text, and
// the two pictures must be the same to the pixel); text that is not such a
// number, a font that does not add up, or a place that does not match draws
// as the label always does.

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRect>
#include <QString>

#include <map>
#include <memory>

class QLabel;
class QPainter;
struct Number_Font;

class Number_Text {
public:
    Number_Text();
    ~Number_Text();
    Number_Text(const Number_Text&) = delete;
    Number_Text& operator=(const Number_Text&) = delete;

    // Whether the label's text now can be drawn from its glyphs; made ready
    // before the label's painter begins (a first width is checked then).
    bool Ready(const QLabel& label);
    // Draws what Ready made ready, as QLabel::paintEvent would draw the text
    // (the label's frame and ground already drawn).
    void Draw(const QLabel& label, QPainter& painter);

    // How many paints took the glyphs' way (for tests and benchmarks).
    long Drawn_From_Glyphs = 0;

private:
    // What places the text in the label: a change checks the places again.
    struct Look {
        QFont Font;
        QSize Size;
        QRect Contents;  // the frame's widths and the margins around the text
        const void* Style = nullptr;
        int Alignment = 0, Frame = 0, Margin = 0, Indent = 0;
        qreal Ratio = 1;
        bool Enabled = true;
        bool operator==(const Look&) const = default;
    };
    bool Place_Checked(const QLabel& label) const;

    Look look_;
    // Shared with the fonts' cache, which may let it go meanwhile.
    std::shared_ptr<const Number_Font> font_;
    QRect text_rect_;  // where QLabel puts the text in the label
    QGlyphRun run_;
    QPointF origin_;
    // By the text's width (1/64 px): whether the first glyph's place matched.
    std::map<qint64, bool> checked_;
};
