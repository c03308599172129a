// libFuzzer target: the master-data archive road of the client, from the download hook's answer through the
// manager's load (decryption, version hash, unzip, verification of every table against its schema) to the
// published tables. The first byte picks whether the rest is the archive itself or a
// zip to be put into the container first. A refused archive is expected; a crash, a sanitizer report, a hang or
// an error of another kind than the loader's documented ones is a fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "MasterData/TableRegistry.h"
#include "framework/MasterDataManager.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzInputs.h"
#include "platform/core/MemoryStream.h"
#include "platform/zip/ZipArchive.h"
#include "tools/mastertool/MasterTool.h"

using Orvane::MasterDataManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::BootEngine();
    if (size == 0) return 0;
    MasterData::Bytes archive(data + 1, data + size);
    if (data[0] % 2 == static_cast<std::uint8_t>(Fuzz::ArchiveMode::Zip))
        archive = MasterTool::Encrypt(archive, Sys::NullableString(std::string(Fuzz::MasterKey)));

    auto& manager = MasterDataManager::Instance();
    manager.Release();
    manager.SetDownloadDelegate([archive](std::string) {
        auto response = std::make_shared<MasterDataManager::DownloadResponse>();
        response->Data = std::make_shared<Sys::MemoryStream>(archive);
        return Tasks::FromResult(std::move(response));
    });
    auto load = manager.LoadAsync(std::string(Fuzz::MasterKey));
    if (!Fuzz::RunUntilDone(load, 30)) __builtin_trap();  // a hang
    try {
        load.GetResult();
    } catch (const Sys::CryptographicException&) {   // not a container under the key
    } catch (const Sys::InvalidDataException&) {     // a damaged zip or table (Zip::InvalidArchiveException too)
    } catch (const Sys::IOException&) {              // a short read of the container
    }
    for (const auto& table : MasterData::Tables()) (void)manager.IsLoaded(table.RootType);
    return 0;
}
