// SaveBossData: the record of the units a level places (squad bases in front of the castle), and
// the two authoring operations that write the record from units standing in a scene and spawn it
// back for inspection.
#pragma once

#include <vector>

#include "battle/level_data.h"
#include "engine/component.h"

namespace Kestrune {

struct DataConfigSO;

class SaveBossData : public Engine::Component {
public:
    std::vector<BossInfo> bossData;  // in placement order
    const DataConfigSO* dataConfigSo = nullptr;

    // Records every PlayerBase under this object's parent, in hierarchy order: its bases, side,
    // local pose and kind. Every kind is recorded, the spider heroes included.
    void SaveDataBoss();
    // Spawns every record under this object's parent as a visible squad base (authoring view).
    void LoadDataBoss();
    // Spawns one record as the level does: template by kind and side, the record's bases, squad
    // base, side, stats, "Idle", pose. Null (and an error line) when the template is missing.
    Engine::GameObject* Spawn(const BossInfo& info, bool asLevel);
};

}  // namespace Kestrune
