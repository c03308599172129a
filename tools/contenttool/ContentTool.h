#pragma once
// The sample-content tool's work: cue sheets of short tones in the bank format, the sound catalog and its hash
// file of a folder of sound files, and an asset catalog (with its hash file and bundle files) from an authoring
// file. Everything it reads is our own authored source; names that become files are checked all the same.

#include <filesystem>
#include <string>
#include <vector>

namespace ContentTool {

// Builds every cue sheet of the description (JSON: SampleRate, CueSheets [{Name, Cues [{Name, Streamed, Tones [{Hz, Ms}]}]}])
// into outFolder as <Name>.acb and, when a cue is streamed, <Name>.awb. A non-empty key enciphers the audio.
// Throws Sys::InvalidDataException for a description that breaks these rules.
void BuildCueSheets(const std::filesystem::path& description, const std::filesystem::path& outFolder, const std::string& key);

// Writes the sound catalog of a folder (every .acb and .awb file in it, by name): "catalog_externals_sounds.csv"
// with a header line and "name,size,tag" lines (tag: the first 16 hex digits of the file's SHA-256), and
// "catalog_externals_sounds_update.txt": a "Hash" line, then the SHA-256 of the catalog.
void BuildSoundCatalog(const std::filesystem::path& folder);

// Builds the asset catalog "<catalogName>.json" and its "<catalogName>.hash" into outFolder, and copies each
// bundle's source file (relative to the authoring file's folder) to outFolder/bundles/<name>.bundle. The
// authoring file (JSON): Bundles [{Name, Source}], Assets [{Address, Type, Bundle, Dependencies, Labels}].
void BuildAssetCatalog(const std::filesystem::path& authoring, const std::filesystem::path& outFolder,
                       const std::string& catalogName, const std::string& assetBundleVersion);

// "catalog_" + app version + "_" + the server's catalog key, the name the client looks for.
std::string CatalogName(const std::string& appVersion, const std::string& catalogKey);

}  // namespace ContentTool
