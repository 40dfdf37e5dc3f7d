#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <glm/vec3.hpp>

#include <memory>

#include <string>
#include <vector>

namespace engine {
struct Material;
}

namespace game {

// Shows the drag of a tutorial step: a fingertip slides along a chain of the
// board's cells, over and over, above a faint trail. The chain is found when
// the step starts, from the board it stands under.
class TutorialTrace : public engine::Component {
public:
    std::vector<std::string> cellNames;     // the chain; empty: the row nearest the exit, left to right
    engine::Ref<engine::GameObject> finger; // moved along the chain
    std::shared_ptr<engine::Material> trailMaterial; // the trail under the fingertip's way
    float trailWidth = 0.16f;
    float stepTime = 0.4f; // seconds from one cell to the next
    float restTime = 0.6f; // seconds held on the last cell before starting again
    // From a cell's centre to the fingertip, in grid steps: toward the exit
    // side, so the cell's own character stays in sight.
    float towardExit = 0.3f;
    float height = 1.2f; // above the ground, over the characters

    const std::vector<glm::vec3>& Points() const { return points; }

protected:
    void Start() override;
    void Update() override;

private:
    void BuildTrail();
    float CycleTime() const;
    glm::vec3 PointAt(float _elapsed) const; // _elapsed: seconds into the cycle

    std::vector<glm::vec3> points; // the chain's fingertip positions, world
    float elapsed = 0.0f;          // seconds into the current cycle
};

} // namespace game
