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
// Links lost while an ECU was known; the last one whose ECU was read again
// and found the same; the parts read since the last, and whether the reads
// after it have ended.
std::uint64_t Links_Lost = 0;
std::uint64_t Link_Confirmed = 0;
ECU_Parts Read_Since_Lost = 0;
bool Reads_Ended = false;
// What the ECU held when the link went (confirmed parts only), and the parts
// of it a read after the return is compared with: those a read brought, and
// the identifier, which a write sends exactly. A value a write took in is
// the record's as it was sent, which a read decodes to within its display
// only, so it is not compared.
ECU_Image At_Lost;
ECU_Parts Compared_At_Lost = 0;
// Parts whose value in the image a write put there, not read since.
ECU_Parts Written = 0;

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

const QString& ECU_Car_Name = Image.Car_Name;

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

namespace {

// The parts given, as the image holds them now, are as the ECU held them when
// the link went.
bool Read_Matches(ECU_Parts parts)
{
    const ECU_Image& was = At_Lost;
    if ((parts & ECU_Part_Car_ID) && Image.Car_ID != was.Car_ID)
        return false;
    if ((parts & ECU_Part_Car_Name) && Image.Car_Name != was.Car_Name)
        return false;
    if (parts & ECU_Part_Configuration) {
        bool same = true;
        Configuration_For_Each_ECU_Field_Numbered(
            [&](int, auto field) { same = same && Image.Configuration.*field == was.Configuration.*field; });
        if (!same)
            return false;
    }
    if ((parts & ECU_Part_Curve) && (Image.Petrol != was.Petrol || Image.Gas != was.Gas || Image.Idle != was.Idle))
        return false;
    for (int k = 0; k < ECU_Image_Factor_Count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if ((parts & (ECU_Part_Factor << k)) && Image.Factor_Known[i] && Image.Factors[i] != was.Factors[i])
            return false;
    }
    return true;
}

// The ECU answering is not the one the image was of: another, as at an
// identification, keeping what the reads of it brought.
void Another_Behind_The_Same_Identity()
{
    ECU_Image kept = Image;
    // The bytes are the new ECU's, read through.
    const std::shared_ptr<const Read_Bytes_Held> bytes = Read_Bytes_Hold();
    ECU_Image_Forget();
    Read_Bytes_Put_Back(bytes);
    if (Read_Since_Lost & ECU_Part_Configuration) {
        Image.Configuration = kept.Configuration;
        Image.Configuration_Known = kept.Configuration_Known;
    }
    if (Read_Since_Lost & ECU_Part_Curve) {
        Image.Petrol = kept.Petrol;
        Image.Gas = kept.Gas;
        Image.Idle = kept.Idle;
        Image.Curve_Known = kept.Curve_Known;
    }
    if (Read_Since_Lost & ECU_Part_Factors) {
        Image.Factors = kept.Factors;
        Image.Factor_Known = kept.Factor_Known;
    }
    if (Read_Since_Lost & ECU_Part_Grid)
        Image.Grid = kept.Grid;
    if (Read_Since_Lost & ECU_Part_Car_ID) {
        Image.Car_ID = kept.Car_ID;
        Image.Car_ID_Known = kept.Car_ID_Known;
    }
    if (Read_Since_Lost & ECU_Part_Car_Name) {
        Image.Car_Name = kept.Car_Name;
        Image.Car_Name_Known = kept.Car_Name_Known;
    }
    Image.Identity = kept.Identity;
    Image.ECU = Next_ECU++;
    Link_Confirmed = Links_Lost;
    ECU_Image_Other_ECU_Notice().Raise();
}

bool Unconfirmed_Return()
{
    return Link_Confirmed != Links_Lost && Image.ECU != 0;
}

// Once the reads after the return have ended (a block alone is not the whole
// configuration): the same ECU where every part compared that they brought is
// as it was, else another. Where nothing is comparable (a firmware without
// the car's identifier or name, nothing read before the link went, a run that
// wrote every other part) the identity it gave is all that tells it apart,
// at once.
void Decide_When_Read_Through()
{
    if (!Unconfirmed_Return() || (!Reads_Ended && Compared_At_Lost != 0))
        return;
    if (Read_Matches(Compared_At_Lost & Read_Since_Lost))
        Link_Confirmed = Links_Lost;
    else
        Another_Behind_The_Same_Identity();
}

}  // namespace

ECU_Answering ECU_Image_Answering(const ECU_Image& copy)
{
    Decide_When_Read_Through();
    if (copy.ECU != Image.ECU)
        return ECU_Answering::Other;
    return Unconfirmed_Return() ? ECU_Answering::Unread : ECU_Answering::Same;
}

void ECU_Image_Link_Lost()
{
    if (Image.ECU == 0)
        return;
    // A second loss before the ECU was read through compares with what it
    // held at the first.
    if (!Unconfirmed_Return()) {
        At_Lost = ECU_Image_Confirmed_Only(Image);
        const ECU_Parts read_known = ~Written;
        Compared_At_Lost = 0;
        if (At_Lost.Car_ID_Known)
            Compared_At_Lost |= ECU_Part_Car_ID;
        if (At_Lost.Car_Name_Known)
            Compared_At_Lost |= ECU_Part_Car_Name & read_known;
        if (At_Lost.Configuration_Known)
            Compared_At_Lost |= ECU_Part_Configuration & read_known;
        if (At_Lost.Curve_Known)
            Compared_At_Lost |= ECU_Part_Curve & read_known;
        for (int k = 0; k < ECU_Image_Factor_Count; ++k)
            if (At_Lost.Factor_Known[static_cast<std::size_t>(k)])
                Compared_At_Lost |= (ECU_Part_Factor << k) & read_known;
    }
    ++Links_Lost;
    Read_Since_Lost = 0;
    Reads_Ended = false;
}

void ECU_Image_Read(ECU_Parts parts)
{
    Written &= ~parts;
    if (Unconfirmed_Return())
        Read_Since_Lost |= parts;
}

void ECU_Image_Reads_Ended()
{
    Reads_Ended = true;
    Decide_When_Read_Through();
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
    // No copy is of this one: nothing waits for a read of it.
    Link_Confirmed = Links_Lost;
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
    Written = 0;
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

void ECU_Image_Take_Car_Name(const QString& name)
{
    Image.Car_Name = name;
    Image.Car_Name_Known = true;
    // A read says so next (ECU_Image_Read).
    Written |= ECU_Part_Car_Name;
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
    Written |= parts;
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

std::optional<Configuration_Class> ECU_Configuration_Over(const Configuration_Class& record, const ECU_Image& copy)
{
    if (!copy.Configuration_Known)
        return std::nullopt;
    Configuration_Class ecu = record;
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (!Configuration_Main_Field(i))
            ecu.*field = copy.Configuration.*field;
    });
    if (copy.Car_ID_Known)
        ecu.Car_ID = copy.Car_ID;
    return ecu;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/ecu_image", Unit, Image, Next_ECU, Sent_Count, Going_Count, Lost, Links_Lost,
                          Link_Confirmed, Read_Since_Lost, Reads_Ended, At_Lost, Compared_At_Lost,
                          Written);
