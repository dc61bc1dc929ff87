/*
 * Walks a JSON text once and maps JSON pointers to the lines where their values start. The
 * constructor runs a Scanner by recursion: Value records the current line, then Object and Array
 * extend the pointer and call Value for their members. All steps share one position and one line
 * counter. LineOf only reads the finished map, climbing to enclosing values when there is no exact
 * entry.
 */
#include "levels/JsonLines.h"

namespace mahjong {

namespace {

// Deep enough for any record; deeper values count as their container.
constexpr int kMaxDepth = 64;

// Writes into the caller's map and reads a view, so both must outlive it. An unclosed string can
// leave _pos one past the size, so bounds are tested with < or >=, not for equality.
class Scanner {
public:
    Scanner(std::string_view text, std::map<std::string, int32_t>& lines) : _text(text), _lines(lines) {}

    void Value(const std::string& pointer, int depth) {
        SkipWhite();
        if (_pos >= _text.size()) return;
        const char c = _text[_pos];
        // Bounds the recursion: a value at depth 65 gets no entry, and LineOf answers with its
        // ancestor at depth 64.
        if (depth > kMaxDepth) {
            SkipValue();
            return;
        }
        // emplace keeps the first line when an object repeats a key.
        _lines.emplace(pointer, _line);
        if (c == '{') {
            Object(pointer, depth);
        } else if (c == '[') {
            Array(pointer, depth);
        } else if (c == '"') {
            String();
        } else {
            while (_pos < _text.size() && !IsDelimiter(_text[_pos]))
                ++_pos;
        }
    }

private:
    static bool IsDelimiter(char c) {
        return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    // Skips a value without descending into it.
    void SkipValue() {
        const char first = _text[_pos];
        if (first == '"') {
            String();
            return;
        }
        if (first != '{' && first != '[') {
            while (_pos < _text.size() && !IsDelimiter(_text[_pos]))
                ++_pos;
            return;
        }
        // Both bracket kinds share one count: for [{}] it goes 1, 2, 1, 0. Strings are passed
        // whole, so brackets inside them do not count.
        int open = 0;
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c == '"') {
                String();
                continue;
            }
            if (c == '\n') {
                ++_line;
            } else if (c == '{' || c == '[') {
                ++open;
            } else if ((c == '}' || c == ']') && --open == 0) {
                ++_pos;
                return;
            }
            ++_pos;
        }
    }

    void SkipWhite() {
        while (_pos < _text.size()) {
            const char c = _text[_pos];
            if (c == '\n') {
                ++_line;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++_pos;
        }
    }

    // Returns the raw text between the quotes; escapes are kept as written.
    std::string String() {
        std::string raw;
        ++_pos;  // opening quote
        while (_pos < _text.size() && _text[_pos] != '"') {
            if (_text[_pos] == '\\' && _pos + 1 < _text.size()) raw += _text[_pos++];
            raw += _text[_pos++];
        }
        ++_pos;  // closing quote
        return raw;
    }

    // Ends on the closing character, or at the end of a malformed text.
    bool Expect(char c) {
        SkipWhite();
        if (_pos < _text.size() && _text[_pos] == c) {
            ++_pos;
            return true;
        }
        return false;
    }

    void Object(const std::string& pointer, int depth) {
        ++_pos;
        if (Expect('}')) return;
        while (_pos < _text.size()) {
            SkipWhite();
            if (_pos >= _text.size() || _text[_pos] != '"') return;
            std::string key = String();
            if (!Expect(':')) return;
            Value(pointer + "/" + Escape(key), depth + 1);
            if (Expect(',')) continue;
            Expect('}');
            return;
        }
    }

    void Array(const std::string& pointer, int depth) {
        ++_pos;
        if (Expect(']')) return;
        for (std::size_t index = 0; _pos < _text.size(); ++index) {
            const std::size_t before = _pos;
            Value(pointer + "/" + std::to_string(index), depth + 1);
            if (Expect(',')) continue;
            Expect(']');
            if (_pos == before) ++_pos;  // never stall on malformed text
            return;
        }
    }

    // JSON pointer escaping of a member name.
    static std::string Escape(const std::string& key) {
        // One pass, so an inserted ~ is not escaped again: a/b~c becomes a~1b~0c. No / of a name
        // survives, which lets LineOf cut at the last / to reach the parent.
        std::string escaped;
        for (char c : key) {
            if (c == '~') {
                escaped += "~0";
            } else if (c == '/') {
                escaped += "~1";
            } else {
                escaped += c;
            }
        }
        return escaped;
    }

    std::string_view _text;
    std::map<std::string, int32_t>& _lines;
    std::size_t _pos = 0;
    int32_t _line = 1;
};

}  // namespace

JsonLines::JsonLines(std::string_view text) {
    Scanner(text, _lines).Value("", 0);
}

int32_t JsonLines::LineOf(const std::string& pointer) const {
    std::string p = pointer;
    while (true) {
        auto found = _lines.find(p);
        if (found != _lines.end()) return found->second;
        if (p.empty()) return 1;
        // /a/3/b is tried as /a/3, /a and then the empty pointer of the root.
        p.erase(p.rfind('/') == std::string::npos ? 0 : p.rfind('/'));
    }
}

int32_t JsonLines::LineAt(std::string_view text, std::size_t offset) {
    int32_t line = 1;
    // An offset past the end counts the whole text. A line feed itself still belongs to the line
    // it ends.
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

}  // namespace mahjong
