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
          << "        return BindRoot<" << t.Row << ">(std::move(buffer), TypeName);\n    }\n\n";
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
        h << "};\n\n";
        h << "using Fb::Create" << t.Row << ";\nusing Fb::" << t.Row << "Builder;\n\n";
        h << "// Sorts `rows` in place by ascending id and writes them as a vector of tables.\n"
          << "inline flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<Fb::" << t.Row
          << ">>> CreateSortedVectorOf" << t.Row << "(\n    flatbuffers::FlatBufferBuilder& builder, std::vector<flatbuffers::Offset<Fb::"
          << t.Row << ">>& rows) {\n    return builder.CreateVectorOfSortedTables(&rows);\n}\n";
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
          << (t.FileName.empty() ? "TypeName" : "FileName") << ");\n    }\n};\n\n";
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
