/*
 * Turns a JSON resource into a DialogTemplate and converts its units to pixels. LoadDialogTemplate
 * finds the bytes and ParseDialogTemplate checks them through small parsers, one for each kind of
 * value. Parsing is all or nothing: a missing member or a wrong type anywhere yields no template.
 * The unit conversions are separate and need only the template's font, whose measurements they
 * scale through MulDiv.
 */
#include "platform/DialogTemplate.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/Font.h"
#include "platform/Resource.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

struct StyleName {
    std::string_view name;
    std::uint32_t value;
};

// Every style name the templates may use; a name not listed makes the template invalid.
constexpr StyleName kStyles[] = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"DS_3DLOOK", 0x0004},
    {"DS_FIXEDSYS", 0x0008},
    {"DS_SETFONT", 0x0040},
    {"BS_PUSHBUTTON", 0x0000},
    {"BS_OWNERDRAW", 0x000B},
    {"BS_BITMAP", 0x0080},
    {"BS_LEFT", 0x0100},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
    {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
    {"WS_EX_LAYERED", WS_EX_LAYERED},
};

// Combines an array of style names into one value, written to out only on success. An empty array
// gives 0, while a missing member reads as null and fails.
bool ParseStyle(const Json::Value& names, std::uint32_t* out) {
    if (!names.isArray()) return false;
    std::uint32_t style = 0;
    for (const Json::Value& name : names) {
        if (!name.isString()) return false;
        const std::string text = name.asString();
        const StyleName* found = nullptr;
        // One table serves both style and exStyle, so a name is accepted in either. Repeating a
        // name is harmless, since the values are ORed.
        for (const StyleName& s : kStyles)
            if (s.name == text) found = &s;
        if (!found) return false;
        style |= found->value;
    }
    *out = style;
    return true;
}

bool ParseRect(const Json::Value& rect, int* x, int* y, int* cx, int* cy) {
    if (!rect.isArray() || rect.size() != 4) return false;
    // All four are checked before any is written. Negative values pass, and so does a whole number
    // written as 12.0.
    for (const Json::Value& v : rect)
        if (!v.isInt()) return false;
    *x = rect[0].asInt();
    *y = rect[1].asInt();
    *cx = rect[2].asInt();
    *cy = rect[3].asInt();
    return true;
}

bool ParseText(const Json::Value& value, std::u16string* out) {
    if (!value.isString()) return false;
    std::string utf8 = value.asString();
    // The text ends at a NUL; what is not valid UTF-8 makes the template invalid.
    utf8.resize(std::min(utf8.size(), utf8.find('\0')));
    std::u16string text = FromUtf8(utf8);
    // Converting back must give the same bytes; a difference shows that the conversion had to
    // alter invalid input.
    if (ToUtf8(text) != utf8) return false;
    *out = std::move(text);
    return true;
}

bool ParseItem(const Json::Value& v, DialogItem* item) {
    // The object test comes first because looking up a name in an array or a string is an error in
    // jsoncpp. On failure the item may be partly filled, and the caller drops it.
    if (!v.isObject() || !v["id"].isInt() || !v["class"].isString()) return false;
    item->id = v["id"].asInt();
    item->windowClass = v["class"].asString();
    return ParseText(v["text"], &item->text) && ParseStyle(v["style"], &item->style) &&
           ParseStyle(v["exStyle"], &item->exStyle) &&
           ParseRect(v["rect"], &item->x, &item->y, &item->cx, &item->cy);
}

bool ParseFont(const Json::Value& font, DialogTemplate* t) {
    if (!font.isObject() || !font["pointSize"].isInt() || !font["weight"].isInt() ||
        !font["charset"].isInt())
        return false;
    t->pointSize = font["pointSize"].asInt();
    t->weight = font["weight"].asInt();
    t->charset = font["charset"].asInt();
    // The face may be empty, and the dialog then makes no font, but a valid point size is still
    // required.
    return t->pointSize > 0 && t->pointSize <= kMaxPointSize &&
           ParseText(font["face"], &t->fontFace);
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes) {
    Json::CharReaderBuilder builder;
    // Only an object or an array is accepted as the root; the check after parsing then rules out
    // the array.
    builder["strictRoot"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    try {
        if (!reader->parse(begin, begin + bytes.size(), &root, nullptr)) return std::nullopt;
    } catch (const Json::Exception&) {
        return std::nullopt;  // nested deeper than the reader's limit
    }
    // This lookup is outside the try block, so isObject must be tested before any member is read.
    if (!root.isObject() || !root["id"].isInt() || !root["items"].isArray()) return std::nullopt;
    DialogTemplate t;
    t.id = root["id"].asInt();
    if (!ParseStyle(root["style"], &t.style) || !ParseStyle(root["exStyle"], &t.exStyle) ||
        !ParseRect(root["rect"], &t.x, &t.y, &t.cx, &t.cy) ||
        !ParseText(root["caption"], &t.caption) || !ParseFont(root["font"], &t))
        return std::nullopt;
    for (const Json::Value& v : root["items"]) {
        DialogItem item;
        // One bad item rejects the whole template. Duplicate ids are not rejected; Item returns
        // the first match.
        if (!ParseItem(v, &item)) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

namespace {

// a * b / c rounded to nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
    // Widened first, because the product of two ints may not fit in an int.
    const long long p = static_cast<long long>(a) * b;
    // Adding half of c before dividing does the rounding, on the absolute value so that both signs
    // behave alike: 7 * 6 / 4 is 10.5, computed as (42 + 2) / 4 = 11, and -7 gives -11. This needs
    // a positive c; the callers pass 4 and 8.
    const long long q = (std::llabs(p) + c / 2) / c;
    return static_cast<int>(p < 0 ? -q : q);
}

}  // namespace

std::optional<DialogTemplate> LoadDialogTemplate(int id) {
    // A negative id would turn into a large unsigned one in the cast below.
    if (id < 0) return std::nullopt;
    const std::optional<ResourceData> resource =
        FindProgramResource(kDialogResource, static_cast<unsigned>(id));
    if (!resource) return std::nullopt;
    std::optional<DialogTemplate> t = ParseDialogTemplate(resource->Bytes());
    // The id inside the JSON must agree with the id the resource is stored under.
    if (t && t->id != id) return std::nullopt;
    return t;
}

int DialogUnitsToPixelsX(const DialogTemplate& t, int units) {
    return MulDiv(units, DialogFontBaseUnits(t).x, 4);
}

int DialogUnitsToPixelsY(const DialogTemplate& t, int units) {
    return MulDiv(units, DialogFontBaseUnits(t).y, 8);
}

}  // namespace platform
