#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A data file that cannot be used: names the file, the field when there is
// one, and the problem. what() reads
// "assets/Settings/Design.json: field 'gameplay.dropPiece': expected a number".
class AssetError : public std::runtime_error {
public:
    AssetError(std::string _file, std::string _field, std::string _problem);

    const std::string& File() const { return file; }
    const std::string& Field() const { return field; } // empty when the whole file is at fault
    const std::string& Problem() const { return problem; }

private:
    std::string file;
    std::string field;
    std::string problem;
};

} // namespace engine
