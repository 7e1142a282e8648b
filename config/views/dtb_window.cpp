/*
 * Shows the car files of the configured folder as a table that can be sorted by a column, and
 * loads the one the user chooses. Showing the window or returning to it runs FormActivate, which
 * sets place, font and texts and then refills the list from the car file index; a refill may also
 * come later, when a background read ends. The Columns table ties headers, widths and car file
 * keys together by position, so filling, sorting and fitting all rely on its order. Loading checks
 * the choice, hands the configuration loader a function that makes the file current, and closes
 * the window.
 */
#include "config/views/dtb_window.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include "link/request_codes.h"
#include "frame/program_profile.h"

#include <QPointer>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "config/car_file_index.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "config/car_name.h"
#include "config/history_copies.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/views/message_popups.h"
#include "frame/settings.h"
#include "link/link_state.h"

TForm_DTB* Form_DTB = nullptr;

namespace {

// A row's position in the table is its column number in the list, so headers, texts and widths all
// follow from the order of the rows.
struct Column {
    const char* Key;      // language key of the header, or nullptr
    const char* Caption;  // design caption
    const char* Field;    // car-file key of the column, nullptr for the number
    int Width;
};

// The first column is the file's stem and has no car file key. The comments come last with width
// 0, as they are hidden and only feed the memo. The widths add up to 780, which fits the list's
// 784 pixels.
const Column Columns[DTB_Column_Count] = {
    {"Button_DTB_Car_Num", "Number", nullptr, 90},
    {"Button_DTB_Car_Model", "Model", "Car_Model", 100},
    {"Button_DTB_Car_Engine", "Engine", "Car_Engine", 60},
    {"Button_DTB_Car_Jet", "Jet", "Car_Jet", 60},
    {"Button_DTB_Save_Date", "Save date", "Date_Save", 85},
    {"Button_DTB_Mounting_Date", "Installation date", "Date_Mounting", 85},
    {"Button_DTB_User_Name", "Name", "User_Name", 110},
    {"Button_DTB_User_Phone", "Phone", "User_Phone", 80},
    {"Button_DTB_User_Address", "Address", "User_Address", 110},
    {nullptr, "Comments", "Car_Comments", 0},
};

constexpr int Window_Width = 800;
constexpr int Window_Height = 460;
constexpr int Top_Offset = 55;  // below the main window's caption and menu

class DTB_Item : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Sorting the tree calls this for pairs of rows, so the column is taken from the tree at that
    // moment. An item not yet in a tree compares by column 0.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return TForm_DTB::ListView_DTBCompare(*this, other, column) < 0;
    }
};

QChar Ascii_Upper(QChar c)
{
    // Only a to z are folded. Other letters, accented ones for example, stay as they are and are
    // ordered by their character codes.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 'a' + 'A') : c;
}

}  // namespace

const std::vector<Control_Name>& DTB_Window_Names()
{
    // Built once, on the first call, from the same control list that gives the widgets their
    // object names in the constructor.
    static const std::vector<Control_Name> names{DTB_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Compares as text, ignoring the case of a to z: "abc" comes before "ABD", and "Car" before "car1"
// because the shorter one wins when all else is equal. Digits are characters too, so "10" comes
// before "9".
int DTB_Compare_Text(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = Ascii_Upper(a[i]);
        const QChar y = Ascii_Upper(b[i]);
        if (x != y)
            return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TForm_DTB::TForm_DTB() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Form_DTB"));
    setWindowTitle(QStringLiteral("Clients database"));
    setFixedSize(Window_Width, Window_Height);

    Panel_DTB = new QFrame(this);
    Panel_DTB->setGeometry(0, 0, Window_Width, Window_Height);

    ListView_DTB = new QTreeWidget(Panel_DTB);
    ListView_DTB->setGeometry(8, 8, Window_Width - 16, 320);
    ListView_DTB->setColumnCount(DTB_Column_Count);
    ListView_DTB->setRootIsDecorated(false);
    // One line of one font per row: a workshop's thousands of rows are laid out without measuring each.
    ListView_DTB->setUniformRowHeights(true);
    ListView_DTB->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_DTB->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_DTB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_DTB->setMouseTracking(true);  // hot tracking
    ListView_DTB->header()->setSectionsClickable(true);
    ListView_DTB->header()->setStretchLastSection(false);
    QFont bold = ListView_DTB->font();
    bold.setBold(true);
    ListView_DTB->setFont(bold);
    QStringList captions;
    for (const Column& column : Columns)
        captions << QString::fromLatin1(column.Caption);
    ListView_DTB->setHeaderLabels(captions);
    for (int i = 0; i < DTB_Column_Count; ++i) {
        ListView_DTB->setColumnWidth(i, Columns[i].Width);
        if (i > 0)
            ListView_DTB->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    // The hidden column still holds each row's comments, which the selection handler reads for the
    // memo.
    ListView_DTB->setColumnHidden(DTB_Comments_Column, true);

    Label_DTB_Comments = new QLabel(QStringLiteral("Comments"), Panel_DTB);
    Label_DTB_Comments->setGeometry(8, 334, 200, 18);

    Memo_DTB_Comments = new QPlainTextEdit(Panel_DTB);
    Memo_DTB_Comments->setGeometry(8, 354, Window_Width - 16, 64);
    Memo_DTB_Comments->setReadOnly(true);
    Memo_DTB_Comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Button_DTB_Load = new QPushButton(QStringLiteral("Load"), Panel_DTB);
    Button_DTB_Load->setGeometry(Window_Width - 108, 426, 100, 26);
    // Loading stays disabled until a fill has found at least one row.
    Button_DTB_Load->setEnabled(false);

// Each control's object name is made from its member name, so renaming a member renames the object
// as well.
#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    DTB_WINDOW_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    connect(Button_DTB_Load, &QPushButton::clicked, this, [this] { Button_DTB_LoadClick(); });
    // Both the double click and the button end in Button_DTB_LoadClick, so its checks hold for
    // either way.
    connect(ListView_DTB, &QTreeWidget::itemDoubleClicked, this, [this] { ListView_DTBDblClick(); });
    connect(ListView_DTB->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView_DTBColumnClick(column); });
    connect(ListView_DTB, &QTreeWidget::itemSelectionChanged, this, [this] { ListView_DTBSelectItem(); });
}

// The list is filled here at once, and the flag then makes changeEvent skip the activation that
// comes with showing.
void TForm_DTB::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
    filled_by_show = true;
}

void TForm_DTB::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // This event comes both when the window becomes active and when it stops being so; only the
    // first is of interest.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Showing also activates; one fill is enough for both.
    if (filled_by_show) {
        // The flag is good for one activation. The next time the user returns to the window, the
        // list is filled again.
        filled_by_show = false;
        return;
    }
    FormActivate();
}

void TForm_DTB::FormActivate()
{
    if (QWidget* main = Popup_Main_Window())
        move(main->x(), main->y() + Top_Offset);
    if (Settings != nullptr) {
        QFont font = this->font();
        font.setFamily(Settings->Font_Name);
        setFont(font);
        // The list was given a bold font of its own in the constructor, so it gets a bold copy of
        // the new font explicitly.
        QFont bold = font;
        bold.setBold(true);
        ListView_DTB->setFont(bold);
    }
    // Texts go before the refill, because the column widths are fitted to the translated headers
    // as well as to the rows.
    Apply_Texts();
    Refill();
}

void TForm_DTB::Refill()
{
    // Clearing deletes the rows, so the comments of the row last chosen must go too. DTB_Found is
    // reset before filling because Fill_List can return early, and the button must then stay
    // disabled.
    ListView_DTB->clear();
    Memo_DTB_Comments->clear();
    DTB_Found = false;
    Fill_List();
    Button_DTB_Load->setEnabled(DTB_Found);
}

void TForm_DTB::Apply_Texts()
{
    // The language texts are loaded for the lookups below and released after the last one, so a
    // new lookup belongs between the two calls.
    Lang_Load();
    setWindowTitle(Lang_Lookup_Menu(QStringLiteral("Form_DTB")));
    for (int i = 0; i < DTB_Column_Count; ++i)
        if (Columns[i].Key)
            ListView_DTB->headerItem()->setText(i, Lang_Lookup(QString::fromLatin1(Columns[i].Key)));
    Label_DTB_Comments->setText(Lang_Lookup(QStringLiteral("Label_DTB_Comments")));
    Button_DTB_Load->setText(Lang_Lookup(QStringLiteral("Button_DTB_Load")));
    Lang_Release();
    Fit_Header_Texts();
}

void TForm_DTB::Fit_Header_Texts()
{
    // Each header shows its whole text and each column its entries: a column
    // too narrow takes the room from the columns that have most to spare,
    // within the list's width where it can. What a heading needs is the
    // style's measure (its font and margins, and the sort mark on the sorted
    // column), so no font cuts it.
    QHeaderView* header = ListView_DTB->header();
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The room the sort mark takes is added only to the column that carries it, which is why a
    // click on a header fits the widths again.
    const int mark = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    const int sorted = header->isSortIndicatorShown() ? header->sortIndicatorSection() : -1;
    std::array<int, DTB_Column_Count> width{};
    std::array<int, DTB_Column_Count> needed{};
    int total = 0;
    for (int i = 0; i < DTB_Column_Count; ++i) {
        width[i] = Columns[i].Width;
        // The hidden comments column has design width 0: it needs nothing, gives nothing and is
        // not resized.
        if (Columns[i].Width > 0) {
            // A character's width of air beside the margins grows with the font.
            const int heading = fm.horizontalAdvance(ListView_DTB->headerItem()->text(i)) + 2 * margin
                                + fm.averageCharWidth() + (i == sorted ? mark : 0);
            // The cast is needed because QTreeView makes this method protected, while its base
            // class has it public.
            const int entries = static_cast<const QAbstractItemView*>(ListView_DTB)->sizeHintForColumn(i);
            needed[i] = std::max(heading, entries);
        }
        width[i] = std::max(width[i], needed[i]);
        total += width[i];
    }
    int design = 0;
    for (const Column& c : Columns)
        design += c.Width;
    // Each turn takes one pixel from the column with most to spare, the leftmost on a tie. With 10
    // pixels too many and two columns having 20 and 12 to spare, the first gives 8, then each
    // gives 1, leaving 11 and 11.
    for (int excess = total - design; excess > 0; --excess) {
        int giver = -1;
        for (int i = 0; i < DTB_Column_Count; ++i)
            if (width[i] - needed[i] > 0 && (giver < 0 || width[i] - needed[i] > width[giver] - needed[giver]))
                giver = i;
        // No column can give more without cutting its own text, so the total stays wider than the
        // design.
        if (giver < 0)
            break;
        --width[giver];
    }
    for (int i = 0; i < DTB_Column_Count; ++i)
        if (Columns[i].Width > 0)
            ListView_DTB->setColumnWidth(i, width[i]);
}

void TForm_DTB::Fill_List()
{
    if (Settings == nullptr)
        return;
    // A large folder read for the first time is read in the background: the
    // list fills once it is, if the window is still open.
    const auto* files = Car_Files_Indexed(Settings->CFG_File_Path, QStringLiteral("clients"), [window = QPointer(this)] {
        if (window && window->isVisible())
            window->Refill();
    });
    // Until the files are read the list stays empty and DTB_Found false; the callback above then
    // starts a new refill. The guarded pointer lets that callback outlive the window.
    if (files == nullptr)
        return;
    // Made whole before they join the list: one insertion, not one per row.
    std::array<int, DTB_Column_Count> field{};
    // The places of the fields are looked up once per fill, not once per row. Counting starts at 1
    // because column 0 has no key.
    for (int i = 1; i < DTB_Column_Count; ++i)
        field[i] = Car_Index_Field(QString::fromLatin1(Columns[i].Field));
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(files->size()));
    for (const Car_File_Entry* entry : *files) {
        // An entry whose file has not been read has no values to show and is left out.
        if (!entry->Read)
            continue;
        QStringList texts{entry->Stem};
        // A key the index does not know gives an empty text, so the columns after it keep their
        // places.
        for (int i = 1; i < DTB_Column_Count; ++i)
            texts << (field[i] >= 0 ? entry->Values[static_cast<std::size_t>(field[i])] : QString());
        // The item is made without a parent; the tree takes ownership when the rows are added
        // below.
        auto* item = new DTB_Item(texts);
        for (int i = 1; i < DTB_Column_Count; ++i)
            item->setTextAlignment(i, Qt::AlignCenter);
        rows << item;
    }
    DTB_Found = !rows.isEmpty();
    ListView_DTB->addTopLevelItems(rows);
    // The widths are fitted again because the entries, not just the headers, now count.
    Fit_Header_Texts();
}

int TForm_DTB::ListView_DTBCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column)
{
    return DTB_Compare_Text(a.text(column), b.text(column));
}

void TForm_DTB::ListView_DTBColumnClick(int column)
{
    if (column < 0 || column >= DTB_Column_Count)
        return;
    DTB_Sort_Column = column;
    // A click always sorts upwards; clicking the same header again does not reverse the order.
    ListView_DTB->sortItems(column, Qt::AscendingOrder);
    Fit_Header_Texts();  // the sort mark moved
}

void TForm_DTB::ListView_DTBSelectItem()
{
    const QTreeWidgetItem* item = ListView_DTB->currentItem();
    // An item can stay current after its selection is removed, so being current is not enough.
    if (item == nullptr || !item->isSelected()) {
        Memo_DTB_Comments->clear();
        return;
    }
    // The row holds the comments in the car file's form, and they are converted for reading only
    // here, when a row is chosen.
    Memo_DTB_Comments->setPlainText(Car_Comments_From_File(item->text(DTB_Comments_Column)));
}

void TForm_DTB::ListView_DTBDblClick()
{
    Button_DTB_LoadClick();
}

void TForm_DTB::Button_DTB_LoadClick()
{
    const QTreeWidgetItem* item = ListView_DTB->currentItem();
    if (item == nullptr || !item->isSelected() || Settings == nullptr)
        return;  // nothing chosen: nothing to load
    // Before the file is made the chosen one: a run's results go to the file it started with.
    if (Car_File_Load_Refused())
        return;
    const QString name = item->text(0) + QStringLiteral(".cfg");
    const QString folder = Settings->CFG_File_Path;
    QString message;
    // The name is checked with its extension. If it is refused, the user is told why and the
    // window stays open for another choice.
    if (!Car_File_Name_Valid(name, &message)) {
        Car_File_Tell(message);
        return;
    }
    // Connected, the chosen car's file becomes the current one when the load runs.
    const auto name_the_file = [folder, name] {
        if (Settings == nullptr)
            return false;
        // With this profile option Split_History_Path takes over the naming, and its result is
        // passed on; otherwise the settings and the load path are set here.
        if (Current_Profile().DTB_Load_Splits_History)
            return Split_History_Path(folder, name);
        Settings->CFG_File_Name = name;
        CFG_Load_Path = Join_Path(folder, name);
        return true;
    };
    // With an ECU connected the load is queued, so the current file does not change at the moment
    // of the click; without one it is started directly.
    if (ECU_Connected)
        Configuration_Queue_Load(name_the_file);
    else
        Configuration_Load_Chosen(name_the_file);
    // The window closes without waiting for the outcome of the load.
    close();
}
