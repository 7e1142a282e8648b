#pragma once
// The car files of the configuration folder as the search and the clients
// database see them: each file's name and its car and owner strings. A
// workshop keeps thousands of cars, so a file is read once and again only
// when it changed (its stamp moved, or the stamp was first seen so recently
// that a second change could have kept it, which also holds for a file dated
// ahead of the clock); a look asks the folder for its names and each file for
// its stamp, nothing more. When many files must be read they are read off the
// GUI thread by a pool of the index's own (the password store keeps
// another), so that the link goes on polling meanwhile; the looks waiting for
// them take them as read.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "platform/regular_file.h"

// Car_Search_Keys() in order, then Car_Comments.
inline constexpr int Car_Index_Fields = 9;
inline constexpr int Car_Index_Comments = 8;

struct Car_File_Entry {
    QString Name;       // as the folder lists it
    QString Stem;       // the name without its extension
    bool Read = false;  // a car file could be read from it
    std::array<bool, Car_Index_Fields> Has{};         // the key is in the file
    std::array<QString, Car_Index_Fields> Values{};  // its value, as Key_Find gives it
    std::array<QString, Car_Index_Fields> Upper{};   // the value upper-cased, for the search

    // How this version of the file was told apart.
    bool Has_Stamp = false;
    File_Stamp Stamp;
    qint64 Read_At_Ms = 0;
    qint64 First_Seen_Ms = 0;  // when a read first saw this stamp
    bool Settled = false;      // no change since could have kept the stamp
};

// The field of a car-file key (its place in Values), or -1 for a key not indexed.
int Car_Index_Field(const QString& key);

// The folder's car files: "*.cfg" files in any letter case, by name ignoring
// case (as a Windows folder lists them). Null while many files are read in the
// background: ready then runs on this thread once they are (a look for the
// same folder answers at once after that). A ready step under the same tag
// replaces the earlier one. The list holds until the next look.
const std::vector<const Car_File_Entry*>* Car_Files_Indexed(const QString& folder, const QString& tag,
                                                          std::function<void()> ready);
// The entry of a file of the last look, or null.
const Car_File_Entry* Car_File_Indexed(const QString& name);

// Whether the file's strings could match the search text: a car or owner
// string, or the name without its extension, beginning with it in any letter
// case (wanted: the text upper-cased). Every file that Find_Test_Car_File
// takes, as long as the entry is fresh.
bool Car_File_Entry_Matches(const Car_File_Entry& entry, const QString& text, const QString& wanted);

// How many files are read on the spot at most (more go to the background), and
// how long a change may keep a file's stamp (file systems with two-second times).
struct Car_File_Index_Tuning {
    int Read_On_Spot_Max = 200;
    int Settle_Ms = 2000;
    int Files_Per_Job = 500;
};
extern Car_File_Index_Tuning Car_File_Index_Tune;

// Files read by the index since the program started, on the spot and in the background.
int Car_File_Index_Reads();
// Forgets every file; a background read still running is dropped.
void Car_File_Index_Clear();
