#include "platform/views/number_text.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <cstring>

namespace {

// What numbers are made of here: digits, signs, separators, a space.
constexpr char Number_Chars[] = "0123456789.,-+: ";

// A single line as QPainter lays a label's text out (no wrap, trailing
// spaces counted).
struct Laid {
    QList<QGlyphRun> runs;
    qreal advance = 0, height = 0;
};

Laid Lay_Out(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    layout.endLayout();
    // The line's own height, not QTextLine::height() (rounded up): QPainter
    // centres and bottom-aligns by that.
    return {layout.glyphRuns(), line.horizontalAdvance(), line.ascent() + line.descent()};
}

}  // namespace

// A font's number glyphs: each character's glyph, where a line puts it and
// its advance; Additive when every pair sits at the first one's advance.
struct Number_Font {
    bool Additive = false;
    QRawFont Raw;
    qreal Height = 0;  // the line's
    std::array<bool, 128> Has{};
    std::array<quint32, 128> Index{};
    std::array<QPointF, 128> At{};  // the glyph's place on a line of its own
    std::array<qreal, 128> Advance{};
};

namespace {

Number_Font Number_Font_Made(const QFont& font)
{
    Number_Font f;
    bool first = true;
    for (const char* c = Number_Chars; *c; ++c) {
        const auto u = static_cast<unsigned char>(*c);
        const Laid one = Lay_Out(QString(QLatin1Char(*c)), font);
        if (one.runs.size() != 1 || one.runs[0].glyphIndexes().size() != 1)
            continue;
        const QGlyphRun& run = one.runs[0];
        if (first) {
            f.Raw = run.rawFont();
            f.Height = one.height;
            first = false;
        } else if (!(run.rawFont() == f.Raw) || one.height != f.Height) {
            continue;  // a fallback font's glyph: laid out as text
        }
        f.Has[u] = true;
        f.Index[u] = run.glyphIndexes()[0];
        f.At[u] = run.positions()[0];
        f.Advance[u] = one.advance;
    }
    if (first)
        return f;
    for (const char* a = Number_Chars; *a; ++a)
        for (const char* b = Number_Chars; *b; ++b) {
            const auto ua = static_cast<unsigned char>(*a), ub = static_cast<unsigned char>(*b);
            if (!f.Has[ua] || !f.Has[ub])
                continue;
            const Laid two = Lay_Out(QString(QLatin1Char(*a)) + QLatin1Char(*b), font);
            if (two.runs.size() != 1 || !(two.runs[0].rawFont() == f.Raw))
                return f;
            const QGlyphRun& run = two.runs[0];
            const QList<quint32> indexes{f.Index[ua], f.Index[ub]};
            const QList<QPointF> places{f.At[ua], f.At[ub] + QPointF(f.Advance[ua], 0)};
            if (run.glyphIndexes() != indexes || run.positions() != places
                || two.advance != f.Advance[ua] + f.Advance[ub])
                return f;  // kerned, joined or shaped: not additive
        }
    f.Additive = true;
    return f;
}

std::shared_ptr<const Number_Font> Number_Font_Of(const QFont& font)
{
    // A few fonts at a time: the read-outs' sizes, and again after a rescale.
    // A panel keeps its own share of a font let go here.
    static std::map<QString, std::shared_ptr<const Number_Font>> fonts;
    const QString key = font.key() + QLatin1Char('/') + QString::number(font.hintingPreference());
    if (const auto found = fonts.find(key); found != fonts.end())
        return found->second;
    if (fonts.size() >= 32)
        fonts.clear();
    return fonts.emplace(key, std::make_shared<const Number_Font>(Number_Font_Made(font))).first->second;
}

bool Number_Chars_Only(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() == 0 || c.unicode() >= 128 || !std::strchr(Number_Chars, static_cast<char>(c.unicode())))
            return false;
    return true;
}

// Where QLabel puts plain text: its contents less the margin, less the
// indent a framed label takes from an 'x' at the sides it is aligned to.
QRect Label_Text_Rect(const QLabel& label)
{
    QRect r = label.contentsRect();
    const int margin = label.margin();
    r.adjust(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, label.alignment());
    int indent = label.indent();
    if (indent < 0 && label.frameWidth())
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + indent);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - indent);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + indent);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent);
    }
    return r;
}

QBrush Ink(const QLabel& label)
{
    QStyleOption option;
    option.initFrom(&label);
    return option.palette.brush(label.foregroundRole());
}

}  // namespace

Number_Text::Number_Text() = default;
Number_Text::~Number_Text() = default;

bool Number_Text::Ready(const QLabel& label)
{
    // A style sheet anywhere (its own, a parent's) gives the label a style of
    // its own; one for the whole application colours by states (hover,
    // focus) the twin does not share.
    const QString text = label.text();
    if (text.isEmpty() || text.size() > 64 || label.wordWrap() || label.textFormat() == Qt::RichText
        || label.textFormat() == Qt::MarkdownText || !label.pixmap().isNull() || label.movie()
        || (label.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        || label.layoutDirection() != Qt::LeftToRight || label.style() != QApplication::style()
        || (label.alignment() & (Qt::AlignJustify | Qt::AlignAbsolute)) || !qApp->styleSheet().isEmpty()
        || !Number_Chars_Only(text))
        return false;
    const Look now{label.font(),
                   label.size(),
                   label.contentsRect(),
                   label.style(),
                   static_cast<int>(label.alignment()),
                   label.frameStyle(),
                   label.margin(),
                   label.indent(),
                   label.devicePixelRatioF(),
                   label.isEnabled()};
    if (!font_ || !(now == look_)) {
        look_ = now;
        checked_.clear();
        font_ = Number_Font_Of(now.Font);
        text_rect_ = Label_Text_Rect(label);
    }
    if (!font_->Additive)
        return false;
    QList<quint32> indexes;
    QList<QPointF> places;
    indexes.reserve(text.size());
    places.reserve(text.size());
    qreal width = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 128 || !font_->Has[u])
            return false;
        indexes.append(font_->Index[u]);
        places.append(font_->At[u] + QPointF(width, 0));
        width += font_->Advance[u];
    }
    // As QPainter places a line in a rectangle by the flags QLabel gives.
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, label.alignment());
    const QRect& r = text_rect_;
    qreal x = 0, y = 0;
    if (align & Qt::AlignBottom)
        y = r.height() - font_->Height;
    else if (align & Qt::AlignVCenter)
        y = (r.height() - font_->Height) / 2;
    if (align & Qt::AlignRight)
        x = r.width() - width;
    else if (align & Qt::AlignHCenter)
        x = (r.width() - width) / 2;
    run_ = QGlyphRun();
    run_.setRawFont(font_->Raw);
    run_.setGlyphIndexes(indexes);
    run_.setPositions(places);
    origin_ = QPointF(r.x() + x, r.y() + y);
    // A text larger than its place is cut at its edges, and where it starts
    // is no longer the same for every text of its width: the label draws it.
    if (width > r.width() || font_->Height > r.height())
        return false;
    const qint64 key = std::llround(width * 64);
    auto found = checked_.find(key);
    if (found == checked_.end()) {
        if (checked_.size() >= 256)
            checked_.clear();  // a font whose digits differ in width: a few checks again
        found = checked_.emplace(key, Place_Checked(label)).first;
    }
    return found->second;
}

void Number_Text::Draw(const QLabel& label, QPainter& painter)
{
    painter.setPen(QPen(Ink(label), painter.pen().widthF()));
    painter.drawGlyphRun(origin_, run_);
    ++Drawn_From_Glyphs;
}

bool Number_Text::Place_Checked(const QLabel& label) const
{
    // A twin with the label's look, never shown: its text as QLabel draws
    // it, beside its frame alone with the glyphs drawn over it.
    // One for the application's life, left to the end of the process.
    static QLabel* twin = nullptr;
    static const QCoreApplication* made_for = nullptr;
    if (!twin || made_for != QCoreApplication::instance()) {
        twin = new QLabel;
        twin->setAttribute(Qt::WA_DontShowOnScreen);
        made_for = QCoreApplication::instance();
    }
    twin->setFrameStyle(label.frameStyle());
    twin->setLineWidth(label.lineWidth());
    twin->setMidLineWidth(label.midLineWidth());
    twin->setContentsMargins(label.contentsMargins());
    twin->setAlignment(label.alignment());
    twin->setMargin(label.margin());
    twin->setIndent(label.indent());
    twin->setFont(label.font());
    twin->setPalette(label.palette());
    twin->setEnabled(label.isEnabled());
    twin->setTextFormat(label.textFormat());
    twin->setWordWrap(false);
    twin->setAutoFillBackground(false);
    twin->resize(label.size());
    const qreal ratio = label.devicePixelRatioF();
    const auto picture = [&](const QString& text) {
        QImage image((QSizeF(label.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        twin->setText(text);
        twin->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QImage as_label = picture(label.text());
    QImage from_glyphs = picture(QString());
    twin->setText(QString());
    {
        QPainter painter(&from_glyphs);
        painter.setPen(QPen(Ink(*twin), 1));
        painter.drawGlyphRun(origin_, run_);
    }
    return as_label == from_glyphs;
}
