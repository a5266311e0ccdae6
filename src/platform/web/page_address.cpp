#include "platform/web/page_address.h"

#include <emscripten.h>

#include <cstdlib>

namespace bs {

namespace {
EM_JS(char*, bs_web_page_address, (), {
    return stringToNewUTF8(window.location.origin + window.location.pathname);
});
}  // namespace

std::string PageAddress() {
    char* text = bs_web_page_address();
    std::string address = text ? text : "";
    std::free(text);
    return address;
}

}  // namespace bs
