#include "platform/data/json_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/data/data_error.h"

namespace bs {

namespace {

// A pass over the text ahead of the real parser, for what nlohmann's parser accepts (duplicate
// keys, any depth) or reports without a place (an overflowing number). It follows only the
// structure; text that is not JSON is left for the parser to report.
class ShapeCheck {
public:
    ShapeCheck(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    void Run() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '{' || c == '[') {
                if (static_cast<int>(stack_.size()) >= JsonFile::kMaxDepth)
                    Fail("nested deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels of lists and objects" + Line(), false);
                stack_.emplace_back();
                stack_.back().object = c == '{';
                ++pos_;
            } else if (c == '}' || c == ']') {
                if (stack_.empty()) return;
                stack_.pop_back();
                ++pos_;
            } else if (c == ',') {
                if (!stack_.empty()) {
                    if (stack_.back().object) stack_.back().key.clear();
                    else ++stack_.back().index;
                }
                ++pos_;
            } else if (c == '"') {
                if (!String()) return;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                Number();
            } else {
                if (c == '\n') ++line_;
                ++pos_;
            }
        }
    }

private:
    struct Level {
        bool object = false;
        size_t index = 0;                          // arrays: the element being read
        std::string key;                           // objects: the member being read, empty before its key
        std::unordered_map<std::string, int> keys;  // objects: keys seen, with their lines
    };

    [[noreturn]] void Fail(const std::string& what, bool withField = true) const {
        throw DataError::At(name_, "", withField ? Path() : std::string(), what);
    }
    std::string Line() const { return " (line " + std::to_string(line_) + ")"; }

    // Where the scan is, as "objects[2].components[0].size".
    std::string Path() const {
        std::string path;
        for (const Level& l : stack_) {
            if (l.object) {
                if (l.key.empty()) break;
                if (!path.empty()) path += '.';
                path += l.key;
            } else {
                path += "[" + std::to_string(l.index) + "]";
            }
        }
        return path;
    }

    // Returns false on an unterminated string.
    bool String() {
        const size_t start = pos_++;
        bool escaped = false;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            if (text_[pos_] == '\\') {
                escaped = true;
                ++pos_;
            } else if (text_[pos_] == '\n') {
                return false;  // not JSON; the parser says so
            }
            ++pos_;
        }
        if (pos_ >= text_.size()) return false;
        ++pos_;
        if (stack_.empty() || !stack_.back().object || !stack_.back().key.empty()) return true;
        // A string where an object expects a key.
        std::string_view raw = text_.substr(start, pos_ - start);
        std::string key(raw.substr(1, raw.size() - 2));
        if (escaped) {
            try {
                key = Json::parse(raw).get<std::string>();
            } catch (const Json::exception&) {
                return true;  // a bad escape; the parser reports it
            }
        }
        Level& level = stack_.back();
        auto [seen, fresh] = level.keys.emplace(key, line_);
        if (!fresh) {
            level.key = key;
            Fail("the key \"" + Log::Excerpt(key, 40) + "\" appears twice in one object, at line " + std::to_string(seen->second) +
                 " and at line " + std::to_string(line_));
        }
        level.key = key.empty() ? std::string("\"\"") : key;
        return true;
    }

    void Number() {
        const size_t start = pos_;
        while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' ||
                                      text_[pos_] == '+' || text_[pos_] == '.' || text_[pos_] == 'e' ||
                                      text_[pos_] == 'E'))
            ++pos_;
        const std::string token(text_.substr(start, pos_ - start));
        errno = 0;
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        if (end == token.c_str() + token.size() && std::isinf(value))
            Fail("the number " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) +
                 " is beyond the range of numbers (about 1.8e308)" + Line());
    }

    std::string_view text_;
    const std::string& name_;
    size_t pos_ = 0;
    int line_ = 1;
    std::vector<Level> stack_;
};

[[noreturn]] void NotJson(const Json::exception& e, const std::string& name) {
    // Drop the "[json.exception.parse_error.101] " prefix; the rest names the place.
    std::string_view message = e.what();
    if (auto close = message.find("] "); message.starts_with('[') && close != std::string_view::npos)
        message.remove_prefix(close + 2);
    throw DataError(name + ": not valid JSON: " + std::string(message));
}

}  // namespace

Json JsonFile::Parse(std::string_view text, const std::string& name) {
    ShapeCheck(text, name).Run();
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        NotJson(e, name);
    }
}

bool JsonFile::ParseEach(std::string_view text, const std::string& name,
                         const std::function<void(size_t index, const Json& element)>& each) {
    ShapeCheck(text, name).Run();
    bool list = true, started = false;
    size_t index = 0;
    // Each element of the top list is handed on when it ends and then dropped from the tree
    // (the callback's false), so the parser never holds more than the one being read.
    auto callback = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (!started) {
            started = true;
            list = event == Json::parse_event_t::array_start;
        }
        if (!list) return false;
        const bool elementEnds = depth == 1 && (event == Json::parse_event_t::value ||
                                                event == Json::parse_event_t::object_end ||
                                                event == Json::parse_event_t::array_end);
        if (!elementEnds) return true;
        each(index++, parsed);
        return false;
    };
    try {
        // The callback keeps no element, so what parse returns is only the empty list.
        [[maybe_unused]] const Json emptied = Json::parse(text.begin(), text.end(), callback);
    } catch (const Json::exception& e) {
        NotJson(e, name);
    }
    return list;
}

Json JsonFile::Read(const std::filesystem::path& file) {
    Result<std::string> text = Files::ReadAll(file);
    if (!text) throw DataError(file.string() + ": cannot be read: " + text.error().message);
    return Parse(*text, file.string());
}

}  // namespace bs
