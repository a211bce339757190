#include "platform/Icon.h"

#include "platform/PngImage.h"
#include "platform/Resource.h"

namespace platform {

IconPtr LoadIcon(unsigned id) {
    const std::optional<ResourceData> resource = FindProgramResource(kIconResource, id);
    if (!resource) return nullptr;
    // The same decoder as every other picture.
    IconPtr image = DecodePng(resource->Bytes());
    if (image->GetLastStatus() != ImageStatus::Ok) return nullptr;
    return image;
}

}  // namespace platform
