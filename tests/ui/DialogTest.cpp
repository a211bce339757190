// Modal runs of a plain dialog: what ends them and what they return.

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/Dialog.h"
#include "support/CaseName.h"
#include "support/TestWindows.h"
#include "support/XSession.h"

using namespace testsupport;

namespace {

constexpr int kTemplate = 172;  // any template of the program will do

// A dialog that, once shown, plays `input` and records what its loop returned.
class ProbeDialog : public platform::Dialog {
public:
    explicit ProbeDialog(std::function<void(ProbeDialog&)> input)
        : platform::Dialog(kTemplate), m_input(std::move(input)) {}

protected:
    bool OnInitDialog() override {
        platform::Dialog::OnInitDialog();
        // Input goes in once the window is on the screen and has the focus.
        g_timeout_add(400, &ProbeDialog::Play, this);
        // A run the input failed to end ends here, with a result no case expects.
        m_guard = g_timeout_add(8000, &ProbeDialog::GiveUp, this);
        return true;
    }

public:
    ~ProbeDialog() override {
        if (m_guard != 0) g_source_remove(m_guard);
    }

private:
    static gboolean Play(gpointer self) {
        auto* d = static_cast<ProbeDialog*>(self);
        if (d->IsWindow()) d->m_input(*d);
        return G_SOURCE_REMOVE;
    }
    static gboolean GiveUp(gpointer self) {
        auto* d = static_cast<ProbeDialog*>(self);
        d->m_guard = 0;
        d->EndDialog(-2);
        return G_SOURCE_REMOVE;
    }
    std::function<void(ProbeDialog&)> m_input;
    guint m_guard = 0;
};

class DialogRun : public testing::Test {
protected:
    void SetUp() override {
        EnsureGtk();
        platform::ClearQuitRequest();
    }
    void TearDown() override { platform::ClearQuitRequest(); }
    XSession x;
};

struct KeyCase : testsupport::NamedCase {
    const char* keysym;
    std::vector<std::string> modifiers;
    int result;
};

class DialogKeys : public DialogRun, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeys, EndTheRunWithTheirResult) {
    const KeyCase& c = GetParam();
    ProbeDialog dlg([&](ProbeDialog&) { x.Key(c.keysym, c.modifiers); });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_FALSE(dlg.IsWindow());
}

INSTANTIATE_TEST_SUITE_P(Table, DialogKeys,
                         testing::Values(KeyCase{"Return", "Return", {}, IDOK},
                                         KeyCase{"keypad Enter", "KP_Enter", {}, IDOK},
                                         KeyCase{"Escape", "Escape", {}, IDCANCEL},
                                         KeyCase{"Alt F4", "F4", {"Alt_L"}, IDCANCEL}),
                         testsupport::CaseName{});

TEST_F(DialogRun, QuitRequestEndsTheRunWithMinusOne) {
    ProbeDialog dlg([](ProbeDialog&) { platform::PostQuitMessage(16); });
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(platform::QuitRequested(), std::optional<int>(16));
}

TEST_F(DialogRun, OwnerTakesNoInputWhileItRuns) {
    SolidWindow owner(RGB(0, 64, 0));
    ASSERT_TRUE(owner.CreateEx(platform::WindowKind::AppWindow, nullptr,
                               platform::Rect{400, 300, 1000, 700}));
    owner.ShowWindow(SW_SHOW);
    SettleWindow(owner);
    x.PumpWhileWaiting(true);
    int ownerHits = -1;
    ProbeDialog dlg([&](ProbeDialog& d) {
        owner.hitTests = 0;
        x.Click(420, 320);  // on the owner, away from the dialog in its middle
        Pump(300ms);
        ownerHits = owner.hitTests;
        d.EndDialog(7);
    });
    EXPECT_EQ(dlg.DoModal(&owner), 7);
    EXPECT_EQ(ownerHits, 0);
}

}  // namespace
