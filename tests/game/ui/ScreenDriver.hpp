#pragma once

// Drives the game's screens the way a player does: taps at the centre of a
// named element through the input layer, after checking that a tap there
// would reach it.

#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/UiQuery.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/MenuPopup.hpp"
#include "game/ui/core/UIManager.hpp"
#include "support/GameHarness.hpp"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

class ScreenDriver {
public:
    explicit ScreenDriver(GameHarness& _harness) : harness(_harness) {}

    engine::EventSystem& Events() { return engine::EventSystem::Of(harness.Scene()); }

    // False, with the reason as a test failure, when the tap would not reach the element.
    bool Tap(const std::string& _element) {
        glm::vec2 point(0.0f);
        const std::string problem =
            engine::UiQuery::TapProblem(Events(), engine::UiQuery::Find(Events(), _element), _element, point);
        if (!problem.empty()) {
            ADD_FAILURE() << "tap " << _element << ": " << problem;
            return false;
        }
        harness.input->Push(engine::InputEvent::FingerDown(0, point));
        harness.Step(3);
        harness.input->Push(engine::InputEvent::FingerUp(0, point));
        harness.Step(2);
        return true;
    }

    std::string Page() {
        const game::MenuPage* page = game::UIManager::Instance()->currentPage.Get();
        return page && !page->IsDestroyPending() ? page->GetGameObject().GetName() : "";
    }
    std::string Popup() {
        const game::MenuPopup* popup = game::UIManager::Instance()->currentPopup.Get();
        return popup && !popup->IsDestroyPending() ? popup->GetGameObject().GetName() : "";
    }
    // The text of a label found by name or path ending; "<none>" when absent.
    std::string Text(const std::string& _element) {
        engine::GameObject* object = engine::UiQuery::Find(Events(), _element);
        const engine::Label* label = object ? object->GetComponent<engine::Label>() : nullptr;
        return label ? label->text : "<none>";
    }
    bool IsShown(const std::string& _element) {
        engine::GameObject* object = engine::UiQuery::Find(Events(), _element);
        return object != nullptr && object->IsActiveInHierarchy();
    }
    bool WaitForPopup(const std::string& _name, int _maxFrames = 300) {
        return harness.StepUntil([&] { return Popup() == _name; }, _maxFrames);
    }
    bool WaitForPage(const std::string& _name, int _maxFrames = 300) {
        return harness.StepUntil([&] { return Page() == _name; }, _maxFrames);
    }

private:
    GameHarness& harness;
};

} // namespace testing_support
