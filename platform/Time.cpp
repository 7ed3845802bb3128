// Facades over the current engine's clock, screen and pointer.
#include "platform/Time.h"

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace platform {

// Forwards each clock, screen and pointer call to whichever engine is current at that moment.
// Nothing is cached here, so callers need no reference to the engine and the setters change the
// engine itself.
float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
double Time::GameTime() { return Engine::Current().GameTime(); }
long long Time::FrameCount() { return Engine::Current().FrameCount(); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
float Time::FixedDeltaTime() { return Engine::Current().FixedDeltaTime(); }
int Time::TargetFrameRate() { return Engine::Current().TargetFrameRate(); }
void Time::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }

int Screen::Width() { return Engine::Current().ScreenWidth(); }
int Screen::Height() { return Engine::Current().ScreenHeight(); }

// The four pointer calls each read one field of the same engine pointer state, so none of them
// changes what another reports.
bool Input::PointerPressed() { return Engine::Current().Pointer().pressed; }
bool Input::PointerHeld() { return Engine::Current().Pointer().held; }
bool Input::PointerReleased() { return Engine::Current().Pointer().released; }
glm::vec2 Input::PointerPosition() { return Engine::Current().Pointer().position; }

}  // namespace platform
