// contenttool: builds the sample content the client runs with from readable sources.
//
//   contenttool cuesheets SOUNDS.json OUT_DIR [--key-file KEY]  cue sheets of tones (enciphered with the key file's
//                                                            first line)
//   contenttool sound-catalog DIR                            the sound catalog and its hash file of a folder
//   contenttool assets AUTHORING.json OUT_DIR --catalog-key K the asset catalog of this app version for the
//                                                            server's catalog key, its hash file and bundles
//
// Keys are read from a file, never taken on the command line.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/common/state/VersionConst.h"
#include "tools/contenttool/ContentTool.h"

namespace {

int Usage() {
    std::cerr << "usage:\n"
                 "  contenttool cuesheets SOUNDS.json OUT_DIR [--key-file KEY_FILE]\n"
                 "  contenttool sound-catalog DIR\n"
                 "  contenttool assets AUTHORING.json OUT_DIR --catalog-key KEY\n";
    return 2;
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) throw std::runtime_error("cannot read the key file " + path);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

// Takes "NAME VALUE" out of the arguments; empty when absent.
bool Take(std::vector<std::string>& args, const std::string& name, std::string& value) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) return false;
        value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string keyFile, catalogKey;
    if (args.empty() || !Take(args, "--key-file", keyFile) || !Take(args, "--catalog-key", catalogKey)) return Usage();
    try {
        if (args[0] == "cuesheets" && args.size() == 3) {
            ContentTool::BuildCueSheets(args[1], args[2], keyFile.empty() ? std::string() : FirstLine(keyFile));
            return 0;
        }
        if (args[0] == "sound-catalog" && args.size() == 2) {
            ContentTool::BuildSoundCatalog(args[1]);
            return 0;
        }
        if (args[0] == "assets" && args.size() == 3 && !catalogKey.empty()) {
            ContentTool::BuildAssetCatalog(args[1], args[2], ContentTool::CatalogName(VersionConst::VersionAndroid, catalogKey),
                                           VersionConst::AssetBundleVersion);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "contenttool: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
