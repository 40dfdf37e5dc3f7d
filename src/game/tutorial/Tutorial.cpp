/*
 * Walks through a level's steps with an index, driven by the tap, release and tutorial-closed
 * events. CheckTutorial has to set the steps first; until then the handlers return at once. The
 * currentTutorial reference doubles as state: while it holds an object the step is still open, and
 * once it is empty the next release moves on.
 */
#include "game/tutorial/Tutorial.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/board/BoardEvents.hpp"
#include "game/core/GamePlatform.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/InputEvents.hpp"
#include "game/core/SavedData.hpp"

namespace game {
namespace {

struct OwnedCreator {
    engine::Handle owner;
    Tutorial::InterfaceStepCreator creator;
};

OwnedCreator& Creator() {
    static OwnedCreator held;
    return held;
}

engine::PreferencesStore& Store() {
    return *GamePlatform::Get().preferences;
}

int DisplayedLevel() {
    return SavedData::Instance().GetCurrentDisplayLevel();
}

} // namespace

void Tutorial::Awake() {
    InputEvents::Instance().onTap.Subscribe(*this, &Tutorial::OnTap);
    InputEvents::Instance().onRelease.Subscribe(*this, &Tutorial::OnRelease);
    BoardEvents::Instance().onTutorialUIClosed.Subscribe(*this, &Tutorial::OnTutorialUIClose);
}

void Tutorial::OnDestroy() {
    InputEvents::Instance().onTap.Unsubscribe(*this, &Tutorial::OnTap);
    InputEvents::Instance().onRelease.Unsubscribe(*this, &Tutorial::OnRelease);
    BoardEvents::Instance().onTutorialUIClosed.Unsubscribe(*this, &Tutorial::OnTutorialUIClose);
}

std::string Tutorial::StorageKey(int _displayedLevel) {
    return "Tutorial_" + std::to_string(_displayedLevel);
}

bool Tutorial::DidPlayTutorial() const {
    // Only the presence of the key counts; its value is not read.
    return Store().HasKey(StorageKey(DisplayedLevel()));
}

void Tutorial::CheckTutorial() {
    const int level = DisplayedLevel();
    if (DidPlayTutorial()) {
        Remove();
        return;
    }
    currentTutorialIndex = 0;
    info = GameSettings::GetDesign().GetTutorialInfo(level);
    if (info != nullptr) {
        CreateCurrentTutorial();
        return;
    }
    // Reached only when the design has no entry for the level. For displayed level 4 this stores
    // "Tutorial_4", and the next CheckTutorial on that level stops at DidPlayTutorial.
    Remove();
    Store().SetString(StorageKey(level), "True");
}

void Tutorial::CreateCurrentTutorial() {
    const TutorialPrefabInfo& step = CurrentStep();
    // Emptied first, so that if no creator or template is found the reference doesn't still point
    // at the previous step, which would keep OnRelease from advancing.
    currentTutorial.Reset();
    if (step.isUI) {
        const OwnedCreator& held = Creator();
        if (held.creator && engine::Object::Find(held.owner) != nullptr) {
            currentTutorial = engine::Ref<engine::GameObject>(held.creator(step.tutorialPrefab));
        }
        return;
    }
    const engine::TemplateLibrary* templates = GamePlatform::Get().templates;
    if (const engine::Template* stepTemplate = templates ? templates->Find(step.tutorialPrefab) : nullptr) {
        // Under the board, where the template places itself.
        currentTutorial =
            engine::Ref<engine::GameObject>(GetScene().Instantiate(*stepTemplate, &GetGameObject()));
    }
}

// Guards CurrentStep, which reads info without a null check and throws on an index out of range.
// The pending-destroy test covers events that arrive after Remove but before the component is
// gone.
bool Tutorial::IsShowingSteps() const {
    return info != nullptr && !info->tutorialPrefabs.empty() && !IsDestroyPending() &&
           currentTutorialIndex < static_cast<int>(info->tutorialPrefabs.size());
}

const TutorialPrefabInfo& Tutorial::CurrentStep() const {
    return info->tutorialPrefabs.at(static_cast<std::size_t>(currentTutorialIndex));
}

void Tutorial::OnTap() {
    if (!IsShowingSteps()) {
        return;
    }
    // A step with dontRemoveOnTap keeps its object, so the following release doesn't advance and
    // the step waits for OnTutorialUIClose.
    if (!CurrentStep().dontRemoveOnTap && currentTutorial) {
        GetScene().Destroy(*currentTutorial); // gone at the end of the frame
    }
}

void Tutorial::OnRelease() {
    if (!IsShowingSteps()) {
        return;
    }
    if (!currentTutorial) {
        Advance();
    }
}

void Tutorial::OnTutorialUIClose() {
    // If a tap has already removed the step, the close event is ignored and the advance is left to
    // the release, so one step isn't counted twice.
    if (!IsShowingSteps() || !currentTutorial) {
        return;
    }
    GetScene().Destroy(*currentTutorial);
    Advance();
}

// With two steps, the index goes from 0 to 1 and shows the second, then from 1 to 2, which equals
// the size, and the component removes itself.
void Tutorial::Advance() {
    ++currentTutorialIndex;
    if (currentTutorialIndex < static_cast<int>(info->tutorialPrefabs.size())) {
        CreateCurrentTutorial();
    } else {
        Remove();
    }
}

void Tutorial::Remove() {
    GetScene().Destroy(*this);
}

void Tutorial::SetInterfaceStepCreator(const engine::Object& _owner, InterfaceStepCreator _creator) {
    Creator() = {_owner.GetHandle(), std::move(_creator)};
}

void Tutorial::ClearInterfaceStepCreator() {
    Creator() = {};
}

} // namespace game
