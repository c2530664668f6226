#pragma once
// A small JSON writer: enough for the tools' one-object outputs.
#include <cstdint>
#include <string>
#include <string_view>

namespace kolmar {

// The text as a JSON string literal. Invalid UTF-8 becomes U+FFFD, so the
// output is always valid JSON whatever the input held.
std::string jsonString(std::string_view text);

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(std::int64_t v);
    JsonWriter& value(int v) { return value(static_cast<std::int64_t>(v)); }
    JsonWriter& value(bool b);
    JsonWriter& null();
    const std::string& str() const { return out_; }

private:
    void separate();
    std::string out_;
    bool first_ = true;     // nothing written yet at this level
    bool afterKey_ = false;
};

}  // namespace kolmar
