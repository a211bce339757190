#pragma once
// PNG pictures from the program's resources (type "PNG", numeric id), decoded into images:
// a holder that keeps the image with the memory block it was read from, and a loader
// that hands a new image to its caller.

#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Image.h"
#include "platform/MemoryBlock.h"

// Base holder: owns the decoded image, or nothing.
class CGdiPlusPng {
public:
    CGdiPlusPng() = default;
    virtual ~CGdiPlusPng();
    CGdiPlusPng(const CGdiPlusPng&) = delete;
    CGdiPlusPng& operator=(const CGdiPlusPng&) = delete;

    // The decoded image, or null. Users read it; only the holder sets or releases it.
    std::unique_ptr<platform::Image> m_pImage;
};

// Holder of one PNG resource. Either both m_pImage and m_hBuffer are null, or both are
// set and the image decoded without error; the block goes only after the image.
class CGdiPlusPngResource : public CGdiPlusPng {
public:
    CGdiPlusPngResource() = default;
    ~CGdiPlusPngResource() override;

    // Releases what the holder has, then loads the PNG resource with that id. True when
    // the holder now has a decoded image; false (and empty) when the resource is missing,
    // empty or not a decodable image, or memory cannot be obtained.
    bool Load(unsigned id);
    // Releases the image, then its block; the holder is empty afterwards.
    void Empty();
    // Starts reading and decoding the PNG resource with that id on a worker thread, so
    // that a Load of the same id soon after only waits for what is left of that work.
    // Nothing of the holder changes until Load.
    void DecodeAhead(unsigned id);

    // Copy of the PNG bytes that the image was decoded from.
    std::unique_ptr<platform::MemoryBlock> m_hBuffer;

private:
    // A resource's block with its image; both null when it could not be loaded.
    using Decoded =
        std::pair<std::unique_ptr<platform::MemoryBlock>, std::unique_ptr<platform::Image>>;
    static Decoded Read(unsigned id, int scale);

    struct Ahead {
        unsigned id;
        std::future<Decoded> decoded;  // its destructor waits for the worker
    };
    std::optional<Ahead> m_ahead;
};

// A new image of the PNG resource with the low 16 bits of id, owned by the caller; null
// when there is no such resource. Data that cannot be decoded still gives an image, whose
// width and height read 0.
std::unique_ptr<platform::Image> LoadPngImage(unsigned id);
