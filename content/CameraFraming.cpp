// The two authored framings of the play camera.
#include "content/CameraFraming.h"

namespace Drovane {

CameraFraming CameraFraming::Current() {
    // Lower, closer, flatter and a little wider than the first framing: with the follow's lag the character
    // lands about a third up the screen, the next rows fill the middle, and the tank fills more of the frame.
    return {{0.0f, 9.0f, -6.0f}, {32.0f, 0.0f, 0.0f}, 68.0f};
}

CameraFraming CameraFraming::Classic() { return {{0.0f, 16.0f, -14.0f}, {40.0f, 0.0f, 0.0f}, 60.0f}; }

}  // namespace Drovane
