/*
 * Edits a line of text from key presses and keeps the label and placeholder in step with it.
 * Typing and erasing go through SetText, which redraws and notifies. Focus belongs to the event
 * system: Select and Deselect ask it, and it calls back ActivateInputField or
 * DeactivateInputField.
 */
#include "engine/ui/InputField.hpp"

#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {

void InputField::SetText(std::string _text) {
    // Setting the same text again is silent, so a listener that writes back an equal value doesn't
    // loop.
    if (_text == text) {
        return;
    }
    text = std::move(_text);
    RefreshLook();
    onValueChanged.Invoke();
}

void InputField::Select() {
    EventSystem::Of(GetScene()).SetFocused(this);
}

void InputField::Deselect() {
    EventSystem& events = EventSystem::Of(GetScene());
    if (events.GetFocused() == this) {
        events.SetFocused(nullptr);
    } else if (isFocused) {
        DeactivateInputField();
    }
}

void InputField::TypeCharacter(char _character) {
    const bool isDigit = _character >= '0' && _character <= '9';
    const bool isLetter =
        (_character >= 'a' && _character <= 'z') || (_character >= 'A' && _character <= 'Z');
    if (contentType == ContentType::IntegerNumber ? !isDigit : !(isDigit || isLetter || _character == ' ')) {
        return;
    }
    // Counts bytes; zero or a negative limit means no limit.
    if (characterLimit > 0 && static_cast<int>(text.size()) >= characterLimit) {
        return;
    }
    SetText(text + _character);
}

void InputField::Backspace() {
    if (!text.empty()) {
        SetText(text.substr(0, text.size() - 1));
    }
}

void InputField::ActivateInputField() {
    isFocused = true;
    RefreshLook();
}

void InputField::DeactivateInputField() {
    // Makes repeated calls harmless: onEndEdit runs once per edit.
    if (!isFocused) {
        return;
    }
    isFocused = false;
    RefreshLook();
    onEndEdit.Invoke();
}

void InputField::OnDisable() {
    if (isFocused) {
        Deselect();
    }
}

void InputField::Update() {
    if (!isFocused) {
        return;
    }
    const InputSystem* input = GetScene().GetService<InputSystem>();
    if (input == nullptr) {
        return;
    }
    for (int digit = 0; digit <= 9; ++digit) {
        // Relies on the digit keys having consecutive values, as the loop below does for the
        // letters. Letters arrive in lower case only.
        if (input->GetKeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + digit))) {
            TypeCharacter(static_cast<char>('0' + digit));
        }
    }
    for (int letter = 0; letter < 26; ++letter) {
        if (input->GetKeyDown(static_cast<Key>(static_cast<int>(Key::A) + letter))) {
            TypeCharacter(static_cast<char>('a' + letter));
        }
    }
    if (input->GetKeyDown(Key::Space)) {
        TypeCharacter(' ');
    }
    if (input->GetKeyDown(Key::Backspace)) {
        Backspace();
    }
    // Comes last, so characters typed in the same frame are part of the text when the edit ends.
    if (input->GetKeyDown(Key::Return) || input->GetKeyDown(Key::Escape)) {
        Deselect();
    }
}

void InputField::RefreshLook() {
    if (Label* label = textComponent.Get()) {
        // The caret exists only in the label and never gets into the stored text.
        label->SetText(isFocused ? text + "|" : text);
    }
    if (GameObject* shown = placeholder.Get()) {
        shown->SetActive(text.empty() && !isFocused);
    }
}

} // namespace engine
