/*
 * Turns the text of an .x file into XFileData in two passes. Tokenise first cuts the whole text
 * into tokens, then a recursive descent over them fills frames, meshes and materials, looking one
 * token ahead. Every reading method returns false on failure after the message has been stored,
 * and callers pass that false straight up, so the first error ends the parse. The result is built
 * in a local object and moved to the caller after a complete parse.
 */
#include "render3d/CXFileReader.h"

#include "common/DebugLog.h"
#include "platform/Files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kMaxCount = 65535;  // vertices, faces and corners are kept as u16
// Each nested frame is one more recursive call of Frame, so this bounds the stack used. Top level
// frames count as depth 1: 64 levels pass and the 65th is refused.
constexpr int kMaxFrameDepth = 64;

// End is not stored in the token list; Peek hands it out once the list is used up.
enum class TokenKind { Name, Number, String, Open, Close, Guid, End };

// The text is a view into the file's bytes, which outlive the parse.
struct Token {
    TokenKind kind;
    // For strings and GUIDs the enclosing marks are left out.
    std::string_view text;
    int line;
};

bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A '-' is taken inside a name but cannot start one, so "a-b" is a single name while "-1" goes on
// to the number test.
bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-';
}

// Deliberately loose: it just finds where a number ends. "1-2" becomes one token here, and Float
// or Count then refuses it. A leading 'e' does not get this far, because Tokenise tests for names
// first.
bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Tokens of the text after the header; the separators ',' and ';' only
// separate, so they are dropped, and counts decide how many values follow.
class Parser {
public:
    Parser(const std::string& sourceName, std::string& error) : m_source(sourceName), m_error(error) {}

    bool Parse(const char* p, size_t n, XFileData& out)
    {
        // CheckHeader has to come first: it makes sure there are at least 16 bytes, without which
        // n - 16 would wrap around.
        if (!CheckHeader(p, n) || !Tokenise(p + 16, n - 16))
            return false;
        while (Peek().kind != TokenKind::End) {
            if (!TopLevelObject(out))
                return false;
        }
        return true;
    }

private:
    // Returns false in every case, so callers can report and leave in one return statement.
    bool Fail(int line, const std::string& what)
    {
        m_error = m_source + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool FailAt(const Token& t, const std::string& what)
    {
        return Fail(t.line,
                    what + (t.kind == TokenKind::End ? " (the file ends)" : " (at '" + std::string(t.text) + "')"));
    }

    // The header is four fields of four bytes, as in "xof 0303txt 0032": the mark, a version of
    // four digits, the format and the float size. The float size is checked but not kept, since
    // numbers written as text are read the same way for both sizes.
    bool CheckHeader(const char* p, size_t n)
    {
        if (n < 16 || std::memcmp(p, "xof ", 4) != 0)
            return Fail(1, "not an .x file (no \"xof \" header)");
        for (int i = 4; i < 8; ++i)
            if (p[i] < '0' || p[i] > '9')
                return Fail(1, "bad version in the header");
        if (std::memcmp(p + 8, "txt ", 4) != 0)
            return Fail(1, "only text .x files are read");
        if (std::memcmp(p + 12, "0032", 4) != 0 && std::memcmp(p + 12, "0064", 4) != 0)
            return Fail(1, "bad float size in the header");
        return true;
    }

    bool Tokenise(const char* p, size_t n)
    {
        // A token and its separator take some eight bytes in a mesh's text.
        m_tokens.reserve(n / 8);
        int line = 1;
        size_t i = 0;
        while (i < n) {
            const char c = p[i];
            if (c == '\n') {
                ++line;
                ++i;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ';') {
                ++i;
            } else if (c == '#' || (c == '/' && i + 1 < n && p[i + 1] == '/')) {
                // Stops on the line end without taking it, so that the main loop counts the line.
                while (i < n && p[i] != '\n')
                    ++i;
            } else if (c == '{' || c == '}') {
                m_tokens.push_back({c == '{' ? TokenKind::Open : TokenKind::Close, std::string_view(p + i, 1), line});
                ++i;
            } else if (c == '"' || c == '<') {
                // A string or a GUID: everything up to its closing mark on the same line.
                const char close = c == '"' ? '"' : '>';
                const size_t start = ++i;
                while (i < n && p[i] != close && p[i] != '\n')
                    ++i;
                // Stopping at the line end as well keeps a missing closing mark from swallowing
                // the lines after it, and the message names the line where the string or GUID
                // began.
                if (i >= n || p[i] != close)
                    return Fail(line, c == '"' ? "unterminated string" : "unterminated GUID");
                m_tokens.push_back(
                    {c == '"' ? TokenKind::String : TokenKind::Guid, std::string_view(p + start, i - start), line});
                ++i;
            } else if (IsNameStart(c)) {
                const size_t start = i;
                while (i < n && IsNameChar(p[i]))
                    ++i;
                m_tokens.push_back({TokenKind::Name, std::string_view(p + start, i - start), line});
            } else if (IsNumberChar(c)) {
                const size_t start = i;
                while (i < n && IsNumberChar(p[i]))
                    ++i;
                m_tokens.push_back({TokenKind::Number, std::string_view(p + start, i - start), line});
            } else {
                return Fail(line, "unexpected character");
            }
        }
        // Errors at the end of the file name the line of the last token, so blank lines or
        // comments after it do not shift the message.
        m_endLine = m_tokens.empty() ? 1 : m_tokens.back().line;
        return true;
    }

    // The returned reference stays valid after later reads, because m_tokens no longer changes
    // once Tokenise is done. Several methods rely on this: they peek at a token, read on, and
    // still name that token in an error.
    const Token& Peek()
    {
        if (m_next < m_tokens.size())
            return m_tokens[m_next];
        m_end.line = m_endLine;
        return m_end;
    }
    const Token& Next()
    {
        const Token& t = Peek();
        // Does not move past the end, so reading on there keeps giving End and loops over missing
        // data fail cleanly.
        if (m_next < m_tokens.size())
            ++m_next;
        return t;
    }

    // The token is consumed even when it is of the wrong kind, which does no harm because a
    // mismatch ends the parse.
    bool Expect(TokenKind kind, const char* what)
    {
        const Token& t = Next();
        return t.kind == kind || FailAt(t, std::string("expected ") + what);
    }

    bool Float(float& value)
    {
        const Token& t = Next();
        if (t.kind != TokenKind::Number)
            return FailAt(t, "expected a number");
        const std::string text(t.text);  // strtod reads up to a terminator
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // The whole token has to be used: for "1.5.2" strtod stops before ".2" and the number is
        // refused. The limit lies below the largest float, so the cast that follows cannot
        // overflow.
        if (end != text.c_str() + text.size() || !std::isfinite(d) || std::fabs(d) > 3.0e38)
            return FailAt(t, "bad number");
        value = static_cast<float>(d);
        return true;
    }

    // Reads an unsigned whole number made of digits alone; "3.0", "+3" and "-1" are refused. It
    // serves for indices and material numbers as well as for counts.
    bool Count(uint32_t& value, uint32_t limit, const char* what)
    {
        const Token& t = Next();
        if (t.kind != TokenKind::Number)
            return FailAt(t, std::string("expected ") + what);
        uint64_t v = 0;
        for (char c : t.text) {
            if (c < '0' || c > '9')
                return FailAt(t, std::string("bad ") + what);
            v = v * 10 + static_cast<uint64_t>(c - '0');
            // Checked after every digit, so v cannot overflow however long the token is. With a
            // limit of 65535, "70000" passes 7000 and fails on its last digit.
            if (v > limit)
                return FailAt(t, std::string(what) + " too large");
        }
        value = static_cast<uint32_t>(v);
        return true;
    }

    // Reads x, y and z in that order and stops at the first that fails.
    bool Vector(D3DVECTOR& v) { return Float(v.x) && Float(v.y) && Float(v.z); }

    // Opening of a data object after its template name: an optional name and '{'.
    bool OpenObject(std::string* pName)
    {
        // The template name must already be consumed, otherwise it would be taken for the object's
        // own name. With a null pName the name is read and dropped.
        if (Peek().kind == TokenKind::Name) {
            const std::string name(Next().text);
            if (pName)
                *pName = name;
        }
        // A GUID before the brace is allowed and ignored.
        if (Peek().kind == TokenKind::Guid)
            Next();
        return Expect(TokenKind::Open, "'{'");
    }

    // The rest of an object whose '{' was read, whatever it holds.
    bool SkipRest()
    {
        // Starts at 1 for the brace already read: "a { b } c }" runs 1, 2, 1, 0. Braces inside
        // strings do not count, as they are part of a String token. Counting in a loop, not by
        // recursion, means that deep nesting in skipped objects uses no stack.
        int depth = 1;
        while (depth > 0) {
            const Token& t = Next();
            if (t.kind == TokenKind::End)
                return FailAt(t, "missing '}'");
            depth += t.kind == TokenKind::Open ? 1 : (t.kind == TokenKind::Close ? -1 : 0);
        }
        return true;
    }

    // A child of a frame or mesh that the renderer does not use: a reference
    // {Name} or a data object of another template.
    bool SkipChild()
    {
        // Expects the child's first token to be unread still. A stray number or string between
        // children is an error, not something to skip.
        const Token& t = Next();
        if (t.kind == TokenKind::Open)
            return SkipRest();
        if (t.kind == TokenKind::End)
            return FailAt(t, "missing '}'");
        if (t.kind != TokenKind::Name)
            return FailAt(t, "expected a data object");
        return OpenObject(nullptr) && SkipRest();
    }

    // An object's children up to its '}'. readKnown reads a child of a
    // template it knows (the template name not yet read) and answers whether
    // that went well; for any other child it answers nothing and the child is
    // skipped.
    template <typename ReadKnown>
    bool Children(ReadKnown readKnown)
    {
        // A missing '}' does not loop forever: at the end of the file SkipChild meets End and
        // fails.
        for (;;) {
            const Token& t = Peek();
            if (t.kind == TokenKind::Close) {
                Next();
                return true;
            }
            // When readKnown answers nothing it must not have consumed a token, because SkipChild
            // starts again from the template name.
            const std::optional<bool> read = readKnown(t);
            if (read ? !*read : !SkipChild())
                return false;
        }
    }

    // Frames and meshes go into separate lists, so how they were interleaved in the file is not
    // kept.
    bool TopLevelObject(XFileData& out)
    {
        const Token& t = Peek();
        if (t.kind != TokenKind::Name)
            return FailAt(Next(), "expected a data object");
        // The view points into the file's text, not into the token, so it holds while the parser
        // reads on.
        const std::string_view kind = Next().text;
        if (kind == "template") {
            return Expect(TokenKind::Name, "a template name") && Expect(TokenKind::Open, "'{'") && SkipRest();
        }
        if (kind == "Frame") {
            // The reference to the new element stays good during the call, since nothing else is
            // added to this list until Frame returns. The nested lists in Frame and Mesh rely on
            // the same thing.
            out.frames.emplace_back();
            return Frame(out.frames.back(), 1);
        }
        if (kind == "Mesh") {
            out.meshes.emplace_back();
            return Mesh(out.meshes.back());
        }
        return OpenObject(nullptr) && SkipRest();
    }

    bool Frame(XFrameData& frame, int depth)
    {
        if (depth > kMaxFrameDepth)
            return FailAt(Peek(), "frames nested too deeply");
        if (!OpenObject(&frame.name))
            return false;
        // Transform, child frames and meshes may come in any order, and a frame without a
        // transform is accepted with hasTransform left as it was.
        return Children([&](const Token& t) -> std::optional<bool> {
            if (t.kind != TokenKind::Name)
                return std::nullopt;
            if (t.text == "FrameTransformMatrix") {
                const Token& at = Next();
                if (frame.hasTransform)
                    return FailAt(at, "second transform in one frame");
                if (!OpenObject(nullptr))
                    return false;
                // Sixteen numbers, row by row. A missing one shows up as a '}' where Float wants a
                // number.
                for (auto& row : frame.transform.m)
                    for (float& value : row)
                        if (!Float(value))
                            return false;
                if (!Expect(TokenKind::Close, "'}' after the matrix"))
                    return false;
                frame.hasTransform = true;
                return true;
            }
            if (t.text == "Frame") {
                Next();
                frame.frames.emplace_back();
                return Frame(frame.frames.back(), depth + 1);
            }
            if (t.text == "Mesh") {
                Next();
                frame.meshes.emplace_back();
                return Mesh(frame.meshes.back());
            }
            return std::nullopt;
        });
    }

    // Positions and faces come first in a mesh and have no template name of their own. They must
    // be stored before the children are read, because the child readers compare their lists with
    // the number of positions or faces.
    bool Mesh(XMeshData& mesh)
    {
        if (!OpenObject(&mesh.name))
            return false;
        uint32_t vertexCount = 0;
        if (!Count(vertexCount, kMaxCount, "vertex count"))
            return false;
        // Nothing is reserved from the count: a large count with little data behind it fails at
        // the first missing number instead of taking memory up front.
        for (uint32_t i = 0; i < vertexCount; ++i) {
            D3DVECTOR v;
            if (!Vector(v))
                return false;
            mesh.positions.push_back(v);
        }
        uint32_t faceCount = 0;
        if (!Count(faceCount, kMaxCount, "face count"))
            return false;
        for (uint32_t f = 0; f < faceCount; ++f) {
            std::vector<uint16_t> face;
            // The mesh's own vertex count is the limit, so in a mesh with no vertices every face
            // index is refused.
            if (!Face(face, vertexCount, "vertex"))
                return false;
            mesh.faces.push_back(std::move(face));
        }
        bool normals = false, coords = false;
        return Children([&](const Token& t) -> std::optional<bool> {
            if (t.kind != TokenKind::Name ||
                (t.text != "MeshNormals" && t.text != "MeshTextureCoords" && t.text != "MeshMaterialList"))
                return std::nullopt;
            const Token& at = Next();
            // hasMaterialList doubles as the mark for a list already seen. It is set before the
            // list is read, which does not matter on failure because the whole result is then
            // dropped.
            bool& seen = at.text == "MeshNormals" ? normals : (at.text == "MeshTextureCoords" ? coords : mesh.hasMaterialList);
            if (seen)
                return FailAt(at, "second " + std::string(at.text) + " in one mesh");
            seen = true;
            return at.text == "MeshNormals"         ? Normals(mesh)
                   : at.text == "MeshTextureCoords" ? TextureCoords(mesh)
                                                    : MaterialList(mesh);
        });
    }

    // Reads one face, a corner count and then that many indices: "3;0,1,2;" gives {0, 1, 2}.
    // indexLimit is the number of elements indexed, so the highest index allowed is one less.
    bool Face(std::vector<uint16_t>& face, uint32_t indexLimit, const char* what)
    {
        const Token& at = Peek();
        uint32_t corners = 0;
        if (!Count(corners, kMaxCount, "corner count"))
            return false;
        if (corners < 3)
            return FailAt(at, "a face needs at least 3 corners");
        for (uint32_t k = 0; k < corners; ++k) {
            const Token& it = Peek();
            uint32_t index = 0;
            if (!Count(index, kMaxCount, "index"))
                return false;
            if (index >= indexLimit)
                return FailAt(it, std::string(what) + " index out of range");
            // The cast loses nothing, as Count has already held the index to 65535.
            face.push_back(static_cast<uint16_t>(index));
        }
        return true;
    }

    bool Normals(XMeshData& mesh)
    {
        if (!OpenObject(nullptr))
            return false;
        uint32_t count = 0;
        if (!Count(count, kMaxCount, "normal count"))
            return false;
        // Gathered in a local list first, so a list that turns out not to fit the mesh leaves
        // mesh.normals alone.
        std::vector<D3DVECTOR> normals;
        for (uint32_t i = 0; i < count; ++i) {
            D3DVECTOR v;
            if (!Vector(v))
                return false;
            normals.push_back(v);
        }
        uint32_t faceCount = 0;
        if (!Count(faceCount, kMaxCount, "normal face count"))
            return false;
        for (uint32_t f = 0; f < faceCount; ++f) {
            std::vector<uint16_t> face;
            // The faces of the normal list are checked and then thrown away; they must be read all
            // the same to reach the closing brace. With 8 positions and 24 normals, for example,
            // the parse succeeds but the mesh gets no normals.
            if (!Face(face, count, "normal"))
                return false;
        }
        // Normals are used per vertex, so only a list with one per vertex counts.
        if (normals.size() == mesh.positions.size())
            mesh.normals = std::move(normals);
        return Expect(TokenKind::Close, "'}' after the normals");
    }

    bool TextureCoords(XMeshData& mesh)
    {
        if (!OpenObject(nullptr))
            return false;
        uint32_t count = 0;
        if (!Count(count, kMaxCount, "coordinate count"))
            return false;
        std::vector<std::array<float, 2>> coords;
        for (uint32_t i = 0; i < count; ++i) {
            std::array<float, 2> uv{};
            if (!Float(uv[0]) || !Float(uv[1]))
                return false;
            coords.push_back(uv);
        }
        // As with normals, a list of another length is read through and dropped without an error,
        // so users of the mesh find either one pair per vertex or none.
        if (coords.size() == mesh.positions.size())
            mesh.textureCoords = std::move(coords);
        return Expect(TokenKind::Close, "'}' after the texture coordinates");
    }

    bool MaterialList(XMeshData& mesh)
    {
        if (!OpenObject(nullptr))
            return false;
        // Kept so that a wrong material count, noticed after all materials are read, is reported
        // where the count stands.
        const Token& countAt = Peek();
        uint32_t materialCount = 0, listed = 0;
        if (!Count(materialCount, kMaxCount, "material count") || !Count(listed, kMaxCount, "face material count"))
            return false;
        std::vector<uint32_t> numbers;
        for (uint32_t f = 0; f < listed; ++f) {
            const Token& it = Peek();
            uint32_t number = 0;
            if (!Count(number, kMaxCount, "material number"))
                return false;
            // Numbers for faces the mesh does not have are checked too, although they are not
            // stored.
            if (number >= materialCount)
                return FailAt(it, "material number out of range");
            numbers.push_back(number);
        }
        // Faces beyond the list take material 0.
        mesh.faceMaterials.assign(mesh.faces.size(), 0);
        // The shorter of the two lists decides: with 5 faces and 3 numbers, faces 3 and 4 keep 0;
        // with 5 faces and 7 numbers, the last two are ignored.
        for (size_t f = 0; f < numbers.size() && f < mesh.faceMaterials.size(); ++f)
            mesh.faceMaterials[f] = static_cast<uint16_t>(numbers[f]);
        const bool read = Children([&](const Token& t) -> std::optional<bool> {
            // Elsewhere a reference in braces is skipped as an unknown child. Here that would
            // leave a material out and surface later as a wrong count, so it gets its own message.
            if (t.kind == TokenKind::Open)
                return FailAt(t, "material references are not read; give the Material inline");
            if (t.kind != TokenKind::Name || t.text != "Material")
                return std::nullopt;
            Next();
            mesh.materials.emplace_back();
            return Material(mesh.materials.back());
        });
        if (!read)
            return false;
        // With the range check above, this guarantees that every listed number has a material.
        // With a count of zero, faces can still hold 0 while there are no materials, so readers of
        // faceMaterials must test for that.
        if (mesh.materials.size() != materialCount)
            return FailAt(countAt, "the material count differs from the materials given");
        return true;
    }

    // Eleven numbers come in fixed order: four for the colour, the power, three specular and three
    // emissive. After them any children may follow.
    bool Material(XMaterialData& material)
    {
        if (!OpenObject(nullptr))
            return false;
        D3DCOLORVALUE& c = material.faceColour;
        if (!Float(c.r) || !Float(c.g) || !Float(c.b) || !Float(c.a) || !Float(material.power) ||
            !Vector(material.specular) || !Vector(material.emissive))
            return false;
        return Children([&](const Token& t) -> std::optional<bool> {
            if (t.kind != TokenKind::Name || t.text != "TextureFilename")
                return std::nullopt;
            const Token& at = Next();
            // An empty name is refused below, so a name that is not empty is enough to show that
            // one was read before.
            if (!material.textureFilename.empty())
                return FailAt(at, "second texture name in one material");
            if (!OpenObject(nullptr))
                return false;
            const Token& s = Next();
            if (s.kind != TokenKind::String || s.text.empty())
                return FailAt(s, "expected a texture file name");
            material.textureFilename = std::string(s.text);
            return Expect(TokenKind::Close, "'}' after the texture name");
        });
    }

    std::string m_source;
    // Refers to the error string of the CXFileReader that runs the parse, so messages land there
    // directly.
    std::string& m_error;
    std::vector<Token> m_tokens;
    size_t m_next = 0;
    int m_endLine = 1;
    Token m_end{TokenKind::End, "", 0};
};

}  // namespace

// The text is needed during the call alone, since names are copied into strings. On failure out is
// left untouched.
bool CXFileReader::ReadText(const char* pText, size_t nLength, const std::string& sourceName, XFileData& out)
{
    m_error.clear();
    XFileData data;
    Parser parser(sourceName, m_error);
    if (!parser.Parse(pText, nLength, data)) {
        DebugLog(6, "[CXFileReader] %s", m_error.c_str());
        return false;
    }
    out = std::move(data);
    return true;
}

// An empty file gets past the read and is then refused by the header check for being shorter than
// 16 bytes.
bool CXFileReader::ReadFile(const std::string& gamePath, XFileData& out)
{
    std::vector<uint8_t> bytes;
    if (!plat::readWholeFile(gamePath, bytes)) {
        m_error = gamePath + ": cannot be read";
        DebugLog(6, "[CXFileReader] %s", m_error.c_str());
        return false;
    }
    return ReadText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), gamePath, out);
}
