/*
 * Splits comma-separated text into rows in a single forward pass. ReadRow collects the cells up to
 * a line end and leaves quoted ones to ReadQuotedCell; both advance the shared position and line
 * counter, which also supply the place named in errors.
 */
#include "app/master/CsvReader.h"

namespace tavor {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string LineField(std::size_t line) { return "line " + std::to_string(line); }

}  // namespace

CsvReader::CsvReader(std::string_view text) : _text(text) {
    if (_text.starts_with(kByteOrderMark)) _pos = kByteOrderMark.size();
}

bool CsvReader::AtLineEnd() const { return _pos < _text.size() && (_text[_pos] == '\n' || _text[_pos] == '\r'); }

// One line end: "\r\n", "\n" or "\r".
void CsvReader::SkipLineEnd() {
    if (_pos < _text.size() && _text[_pos] == '\r') {
        ++_pos;
        if (_pos < _text.size() && _text[_pos] == '\n') ++_pos;
    } else if (_pos < _text.size() && _text[_pos] == '\n') {
        ++_pos;
    }
}

Result<std::string> CsvReader::ReadQuotedCell() {
    // Kept for the unclosed case, whose error names where the cell began and not the end of the
    // text.
    const std::size_t open = _pos;
    const std::size_t openLine = _line;
    ++_pos;  // the opening quote
    std::string cell;
    while (_pos < _text.size()) {
        const char c = _text[_pos];
        if (c == '"') {
            // Two quotes stand for one and the cell goes on: "a""b" in quotes reads as a"b.
            if (_pos + 1 < _text.size() && _text[_pos + 1] == '"') {
                cell.push_back('"');
                _pos += 2;
                continue;
            }
            ++_pos;  // the closing quote
            if (_pos < _text.size() && _text[_pos] != ',' && !AtLineEnd()) {
                return MakeError(ResultCode::Malformed, "quoted cell followed by more than a comma",
                                 LineField(_line), _pos);
            }
            return cell;
        }
        // A "\r\n" pair is counted once, at its '\n'; a '\r' counts only when no '\n' follows.
        if (c == '\n' || (c == '\r' && (_pos + 1 >= _text.size() || _text[_pos + 1] != '\n'))) ++_line;
        cell.push_back(c);
        ++_pos;
    }
    return MakeError(ResultCode::Truncated, "quoted cell not closed", LineField(openLine), open);
}

Result<std::optional<CsvReader::Row>> CsvReader::ReadRow() {
    if (_pos >= _text.size()) return std::optional<Row>();
    Row row;
    if (!AtLineEnd()) {
        while (true) {
            if (_pos < _text.size() && _text[_pos] == '"') {
                auto cell = ReadQuotedCell();
                if (!cell) {
                    // Moves to the end so that the next call returns no row and a caller's loop
                    // stops.
                    _pos = _text.size();
                    return cell.Error();
                }
                row.push_back(std::move(*cell));
            } else {
                const std::size_t start = _pos;
                while (_pos < _text.size() && _text[_pos] != ',' && !AtLineEnd()) ++_pos;
                row.emplace_back(_text.substr(start, _pos - start));
            }
            if (_pos < _text.size() && _text[_pos] == ',') {
                ++_pos;
                // A comma always opens another cell, so "a," gives "a" and an empty cell.
                continue;
            }
            break;  // a line end or the end of the text
        }
    }
    SkipLineEnd();
    ++_line;
    return std::optional<Row>(std::move(row));
}

}  // namespace tavor
