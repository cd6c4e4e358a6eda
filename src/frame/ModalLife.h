#pragma once

#include <functional>

namespace tessarin {

// A window's modal life: init (its InitForm), the modal show, then its ExitForm, which runs
// also when init or the show fails; the error goes on to the caller.
template <class Window>
void ShowModalThenExit(Window& window, const std::function<void()>& init) {
    try {
        init();
        window.ShowModal();
    } catch (...) {
        window.ExitForm();
        throw;
    }
    window.ExitForm();
}

}  // namespace tessarin
