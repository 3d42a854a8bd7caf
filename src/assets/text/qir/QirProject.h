#pragma once
// Project files (magic "TQPJ", see README.md beside this file): the colour,
// content, attribute, tag and style tables that message files are made
// with. The game loads the project and keeps it; no lookup consults it.
//
// The reader copies the tables out, so a QirProject does not point into the
// file. Every count is checked against the bytes that hold it and against
// kMaxProjectEntries; names are UTF-8 of at most kMaxLabelBytes bytes.
//
// Threading: pure functions.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/text/qir/LibqirTypes.h"
#include "assets/text/qir/QirContainer.h"
#include "foundation/Result.h"

namespace tavor::qir {

inline constexpr std::string_view kProjectColorSection = "COLR";
inline constexpr std::string_view kProjectContentSection = "CONT";
inline constexpr std::string_view kProjectAttributeSection = "ATTR";
inline constexpr std::string_view kProjectTagSection = "TAGS";
inline constexpr std::string_view kProjectStyleSection = "STYL";

// Tag groups, tags, parameters and items are numbered by u16.
inline constexpr std::uint32_t kMaxProjectEntries = 65535;

struct QirProjectColor {
    std::string name;
    LQIRColor color;
    friend bool operator==(const QirProjectColor&, const QirProjectColor&) = default;
};

struct QirProjectAttribute {
    std::string name;
    LibqirType type = LibqirType::Unknown;
    // Where the value lies in a message's attribute record.
    std::uint32_t offset = 0;
    // The item names of a List attribute.
    std::vector<std::string> items;
    friend bool operator==(const QirProjectAttribute&, const QirProjectAttribute&) = default;
};

struct QirProjectTagParam {
    std::string name;
    LibqirType type = LibqirType::Unknown;
    std::vector<std::string> items;
    friend bool operator==(const QirProjectTagParam&, const QirProjectTagParam&) = default;
};

struct QirProjectTag {
    std::string name;
    std::vector<QirProjectTagParam> params;
    friend bool operator==(const QirProjectTag&, const QirProjectTag&) = default;
};

struct QirProjectTagGroup {
    std::string name;
    std::vector<QirProjectTag> tags;
    friend bool operator==(const QirProjectTagGroup&, const QirProjectTagGroup&) = default;
};

struct QirProjectStyle {
    std::string name;
    std::int32_t regionWidth = 0;
    std::int32_t lineNum = 0;
    std::int32_t fontIndex = 0;
    std::int32_t baseColorIndex = 0;
    friend bool operator==(const QirProjectStyle&, const QirProjectStyle&) = default;
};

struct QirProject {
    std::vector<QirProjectColor> colors;
    std::vector<std::string> contents;
    std::vector<QirProjectAttribute> attributes;
    std::vector<QirProjectTagGroup> tagGroups;
    std::vector<QirProjectStyle> styles;
    // The file's sections, when read (not compared).
    std::vector<QirSection> sections;

    bool SameTables(const QirProject& o) const {
        return colors == o.colors && contents == o.contents && attributes == o.attributes &&
               tagGroups == o.tagGroups && styles == o.styles;
    }
};

// A missing table section reads as an empty table.
Result<QirProject> ReadQirProject(std::span<const std::uint8_t> file);
// Refuses what the reader would refuse (the field names the entry).
Result<std::vector<std::uint8_t>> WriteQirProject(const QirProject& project);

}  // namespace tavor::qir
