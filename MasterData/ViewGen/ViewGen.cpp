// Build-time generator of the table views. Reads the table schemas (in the order of the file-name table) with
// the FlatBuffers schema parser and writes Tables.h (one row view and one root view per table, the ToList
// overloads, the file-name constants) and Tables.cpp (the table registry with verifiers and schema texts).
//
// usage: masterdata_viewgen OUT_DIR SCHEMA.fbs...
//
// It refuses a schema that breaks the table-file rules: a root with a field other than `list`, a row whose slot 0
// is not the key `id:int`, a column of a type other than int, long, float, bool or string.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <flatbuffers/idl.h>

namespace {

struct Column {
    std::string Name;      // as in the schema
    std::string Accessor;  // split at '_', each piece's first letter raised, joined
    flatbuffers::BaseType Type;
};

struct Table {
    std::string SchemaName;  // schema file without ".fbs"
    std::string Schema;      // schema text
    std::string Row;
    std::string Root;        // empty for a row type without root
    std::string FileName;    // empty for tables without a file
    std::vector<Column> Columns;
};

std::string AccessorName(const std::string& column) {
    std::string out;
    bool raise = true;
    for (char c : column) {
        if (c == '_') {
            raise = true;
            continue;
        }
        out += raise ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        raise = false;
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            if (s.str() == text) return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

Table ParseSchema(const std::string& path) {
    Table table;
    auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    table.SchemaName = base.substr(0, base.size() - 4);
    table.Schema = ReadFile(path);
    if (table.Schema.find(")fbs\"") != std::string::npos) throw std::runtime_error(path + ": unembeddable text");

    flatbuffers::IDLOptions options;
    flatbuffers::Parser parser(options);
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    const char* includes[] = {dir.c_str(), nullptr};
    if (!parser.Parse(table.Schema.c_str(), includes, path.c_str())) {
        throw std::runtime_error(parser.error_);
    }
    for (const flatbuffers::StructDef* def : parser.structs_.vec) {
        if (def->fixed) throw std::runtime_error(path + ": structs are not allowed");
        bool isRoot = def->fields.vec.size() == 1 && def->fields.vec[0]->name == "list";
        if (isRoot) {
            const auto& type = def->fields.vec[0]->value.type;
            if (type.base_type != flatbuffers::BASE_TYPE_VECTOR || type.element != flatbuffers::BASE_TYPE_STRUCT) {
                throw std::runtime_error(path + ": `list` must be a vector of rows");
            }
            if (!table.Root.empty()) throw std::runtime_error(path + ": more than one root");
            table.Root = def->name;
            if (auto* fileName = def->attributes.Lookup("file_name")) table.FileName = fileName->constant;
            if (type.struct_def->name != table.Row && !table.Row.empty()) {
                throw std::runtime_error(path + ": root lists another row type");
            }
            continue;
        }
        if (!table.Row.empty()) throw std::runtime_error(path + ": more than one row type");
        table.Row = def->name;
        for (const flatbuffers::FieldDef* field : def->fields.vec) {
            auto t = field->value.type.base_type;
            if (t != flatbuffers::BASE_TYPE_INT && t != flatbuffers::BASE_TYPE_LONG &&
                t != flatbuffers::BASE_TYPE_FLOAT && t != flatbuffers::BASE_TYPE_BOOL &&
                t != flatbuffers::BASE_TYPE_STRING) {
                throw std::runtime_error(path + ": column " + field->name + " has an unsupported type");
            }
            if (field->value.constant != "0" && field->value.constant != "0.0" && t != flatbuffers::BASE_TYPE_STRING) {
                throw std::runtime_error(path + ": column " + field->name + " declares a default");
            }
            table.Columns.push_back({field->name, AccessorName(field->name), t});
        }
        if (table.Columns.empty() || table.Columns[0].Name != "id" ||
            table.Columns[0].Type != flatbuffers::BASE_TYPE_INT || !def->fields.vec[0]->key) {
            throw std::runtime_error(path + ": slot 0 must be the key id:int");
        }
    }
    if (table.Row.empty()) throw std::runtime_error(path + ": no row type");
    if (!table.FileName.empty() && table.Root.empty()) throw std::runtime_error(path + ": file name without root");
    return table;
}

// The adder's parameter: the accessor with its first letter lowered, "Offset" appended for a string.
std::string ParameterName(const Column& c) {
    std::string name = c.Accessor;
    name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return c.Type == flatbuffers::BASE_TYPE_STRING ? name + "Offset" : name;
}

const char* BuildType(flatbuffers::BaseType t) {
    return t == flatbuffers::BASE_TYPE_STRING ? "flatbuffers::Offset<flatbuffers::String>" : nullptr;
}

const char* CppType(flatbuffers::BaseType t) {
    switch (t) {
        case flatbuffers::BASE_TYPE_INT: return "int32_t";
        case flatbuffers::BASE_TYPE_LONG: return "int64_t";
        case flatbuffers::BASE_TYPE_FLOAT: return "float";
        case flatbuffers::BASE_TYPE_BOOL: return "bool";
        default: return "Sys::NullableString";
    }
}

std::string Header(const std::vector<Table>& tables) {
    std::ostringstream h;
    h << "#pragma once\n// Generated by masterdata_viewgen from the table schemas. Do not edit.\n\n"
         "#include <cstdint>\n#include <optional>\n#include <span>\n#include <string_view>\n#include <vector>\n\n"
         "#include \"MasterData/TableView.h\"\n";
    for (const auto& t : tables) h << "#include \"MasterData/" << t.SchemaName << "_generated.h\"\n";
    h << "\nnamespace MasterData {\n";
    for (const auto& t : tables) {
        h << "\n// ---- " << t.Row << (t.Root.empty() ? "" : " / " + t.Root)
          << (t.FileName.empty() ? " (no table file)" : " (file \"" + t.FileName + "\")") << "\n\n";
        h << "class " << t.Row << " : public RowView<Fb::" << t.Row << "> {\npublic:\n    using RowView::RowView;\n"
          << "    static constexpr std::string_view TypeName = \"" << t.Row << "\";\n"
          << "    static constexpr int ColumnCount = " << t.Columns.size() << ";\n"
          << "    // Treats a whole buffer as one row (verified as a row table).\n"
          << "    static " << t.Row << " GetRootAs" << t.Row << "(Buffer buffer) {\n"
          << "        return BindRoot<" << t.Row << ">(std::move(buffer), TypeName);\n    }\n"
          << "    " << t.Row << "& Assign(int32_t position, Buffer buffer) {\n"
          << "        Init(position, std::move(buffer));\n        return *this;\n    }\n\n";
        for (const auto& c : t.Columns) {
            if (c.Type == flatbuffers::BASE_TYPE_STRING) {
                h << "    Sys::NullableString " << c.Accessor << "() const { return Str(Fb()." << c.Accessor
                  << "()); }\n";
            } else {
                h << "    " << CppType(c.Type) << " " << c.Accessor << "() const { return Fb()." << c.Accessor
                  << "(); }\n";
            }
        }
        bool anyString = false;
        for (const auto& c : t.Columns) {
            if (c.Type != flatbuffers::BASE_TYPE_STRING) continue;
            if (!anyString) h << "\n";
            anyString = true;
            h << "    std::optional<std::span<const std::uint8_t>> Get" << c.Accessor << "Bytes() const { return StrBytes(Fb()."
              << c.Accessor << "()); }\n";
        }
        // Build side, under the names of the format: Start/Add.../End, Create, CreateSortedVectorOf.
        h << "\n    // Build side.\n"
          << "    static flatbuffers::uoffset_t Start" << t.Row << "(flatbuffers::FlatBufferBuilder& builder) { return builder.StartTable(); }\n";
        for (size_t slot = 0; slot < t.Columns.size(); ++slot) {
            const auto& c = t.Columns[slot];
            std::string vt = std::to_string(4 + 2 * slot);
            h << "    static void Add" << c.Accessor << "(flatbuffers::FlatBufferBuilder& builder, ";
            if (c.Type == flatbuffers::BASE_TYPE_STRING) {
                h << BuildType(c.Type) << " " << ParameterName(c) << ") { builder.AddOffset(" << vt << ", "
                  << ParameterName(c) << "); }\n";
            } else if (c.Type == flatbuffers::BASE_TYPE_BOOL) {
                h << "bool " << ParameterName(c) << ") { builder.AddElement<uint8_t>(" << vt
                  << ", static_cast<uint8_t>(" << ParameterName(c) << "), 0); }\n";
            } else {
                h << CppType(c.Type) << " " << ParameterName(c) << ") { builder.AddElement<" << CppType(c.Type) << ">("
                  << vt << ", " << ParameterName(c) << ", 0); }\n";
            }
        }
        h << "    static flatbuffers::Offset<Fb::" << t.Row << "> End" << t.Row
          << "(flatbuffers::FlatBufferBuilder& builder, flatbuffers::uoffset_t start) {\n"
          << "        return flatbuffers::Offset<Fb::" << t.Row << ">(builder.EndTable(start));\n    }\n";
        h << "    // One argument per column in slot order; adds 8-byte, then 4-byte, then 1-byte columns, each group from\n"
          << "    // its highest slot down.\n"
          << "    static flatbuffers::Offset<Fb::" << t.Row << "> Create" << t.Row << "(flatbuffers::FlatBufferBuilder& builder";
        for (const auto& c : t.Columns) {
            h << ", " << (c.Type == flatbuffers::BASE_TYPE_STRING ? BuildType(c.Type) : CppType(c.Type)) << " " << c.Name
              << (c.Type == flatbuffers::BASE_TYPE_STRING ? "Offset" : "") << " = " << (c.Type == flatbuffers::BASE_TYPE_BOOL ? "false" : "0");
        }
        h << ") {\n        return Fb::Create" << t.Row << "(builder";
        for (const auto& c : t.Columns) h << ", " << c.Name << (c.Type == flatbuffers::BASE_TYPE_STRING ? "Offset" : "");
        h << ");\n    }\n";
        h << "    // Sorts `rows` in place by ascending id and writes them as a vector of tables.\n"
          << "    static flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<Fb::" << t.Row
          << ">>> CreateSortedVectorOf" << t.Row << "(\n        flatbuffers::FlatBufferBuilder& builder, std::vector<flatbuffers::Offset<Fb::"
          << t.Row << ">>& rows) {\n        return builder.CreateVectorOfSortedTables(&rows);\n    }\n";
        h << "};\n\n";
        h << "using Fb::Create" << t.Row << ";\n";
        h << "using Fb::" << t.Row << "Builder;\n"
          << "inline auto CreateSortedVectorOf" << t.Row << "(flatbuffers::FlatBufferBuilder& builder, std::vector<flatbuffers::Offset<Fb::"
          << t.Row << ">>& rows) {\n    return " << t.Row << "::CreateSortedVectorOf" << t.Row << "(builder, rows);\n}\n";
        if (t.Root.empty()) continue;
        h << "\nclass " << t.Root << " : public RootView<Fb::" << t.Root << ", " << t.Row
          << "> {\npublic:\n    using RootView::RootView;\n"
          << "    static constexpr std::string_view TypeName = \"" << t.Root << "\";\n"
          << "    static constexpr std::string_view FullName = \"MasterData." << t.Root << "\";\n";
        if (!t.FileName.empty()) h << "    static constexpr std::string_view FileName = \"" << t.FileName << "\";\n";
        h << "    // Verifies `buffer` as a table file of this type (Sys::InvalidDataException when damaged) and binds\n"
          << "    // the root view.\n"
          << "    static " << t.Root << " GetRootAs" << t.Root << "(Buffer buffer) {\n"
          << "        return BindRoot<" << t.Root << ">(std::move(buffer), "
          << (t.FileName.empty() ? "TypeName" : "FileName") << ");\n    }\n"
          << "    // The same, rebinding `view`.\n"
          << "    static " << t.Root << "& GetRootAs" << t.Root << "(Buffer buffer, " << t.Root << "& view) {\n"
          << "        return view = GetRootAs" << t.Root << "(std::move(buffer));\n    }\n"
          << "    " << t.Root << "& Assign(int32_t position, Buffer buffer) {\n"
          << "        Init(position, std::move(buffer));\n        return *this;\n    }\n"
          << "\n    // Build side.\n"
          << "    using ListVector = flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<Fb::" << t.Row << ">>>;\n"
          << "    static flatbuffers::Offset<Fb::" << t.Root << "> Create" << t.Root
          << "(flatbuffers::FlatBufferBuilder& builder, ListVector listOffset = 0) {\n"
          << "        return Fb::Create" << t.Root << "(builder, listOffset);\n    }\n"
          << "    static flatbuffers::uoffset_t Start" << t.Root << "(flatbuffers::FlatBufferBuilder& builder) { return builder.StartTable(); }\n"
          << "    static void AddList(flatbuffers::FlatBufferBuilder& builder, ListVector listOffset) { builder.AddOffset(4, listOffset); }\n"
          << "    static flatbuffers::Offset<Fb::" << t.Root << "> End" << t.Root
          << "(flatbuffers::FlatBufferBuilder& builder, flatbuffers::uoffset_t start) {\n"
          << "        return flatbuffers::Offset<Fb::" << t.Root << ">(builder.EndTable(start));\n    }\n"
          << "    // Elements in the order of `rows`.\n"
          << "    static ListVector CreateListVector(flatbuffers::FlatBufferBuilder& builder, const std::vector<flatbuffers::Offset<Fb::"
          << t.Row << ">>& rows) {\n        return builder.CreateVector(rows);\n    }\n"
          << "    static void StartListVector(flatbuffers::FlatBufferBuilder& builder, size_t count) {\n"
          << "        builder.StartVector(count, sizeof(flatbuffers::uoffset_t));\n    }\n"
          << "};\n\n";
        h << "using Fb::Create" << t.Root << ";\nusing Fb::" << t.Root << "Builder;\n";
    }
    h << "\n// A table's rows as a list of views, in file order.\nnamespace FlatBuffersExtension {\n";
    for (const auto& t : tables) {
        if (t.FileName.empty()) continue;
        h << "inline std::vector<" << t.Row << "> ToList(const " << t.Root << "& root) { return root.ToList(); }\n";
    }
    h << "}  // namespace FlatBuffersExtension\n\n";
    h << "// The file name of every table, named after its root type.\nstruct MasterDataConstants {\n";
    for (const auto& t : tables) {
        if (t.FileName.empty()) continue;
        h << "    static constexpr std::string_view " << t.Root << "FileName = \"" << t.FileName << "\";\n";
    }
    h << "};\n\n}  // namespace MasterData\n";
    return h.str();
}

std::string Source(const std::vector<Table>& tables) {
    std::ostringstream s;
    s << "// Generated by masterdata_viewgen from the table schemas. Do not edit.\n\n"
         "#include \"MasterData/TableRegistry.h\"\n#include \"MasterData/Tables.h\"\n\nnamespace MasterData {\n"
         "namespace {\n\n";
    for (const auto& t : tables) {
        if (t.FileName.empty()) continue;
        s << "constexpr std::string_view Schema_" << t.SchemaName << " = R\"fbs(" << t.Schema << ")fbs\";\n";
        s << "void Verify_" << t.SchemaName << "(std::span<const std::uint8_t> bytes) {\n"
          << "    VerifyRootOrThrow<Fb::" << t.Root << ">(bytes.data(), bytes.size(), \"" << t.FileName << "\");\n}\n\n";
    }
    s << "}  // namespace\n\nconst std::vector<TableInfo>& Tables() {\n    static const std::vector<TableInfo> tables = {\n";
    for (const auto& t : tables) {
        if (t.FileName.empty()) continue;
        s << "        {\"" << t.FileName << "\", \"" << t.Root << "\", \"" << t.Row << "\", typeid(" << t.Root
          << "), &Verify_" << t.SchemaName << ", Schema_" << t.SchemaName << "},\n";
    }
    s << "    };\n    return tables;\n}\n\n}  // namespace MasterData\n";
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: masterdata_viewgen OUT_DIR SCHEMA.fbs...\n";
        return 2;
    }
    try {
        std::vector<Table> tables;
        for (int i = 2; i < argc; ++i) tables.push_back(ParseSchema(argv[i]));
        std::string dir = argv[1];
        WriteFileIfChanged(dir + "/Tables.h", Header(tables));
        WriteFileIfChanged(dir + "/Tables.cpp", Source(tables));
    } catch (const std::exception& e) {
        std::cerr << "masterdata_viewgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
