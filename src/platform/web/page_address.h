#pragma once
// The address of the page the game runs in.
#include <string>

namespace bs {

/// The page's address without its query or fragment ("https://example.org/play/index.html"):
/// what a link back to the game starts with.
std::string PageAddress();

}  // namespace bs
