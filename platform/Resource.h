#pragma once
// The program's own resources, compiled into the binary (GResource) and found by type and
// numeric id under /res/<TYPE>/<id>: "PNG", "BITMAP", "ICON", "DIALOG". The stand-in for
// finding, loading and locking a resource of the program's module.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

inline constexpr std::string_view kPngResource = "PNG";
inline constexpr std::string_view kBitmapResource = "BITMAP";
inline constexpr std::string_view kIconResource = "ICON";
inline constexpr std::string_view kDialogResource = "DIALOG";

// Read-only bytes of one resource; they stay valid as long as this object (or a copy) does.
class ResourceData {
public:
    // keeper owns the memory that bytes lie in.
    ResourceData(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> keeper,
                 int scale = 1)
        : m_bytes(bytes), m_keeper(std::move(keeper)), m_scale(scale) {}

    std::span<const std::uint8_t> Bytes() const { return m_bytes; }
    // Pixels a design unit of a picture: 2 for the artwork drawn at twice the resolution.
    int Scale() const { return m_scale; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::shared_ptr<const void> m_keeper;
    int m_scale;
};

// "/res/PNG/155" for ("PNG", 155).
std::string ResourcePath(std::string_view type, unsigned id);

// The resource of that type and id, or nothing when the program has none. For a scale
// of 2 or more, a picture drawn at twice the resolution (/res/<TYPE>@2x/<id>) where the
// program has one.
std::optional<ResourceData> FindProgramResource(std::string_view type, unsigned id, int scale = 1);

}  // namespace platform
