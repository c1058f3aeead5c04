// CSVReader: the game's small CSV parser, one pass over the characters.
//
// Rules: a carriage return is ignored everywhere (inside quotes too); a comma or line feed outside
// quotes ends a field (a line feed, or the last character of the text, also ends the line); a
// double quote outside quotes starts quoting and is not kept; inside quotes, a doubled double
// quote gives one double quote and a single one ends quoting. Consequences worth knowing:
//   - quoting may start or end in the middle of a field; the quotes are dropped and the parts join;
//   - an empty line is a line with one empty field;
//   - a last line without a line feed is still delivered, except when the text ends with a carriage
//     return or with an opening double quote (or inside quotes): that unfinished line is dropped;
//   - a comma as the text's very last character ends the line without adding an empty field.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

class CSVReader {
public:
    // line_index counts delivered lines from 0. The field list is reused for the next line: copy
    // what you keep before returning.
    using ReadLineDelegate = std::function<void(int line_index, const std::vector<std::string>& line)>;

    static void LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader);
};

}  // namespace Kestrune
