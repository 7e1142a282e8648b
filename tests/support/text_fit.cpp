#include "support/text_fit.h"

#include "frame/views/image_control.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QAbstractSlider>
#include <QAbstractScrollArea>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <map>

namespace {

// A push or tool button draws its caption inside its frame and margins.
constexpr int Button_Frame = 8;
// A group box draws its title from a small indent.
constexpr int Title_Frame = 12;
// An item view's cell keeps a margin on each side.
constexpr int Cell_Frame = 6;

QString Name_Of(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return QStringLiteral("%1 in %2").arg(QLatin1String(w->metaObject()->className()), p->objectName());
    return QLatin1String(w->metaObject()->className());
}

QString Plain(const QString& text, Qt::TextFormat format)
{
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

QString Without_Mnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

class Walker {
public:
    std::vector<Text_Misfit> Misfits;

    void Width(const QWidget* w, const QString& text, int needed, int room)
    {
        if (needed > room)
            Misfits.push_back({Name_Of(w), text, needed, room, false});
    }
    void Height(const QWidget* w, const QString& text, int needed, int room)
    {
        if (needed > room)
            Misfits.push_back({Name_Of(w), text, needed, room, true});
    }

    void Label(const QLabel* label)
    {
        const QString text = Plain(label->text(), label->textFormat());
        if (text.trimmed().isEmpty())
            return;
        const QFontMetrics fm(label->font());
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->wordWrap()) {
            const QRect needed = fm.boundingRect(room, Qt::TextWordWrap | label->alignment(), text);
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                Width(label, text, fm.horizontalAdvance(word), room.width());
            Height(label, text, needed.height(), room.height() + 1);
            return;
        }
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            Width(label, text, fm.horizontalAdvance(line), room.width());
        Height(label, text, fm.height() + fm.lineSpacing() * (int(lines.size()) - 1), room.height() + 1);
    }

    void Check_Or_Radio(const QAbstractButton* button, QStyle::SubElement contents)
    {
        const QString text = Without_Mnemonic(button->text());
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(contents, &option, button);
        const QFontMetrics fm(button->font());
        Width(button, text, fm.horizontalAdvance(text), room.width());
        Height(button, text, fm.height(), button->height() + 1);
    }

    void Button(const QAbstractButton* button)
    {
        const QString text = Without_Mnemonic(button->text());
        if (text.isEmpty())
            return;
        const QFontMetrics fm(button->font());
        Width(button, text, fm.horizontalAdvance(text), button->width() - Button_Frame);
        Height(button, text, fm.height(), button->height() + 1);
    }

    void Group(const QGroupBox* group)
    {
        const QString text = Without_Mnemonic(group->title());
        if (text.isEmpty())
            return;
        Width(group, text, QFontMetrics(group->font()).horizontalAdvance(text), group->width() - Title_Frame);
    }

    void Combo(const QComboBox* combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const int room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        const QFontMetrics fm(combo->font());
        for (int i = 0; i < combo->count(); ++i)
            Width(combo, combo->itemText(i), fm.horizontalAdvance(combo->itemText(i)), room);
    }

    void Tabs(const QTabBar* bar)
    {
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = Without_Mnemonic(bar->tabText(i));
            if (text.isEmpty())
                Misfits.push_back({Name_Of(bar), QStringLiteral("(tab %1 without a caption)").arg(i + 1), 1, 0, false});
            else
                Width(bar, text, fm.horizontalAdvance(text), bar->tabRect(i).width() - Button_Frame);
        }
    }

    void Items(const QAbstractItemView* view)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QFontMetrics fm(view->font());
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect cell = view->visualRect(index);
                if (text.isEmpty() || cell.isEmpty())
                    continue;
                Width(view, text, fm.horizontalAdvance(text), cell.width() - Cell_Frame);
            }
    }

    void Header(const QHeaderView* header)
    {
        const QAbstractItemModel* model = header->model();
        if (!model)
            return;
        const QFontMetrics fm(header->font());
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
            if (!text.isEmpty())
                Width(header, text, fm.horizontalAdvance(text), header->sectionSize(i) - Button_Frame);
        }
    }

    void Control(const QWidget* w)
    {
        if (const auto* header = qobject_cast<const QHeaderView*>(w)) {
            Header(header);
            return;
        }
        if (const auto* label = qobject_cast<const QLabel*>(w))
            Label(label);
        else if (const auto* box = qobject_cast<const QCheckBox*>(w))
            Check_Or_Radio(box, QStyle::SE_CheckBoxContents);
        else if (const auto* radio = qobject_cast<const QRadioButton*>(w))
            Check_Or_Radio(radio, QStyle::SE_RadioButtonContents);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            Button(button);
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            Group(group);
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            Combo(combo);
        else if (const auto* bar = qobject_cast<const QTabBar*>(w))
            Tabs(bar);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            Items(view);
    }
};

// A picture that shows something: drawn by a painter, or not of one colour.
bool Drawn(const Image_Control& image)
{
    if (image.Has_Painter())
        return true;
    const QImage& picture = const_cast<Image_Control&>(image).Picture();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != picture.pixel(0, 0))
                return true;
    return false;
}

// Where a label or a check box or radio button draws its text, in window coordinates.
QRect Text_Rect(const QWidget* w, const QWidget* window)
{
    QString text;
    QRect room;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->text().contains(QLatin1Char('\n')))
            return {};
        text = Plain(label->text(), label->textFormat());
        room = label->contentsRect();
        alignment = label->alignment();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        return QRect(edit->mapTo(window, QPoint(0, 0)), edit->size());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w);
               button && (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))) {
        text = Without_Mnemonic(button->text());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        room = button->style()->subElementRect(qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                                 : QStyle::SE_RadioButtonContents,
                                               &option, button);
    }
    if (text.trimmed().isEmpty())
        return {};
    const QFontMetrics fm(w->font());
    const QSize size(std::min(fm.horizontalAdvance(text), room.width()), std::min(fm.height(), room.height()));
    const QRect drawn = QStyle::alignedRect(w->layoutDirection(), alignment, size, room);
    return QRect(w->mapTo(window, drawn.topLeft()), drawn.size());
}

// Controls that paint over what lies under them.
bool Opaque(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().trimmed().isEmpty() || !label->pixmap().isNull() || label->autoFillBackground();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
           || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QAbstractScrollArea*>(w)
           || w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent)
           || QByteArray(w->metaObject()->className()) == "Image_Control"
           || QByteArray(w->metaObject()->className()) == "Up_Down";
}

// True when b is painted after (over) a: the later child of their common parent.
bool Painted_Over(const QWidget* a, const QWidget* b)
{
    std::vector<const QWidget*> chain_a;
    for (const QWidget* p = a; p; p = p->parentWidget())
        chain_a.push_back(p);
    const QWidget* below_b = b;
    for (const QWidget* p = b->parentWidget(); p; below_b = p, p = p->parentWidget()) {
        const auto found = std::find(chain_a.begin(), chain_a.end(), p);
        if (found == chain_a.end())
            continue;
        if (found == chain_a.begin())
            return false;  // b lies inside a
        const QWidget* below_a = *(found - 1);
        const QObjectList& order = p->children();
        return order.indexOf(below_b) > order.indexOf(below_a);
    }
    return false;
}

bool Related(const QWidget* a, const QWidget* b)
{
    return a->isAncestorOf(b) || b->isAncestorOf(a);
}

}  // namespace

std::vector<Text_Misfit> Text_Misfits(QWidget* window)
{
    Walker walker;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A combo box's popup and its parts are no controls of the window.
        if (w->isWindow() || (w->parentWidget() && w->parentWidget()->isWindow() && w->parentWidget() != window))
            continue;
        // Whether a caption fits is asked of hidden controls too: other states
        // show them. Lists and tabs show what they hold only when shown.
        const bool visible = w->isVisibleTo(window);
        const bool holder = qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QHeaderView*>(w)
                            || qobject_cast<const QTabBar*>(w) || qobject_cast<const QComboBox*>(w);
        if (visible || !holder)
            walker.Control(w);
        if (visible)
            shown.push_back(w);
    }
    // A choice without text needs a caption beside it: a label or a picture;
    // two choices side by side must not read the same.
    std::map<const QWidget*, std::map<QString, const QWidget*>> captions_by_parent;
    auto note_caption = [&](const QWidget* choice, const QString& caption) {
        auto& captions = captions_by_parent[choice->parentWidget()];
        const QString key = Without_Mnemonic(caption).trimmed();
        if (key.isEmpty())
            return;
        if (const auto found = captions.find(key); found != captions.end())
            walker.Misfits.push_back({Name_Of(choice),
                                      QStringLiteral("\"%1\" reads as %2 does").arg(key, Name_Of(found->second)), 1, 0,
                                      false});
        else
            captions.emplace(key, choice);
    };
    for (const QWidget* a : shown) {
        if (const auto* choice = qobject_cast<const QAbstractButton*>(a);
            choice && (qobject_cast<const QCheckBox*>(a) || qobject_cast<const QRadioButton*>(a))
            && !choice->text().trimmed().isEmpty())
            note_caption(a, choice->text());
    }
    for (const QWidget* a : shown) {
        const auto* button = qobject_cast<const QAbstractButton*>(a);
        if (!button || !button->text().trimmed().isEmpty() || !button->icon().isNull())
            continue;
        if (const auto* tool = qobject_cast<const QToolButton*>(a); tool && tool->arrowType() != Qt::NoArrow)
            continue;  // an arrow is its picture
        const bool choice = qobject_cast<const QCheckBox*>(a) || qobject_cast<const QRadioButton*>(a);
        if (!choice) {
            walker.Misfits.push_back({Name_Of(a), QStringLiteral("(a button without a caption)"), 1, 0, false});
            continue;
        }
        const QRect box(a->mapTo(window, QPoint(0, 0)), a->size());
        const auto caption = std::find_if(shown.begin(), shown.end(), [&](const QWidget* b) {
            const auto* label = qobject_cast<const QLabel*>(b);
            const auto* image = qobject_cast<const Image_Control*>(b);
            const bool picture = image && Drawn(*image);
            if (!picture && !(label && !label->text().trimmed().isEmpty()))
                return false;
            const QRect beside(b->mapTo(window, QPoint(0, 0)), b->size());
            // A caption starts right of the box, within about a box's width (any scale).
            return beside.left() >= box.right() - 2 && beside.left() <= box.right() + std::max(12, box.height())
                   && beside.top() <= box.center().y() && beside.bottom() >= box.center().y();
        });
        if (caption != shown.end()) {
            if (const auto* label = qobject_cast<const QLabel*>(*caption))
                note_caption(a, label->text());
        } else
            walker.Misfits.push_back({Name_Of(a), QStringLiteral("(a choice without a caption)"), 1, 0, false});
    }
    // A text that fits its control may still lie under another control.
    for (const QWidget* a : shown) {
        const QRect text = Text_Rect(a, window);
        if (text.isEmpty())
            continue;
        const QRect whole(a->mapTo(window, QPoint(0, 0)), a->size());
        // A panel shown over part of a page hides what lies under it on purpose.
        const bool behind_panel = std::any_of(shown.begin(), shown.end(), [&](const QWidget* b) {
            return b != a && !Related(a, b) && b->autoFillBackground() && !b->findChildren<QWidget*>().isEmpty()
                   && QRect(b->mapTo(window, QPoint(0, 0)), b->size()).contains(whole) && Painted_Over(a, b);
        });
        if (behind_panel)
            continue;
        for (const QWidget* b : shown) {
            if (b == a || Related(a, b) || !Opaque(b))
                continue;
            const QRect over(b->mapTo(window, QPoint(0, 0)), b->size());
            if (over.intersects(text) && Painted_Over(a, b)) {
                const QRect hidden = over.intersected(text);
                QString text;
                if (const auto* label = qobject_cast<const QLabel*>(a))
                    text = label->text();
                else if (const auto* edit = qobject_cast<const QLineEdit*>(a))
                    text = QStringLiteral("(edit) ") + edit->text();
                else
                    text = qobject_cast<const QAbstractButton*>(a)->text();
                walker.Misfits.push_back({Name_Of(a),
                                          QStringLiteral("%1\" under %2 (%3 x %4 px)").arg(text, Name_Of(b))
                                              .arg(hidden.width())
                                              .arg(hidden.height()),
                                          hidden.width(), 0, false});
            }
        }
    }
    return walker.Misfits;
}

QString Describe(const std::vector<Text_Misfit>& misfits)
{
    QString out;
    for (const Text_Misfit& m : misfits)
        out += QStringLiteral("  %1: \"%2\" needs %3 px %4, has %5\n")
                   .arg(m.Control, m.Text)
                   .arg(m.Needed)
                   .arg(m.Height ? QStringLiteral("high") : QStringLiteral("wide"))
                   .arg(m.Room);
    return out;
}
