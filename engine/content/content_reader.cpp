/*
 * Parses JSON content and reads typed values from it, collecting every mistake with its file and
 * place instead of stopping at the first. Text becomes a JSON tree, and a ContentNode pairs one
 * value of it with its JSON pointer, the path used in messages. A failed read adds an error to the
 * shared ContentReader and returns the caller's fallback, so loading code can carry on. Looking up
 * a child also marks its pointer as read. ReportUnknownKeys compares the tree with those marks, so
 * it has to run after all other reading.
 */
#include "engine/content/content_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Kestrune::Engine {

namespace {

// Without this a key "a/b" would have the same pointer as "b" inside "a", and the read marks would
// mix them up. Going character by character keeps a new "~" from being escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string Escape(std::string_view key) {
    // JSON pointer escaping: "~" -> "~0", "/" -> "~1".
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    // Cut to 37 bytes and three dots, 40 in all, so that a large object does not flood the
    // message.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// " from 1 to 10", " >= 0", " <= 5" or "" for a limit that is not set; each value in its own type
// so that a float limit of 0.001 reads "0.001".
template <class T>
std::string Range(T min, T max, T lowest, T highest) {
    // A limit equal to or beyond the type's outermost value counts as not set: from 1 to INT32_MAX
    // reads " >= 1".
    const bool lowSet = min > lowest, highSet = max < highest;
    if (lowSet && highSet) return fmt::format(" from {} to {}", min, max);
    if (lowSet) return fmt::format(" >= {}", min);
    if (highSet) return fmt::format(" <= {}", max);
    return "";
}

std::string FloatRange(float min, float max) {
    // These bounds lie just inside the largest float, about 3.4e38, so a limit of the full float
    // range counts as not set.
    return Range(min, max, -3.3e38f, 3.3e38f);
}
std::string IntRange(int min, int max) {
    return Range(min, max, INT32_MIN, INT32_MAX);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void ContentReader::AddError(std::string_view pointer, std::string_view message) {
    // An empty pointer is the root and is shown as "/". A line reads like "units.json: /speed:
    // missing (required)".
    errors_.push_back(fmt::format("{}: {}: {}", file_, pointer.empty() ? "/" : pointer, message));
}

void ContentNode::Fail(std::string_view expected) const {
    if (value_ != nullptr) {
        reader_->AddError(pointer_, fmt::format("expected {}, found {}", expected, Describe(*value_)));
    } else {
        reader_->AddError(pointer_, fmt::format("expected {}, found nothing", expected));
    }
}

void ContentNode::Report(std::string_view message) const {
    reader_->AddError(pointer_, message);
}

bool ContentNode::Present() const {
    return value_ != nullptr;
}

ContentNode ContentNode::operator[](std::string_view key) const {
    const std::string child = pointer_ + "/" + Escape(key);
    // Marked before any check, so a key the code asked for is never also called unknown, whatever
    // its value.
    reader_->MarkRead(child);
    // An absent optional parent comes this way too: keys required inside it are demanded only when
    // it is there.
    if (value_ == nullptr) return ContentNode(*reader_, nullptr, child);  // parent already reported
    if (!value_->is_object()) {
        Fail("an object");
        ContentNode n(*reader_, nullptr, child);
        n.optional_ = true;  // one error for the parent is enough
        return n;
    }
    auto it = value_->find(key);
    if (it == value_->end()) {
        // Reported once, here. The node returned has no value, so reading it gives the fallback
        // without another error.
        reader_->AddError(child, "missing (required)");
        ContentNode n(*reader_, nullptr, child);
        n.optional_ = true;
        return n;
    }
    return ContentNode(*reader_, &*it, child);
}

// An absent key is no error here, but a parent that is present and not an object still is.
ContentNode ContentNode::Optional(std::string_view key) const {
    const std::string child = pointer_ + "/" + Escape(key);
    reader_->MarkRead(child);
    const nlohmann::json* found = nullptr;
    if (value_ != nullptr && value_->is_object()) {
        auto it = value_->find(key);
        if (it != value_->end()) found = &*it;
    } else if (value_ != nullptr) {
        Fail("an object");
    }
    ContentNode n(*reader_, found, child);
    n.optional_ = true;
    return n;
}

// Does not mark the key as read: one that is only tested for, and never looked up, still ends up
// as unknown.
bool ContentNode::Has(std::string_view key) const {
    return value_ != nullptr && value_->is_object() && value_->contains(key);
}

std::vector<ContentNode> ContentNode::Elements() const {
    std::vector<ContentNode> out;
    if (value_ == nullptr) return out;
    if (!value_->is_array()) {
        Fail("an array");
        return out;
    }
    out.reserve(value_->size());
    for (size_t i = 0; i < value_->size(); ++i) {
        out.emplace_back(*reader_, &(*value_)[i], pointer_ + "/" + std::to_string(i));
        // The mark is what lets ReportUnknownKeys go down into the element.
        reader_->MarkRead(out.back().pointer());
    }
    return out;
}

// For objects whose keys are themselves data, such as names. Every member is marked as read, so
// none of these keys can be reported as unknown.
std::vector<std::pair<std::string, ContentNode>> ContentNode::Members() const {
    std::vector<std::pair<std::string, ContentNode>> out;
    if (value_ == nullptr) return out;
    if (!value_->is_object()) {
        Fail("an object");
        return out;
    }
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        out.emplace_back(it.key(), ContentNode(*reader_, &it.value(), pointer_ + "/" + Escape(it.key())));
        reader_->MarkRead(out.back().second.pointer());
    }
    return out;
}

size_t ContentNode::Size() const {
    return value_ != nullptr && (value_->is_array() || value_->is_object()) ? value_->size() : 0;
}

// The fallback is returned as given, without a check against the range, so a caller may pass a
// value outside it to tell "absent" apart.
float ContentNode::Float(float min, float max, float fallback) const {
    if (!Present()) return fallback;
    if (!value_->is_number()) {
        Fail("a number" + FloatRange(min, max));
        return fallback;
    }
    const double v = value_->get<double>();
    // Compared as a double, before narrowing: with a finite max, 1e39 is reported instead of being
    // cast to a float that cannot hold it.
    if (!std::isfinite(v) || v < min || v > max) {
        Fail("a number" + FloatRange(min, max));
        return fallback;
    }
    return static_cast<float>(v);
}

int ContentNode::Int(int min, int max, int fallback) const {
    if (!Present()) return fallback;
    // Goes by how the number is written: 3 is accepted, 3.0 is refused.
    if (!value_->is_number_integer()) {
        Fail("a whole number" + IntRange(min, max));
        return fallback;
    }
    // Read as 64 bits, so 3000000000 is seen to be too large for an int and does not wrap to a
    // negative number.
    const int64_t v = value_->get<int64_t>();
    if (v < min || v > max) {
        Fail("a whole number" + IntRange(min, max));
        return fallback;
    }
    return static_cast<int>(v);
}

bool ContentNode::Bool(bool fallback) const {
    if (!Present()) return fallback;
    if (!value_->is_boolean()) {
        Fail("true or false");
        return fallback;
    }
    return value_->get<bool>();
}

std::string ContentNode::String(std::string fallback) const {
    if (!Present()) return fallback;
    if (!value_->is_string()) {
        Fail("a string");
        return fallback;
    }
    return value_->get<std::string>();
}

std::string ContentNode::Name() const {
    if (!Present()) return {};
    // An absent value gives "" silently, while a present but empty string is an error; String
    // accepts the latter.
    if (!value_->is_string() || value_->get_ref<const std::string&>().empty()) {
        Fail("a non-empty string");
        return {};
    }
    return value_->get<std::string>();
}

glm::vec2 ContentNode::Vec2(glm::vec2 fallback) const {
    if (!Present()) return fallback;
    if (!value_->is_array() || value_->size() != 2 || !(*value_)[0].is_number() ||
        !(*value_)[1].is_number()) {
        Fail("[x, y]");
        return fallback;
    }
    return {(*value_)[0].get<float>(), (*value_)[1].get<float>()};
}

glm::vec3 ContentNode::Vec3(glm::vec3 fallback) const {
    if (!Present()) return fallback;
    if (!value_->is_array() || value_->size() != 3 ||
        !std::all_of(value_->begin(), value_->end(), [](const nlohmann::json& e) { return e.is_number(); })) {
        Fail("[x, y, z]");
        return fallback;
    }
    return {(*value_)[0].get<float>(), (*value_)[1].get<float>(), (*value_)[2].get<float>()};
}

glm::vec4 ContentNode::Color(glm::vec4 fallback) const {
    if (!Present()) return fallback;
    constexpr const char* kExpected = "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1";
    if (value_->is_string()) {
        const std::string& s = value_->get_ref<const std::string&>();
        // Three or four pairs of digits after the "#". With three, alpha stays 1: "#ff8000" gives
        // about (1, 0.502, 0, 1).
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            glm::vec4 c(1.0f);
            bool good = true;
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
                // HexDigit gives -1 for other characters. The component computed from it is
                // meaningless, but `good` keeps the colour from being returned.
                good &= hi >= 0 && lo >= 0;
                c[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (good) return c;
        }
    } else if (value_->is_array() && (value_->size() == 3 || value_->size() == 4)) {
        glm::vec4 c(1.0f);
        bool good = true;
        for (size_t i = 0; i < value_->size(); ++i) {
            const auto& e = (*value_)[i];
            // The order matters: get<double> would throw on a value that is not a number, so
            // is_number has to come first.
            good &= e.is_number() && e.get<double>() >= 0.0 && e.get<double>() <= 1.0;
            if (good) c[static_cast<int>(i)] = e.get<float>();
        }
        if (good) return c;
    }
    // Reached by each malformed form, from a wrong length to a component above 1, so all of them
    // share one message.
    Fail(kExpected);
    return fallback;
}

int ContentNode::ChoiceOf(const std::string_view* names, size_t count, int fallback) const {
    if (!Present()) return fallback;
    if (value_->is_string()) {
        const std::string& s = value_->get_ref<const std::string&>();
        for (size_t i = 0; i < count; ++i) {
            // The result is the index in `names`, so the caller's list has to be in the order of
            // the values it stands for. Case counts.
            if (names[i] == s) return static_cast<int>(i);
        }
    }
    std::string list;
    // The message names at most eight choices to stay readable; the rest become "...".
    for (size_t i = 0; i < count && i < 8; ++i)
        list += fmt::format("{}\"{}\"", i ? ", " : "", names[i]);
    if (count > 8) list += ", ...";
    Fail("one of " + list);
    return fallback;
}

void ContentReader::ReportUnknownKeys() {
    // Only below values that were read: a whole unread branch was reported (or allowed) above it.
    auto walk = [&](auto& self, const nlohmann::json& v, const std::string& pointer) -> void {
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                const std::string child = pointer + "/" + Escape(it.key());
                // An unknown key is reported once and not entered, so a misspelt object does not
                // bring an error for each key inside it.
                if (read_.count(child) == 0) {
                    AddError(child, "unknown key (misspelt, or not used by the game)");
                } else {
                    self(self, it.value(), child);
                }
            }
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string child = pointer + "/" + std::to_string(i);
                // Elements have no key to misspell, so an unread one is skipped silently.
                if (read_.count(child) != 0) self(self, v[i], child);
            }
        }
    };
    walk(walk, root_, "");
}

std::optional<nlohmann::json> ParseContentJson(std::string_view file, std::string_view text,
                                               std::string& error) {
    try {
        // Exceptions are left on because they carry the position and reason used below. Comments
        // in the content are skipped.
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column a designer can find.
        const size_t at = std::min(static_cast<size_t>(e.byte == 0 ? 0 : e.byte - 1), text.size());
        const size_t line = 1 + static_cast<size_t>(std::count(
                                    text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        std::string what = e.what();
        // Drops the library's prefix, which repeats the position in its own form.
        if (auto pos = what.find("syntax error"); pos != std::string::npos) what = what.substr(pos);
        error = fmt::format("{}: line {}, column {}: not valid JSON ({})", file, line, column, what);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // The text is JSON but holds what a number cannot (out_of_range: "1E999" overflows a double).
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        error = fmt::format("{}: not valid JSON ({})", file, what);
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadContentJson(const std::string& path, std::string_view displayName,
                                              std::string& error) {
    // Binary mode keeps the bytes as they are in the file, so the reported columns match it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read (missing file?)", displayName);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gets past the check above and is reported by the parser as invalid JSON.
    text << in.rdbuf();
    return ParseContentJson(displayName, text.str(), error);
}

std::optional<nlohmann::json> ParseContentJson(std::string_view file, std::string_view text,
                                               std::vector<std::string>& errors) {
    std::string error;
    auto json = ParseContentJson(file, text, error);
    // Adds one line on failure and leaves the list alone on success, so one list can gather the
    // errors of many files.
    if (!json) errors.push_back(std::move(error));
    return json;
}

// `path` only opens the file; messages use `displayName`.
std::optional<nlohmann::json> ReadContentJson(const std::string& path, std::string_view displayName,
                                              std::vector<std::string>& errors) {
    std::string error;
    auto json = ReadContentJson(path, displayName, error);
    if (!json) errors.push_back(std::move(error));
    return json;
}

}  // namespace Kestrune::Engine
