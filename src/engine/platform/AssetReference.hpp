#pragma once

#include <compare>
#include <functional>
#include <string>

namespace engine {

// Names an asset for loading by reference: its path below the assets folder
// without the extension ("Levels/Level01"). An empty reference designates
// nothing. Data files hold references as these names.
class AssetReference {
public:
    AssetReference() = default;
    AssetReference(std::string _name) : name(std::move(_name)) {}
    AssetReference(const char* _name) : name(_name != nullptr ? _name : "") {}

    const std::string& GetName() const { return name; }
    bool IsEmpty() const { return name.empty(); }

    // Spelled out: the browser build's standard library has no <=> on strings.
    friend std::strong_ordering operator<=>(const AssetReference& _a, const AssetReference& _b) {
        return _a.name.compare(_b.name) <=> 0;
    }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;

private:
    std::string name;
};

} // namespace engine

template <> struct std::hash<engine::AssetReference> {
    std::size_t operator()(const engine::AssetReference& _reference) const noexcept {
        return std::hash<std::string>{}(_reference.GetName());
    }
};
