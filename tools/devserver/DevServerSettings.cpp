/*
 * Turns the JSON text of the settings into a checked DevServerSettings and supplies the formatter
 * resolver that this needs. Load reads a file whole and hands its text to Parse, which
 * deserializes it through Resolver() and then tests the values one after another. The first value
 * that breaks a rule ends the parse with a Sys::FormatException, so a caller gets either settings
 * that passed every check here or none.
 */
#include "tools/devserver/DevServerSettings.h"

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <sstream>

#include "app/codecs/GeneratedResolver.h"
#include "platform/core/Exception.h"
#include "tools/devserver/DevServer.h"

namespace DevServer {

namespace {
class Table final : public Json::TableResolver {
public:
    Table() { Add<DevServerSettingsFormatter>().Add<ArticleSettingFormatter>().Add<DeliverySettingFormatter>().Add<FaultFormatter>(); }
};
}  // namespace

const Json::IJsonFormatterResolver& Resolver() {
    static const Table table;
    // The chain is given the address of table, so table is static as well and declared first: it
    // is built before the chain and destroyed after it. Both are made once, on the first call.
    static const Json::CompositeResolver chain(
        {&table, &GeneratedResolver::Instance(), &Json::BuiltinResolver::Instance()});
    return chain;
}

DevServerSettings DevServerSettings::Parse(std::string_view json) {
    DevServerSettings settings = Json::Deserialize<DevServerSettings>(json, Resolver());
    const std::string& key = settings.CryptoCommonKey.Value();
    // The size counts bytes, and only the first 16 are tested; what follows them may be anything.
    // A 15-byte key fails before a byte is looked at, and a UTF-8 "é" among the first 16 fails
    // because both its bytes are 0x80 or above.
    bool ascii = key.size() >= 16;
    for (std::size_t i = 0; ascii && i < 16; ++i) ascii = static_cast<unsigned char>(key[i]) < 0x80;
    if (!ascii) throw Sys::FormatException("CryptoCommonKey must have at least 16 single-byte characters.");
    if (settings.HashSecret.IsNull()) throw Sys::FormatException("HashSecret is missing.");
    if (settings.MaxRequestBytes <= 0) throw Sys::FormatException("MaxRequestBytes must be positive.");
    if (settings.MaxReceivedCalls < 0) throw Sys::FormatException("MaxReceivedCalls must not be negative.");
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too; the time-out test below does the same.
    if (!(settings.SessionIdleSeconds > 0)) throw Sys::FormatException("SessionIdleSeconds must be positive.");
    if (settings.Workers < 1 || settings.Workers > MaxWorkers)
        throw Sys::FormatException("Workers must be 1 to " + std::to_string(MaxWorkers) + ".");
    for (const auto& [name, value] : {std::pair<const char*, double>{"ReadTimeoutSeconds", settings.ReadTimeoutSeconds},
                                      {"WriteTimeoutSeconds", settings.WriteTimeoutSeconds}})
        if (!(value >= 0.1 && value <= 3600)) throw Sys::FormatException(std::string(name) + " must be 0.1 to 3600.");
    if (settings.Articles) {
        std::set<std::int32_t> ids;
        for (std::size_t i = 0; i < settings.Articles->size(); ++i) {
            const ArticleSetting& article = (*settings.Articles)[i];
            const std::string where = "Articles[" + std::to_string(i) + "]";
            if (!article.Id) throw Sys::FormatException(where + " has no Id.");
            if (article.Category < 1 || article.Category > 3)
                throw Sys::FormatException(where + ": Category must be 1, 2 or 3.");
            // insert reports false for an id already in the set. With the ids 5, 7, 5 the message
            // names the later one: "Articles[2]: Id 5 is used twice."
            if (!ids.insert(*article.Id).second)
                throw Sys::FormatException(where + ": Id " + std::to_string(*article.Id) + " is used twice.");
        }
    }
    if (settings.SignUpDeliveries) {
        if (settings.SignUpDeliveries->size() > MaxSignUpDeliveries)
            throw Sys::FormatException("SignUpDeliveries holds more than " + std::to_string(MaxSignUpDeliveries) + " entries.");
        for (std::size_t i = 0; i < settings.SignUpDeliveries->size(); ++i) {
            const DeliverySetting& delivery = (*settings.SignUpDeliveries)[i];
            const std::string where = "SignUpDeliveries[" + std::to_string(i) + "]";
            if (delivery.ItemId <= 0) throw Sys::FormatException(where + ": ItemId must be positive.");
            if (delivery.Count < 0) throw Sys::FormatException(where + ": Count must not be negative.");
            if (delivery.ReasonId <= 0) throw Sys::FormatException(where + ": ReasonId must be positive.");
            if (delivery.DeadlineDays && (*delivery.DeadlineDays < 1 || *delivery.DeadlineDays > MaxDeadlineDays))
                throw Sys::FormatException(where + ": DeadlineDays must be 1 to " + std::to_string(MaxDeadlineDays) + ".");
        }
    }
    return settings;
}

DevServerSettings DevServerSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Sys::IOException("The devserver settings file cannot be read.");
    std::ostringstream text;
    // An empty file inserts nothing and leaves text in a failed state, but str() still returns the
    // empty text, so Parse decides about it.
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace DevServer
