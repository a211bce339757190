#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gtk/XDesktop.h"

namespace {

// An XSETTINGS manager's settings as it writes them: byte order, serial, count, then each
// setting with its type, name (padded to 4) and last-change serial before the value.
class SettingsBlob {
public:
    explicit SettingsBlob(bool msbFirst) : m_msb(msbFirst) {
        m_bytes = {static_cast<unsigned char>(msbFirst ? 1 : 0), 0, 0, 0};
        Card(7);
        Card(0);  // the count, set as settings are added
    }
    SettingsBlob& Int(const std::string& name, std::int32_t value) {
        Head(0, name);
        Card(static_cast<std::uint32_t>(value));
        return Counted();
    }
    SettingsBlob& String(const std::string& name, const std::string& value) {
        Head(1, name);
        Card(static_cast<std::uint32_t>(value.size()));
        Padded(value);
        return Counted();
    }
    SettingsBlob& Colour(const std::string& name) {
        Head(2, name);
        Card(0xFFFF0000);
        Card(0x0000FFFF);
        return Counted();
    }
    std::vector<unsigned char> Bytes() const { return m_bytes; }

private:
    void Card(std::uint32_t v, std::size_t bytes = 4) {
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::size_t shift = 8 * (m_msb ? bytes - 1 - i : i);
            m_bytes.push_back(static_cast<unsigned char>(v >> shift));
        }
    }
    void Padded(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
    }
    void Head(unsigned char type, const std::string& name) {
        m_bytes.push_back(type);
        m_bytes.push_back(0);
        Card(static_cast<std::uint32_t>(name.size()), 2);
        Padded(name);
        Card(3);
    }
    SettingsBlob& Counted() {
        ++m_count;
        for (std::size_t i = 0; i < 4; ++i)
            m_bytes[8 + i] = static_cast<unsigned char>(m_count >> (8 * (m_msb ? 3 - i : i)));
        return *this;
    }

    bool m_msb;
    std::uint32_t m_count = 0;
    std::vector<unsigned char> m_bytes;
};

TEST(XSettingsWindowScale, ReadsTheScaleAmongOtherSettingsInEitherByteOrder) {
    for (const bool msb : {false, true}) {
        SCOPED_TRACE(msb ? "MSB first" : "LSB first");
        EXPECT_EQ(platform::gtk::XSettingsWindowScale(SettingsBlob(msb).Bytes()), 1);
        EXPECT_EQ(platform::gtk::XSettingsWindowScale(SettingsBlob(msb)
                                                          .String("Net/ThemeName", "Adwaita")
                                                          .Colour("Gtk/Colour")
                                                          .Int("Xft/DPI", 196608)
                                                          .Bytes()),
                  1);
        EXPECT_EQ(platform::gtk::XSettingsWindowScale(SettingsBlob(msb)
                                                          .String("Net/ThemeName", "Adw")
                                                          .Colour("Gtk/Colour")
                                                          .Int("Gdk/WindowScalingFactor", 2)
                                                          .Bytes()),
                  2);
    }
}

TEST(XSettingsWindowScale, SettingsThatCannotBeReadGiveNothing) {
    const std::vector<unsigned char> whole = SettingsBlob(false)
                                                 .String("Net/ThemeName", "Adwaita")
                                                 .Int("Gdk/WindowScalingFactor", 2)
                                                 .Bytes();
    // Cut anywhere before the scale's value is complete.
    for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{20}, whole.size() - 1}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(platform::gtk::XSettingsWindowScale({whole.data(), size}), std::nullopt);
    }
    std::vector<unsigned char> badOrder = whole;
    badOrder[0] = 'B';
    EXPECT_EQ(platform::gtk::XSettingsWindowScale(badOrder), std::nullopt);
    std::vector<unsigned char> badType =
        SettingsBlob(false).Int("Gdk/WindowScalingFactor", 2).Bytes();
    badType[12] = 7;
    EXPECT_EQ(platform::gtk::XSettingsWindowScale(badType), std::nullopt);
}

}  // namespace
