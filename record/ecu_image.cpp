#include "record/ecu_image.h"

#include <algorithm>
#include <utility>

#include "platform/state_reset.h"
#include "record/config_file_state.h"
#include "record/read_bytes.h"

namespace {

ECU_Image Image;
// The number the next other ECU gets.
std::uint64_t Next_ECU = 1;

// Per part bit: how often a write took it in, and the count its first frame
// on the line went out with (0: none on the line).
constexpr int Part_Bits = 4 + ECU_Image_Factor_Count;
std::array<std::uint64_t, Part_Bits> Sent_Count{};
std::array<std::uint64_t, Part_Bits> Going_Count{};
// Parts a broken write left unknown, not yet read again: their read owes the
// car file a save.
unsigned Lost = 0;

template <typename F>
void For_Each_Bit(unsigned parts, F f)
{
    for (int b = 0; b < Part_Bits; ++b)
        if (parts & (1u << b))
            f(static_cast<std::size_t>(b));
}

// A part taken as the ECU holds it: by a read, or by a write that ECU_Image_Sent marks next.
void Taken(unsigned parts)
{
    Image.Unconfirmed &= ~parts;
    For_Each_Bit(parts, [](std::size_t b) { Going_Count[b] = 0; });
    if (Lost & parts) {
        Lost &= ~parts;
        CFG_Unsaved = true;
    }
}

void Forget_Parts(ECU_Image& image, unsigned parts)
{
    if (parts & ECU_Part_Configuration)
        image.Configuration_Known = false;
    if (parts & ECU_Part_Curve)
        image.Curve_Known = false;
    if (parts & ECU_Part_Car_ID)
        image.Car_ID_Known = false;
    if (parts & ECU_Part_Grid)
        image.Grid.reset();
    for (int k = 0; k < ECU_Image_Factor_Count; ++k)
        if (parts & (ECU_Part_Factor << k))
            image.Factor_Known[static_cast<std::size_t>(k)] = false;
    image.Unconfirmed &= ~parts;
}

bool Same_Identity(const ECU_Image_Identity& known, const ECU_Image_Identity& now)
{
    return known.Name == now.Name && known.Date == now.Date && known.Version == now.Version &&
           now.Work_Gas >= known.Work_Gas && now.Work_Petrol >= known.Work_Petrol;
}

}  // namespace

bool ECU_Image::Factors_Known() const
{
    return std::all_of(Factor_Known.begin(), Factor_Known.end(), [](bool k) { return k; });
}

bool ECU_Image::Any_Factor_Known() const
{
    return std::any_of(Factor_Known.begin(), Factor_Known.end(), [](bool k) { return k; });
}

const ECU_Image& ECU_Held()
{
    return Image;
}

ECU_Image ECU_Image_Copy()
{
    ECU_Image copy = Image;
    copy.Bytes = Read_Bytes_Hold();
    return copy;
}

bool ECU_Image_Same_ECU(const ECU_Image& copy)
{
    return copy.ECU == Image.ECU;
}

bool ECU_Image_Identified(const ECU_Image_Identity& id)
{
    if (Image.ECU != 0 && Same_Identity(Image.Identity, id)) {
        Image.Identity = id;
        return false;
    }
    // The session's first identification keeps what was taken before it
    // (nothing, but for a test that holds values without a link).
    const bool other = Image.ECU != 0;
    if (other)
        ECU_Image_Forget();
    Image.ECU = Next_ECU++;
    Image.Identity = id;
    if (other)
        ECU_Image_Other_ECU_Notice().Raise();
    return other;
}

Change_Notice& ECU_Image_Other_ECU_Notice()
{
    static Change_Notice notice;
    return notice;
}

void ECU_Image_Forget()
{
    const std::uint64_t ecu = Image.ECU;
    Image = ECU_Image{};
    Image.ECU = ecu;
    Sent_Count = {};
    Going_Count = {};
    Lost = 0;
    Forget_Read_Bytes();
}

void ECU_Image_Take_Configuration(const Configuration_Class& c)
{
    Image.Configuration = c;
    Image.Configuration_Known = true;
    Taken(ECU_Part_Configuration);
}

void ECU_Image_Take_Configuration_Fields(const std::function<void(Configuration_Class&)>& change)
{
    if (Image.Configuration_Known)
        change(Image.Configuration);
}

void ECU_Image_Take_Curve(const std::array<std::int32_t, CLB_Points_Max>& petrol,
                          const std::array<std::int32_t, CLB_Points_Max>& gas, std::uint8_t idle)
{
    Image.Petrol = petrol;
    Image.Gas = gas;
    Image.Idle = idle;
    Image.Curve_Known = true;
    Taken(ECU_Part_Curve);
}

void ECU_Image_Take_Factors(const std::array<std::uint8_t, ECU_Image_Factor_Count>& factors, int first, int count)
{
    for (int i = std::max(first, 0); i < std::min(first + count, ECU_Image_Factor_Count); ++i) {
        const auto k = static_cast<std::size_t>(i);
        Image.Factors[k] = factors[k];
        Image.Factor_Known[k] = true;
    }
    Taken(ECU_Image_Factor_Parts(first, count));
}

void ECU_Image_Take_Car_ID(std::int32_t id)
{
    Image.Car_ID = id;
    Image.Car_ID_Known = true;
    Taken(ECU_Part_Car_ID);
}

void ECU_Image_Take_Grid(std::shared_ptr<const void> grid)
{
    Image.Grid = std::move(grid);
    Taken(ECU_Part_Grid);
}

unsigned ECU_Image_Factor_Parts(int first, int count)
{
    unsigned parts = 0;
    for (int k = std::max(first, 0); k < std::min(first + count, ECU_Image_Factor_Count); ++k)
        parts |= ECU_Part_Factor << k;
    return parts;
}

void ECU_Image_Sent(unsigned parts)
{
    Image.Unconfirmed |= parts;
    For_Each_Bit(parts, [](std::size_t b) { ++Sent_Count[b]; });
}

void ECU_Image_Going(unsigned parts)
{
    For_Each_Bit(parts & Image.Unconfirmed, [](std::size_t b) {
        if (Going_Count[b] == 0)
            Going_Count[b] = Sent_Count[b];
    });
}

void ECU_Image_Answered(unsigned parts)
{
    For_Each_Bit(parts, [](std::size_t b) {
        if (Going_Count[b] != 0 && Going_Count[b] == Sent_Count[b])
            Image.Unconfirmed &= ~(1u << b);
        Going_Count[b] = 0;
    });
}

void ECU_Image_Write_Broken()
{
    Lost |= Image.Unconfirmed;
    Forget_Parts(Image, Image.Unconfirmed);
    Going_Count = {};
}

ECU_Image ECU_Image_Confirmed_Only(ECU_Image copy)
{
    Forget_Parts(copy, copy.Unconfirmed);
    return copy;
}

Configuration_Class ECU_Configuration_Over(const Configuration_Class& record, const ECU_Image& copy)
{
    Configuration_Class ecu = record;
    if (copy.Configuration_Known)
        Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
            if (!Configuration_Main_Field(i))
                ecu.*field = copy.Configuration.*field;
        });
    if (copy.Car_ID_Known && copy.Car_ID != 0)
        ecu.Car_ID = copy.Car_ID;
    return ecu;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/ecu_image", Unit, Image, Next_ECU, Sent_Count, Going_Count, Lost);
