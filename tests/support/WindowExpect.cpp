/*
 * Shared checks for window tests: one compares toolbar buttons and their mirrors with expected
 * states, the other sends a key and expects the window to use it up.
 */
#include "WindowExpect.h"

#include <gtest/gtest.h>

#include "frame/FramedForm.h"

namespace tessarin::test {

void ExpectButtons(const FramedForm& w, std::initializer_list<ButtonState> states) {
    for (const auto& s : states) {
        const auto* b = w.Toolbar1.FindButton(QString::fromLatin1(s.key));
        // A missing button ends the whole check, leaving later entries untested, whereas a wrong
        // state is noted and the loop goes on.
        ASSERT_NE(b, nullptr) << s.key;
        EXPECT_EQ(b->Enabled, s.enabled) << s.key;
        const auto* mirrored = w.windowBar.MirroredButton(QString::fromLatin1(s.key));
        ASSERT_NE(mirrored, nullptr) << s.key;
        EXPECT_EQ(mirrored->Enabled, s.enabled) << "window toolbar " << s.key;
    }
}

void PressKey(Form& w, int key, int shift) {
    // UserKeyDown writes to this variable; zero afterwards means the key was consumed.
    int code = key;
    w.UserKeyDown(code, shift);
    EXPECT_EQ(code, 0) << "key " << key << " not consumed";
}

}  // namespace tessarin::test
