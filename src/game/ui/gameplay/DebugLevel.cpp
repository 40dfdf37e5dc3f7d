/*
 * Jumps to a level typed into an input field: it parses the number, saves it, raises the load and
 * start events, and then opens a new gameplay page.
 */
#include "game/ui/gameplay/DebugLevel.hpp"

#include "game/core/SavedData.hpp"
#include "game/levels/LevelEvents.hpp"
#include "game/ui/core/MenuPage.hpp"
#include "game/ui/core/UIManager.hpp"

#include <charconv>

namespace game {

void DebugLevel::OnInputEnd() {
    const engine::InputField* field = debugLevel.Get();
    if (field == nullptr) {
        return;
    }
    const std::string& text = field->GetText();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number from 1 up: "12a", "0" and an empty field are ignored.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || number < 1) {
        return;
    }
    // Saved levels count from zero, so typing 5 stores 4; this is done before the load event is
    // sent.
    SavedData::Instance().SetCurrentLevel(number - 1);
    LevelEvents::Instance().SendOnLoadLevel();
    LevelEvents::Instance().SendOnStartLevel(false);
    UIManager::Instance()->GameplayPage().Open();
}

} // namespace game
