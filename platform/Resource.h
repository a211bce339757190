#pragma once
// The program's own resources, compiled into the binary (GResource) and found by type and
// numeric id under /res/<TYPE>/<id>: "PNG", "BITMAP", "ICON", "DIALOG". The stand-in for
// finding, loading and locking a resource of the program's module.

#include <glib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view RT_PNG = "PNG";
inline constexpr std::string_view RT_BITMAP = "BITMAP";
inline constexpr std::string_view RT_ICON = "ICON";
inline constexpr std::string_view RT_DIALOG = "DIALOG";

// Read-only bytes of one resource; they stay valid as long as this object does.
class ResourceData {
public:
    explicit ResourceData(GBytes* adopted, int scale = 1) : m_bytes(adopted), m_scale(scale) {}
    ResourceData(ResourceData&& other) noexcept : m_bytes(other.m_bytes), m_scale(other.m_scale) {
        other.m_bytes = nullptr;
    }
    ResourceData& operator=(ResourceData&& other) noexcept;
    ~ResourceData();

    std::span<const std::uint8_t> Bytes() const;
    // Pixels a design unit of a picture: 2 for the artwork drawn at twice the resolution.
    int Scale() const { return m_scale; }

private:
    GBytes* m_bytes;
    int m_scale;
};

// "/res/PNG/155" for ("PNG", 155).
std::string ResourcePath(std::string_view type, unsigned id);

// The resource of that type and id, or nothing when the program has none. For a scale
// of 2 or more, a picture drawn at twice the resolution (/res/<TYPE>@2x/<id>) where the
// program has one.
std::optional<ResourceData> FindResource(std::string_view type, unsigned id, int scale = 1);

}  // namespace platform
