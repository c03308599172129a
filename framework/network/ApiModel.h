#pragma once
// The common base of every protocol model. It carries nothing; a post whose answer type is exactly ApiModel
// decodes no data.

namespace Orvane::Network {

struct ApiModel {
    ApiModel() = default;
    ApiModel(const ApiModel&) = default;
    ApiModel(ApiModel&&) = default;
    ApiModel& operator=(const ApiModel&) = default;
    ApiModel& operator=(ApiModel&&) = default;
    virtual ~ApiModel() = default;
};

}  // namespace Orvane::Network
