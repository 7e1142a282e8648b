#include "record/ecu_image.h"

#include <algorithm>
#include <utility>

#include "platform/state_reset.h"
#include "record/read_bytes.h"

namespace {

ECU_Image Image;
// The number the next other ECU gets.
std::uint64_t Next_ECU = 1;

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
    Forget_Read_Bytes();
}

void ECU_Image_Take_Configuration(const Configuration_Class& c)
{
    Image.Configuration = c;
    Image.Configuration_Known = true;
}

Configuration_Class& ECU_Image_Configuration_For_Update()
{
    return Image.Configuration;
}

void ECU_Image_Take_Curve(const std::array<std::int32_t, CLB_Points_Max>& petrol,
                          const std::array<std::int32_t, CLB_Points_Max>& gas, std::uint8_t idle)
{
    Image.Petrol = petrol;
    Image.Gas = gas;
    Image.Idle = idle;
    Image.Curve_Known = true;
}

void ECU_Image_Take_Factors(const std::array<std::uint8_t, ECU_Image_Factor_Count>& factors, int first, int count)
{
    for (int i = std::max(first, 0); i < std::min(first + count, ECU_Image_Factor_Count); ++i) {
        const auto k = static_cast<std::size_t>(i);
        Image.Factors[k] = factors[k];
        Image.Factor_Known[k] = true;
    }
}

void ECU_Image_Take_Car_ID(std::int32_t id)
{
    Image.Car_ID = id;
    Image.Car_ID_Known = true;
}

void ECU_Image_Take_Grid(std::shared_ptr<const void> grid)
{
    Image.Grid = std::move(grid);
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
ZELMAR_STATE_START_VALUES("record/ecu_image", Unit, Image, Next_ECU);
