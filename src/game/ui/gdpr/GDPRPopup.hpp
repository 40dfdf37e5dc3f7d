#pragma once

#include "engine/core/Component.hpp"

namespace game {

// A consent popup's place; it shows nothing and nothing opens it.
class GDPRPopup : public engine::Component {};

} // namespace game
