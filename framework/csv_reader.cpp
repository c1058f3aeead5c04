// The CSV parser's single pass; the rules are in csv_reader.h.
#include "framework/csv_reader.h"

namespace Kestrune {

void CSVReader::LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader) {
    std::string buffer;
    std::vector<std::string> fields;
    int lineIndex = 0;
    bool inQuotes = false;
    const size_t n = file_contents.size();

    auto endField = [&] {
        fields.push_back(buffer);
        buffer.clear();
    };
    auto endLine = [&] {
        line_reader(lineIndex, fields);
        ++lineIndex;
        fields.clear();
    };

    // Example: a,"x,""y""" and a line feed give the fields a and x,"y". The quoted comma is kept,
    // each doubled quote adds one quote and skips its partner, the single quote after them ends
    // quoting, and the line feed delivers the line.
    for (size_t i = 0; i < n; ++i) {
        const char c = file_contents[i];
        const bool last = i + 1 == n;
        if (c == '\r') continue;
        if (c == '\n' || c == ',') {
            if (inQuotes) {
                buffer += c;
            } else {
                endField();
                if (c == '\n' || last) endLine();
            }
        } else if (c == '"') {
            if (!inQuotes) {
                inQuotes = true;
            } else if (last) {
                // A closing quote as the last character has no separator after it, so the line is
                // delivered here. Testing this first also keeps the look at i + 1 below inside the
                // text.
                endField();
                endLine();
            } else if (file_contents[i + 1] == '"') {
                buffer += '"';
                ++i;
            } else {
                inQuotes = false;
            }
        } else {
            buffer += c;
            if (last) {
                endField();
                endLine();
            }
        }
    }
}

}  // namespace Kestrune
