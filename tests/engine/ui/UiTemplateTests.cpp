/*
 * Checks the path from a screen's JSON to live objects: the loader reads the text into a template,
 * the library keeps it by name, and the scene makes a copy whose references and button actions
 * lead to its own objects. RegisterCounter must run before a template naming TestCounter is read,
 * as the registry supplies that component's fields and actions. The other two tests give the
 * loader faulty templates and look for the file and the field in the AssetError it throws.
 */
#include "UiTestScene.hpp"
#include "engine/core/TemplateLibrary.hpp"
#include "engine/platform/AssetStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/UiTemplateLoader.hpp"
#include "support/GameHarness.hpp"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::TemporaryDirectory;
using testing_support::UiTestScene;

namespace {

// A component of the tests' own, with a field of each reference kind and an action.
class Counter : public engine::Component {
public:
    int count = 0;
    engine::Ref<engine::Label> shown;
    std::vector<engine::Ref<engine::GameObject>> marks;
    // Works without a label too: the count still goes up and only the display is skipped.
    void Count() {
        ++count;
        if (engine::Label* label = shown.Get()) {
            label->text = std::to_string(count);
        }
    }
};

// The registry is one shared instance that outlives a test, so each test using TestCounter
// registers it itself and does not depend on which test ran before.
void RegisterCounter() {
    engine::UiRegistry::Instance()
        .Register<Counter>("TestCounter",
                           [](Counter& _counter, engine::UiFields& _fields) {
                               _fields.Reference("shown", _counter.shown);
                               _fields.References("marks", _counter.marks);
                           })
        .Action("Count", &Counter::Count);
}

// Paths start at the template's root: "Panel/Count" is a grandchild and "." the root itself. The
// button names no target object, so its action is looked up on the root, which carries the
// TestCounter.
const char* const kScreen = R"({
    "active": false,
    "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0],
    "components": [ { "type": "TestCounter", "shown": "Panel/Count", "marks": ["Panel", "."] } ],
    "children": [
        { "name": "Panel", "size": [600, 400], "components": [ { "type": "Image", "color": "#336699", "cornerRadius": 30 } ],
          "children": [
            { "name": "Count", "anchor": [0.5, 1], "position": [0, -60], "size": [400, 80],
              "components": [ { "type": "Label", "text": "0", "fontSize": 48, "color": [1, 1, 1, 0.5] } ] },
            { "name": "Add", "anchor": [0.5, 0], "position": [0, 80], "size": [300, 100],
              "components": [ { "type": "Image", "color": "#E69F00" },
                              { "type": "Button", "onClick": [ { "component": "TestCounter", "action": "Count" } ] } ] } ] } ]
})";

// Gives the loader's message for a faulty template. Only AssetError is caught, so text that is not
// JSON at all would leave with the parser's own exception; the cases have to be well-formed JSON.
std::string ReadError(const std::string& _text) {
    std::vector<engine::UiTemplateNeed> needs;
    try {
        engine::UiTemplateLoader::Read(nlohmann::json::parse(_text), "Broken",
                                       "assets/UI/Screens/Broken.json", {}, needs);
    } catch (const engine::AssetError& _error) {
        return _error.what();
    }
    return "";
}

} // namespace

TEST(UiTemplates, ACopyIsBuiltInactiveWithItsReferencesAndBindingsResolved) {
    RegisterCounter();
    std::vector<engine::UiTemplateNeed> needs;
    auto desc = std::make_shared<engine::UiTemplateDesc>(
        engine::UiTemplateLoader::Read(nlohmann::json::parse(kScreen), "Counter", "Counter.json", {}, needs));
    TemporaryDirectory directory;
    std::filesystem::create_directories(directory.Path() / "UI" / "Screens");
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before Load looks for it.
    std::ofstream(directory.Path() / "UI" / "Screens" / "Counter.json") << kScreen;
    engine::AssetStore assets(directory.Path(), engine::AssetLoadMode::NextFrame);
    engine::TemplateLibrary library;
    engine::UiTemplateLoader::Load(assets, library, "Counter");

    UiTestScene ui;
    engine::GameObject& copy = ui.scene.Instantiate(*library.Find("Counter"), &ui.canvas->GetGameObject());
    EXPECT_FALSE(copy.IsActiveSelf());
    EXPECT_EQ(ui.events->Raycast({540.0f, 820.0f}), nullptr); // inactive: not touchable
    copy.SetActive(true);
    Counter& counter = *copy.GetComponent<Counter>();
    ASSERT_EQ(counter.marks.size(), 2u);
    // Entries keep the order of the template's list, and both lead to objects of this copy.
    EXPECT_EQ(counter.marks[0].Get(), copy.FindChild("Panel"));
    EXPECT_EQ(counter.marks[1].Get(), &copy);
    EXPECT_EQ(copy.FindChild("Panel/Count")->GetComponent<engine::Label>()->color,
              glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));

    // The panel is 400 high around y 960, so its bottom is at 760. The button, 100 high and
    // centred 80 above that, covers y 790 to 890.
    ui.Tap({540.0f, 820.0f}); // the button's centre: 80 above the panel's bottom at 960 - 200
    ui.Tap({540.0f, 820.0f});
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(counter.shown->text, "2");
}

TEST(UiTemplates, ABrokenTemplateIsRefusedWithItsFileAndField) {
    RegisterCounter();
    struct Case {
        const char* what;
        std::string json;
        std::string message;
    };
    // Each case carries one mistake and the field path that must be blamed for it. Indexes count
    // from 0, so a bad action in the Button listed second is reported at
    // components[1].onClick[0].action, and of two children with the same name the second is
    // blamed.
    const Case cases[] = {
        {"unknown kind", R"({"components": [{"type": "Sprite"}]})",
         "Broken.json: field 'components[0].type': unknown component kind \"Sprite\""},
        {"misspelt field", R"({"components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         "field 'components[0].colour': unknown field"},
        {"bad colour", R"({"components": [{"type": "Image", "color": "#12345"}]})",
         "field 'components[0].color': expected \"#RRGGBB\""},
        {"no such theme colour", R"({"components": [{"type": "Image", "color": "@panel"}]})",
         "field 'components[0].color': no colour \"panel\" in the theme"},
        {"path to nothing", R"({"components": [{"type": "TestCounter", "shown": "Panel/Count"}]})",
         "field 'components[0].shown': no object \"Panel/Count\" in this template"},
        {"path to the wrong kind",
         R"({"components": [{"type": "TestCounter", "shown": "Box"}], "children": [{"name": "Box"}]})",
         "field 'components[0].shown': the object \"Box\" carries no Label"},
        {"action that does not exist",
         R"({"components": [{"type": "TestCounter"}, {"type": "Button", "onClick": [{"component": "TestCounter", "action": "Reset"}]}]})",
         "field 'components[1].onClick[0].action': TestCounter has no action \"Reset\""},
        {"binding to a kind the target lacks",
         R"({"components": [{"type": "Button", "onClick": [{"component": "TestCounter", "action": "Count"}]}]})",
         "field 'components[0].onClick[0].component': the object \".\" carries no TestCounter"},
        {"child without a name", R"({"children": [{"size": [1, 1]}]})",
         "field 'children[0].name': is missing"},
        {"twin children", R"({"children": [{"name": "A"}, {"name": "A"}]})",
         "field 'children[1].name': two children named \"A\""},
        {"anchor outside the parent", R"({"anchor": [1.5, 0]})", "field 'anchor': anchors lie in 0..1"},
        {"unknown object field", R"({"colour": 1})", "field 'colour': unknown field"},
    };
    for (const Case& item : cases) {
        const std::string error = ReadError(item.json);
        // The message is searched for, not compared whole, so other text may stand around it.
        EXPECT_NE(error.find(item.message), std::string::npos) << item.what << ": " << error;
        EXPECT_NE(error.find("assets/UI/Screens/Broken.json"), std::string::npos)
            << item.what << ": " << error;
    }
}

TEST(UiTemplates, ATemplateNamingAMissingTemplateIsRefusedAtTheNamingField) {
    TemporaryDirectory directory;
    std::filesystem::create_directories(directory.Path() / "UI" / "Screens");
    // The same Counter class serves under a second name; here its one field holds the name of a
    // template, not a path to an object.
    engine::UiRegistry::Instance().Register<Counter>(
        "TestSpawner", [](Counter&, engine::UiFields& _fields) { _fields.TemplateReference("prefab"); });
    std::ofstream(directory.Path() / "UI" / "Screens" / "Spawner.json")
        << R"({"components": [{"type": "TestSpawner", "prefab": "Coin"}]})";
    engine::AssetStore assets(directory.Path(), engine::AssetLoadMode::NextFrame);
    engine::TemplateLibrary library;
    try {
        // No Coin.json is written. No scene or frame follows, so the refusal has to come from Load
        // itself, and it is laid to the field that names the template.
        engine::UiTemplateLoader::Load(assets, library, "Spawner");
        // FAIL records the failure and returns from the test, so the catch block runs only for a
        // real AssetError.
        FAIL() << "no error";
    } catch (const engine::AssetError& _error) {
        const std::string message = _error.what();
        EXPECT_NE(message.find("Spawner.json: field 'components[0].prefab': names the template \"Coin\""),
                  std::string::npos)
            << message;
    }
}
