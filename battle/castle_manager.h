// CastleManager: the seven castles and the seven kings of a level, indexed by the castle kind,
// all hidden until Level::Init shows the chosen pair.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

namespace Engine {
class GameObject;
}

class CastleManager : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> listCastle;     // by CastleKind
    std::vector<Engine::Ref<Engine::GameObject>> listModelKing;  // by CastleKind
};

}  // namespace Kestrune
