// The composition root of the game's layers: which class answers each interface a lower folder calls.
#pragma once

namespace platform {
class Engine;
}

namespace Drovane {

// Links, in `engine`, every interface core/ declares to the class above that implements it. Each
// interface then answers with that class's registered instance of the moment (or none). Scene
// registration calls it; scenes and tests assembled by hand call it themselves.
void LinkGameInterfaces(platform::Engine& engine);

}  // namespace Drovane
