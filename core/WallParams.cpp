// Storage of one wall's plan.
#include "core/WallParams.h"

namespace Drovane {

// Plain reads and writes of one wall's four planned values. Nothing is clamped or checked against
// the rest, so an empty wall can still hold coins or health from an earlier set.
bool WallParams::IsEmptyWall() const { return isEmptyWall; }
void WallParams::SetEmptyWall(bool value) { isEmptyWall = value; }
int WallParams::CoinItemAmount() const { return coinItemAmount; }
void WallParams::SetCoinItemAmount(int value) { coinItemAmount = value; }
float WallParams::MagnetItemFrequency() const { return magnetItemFrequency; }
void WallParams::SetMagnetItemFrequency(float value) { magnetItemFrequency = value; }
int WallParams::WallHealthAmount() const { return wallHealthAmount; }
void WallParams::SetWallHealthAmount(int value) { wallHealthAmount = value; }

}  // namespace Drovane
