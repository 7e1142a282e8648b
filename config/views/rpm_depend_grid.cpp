#include "config/views/rpm_depend_grid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "config/param_change.h"
#include "config/rpm_depend.h"
#include "config/rpm_depend_image.h"
#include "config/rpm_depend_keys.h"
#include "config/views/cfg_help_panel.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "frame/user_message.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/reply_ticks.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"

namespace {

using Kind = RPM_Depend_Edit_Kind;

constexpr int Gas_Mode = 4;
constexpr int Header_Group = 214;
constexpr int Font_Start = 8;
constexpr int Corner_Font_Min = 5;
const QColor Colour_One{255, 255, 255};
const QColor Colour_Changed{255, 176, 176};
const QColor Colour_Selected{166, 202, 240};
const QColor Colour_Live_Gas{0, 255, 0};
const QColor Colour_Live_Petrol{255, 255, 0};
const QColor Colour_Trail_Gas{215, 255, 215};
const QColor Colour_Trail_Petrol{255, 255, 204};

// Timer_CFG_RPM_Tail of the window that carries the grid: the trail fades
// while the grid is shown.
QPointer<TTimer> Tail;

bool Is_One(const QString& text)
{
    return text == QLatin1String("1.00") || text == QLatin1String("1,00");
}

class Cell_Painter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QRect r = option.rect.adjusted(1, 1, -2, -2);
        p->fillRect(r, RPM_Depend_Cell_Colour(index.column(), index.row(), selected));
        p->setPen(Qt::black);
        p->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
    }
};

// The grid's state on the page: its header buttons, the edit in progress.
class Grid_Page : public QObject, public RPM_Depend_View {
public:
    explicit Grid_Page(Cfg_View& v) : v_(v)
    {
        QTableWidget* g = v_.Grid_RPM;
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setFrameShape(QFrame::NoFrame);  // cells exactly under their header buttons
        g->setItemDelegate(new Cell_Painter(g));
        g->setSelectionMode(QAbstractItemView::ContiguousSelection);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
        connect(g, &QTableWidget::currentCellChanged, this, [this](int row, int col) { Select_Cell(col, row); });
        if (QLineEdit* e = v_.Edit_CFG_Depend) {
            e->setReadOnly(true);
            e->installEventFilter(this);
            connect(e, &QLineEdit::textChanged, this, [this](const QString& t) { Check_Text(t); });
        }
        if (Up_Down* u = v_.UpDown_CFG_Grid_RPM_Cols)
            u->OnClick = [this, u](Up_Down_Button) { Size_Click(u->Position(), RPM_Depend_Rows); };
        if (Up_Down* u = v_.UpDown_CFG_Grid_RPM_Rows)
            u->OnClick = [this, u](Up_Down_Button) { Size_Click(RPM_Depend_Cols, u->Position()); };
        if (Speed_Button* b = v_.Button_CFG_Depend_Back)
            b->OnClick = [] { CFG_Help_Leave_Grid(); };
    }

    ~Grid_Page() override
    {
        if (Up_Down* u = v_.UpDown_CFG_Grid_RPM_Cols)
            u->OnClick = nullptr;
        if (Up_Down* u = v_.UpDown_CFG_Grid_RPM_Rows)
            u->OnClick = nullptr;
        if (Speed_Button* b = v_.Button_CFG_Depend_Back)
            b->OnClick = nullptr;
        Free_Headers();
    }

    // ---- RPM_Depend_View ----

    void Grid_Built() override
    {
        End_Edit();
        Free_Headers();
        const RPM_Depend_Grid& m = RPM_Grid;
        QTableWidget* g = v_.Grid_RPM;
        {
            const QSignalBlocker block(g);
            g->clearSelection();
            g->setColumnCount(m.Cols);
            g->setRowCount(m.Rows);
        }
        Set_Position(v_.UpDown_CFG_Grid_RPM_Cols, m.Cols);
        Set_Position(v_.UpDown_CFG_Grid_RPM_Rows, m.Rows);
        for (int i = 1; i <= m.Cols; ++i)
            col_buttons_.push_back(Make_Header(QStringLiteral("RPM_Col_%1").arg(i), i, true));
        for (int i = 1; i <= m.Rows; ++i)
            row_buttons_.push_back(Make_Header(QStringLiteral("RPM_Row_%1").arg(i), i, false));
        corner_ = new Panel_Control(v_.Panel_CFG_Depend);
        corner_->setObjectName(QStringLiteral("Panel_CFG_Grid_RPM"));
        corner_->setAlignment(Qt::AlignCenter);
        corner_->show();
        Grid_Repaint();
        Layout();
        Fit_Font();
    }

    void Grid_Repaint() override
    {
        const RPM_Depend_Grid& m = RPM_Grid;
        QTableWidget* g = v_.Grid_RPM;
        if (g->columnCount() != m.Cols || g->rowCount() != m.Rows)
            return;
        const QSignalBlocker block(g);
        for (int c = 0; c < m.Cols; ++c)
            for (int r = 0; r < m.Rows; ++r) {
                QTableWidgetItem* item = g->item(r, c);
                if (!item) {
                    item = new QTableWidgetItem;
                    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                    g->setItem(r, c, item);
                }
                if (item->text() != m.Cell(c, r))
                    item->setText(m.Cell(c, r));
            }
        for (std::size_t i = 0; i < col_buttons_.size() && i < m.Col_Headers.size(); ++i)
            col_buttons_[i]->setText(m.Col_Headers[i]);
        for (std::size_t i = 0; i < row_buttons_.size() && i < m.Row_Headers.size(); ++i)
            row_buttons_[i]->setText(m.Row_Headers[i]);
        g->viewport()->update();
    }

    void Free_Headers() override
    {
        End_Edit();
        for (Speed_Button* b : col_buttons_)
            delete b;
        for (Speed_Button* b : row_buttons_)
            delete b;
        delete corner_;
        col_buttons_.clear();
        row_buttons_.clear();
        corner_ = nullptr;
    }

    // ---- hooks ----

    void Show(bool on)
    {
        if (TTimer* t = Tail_Timer())
            t->Set_Enabled(on);
        if (QLineEdit* e = v_.Edit_CFG_Depend)
            e->setReadOnly(true);
        Show_Control(v_.Panel_CFG_Depend, on);
        Show_Control(v_.Edit_CFG_Depend, on);
        Show_Control(v_.Label_CFG_Depend, on);
        Show_Control(v_.Button_CFG_Depend_Back, on);
        const bool sizes = on && !RPM_Depend_Small;
        for (QWidget* w : std::initializer_list<QWidget*>{v_.Label_CFG_Grid_RPM_Cols, v_.Edit_CFG_Grid_RPM_Cols,
                                                         v_.UpDown_CFG_Grid_RPM_Cols, v_.Label_CFG_Grid_RPM_Rows,
                                                         v_.Edit_CFG_Grid_RPM_Rows, v_.UpDown_CFG_Grid_RPM_Rows})
            Show_Control(w, sizes);
        End_Edit();
        if (on) {
            // Headers freed by a firmware without the grid come back with it.
            if (col_buttons_.empty() && RPM_Grid.Cols > 0)
                Grid_Built();
            v_.Panel_CFG_Depend->raise();
            Layout();
        } else {
            active_ = false;
        }
    }

    bool Shown() const { return v_.Panel_CFG_Depend && v_.Panel_CFG_Depend->isVisible(); }

    void Layout()
    {
        if (row_buttons_.empty() || !v_.Panel_CFG_Depend)
            return;
        QWidget* panel = v_.Panel_CFG_Depend;
        if (v_.Panel_CFG_Options_List && v_.Panel_CFG_Options) {
            const int left = v_.Panel_CFG_Options_List->x();
            const int span = v_.Panel_CFG_Options->geometry().right() + 1 - left;
            panel->setGeometry(left + span * 10 / 100, v_.Panel_CFG_Options->y(), span * 90 / 100,
                               v_.Panel_CFG_Options_List->height());
        }
        const int cols = static_cast<int>(col_buttons_.size());
        const int rows = static_cast<int>(row_buttons_.size());
        const int h = std::max(panel->height() / (rows + 2), 2);
        const int w = std::max(panel->width() / (cols + 2), 2);
        const int top = (panel->height() - ((rows + 1) * h + h / 2)) / 2;
        const int left = (panel->width() - ((cols + 1) * w + w / 2)) / 2;
        QTableWidget* g = v_.Grid_RPM;
        g->setGeometry(left + w + w / 2, top + h + h / 2, cols * w, rows * h);
        // A section takes its grid line in: w and h apart, as the header buttons,
        // whatever the (hidden) headers' fonts would ask for after a rescale.
        for (QHeaderView* header : {g->horizontalHeader(), g->verticalHeader()})
            header->setMinimumSectionSize(1);
        g->horizontalHeader()->setDefaultSectionSize(w);
        g->verticalHeader()->setDefaultSectionSize(h);
        for (int i = 0; i < cols; ++i)
            col_buttons_[static_cast<std::size_t>(i)]->setGeometry((i + 1) * w + left, top, w, h);
        for (int i = 0; i < rows; ++i)
            row_buttons_[static_cast<std::size_t>(i)]->setGeometry(left, (i + 1) * h + top, w, h);
        if (corner_)
            corner_->setGeometry(left, top, w, h);
    }

    void Show_Work_Point()
    {
        RPM_Depend_Work_Point(RPM_Current, Petrol_Time_Avg);
        v_.Grid_RPM->viewport()->update();
    }

    void Fade_Trail()
    {
        if (RPM_Depend_Fade_Trail())
            v_.Grid_RPM->viewport()->update();
    }

    // The selection the grid shows, as the painter asks for it.
    bool Active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QTableWidget* g = v_.Grid_RPM;
        if (watched == g->viewport()) {
            if (event->type() == QEvent::MouseButtonPress)
                End_Edit();
            else if (event->type() == QEvent::MouseButtonRelease)
                QMetaObject::invokeMethod(this, [this] { Edit_Cells(); }, Qt::QueuedConnection);
        } else if (watched == g && event->type() == QEvent::KeyPress) {
            return Grid_Key(static_cast<QKeyEvent*>(event)->key());
        } else if (watched == v_.Edit_CFG_Depend) {
            if (event->type() == QEvent::KeyPress) {
                const bool used = Edit_Key(static_cast<QKeyEvent*>(event)->key());
                if (Current_Profile().Grid_Keys_Reach_Main_Window)
                    Last_Page_Index = Frame_Host_Get().Active_Page();
                return used;
            }
            if (event->type() == QEvent::MouseButtonPress && kind_ == Kind::None) {
                v_.Edit_CFG_Depend->setReadOnly(true);
                g->setFocus();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Speed_Button* Make_Header(const QString& name, int n, bool col)
    {
        auto* b = new Speed_Button(v_.Panel_CFG_Depend);
        b->setObjectName(name);
        b->setProperty("Tag", n);
        b->Set_Group_Index(Header_Group);
        b->Set_Allow_All_Up(true);
        QFont f = b->font();
        f.setPointSize(Font_Start);
        f.setBold(true);
        b->setFont(f);
        b->OnClick = [this, b, n, col] {
            header_index_ = n;
            if (n == 0)
                return;
            if (b->Down())
                Edit_Header(col ? Kind::Col_Header : Kind::Row_Header, n);
            else
                v_.Grid_RPM->setFocus();
        };
        b->show();
        return b;
    }

    void Fit_Font()
    {
        if (!corner_)
            return;
        const QString probe = QStringLiteral("8000");
        QFont f = corner_->font();
        int size = Font_Start;
        auto metrics = [&](int s) {
            f.setPointSize(s);
            return QFontMetrics(f);
        };
        while (size < 72 && metrics(size).height() < corner_->height() - 6)
            ++size;
        --size;
        while (size >= Font_Start && metrics(size).horizontalAdvance(probe) > corner_->width() - 6)
            --size;
        size = std::max(size, 1);
        f.setPointSize(size);
        for (Speed_Button* b : col_buttons_)
            b->setFont(QFont(f.family(), size, QFont::Bold));
        for (Speed_Button* b : row_buttons_)
            b->setFont(QFont(f.family(), size, QFont::Bold));
        v_.Grid_RPM->setFont(f);
        // The corner's caption is wider than the "8000" the size was found for:
        // it gets a smaller font of its own rather than being cut.
        const QString caption = QStringLiteral("ms\\RPM");
        const int room = corner_->contentsRect().width() - 2;
        int corner_size = size;
        while (corner_size > Corner_Font_Min && metrics(corner_size).horizontalAdvance(caption) > room)
            --corner_size;
        f.setPointSize(corner_size);
        corner_->setFont(f);
        corner_->setText(caption);
    }

    TTimer* Tail_Timer() const { return Tail; }

    Speed_Button* Header(Kind kind, int n) const
    {
        const auto& list = kind == Kind::Col_Header ? col_buttons_ : row_buttons_;
        return n >= 1 && n <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n - 1)] : nullptr;
    }

    void Release_Headers()
    {
        for (Speed_Button* b : col_buttons_)
            b->Set_Down(false);
        for (Speed_Button* b : row_buttons_)
            b->Set_Down(false);
    }

    void End_Edit()
    {
        kind_ = Kind::None;
        if (QLineEdit* e = v_.Edit_CFG_Depend)
            e->setReadOnly(true);
    }

    void Begin(Kind kind, const QString& text, const QColor& colour)
    {
        kind_ = kind;
        range_ = RPM_Depend_Edit_Range(kind, header_index_);
        const int d = RPM_Depend_Decimals(kind);
        if (QLabel* l = v_.Label_CFG_Depend) {
            Set_Text(l, RPM_Depend_Fixed_Text(range_.Low, d) + QStringLiteral(" .. ")
                            + RPM_Depend_Fixed_Text(range_.High, d));
            Set_Palette_Colour(l, QPalette::WindowText, colour);
        }
        active_ = true;
        previous_ = text;
        if (QLineEdit* e = v_.Edit_CFG_Depend) {
            e->setReadOnly(false);
            Set_Text(e, text);
            e->setFocus();
        }
    }

    void Edit_Header(Kind kind, int n)
    {
        End_Edit();
        header_index_ = n;
        const auto& texts = kind == Kind::Col_Header ? RPM_Grid.Col_Headers : RPM_Grid.Row_Headers;
        const QString text = n >= 1 && n <= static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(n - 1)]
                                                                           : QString();
        Begin(kind, text, kind == Kind::Col_Header ? QColor(Qt::blue) : QColor(128, 128, 0));
    }

    void Edit_Cells()
    {
        const QTableWidget* g = v_.Grid_RPM;
        const QList<QTableWidgetSelectionRange> ranges = g->selectedRanges();
        if (ranges.isEmpty()) {
            if (g->currentRow() < 0)
                return;
            selection_ = QRect(QPoint(g->currentColumn(), g->currentRow()), QSize(1, 1));
        } else {
            QRect r;
            for (const auto& s : ranges)
                r |= QRect(QPoint(s.leftColumn(), s.topRow()), QPoint(s.rightColumn(), s.bottomRow()));
            selection_ = r;
        }
        if (Speed_Button* b = Header(Kind::Col_Header, header_index_))
            b->Set_Down(false);
        if (Speed_Button* b = Header(Kind::Row_Header, header_index_))
            b->Set_Down(false);
        const int c = selection_.left();
        const int r = selection_.top();
        Begin(Kind::Cells, RPM_Grid.Inside(c, r) ? RPM_Grid.Cell(c, r) : QString(), QColor(Qt::red));
    }

    void Select_Cell(int c, int r)
    {
        End_Edit();
        if (RPM_Grid.Inside(c, r) && v_.Edit_CFG_Depend)
            Set_Text(v_.Edit_CFG_Depend, RPM_Grid.Cell(c, r).trimmed());
    }

    // A text on its way to a value: nothing yet (the old value deleted) or
    // only the decimal separator. Enter stores nothing from it.
    static bool Being_Typed(const QString& text)
    {
        const QString t = text.trimmed();
        return t.isEmpty() || t == QLatin1String(".") || t == QLatin1String(",");
    }

    void Check_Text(const QString& text)
    {
        if (kind_ == Kind::None)
            return;
        if (Being_Typed(text) || RPM_Depend_Text_Acceptable(text, kind_))
            previous_ = text;
        else if (QLineEdit* e = v_.Edit_CFG_Depend)
            Set_Text(e, previous_);
    }

    void Apply(int step)
    {
        QLineEdit* e = v_.Edit_CFG_Depend;
        const int d = RPM_Depend_Decimals(kind_);
        const std::optional<int> parsed = RPM_Depend_Parse(e->text(), d);
        if (!parsed)
            return;
        // Enter on a header as it stands keeps it: a value read from the ECU
        // (2499 rpm) would otherwise be rounded down and send other bytes.
        if (step == 0 && Header_Value() == parsed)
            return;
        // A typed value outside the range is refused, not moved to its end;
        // the arrows stop at the ends.
        const int low = std::min(range_.Low, range_.High);
        const int high = std::max(range_.Low, range_.High);
        if (step == 0 && (*parsed < low || *parsed > high)) {
            Tell_User({false,
                       Lang_Text(QStringLiteral("Msg_Value_Outside_Range"))
                           .arg(e->text().trimmed(), RPM_Depend_Fixed_Text(low, d), RPM_Depend_Fixed_Text(high, d)),
                       1});
            return;
        }
        const int value = RPM_Depend_Apply_Value(kind_, *parsed + step * RPM_Depend_Step(kind_), range_);
        const QString text = RPM_Depend_Fixed_Text(value, d);
        previous_ = text;
        Set_Text(e, text);
        if (kind_ == Kind::Col_Header || kind_ == Kind::Row_Header) {
            auto& texts = kind_ == Kind::Col_Header ? RPM_Grid.Col_Headers : RPM_Grid.Row_Headers;
            if (header_index_ >= 1 && header_index_ <= static_cast<int>(texts.size()))
                texts[static_cast<std::size_t>(header_index_ - 1)] = text;
        } else if (kind_ == Kind::Cells) {
            for (int c = selection_.left(); c <= selection_.right(); ++c)
                for (int r = selection_.top(); r <= selection_.bottom(); ++r)
                    if (RPM_Grid.Inside(c, r))
                        RPM_Grid.Cell(c, r) = text;
        }
        Grid_Repaint();
        Parameter_Changed(Cmd_RPM_Depend_Write);
    }

    // The value of the header being edited, or nothing outside a header edit.
    std::optional<int> Header_Value() const
    {
        if (kind_ != Kind::Col_Header && kind_ != Kind::Row_Header)
            return std::nullopt;
        const auto& texts = kind_ == Kind::Col_Header ? RPM_Grid.Col_Headers : RPM_Grid.Row_Headers;
        if (header_index_ < 1 || header_index_ > static_cast<int>(texts.size()))
            return std::nullopt;
        return RPM_Depend_Parse(texts[static_cast<std::size_t>(header_index_ - 1)], RPM_Depend_Decimals(kind_));
    }

    void Toggle_Maximised()
    {
        if (!Current_Profile().Grid_Keys_Reach_Main_Window)
            return;
        if (QWidget* root = Main_Controls_Root()) {
            QWidget* w = root->window();
            if (w->isMaximized())
                w->showNormal();
            else
                w->showMaximized();
        }
    }

    // Enter in the grid or after an edit: a cell edit of the selection, the grid keeps the keys.
    void Restart_Cell_Edit()
    {
        End_Edit();
        Edit_Cells();
        v_.Grid_RPM->setFocus();
    }

    bool Edit_Key(int key)
    {
        if (kind_ == Kind::None && key != Qt::Key_F)
            return false;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            Release_Headers();
            if (key != Qt::Key_Escape)
                Apply(0);
            Restart_Cell_Edit();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            Apply(key == Qt::Key_Up ? 1 : -1);
            return true;
        case Qt::Key_F:
            Toggle_Maximised();
            return true;
        default:
            return false;
        }
    }

    bool Grid_Key(int key)
    {
        const bool page_key = key >= Qt::Key_F1 && key <= Qt::Key_F8;
        if ((page_key || key == Qt::Key_F10) && Current_Profile().Main_Window_Takes_Function_Keys)
            return true;
        if (page_key) {
            Frame_Host_Get().Show_Function_Key_Page(key - Qt::Key_F1 + 1);
            return true;
        }
        if (key == Qt::Key_F10) {
            if (QWidget* root = Main_Controls_Root())
                root->window()->close();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Restart_Cell_Edit();
            return true;
        }
        if (key == Qt::Key_F) {
            Toggle_Maximised();
            return true;
        }
        return false;
    }

    void Size_Click(int cols, int rows)
    {
        RPM_Depend_Build(cols, rows);
    }

    Cfg_View& v_;
    std::vector<Speed_Button*> col_buttons_;
    std::vector<Speed_Button*> row_buttons_;
    Panel_Control* corner_ = nullptr;
    Kind kind_ = Kind::None;
    int header_index_ = 0;
    RPM_Depend_Range range_;
    QRect selection_;
    QString previous_;
    bool active_ = false;
};

std::unique_ptr<Grid_Page> Page;
// The live work point after every answer, while the grid shows.
Reply_Tick_List::Registration Work_Point_Tick;

}  // namespace

TTimer* Create_CFG_RPM_Tail_Timer(QObject* owner)
{
    auto* timer = new TTimer(owner);
    timer->setObjectName(QStringLiteral("Timer_CFG_RPM_Tail"));
    timer->Set_Interval(500);
    timer->OnTimer = [] {
        if (Page)
            Page->Fade_Trail();
    };
    Tail = timer;
    return timer;
}

QColor RPM_Depend_Cell_Colour(int c, int r, bool selected)
{
    const bool gas = Work_Mode == Gas_Mode;
    QColor colour = RPM_Grid.Inside(c, r) && Is_One(RPM_Grid.Cell(c, r)) ? Colour_One : Colour_Changed;
    if (selected)
        colour = Colour_Selected;
    if (RPM_Depend_In_Trail(c, r))
        colour = gas ? Colour_Trail_Gas : Colour_Trail_Petrol;
    if (RPM_Depend_Live.Col == c + 1 && RPM_Depend_Live.Row == r + 1)
        colour = gas ? Colour_Live_Gas : Colour_Live_Petrol;
    return colour;
}

void Bind_RPM_Depend_Grid(bool on)
{
    View_Step_Table& h = View_Steps;
    if (!on || !View_CFG || !View_CFG->Grid_RPM || !View_CFG->Panel_CFG_Depend) {
        Work_Point_Tick.Reset();
        h.RPM_Depend_Layout = nullptr;
        h.RPM_Depend_Show = nullptr;
        h.RPM_Depend_Shown = nullptr;
        Unregister_RPM_Depend_Script();
        Set_RPM_Depend_View(nullptr);
        Page.reset();
        return;
    }
    Page = std::make_unique<Grid_Page>(*View_CFG);
    Grid_Page* p = Page.get();
    Set_RPM_Depend_View(p);
    Register_RPM_Depend_Script();
    h.RPM_Depend_Show = [p](bool shown) { p->Show(shown); };
    h.RPM_Depend_Shown = [p] { return p->Shown(); };
    h.RPM_Depend_Layout = [p] { p->Layout(); };
    Work_Point_Tick = Register_Reply_Tick(QStringLiteral("RPM-dependence grid"), [p] {
        if (p->Shown())
            p->Show_Work_Point();
    });
}
