/*
 * Packs the RPM-dependence grid into a byte image and moves it to and from the ECU in chunks, as
 * numbered steps and conditions of a link script. A write needs Is_Changed first, which packs
 * RPM_Grid into RPM_Depend_Block; Send_Size then rewinds, and Next_Chunk and Send_Chunk take turns
 * until condition 209 holds. A read needs Take_Size first; chunk requests and answers then fill
 * the same block, and Unpack makes a new RPM_Grid of it. Both directions share the block and its
 * position, so they must not be interleaved.
 */
#include "config/rpm_depend_image.h"

#include <algorithm>
#include <cstring>

#include "record/config_file_state.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/request_codes.h"
#include "link/request_builders.h"
#include "link/script_actions.h"
#include "platform/state_reset.h"
#include "record/ecu_image.h"

// After a read this holds the image without the two size bytes, after a pack the image with them,
// so an offset means different things in the two directions.
std::array<std::uint8_t, RPM_Depend_Image_Max> RPM_Depend_Block{};
int RPM_Depend_Block_Size = 0;
int RPM_Depend_Block_Pos = 0;

namespace {

constexpr std::uint8_t Cmd_Send_Size = '.';
constexpr std::uint8_t Cmd_Ask_Size = '/';
constexpr std::uint8_t Cmd_Send_Chunk = '6';
constexpr std::uint8_t Cmd_Ask_Chunk = '7';
constexpr int Short_Answer = 3;
constexpr int Size_Answer = 5;
constexpr std::uint16_t No_Speed = 0xFFFF;
// The slowest period; FFFF reads as no speed.
constexpr std::uint16_t Period_Max = 0xFFFE;
// Code and speed are reciprocal: 3000 rpm is code 30000000 / 3000 = 10000, and a higher code is a
// lower speed.
constexpr long Period_Per_RPM = 30000000L;
// 8000 rpm; shorter periods read as it.
constexpr int Fastest_Code = static_cast<int>(Period_Per_RPM / RPM_Depend_Col_Max);

// The size of the grid being read; the grid keeps its own until it is unpacked.
int Read_Cols = 0;
int Read_Rows = 0;
// The size answer was one the grid cannot take: no chunk is read, nothing unpacked.
bool Read_Refused = false;

void Put_Word(std::vector<std::uint8_t>& out, std::uint16_t w, bool high_first)
{
    const auto hi = static_cast<std::uint8_t>(w >> 8);
    const auto lo = static_cast<std::uint8_t>(w & 0xFF);
    out.push_back(high_first ? hi : lo);
    out.push_back(high_first ? lo : hi);
}

template <typename Encode>
int Raw_Or(const std::vector<std::optional<RPM_Depend_Read_Value>>& kept, std::size_t i, const QString& text,
           Encode encode)
{
    // Going through the text can change a value: code 7000 shows as 4285 rpm, which encodes to
    // 7001. While the text is the one read, the raw value wins; an empty or shorter kept list
    // falls through to encode.
    if (i < kept.size() && kept[i] && kept[i]->Text == text)
        return kept[i]->Raw;
    return encode(text);
}

int Remaining()
{
    return std::max(RPM_Depend_Block_Size - RPM_Depend_Block_Pos, 0);
}

// Action 68.
void Next_Chunk()
{
    const int rest = Remaining();
    // Three bytes go around the payload. The largest written image, 364 bytes, is announced as
    // five times 67 and once 47; with nothing left this is 3, which Send_Chunk takes as nothing to
    // send.
    Block_Quantity = static_cast<std::uint8_t>(std::min(rest, RPM_Depend_Chunk_Max) + 3);
}

// Action 69.
void Send_Size()
{
    // The position stays at 0 after the size goes out, so the first chunk carries the two size
    // bytes again.
    RPM_Depend_Block_Pos = 0;
    // A write that gives the ECU back what it held leaves nothing to save.
    if (!(Give_Back_Write && Transmit_Busy))
        CFG_Unsaved = true;
    Send_Data_2(Cmd_Send_Size, RPM_Depend_Block[0], RPM_Depend_Block[1], Short_Answer);
}

// Action 70.
void Request_Size()
{
    Send_Data_2(Cmd_Ask_Size, Cmd_Ask_Size, Cmd_Ask_Size, Size_Answer);
}

// Action 71.
void Send_Chunk()
{
    const int n = std::min({Block_Quantity - 3, Remaining(), RPM_Depend_Chunk_Max});
    if (n <= 0)
        return;
    Sending_Buf[0] = Sent_Buf[0];
    Sending_Buf[1] = Cmd_Send_Chunk;
    std::memcpy(Sending_Buf + 2, RPM_Depend_Block.data() + RPM_Depend_Block_Pos, static_cast<std::size_t>(n));
    // The position moves on when the chunk is handed over, not when it is answered, so running
    // this step again sends the bytes that follow, not the same ones.
    RPM_Depend_Block_Pos += n;
    Sending_Quantity = static_cast<std::uint8_t>(n + 3);
    Receiv_Quantity = Short_Answer;
    Send_Frame();
}

// Action 72: nothing goes out when nothing is to be read.
void Request_Chunk()
{
    const int k = std::min(Remaining(), RPM_Depend_Chunk_Max);
    if (Read_Refused || k <= 0)
        return;
    Send_Data_2(Cmd_Ask_Chunk, static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k), k + 3);
}

// Action 73.
void Take_Size()
{
    Read_Cols = Receiv_Buf[2];
    Read_Rows = Receiv_Buf[3];
    Read_Refused = !RPM_Depend_Size_Valid(Read_Cols, Read_Rows);
    // A refused size leaves 0 here, so condition 209 holds at once and a loop waiting for it ends.
    RPM_Depend_Block_Size = Read_Refused ? 0 : RPM_Depend_Image_Size(Read_Cols, Read_Rows);
    RPM_Depend_Block_Pos = 0;
}

// Action 74: only the answer to a chunk request.
void Take_Chunk()
{
    if (Read_Refused || Sent_Buf[1] != Cmd_Ask_Chunk)
        return;
    // Bounded by the block's capacity, not by the size answered, so an overlong answer cannot
    // write past the array.
    const int n = std::min(Receiv_Quantity - 3, RPM_Depend_Image_Max - RPM_Depend_Block_Pos);
    if (n <= 0)
        return;
    std::memcpy(RPM_Depend_Block.data() + RPM_Depend_Block_Pos, Receiv_Buf + 2, static_cast<std::size_t>(n));
    RPM_Depend_Block_Pos += n;
}

// Action 75.
void Unpack()
{
    // A read that ended short leaves the grid as it was. Read_Cols is cleared after unpacking, so
    // a second run without a new size answer does nothing.
    if (Read_Refused || Read_Cols == 0 || RPM_Depend_Block_Pos < RPM_Depend_Block_Size)
        return;
    RPM_Grid = RPM_Depend_Unpack_Image(RPM_Depend_Block.data(), Read_Cols, Read_Rows, RPM_Depend_High_First());
    RPM_Depend_Cols = static_cast<std::uint8_t>(Read_Cols);
    RPM_Depend_Rows = static_cast<std::uint8_t>(Read_Rows);
    Read_Cols = Read_Rows = 0;
    RPM_Depend_View_Get().Grid_Built();
    RPM_Depend_Drop_Aside();
    RPM_Depend_Hold();
}

// Condition 210: the image packed anew; true when any byte differs from the last image.
bool Is_Changed()
{
    if (!RPM_Depend_Size_Valid(RPM_Grid.Cols, RPM_Grid.Rows))
        return false;
    const std::vector<std::uint8_t> image = RPM_Depend_Pack_Image(RPM_Grid, RPM_Depend_High_First());
    RPM_Depend_Block_Size = static_cast<int>(image.size());
    RPM_Depend_Block_Pos = 0;
    bool changed = false;
    // The loop goes on past the first difference because it also replaces the old image. The size
    // bytes come first, so two written images of different sizes differ there.
    for (std::size_t i = 0; i < image.size(); ++i) {
        changed = changed || RPM_Depend_Block[i] != image[i];
        RPM_Depend_Block[i] = image[i];
    }
    // Written when changed: the ECU holds this grid once the write's end confirms it.
    RPM_Depend_Hold();
    ECU_Image_Sent(ECU_Part_Grid);
    ECU_Image_Going(ECU_Part_Grid);
    return changed;
}

}  // namespace

int RPM_Depend_Image_Size(int cols, int rows)
{
    return cols * rows + 2 * cols + rows;
}

std::uint8_t RPM_Depend_Cell_Byte(int hundredths)
{
    if (hundredths <= 0)
        return 0;
    // Truncates: 1.50 gives 150 * 128 / 100 = 192, and 2.00 gives 256, which is held at 255.
    const long b = static_cast<long>(hundredths) * 128 / 100;
    return b > 255 ? 0xFF : static_cast<std::uint8_t>(b);
}

// Byte 4 gives (400 + 127) / 128 = 4, shown as 0.04, yet 0.04 packs to 5; such a byte survives a
// rewrite through its kept raw value.
int RPM_Depend_Cell_Of_Byte(std::uint8_t byte)
{
    // The smallest hundredths that pack to the byte where one does: the pack
    // truncates, and one hundredth is more than one byte step.
    return (byte * 100 + 127) / 128;
}

std::uint16_t RPM_Depend_Period_Code(int rpm)
{
    if (rpm <= 0)
        return No_Speed;
    // Speeds of 1 to 457 rpm are too slow for the range and become 0xFFFE, which reads back as
    // 457.
    return static_cast<std::uint16_t>(std::min<long>(Period_Per_RPM / rpm, Period_Max));
}

int RPM_Depend_RPM_Of_Code(std::uint16_t code)
{
    if (code == 0 || code == No_Speed)
        return 0;
    return static_cast<int>(Period_Per_RPM / std::max<int>(code, Fastest_Code));
}

std::vector<std::uint8_t> RPM_Depend_Pack_Image(const RPM_Depend_Grid& g, bool high_first)
{
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(2 + RPM_Depend_Image_Size(g.Cols, g.Rows)));
    out.push_back(static_cast<std::uint8_t>(g.Cols));
    out.push_back(static_cast<std::uint8_t>(g.Rows));
    for (std::size_t i = 0; i < g.Col_Headers.size(); ++i) {
        const int code = Raw_Or(g.Col_Read, i, g.Col_Headers[i], [](const QString& t) {
            return RPM_Depend_Period_Code(RPM_Depend_Parse(t, 0).value_or(0));
        });
        Put_Word(out, static_cast<std::uint16_t>(code), high_first);
    }
    for (std::size_t i = 0; i < g.Row_Headers.size(); ++i)
        out.push_back(static_cast<std::uint8_t>(Raw_Or(g.Row_Read, i, g.Row_Headers[i], [](const QString& t) {
            return std::clamp(RPM_Depend_Parse(t, 1).value_or(0), 0, RPM_Depend_Row_Max);
        })));
    for (std::size_t i = 0; i < g.Cells.size(); ++i)
        out.push_back(static_cast<std::uint8_t>(Raw_Or(g.Cell_Read, i, g.Cells[i], [](const QString& t) {
            // A cell text that does not parse packs as factor 1.00, byte 128, while a header that
            // does not parse counts as 0.
            return RPM_Depend_Cell_Byte(RPM_Depend_Parse(t, 2).value_or(RPM_Depend_Cell_One));
        })));
    return out;
}

// One pointer walks column headers, row headers and cells in wire order, so the loops must keep
// that order; no length is passed or checked.
RPM_Depend_Grid RPM_Depend_Unpack_Image(const std::uint8_t* image, int cols, int rows, bool high_first)
{
    RPM_Depend_Grid g;
    g.Cols = cols;
    g.Rows = rows;
    const std::uint8_t* p = image;
    auto keep = [](std::vector<QString>& texts, std::vector<std::optional<RPM_Depend_Read_Value>>& read,
                   const QString& text, int raw) {
        texts.push_back(text);
        read.push_back(RPM_Depend_Read_Value{text, raw});
    };
    for (int i = 0; i < cols; ++i, p += 2) {
        const auto code = static_cast<std::uint16_t>(high_first ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
        keep(g.Col_Headers, g.Col_Read, RPM_Depend_Fixed_Text(RPM_Depend_RPM_Of_Code(code), 0), code);
    }
    for (int j = 0; j < rows; ++j, ++p)
        keep(g.Row_Headers, g.Row_Read, RPM_Depend_Fixed_Text(*p, 1), *p);
    for (int k = 0; k < cols * rows; ++k, ++p)
        keep(g.Cells, g.Cell_Read, RPM_Depend_Fixed_Text(RPM_Depend_Cell_Of_Byte(*p), 2), *p);
    return g;
}

bool RPM_Depend_High_First()
{
    return ECU_Version < 400;
}

void Register_RPM_Depend_Script()
{
    Register_Script_Action(68, Next_Chunk);
    Register_Script_Action(69, Send_Size);
    Register_Script_Action(70, Request_Size);
    Register_Script_Action(71, Send_Chunk);
    Register_Script_Action(72, Request_Chunk);
    Register_Script_Action(73, Take_Size);
    Register_Script_Action(74, Take_Chunk);
    Register_Script_Action(75, Unpack);
    Register_Script_Condition(209, [] { return RPM_Depend_Block_Pos >= RPM_Depend_Block_Size; });
    Register_Script_Condition(210, Is_Changed);
    // Forgets a size left from an earlier read, so Unpack does nothing until Take_Size has run.
    Read_Refused = false;
    Read_Cols = Read_Rows = 0;
}

void Unregister_RPM_Depend_Script()
{
    for (std::int32_t a = 68; a <= 75; ++a)
        Register_Script_Action(a, {});
    Register_Script_Condition(209, {});
    Register_Script_Condition(210, {});
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/rpm_depend_image", Unit,
    RPM_Depend_Block, RPM_Depend_Block_Size, RPM_Depend_Block_Pos, Read_Cols, Read_Rows, Read_Refused);
