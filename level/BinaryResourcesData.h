#pragma once
// Loads a packaged resource and hands its bytes to a record's Read.
#include <string>
#include <string_view>

#include "level/ResourceStore.h"
#include "storage/IBinaryData.h"

namespace Velbo {

class BinaryResourcesData {
  public:
    struct Status {
        bool Found = false; // the resource existed
        bool Read = false;  // and data.Read accepted it
        std::string Error;  // what went wrong, naming the resource; empty on success
    };

    // True when the resource existed (whether or not its bytes were a valid record); the bytes
    // are released before returning.
    static bool ReadRes(std::string_view name, Velbo::Storage::IBinaryData& data);
    static Status ReadRes(const ResourceStore& store, std::string_view name,
                          Velbo::Storage::IBinaryData& data);
};

} // namespace Velbo
