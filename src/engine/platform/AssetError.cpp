/*
 * Builds the message of an asset error and keeps its parts for callers.
 */
#include "engine/platform/AssetError.hpp"

namespace engine {
namespace {

std::string Describe(const std::string& _file, const std::string& _field, const std::string& _problem) {
    if (_field.empty()) {
        return _file + ": " + _problem;
    }
    return _file + ": field '" + _field + "': " + _problem;
}

} // namespace

// The base class is initialised first, so Describe reads the strings before they are moved into
// the members.
AssetError::AssetError(std::string _file, std::string _field, std::string _problem)
    : std::runtime_error(Describe(_file, _field, _problem)), file(std::move(_file)), field(std::move(_field)),
      problem(std::move(_problem)) {}

} // namespace engine
