/*
 * Feeds hand-built SDL events to an SdlInputSource tied to an offscreen window and compares the
 * engine events that Poll hands out, in order, with the expected list. Small builders zero an
 * SDL_Event and fill in the fields of one device. The test queues a whole batch through
 * HandleEvent before it polls, then runs a second, shorter round for cancelled fingers.
 */
#include "engine/platform/sdl/SdlInputSource.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "support/OffscreenWindow.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// SDL_Event is a union, so the fields filled in must be those of the member that the type selects:
// motion for a move, button for a press or release. Leaving _which at 0 stands for an ordinary
// mouse, while SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event Mouse(Uint32 _type, int _x, int _y, Uint32 _which = 0) {
    SDL_Event event{};
    event.type = _type;
    if (_type == SDL_MOUSEMOTION) {
        event.motion.which = _which;
        event.motion.x = _x;
        event.motion.y = _y;
    } else {
        event.button.which = _which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = _x;
        event.button.y = _y;
    }
    return event;
}

// SDL gives touch positions as fractions of the window, from 0 to 1, not as pixels. The default
// touch id differs from SDL_MOUSE_TOUCHID, so the finger counts as a real touch.
SDL_Event Finger(Uint32 _type, float _x, float _y, SDL_FingerID _finger, SDL_TouchID _touch = 7) {
    SDL_Event event{};
    event.type = _type;
    event.tfinger.touchId = _touch;
    event.tfinger.fingerId = _finger;
    event.tfinger.x = _x;
    event.tfinger.y = _y;
    return event;
}

SDL_Event KeyEvent(Uint32 _type, SDL_Keycode _code, Uint8 _repeat = 0) {
    SDL_Event event{};
    event.type = _type;
    event.key.keysym.sym = _code;
    event.key.repeat = _repeat;
    return event;
}

} // namespace

// Window coordinates (origin top-left) become drawable pixels with the origin
// at the bottom-left; the mouse is finger 0, touches count from 1, and the
// copies SDL makes of one stream in the other are dropped.
TEST(SdlInputSource, MapsMouseAndFingersToScreenPixelsReadingEachHandOnce) {
    const std::unique_ptr<SdlWindow> window = testing_support::MakeOffscreenWindow(200, 400);
    const glm::ivec2 drawable = window->GetDrawableSize();
    // Drawable pixels per window unit: 1 on an ordinary display, more on a high-density one. Using
    // it in the expected values lets the test pass on both.
    const glm::vec2 scale = glm::vec2(drawable) / glm::vec2(window->GetWindowSize());
    SdlInputSource source(window->GetHandle());

    // With no button held a motion gives a PointerMove; the same kind of event after the press
    // gives a FingerMove.
    source.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 20));
    source.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    source.HandleEvent(Mouse(SDL_MOUSEMOTION, 30, 100));
    source.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 100));
    source.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));    // made from a touch
    source.HandleEvent(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 0, SDL_MOUSE_TOUCHID)); // made from the mouse
    // SDL's own finger id, here 1234, must come out as finger 1.
    source.HandleEvent(Finger(SDL_FINGERDOWN, 0.25f, 0.25f, 1234));
    source.HandleEvent(Finger(SDL_FINGERMOTION, 0.5f, 1.0f, 1234));
    source.HandleEvent(Finger(SDL_FINGERUP, 0.5f, 1.0f, 1234));
    source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1)); // auto-repeat
    source.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    source.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F13)); // not a key the game knows

    std::vector<InputEvent> events;
    source.Poll(1, events);
    const float height = static_cast<float>(drawable.y);
    // With a drawable of 200 by 400 and a scale of 1, mouse (10, 20) becomes (10, 380), and a
    // touch at y 0.25 from the top becomes 300 from the bottom. Of the 13 events sent, four are
    // dropped: the two copies, the key repeat and F13.
    const std::vector<InputEvent> expected{
        InputEvent::PointerMove({10.0f * scale.x, height - 20.0f * scale.y}),
        InputEvent::FingerDown(0, {10.0f * scale.x, height - 20.0f * scale.y}),
        InputEvent::FingerMove(0, {30.0f * scale.x, height - 100.0f * scale.y}),
        InputEvent::FingerUp(0, {30.0f * scale.x, height - 100.0f * scale.y}),
        InputEvent::FingerDown(1, {0.25f * static_cast<float>(drawable.x), 0.75f * height}),
        InputEvent::FingerMove(1, {0.5f * static_cast<float>(drawable.x), 0.0f}),
        InputEvent::FingerUp(1, {0.5f * static_cast<float>(drawable.x), 0.0f}),
        InputEvent::KeyDown(Key::Space),
        InputEvent::KeyUp(Key::Space),
    };
    // This must stop the test on a mismatch, because the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(events[index].type, expected[index].type);
        EXPECT_EQ(events[index].fingerId, expected[index].fingerId);
        EXPECT_EQ(events[index].position, expected[index].position);
        EXPECT_EQ(events[index].key, expected[index].key);
    }

    // Focus lost with a finger down: the finger is cancelled.
    source.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    // No button release is sent, so the cancel is the only thing that ends this finger.
    source.CancelFingers();
    // Emptied so that the size checked below counts this round alone; the press comes first and
    // the cancel second.
    events.clear();
    source.Poll(2, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].type, InputEventType::FingerCancel);
    EXPECT_EQ(events[1].fingerId, SdlInputSource::kMouseFingerId);
}
