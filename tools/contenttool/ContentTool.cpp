/*
 * Builds sound and asset content from JSON descriptions. Cue sheets are synthesized from lists of
 * tones and written as bank files, and a CSV catalog then lists those files with size and hash;
 * separately, bundle sources are copied and described in a JSON asset catalog. Descriptions are
 * read into the source structs through Resolver, while the catalogs are put together as text so
 * that their hashes cover exactly the bytes written. BuildSoundCatalog lists what it finds in its
 * folder, so it has to run after BuildCueSheets. Bad input throws, and files written before that
 * point stay on disk.
 */
#include "tools/contenttool/ContentTool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <set>

#include "platform/assets/AssetKey.h"
#include "platform/audio/CueBank.h"
#include "platform/core/Exception.h"
#include "platform/core/NullableString.h"
#include "platform/crypto/Hash.h"
#include "platform/json/Json.h"

namespace fs = std::filesystem;

namespace ContentTool {

// Hz 0 stands for silence. The default Ms of 0 lies outside the range that Tones accepts, so a
// tone needs a length of its own.
struct ToneSource {
    double Hz = 0;
    std::int32_t Ms = 0;
};
// Pairs each JSON key with a member. The formatter it yields takes effect only once SourceTable
// adds it, which holds for each struct below.
JSON_FORMATTER(ToneSource, ("Hz", Hz), ("Ms", Ms))

struct CueSource {
    std::string Name;
    bool Streamed = false;
    std::vector<ToneSource> Tones;
};
JSON_FORMATTER(CueSource, ("Name", Name), ("Streamed", Streamed), ("Tones", Tones))

struct CueSheetSource {
    // Becomes the stem of the .acb and .awb files, so it must be usable as a file name.
    std::string Name;
    std::vector<CueSource> Cues;
};
JSON_FORMATTER(CueSheetSource, ("Name", Name), ("Cues", Cues))

struct SoundSource {
    std::int32_t SampleRate = 22050;
    std::vector<CueSheetSource> CueSheets;
};
JSON_FORMATTER(SoundSource, ("SampleRate", SampleRate), ("CueSheets", CueSheets))

struct BundleSource {
    // Name gives the output file bundles/<Name>.bundle. Source is a path relative to the folder of
    // the authoring file.
    std::string Name;
    std::string Source;
};
JSON_FORMATTER(BundleSource, ("Name", Name), ("Source", Source))

struct AssetSource {
    std::string Address;
    std::string Type;
    std::string Bundle;
    std::vector<std::string> Dependencies;
    std::vector<std::string> Labels;
};
JSON_FORMATTER(AssetSource, ("Address", Address), ("Type", Type), ("Bundle", Bundle), ("Dependencies", Dependencies),
               ("Labels", Labels))

struct CatalogSource {
    std::vector<BundleSource> Bundles;
    std::vector<AssetSource> Assets;
};
JSON_FORMATTER(CatalogSource, ("Bundles", Bundles), ("Assets", Assets))

namespace {

struct SourceTable final : Json::TableResolver {
    SourceTable() {
        Add<ToneSourceFormatter>().Add<CueSourceFormatter>().Add<CueSheetSourceFormatter>().Add<SoundSourceFormatter>();
        Add<BundleSourceFormatter>().Add<AssetSourceFormatter>().Add<CatalogSourceFormatter>();
    }
};
// The project's own formatters are asked first, then the built-in ones. The chain holds a pointer
// to table, so table is declared before it, and being static both outlive each call.
const Json::IJsonFormatterResolver& Resolver() {
    static const SourceTable table;
    static const Json::CompositeResolver chain({&table, &Json::BuiltinResolver::Instance()});
    return chain;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Sys::FileNotFoundException("Could not read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    const std::string text = ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Binary mode matters for the catalogs: translated line ends would no longer match the hash taken
// from the text in memory.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Output is buffered, so a full disk may show only at the flush. A file that could not be
    // opened is caught here as well, because the stream is already in a failed state.
    if (!out.flush()) throw Sys::IOException("Could not write " + path.string());
}

// Returns the text with its quotation marks and escapes, ready to be placed in hand-built JSON.
std::string Quote(const std::string& text) { return Json::Serialize(text, Json::BuiltinResolver::Instance()); }

std::string QuoteList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Quote(items[i]);
    return out + "]";
}

// Signed 16-bit little-endian mono samples of the tones one after the other, each faded in and out over 5 ms.
std::vector<std::uint8_t> Tones(const std::vector<ToneSource>& tones, int sampleRate, std::int64_t& lengthMs) {
    std::vector<std::uint8_t> data;
    lengthMs = 0;
    for (const ToneSource& tone : tones) {
        // The frequency test is written as a negated range so that NaN, for which every comparison
        // is false, is refused too.
        if (tone.Ms <= 0 || tone.Ms > 10000 || !(tone.Hz >= 0 && tone.Hz <= 20000))
            throw Sys::InvalidDataException("A tone needs 1 to 10000 ms and 0 to 20000 Hz.");
        // Rounds down to whole samples: 250 ms at 22050 Hz gives 5512, not 5512.5.
        const auto samples = static_cast<std::int64_t>(sampleRate) * tone.Ms / 1000;
        const double fade = sampleRate * 0.005;
        for (std::int64_t i = 0; i < samples; ++i) {
            // Rises from 0 over the first 5 ms and falls over the last 5, which avoids clicks
            // where tones meet. At 22050 Hz the fade is 110.25 samples, so a 4 ms tone of 88
            // samples peaks at only 44 / 110.25, about 0.4.
            const double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(samples - i) / fade});
            const double value = tone.Hz == 0 ? 0.0 : std::sin(2 * std::numbers::pi * tone.Hz * static_cast<double>(i) / sampleRate);
            // The peak of 12000 is well inside the 16-bit limit of 32767, so the cast cannot
            // overflow.
            const auto sample = static_cast<std::int16_t>(std::lround(value * envelope * 12000.0));
            // Low byte first. Going through uint16_t makes the split well defined for negative
            // samples: -2 is 0xFFFE and is stored as FE, FF.
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) & 0xff));
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(sample) >> 8));
        }
        // Adds the nominal length, so the rounding of the sample count does not build up over many
        // tones.
        lengthMs += tone.Ms;
    }
    return data;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void BuildCueSheets(const fs::path& description, const fs::path& outFolder, const std::string& key) {
    const auto sounds = Json::Deserialize<SoundSource>(ReadText(description), Resolver());
    if (sounds.SampleRate < 8000 || sounds.SampleRate > 48000)
        throw Sys::InvalidDataException("The sample rate must be 8000 to 48000 Hz.");
    fs::create_directories(outFolder);
    for (const CueSheetSource& sheet : sounds.CueSheets) {
        if (!Assets::IsSafeFileName(sheet.Name + ".acb"))
            throw Sys::InvalidDataException("Not a cue-sheet name: " + sheet.Name);
        std::vector<Audio::BankCue> cues;
        // One flag for the whole sheet: a single streamed cue is enough for an .awb file to be
        // written beside the .acb.
        bool streamed = false;
        for (const CueSource& cue : sheet.Cues) {
            Audio::BankCue bankCue;
            bankCue.name = cue.Name;
            bankCue.streamed = cue.Streamed;
            bankCue.data = Tones(cue.Tones, sounds.SampleRate, bankCue.lengthMs);
            streamed = streamed || cue.Streamed;
            cues.push_back(std::move(bankCue));
        }
        const fs::path acb = outFolder / (sheet.Name + ".acb");
        const fs::path awb = outFolder / (sheet.Name + ".awb");
        std::error_code ec;
        // Clears the .awb of an earlier build. If the sheet no longer streams, none is written,
        // and the old one would still be picked up by BuildSoundCatalog. The error_code form keeps
        // a failed removal from throwing.
        fs::remove(awb, ec);
        Audio::WriteBankFiles(acb, streamed ? awb : fs::path(), cues, sounds.SampleRate, key);
    }
}

void BuildSoundCatalog(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (EndsWith(name, ".acb") || EndsWith(name, ".awb")) names.push_back(name);
    }
    // directory_iterator gives no fixed order, so without sorting the same files could yield a
    // different catalog and hash.
    std::sort(names.begin(), names.end());
    std::string catalog = "FullName,Size,Tag\n";
    for (const std::string& name : names) {
        const auto bytes = ReadBytes(folder / name);
        // The tag is the first 16 hex digits of the hash, that is 64 bits. It changes with the
        // file's content, even when the size stays the same.
        catalog += name + "," + std::to_string(bytes.size()) + "," + Crypto::Sha256Hex(bytes).substr(0, 16) + "\n";
    }
    WriteText(folder / "catalog_externals_sounds.csv", catalog);
    // Holds the hash of the whole catalog text, so one small file is enough to tell whether the
    // catalog has changed.
    WriteText(folder / "catalog_externals_sounds_update.txt", "Hash\n" + Crypto::Sha256Hex(std::string_view(catalog)) + "\n");
}

void BuildAssetCatalog(const fs::path& authoring, const fs::path& outFolder, const std::string& catalogName,
                       const std::string& assetBundleVersion) {
    const auto source = Json::Deserialize<CatalogSource>(ReadText(authoring), Resolver());
    if (!Assets::IsSafeFileName(catalogName + ".json")) throw Sys::InvalidDataException("Not a catalog name: " + catalogName);
    std::set<std::string> bundleNames;
    std::string bundles;
    for (const BundleSource& bundle : source.Bundles) {
        // The name is inserted inside the condition, so a valid one is recorded by the same test
        // that refuses a repeat. Two equal names would write to the same file.
        if (!Assets::IsSafeFileName(bundle.Name) || !bundleNames.insert(bundle.Name).second)
            throw Sys::InvalidDataException("Not a bundle name, or listed twice: " + bundle.Name);
        if (!Assets::IsSafeRelativePath(bundle.Source)) throw Sys::InvalidDataException("Not a relative source: " + bundle.Source);
        // Resolved against the authoring file's folder, so the result does not depend on the
        // working directory.
        const auto bytes = ReadBytes(authoring.parent_path() / bundle.Source);
        const std::string file = "bundles/" + bundle.Name + ".bundle";
        fs::create_directories(outFolder / "bundles");
        {
            std::ofstream out(outFolder / file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) throw Sys::IOException("Could not write " + (outFolder / file).string());
        }
        // The comma goes before every entry but the first, so the list has no trailing comma,
        // which JSON forbids.
        if (!bundles.empty()) bundles += ",\n";
        bundles += "    {\"name\": " + Quote(bundle.Name) + ", \"file\": " + Quote(file) + ", \"size\": " +
                   std::to_string(bytes.size()) + ", \"hash\": " + Quote(Crypto::Sha256Hex(bytes)) + "}";
    }
    std::string assets;
    for (const AssetSource& asset : source.Assets) {
        if (!assets.empty()) assets += ",\n";
        assets += "    {\"address\": " + Quote(asset.Address) + ", \"type\": " + Quote(asset.Type) + ", \"bundle\": " +
                  Quote(asset.Bundle) + ", \"dependencies\": " + QuoteList(asset.Dependencies) + ", \"labels\": " +
                  QuoteList(asset.Labels) + "}";
    }
    // With no bundles or assets the brackets enclose only line breaks, which is still valid JSON.
    const std::string catalog = "{\n  \"version\": 1,\n  \"bundles\": [\n" + bundles + "\n  ],\n  \"assets\": [\n" + assets + "\n  ]\n}\n";
    WriteText(outFolder / (catalogName + ".json"), catalog);
    // The hash covers the catalog exactly as written above, so any change to its layout, even in
    // spacing, changes it. The last two values are constants, which keeps the file the same for
    // equal input.
    WriteText(outFolder / (catalogName + ".hash"),
              "{\"hash\": " + Quote(Crypto::Sha256Hex(std::string_view(catalog))) + ", \"asset_bundle_version\": " +
                  Quote(assetBundleVersion) + ", \"commit_hash\": \"sample\", \"built_at\": \"sample\"}\n");
}

// For example, "1.2.0" and "main" give "catalog_1.2.0_main". There is no extension, because
// BuildAssetCatalog adds .json and .hash itself.
std::string CatalogName(const std::string& appVersion, const std::string& catalogKey) {
    return "catalog_" + appVersion + "_" + catalogKey;
}

}  // namespace ContentTool
