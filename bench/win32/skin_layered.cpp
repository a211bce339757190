// The physical reference for the skin on screen on Windows: the least a Win32 program does
// to show the skin, one layered pop-up centred on the primary monitor's work area, its PNG
// decoded by the system's imaging component (WIC) into premultiplied pixels and handed over
// in one UpdateLayeredWindow, no toolkit. bench_wine_skin runs it under Wine beside
// varnosk.exe and reads both back from the X screen.
//
// usage: bench_skin_layered.exe SKIN.png

#include <wincodec.h>
#include <windows.h>

namespace {

template <typename T>
struct Com {
    T* p = nullptr;
    ~Com() {
        if (p != nullptr) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    Com<IWICImagingFactory> factory;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> premultiplied;
    UINT w = 0, h = 0;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateDecoderFromFilename(argv[1], nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(factory->CreateFormatConverter(&premultiplied)) ||
        FAILED(premultiplied->Initialize(frame.p, GUID_WICPixelFormat32bppPBGRA,
                                         WICBitmapDitherTypeNone, nullptr, 0,
                                         WICBitmapPaletteTypeCustom)) ||
        FAILED(premultiplied->GetSize(&w, &h)))
        return 1;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(w);
    info.bmiHeader.biHeight = -static_cast<LONG>(h);  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP pixels = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (pixels == nullptr ||
        FAILED(premultiplied->CopyPixels(nullptr, w * 4, w * 4 * h, static_cast<BYTE*>(bits))))
        return 1;
    SelectObject(memory, pixels);

    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    POINT at{area.left + (area.right - area.left - static_cast<LONG>(w)) / 2,
             area.top + (area.bottom - area.top - static_cast<LONG>(h)) / 2};
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"BenchSkinLayered";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_LAYERED, windowClass.lpszClassName, L"", WS_POPUP, at.x,
                                  at.y, static_cast<int>(w), static_cast<int>(h), nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    SIZE size{static_cast<LONG>(w), static_cast<LONG>(h)};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (window == nullptr ||
        !UpdateLayeredWindow(window, screen, &at, &size, memory, &origin, 0, &blend, ULW_ALPHA))
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
    return 0;
}
