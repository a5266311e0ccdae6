#include "platform/sdl/svg_size.h"

#include <cstdlib>
#include <string>

namespace bs::sdl {

namespace {

// The value of `name="..."` (or '...') inside a start tag; empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Whole attribute names only: "width" must not match "stroke-width".
        const char before = at > 0 ? tag[at - 1] : ' ';
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        size_t p = at + name.size();
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == '\t' || tag[p] == '\n' || tag[p] == '\r')) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const size_t close = tag.find(tag[p], p + 1);
        if (close == std::string_view::npos) return {};
        return tag.substr(p + 1, close - p - 1);
    }
    return {};
}

// Reads up to `n` numbers separated by spaces or commas; returns how many were read.
int Numbers(std::string_view text, double* out, int n) {
    const std::string s(text);
    const char* p = s.c_str();
    int count = 0;
    while (count < n) {
        while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) break;
        out[count++] = v;
        p = end;
    }
    return count;
}

std::optional<double> Positive(std::string_view text) {
    double v = 0;
    if (Numbers(text, &v, 1) == 1 && v > 0 && v < 1e9) return v;
    return std::nullopt;
}

// The attributes of the <svg> start tag; empty when there is none.
std::string_view RootTag(std::string_view svg) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return {};
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return {};
    return svg.substr(open + 4, close - open - 4);
}

}  // namespace

std::optional<SvgSize> DeclaredSvgSize(std::string_view svg) {
    const std::string_view tag = RootTag(svg);
    std::optional<double> width = Positive(Attribute(tag, "width")), height = Positive(Attribute(tag, "height"));
    if (width && height) return SvgSize{*width, *height};
    double box[4];
    if (Numbers(Attribute(tag, "viewBox"), box, 4) == 4 && box[2] > 0 && box[3] > 0 && box[2] < 1e9 && box[3] < 1e9)
        return SvgSize{box[2], box[3]};
    return std::nullopt;
}

bool SvgRasterisedAtDeclaredSize(std::string_view svg) { return Attribute(RootTag(svg), "data-raster") == "declared"; }

bool SvgHasSize(std::string_view svg) { return DeclaredSvgSize(svg).has_value(); }

}  // namespace bs::sdl
