#pragma once

#include <initializer_list>

namespace tessarin {
class Form;
class FramedForm;
}  // namespace tessarin

namespace tessarin::test {

struct ButtonState {
    const char* key;
    bool enabled;
};

// Each button of the window's toolbar, and its mirror in the window toolbar control, has the
// enabled state given.
void ExpectButtons(const FramedForm& window, std::initializer_list<ButtonState> states);

// Presses a key on the window, which must consume it.
void PressKey(Form& window, int key, int shift = 0);

}  // namespace tessarin::test
