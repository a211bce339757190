#include "browser/ViewAhead.h"

// The WebBrowser control needs its host window to start, and starts within the program's
// own process at once: no view is made ahead, and every browser makes its own.
class CViewAhead::View {};

CViewAhead::CViewAhead(std::u16string_view url) : m_url(url) {}

CViewAhead::~CViewAhead() = default;

std::unique_ptr<CViewAhead::View> CViewAhead::Take(std::u16string_view) {
    return nullptr;
}
