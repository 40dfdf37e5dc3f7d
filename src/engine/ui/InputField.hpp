#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"

#include <string>

namespace engine {

enum class ContentType {
    Standard,      // letters, digits and spaces
    IntegerNumber, // digits only
};

// A one-line text entry. A touch on it focuses it, a touch elsewhere or the
// Return key ends the edit (onEndEdit, also when the text did not change);
// while focused, keys type into it. Its label shows the text with a caret,
// and the placeholder object shows while the text is empty and unfocused.
class InputField : public Component {
public:
    Ref<Label> textComponent;
    Ref<GameObject> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0; // 0: none
    UiAction onEndEdit;
    UiAction onValueChanged;

    const std::string& GetText() const { return text; }
    // Replaces the text as given, without the content filter.
    void SetText(std::string _text);
    bool IsFocused() const { return isFocused; }

    // Focus through the scene's event system, or end the edit.
    void Select();
    void Deselect();

    // Typing; characters the content type refuses, or past the limit, are dropped.
    void TypeCharacter(char _character);
    void Backspace();

    // Called by the event system as the focus moves.
    void ActivateInputField();
    void DeactivateInputField();

protected:
    void OnEnable() override { RefreshLook(); }
    void OnDisable() override;
    void Update() override;

private:
    void RefreshLook();

    std::string text;
    bool isFocused = false;
};

} // namespace engine
