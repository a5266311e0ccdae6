#include "platform/web/page_preferences.h"

#include <emscripten.h>

namespace bs {

namespace {
EM_JS(int, bs_web_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
}  // namespace

bool PagePrefersReducedMotion() { return bs_web_prefers_reduced_motion() != 0; }

}  // namespace bs
