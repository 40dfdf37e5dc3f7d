/*
 * Holds the table that turns a kind's name in a template into code that creates, finds and
 * configures the component. The constructor fills in the built-in kinds, each with a function that
 * passes its fields through UiFields, mostly with the component's present value as the fallback.
 * Value limits are tested right after the read, and Fail ends the reading. Bindings and references
 * are handed to UiFields, which looks the kinds up here again through Instance.
 */
#include "engine/ui/UiRegistry.hpp"

#include "engine/ui/ActionOnEnable.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ToggleLook.hpp"
#include "engine/ui/UiFields.hpp"

namespace engine {
namespace {

// The fields shared by the kinds derived from Graphic; Image and Label call it before reading
// their own.
void ReadGraphic(Graphic& _graphic, UiFields& _fields) {
    _graphic.color = _fields.Colour("color", _graphic.color);
    _graphic.raycastTarget = _fields.Bool("raycastTarget", _graphic.raycastTarget);
}

} // namespace

// Built on the first call, so the built-in kinds are present before a caller can register or find
// anything.
UiRegistry& UiRegistry::Instance() {
    static UiRegistry registry;
    return registry;
}

// The entry is owned through a pointer, so the result stays valid while other kinds are added.
// Registering the same name again replaces the entry and leaves earlier results dangling.
const UiTypeEntry* UiRegistry::Find(std::string_view _name) const {
    const auto found = entries.find(_name);
    return found == entries.end() ? nullptr : found->second.get();
}

// Register is called on this object directly; going through Instance here would enter the static's
// initialisation a second time.
UiRegistry::UiRegistry() {
    // Registered so that references and messages know the kind, but listing it among an object's
    // components always fails, as its configure function does nothing else.
    Register<RectTransform>("RectTransform", [](RectTransform&, UiFields& _fields) {
        _fields.Fail("type",
                     "the rectangle is given by the object's own fields (anchor, pivot, position, size)");
    });
    Register<Canvas>("Canvas", [](Canvas& _canvas, UiFields& _fields) {
        _canvas.referenceResolution = _fields.Vec2("referenceResolution", _canvas.referenceResolution);
        // The names are compared exactly, so "expand" is refused; the error lists the accepted
        // ones.
        _canvas.screenMatchMode =
            _fields.Enum<ScreenMatchMode>("screenMatchMode", _canvas.screenMatchMode,
                                          {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                           {"Expand", ScreenMatchMode::Expand}});
        _canvas.matchWidthOrHeight = _fields.Float("matchWidthOrHeight", _canvas.matchWidthOrHeight);
        _canvas.sortingOrder = _fields.Int("sortingOrder", _canvas.sortingOrder);
    });
    Register<Image>("Image", [](Image& _image, UiFields& _fields) {
        ReadGraphic(_image, _fields);
        _image.texture = _fields.String("texture", _image.texture);
        _image.cornerRadius = _fields.Float("cornerRadius", _image.cornerRadius);
        // Zero is allowed here, while a label's font size must be above it.
        if (_image.cornerRadius < 0.0f) {
            _fields.Fail("cornerRadius", "expected 0 or more");
        }
    });
    Register<Label>("Label", [](Label& _label, UiFields& _fields) {
        ReadGraphic(_label, _fields);
        _label.text = _fields.String("text", _label.text);
        _label.fontSize = _fields.Float("fontSize", _label.fontSize);
        if (_label.fontSize <= 0.0f) {
            _fields.Fail("fontSize", "expected a size above 0");
        }
        _label.horizontalAlignment =
            _fields.Enum<HorizontalAlignment>("alignment", _label.horizontalAlignment,
                                              {{"Left", HorizontalAlignment::Left},
                                               {"Center", HorizontalAlignment::Center},
                                               {"Right", HorizontalAlignment::Right}});
        _label.verticalAlignment =
            _fields.Enum<VerticalAlignment>("verticalAlignment", _label.verticalAlignment,
                                            {{"Top", VerticalAlignment::Top},
                                             {"Middle", VerticalAlignment::Middle},
                                             {"Bottom", VerticalAlignment::Bottom}});
        _label.outline = _fields.Float("outline", _label.outline);
        _label.outlineColor = _fields.Colour("outlineColor", _label.outlineColor);
        _label.shadow = _fields.Bool("shadow", _label.shadow);
        _label.shadowColor = _fields.Colour("shadowColor", _label.shadowColor);
    });
    Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& _group, UiFields& _fields) {
        _group.alpha = _fields.Float("alpha", _group.alpha);
        _group.interactable = _fields.Bool("interactable", _group.interactable);
        _group.blocksRaycasts = _fields.Bool("blocksRaycasts", _group.blocksRaycasts);
    });
    Register<Button>("Button", [](Button& _button, UiFields& _fields) {
        // An absent field sets true here instead of keeping the button's present state.
        _button.SetInteractable(_fields.Bool("interactable", true));
        // The actions are passed by reference and filled later from the queue, so the button must
        // stay in place until the queue has run.
        _fields.Actions("onClick", _button.onClick);
        _fields.Actions("onPointerDown", _button.onPointerDown);
        _fields.Actions("onPointerUp", _button.onPointerUp);
    });
    Register<InputField>("InputField", [](InputField& _field, UiFields& _fields) {
        // The text objects are named by path and set only when the queue is run, since they may
        // not have been built yet.
        _fields.Reference("textComponent", _field.textComponent);
        _fields.Reference("placeholder", _field.placeholder);
        _field.contentType = _fields.Enum<ContentType>(
            "contentType", _field.contentType,
            {{"Standard", ContentType::Standard}, {"IntegerNumber", ContentType::IntegerNumber}});
        _field.characterLimit = _fields.Int("characterLimit", _field.characterLimit);
        _fields.Actions("onEndEdit", _field.onEndEdit);
        _fields.Actions("onValueChanged", _field.onValueChanged);
    });
    Register<ActionOnEnable>("ActionOnEnable", [](ActionOnEnable& _component, UiFields& _fields) {
        _fields.Actions("onEnable", _component.onEnable);
    });
    Register<ToggleLook>("ToggleLook", [](ToggleLook& _toggle, UiFields& _fields) {
        _fields.Reference("onLook", _toggle.onLook);
        _fields.Reference("offLook", _toggle.offLook);
        _toggle.SetOn(_fields.Bool("on", true));
    }).Action("Toggle", &ToggleLook::Toggle);
}

} // namespace engine
