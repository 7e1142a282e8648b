#include "frame/views/port_cell.h"

#include <algorithm>

#include <QEvent>
#include <QFont>
#include <QScopedValueRollback>
#include <QFontMetrics>
#include <QObject>
#include <QVariant>

#include "platform/views/vcl_controls.h"

namespace {

constexpr char Full_Property[] = "Port_Cell_Full_Text";
constexpr char Shown_Property[] = "Port_Cell_Shown_Text";
constexpr char Base_Font_Property[] = "Port_Cell_Base_Font";
// A text a little too wide is drawn a little smaller, never below this share
// of the cell's own font: a shrunk font past it is too small to read.
constexpr int Least_Font_Percent = 80;

bool fitting = false;  // the font set by Fit is not the cell's own

int Room(const Panel_Control* panel)
{
    return panel->contentsRect().width() - 2 * panel->margin();
}

QFont Sized(QFont font, int percent)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, font.pixelSize() * percent / 100));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    return font;
}

void Fit(Panel_Control* panel, const QString& full)
{
    const QScopedValueRollback<bool> guard(fitting, true);
    const QVariant kept = panel->property(Base_Font_Property);
    const QFont base = kept.isValid() ? kept.value<QFont>() : panel->font();
    if (!kept.isValid())
        panel->setProperty(Base_Font_Property, base);
    const int room = Room(panel);
    QFont font = base;
    for (int percent = 100; percent >= Least_Font_Percent; percent -= 5) {
        font = Sized(base, percent);
        if (QFontMetrics(font).horizontalAdvance(full) <= room)
            break;
    }
    if (panel->font() != font)
        panel->setFont(font);
    const QString shown = Port_Cell_Text(full, QFontMetrics(font), room);
    panel->setProperty(Full_Property, full);
    panel->setProperty(Shown_Property, shown);
    panel->setText(shown);
    panel->setToolTip(shown == full ? QString() : full);
}

// Fits the cell again when its size or font changes (a rescale).
class Refit_Filter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (fitting || (event->type() != QEvent::Resize && event->type() != QEvent::FontChange))
            return false;
        if (auto* panel = qobject_cast<Panel_Control*>(watched)) {
            if (event->type() == QEvent::FontChange)  // a new font of its own (a rescale, a language)
                panel->setProperty(Base_Font_Property, panel->font());
            Fit(panel, Port_Cell_Full_Text(panel));
        }
        return false;
    }
};

}  // namespace

QString Port_Cell_Text(const QString& text, const QFontMetrics& metrics, int room)
{
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank <= 0)
        return metrics.elidedText(text, Qt::ElideLeft, room);
    const QString state = text.mid(blank);  // with its blank
    const QString port = text.left(blank);
    const int left = room - metrics.horizontalAdvance(state);
    const QString ellipsis(QChar(0x2026));
    // The port name's middle goes first: its start and its number both stay.
    QString head = metrics.elidedText(port, Qt::ElideMiddle, left);
    if (head.isEmpty() || head == ellipsis)
        head = metrics.elidedText(port, Qt::ElideLeft, left);
    if (head.isEmpty())
        head = ellipsis;
    if (metrics.horizontalAdvance(head + state) <= room)
        return head + state;
    // Not even the state fits beside an ellipsis: the state alone, as much of it as fits.
    return metrics.elidedText(state.trimmed(), Qt::ElideRight, room);
}

QString Port_Cell_Full_Text(const Panel_Control* panel)
{
    if (!panel)
        return {};
    // Written by other means since it was last fitted: that text is the whole one.
    if (panel->text() != panel->property(Shown_Property).toString())
        return panel->text();
    return panel->property(Full_Property).toString();
}

void Show_Port_Cell(Panel_Control* panel, const QString& text)
{
    if (!panel)
        return;
    if (!panel->findChild<Refit_Filter*>(QString(), Qt::FindDirectChildrenOnly))
        panel->installEventFilter(new Refit_Filter(panel));
    Fit(panel, text);
}

bool Is_Port_Cell(const Panel_Control* panel)
{
    return panel && panel->property(Full_Property).isValid();
}
