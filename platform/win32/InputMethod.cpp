#include "platform/InputMethod.h"

namespace platform {

// Windows' input methods (IMM and the text services) serve every window of the program;
// there is nothing to choose.
void ChooseInputMethodBeforeGui() {}
void ChooseInputMethodAfterGui() {}

bool InputMethodIsXim() {
    return false;
}

}  // namespace platform
