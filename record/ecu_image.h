#pragma once
// What this ECU holds: one image, of one ECU. Each part (the configuration's
// ECU fields, the curve with its idle point, each injection factor, the grid,
// the configuration's identifier) says whether it is known, and the image
// says which ECU it is of. A part is set only by a read of it or by a write
// of it to that ECU, never from the record or a car file; every part is
// forgotten when another ECU is identified.
//
// A write's parts go into the image as it is queued, so that a further write
// builds on them, but stay unconfirmed until the ECU answers the frame that
// carries the last of them. A write broken off (the link lost, a chain cut
// by a poll, a block refused) leaves every part still unconfirmed unknown:
// the ECU may hold either value until the part is read again, and that read
// owes the car file a save. A save takes only confirmed parts
// (ECU_Image_Confirmed_Only).
//
// Every give-back, Cancel, run snapshot and the installer's save after a
// write takes a copy (ECU_Image_Copy): a part the copy does not know is never
// sent (the one give-back builder, config/give_back.h), and a copy is given
// back only while the ECU it is of still answers (ECU_Image_Answering). The record (record/configuration_record.h, the curve)
// stays what the windows show and edit.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "record/calibration_curve.h"
#include "record/change_notice.h"
#include "record/configuration_record.h"

struct Read_Bytes_Held;

inline constexpr int ECU_Image_Factor_Count = 6;

// Who answered: the name, date and version it gives, and its work counters
// (minutes), which only grow while it is the same ECU.
struct ECU_Image_Identity {
    QString Name;
    QString Date;
    QString Version;
    int Work_Gas = 0;
    int Work_Petrol = 0;
};

struct ECU_Image {
    // Which ECU the image is of: 0 before any identification; a new number
    // each time another ECU is identified.
    std::uint64_t ECU = 0;
    ECU_Image_Identity Identity;

    bool Configuration_Known = false;
    // The ECU fields as the ECU holds them; the other fields are the record's
    // when the image took them, and never sent from here.
    Configuration_Class Configuration;

    bool Curve_Known = false;
    std::array<std::int32_t, CLB_Points_Max> Petrol{};
    std::array<std::int32_t, CLB_Points_Max> Gas{};
    std::uint8_t Idle = 0;

    std::array<bool, ECU_Image_Factor_Count> Factor_Known{};
    std::array<std::uint8_t, ECU_Image_Factor_Count> Factors{};

    bool Car_ID_Known = false;
    std::int32_t Car_ID = 0;

    bool Car_Name_Known = false;
    QString Car_Name;

    // The RPM-dependence grid, kept by its owner (config/rpm_depend); null
    // while not known.
    std::shared_ptr<const void> Grid;

    // In a copy: the bytes read kept at the copy (record/read_bytes.h).
    std::shared_ptr<const Read_Bytes_Held> Bytes;

    // The parts (ECU_Image_Part bits) a write put in that the ECU has not yet
    // confirmed; known still, as a later write builds on them.
    unsigned Unconfirmed = 0;

    bool Factors_Known() const;
    bool Any_Factor_Known() const;
};

// The parts of what an ECU holds, as a set: those a write took in and the
// link confirms one at a time, those a run writes, and those a read after a
// lost link brought again.
enum ECU_Image_Part : unsigned {
    ECU_Part_Configuration = 1u << 0,
    ECU_Part_Curve = 1u << 1,
    ECU_Part_Car_ID = 1u << 2,
    ECU_Part_Grid = 1u << 3,
    // Factor k is ECU_Part_Factor << k.
    ECU_Part_Factor = 1u << 4,
    ECU_Part_Factors = ((1u << ECU_Image_Factor_Count) - 1) << 4,
    ECU_Part_Car_Name = 1u << (4 + ECU_Image_Factor_Count),
};
using ECU_Parts = unsigned;

// The one image.
const ECU_Image& ECU_Held();
// A copy to give back, cancel to or save from later, with the bytes read now.
ECU_Image ECU_Image_Copy();
// The ECU the copy is of is the one the program knows now: no other ECU was
// identified since the copy, and the copy is of an identified ECU or of none
// (the same program session without an identification, as in an offline run).
// After a lost link that is not yet the same car: a give-back asks
// ECU_Image_Answering.
bool ECU_Image_Same_ECU(const ECU_Image& copy);

// Which ECU answers for a copy to give back. An ECU of the same name, date
// and version, its counters not gone back, may still be another (two of one
// batch): after a lost link a copy is Unread until the reads after the
// return have ended, then Same where each part read
// again is as the ECU held it when the link went (the car's identifier, and
// every part a read had brought: a value a write took in is compared by no
// read, as its display may round it), else Other, and from then on the image
// is of another ECU, as at another identification. A run's own confirmed
// writes are part of what the ECU held, so a run that wrote the identifier
// is still given its ECU back.
enum class ECU_Answering { Same, Unread, Other };
ECU_Answering ECU_Image_Answering(const ECU_Image& copy);
// The link went: what answers next is read again before a copy goes back.
void ECU_Image_Link_Lost();
// A read brought these parts (of the ECU answering).
void ECU_Image_Read(ECU_Parts parts);
// The reads after a connection have ended.
void ECU_Image_Reads_Ended();

// An identification: true when it is another ECU than the image's, and then
// every part is forgotten and the image is of the new ECU. The same ECU
// (name, date and version alike, counters not gone back) keeps its image.
bool ECU_Image_Identified(const ECU_Image_Identity& id);
// Every part forgotten, of no ECU (a reset of the record).
void ECU_Image_Forget();
// Raised when an identification finds another ECU than the image's (after
// the image forgot the last one's parts): a copy held for a give-back is of
// an ECU that no longer answers.
Change_Notice& ECU_Image_Other_ECU_Notice();

// The parts as a read or a write sets them. A take is confirmed: a write's
// take is followed by ECU_Image_Sent.
void ECU_Image_Take_Configuration(const Configuration_Class& c);
// One or more ECU fields of a single-parameter read or write, changed by
// change on the image's configuration; nothing while it is not known (a
// field alone does not make the rest known).
void ECU_Image_Take_Configuration_Fields(const std::function<void(Configuration_Class&)>& change);
void ECU_Image_Take_Curve(const std::array<std::int32_t, CLB_Points_Max>& petrol,
                          const std::array<std::int32_t, CLB_Points_Max>& gas, std::uint8_t idle);
void ECU_Image_Take_Factors(const std::array<std::uint8_t, ECU_Image_Factor_Count>& factors, int first = 0,
                            int count = ECU_Image_Factor_Count);
void ECU_Image_Take_Car_ID(std::int32_t id);
void ECU_Image_Take_Car_Name(const QString& name);
void ECU_Image_Take_Grid(std::shared_ptr<const void> grid);

unsigned ECU_Image_Factor_Parts(int first, int count);

// A write took the parts in: unconfirmed until the frame carrying them is
// answered.
void ECU_Image_Sent(unsigned parts);
// The first frame carrying the parts went out (later frames of the same write
// change nothing); a part taken in again after it stays unconfirmed at its
// answer, for the frame that carries the newer value.
void ECU_Image_Going(unsigned parts);
// The ECU answered the last frame carrying the parts: those still as they
// went are confirmed.
void ECU_Image_Answered(unsigned parts);
// The write was broken off: every unconfirmed part is unknown.
void ECU_Image_Write_Broken();
// The copy with every part it holds unconfirmed unknown: what a save may take.
ECU_Image ECU_Image_Confirmed_Only(ECU_Image copy);

// The record with every ECU field and the identifier as the copy holds them;
// a main window's change on its way (record/configuration_record.h) is the
// ECU's to hold and stays. The car and owner strings stay the record's.
// Nothing where the copy does not know the configuration or the identifier:
// the record's would go as the ECU's.
std::optional<Configuration_Class> ECU_Configuration_Over(const Configuration_Class& record, const ECU_Image& copy);
