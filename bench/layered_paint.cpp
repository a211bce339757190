// The whole CLayeredSkin::PaintLayered of the main window's skin on a real window (the
// off-screen surface, the hand-over, the window's new shape) against a plain copy of its
// 1334 x 725 x 4 = 3.9 MB surface. Needs an X display: run it under scripts/with-x.

#include <gtk/gtk.h>

#include "platform/gtk/CairoImage.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Startup.h"
#include "platform/Window.h"
#include "support/BenchTiming.h"
#include "ui/LayeredSkin.h"

using namespace testsupport;

namespace {

void PumpPending() {
    while (g_main_context_iteration(nullptr, false)) {
    }
}

// What PaintLayered's surface amounts to at the least: a new surface and one copy.
void PlainCopy(cairo_surface_t* source) {
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(source),
                                   cairo_image_surface_get_height(source));
    cairo_t* cr = cairo_create(copy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    cairo_surface_destroy(copy);
}

}  // namespace

int main(int argc, char** argv) {
    if (const platform::Result<void> gui = platform::StartGui(&argc, &argv); !gui) {
        std::fprintf(stderr, "bench_layered_paint: %s (run it under scripts/with-x)\n",
                     gui.Error().reason.c_str());
        return 1;
    }
    platform::Window window;
    if (!window.CreateEx(platform::WindowKind::AppWindow, nullptr, {100, 100, 500, 400})) return 1;
    window.ShowWindow(SW_SHOW);
    CLayeredSkin skin;
    skin.m_hLayeredWnd = &window;
    if (!skin.m_png.Load(155)) return 1;
    PumpPending();

    constexpr int kRounds = 40;
    std::vector<double> paint, copy;
    for (int i = 0; i < kRounds; ++i) {
        auto t0 = BenchClock::now();
        skin.PaintLayered();
        paint.push_back(Milliseconds(t0, BenchClock::now()));
        PumpPending();  // let the window system take the new appearance between rounds

        t0 = BenchClock::now();
        PlainCopy(platform::gtk::SurfaceOf(*skin.m_png.m_pImage).get());
        copy.push_back(Milliseconds(t0, BenchClock::now()));
    }
    const double paintMedian = Median(paint), copyMedian = Median(copy);
    std::printf("PaintLayered of PNG 155 (1334 x 725): median %.2f ms, best %.2f ms\n", paintMedian,
                Best(paint));
    std::printf("plain copy of its 3.9 MB surface:     median %.2f ms, best %.2f ms\n", copyMedian,
                Best(copy));
    std::printf("PaintLayered / plain copy: %.2f\n", paintMedian / copyMedian);
    window.DestroyWindow();
    return 0;
}
