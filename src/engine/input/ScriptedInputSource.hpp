#pragma once

#include "engine/input/InputSource.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// Input for tests and automation: events pushed now reach the next Input
// phase; events pushed for a frame wait for that frame's Input phase (frames
// count as Time::frameCount, the first frame stepped being frame 1). A frame
// that has passed already is delivered at the next poll. Events keep the order
// they were pushed in, those scheduled for earlier frames first.
class ScriptedInputSource : public InputSource {
public:
    void Push(const InputEvent& _event);
    void PushAt(std::int64_t _frame, const InputEvent& _event);
    std::size_t PendingCount() const { return pending.size(); }

    void Poll(std::int64_t _frame, std::vector<InputEvent>& _events) override;

private:
    struct Scheduled {
        std::int64_t frame;
        InputEvent event;
    };
    std::vector<Scheduled> pending; // in push order
};

} // namespace engine
