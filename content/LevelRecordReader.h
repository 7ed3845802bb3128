// Reads and checks one level band of levels.json.
#pragma once

#include "content/DataField.h"
#include "content/GameData.h"

namespace Drovane {

// The level record's fields, its three frequency lists and its range checks, for GameData.
class LevelRecordReader {
public:
    LevelRecordReader() = delete;

    // The record at `record` (e.g. "levels[3]"); throws DataField::Invalid naming the bad field.
    static GameData::Level Read(const DataField& record);
};

}  // namespace Drovane
