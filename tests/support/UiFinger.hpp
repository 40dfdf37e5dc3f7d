#pragma once

// One finger aimed at interface elements by name or path ("Popup/Close"), as
// a player would touch them: down on the element's centre, up a frame later.

#include "support/GameHarness.hpp"

#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiQuery.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

class UiFinger {
public:
    explicit UiFinger(GameHarness& _harness) : harness(_harness) {}

    engine::GameObject* Find(std::string_view _nameOrPath) {
        return engine::UiQuery::Find(Events(), _nameOrPath);
    }

    // Why a tap on the element's centre would not reach it; empty when it would.
    std::string TapProblem(std::string_view _nameOrPath) {
        glm::vec2 point(0.0f);
        return engine::UiQuery::TapProblem(Events(), Find(_nameOrPath), _nameOrPath, point);
    }

    // Taps the element's centre; a tap that would not reach it fails the test and touches nothing.
    void Tap(std::string_view _nameOrPath) {
        glm::vec2 point(0.0f);
        const std::string problem =
            engine::UiQuery::TapProblem(Events(), Find(_nameOrPath), _nameOrPath, point);
        if (!problem.empty()) {
            ADD_FAILURE() << problem;
            return;
        }
        TapAt(point);
    }

    void TapAt(glm::vec2 _point) {
        Down(_point);
        Up(_point);
    }
    void Down(glm::vec2 _point) { Push(engine::InputEvent::FingerDown(0, _point)); }
    void MoveTo(glm::vec2 _point) { Push(engine::InputEvent::FingerMove(0, _point)); }
    void Up(glm::vec2 _point) { Push(engine::InputEvent::FingerUp(0, _point)); }

    glm::vec2 CentreOf(std::string_view _nameOrPath) {
        const engine::GameObject* element = Find(_nameOrPath);
        const engine::RectTransform* rect =
            element ? element->GetComponent<engine::RectTransform>() : nullptr;
        return rect ? rect->GetScreenCentre() : glm::vec2(-1.0f);
    }

private:
    engine::EventSystem& Events() { return engine::EventSystem::Of(harness.Scene()); }
    void Push(const engine::InputEvent& _event) {
        harness.input->Push(_event);
        harness.Step();
    }

    GameHarness& harness;
};

} // namespace testing_support
