// Reading authored JSON content with validation. Every value is read through a Node that knows
// its place (a JSON pointer); a value that is missing or of the wrong kind records one error line
//   content/levels/level_03.json: /units/2/hp: expected a number >= 0, found "ten"
// and gives back a harmless value, so a loader reads on and reports every error of a file at
// once. A loader checks ok() at the end and refuses the content when it is false.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

namespace Kestrune::Engine {

class ContentReader;

class ContentNode {
public:
    ContentNode(ContentReader& reader, const nlohmann::json* value, std::string pointer)
        : reader_(&reader), value_(value), pointer_(std::move(pointer)) {}

    const std::string& pointer() const { return pointer_; }
    bool exists() const { return value_ != nullptr; }
    const nlohmann::json* raw() const { return value_; }

    // A required member (an error when missing) and an optional one (absent is fine).
    ContentNode operator[](std::string_view key) const;
    ContentNode Optional(std::string_view key) const;
    bool Has(std::string_view key) const;
    // Elements of an array (an error, and none, when this is not an array).
    std::vector<ContentNode> Elements() const;
    // Members of an object in file order.
    std::vector<std::pair<std::string, ContentNode>> Members() const;
    size_t Size() const;

    // Typed reads. An optional node that is absent gives `fallback` without an error.
    float Float(float min = -3.4e38f, float max = 3.4e38f, float fallback = 0.0f) const;
    int Int(int min = INT32_MIN, int max = INT32_MAX, int fallback = 0) const;
    bool Bool(bool fallback = false) const;
    std::string String(std::string fallback = {}) const;
    // A non-empty string.
    std::string Name() const;
    glm::vec2 Vec2(glm::vec2 fallback = glm::vec2(0.0f)) const;
    glm::vec3 Vec3(glm::vec3 fallback = glm::vec3(0.0f)) const;
    // "#rrggbb" or "#rrggbbaa", or [r, g, b(, a)] with components 0..1.
    glm::vec4 Color(glm::vec4 fallback = glm::vec4(1.0f)) const;
    // One of `names` (by name); gives the index.
    template <size_t N>
    int Choice(const std::array<std::string_view, N>& names, int fallback = 0) const {
        return ChoiceOf(names.data(), N, fallback);
    }
    int ChoiceOf(const std::string_view* names, size_t count, int fallback = 0) const;

    // Records "expected <what>, found <value>" at this place.
    void Fail(std::string_view expected) const;
    // Records a message about this place as a whole ("no record for card kind ...").
    void Report(std::string_view message) const;

private:
    bool Present() const;  // exists, or records "missing" when required
    ContentReader* reader_;
    const nlohmann::json* value_;
    std::string pointer_;
    bool optional_ = false;
};

class ContentReader {
public:
    // `file` is how errors name the source (a path relative to the content folder reads best).
    ContentReader(std::string file, const nlohmann::json& root) : file_(std::move(file)), root_(root) {}
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;

    ContentNode root() { return ContentNode(*this, &root_, ""); }
    const std::string& file() const { return file_; }
    bool ok() const { return errors_.empty(); }
    // Reports every member of an object that the loader never asked for ("spead" for "speed"),
    // so that a misspelt optional value is not silently ignored. Call it after reading.
    void ReportUnknownKeys();
    void MarkRead(const std::string& pointer) { read_.insert(pointer); }
    const std::vector<std::string>& errors() const { return errors_; }
    void AddError(std::string_view pointer, std::string_view message);

private:
    std::string file_;
    const nlohmann::json& root_;
    std::vector<std::string> errors_;
    std::unordered_set<std::string> read_;  // pointers of the values the loader asked for
};

// Parses a JSON text; on a syntax error gives nullopt and one line with the line and column.
std::optional<nlohmann::json> ParseContentJson(std::string_view file, std::string_view text,
                                               std::string& error);
// The same, adding the error line to a loader's list of errors.
std::optional<nlohmann::json> ParseContentJson(std::string_view file, std::string_view text,
                                               std::vector<std::string>& errors);
// Reads and parses a file; errors name `displayName`.
std::optional<nlohmann::json> ReadContentJson(const std::string& path, std::string_view displayName,
                                              std::string& error);

std::optional<nlohmann::json> ReadContentJson(const std::string& path, std::string_view displayName,
                                              std::vector<std::string>& errors);

}  // namespace Kestrune::Engine
