// Storage of one platform's plan.
#include "core/PlatformParams.h"

namespace Drovane {

// The flag is stored on its own: setting it leaves the deviation and the three lists as they were,
// so a reader has to test it before applying them.
bool PlatformParams::IsEmptyPlatform() const { return isEmptyPlatform; }
void PlatformParams::SetEmptyPlatform(bool value) { isEmptyPlatform = value; }
bool PlatformParams::IsLastPlatform() const { return isLastPlatform; }
void PlatformParams::SetLastPlatform(bool value) { isLastPlatform = value; }
int PlatformParams::HorizontalDeviation() const { return horizontalDeviation; }
void PlatformParams::SetHorizontalDeviation(int value) { horizontalDeviation = value; }
int PlatformParams::GroundAmount() const { return groundAmount; }
void PlatformParams::SetGroundAmount(int value) { groundAmount = value; }
float PlatformParams::DisableGroundFrequency() const { return disableGroundFrequency; }
void PlatformParams::SetDisableGroundFrequency(float value) { disableGroundFrequency = value; }
int PlatformParams::MinPointAmount() const { return minPointAmount; }
void PlatformParams::SetMinPointAmount(int value) { minPointAmount = value; }
// Neither setter compares the two bounds, so the caller keeps the minimum below this excluded
// maximum: 0 and 5 allow the values 0 to 4.
int PlatformParams::MaxPointAmount() const { return maxPointAmount; }
void PlatformParams::SetMaxPointAmount(int value) { maxPointAmount = value; }

// nullptr (no list set) differs from a pointer to an empty vector, so test the pointer before
// looping over it.
const std::vector<ObstacleConfiguration>* PlatformParams::ListObstacleConfiguration() const {
    return listObstacleConfiguration;
}
// Only the address is kept, so moving or destroying the LevelConfiguration that owns the vector
// leaves this pointer dangling.
void PlatformParams::SetListObstacleConfiguration(const std::vector<ObstacleConfiguration>* list) {
    listObstacleConfiguration = list;
}
const std::vector<BoosterConfiguration>* PlatformParams::ListBoosterConfiguration() const {
    return listBoosterConfiguration;
}
void PlatformParams::SetListBoosterConfiguration(const std::vector<BoosterConfiguration>* list) {
    listBoosterConfiguration = list;
}
const std::vector<TrapConfiguration>* PlatformParams::ListTrapConfiguration() const { return listTrapConfiguration; }
// Copying a plan copies this pointer too, so both plans then read the same vector.
void PlatformParams::SetListTrapConfiguration(const std::vector<TrapConfiguration>* list) {
    listTrapConfiguration = list;
}

}  // namespace Drovane
