// Scripted keyboard actions.
#include "platform/input/ScriptedKeyboard.h"

#include "platform/scene/Engine.h"

namespace platform {

// Each call queues its action on the engine as a TextEvent; Paste goes through Type, so pasted
// text arrives as the same kind of event as typed text.
void ScriptedKeyboard::Type(std::string_view text) {
    engine_.PushTextEvent({TextEvent::Type::Text, std::string(text)});
}

void ScriptedKeyboard::Backspace() { engine_.PushTextEvent({TextEvent::Type::Backspace, {}}); }

void ScriptedKeyboard::Submit() { engine_.PushTextEvent({TextEvent::Type::Submit, {}}); }

void ScriptedKeyboard::Paste() {
    if (!clipboard_.empty()) Type(clipboard_);
}

}  // namespace platform
