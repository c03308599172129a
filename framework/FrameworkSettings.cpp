#include "framework/FrameworkSettings.h"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <variant>

#include "platform/core/Debug.h"
#include "platform/core/Exception.h"
#include "platform/engine/PlayerLoop.h"

namespace Orvane {
namespace {

// A small reader for the settings file: objects, arrays, strings, numbers, booleans and null. Nesting and sizes
// are bounded, so a damaged file ends in a FormatException.
struct Value;
using JsonObject = std::map<std::string, Value>;
using Array = std::vector<Value>;
struct Value {
    std::variant<std::nullptr_t, bool, double, std::string, Array, JsonObject> data;
};

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    Value ReadDocument() {
        Value v = ReadValue(0);
        SkipSpace();
        if (_pos != _text.size()) Fail("unexpected text after the value");
        return v;
    }

private:
    static constexpr int MaxDepth = 32;

    [[noreturn]] void Fail(const char* what) const {
        std::string message = "FrameworkSettings: ";
        message.append(what).append(" at offset ").append(std::to_string(_pos));
        throw Sys::FormatException(message);
    }
    void SkipSpace() {
        while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
            ++_pos;
    }
    bool Consume(std::string_view word) {
        if (_text.substr(_pos, word.size()) != word) return false;
        _pos += word.size();
        return true;
    }
    Value ReadValue(int depth) {
        if (depth > MaxDepth) Fail("nesting too deep");
        SkipSpace();
        if (_pos >= _text.size()) Fail("unexpected end");
        const char c = _text[_pos];
        if (c == '{') return ReadObject(depth);
        if (c == '[') return ReadArray(depth);
        if (c == '"') return Value{ReadString()};
        if (Consume("true")) return Value{true};
        if (Consume("false")) return Value{false};
        if (Consume("null")) return Value{nullptr};
        if (c == '-' || (c >= '0' && c <= '9')) return Value{ReadNumber()};
        Fail("unexpected character");
    }
    Value ReadObject(int depth) {
        ++_pos;
        JsonObject object;
        SkipSpace();
        if (_pos < _text.size() && _text[_pos] == '}') {
            ++_pos;
            return Value{std::move(object)};
        }
        for (;;) {
            SkipSpace();
            if (_pos >= _text.size() || _text[_pos] != '"') Fail("expected a key");
            std::string key = ReadString();
            SkipSpace();
            if (_pos >= _text.size() || _text[_pos] != ':') Fail("expected ':'");
            ++_pos;
            object[std::move(key)] = ReadValue(depth + 1);
            SkipSpace();
            if (_pos < _text.size() && _text[_pos] == ',') {
                ++_pos;
                continue;
            }
            if (_pos < _text.size() && _text[_pos] == '}') {
                ++_pos;
                return Value{std::move(object)};
            }
            Fail("expected ',' or '}'");
        }
    }
    Value ReadArray(int depth) {
        ++_pos;
        Array array;
        SkipSpace();
        if (_pos < _text.size() && _text[_pos] == ']') {
            ++_pos;
            return Value{std::move(array)};
        }
        for (;;) {
            array.push_back(ReadValue(depth + 1));
            SkipSpace();
            if (_pos < _text.size() && _text[_pos] == ',') {
                ++_pos;
                continue;
            }
            if (_pos < _text.size() && _text[_pos] == ']') {
                ++_pos;
                return Value{std::move(array)};
            }
            Fail("expected ',' or ']'");
        }
    }
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    std::string ReadString() {
        ++_pos;
        std::string out;
        while (_pos < _text.size()) {
            const char c = _text[_pos++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (_pos >= _text.size()) break;
            const char e = _text[_pos++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    if (_text.size() - _pos < 4) Fail("short \\u escape");
                    unsigned cp = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = _text[_pos++];
                        cp <<= 4;
                        if (h >= '0' && h <= '9') cp |= static_cast<unsigned>(h - '0');
                        else if (h >= 'a' && h <= 'f') cp |= static_cast<unsigned>(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F') cp |= static_cast<unsigned>(h - 'A' + 10);
                        else Fail("bad \\u escape");
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: Fail("bad escape");
            }
        }
        Fail("unterminated string");
    }
    double ReadNumber() {
        const size_t start = _pos;
        if (_text[_pos] == '-') ++_pos;
        while (_pos < _text.size() && std::string_view("0123456789.eE+-").find(_text[_pos]) != std::string_view::npos) ++_pos;
        const std::string token(_text.substr(start, _pos - start));
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        if (token.empty() || end != token.c_str() + token.size()) Fail("bad number");
        return v;
    }

    std::string_view _text;
    size_t _pos = 0;
};

const Value* Field(const JsonObject& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

template <class T>
const T& As(const Value& v, const char* key) {
    if (const T* t = std::get_if<T>(&v.data)) return *t;
    std::string message = "FrameworkSettings: the field \"";
    message.append(key).append("\" has the wrong type");
    throw Sys::FormatException(message);
}

ServerProfile ReadProfile(const JsonObject& o) {
    ServerProfile p;
    if (const Value* v = Field(o, "BaseUri")) p.BaseUri = As<std::string>(*v, "BaseUri");
    if (const Value* v = Field(o, "HashSecret")) p.HashSecret = As<std::string>(*v, "HashSecret");
    if (const Value* v = Field(o, "CryptoCommonKey")) p.CryptoCommonKey = As<std::string>(*v, "CryptoCommonKey");
    if (const Value* v = Field(o, "RequestEncryption")) p.RequestEncryption = As<bool>(*v, "RequestEncryption");
    if (const Value* v = Field(o, "TimeoutSeconds")) {
        const double t = As<double>(*v, "TimeoutSeconds");
        if (!(t >= 0 && t <= std::numeric_limits<int>::max()) || t != static_cast<double>(static_cast<int>(t)))
            throw Sys::FormatException("FrameworkSettings: \"TimeoutSeconds\" is not a whole number of seconds");
        p.TimeoutSeconds = static_cast<int>(t);
    }
    return p;
}

}  // namespace

std::shared_ptr<FrameworkSettings>& FrameworkSettings::Cache() {
    static std::shared_ptr<FrameworkSettings> object;
    static const bool resetRegistered = [] {
        Engine::PlayerLoop::AddResetHandler([] { object.reset(); });
        return true;
    }();
    (void)resetRegistered;
    return object;
}

std::shared_ptr<FrameworkSettings> FrameworkSettings::Object() {
    auto& cache = Cache();
    if (!cache) {
        cache = Engine::Resources::Load<FrameworkSettings>(ResourcePath);
        if (!cache) cache = std::make_shared<FrameworkSettings>();
    }
    return cache;
}

std::shared_ptr<FrameworkSettings> FrameworkSettings::Parse(std::string_view json) {
    constexpr size_t MaxSize = 1 << 20;
    if (json.size() > MaxSize) throw Sys::FormatException("FrameworkSettings: the file is too large");
    const Value document = Reader(json).ReadDocument();
    const auto& root = As<JsonObject>(document, "(root)");
    auto settings = std::make_shared<FrameworkSettings>();
    settings->SetName(ResourcePath);
    if (const Value* v = Field(root, "LocalMasters")) {
        for (const Value& item : As<Array>(*v, "LocalMasters")) settings->LocalMasters.push_back(As<std::string>(item, "LocalMasters"));
    }
    std::map<std::string, ServerProfile> profiles;
    if (const Value* v = Field(root, "Profiles")) {
        for (const auto& [name, profile] : As<JsonObject>(*v, "Profiles"))
            profiles[name] = ReadProfile(As<JsonObject>(profile, "Profiles"));
    }
    if (const Value* v = Field(root, "CurrentProfile"); v && !std::holds_alternative<std::nullptr_t>(v->data)) {
        const std::string& name = As<std::string>(*v, "CurrentProfile");
        auto it = profiles.find(name);
        if (it == profiles.end()) {
            std::string message = "FrameworkSettings: no profile named \"";
            message.append(name).push_back('"');
            throw Sys::FormatException(message);
        }
        settings->CurrentProfile = std::make_shared<const ServerProfile>(it->second);
    }
    return settings;
}

void FrameworkSettings::RegisterLoader(std::string filePath) {
    Engine::Resources::RegisterAsset(ResourcePath, [filePath]() -> std::shared_ptr<Engine::Asset> {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) {
            Sys::Debug::LogError("FrameworkSettings: cannot read " + filePath);
            return nullptr;
        }
        std::ostringstream text;
        text << in.rdbuf();
        try {
            return Parse(text.str());
        } catch (const Sys::Exception& e) {
            Sys::Debug::LogException(e);
            return nullptr;
        }
    });
}

}  // namespace Orvane
