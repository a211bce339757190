#pragma once
// Plain windows for UI tests to put beneath or beside the windows under test.

#include <optional>

#include "platform/Window.h"

namespace testsupport {

// A window in one colour that counts the hit tests that reach it.
class SolidWindow : public platform::Window {
public:
    explicit SolidWindow(platform::COLORREF color) : m_color(color) {}
    std::optional<platform::COLORREF> OnCtlColor(platform::ChildWindow*) override {
        return m_color;
    }
    int OnNcHitTest(platform::Point p) override {
        ++hitTests;
        return DefaultHitTest(p);
    }
    int hitTests = 0;

private:
    platform::COLORREF m_color;
};

// Runs the main loop until the window is mapped and has had time to paint; false when it
// never became viewable.
bool SettleWindow(platform::Window& window);

}  // namespace testsupport
