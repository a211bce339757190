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
    explicit ResourceData(GBytes* adopted) : m_bytes(adopted) {}
    ResourceData(ResourceData&& other) noexcept : m_bytes(other.m_bytes) {
        other.m_bytes = nullptr;
    }
    ResourceData& operator=(ResourceData&& other) noexcept;
    ~ResourceData();

    std::span<const std::uint8_t> Bytes() const;

private:
    GBytes* m_bytes;
};

// "/res/PNG/155" for ("PNG", 155).
std::string ResourcePath(std::string_view type, unsigned id);

// The resource of that type and id, or nothing when the program has none.
std::optional<ResourceData> FindResource(std::string_view type, unsigned id);

}  // namespace platform
