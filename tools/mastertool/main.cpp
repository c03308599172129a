// mastertool: builds master-data table files and archives from readable sources, and lists them back.
//
//   mastertool table SOURCE.json OUT_FILE      one table file (the table is named by the source's stem)
//   mastertool zip SOURCE_DIR OUT.zip          every table source of a folder, packed into a zip
//   mastertool list FILE.zip                   the tables of a zip and their rows, as text

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Exception.h"
#include "tools/mastertool/MasterTool.h"

namespace {

int Usage() {
    std::cerr << "usage:\n"
                 "  mastertool table SOURCE.json OUT_FILE\n"
                 "  mastertool zip SOURCE_DIR OUT.zip\n"
                 "  mastertool list FILE.zip\n";
    return 2;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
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
    if (command == "list" && args.size() == 2) {
        std::cout << MasterTool::ListTables(MasterTool::ReadZip(MasterTool::ReadFileBytes(args[1])));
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
