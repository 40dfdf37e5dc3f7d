/*
 * Splits the making of a level in two. The asset is read and checked once, when the template is
 * made, and the object tree is built later by the function handed to the template. That function
 * works from its own copy of the layout, so building needs neither the JSON nor another check. It
 * fills the board data first, then makes the containers and the ground, and adds the Board
 * component last.
 */
#include "game/levels/LevelTemplate.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics/PlaneCollider.hpp"
#include "game/board/Board.hpp"
#include "game/board/BoardData.hpp"
#include "game/board/CellsContainer.hpp"
#include "game/board/LayoutChecker.hpp"
#include "game/board/LayoutReader.hpp"
#include "game/core/GameSettings.hpp"

#include <nlohmann/json.hpp>

namespace game {

std::shared_ptr<engine::Template> LevelTemplate::FromAsset(const std::string& _reference,
                                                           std::shared_ptr<const nlohmann::json> _asset,
                                                           const std::string& _displayPath) {
    const BoardLayout layout = LayoutReader::Read(*_asset, _displayPath);
    const std::vector<LayoutProblem> problems = LayoutChecker::Check(layout, &GameSettings::GetDesign().gameSkin());
    // The throw carries only the first problem found, so an asset with several shows them one at a
    // time as each is mended.
    if (!problems.empty()) {
        const LayoutProblem& first = problems.front();
        throw LayoutError(_displayPath, first.record, first.rule + ": " + first.detail);
    }
    // Keeps the text after the last slash: "a/b/c" gives "c". Without a slash, npos + 1 wraps to 0
    // and the whole reference becomes the name.
    const std::string name = _reference.substr(_reference.find_last_of('/') + 1);
    return std::make_shared<engine::Template>(name, [layout](engine::GameObject& _root) {
        engine::Scene& scene = _root.GetScene();
        engine::GameObject& boardObject = scene.CreateObject("Board", &_root);
        BoardData& data = boardObject.AddComponent<BoardData>();
        // Assigns just the BoardLayout part of the component; the container references are not in
        // it and are set further down.
        static_cast<BoardLayout&>(data) = layout;

        engine::GameObject& cells = scene.CreateObject("Cells", &boardObject);
        cells.GetTransform().SetLocalPosition(layout.cellsContainerPosition);
        cells.AddComponent<CellsContainer>();
        engine::GameObject& topCells = scene.CreateObject("TopCells", &boardObject);
        topCells.GetTransform().SetLocalPosition(layout.topCellsContainerPosition);
        engine::GameObject& dock = scene.CreateObject("Dock", &boardObject);
        dock.GetTransform().SetLocalPosition(layout.dockContainerPosition);
        data.cellsContainer = engine::Ref<engine::GameObject>(cells);
        data.topCellsContainer = engine::Ref<engine::GameObject>(topCells);
        data.dockContainer = engine::Ref<engine::GameObject>(dock);

        // The finger ray lands on the ground between and around the cells.
        engine::GameObject& ground = scene.CreateObject("Ground", &boardObject);
        ground.AddComponent<engine::PlaneCollider>();

        // Comes last so that the data, containers and ground already exist when Board is added.
        boardObject.AddComponent<Board>();
    });
}

} // namespace game
