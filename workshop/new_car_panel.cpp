#include "workshop/new_car_panel.h"

#include <algorithm>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "frame/key_file.h"
#include "frame/views/image_control.h"
#include "frame/work_paths.h"
#include "platform/jpeg_image.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "workshop/main_window.h"
#include "platform/state_reset.h"

int IN_Main_Width = Frame_Client_Width;
int IN_Main_Height = Frame_Client_Height;

namespace {

constexpr int Panel_Width = 800;
constexpr int Panel_Height = 200;
constexpr Qt::WindowFlags Border_Icons =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
    | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;

// Changing the border icons recreates a shown window: it is shown again.
void Set_Border_Icons(QWidget& window, bool maximize)
{
    Qt::WindowFlags flags = (window.windowFlags() & ~Border_Icons) | Border_Icons;
    if (!maximize)
        flags &= ~Qt::WindowMaximizeButtonHint;
    if (flags == window.windowFlags())
        return;
    const bool shown = window.isVisible();
    window.setWindowFlags(flags);
    if (shown)
        window.show();
}

// The panel, its picture and its buttons over the window's client area.
void Layout_Panel(TForm_ZelmarGAS& window)
{
    Panel_Control* panel = window.Frame.Panel_New_Car;
    panel->setGeometry(0, 0, window.width(), window.height());
    window.Frame.Image_New_Car->setGeometry(0, 0, panel->width(), panel->height());
    const int top = (panel->height() - 60) / 2;
    const int left = (panel->width() - 730) / 2;
    window.Frame.Button_IN_New->move(left, top);
    window.Frame.Button_IN_No_New->move(left + 380, top);
    QCheckBox* box = window.Frame.CheckBox_Show_New_Car;
    box->move(5, panel->height() - 18);
    window.Frame.Label_IN_Panel->move(box->x() + box->width() + 2, panel->height() - 18);
}

// Aligned to the client area: a window shown maximised (full screen) keeps the panel over all of it.
class Panel_Follower : public QObject {
public:
    explicit Panel_Follower(TForm_ZelmarGAS& window) : QObject(&window), window_(window)
    {
        setObjectName(QStringLiteral("New_Car_Panel_Follower"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Resize && window_.New_Car_Panel_Shown())
            Layout_Panel(window_);
        return QObject::eventFilter(watched, event);
    }

private:
    TForm_ZelmarGAS& window_;
};

}  // namespace

QImage New_Car_Logo(int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x0B, 0x3D, 0x6E));
    sky.setColorAt(1, QColor(0x1E, 0x7F, 0xB8));
    p.fillRect(image.rect(), sky);
    // A flame over a drop: gas that burns clean. It sits in the band above
    // the buttons, left of the name: the buttons take the middle 60 of the
    // panel's 200 and most of its width, and would hide it there.
    const qreal cx = height * 0.55;
    const qreal cy = height * 0.19;
    const qreal r = height * 0.12;
    QPainterPath drop;
    drop.moveTo(cx, cy - r * 1.3);
    drop.cubicTo(cx + r, cy - r * 0.2, cx + r, cy + r, cx, cy + r);
    drop.cubicTo(cx - r, cy + r, cx - r, cy - r * 0.2, cx, cy - r * 1.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xA9, 0x00));
    p.drawPath(drop);
    p.setBrush(QColor(0xFF, 0xE0, 0x66));
    p.drawEllipse(QPointF(cx, cy + r * 0.35), r * 0.45, r * 0.5);
    // Road lines below the name.
    p.setPen(QPen(QColor(255, 255, 255, 160), 3));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(height * 1.1 + i * 60, height * 0.78), QPointF(height * 1.1 + i * 60 + 36, height * 0.78));
    p.setFont(New_Car_Title_Font(height));
    p.setPen(Qt::white);
    p.drawText(New_Car_Title_Rect(width, height), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZelmarGAS"));
    return image;
}

QRectF New_Car_Title_Rect(int width, int height)
{
    // Above the buttons, which take the middle 60 of the panel's 200.
    return QRectF(height * 1.1, height * 0.03, std::max(1.0, width - height * 1.15), height * 0.3);
}

QFont New_Car_Title_Font(int height)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, height * 22 / 100));
    return font;
}

QImage New_Car_Picture(const QString& exe_name, const QString& language_dir, int width, int height)
{
    if (exe_name.compare(QLatin1String("ZelmarGAS"), Qt::CaseInsensitive) != 0) {
        QImage own;
        if (Load_JPEG_File(Find_File_Any_Case(language_dir + exe_name + QStringLiteral("_logo.jpg")), own))
            return own;
    }
    return New_Car_Logo(width, height);
}

void IN_Show_New_Car_Panel(TForm_ZelmarGAS& window)
{
    Panel_Control* panel = window.Frame.Panel_New_Car;
    // The panel covers the window's client area, not the rescaled frame.
    if (panel->parentWidget() != &window)
        panel->setParent(&window);
    window.Timer_Resize->Set_Enabled(false);
    window.setMinimumSize(Panel_Width, Panel_Height);
    Set_Border_Icons(window, false);
    window.resize(Panel_Width, Panel_Height);
    if (QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(Panel_Width / 2, Panel_Height / 2));
    }

    Image_Control* image = window.Frame.Image_New_Car;
    image->Stretch_Picture = true;
    image->Picture() = New_Car_Picture(Exe_Name, Language_Dir, Panel_Width, Panel_Height);
    image->Picture_Changed();
    for (Speed_Button* button : {window.Frame.Button_IN_New, window.Frame.Button_IN_No_New}) {
        QFont font = button->font();
        font.setPointSize(20);
        button->setFont(font);
        button->resize(350, 60);
    }
    if (!window.findChild<QObject*>(QStringLiteral("New_Car_Panel_Follower"), Qt::FindDirectChildrenOnly))
        new Panel_Follower(window);
    Layout_Panel(window);
    panel->show();
    panel->raise();
}

void IN_Hide_New_Car_Panel(TForm_ZelmarGAS& window)
{
    Panel_Control* panel = window.Frame.Panel_New_Car;
    if (panel->isHidden())
        return;
    // Back to the design size first: the panel's going lets the window rescale.
    window.setMinimumSize(Frame_Client_Width, Frame_Client_Height);
    Set_Border_Icons(window, true);
    window.resize(IN_Main_Width, IN_Main_Height);
    panel->hide();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("workshop/new_car_panel", Binding,
    IN_Main_Width, IN_Main_Height);
