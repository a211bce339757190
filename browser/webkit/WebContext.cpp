#include "browser/webkit/WebContext.h"

WebKitWebContext* ProgramWebContext() {
    static WebKitWebContext* const context = [] {
        WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
        webkit_memory_pressure_settings_set_memory_limit(memory, kWebProcessMemoryLimitMB);
        // Kill at the limit itself; the default never kills.
        webkit_memory_pressure_settings_set_kill_threshold(memory, 1.0);
        webkit_memory_pressure_settings_set_poll_interval(memory, 2.0);
        auto* made = WEBKIT_WEB_CONTEXT(
            g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
        webkit_memory_pressure_settings_free(memory);
        return made;  // lives as long as the program
    }();
    return context;
}
