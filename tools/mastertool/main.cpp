// mastertool: builds master-data table files and archives from readable sources, and lists them back.
//
//   mastertool table SOURCE.json OUT_FILE      one table file (the table is named by the source's stem)
//   mastertool zip SOURCE_DIR OUT.zip          every table source of a folder, packed into a zip
//   mastertool archive SOURCE_DIR OUT [--key-file KEY]
//                                              the master-data archive: the zip inside the encrypted container,
//                                              with the pass phrase of the key file (default pass phrase without)
//   mastertool local SOURCE.json OUT_FILE      a shipped local master (container, default pass phrase)
//   mastertool list FILE [--key-file KEY]      the tables of a zip, an archive or a local master, as text
//
// Pass phrases are read from a file, never taken on the command line, where other users of the machine see them.

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "platform/core/NullableString.h"
#include "tools/mastertool/MasterTool.h"

namespace {

int Usage() {
    std::cerr << "usage:\n"
                 "  mastertool table SOURCE.json OUT_FILE\n"
                 "  mastertool zip SOURCE_DIR OUT.zip\n"
                 "  mastertool archive SOURCE_DIR OUT [--key-file KEY_FILE]\n"
                 "  mastertool local SOURCE.json OUT_FILE\n"
                 "  mastertool list FILE [--key-file KEY_FILE]\n";
    return 2;
}

// Takes "--key-file PATH" out of the arguments; null when absent.
bool TakeKey(std::vector<std::string>& args, Sys::NullableString& key) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--key-file") continue;
        if (i + 1 >= args.size()) return false;
        key = MasterTool::ReadKeyFile(args[i + 1]);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

int Run(std::vector<std::string> args) {
    Sys::NullableString key;
    if (args.empty() || !TakeKey(args, key)) return Usage();
    const std::string& command = args[0];
    if (command == "table" && args.size() == 3) {
        auto table = MasterTool::BuildTableFile(args[1]);
        MasterTool::WriteFileBytes(args[2], table.Bytes);
        return 0;
    }
    if (command == "zip" && args.size() == 3) {
        auto tables = MasterTool::BuildFolder(args[1]);
        MasterTool::WriteFileBytes(args[2], MasterTool::WriteZip(tables));
        return 0;
    }
    if (command == "archive" && args.size() == 3) {
        MasterTool::WriteFileBytes(args[2], MasterTool::BuildArchive(args[1], key));
        return 0;
    }
    if (command == "local" && args.size() == 3) {
        MasterTool::WriteFileBytes(args[2], MasterTool::BuildLocalMaster(args[1]));
        return 0;
    }
    if (command == "list" && args.size() == 2) {
        std::cout << MasterTool::ListFile(args[1], key);
        return 0;
    }
    return Usage();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const Sys::Exception& e) {
        std::cerr << "mastertool: " << e.TypeName() << ": " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "mastertool: " << e.what() << "\n";
    }
    return 1;
}
