#include "platform/web/page_vibration.h"

#include <emscripten.h>

namespace bs {

namespace {
// The page's tests read what was asked from window.bsVibrations.
EM_JS(void, bs_web_vibrate, (int milliseconds), {
    (window.bsVibrations = window.bsVibrations || []).push(milliseconds);
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
}  // namespace

void PageVibrate(int milliseconds) {
    if (milliseconds > 0) bs_web_vibrate(milliseconds);
}

}  // namespace bs
