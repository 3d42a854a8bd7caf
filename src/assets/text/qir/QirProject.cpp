/*
 * Converts between project files and a QirProject, whose five tables hold colours, contents,
 * attributes, tag groups and styles. Reading goes through ReadList, which is nested for lists
 * within records, and failures are kept by the QirByteReader. Writing mirrors it through Writer,
 * which keeps the first failure and turns its later calls into no-ops, so WriteQirProject tests
 * for an error once at the end. Each table's field order appears once in its reader and once in
 * WriteQirProject, and the two must change together.
 */
#include "assets/text/qir/QirProject.h"

#include <string>
#include <utility>

namespace tavor::qir {
namespace {

// ---- Reading ---------------------------------------------------------------------------

LibqirType Type(QirByteReader& in, const char* field) {
    const std::size_t at = in.FileOffset();
    const auto value = in.U8(field);
    // After a failed read the value means nothing, so it is tested only when the read succeeded. A
    // bad value is still cast and returned; the failure set here ends the enclosing ReadList loop.
    if (!in.Failed() && !IsLibqirType(value)) {
        in.Fail(ResultCode::OutOfRange, field, std::to_string(value) + " is not an attribute type", at);
    }
    return static_cast<LibqirType>(value);
}

// A count and that many records read by `one`, each named `element[i]`.
template <class T, class ReadOne>
void ReadList(QirByteReader& in, const char* element, std::size_t minRecordBytes, std::vector<T>& out, ReadOne one) {
    // minRecordBytes must be the smallest size a record can have. A larger number could refuse a
    // valid list of short records, and a smaller one would weaken the test that comes before
    // reserve.
    const auto count = in.Count(element, minRecordBytes, kMaxProjectEntries);
    out.reserve(count);
    for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
        // Lives until one() has returned, so errors inside a record, nested lists included, are
        // raised while this entry is open.
        const QirByteReader::Element entry(in, element, i);
        out.push_back(one());
    }
}

std::vector<std::string> ReadItems(QirByteReader& in) {
    std::vector<std::string> items;
    // The smallest item is an empty name, which takes 2 bytes.
    ReadList(in, "items", 2, items, [&] { return std::string(in.Name("")); });
    return items;
}

void ReadColors(QirByteReader& in, QirProject& out) {
    // At least 6 bytes: 2 for an empty name and 4 for the channels.
    ReadList(in, "colors", 6, out.colors, [&] {
        QirProjectColor c;
        c.name = in.Name("name");
        c.color.R = in.U8("R");
        c.color.G = in.U8("G");
        c.color.B = in.U8("B");
        c.color.A = in.U8("A");
        return c;
    });
}

void ReadContents(QirByteReader& in, QirProject& out) {
    ReadList(in, "contents", 2, out.contents, [&] { return std::string(in.Name("")); });
}

void ReadProjectAttributes(QirByteReader& in, QirProject& out) {
    // At least 11 bytes: an empty name (2), the type (1), the offset (4) and the count of an empty
    // item list (4).
    ReadList(in, "attributes", 11, out.attributes, [&] {
        QirProjectAttribute a;
        a.name = in.Name("name");
        a.type = Type(in, "type");
        // Taken as it stands. The record size it would have to fit is not part of a project file,
        // so it can't be checked here.
        a.offset = in.U32("offset");
        a.items = ReadItems(in);
        return a;
    });
}

void ReadTags(QirByteReader& in, QirProject& out) {
    // Three lists deep: groups hold tags and tags hold parameters. A group or a tag takes at least
    // 6 bytes, an empty name (2) and the count of an empty list (4).
    ReadList(in, "tagGroups", 6, out.tagGroups, [&] {
        QirProjectTagGroup g;
        g.name = in.Name("name");
        ReadList(in, "tags", 6, g.tags, [&] {
            QirProjectTag t;
            t.name = in.Name("name");
            // At least 7 bytes: an empty name (2), the type (1) and the count of an empty item
            // list (4).
            ReadList(in, "params", 7, t.params, [&] {
                QirProjectTagParam p;
                p.name = in.Name("name");
                p.type = Type(in, "type");
                p.items = ReadItems(in);
                return p;
            });
            return t;
        });
        return g;
    });
}

void ReadProjectStyles(QirByteReader& in, QirProject& out) {
    // At least 18 bytes: an empty name (2) and four 32-bit numbers (16).
    ReadList(in, "styles", 18, out.styles, [&] {
        QirProjectStyle s;
        s.name = in.Name("name");
        s.regionWidth = in.S32("regionWidth");
        s.lineNum = in.S32("lineNum");
        s.fontIndex = in.S32("fontIndex");
        // Signed, and not compared with the colour table, so a negative number or one past its end
        // is read and written unchanged.
        s.baseColorIndex = in.S32("baseColorIndex");
        return s;
    });
}

// ---- Writing ---------------------------------------------------------------------------

// Names and list sizes, checked as the reader checks them; the first
// failure is kept.
class Writer {
public:
    bool Failed() const { return _error.has_value(); }
    // Call only when Failed() is true, since there is no error to refer to otherwise.
    const ResultError& Error() const { return *_error; }

    // Like Count and Type, writes nothing once a failure is kept, so a buffer may end up
    // incomplete. Buffers may be used only after Failed() has returned false.
    void Name(QirByteWriter& out, const std::string& name, const std::string& field) {
        if (Failed()) return;
        if (auto r = CheckName(name, field); !r) {
            _error = r.Error();
            return;
        }
        out.Name(name);
    }
    void Count(QirByteWriter& out, std::size_t n, const std::string& field) {
        if (Failed()) return;
        // Refuses what ReadList would refuse, and keeps the cast to u32 below from cutting off a
        // larger size.
        if (n > kMaxProjectEntries) {
            _error = MakeError(ResultCode::OutOfRange,
                               std::to_string(n) + " entries above " + std::to_string(kMaxProjectEntries), field);
            return;
        }
        out.U32(static_cast<std::uint32_t>(n));
    }
    void Type(QirByteWriter& out, LibqirType type, const std::string& field) {
        if (Failed()) return;
        // Tests the value before it is narrowed to one byte, because narrowing first would drop
        // any higher bits and could turn a bad value into a valid one.
        if (!IsLibqirType(static_cast<std::uint32_t>(type))) {
            _error = MakeError(ResultCode::OutOfRange, "is not an attribute type", field);
            return;
        }
        out.U8(static_cast<std::uint8_t>(type));
    }
    // Writes what ReadItems reads, the count and then the names. If Count fails, the loop still
    // runs but each Name returns at once. For the field "attributes[2]", a bad second item is
    // reported as "attributes[2].items[1]".
    void Items(QirByteWriter& out, const std::vector<std::string>& items, const std::string& field) {
        Count(out, items.size(), field + ".items");
        for (std::size_t i = 0; i < items.size(); ++i) Name(out, items[i], field + ".items" + Index(i));
    }

    static std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }

private:
    // Set at most once, because each method that could set it returns early when it is filled.
    std::optional<ResultError> _error;
};

}  // namespace

Result<QirProject> ReadQirProject(std::span<const std::uint8_t> file) {
    auto sections = ReadQirSections(file, QirFileKind::Project);
    if (!sections) return sections.Error();
    QirProject out;
    out.sections = std::move(*sections);
    // Each table is read by itself, with no references checked between them, so the order here
    // carries no dependency. No section is asked for with RequireSection.
    auto read = ReadSections<QirProject>(out.sections,
                                         {{kProjectColorSection, ReadColors},
                                          {kProjectContentSection, ReadContents},
                                          {kProjectAttributeSection, ReadProjectAttributes},
                                          {kProjectTagSection, ReadTags},
                                          {kProjectStyleSection, ReadProjectStyles}},
                                         out);
    if (!read) return read.Error();
    return out;
}

Result<std::vector<std::uint8_t>> WriteQirProject(const QirProject& p) {
    // One Writer serves all five buffers, so a failure in one table silences the checks of those
    // after it. The error returned is thus the first in the order colours, contents, attributes,
    // tag groups, styles.
    Writer w;
    using W = Writer;
    QirByteWriter colors;
    w.Count(colors, p.colors.size(), "colors");
    for (std::size_t i = 0; i < p.colors.size(); ++i) {
        w.Name(colors, p.colors[i].name, "colors" + W::Index(i) + ".name");
        const auto& c = p.colors[i].color;
        // R, G, B, A is the order in which ReadColors takes the channels back.
        for (const auto v : {c.R, c.G, c.B, c.A}) colors.U8(v);
    }
    QirByteWriter contents;
    w.Count(contents, p.contents.size(), "contents");
    for (std::size_t i = 0; i < p.contents.size(); ++i) w.Name(contents, p.contents[i], "contents" + W::Index(i));
    QirByteWriter attributes;
    w.Count(attributes, p.attributes.size(), "attributes");
    for (std::size_t i = 0; i < p.attributes.size(); ++i) {
        const auto& a = p.attributes[i];
        const auto field = "attributes" + W::Index(i);
        w.Name(attributes, a.name, field + ".name");
        w.Type(attributes, a.type, field + ".type");
        // Goes straight to the buffer, as any u32 is accepted. It is written even after a failure,
        // but the buffer is then dropped.
        attributes.U32(a.offset);
        w.Items(attributes, a.items, field);
    }
    QirByteWriter tags;
    w.Count(tags, p.tagGroups.size(), "tagGroups");
    // Each level writes its name, then the count of the level below, then that level's records,
    // which is the order ReadTags expects. The field strings grow along the way, as in
    // "tagGroups[0].tags[2].params[1].type".
    for (std::size_t g = 0; g < p.tagGroups.size(); ++g) {
        const auto& group = p.tagGroups[g];
        const auto gField = "tagGroups" + W::Index(g);
        w.Name(tags, group.name, gField + ".name");
        w.Count(tags, group.tags.size(), gField + ".tags");
        for (std::size_t t = 0; t < group.tags.size(); ++t) {
            const auto& tag = group.tags[t];
            const auto tField = gField + ".tags" + W::Index(t);
            w.Name(tags, tag.name, tField + ".name");
            w.Count(tags, tag.params.size(), tField + ".params");
            for (std::size_t i = 0; i < tag.params.size(); ++i) {
                const auto& param = tag.params[i];
                const auto pField = tField + ".params" + W::Index(i);
                w.Name(tags, param.name, pField + ".name");
                w.Type(tags, param.type, pField + ".type");
                w.Items(tags, param.items, pField);
            }
        }
    }
    QirByteWriter styles;
    w.Count(styles, p.styles.size(), "styles");
    for (std::size_t i = 0; i < p.styles.size(); ++i) {
        const auto& s = p.styles[i];
        w.Name(styles, s.name, "styles" + W::Index(i) + ".name");
        // The same order as in ReadProjectStyles. All four are plain 32-bit numbers, so a swap
        // would still read back without an error, only with the values in the wrong fields.
        for (const auto v : {s.regionWidth, s.lineNum, s.fontIndex, s.baseColorIndex}) styles.S32(v);
    }
    // Has to come before the buffers are handed over, since after a failure they may lack names,
    // counts or types.
    if (w.Failed()) return w.Error();
    // All five sections are written, and an empty table still has its count of 0.
    return WriteQirFile(QirFileKind::Project, {{std::string(kProjectColorSection), std::move(colors.Bytes())},
                                               {std::string(kProjectContentSection), std::move(contents.Bytes())},
                                               {std::string(kProjectAttributeSection), std::move(attributes.Bytes())},
                                               {std::string(kProjectTagSection), std::move(tags.Bytes())},
                                               {std::string(kProjectStyleSection), std::move(styles.Bytes())}});
}

}  // namespace tavor::qir
