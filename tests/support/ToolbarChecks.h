#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "common/Form.h"
#include "frame/FramedForm.h"

namespace tessarin::test {

// A toolbar button's expected enabled state.
struct ButtonState {
    const char* key;
    bool enabled;
};

// Each button has the state on the toolbar and in the window toolbar control.
inline void ExpectButtons(const FramedForm& w, std::initializer_list<ButtonState> states) {
    for (const auto& s : states) {
        const auto* b = w.Toolbar1.FindButton(QString::fromLatin1(s.key));
        ASSERT_NE(b, nullptr) << s.key;
        EXPECT_EQ(b->Enabled, s.enabled) << s.key;
        const auto* mirrored = w.windowBar.MirroredButton(QString::fromLatin1(s.key));
        ASSERT_NE(mirrored, nullptr) << s.key;
        EXPECT_EQ(mirrored->Enabled, s.enabled) << "window toolbar " << s.key;
    }
}

// Presses a key on the window, which must consume it.
inline void PressKey(Form& w, int key, int shift = 0) {
    int code = key;
    w.UserKeyDown(code, shift);
    EXPECT_EQ(code, 0) << "key " << key << " not consumed";
}

}  // namespace tessarin::test
