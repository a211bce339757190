#include "platform/Icon.h"

#include <gdk/gdk.h>

#include "platform/PngImage.h"
#include "platform/Resource.h"

namespace platform {

IconPtr LoadIcon(unsigned id) {
    const std::optional<ResourceData> resource = FindResource(RT_ICON, id);
    if (!resource) return nullptr;
    // The same decoder as every other picture; the pixbuf takes straight alpha.
    const std::unique_ptr<Image> image = DecodePng(resource->Bytes());
    if (image->GetLastStatus() != ImageStatus::Ok) return nullptr;
    return IconPtr(
        gdk_pixbuf_get_from_surface(image->Surface(), 0, 0, image->Width(), image->Height()));
}

}  // namespace platform
