#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/GameTypes.hpp"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
} // namespace engine

namespace game {

class DockCell;

// Shows who waits in a dock hole: one seat per place, a small figure in the
// colour of each character there, an empty socket for each place left. So the
// hole's number reads against what is plainly there.
class DockCellView : public engine::Component {
public:
    float seatSpacing = 0.26f; // world units between seats, shrunk for many seats
    float seatWidth = 0.8f;    // across all seats at most

protected:
    void Start() override;
    void LateUpdate() override;

private:
    struct Seat {
        engine::Ref<engine::GameObject> figure;
        engine::Ref<engine::MeshRenderer> body;
        engine::Ref<engine::MeshRenderer> head;
        MatchType shown = MatchType::Default;
    };

    engine::Ref<DockCell> hole;
    std::vector<Seat> seats;
};

} // namespace game
