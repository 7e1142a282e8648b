#pragma once
// The Configuration page's help panel: the section list on the left chooses
// which group of settings is shown (one at a time), and the text below the
// group explains the control under the mouse. The firmware decides the list:
// the basic order of 16 sections or the extended order of 17 (the RPM
// dependent manifold pressure and the second influence set in place of the
// single influence section).

#include <QChar>
#include <QString>
#include <array>
#include <vector>

class QLabel;

// Help panel state. CFG_Help_Order holds CFG_Help_Count topic numbers in
// display order; CFG_Help_Pos is the current topic's place in it (1-based).
extern std::array<int, 17> CFG_Help_Order;
extern int CFG_Help_Count;
extern int CFG_Help_Topic;
extern int CFG_Help_Pos;
// Thousandths of the list panel's design size (233 x 450).
extern int CFG_Help_Scale_Width;
extern int CFG_Help_Scale_Height;

// Back to the extended order with section 4 chosen, as at start.
void CFG_Help_Reset();

void CFG_Help_Set_Basic();
void CFG_Help_Set_Extended();
// Captions from the language, every section hidden and its group centred,
// then the order's sections listed and the first one chosen.
void CFG_Help_Show();
// The section list's captions from the language alone (a window's activation).
void CFG_Help_Captions();
void CFG_Help_Select_Topic(int topic);
// Section 14 shows the RPM-dependence grid (when the firmware has it) over the
// section list. Leaving it (its way-back button, another page) chooses the
// section chosen before it again, so the list is what the user comes back to.
inline constexpr int CFG_Help_Grid_Topic = 14;
void CFG_Help_Leave_Grid();
// 'U' the section before the current one, 'D' the one after it.
void CFG_Help_Key(QChar key);
void CFG_Help_Show_Label(QLabel* label);
void CFG_Help_Show_Text(const QString& text);
void CFG_Help_Unmark();

// The highlight of a label under the mouse.
inline constexpr int CFG_Help_Mark_Red = 255;
inline constexpr int CFG_Help_Mark_Green = 198;
inline constexpr int CFG_Help_Mark_Blue = 0;
bool CFG_Help_Marked(const QLabel* label);

// Sections by number 1..18: the language key of the list caption (topics 14
// and 15 add " 1" and " 2" to the influence caption) and the two orders.
struct CFG_Help_Topic_Entry {
    int Topic;
    const char* Caption_Key;
    const char* Caption_Suffix;
};
const std::vector<CFG_Help_Topic_Entry>& CFG_Help_Topics();
const std::vector<int>& CFG_Help_Basic_Order();
const std::vector<int>& CFG_Help_Extended_Order();
// The controls shown and hidden with a section besides its group box.
std::vector<const char*> CFG_Help_Topic_Buttons(int topic);

// Hover help, one row per explanation. A row with a Label shows that label's
// hint and highlights it; a row without shows the hint of the control it is
// named after. Every control in Handler and Also runs the row; Extra are
// labels highlighted with it.
struct CFG_Hover_Row {
    const char* Handler;
    const char* Label;
    std::vector<const char*> Also = {};
    std::vector<const char*> Extra = {};
};
const std::vector<CFG_Hover_Row>& CFG_Hover_Rows();
// The row that a control runs, or nullptr.
const CFG_Hover_Row* CFG_Hover_Row_Of(const QString& control);
// Runs the control's row; false when the control has none.
bool CFG_Help_Hover(const QString& control);
// The car and owner edits explain themselves on focus and every key too.
const std::vector<const char*>& CFG_Help_Typed_Edits();
// Every label the hover help can highlight.
std::vector<QString> CFG_Help_Markable_Labels();

// Section-label and picture clicks, hover help and the typed edits' focus
// and keys on the running program's controls; the help state starts afresh.
void Bind_Configuration_Help();
