/*
 * Turns parsed JSON into the design records and refuses bad values while reading, so that a
 * mistake is reported against its field and not met later in play. Each record has one entry
 * method. The helpers above them handle the shared shapes (colours, curves, enum names, durations)
 * and add the range checks that a plain typed read lacks. Control moves strictly downwards from
 * object to field, and the first failure ends the read through Fail. The code keeps no state of
 * its own, but ReadDesign also consults the installed GamePlatform to check tutorial template
 * names.
 */
#include "game/core/DesignReader.hpp"

#include "engine/core/TemplateLibrary.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AssetError.hpp"
#include "engine/platform/AssetStore.hpp"
#include "engine/platform/JsonReader.hpp"
#include "engine/ui/UiTemplateLoader.hpp"
#include "game/core/GamePlatform.hpp"

#include <cmath>
#include <filesystem>

namespace game {
namespace {

// Reads the reader's own value, not a named field, so callers pass the array itself. The size is
// checked before the four At calls, and [1, 0.5, 0] fails for having three channels. Channel
// values are not limited to 0 to 1.
glm::vec4 ReadColor(const engine::JsonReader& _reader) {
    const engine::JsonReader channels = _reader.Array();
    if (channels.Size() != 4) {
        _reader.Fail({}, "expected [red, green, blue, alpha]");
    }
    return {channels.At(0).Float(), channels.At(1).Float(), channels.At(2).Float(), channels.At(3).Float()};
}

engine::AnimationCurve ReadCurve(const engine::JsonReader& _reader) {
    // Every number of a key must fit a float before the curve reads it as one.
    if (const std::optional<engine::JsonReader> keys = _reader.OptionalArray("keys")) {
        for (const engine::JsonReader& key : keys->Elements()) {
            for (const char* field : {"time", "value", "inTangent", "outTangent"}) {
                // A key that is not an object, and a field that is absent or not a number, is
                // passed over here and left for FromJson to judge.
                if (key.Json().is_object() && key.Has(field) && key.Json().at(field).is_number()) {
                    // The result is dropped: the call is made only so that a number too large for
                    // a float fails here, against its own key and field.
                    key.Float(field);
                }
            }
        }
    }
    engine::AnimationCurve curve;
    // An AssetError leaves unchanged. Other standard exceptions are turned into a failure of this
    // reader, so that callers get the same kind of error with a file and a place in it.
    try {
        curve = engine::AnimationCurve::FromJson(_reader.Json(), _reader.Path());
    } catch (const engine::AssetError&) {
        throw;
    } catch (const std::exception& error) {
        _reader.Fail({}, error.what());
    }
    // A key no float holds would turn every tween it eases into NaN.
    const std::vector<engine::Keyframe>& keys = curve.GetKeys();
    // Checks the finished curve, which also covers values that did not pass through the loop
    // above. The index goes into the message, so a bad third key is reported as keys[2].
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const engine::Keyframe& key = keys[index];
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
            !std::isfinite(key.outTangent)) {
            _reader.Fail("keys[" + std::to_string(index) + "]", "is out of range for a float");
        }
    }
    return curve;
}

// Shared by the enum fields: _parse maps the text to a value or to nothing, and nothing becomes a
// failure that quotes the text. _expected is used only in that message, so it has to be kept in
// step with the parser by hand. The final dereference relies on Fail not returning.
template <typename Enum>
Enum ReadEnum(const engine::JsonReader& _reader, std::string_view _field,
              std::optional<Enum> (*_parse)(std::string_view), const char* _expected) {
    const std::string text = _reader.String(_field);
    const std::optional<Enum> value = _parse(text);
    if (!value) {
        _reader.Fail(_field, "unknown value \"" + text + "\" (expected " + _expected + ")");
    }
    return *value;
}

// Whether the screens have a template file of that name (interface tutorial steps).
bool HasScreenTemplate(const engine::AssetStore& _assets, const std::string& _name) {
    try {
        // The error_code overload keeps a file system error from throwing. The code itself is not
        // read, because such an error simply yields false, the same answer as for a missing file.
        std::error_code error;
        return std::filesystem::is_regular_file(
            _assets.ResolvePath(std::string(engine::UiTemplateLoader::kFolder) + _name), error);
    } catch (const engine::AssetError&) {
        return false; // not a usable asset name
    }
}

PresetType ReadPreset(const engine::JsonReader& _reader, std::string_view _field) {
    return ReadEnum<PresetType>(_reader, _field, &ParsePresetType,
                                "None, Selection ... SoftImpact, CollectPiece, Match");
}

MatchType ReadColour(const engine::JsonReader& _reader, std::string_view _field) {
    return ReadEnum<MatchType>(_reader, _field, &ParseMatchType, "Default or Type1 to Type6");
}

// A duration or delay: finite, 0 to an hour.
float Seconds(const engine::JsonReader& _reader, std::string_view _field) {
    const float value = _reader.Float(_field);
    // Written as a negated range so that NaN fails too: both comparisons are false for NaN,
    // whereas "value < 0 || value > 3600" would let it through. 0 and 3600 themselves are
    // accepted.
    if (!(value >= 0.0f && value <= 3600.0f)) {
        _reader.Fail(_field, "must be 0 to 3600 seconds");
    }
    return value;
}

} // namespace

// The time goes through Seconds, so the dropPiece and coin animations share its 0 to 3600 limit.
CurveAnim DesignReader::ReadCurveAnim(const engine::JsonReader& _reader) {
    CurveAnim anim;
    anim.time = Seconds(_reader, "time");
    anim.curve = ReadCurve(_reader.Object("curve"));
    return anim;
}

MaterialInfo DesignReader::ReadMaterial(const engine::JsonReader& _reader) {
    MaterialInfo material;
    material.name = _reader.String("name");
    material.color = ReadColor(_reader.Object().Array("color"));
    return material;
}

// Fills the caller's record in place and field by field, unlike the other readers, which return a
// new one. If a field fails, the fields before it have already been overwritten, so the record
// should not be used after an exception.
void DesignReader::ReadDesign(const engine::JsonReader& _reader, Design& _design) {
    _design.gameSkinName = _reader.String("gameSkinName");
    _design.levelDesignName = _reader.String("levelDesignName");
    _design.uiDesignName = _reader.String("uiDesignName");
    _design.vibrationDesignName = _reader.String("vibrationDesignName");
    _design.soundDesignName = _reader.String("soundDesignName");
    // Falls back to 10 when the field is absent. A value that is present is taken without a range
    // check.
    _design.skipButtonShowDelay = _reader.OptionalFloat("skipButtonShowDelay").value_or(10.0f);

    const engine::JsonReader shake = _reader.Object("cameraShakeInfo");
    // The values are positional and must follow the member order duration, strength, vibrato,
    // randomness. Only the duration is range checked.
    _design.cameraShakeInfo = {Seconds(shake, "duration"), shake.Float("strength"), shake.Int("vibrato"),
                               shake.Float("randomness")};
    _design.cameraMinHight = _reader.Float("cameraMinHight");
    // Negated for the same reason as in Seconds: NaN must fail. The lower bound is exclusive, so 0
    // is refused while 10000 passes.
    if (!(_design.cameraMinHight > 0.0f && _design.cameraMinHight <= 10000.0f)) {
        _reader.Fail("cameraMinHight", "must be above 0 and at most 10000");
    }

    const engine::JsonReader gameplay = _reader.Object("gameplay");
    GameplaySettings& play = _design.gameplay;
    play.showLevelWinDelay = Seconds(gameplay, "showLevelWinDelay");
    play.showLevelDieDelay = Seconds(gameplay, "showLevelDieDelay");
    play.dockHoleHoldingCount = gameplay.Int("dockHoleHoldingCount");
    if (play.dockHoleHoldingCount < 1) {
        gameplay.Fail("dockHoleHoldingCount", "must be at least 1");
    }
    // Nothing reads the spawn animation, so it may be left out.
    if (const std::optional<engine::JsonReader> spawn = gameplay.OptionalObject("pipeBoxSpawn")) {
        play.pipeBoxSpawn = {spawn->Float("delay"), spawn->Float("time"), ReadCurve(spawn->Object("curve"))};
    }
    play.characterRotateTime = Seconds(gameplay, "characterRotateTime");
    play.characterMoveSpeed = gameplay.Float("characterMoveSpeed");
    if (!(play.characterMoveSpeed > 0.0f && play.characterMoveSpeed <= 10000.0f)) {
        gameplay.Fail("characterMoveSpeed", "must be above 0 and at most 10000");
    }
    play.dropPiece = ReadCurveAnim(gameplay.Object("dropPiece"));
    play.topCellDieWarningTime = Seconds(gameplay, "topCellDieWarningTime");
    play.topCellDieWarningColor = ReadColor(gameplay.Array("topCellDieWarningColor"));

    // Cleared first because entries are appended below; reading into a record that was already
    // filled would otherwise keep the old ones.
    _design.powerups.clear();
    for (const engine::JsonReader& entry : _reader.Array("powerups").Elements()) {
        PowerupInfo info;
        info.powerupType = ReadEnum<PowerupType>(entry, "powerupType", &ParsePowerupType, "Type1, Type2 or Type3");
        // One Powerup is built per kind: a second Type2 entry would never be used.
        for (const PowerupInfo& earlier : _design.powerups) {
            // The new entry is not in the list yet, so it is compared only with earlier ones: for
            // Type2, Type1, Type2 the failure falls on the third entry.
            if (info.powerupType == PowerupType::Type2 && earlier.powerupType == PowerupType::Type2) {
                entry.Fail("powerupType", "a second Type2 entry (only one per kind is used)");
            }
        }
        info.unlockLevel = entry.Int("unlockLevel");
        info.startPowerupCount = entry.Int("startPowerupCount");
        info.powerupTutorial = entry.OptionalString("powerupTutorial").value_or("");
        info.buyPopupIcon = entry.String("buyPopupIcon");
        info.buyPopupName = entry.String("buyPopupName");
        info.buyPopupDescription = entry.String("buyPopupDescription");
        info.buyAmount = entry.Int("buyAmount");
        info.buyCost = entry.Int("buyCost");
        _design.powerups.push_back(std::move(info));
    }
    // An empty list builds no powerup.

    _design.tutorialInfoList.clear();
    for (const engine::JsonReader& entry : _reader.Array("tutorialInfoList").Elements()) {
        auto info = std::make_shared<TutorialInfo>();
        info->level = entry.Int("level");
        for (const engine::JsonReader& step : entry.Array("tutorialPrefabs").Elements()) {
            // The step is stored first and checked afterwards through a reference into the vector.
            // That reference holds only until the next push_back, so it must stay within this
            // iteration.
            info->tutorialPrefabs.push_back(
                {step.Bool("isUI"), step.Bool("dontRemoveOnTap"), step.String("tutorialPrefab")});
            // A world step is a copy of a game template; interface steps are made by the screens.
            const TutorialPrefabInfo& added = info->tutorialPrefabs.back();
            // Without an installed template library there is nothing to check against, so the name
            // is accepted as it is. The asset store below is treated the same way, which lets a
            // design be read with neither service present.
            const engine::TemplateLibrary* templates = GamePlatform::Get().templates;
            if (!added.isUI && templates != nullptr && !templates->Contains(added.tutorialPrefab)) {
                step.Fail("tutorialPrefab", "no template named \"" + added.tutorialPrefab + "\"");
            }
            const engine::AssetStore* assets = GamePlatform::Get().assets;
            if (added.isUI && assets != nullptr && !HasScreenTemplate(*assets, added.tutorialPrefab)) {
                step.Fail("tutorialPrefab", "no screen template \"" +
                                                std::string(engine::UiTemplateLoader::kFolder) +
                                                added.tutorialPrefab + "\"");
            }
        }
        // A tutorial without steps is refused, but tutorialInfoList itself may be empty.
        if (info->tutorialPrefabs.empty()) {
            entry.Fail("tutorialPrefabs", "needs at least one step");
        }
        _design.tutorialInfoList.push_back(std::move(info));
    }

    const engine::JsonReader coins = _reader.Object("coinsInfo");
    CoinsInfo& coin = _design.coinsInfo;
    coin.coinsStartCount = coins.Int("coinsStartCount");
    coin.coinsPerLevel = coins.Int("coinsPerLevel");
    // These three are plain floats without the Seconds limits, unlike the times inside the two
    // animations that follow.
    coin.uiCoinsMoveToEndFinishDelay = coins.Float("uiCoinsMoveToEndFinishDelay");
    coin.uiCoinsMoveToEndMaxDelay = coins.Float("uiCoinsMoveToEndMaxDelay");
    coin.uiCoinsSplitOffsetMax = coins.Float("uiCoinsSplitOffsetMax");
    coin.uiCoinsSplitAnim = ReadCurveAnim(coins.Object("uiCoinsSplitAnim"));
    coin.uiCoinsMoveToEndAnim = ReadCurveAnim(coins.Object("uiCoinsMoveToEndAnim"));

    const engine::JsonReader hearts = _reader.Object("heartsInfo");
    HeartsInfo& heart = _design.heartsInfo;
    heart.heartsStartCount = hearts.Int("heartsStartCount");
    heart.heartsMaxCount = hearts.Int("heartsMaxCount");
    heart.nextHeartsToGive = hearts.Int("nextHeartsToGive");
    heart.nextHeartsMinutes = hearts.Int("nextHeartsMinutes");
    heart.refillCost = hearts.Int("refillCost");
    // The only heart value with a lower bound here; the counts and the refill cost are taken as
    // read.
    if (heart.nextHeartsMinutes < 1) {
        hearts.Fail("nextHeartsMinutes", "must be at least 1");
    }
}

GameSkin DesignReader::ReadGameSkin(const engine::JsonReader& _reader) {
    GameSkin skin;
    // Nothing reads the outline material or the dock warning, so both may be left out.
    if (_reader.Has("outlineMaterial")) {
        skin.outlineMaterial = ReadMaterial(_reader.Object("outlineMaterial"));
    }
    skin.cellPrefab = _reader.String("cellPrefab");
    skin.topCell = _reader.String("topCell");
    skin.dockCell = _reader.String("dockCell");
    skin.dockWarningPrefab = _reader.OptionalString("dockWarningPrefab").value_or("");
    for (const engine::JsonReader& entry : _reader.Array("characterVisuals").Elements()) {
        // Positional again: match type, prefab, hole material. Neither this list nor pieceVisuals
        // is checked for being empty or for repeating a match type.
        skin.characterVisuals.push_back({ReadColour(entry, "matchType"), entry.String("prefab"),
                                         ReadMaterial(entry.Object("holeMaterial"))});
    }
    for (const engine::JsonReader& entry : _reader.Array("pieceVisuals").Elements()) {
        skin.pieceVisuals.push_back(
            {ReadColour(entry, "matchType"), entry.String("prefab"), entry.String("breakParticles")});
    }
    return skin;
}

LevelDesign DesignReader::ReadLevelDesign(const engine::JsonReader& _reader) {
    LevelDesign levels;
    for (const engine::JsonReader& entry : _reader.Array("levelPrefabs").Elements()) {
        // A null or empty entry is a missing reference: the loader refuses it
        // when it is played, and it is said now, even with the logger off.
        levels.levelPrefabs.push_back(entry.Json().is_null() ? std::string() : entry.String());
        if (levels.levelPrefabs.back().empty()) {
            // The AssetError is built only for its formatted text and is not thrown, so reading
            // goes on. The size is taken after the push, which makes the level number count from
            // one: a null third entry is reported as level 3.
            engine::Log::Always(engine::AssetError(entry.File(), entry.Path(),
                                                   std::string(entry.Json().is_null() ? "null" : "empty") +
                                                       " entry: level " +
                                                       std::to_string(levels.levelPrefabs.size()) +
                                                       " has no template and cannot be played")
                                    .what());
        }
    }
    // Only a list with no entries fails; one made up of null entries passes with a message for
    // each.
    if (levels.levelPrefabs.empty()) {
        _reader.Fail("levelPrefabs", "needs at least one level");
    }
    const engine::JsonReader endless = _reader.Array("endlessIndexes");
    for (std::size_t index = 0; index < endless.Size(); ++index) {
        const int value = endless.At(index).Int();
        // Indexes count from zero, so five levels allow 0 to 4. The size is cast to int to keep
        // the comparison signed. An index may refer to an empty entry, and endlessIndexes may
        // itself be empty.
        if (value < 0 || value >= static_cast<int>(levels.levelPrefabs.size())) {
            endless.At(index).Fail({}, "is not an index into levelPrefabs");
        }
        levels.endlessIndexes.push_back(value);
    }
    return levels;
}

// Page and popup names are read as strings only. Unlike tutorial steps, they are not looked up
// among the templates here, so a misspelt name is not noticed at this point.
UIDesign DesignReader::ReadUIDesign(const engine::JsonReader& _reader) {
    UIDesign ui;
    ui.returnToMainMenuLevel = _reader.Int("returnToMainMenuLevel");
    ui.mainMenuPrevLevel = _reader.Int("mainMenuPrevLevel");
    ui.mainMenuFutureLevel = _reader.Int("mainMenuFutureLevel");
    ui.showLevelOffset = _reader.Float("showLevelOffset");
    ui.mainPage = _reader.String("mainPage");
    ui.gameplayPage = _reader.String("gameplayPage");
    ui.levelWinPopup = _reader.String("levelWinPopup");
    ui.levelDiePopup = _reader.String("levelDiePopup");
    ui.settingsPopup = _reader.String("settingsPopup");
    ui.buyPowerupPopup = _reader.String("buyPowerupPopup");
    ui.outOfLivesPopup = _reader.String("outOfLivesPopup");
    ui.heartWarningPopup = _reader.String("heartWarningPopup");
    ui.goalPopup = _reader.String("goalPopup");
    return ui;
}

VibrationDesign DesignReader::ReadVibrationDesign(const engine::JsonReader& _reader) {
    // The initialisers are matched by position and share one type, so swapping two still compiles
    // and silently exchanges their effects. Keep this order equal to the member order of
    // VibrationDesign.
    return {ReadPreset(_reader, "selectCell"),        ReadPreset(_reader, "cut"),
            ReadPreset(_reader, "characterExitDock"), ReadPreset(_reader, "collectPiece"),
            ReadPreset(_reader, "levelWin"),          ReadPreset(_reader, "levelDie")};
}

SoundDesign DesignReader::ReadSoundDesign(const engine::JsonReader& _reader) {
    // Position decides here too: these are all strings, so a new sound must be inserted at the
    // same place as its member in SoundDesign.
    return {_reader.String("bgMusic"), _reader.String("swipe"),  _reader.String("drop"),
            _reader.String("merge"),   _reader.String("button"), _reader.String("levelWin"),
            _reader.String("levelDie")};
}

} // namespace game
