#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/DesignTypes.hpp"

#include <functional>
#include <memory>
#include <string>

namespace game {

// The tutorial steps of the current level, on the board object. Steps are
// shown one at a time: a world step is a copy of its template under the board,
// an interface step is made by the screens. A tap on the board closes a step
// (unless it stays on tap), the release then shows the next one; the
// tutorial-closed event (OK button, powerup button) closes and advances at
// once. A level without a tutorial is stored under "Tutorial_" + its displayed
// number so later starts skip the lookup; a level with one shows it from its
// first step at every start. Removes itself once it has nothing left to show.
class Tutorial : public engine::Component {
public:
    // Makes an interface step from its template name, last among the
    // interface root's children; returns the made object, or nullptr.
    using InterfaceStepCreator = std::function<engine::GameObject*(const std::string& _tutorialPrefab)>;

    engine::Ref<engine::GameObject> currentTutorial; // the step shown; absent once closed
    std::shared_ptr<TutorialInfo> info;              // this level's steps
    int currentTutorialIndex = 0;

    static std::string StorageKey(int _displayedLevel);

    // Shows the first step, or removes this component and, for a level
    // without a tutorial, stores its entry. Called by the board once it is built.
    void CheckTutorial();
    bool DidPlayTutorial() const;
    void CreateCurrentTutorial();

    void OnTap();
    void OnRelease();
    void OnTutorialUIClose();

    // The screens install how interface steps are made; the creator is used
    // only while _owner lives. Until one is installed an interface step makes
    // nothing, and the next release moves past it.
    static void SetInterfaceStepCreator(const engine::Object& _owner, InterfaceStepCreator _creator);
    static void ClearInterfaceStepCreator();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsShowingSteps() const;
    const TutorialPrefabInfo& CurrentStep() const;
    void Advance();
    void Remove();
};

} // namespace game
