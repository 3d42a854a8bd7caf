#pragma once
// Comma-separated values, one row at a time.
//
// Cells are separated by commas and rows by line ends ("\r\n", "\n" or a lone
// "\r"). A cell that starts with a double quote is quoted: it runs to the
// next lone quote, may hold commas and line ends, and writes a quote as two
// quotes. Quotes inside an unquoted cell are plain characters. A UTF-8 byte
// order mark at the start is skipped. An empty line is a row without cells;
// the end of the text ends the rows (a last line end opens no row).
//
// Bad input never crashes or hangs: a quoted cell that is not closed, or that
// is followed by anything but a comma or a line end, is an error that names
// its line and offset, and the reader is at the end afterwards. Memory grows
// with the text only.
//
// A plain value over a view: the text must outlive the reader. Any thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"

namespace tavor {

class CsvReader {
public:
    using Row = std::vector<std::string>;

    explicit CsvReader(std::string_view text);

    // The next row, or none at the end of the text.
    Result<std::optional<Row>> ReadRow();

    // The line the next row starts on, from 1.
    std::size_t Line() const { return _line; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    Result<std::string> ReadQuotedCell();

    std::string_view _text;
    std::size_t _pos = 0;
    std::size_t _line = 1;
};

}  // namespace tavor
