/*
 * Joins type and decimal id into a resource path, without checking either.
 */
#include "platform/Resource.h"

namespace platform {

std::string ResourcePath(std::string_view type, unsigned id) {
    std::string path = "/res/";
    path += type;
    path += '/';
    path += std::to_string(id);
    return path;
}

}  // namespace platform
