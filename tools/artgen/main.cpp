// varnosk_artgen OUTDIR: draws every picture the launcher carries into OUTDIR.
//   png/155.png png/160.png png/162.png png/175.png png/176.png bitmap/177.bmp
//   bitmap/181.bmp png/182.png (the download progress window), and each of them at twice
//   the resolution under png@2x/ and bitmap@2x/
//   icon/128.png (64 x 64) icon/varnosk-256.png (the desktop icon)
//   icon/varnosk.ico (the Windows program's icon: 16, 32, 48, 64 and 256 pixels)

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Art.h"
#include "Writers.h"

using namespace artgen;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: varnosk_artgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    for (const char* sub : {"png", "bitmap", "icon", "png@2x", "bitmap@2x"}) {
        std::filesystem::create_directories(out / sub, error);
        if (error) {
            std::fprintf(stderr, "varnosk_artgen: %s: %s\n", (out / sub).c_str(),
                         error.message().c_str());
            return 1;
        }
    }
    // Every picture of the windows twice: at one pixel a unit and at two, for desktops of
    // scale 2 and more.
    for (const int scale : {1, 2}) {
        SetPixelsPerUnit(scale);
        const std::string png = scale == 1 ? "png/" : "png@2x/";
        const std::string bitmap = scale == 1 ? "bitmap/" : "bitmap@2x/";
        auto path = [&](const std::string& dir, const char* name) {
            return (out / dir / name).string();
        };

        Surface main = DrawMainImage();
        WritePng(main.get(), path(png, "155.png"), PngChannels::Rgba, PngRows::Unfiltered);
        WritePng(DrawCloseButton(main.get()).get(), path(png, "160.png"), PngChannels::Rgba,
                 PngRows::Filtered);
        WritePng(DrawMinimiseButton(main.get()).get(), path(png, "162.png"), PngChannels::Rgba,
                 PngRows::Filtered);

        Surface dialog = DrawDialogBackground();
        WriteBmp24(dialog.get(), path(bitmap, "177.bmp"));
        WritePng(DrawDialogButton(dialog.get(), kConfirmButton, "确定", Hex(0xB8452A)).get(),
                 path(png, "175.png"), PngChannels::Rgb, PngRows::Filtered);
        WritePng(DrawDialogButton(dialog.get(), kCancelButton, "取消", Hex(0x35507A)).get(),
                 path(png, "176.png"), PngChannels::Rgb, PngRows::Filtered);

        Surface progress = DrawProgressBackground();
        WriteBmp24(progress.get(), path(bitmap, "181.bmp"));
        WritePng(DrawDialogButton(progress.get(), kProgressCancel, "取消", Hex(0x35507A)).get(),
                 path(png, "182.png"), PngChannels::Rgb, PngRows::Filtered);
    }

    SetPixelsPerUnit(1);
    WritePng(DrawIcon(64).get(), (out / "icon/128.png").string(), PngChannels::Rgba,
             PngRows::Filtered);
    WritePng(DrawIcon(256).get(), (out / "icon/varnosk-256.png").string(), PngChannels::Rgba,
             PngRows::Filtered);
    std::vector<std::string> icoImages;
    for (const int size : {16, 32, 48}) {
        const std::string file = (out / ("icon/" + std::to_string(size) + ".png")).string();
        WritePng(DrawIcon(size).get(), file, PngChannels::Rgba, PngRows::Filtered);
        icoImages.push_back(file);
    }
    icoImages.push_back((out / "icon/128.png").string());
    icoImages.push_back((out / "icon/varnosk-256.png").string());
    WriteIco(icoImages, (out / "icon/varnosk.ico").string());
    return 0;
}
